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

class QNetworkReply;
class QNetworkRequest;

namespace zamo {

// The JSON object with which the server opens a business to an operator.
using SupportGrant = QJsonObject;

// The one API client of the process and the holder of its sign-in state.
// Every server call of every screen goes through its request operations.
class ApiSession : public QObject {
    Q_OBJECT
public:
    using PendingLogin = std::function<QCoro::Task<>()>;
    // Sends one HTTP request and hands back its reply (owned by the caller of
    // runRequest from then on).
    using RequestFn = std::function<QNetworkReply*()>;

    // The own sign-in kept aside while an operator works inside a shop.
    struct SavedSignIn {
        std::optional<QString> token;
        QString role;
        QString displayName;
        QString vertical;
        std::optional<qint64> shopId;
        QString ownerName;
        QString ownerPhone;
        bool offlineSignedIn = false;
        PendingLogin pendingLogin;
        std::optional<QJsonObject> staffInfo;
        std::optional<QJsonObject> courierInfo;
        bool mustChangePassword = false;
    };

    static ApiSession& instance();
    // A fresh session in place of the shared one (tests).
    static void resetInstance();

    explicit ApiSession(QObject* parent = nullptr);

    // --- sign-in state -----------------------------------------------------
    QString baseUrl;
    std::optional<qint64> shopId;
    std::optional<QString> token;
    QString role;
    QString displayName;
    QString vertical = QStringLiteral("barbershop");
    QString ownerName;
    QString ownerPhone;
    bool mustChangePassword = false;
    std::optional<QString> consoleToken;
    bool offlineSignedIn = false;
    PendingLogin pendingLogin;
    bool pendingLoginRunning = false;
    std::optional<SupportGrant> supportGrant;
    std::optional<SavedSignIn> savedSignIn;
    std::optional<QJsonObject> staffInfo;
    std::optional<QJsonObject> courierInfo;
    std::optional<QJsonObject> consoleAgent;
    bool loginListOffline = false;

    int catalogVersion() const { return catalogVersion_; }
    bool inSupportVisit() const { return supportGrant.has_value(); }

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
    void setBaseUrl(const QString& address);
    void setVertical(const QString& key);
    void saveServerAndShop();
    void applyBusinessSwitch(const QJsonObject& reply);
    void resetSignIn();
    void enterSupportVisit(const SupportGrant& grant);
    void restoreOwnSignIn();
    void bumpCatalogVersion(const QString& path);

    // Per-attempt limit of the runner; 12 s unless a test shortens it.
    std::chrono::milliseconds attemptTimeout{12000};
    std::chrono::milliseconds downloadTimeout{30000};

Q_SIGNALS:
    void catalogVersionChanged(int version);

private:
    QCoro::Task<QJsonValue> send(QByteArray method, QString path, std::optional<QJsonObject> body,
                                 bool retry, bool console);

    QNetworkAccessManager network_;
    int catalogVersion_ = 0;
};

inline ApiSession& api() { return ApiSession::instance(); }

// A JSON list turned into a list of maps; anything else is a DecodeError.
QList<QJsonObject> asMapList(const QJsonValue& value);
QByteArray encodeJson(const QJsonValue& value);
// Any JSON value, scalars included; malformed UTF-8 or JSON throws DecodeError.
QJsonValue decodeJson(const QByteArray& bytes);

// The build's default server address; ZAMO_SERVER overrides it at run time.
QString defaultServerAddress();
QString legacyServerHost();

}  // namespace zamo
