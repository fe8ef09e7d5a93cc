/*
 * Sends the two requests that create a business and moves the session to it once the reply is in.
 * signUpOwner() builds the owner's sign-in itself from the reply, while addBusinessToOwner() hands
 * the reply to the session.
 */
#include "signin/signup/signup_session.h"

#include <QJsonDocument>
#include <QNetworkRequest>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "signin/till/till_connection.h"

namespace zamo {

namespace {

// What connectThisPhone throws for an address it refuses: no request was made.
constexpr int kRefusedAddressStatus = 400;

}  // namespace

QCoro::Task<bool> signUpOwner(SignupDetails details, QString typeKey, QJsonArray services,
                              QByteArray key) {
    if (const auto problem = serverAddressProblem(details.serverAddress))
        throw ApiError(*problem, kRefusedAddressStatus);
    ApiSession& s = api();
    // The request below names only a path, so the server has to be set before it.
    s.setBaseUrl(details.serverAddress);
    const QJsonObject body = signupBody(details, typeKey, services);
    const QJsonObject reply =
        (co_await postWithKey(QStringLiteral("/auth/owner/signup"), body, key)).toObject();
    const auto shopId = wholeNumberOf(reply.value(QStringLiteral("shop_id")));
    const QJsonValue token = reply.value(QStringLiteral("token"));
    // Both are checked before the sign-in, so an incomplete reply signs nobody in.
    if (!shopId || !token.isString()) throw DecodeError("sign-up reply without shop_id or token");
    s.signInOnline({.token = token.toString(),
                    .role = QStringLiteral("owner"),
                    .displayName = zamo::tr("Owner"),
                    .shopId = *shopId});
    // Taken from the body, so the session holds the name and phone as they were sent, trimmed and
    // without separators.
    s.applyShopRecord({{"owner_name", body.value(QStringLiteral("name"))},
                       {"owner_phone", body.value(QStringLiteral("phone"))}});
    s.saveServerAndShop();
    s.setVertical(typeKey);
    co_return flagOf(reply, QStringLiteral("added_to_account"));
}

QCoro::Task<> addBusinessToOwner(QJsonObject body, QByteArray key) {
    const QJsonValue reply =
        co_await postWithKey(QStringLiteral("/auth/owner/businesses"), body, key);
    // Not reached when the post throws; the session then stays with its present business.
    api().applyBusinessSwitch(reply.toObject());
}

}  // namespace zamo
