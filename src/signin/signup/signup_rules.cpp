/*
 * Checks what was typed in the sign-up wizard and turns it into request bodies. The checks return
 * the first message in their order, or none when the step may go on. signupBody(),
 * addBusinessBody() and accountBodies() do not repeat them, so the checks have to pass first. The
 * items go from catalog entries to editable rows, are grouped for display by row index, and come
 * back as services through servicesOf(), which does its own checking.
 */
#include "signin/signup/signup_rules.h"

#include <QRegularExpression>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/rules/password_rule.h"
#include "signin/till/till_connection.h"

namespace zamo {

namespace {

// Runs of blanks count as one gap: "  one   two " gives 2, blank text 0.
int wordCount(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return int(text.trimmed().split(blanks, Qt::SkipEmptyParts).size());
}

}  // namespace

QString onlyDigits(const QString& typed) {
    QString out;
    for (const QChar c : typed)
        if (c >= u'0' && c <= u'9') out += c;
    return out;
}

QString phoneForSignup(const QString& typed) {
    QString out;
    for (const QChar c : typed)
        if ((c >= u'0' && c <= u'9') || c == u'+') out += c;
    return out;
}

std::optional<QString> detailsProblem(const SignupDetails& d, bool adding) {
    if (d.businessName.trimmed().isEmpty() || (!adding && d.ownerName.trimmed().isEmpty()))
        return zamo::tr("Enter the business name and your name");
    const QString tin = onlyDigits(d.tin);
    // Only an owner adding a business may leave the TIN empty; "123" is refused in both cases.
    if (tin.size() != 10 && !(adding && tin.isEmpty()))
        return zamo::tr("Enter your TIN: the 10-digit taxpayer number on your trade licence");
    if (!adding) {
        // The "+" is not counted: "+25191" has 5 digits and is refused.
        if (onlyDigits(phoneForSignup(d.phone)).size() < 9)
            return zamo::tr("Enter a valid phone number");
        if (auto problem = passwordProblem(d.password)) return problem;
        // The password goes to this address.
        if (auto problem = serverAddressProblem(d.serverAddress)) return problem;
    }
    return signupLocationProblem(d.location);
}

QString priceFieldText(qint64 santim) {
    // An empty field makes servicesOf() refuse the row while it is ticked, until a price is typed.
    if (santim == 0) return {};
    return formatAmount(santim).remove(u',');
}

QList<SignupItemRow> readyItemRows(const QJsonArray& entries) {
    const bool am = isAmharic();
    QList<SignupItemRow> rows;
    rows.reserve(entries.size());
    for (const QJsonValue& v : entries) {
        const QJsonObject e = v.toObject();
        SignupItemRow row;
        row.name = textOf(e, am ? QStringLiteral("name_am") : QStringLiteral("name_en"));
        // A missing or unreadable price counts as 0, so the field starts empty.
        row.price =
            priceFieldText(wholeNumberOf(e.value(QStringLiteral("price_santim"))).value_or(0));
        const QJsonValue category =
            e.value(am ? QStringLiteral("category_am") : QStringLiteral("category_en"));
        // Empty text has to become no category here, because groupItemRows() uses "" as its key
        // for rows without one.
        if (category.isString() && !category.toString().isEmpty())
            row.category = category.toString();
        const QJsonValue selected = e.value(QStringLiteral("selected"));
        // Only an explicit false unticks a row; a missing or non-boolean value leaves it ticked.
        row.ticked = !selected.isBool() || selected.toBool();
        rows << row;
    }
    return rows;
}

// Categories A, none, A give two groups: A with rows 0 and 2, then the one without heading with
// row 1.
QList<SignupRowGroup> groupItemRows(const QList<SignupItemRow>& rows) {
    QList<SignupRowGroup> groups;
    QHash<QString, int> byCategory;  // "" stands for none: no category is empty text
    for (int i = 0; i < rows.size(); ++i) {
        const QString key = rows[i].category.value_or(QString());
        auto it = byCategory.find(key);
        if (it == byCategory.end()) {
            // The size before the append is the index of the new group, so this has to come before
            // the append.
            it = byCategory.insert(key, int(groups.size()));
            groups << SignupRowGroup{rows[i].category, {}};
        }
        groups[*it].rows << i;
    }
    return groups;
}

int tickedCount(const QList<SignupItemRow>& rows) {
    return int(
        std::count_if(rows.begin(), rows.end(), [](const SignupItemRow& r) { return r.ticked; }));
}

// One bad ticked row refuses the whole list. With nothing ticked the result is an empty array, not
// none.
std::optional<QJsonArray> servicesOf(const QList<SignupItemRow>& rows) {
    QJsonArray out;
    for (const SignupItemRow& row : rows) {
        // Skipped before the checks, so a mistake in an unticked row does not matter.
        if (!row.ticked) continue;
        const QString name = row.name.trimmed();
        // "1,500" is read as 1500 birr, which is 150000 santim.
        const auto santim = parseBirr(row.price, CommaRule::DropThousands);
        if (name.isEmpty() || !santim || *santim <= 0) return std::nullopt;
        // A row without a category sends null, so the key is present in each service.
        out.append(
            QJsonObject{{"name", name},
                        {"price_santim", *santim},
                        {"category", row.category ? QJsonValue(*row.category) : QJsonValue()}});
    }
    return out;
}

// The password goes out exactly as typed, since blanks may be part of it; the names are trimmed.
QJsonObject signupBody(const SignupDetails& d, const QString& typeKey, const QJsonArray& services) {
    QJsonObject body{{"shop_name", d.businessName.trimmed()},
                     {"name", d.ownerName.trimmed()},
                     {"phone", phoneForSignup(d.phone).trimmed()},
                     {"password", d.password},
                     {"vertical", typeKey},
                     {"location", signupLocationJson(d.location)},
                     {"services", services}};
    const QString tin = onlyDigits(d.tin);
    if (!tin.isEmpty()) body.insert(QStringLiteral("tin"), tin);
    return body;
}

QJsonObject addBusinessBody(const SignupDetails& d, const QString& typeKey,
                            const QJsonArray& services) {
    QJsonObject body{{"shop_name", d.businessName.trimmed()},
                     {"vertical", typeKey},
                     {"location", signupLocationJson(d.location)},
                     {"services", services}};
    if (!d.tin.trimmed().isEmpty()) body.insert(QStringLiteral("tin"), onlyDigits(d.tin));
    return body;
}

std::optional<QString> accountsProblem(const AccountsForm& f) {
    if (!f.telebirr && !f.cbe) return zamo::tr("Tick Telebirr, CBE or both");
    // Without a separate CBE holder the common holder stands for both accounts.
    const QString cbeHolder = f.cbeOtherName ? f.cbeHolder : f.holder;
    if (wordCount(f.holder) < 2 || (f.cbe && f.cbeOtherName && wordCount(cbeHolder) < 2))
        return zamo::tr("Write the full name exactly as on the receipts");
    // Only a ticked provider's number is looked at, and separators do not count towards its
    // length.
    if ((f.telebirr && onlyDigits(f.telebirrPhone).size() < 9) ||
        (f.cbe && onlyDigits(f.cbeNumber).size() < 8))
        return zamo::tr("Check the Telebirr phone and the CBE account number");
    return std::nullopt;
}

bool hasAccountOf(const QList<QJsonObject>& created, const QString& provider) {
    return std::any_of(created.begin(), created.end(), [&](const QJsonObject& a) {
        return textOf(a, QStringLiteral("provider")) == provider;
    });
}

// Can be called again after a partial failure: with Telebirr already among the replies, only the
// CBE body is left.
QList<QJsonObject> accountBodies(const AccountsForm& f, const QList<QJsonObject>& created) {
    QList<QJsonObject> out;
    if (f.telebirr && !hasAccountOf(created, QStringLiteral("telebirr")))
        out << QJsonObject{{"provider", "telebirr"},
                           {"holder_name", f.holder.trimmed()},
                           {"number", onlyDigits(f.telebirrPhone)}};
    if (f.cbe && !hasAccountOf(created, QStringLiteral("cbe")))
        out << QJsonObject{{"provider", "cbe"},
                           {"holder_name", (f.cbeOtherName ? f.cbeHolder : f.holder).trimmed()},
                           {"number", onlyDigits(f.cbeNumber)}};
    return out;
}

}  // namespace zamo
