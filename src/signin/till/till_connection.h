#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

// A device becomes a till of one business when its owner signs in once, and stops being one
// at log-out.
namespace zamo {

// Why a typed server address may not be used, or nothing. The owner's password goes to it,
// so it must be https://, or http:// to this computer only (the local server).
std::optional<QString> serverAddressProblem(const QString& address);

// Connects the till: checks the address, signs the owner in once to learn the business, and
// saves the server address and the business. The login's token is not kept. Fails with an
// ApiError; a refused address is never set on the session.
QCoro::Task<> connectThisPhone(QString address, QString phone, QString password);

// Ends everything the device holds: the settings store, the offline records, the sign-in,
// the server and business, and the owner's fingerprint key (taken off the device and revoked
// at the server). Sales not yet delivered stay (keys::keptAtLogOut): each names its business
// and server, and goes there once the till is connected to it again. Refused during a support
// visit.
QCoro::Task<> logOut();
// Removes the offline login records and the device's copy of the login list.
void forgetTillLogins();

}  // namespace zamo
