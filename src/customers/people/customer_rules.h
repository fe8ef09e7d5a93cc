#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace zamo {

// The picker shows this many of the server's matches, in its order.
inline constexpr int kPickerResults = 60;

// Whether a typed search reads as a phone number (at least six characters, each a "+", a
// digit, a blank or a hyphen), so "Add" fills it in as the phone; "+123" is a name.
bool looksLikePhone(const QString& text);

// GET /customers?q=…: the search trimmed and percent-encoded ("+" as %2B).
QString customerSearchPath(const QString& search);
// GET /customers?view=…&q=…, both encoded the same way.
QString customersListPath(const QString& view, const QString& search);

// "1 visit", "{n} visits".
QString visitsText(qint64 visits);
// Under a picker row: the phone when there is one, the visits, "owes {amount}" when owing.
QString pickerRowSubtitle(const QJsonObject& customer);
// Under a row of the customers list: the phone, the visits, then in the view `away` the days
// since the last visit, else the money spent when there is some.
QString customerRowSubtitle(const QJsonObject& customer, const QString& view);
// The picker's add row: "Add “{name}”" for a typed search, else "New customer".
QString addCustomerRowText(const QString& search);

// What the add row prefills: a phone-like search as the phone, anything else as the name.
struct CustomerPrefill {
    QString name;
    QString phone;
};
CustomerPrefill customerPrefillFor(const QString& search);

// POST /customers: `name` always (trimmed, possibly empty), `phone` and `note` when typed.
QJsonObject newCustomerBody(const QString& name, const QString& phone, const QString& note);

// The first word of a name, for greetings; empty for none.
QString firstWord(const QString& name);
// The "we miss you" SMS to a customer who stayed away.
QString missYouText(const QString& name, const QString& shopName);

// The customers list's views, in the order of its chips.
struct CustomerView {
    QString key;
    QString label;  // translated
    QString icon;
};
QList<CustomerView> customerViews();

// The list's empty text, decided on the search as typed: blanks count as a search.
QString customersEmptyText(const QString& view, const QString& typedSearch);

}  // namespace zamo
