#include "signin/entries/seller_signup.h"

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/rules/password_rule.h"

namespace zamo {

QString sellerPhone(const QString& typed) {
    QString phone;
    for (const QChar c : typed)
        if (c.isDigit() || c == u'+') phone += c;
    return phone;
}

std::optional<QString> sellerSignupProblem(const SellerSignupForm& form) {
    if (form.name.trimmed().size() < 2) return zamo::tr("Write your name");
    if (QString(sellerPhone(form.phone)).remove(u'+').size() < 9)
        return zamo::tr("Enter a valid phone number");
    if (const auto problem = passwordProblem(form.password)) return problem;
    if (form.area.trimmed().size() < 2) return zamo::tr("Write your area, for example Bole or CMC");
    return std::nullopt;
}

bool sellerAreaMissing(const QString& area) {
    return area.trimmed().isEmpty();
}

QJsonObject sellerSignupBody(const SellerSignupForm& form) {
    QJsonObject body{{"name", form.name.trimmed()},
                     {"phone", sellerPhone(form.phone).trimmed()},
                     {"password", form.password}};
    if (const QString store = form.storeName.trimmed(); !store.isEmpty())
        body.insert(QStringLiteral("store_name"), store);
    if (const QString area = form.area.trimmed(); !area.isEmpty())
        body.insert(QStringLiteral("area"), area);
    return body;
}

QCoro::Task<> sellerSignup(SellerSignupForm form) {
    ApiSession& s = api();
    // A seller's account lives on the service itself, whatever server this till knew before.
    s.setBaseUrl(defaultServerAddress());
    const QJsonObject reply =
        (co_await s.apiPost(QStringLiteral("/auth/seller/signup"), sellerSignupBody(form)))
            .toObject();
    applySellerSignup(reply, form.name.trimmed());
}

void applySellerSignup(const QJsonObject& reply, const QString& name) {
    const QJsonValue token = reply.value(QStringLiteral("token"));
    const std::optional<qint64> shopId = wholeNumberOf(reply.value(QStringLiteral("shop_id")));
    // Without both the seller would land in a shell that nothing loads, and a restart on the
    // welcome page: the reply is a fault, not an account.
    if (!token.isString() || token.toString().isEmpty() || !shopId)
        throw DecodeError("the seller sign-up reply has no token or shop_id");
    ApiSession& s = api();
    s.signInOnline({.token = token.toString(),
                    .role = QStringLiteral("owner"),
                    .displayName = name,
                    .mustChangePassword = false,
                    .shopId = shopId});
    // The new business's record, as far as the reply tells it: its owner is the seller.
    s.applyShopRecord(QJsonObject{{"owner_name", name}});
    s.saveServerAndShop();
    s.setVertical(QStringLiteral("seller"));
}

}  // namespace zamo
