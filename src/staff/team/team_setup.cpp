/*
 * Reads employee records for the staff hub, with defaults for fields that are missing, and fetches
 * the hub's three lists. The three employee helpers are what the staff editor fills its draft
 * from, while the row subtitle reads the raw fields itself.
 */
#include "staff/team/team_setup.h"

#include <QStringList>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/catalog/business_types.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "till/review/payment_account.h"

namespace zamo {

QString employeeRole(const Employee& person) {
    const QString role = textOf(person, QStringLiteral("role"));
    // An empty role text is treated like a missing one.
    return role.isEmpty() ? QStringLiteral("barber") : role;
}

bool employeeWorksHere(const Employee& person) {
    return flagOf(person, QStringLiteral("active"), true);
}

bool employeeUsesStaffApp(const Employee& person) {
    return flagOf(person, QStringLiteral("staff_app"), true);
}

QString staffRoleLabel(const QString& role) {
    return role == u"barber" ? staffWord() : zamo::tr("Cashier");
}

QString staffRowSubtitle(const Employee& person) {
    // The row reads the record as the server sent it: only a stored "barber" is the worker.
    const bool worker = textOf(person, QStringLiteral("role")) == u"barber";
    QStringList parts{worker ? staffWord() : zamo::tr("Cashier")};
    const qint64 commission = intOf(person, QStringLiteral("commission_pct"));
    // A commission of 0, or one stored for a cashier, is not shown.
    if (worker && commission > 0)
        parts << zamo::tr("{n}% commission", {{"n", QString::number(commission)}});
    // A missing `active` counts as no here, while employeeWorksHere counts it as yes.
    if (!flagOf(person, QStringLiteral("active"), false)) parts << zamo::tr("not working here");
    return parts.join(QStringLiteral(" · "));
}

QCoro::Task<TeamSetup> fetchTeamSetup() {
    // Filled only after all three replies are in; a throw from any request leaves the coroutine
    // before a half-filled setup can be returned.
    TeamSetup setup;
    const QJsonValue staff = co_await api().apiGet(QStringLiteral("/employees"));
    const QJsonValue items = co_await api().apiGet(QStringLiteral("/services"));
    const QJsonValue accounts = co_await api().apiGet(QStringLiteral("/accounts"));
    setup.staff = objectsOf(staff);
    setup.items = objectsOf(items);
    setup.accounts = activeAccounts(accounts);
    co_return setup;
}

}  // namespace zamo
