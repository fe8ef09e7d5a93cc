/*
 * Fills the staff editor's draft from an employee record, finds the first problem in it and turns
 * it into the JSON that creates or changes the person. staffDraftProblem has to pass before a body
 * is built, because the bodies validate nothing themselves. The draft keeps the texts as typed;
 * the check and the bodies both trim them, so they judge and send the same value.
 */
#include "staff/team/staff_draft.h"

#include <QRegularExpression>

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"

namespace zamo {

namespace {

// None for blank text, "12.5" or "abc", which is different from a typed 0; " 30 " gives 30. The
// range is left to staffDraftProblem.
std::optional<int> commissionOf(const StaffDraft& draft) {
    bool ok = false;
    const int n = draft.commission.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

// A role other than "barber" sends 0 whatever the field holds. The fallback of 0 would also hide
// text that is no number, so the draft must have been checked first.
int commissionSent(const StaffDraft& draft) {
    return draft.role == u"barber" ? commissionOf(draft).value_or(0) : 0;
}

QString trimmedPin(const StaffDraft& draft) {
    return draft.pin.trimmed();
}

}  // namespace

StaffDraft staffDraftFor(const std::optional<Employee>& person) {
    StaffDraft d;
    d.person = person;
    if (!person) {
        d.commission = QStringLiteral("0");
        d.role = QStringLiteral("barber");
        return d;
    }
    d.name = textOf(*person, QStringLiteral("name"));
    d.phone = textOf(*person, QStringLiteral("phone"));
    const QJsonValue commission = person->value(QStringLiteral("commission_pct"));
    d.commission =
        commission.isDouble() ? QString::number(commission.toInteger()) : QStringLiteral("0");
    d.role = employeeRole(*person);
    d.worksHere = employeeWorksHere(*person);
    d.staffApp = employeeUsesStaffApp(*person);
    return d;
}

std::optional<QString> staffDraftProblem(const StaffDraft& draft) {
    if (draft.name.trimmed().isEmpty()) return zamo::tr("Enter a name");
    const std::optional<int> commission = commissionOf(draft);
    // Checked for a cashier too, although commissionSent then ignores the text; the "0" that
    // staffDraftFor fills in passes.
    if (!commission || *commission < 0 || *commission > 100)
        return zamo::tr("Commission must be 0 to 100");
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const QString pin = trimmedPin(draft);
    // An empty PIN is no problem: it means none was typed, and both bodies then leave the key out.
    if (!pin.isEmpty() && !fourDigits.match(pin).hasMatch())
        return zamo::tr("PIN must be 4 digits");
    return std::nullopt;
}

QJsonObject newEmployeeBody(const StaffDraft& draft) {
    const QString phone = draft.phone.trimmed();
    QJsonObject body{{"name", draft.name.trimmed()},
                     {"phone", phone.isEmpty() ? QJsonValue() : QJsonValue(phone)},
                     {"role", draft.role},
                     {"commission_pct", commissionSent(draft)}};
    if (!trimmedPin(draft).isEmpty()) body.insert("pin", trimmedPin(draft));
    return body;
}

QJsonObject employeeChangesBody(const StaffDraft& draft) {
    QJsonObject body{{"name", draft.name.trimmed()},
                     {"phone", draft.phone.trimmed()},
                     {"commission_pct", commissionSent(draft)},
                     {"active", draft.worksHere},
                     {"staff_app", draft.staffApp}};
    if (!trimmedPin(draft).isEmpty()) body.insert("new_pin", trimmedPin(draft));
    return body;
}

QString staffAppSubtitle(const QString& phone) {
    const QString trimmed = phone.trimmed();
    if (trimmed.isEmpty())
        return zamo::tr("Add their phone number above; they log in with it and their PIN");
    return zamo::tr("They log in with {phone} and their PIN, and see only their own numbers",
                    {{"phone", trimmed}});
}

QString deleteOutcomeText(const QString& name, bool deleted) {
    if (deleted) return zamo::tr("{name} was deleted", {{"name", name}});
    return zamo::tr("{name} has sales, so they were turned off and kept in reports",
                    {{"name", name}});
}

}  // namespace zamo
