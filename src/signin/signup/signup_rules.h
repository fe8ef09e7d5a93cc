#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "signin/signup/signup_location.h"

// The sign-up wizard's rules without widgets: the checks of each step in their order, the item
// rows of a ready list and the services they give, and the bodies the wizard sends.
namespace zamo {

// What step 1 holds.
struct SignupDetails {
    QString businessName;
    QString tin;
    QString ownerName;
    QString phone;
    QString password;
    QString serverAddress;
    SignupLocationValue location;
};

// Every character but the ASCII digits removed.
QString onlyDigits(const QString& typed);
// Every character but the digits and "+" removed: the phone as the sign-up sends it.
QString phoneForSignup(const QString& typed);

// Next's checks on step 1, the first failure's message; a signed-in owner adding a business
// (`adding`) types no name, phone, password or server address.
std::optional<QString> detailsProblem(const SignupDetails& details, bool adding);

// One row of the items step.
struct SignupItemRow {
    QString name;
    QString price;  // birr as typed
    std::optional<QString> category;
    bool ticked = true;
};

// The rows of a ready list (the entries under one type's key of GET /catalog), with the names
// and categories of the interface language.
QList<SignupItemRow> readyItemRows(const QJsonArray& entries);
// A suggested price as the price field starts: "150", "125.50", nothing for 0.
QString priceFieldText(qint64 santim);

// Rows grouped by category in the order each category first occurs; rows without one form one
// group without heading, where its first row is.
struct SignupRowGroup {
    std::optional<QString> category;
    QList<int> rows;  // indexes into the rows
};
QList<SignupRowGroup> groupItemRows(const QList<SignupItemRow>& rows);
int tickedCount(const QList<SignupItemRow>& rows);

// The services of the ticked rows in their order, or none when a name is empty or a price is
// not a number above 0 (commas between thousands dropped).
std::optional<QJsonArray> servicesOf(const QList<SignupItemRow>& rows);

// POST /auth/owner/signup's body.
QJsonObject signupBody(const SignupDetails& details, const QString& typeKey,
                       const QJsonArray& services);
// POST /auth/owner/businesses's body.
QJsonObject addBusinessBody(const SignupDetails& details, const QString& typeKey,
                            const QJsonArray& services);

// What step 3 holds.
struct AccountsForm {
    QString holder;
    QString cbeHolder;
    QString telebirrPhone;
    QString cbeNumber;
    bool telebirr = true;
    bool cbe = false;
    bool cbeOtherName = false;
};
std::optional<QString> accountsProblem(const AccountsForm& form);
// The POST /accounts bodies still to send: Telebirr, then CBE, each when ticked and not saved
// yet (`created`, the replies so far). A saved provider's tick and number are locked on the
// screen, so what was saved is never silently replaced.
QList<QJsonObject> accountBodies(const AccountsForm& form, const QList<QJsonObject>& created);
bool hasAccountOf(const QList<QJsonObject>& created, const QString& provider);

}  // namespace zamo
