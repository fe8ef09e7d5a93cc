#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <optional>

// The owner's two ways in on a connected till: phone and password, or the device key that the
// server issued to this till and a fingerprint unlocks. Both check that the account belongs
// to the till's business and both fall back to the offline check when the server cannot be
// reached, leaving the same login owed to the request runner.
namespace zamo {

// The status of "This owner account belongs to another shop". Not 0: that one means
// "unreachable", and an owed login would retry it before every request, or the offline
// check would be asked in its place.
inline constexpr int kOtherShopStatus = 403;

// Signs the owner in; fails with an ApiError (the server's, or an offline check's with
// status 0). allowOffline false is the owed login left behind by an offline one.
QCoro::Task<> ownerLogin(QString phone, QString password, bool allowOffline = true);
// Moves a login to the till's business when the reply names another; fails with an ApiError
// (status kOtherShopStatus when the server refuses the move) and leaves no token then.
QCoro::Task<> applyOwnerShop(QJsonObject reply);
QCoro::Task<> fingerprintLogin(QString key, bool allowOffline = true);

// Signs the owner in with the reply of a password reset (POST /auth/owner/reset) and keeps the
// till's offline check on the new password; throws an ApiError (status kOtherShopStatus) when
// the account belongs to another business than the till's, before anything changes.
void signInAfterPasswordReset(const QJsonObject& reply, const QString& phone,
                              const QString& newPassword);
// After the server took the owner's new password: no change is asked any more, and the till's
// offline check follows the new password.
void ownerPasswordChanged(const QString& phone, const QString& newPassword);

// The device key in the secure store. Reading never fails: an unreadable store is no key.
QCoro::Task<QString> requestDeviceKey();
QCoro::Task<std::optional<QString>> readDeviceKey();
QCoro::Task<bool> hasDeviceKey();
// False when the store could not keep it.
QCoro::Task<bool> writeDeviceKey(QString key);
QCoro::Task<> deleteDeviceKey();
// Reads the key and removes it, whatever the removal answers.
QCoro::Task<std::optional<QString>> takeDeviceKey();
// The key, when one is stored and the owner passes the biometric prompt.
QCoro::Task<std::optional<QString>> unlockDeviceKey(QString reason);
// Takes the key off this device, then asks the server to forget it; a failure of that
// request is not reported, since the till no longer holds the key. True when there was one.
QCoro::Task<bool> revokeDeviceKey();

}  // namespace zamo
