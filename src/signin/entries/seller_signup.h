#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <optional>

// A free seller account: a person without a shop opens a business of type "seller" on the
// default server and is signed in as its owner.
namespace zamo {

// The five fields of the form, as typed.
struct SellerSignupForm {
    QString name;
    QString storeName;
    QString phone;
    QString password;
    QString area;
};

// The phone as it is sent: the typed text with everything but digits and "+" taken out.
QString sellerPhone(const QString& typed);
// The first check the form fails, in the order the page asks them (name, phone, password,
// area), as the message to show; none when it may be sent.
std::optional<QString> sellerSignupProblem(const SellerSignupForm& form);
// POST /auth/seller/signup's body: the store name and the area only when not empty.
QJsonObject sellerSignupBody(const SellerSignupForm& form);
// Whether the area is still to be written: the page's warm fill stays until it is.
bool sellerAreaMissing(const QString& area);

// Sends the form to the default server and, once it answered, signs the seller in as the
// owner of the new business (the token is held for this run only, as an owner's always is)
// and keeps the server and the business on the device. Fails with the server's ApiError.
QCoro::Task<> sellerSignup(SellerSignupForm form);
// The sign-in the server's reply gives: the owner of the new business, named as the form named
// them (trimmed), its address and business kept, its type "seller". A reply without a token
// or a shop id is a DecodeError, and changes nothing.
void applySellerSignup(const QJsonObject& reply, const QString& name);

}  // namespace zamo
