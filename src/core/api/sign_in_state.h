#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

namespace zamo {

// The JSON object with which the server opens a business to an operator.
using SupportGrant = QJsonObject;

// The server login owed by an offline sign-in: the same login, with its offline fallback off.
using PendingLogin = std::function<QCoro::Task<>()>;

// Who is signed in for the business this device works for. A support visit puts this part
// aside whole and gives it back whole, so a value added here travels with the rest.
struct OwnSignIn {
    // The bearer of the signed-in owner, cashier, staff member or courier.
    std::optional<QString> token;
    // "owner", "staff", "courier", or the role the server gives a cashier at a till.
    QString role;
    QString displayName;
    // The business-type key.
    QString vertical = QStringLiteral("barbershop");
    std::optional<qint64> shopId;
    QString ownerName;
    QString ownerPhone;
    // Let in by the offline login check; usually with a pendingLogin.
    bool offlineSignedIn = false;
    PendingLogin pendingLogin;
    // The records of the staff app's member and of the courier.
    std::optional<QJsonObject> staffInfo;
    std::optional<QJsonObject> courierInfo;
    // The server asked the owner to choose a new password.
    bool mustChangePassword = false;
};

// The whole sign-in state of the session: the own sign-in, and what lives beside it.
struct SignInState : OwnSignIn {
    // The server's base address, never with a trailing "/".
    QString baseUrl;
    // The operator's bearer for the console and the support desk, and the support-team
    // member signed in with it; both live through support visits.
    std::optional<QString> consoleToken;
    std::optional<QJsonObject> consoleAgent;
    // Set while a support visit is on; the own sign-in from before it is kept aside.
    std::optional<SupportGrant> supportGrant;
    std::optional<OwnSignIn> savedSignIn;
    // The till's login list came from the device's copy.
    bool loginListOffline = false;
};

// What an online login settles once the server let the person in.
struct OnlineSignIn {
    std::optional<QString> token{};
    QString role{};
    QString displayName{};
    // None leaves the flag as it was (a cashier's login says nothing about it).
    std::optional<bool> mustChangePassword{};
    // None leaves the business as it was.
    std::optional<qint64> shopId{};
};

}  // namespace zamo
