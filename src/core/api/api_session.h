#pragma once

#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

#include "core/api/api_error.h"
#include "core/api/catalog_routes.h"
#include "core/api/sign_in_state.h"

class QNetworkReply;
class QNetworkRequest;

namespace zamo {

// The one API client of the process and the holder of its sign-in state.
// Every server call of every screen goes through its request operations. The
// state is read whole through signIn() and changed only by the named
// operations below (and the runner's end of an owed login); each change
// emits signInChanged() once.
class ApiSession : public QObject {
    Q_OBJECT
public:
    // Sends one HTTP request and hands back its reply (owned by the caller of
    // runRequest from then on).
    using RequestFn = std::function<QNetworkReply*()>;

    static ApiSession& instance();
    // A fresh session in place of the shared one (tests).
    static void resetInstance();

    explicit ApiSession(QObject* parent = nullptr);

    const SignInState& signIn() const { return state_; }
    // How many catalogue changes this session has seen.
    int catalogVersion() const { return catalogVersion_; }
    bool inSupportVisit() const { return state_.supportGrant.has_value(); }

    // --- requests ------------------------------------------------------------
    QCoro::Task<QJsonValue> apiGet(QString path);
    QCoro::Task<QJsonValue> apiPost(QString path, QJsonObject body = {});
    QCoro::Task<QJsonValue> apiPut(QString path, QJsonObject body);
    QCoro::Task<QJsonValue> apiPatch(QString path, QJsonObject body);
    QCoro::Task<QJsonValue> apiDelete(QString path);
    QCoro::Task<QJsonValue> consoleRequest(QString method, QString path, QJsonObject body = {});
    QCoro::Task<QJsonValue> deskRequest(QString method, QString path, QJsonObject body = {});
    QCoro::Task<QByteArray> downloadFile(QString path, bool console = false);

    // The runner every request passes: owed login first, one attempt of at
    // most `attemptTimeout`, one more for `retry` unless the first ran out of
    // time, then the reply decoded or turned into an ApiError.
    QCoro::Task<QJsonValue> runRequest(RequestFn request, bool retry = false);
    QCoro::Task<> runPendingLogin();
    bool pendingLoginRunning() const { return pendingLoginRunning_; }

    // The request for a path with the JSON headers and the chosen token.
    QNetworkRequest jsonRequest(const QString& path, const std::optional<QString>& bearer) const;
    // Sends a request with a body that goes to the server at most once: Qt's own
    // resend after a connection closed without an answer is refused (the
    // attempt fails instead), a redirect still takes the body along. Writes
    // made for runRequest by hand should go out through this too.
    QNetworkReply* sendOnce(QNetworkRequest request, const QByteArray& method,
                            const QByteArray& body);
    QNetworkAccessManager& network() { return network_; }

    QUrl apiUri(const QString& path) const;
    QString absoluteUrl(const QString& path) const;
    std::optional<QString> photoUrl(const std::optional<QString>& path,
                                    bool thumbnail = false) const;

    // --- sign-in operations -------------------------------------------------
    // Replaces the whole state: start-up's restore of what the device stored
    // (tests also set a scene with it).
    void restoreStoredSignIn(SignInState state);
    // Trimmed, without trailing "/"; nothing is written to the device.
    void setBaseUrl(const QString& address);
    // Written to the device too, unless a support visit is on.
    void setVertical(const QString& key);
    // The address and the business to the device, unless a support visit is on.
    // Changes nothing in the state, so it emits nothing.
    void saveServerAndShop() const;
    // A till connected to a business: the owner's login named it, and said
    // whether the password must change first. Nobody is signed in by it.
    void connectTill(qint64 shopId, bool mustChangePassword);
    // The bearer of a login still being settled: the reply's token before the
    // business check, the one a move to the till's business gave, or none when
    // that check refused the login after all.
    void replaceToken(std::optional<QString> token);
    // Let in by the server: no owed login any more, not offline.
    void signInOnline(const OnlineSignIn& login);
    // Let in by the offline check: no token, and the same login owed.
    void signInOffline(const QString& role, const QString& displayName, PendingLogin owed);
    // The owner chose a new password; the server asks for none now.
    void passwordChanged();
    // Whether the till's login list came from the device's copy.
    void setLoginListOffline(bool offline);
    // What the business's own record says of the sign-in: its type and owner.
    void applyShopRecord(const QJsonObject& shop);
    // The reply of POST /auth/owner/switch.
    void applyBusinessSwitch(const QJsonObject& reply);
    // The staff app's member signed in: their token, the role "staff", their record (the
    // login reply without its token), its name and, when it has one, its business type.
    void signInStaff(QString token, QJsonObject record);
    // The staff app's sign-out: no staff record, then resetSignIn.
    void signOutStaff();
    // Signed out; the till keeps its address, business and type.
    void resetSignIn();
    // The end of a log-out: the till is connected to nothing.
    void disconnectTill();
    void enterSupportVisit(const SupportGrant& grant);
    void restoreOwnSignIn();
    // The operator's login (agent: a support-team member), or its end.
    void signInOperator(QString token, std::optional<QJsonObject> agent);
    void signOutOperator();
    // After a write the server accepted: tells catalogChanged what the write
    // changed, as catalogWrites() declares it.
    void noteWrite(const QString& method, const QString& path);
    // For a change the table cannot see (a write made outside the session).
    void noteCatalogChange(CatalogParts parts);

    // Per-attempt limit of the runner; 12 s unless a test shortens it.
    std::chrono::milliseconds attemptTimeout{12000};
    std::chrono::milliseconds downloadTimeout{30000};

Q_SIGNALS:
    // The server's catalogue changed: the copy of these parts is out of date.
    void catalogChanged(zamo::CatalogParts parts);
    void signInChanged();
    // The server refused the login an offline sign-in owed it; `why` is its words.
    void owedLoginRefused(const QString& why);

private:
    QCoro::Task<QJsonValue> send(QByteArray method, QString path, std::optional<QJsonObject> body,
                                 bool retry, bool console);

    void storeVertical(const QString& key);

    QNetworkAccessManager network_;
    SignInState state_;
    // Keeps the owed login from starting twice, and its own request from
    // starting it again.
    bool pendingLoginRunning_ = false;
    int catalogVersion_ = 0;
};

inline ApiSession& api() {
    return ApiSession::instance();
}

// A JSON list turned into a list of maps; anything else is a DecodeError.
QList<QJsonObject> asMapList(const QJsonValue& value);
QByteArray encodeJson(const QJsonValue& value);
// Any JSON value, scalars included; malformed UTF-8 or JSON throws DecodeError.
QJsonValue decodeJson(const QByteArray& bytes);

// The build's default server address; ZAMO_SERVER overrides it at run time.
QString defaultServerAddress();
QString legacyServerHost();

}  // namespace zamo
