/*
 * Holds the wording and the small decisions behind the customer picker, the customers list and the
 * form for a new customer. The functions keep no state: they read a customer's JSON or a typed
 * search and return a text, a request path or a body. A search is trimmed before it is sent or
 * used as a prefill, and looksLikePhone() decides which field it fills. The view keys listed in
 * customerViews() are the ones the row and empty texts compare against.
 */
#include "customers/people/customer_rules.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/text/uri_component.h"

namespace zamo {

namespace {

const QString kDot = QStringLiteral(" · ");

}  // namespace

bool looksLikePhone(const QString& text) {
    // Built at the first call and kept, as compiling the pattern for each search would be wasted
    // work.
    static const QRegularExpression phone(QStringLiteral("^[+\\d\\s-]{6,}$"));
    return phone.match(text).hasMatch();
}

QString customerSearchPath(const QString& search) {
    return QStringLiteral("/customers?q=") + uriEncodeComponent(search.trimmed());
}

QString customersListPath(const QString& view, const QString& search) {
    return QStringLiteral("/customers?view=") + uriEncodeComponent(view) + QStringLiteral("&q=") +
           uriEncodeComponent(search.trimmed());
}

QString visitsText(qint64 visits) {
    if (visits == 1) return zamo::tr("1 visit");
    return zamo::tr("{n} visits", {{"n", QString::number(visits)}});
}

namespace {

QStringList phoneAndVisits(const QJsonObject& customer) {
    QStringList parts;
    const QJsonValue phone = customer.value(QStringLiteral("phone"));
    if (phone.isString()) parts << phone.toString();
    // The visits are added even at 0, so the subtitle is never empty; only the phone can drop out.
    parts << visitsText(intOf(customer, QStringLiteral("visits")));
    return parts;
}

}  // namespace

QString pickerRowSubtitle(const QJsonObject& customer) {
    QStringList parts = phoneAndVisits(customer);
    const qint64 owes = intOf(customer, QStringLiteral("balance_santim"));
    // A balance below 0, money paid in advance, is not mentioned here.
    if (owes > 0) parts << zamo::tr("owes {amount}", {{"amount", formatSantim(owes)}});
    return parts.join(kDot);
}

QString customerRowSubtitle(const QJsonObject& customer, const QString& view) {
    QStringList parts = phoneAndVisits(customer);
    const QJsonValue away = customer.value(QStringLiteral("days_away"));
    if (view == u"away") {
        // In this view a customer without a day count gets no third part; the money spent does not
        // step in for it.
        if (away.isDouble())
            parts << zamo::tr(
                "last came {n} days ago",
                {{"n", QString::number(intOf(customer, QStringLiteral("days_away")))}});
    } else if (intOf(customer, QStringLiteral("spent_santim")) > 0) {
        parts << formatSantim(intOf(customer, QStringLiteral("spent_santim")));
    }
    return parts.join(kDot);
}

QString addCustomerRowText(const QString& search) {
    const QString name = search.trimmed();
    if (name.isEmpty()) return zamo::tr("New customer");
    return zamo::tr("Add “{name}”", {{"name", name}});
}

CustomerPrefill customerPrefillFor(const QString& search) {
    // Trimming comes first, so outer blanks do not help to reach six characters: " 12345 " is a
    // name, "0911 223344" a phone.
    const QString text = search.trimmed();
    if (looksLikePhone(text)) return {QString(), text};
    return {text, QString()};
}

QJsonObject newCustomerBody(const QString& name, const QString& phone, const QString& note) {
    QJsonObject body{{QStringLiteral("name"), name.trimmed()}};
    if (!phone.trimmed().isEmpty()) body.insert(QStringLiteral("phone"), phone.trimmed());
    if (!note.trimmed().isEmpty()) body.insert(QStringLiteral("note"), note.trimmed());
    return body;
}

QString firstWord(const QString& name) {
    const QString trimmed = name.trimmed();
    // Any white space ends the word, a tab too. The name is trimmed before, so a blank is never
    // found at 0; "Marta K" gives "Marta", and a single word finds none and is returned whole.
    const qsizetype blank = trimmed.indexOf(QRegularExpression(QStringLiteral("\\s")));
    return blank < 0 ? trimmed : trimmed.left(blank);
}

QString missYouText(const QString& name, const QString& shopName) {
    return zamo::tr("Hello {name}, we miss you at {shop}! Come and see us soon. 🙏",
                    {{"name", firstWord(name)}, {"shop", shopName}});
}

QList<CustomerView> customerViews() {
    // The labels are translated when the list is made, so it has to be asked for again after a
    // change of language. The keys are not translated: customersListPath() can send them as they
    // are.
    return {{QStringLiteral("all"), zamo::tr("All"), QStringLiteral("people")},
            {QStringLiteral("regular"), zamo::tr("Regulars"), QStringLiteral("star")},
            {QStringLiteral("away"), zamo::tr("Haven't come back"), QStringLiteral("hourglass")},
            {QStringLiteral("owing"), zamo::tr("Owe money"), QStringLiteral("book")}};
}

QString customersEmptyText(const QString& view, const QString& typedSearch) {
    if (view == u"all" && typedSearch.isEmpty())
        return zamo::tr("No customers yet. Add them here, or pick them when you save a sale.");
    return zamo::tr("Nobody here");
}

}  // namespace zamo
