/*
 * Signs a member of staff in and out, keeping the session in memory and its copy on the device in
 * step. A login either yields shops to choose from, after which the caller repeats it with an
 * employee_id, or passes the reply on to be stored. The token goes to the secure store and the
 * rest of the reply to the plain settings.
 */
#include "staff/app/staff_app_session.h"

#include <QJsonArray>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"

namespace zamo {

// Only lengths are checked, after trimming; whether phone and PIN are right is for the server to
// say.
std::optional<QString> staffAppLoginProblem(const QString& phone, const QString& pin) {
    if (phone.trimmed().size() < 9 || pin.trimmed().size() != 4)
        return zamo::tr("Enter your phone number and your 4-digit PIN");
    return std::nullopt;
}

QString staffShopChoiceText(const StaffShopChoice& choice) {
    return QStringList{choice.shop, choice.name}.join(QStringLiteral(" · "));
}

QCoro::Task<std::optional<QList<StaffShopChoice>>> staffAppLogin(QString phone, QString pin,
                                                                 std::optional<qint64> employeeId) {
    ApiSession& session = api();
    // Must precede the request, whose path is relative to the session's address.
    session.setBaseUrl(defaultServerAddress());
    QJsonObject body{{"phone", phone.trimmed()}, {"pin", pin.trimmed()}};
    if (employeeId) body.insert(QStringLiteral("employee_id"), *employeeId);
    const QJsonValue replyValue =
        co_await session.apiPost(QStringLiteral("/auth/staff-app/login"), body);
    const QJsonObject reply = replyValue.toObject();
    const QJsonValue choose = reply.value(QStringLiteral("choose"));
    // A null `choose` counts as none. A reply that is not an object becomes an empty one, passes
    // here and fails in applyStaffAppLogin for want of a token.
    if (!choose.isUndefined() && !choose.isNull()) {
        QList<StaffShopChoice> choices;
        for (const QJsonObject& entry : objectsOf(choose))
            choices << StaffShopChoice{textOf(entry, QStringLiteral("shop")),
                                       textOf(entry, QStringLiteral("name")),
                                       intOf(entry, QStringLiteral("employee_id"))};
        co_return choices;
    }
    co_await applyStaffAppLogin(reply);
    co_return std::nullopt;
}

QCoro::Task<> applyStaffAppLogin(QJsonObject reply) {
    const QJsonValue tokenValue = reply.value(QStringLiteral("token"));
    // Checked before anything changes, so a reply without a token leaves session and settings as
    // they were.
    if (!tokenValue.isString() || tokenValue.toString().isEmpty())
        throw DecodeError("the staff app's login gave no token");
    const QString token = tokenValue.toString();
    QJsonObject record = reply;
    // Keeps the token out of the record, which is written to the plain settings below.
    record.remove(QStringLiteral("token"));
    ApiSession& session = api();
    session.signInStaff(token, record);
    SettingsStore& store = SettingsStore::shared();
    store.setText(QLatin1String(keys::baseUrl), session.signIn().baseUrl);
    // Without a secure store the session lasts this run only: staffInfo alone restores nothing.
    co_await platform::secureStore().write(QLatin1String(keys::secureStaffToken), token);
    store.setJson(QLatin1String(keys::staffInfo), record);
}

QCoro::Task<> staffLogout() {
    // The token goes first: if the run stops here, the staffInfo left behind restores nothing.
    co_await platform::secureStore().remove(QLatin1String(keys::secureStaffToken));
    SettingsStore& store = SettingsStore::shared();
    // A token an older build kept in the plain settings goes as well.
    store.remove(QLatin1String(keys::secureStaffToken));
    store.remove(QLatin1String(keys::staffInfo));
    api().signOutStaff();
}

}  // namespace zamo
