#include "core/api/api_session.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"

namespace zamo {

namespace {

std::unique_ptr<ApiSession>& sessionSlot() {
    static std::unique_ptr<ApiSession> session;
    return session;
}

// The network manager's connections live on a thread of Qt's own. Left to the end of the
// process, the session would stop that thread after the application object and Qt's globals
// are gone, while requests of a shell closed mid-load may still be running on it: a crash on
// quit. So the shared session ends with the application object.
void endSessionWithApp() {
    sessionSlot().reset();
}

void placeSession() {
    sessionSlot() = std::make_unique<ApiSession>();
    qRemovePostRoutine(endSessionWithApp);
    qAddPostRoutine(endSessionWithApp);
}

struct ReplyDeleter {
    void operator()(QNetworkReply* r) const {
        if (r) r->deleteLater();
    }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// Whether a whole answer came: a status line, and no failure of the connection
// (refused, closed mid-answer, TLS, proxy) or of the HTTP framing on the way.
bool hasStatus(QNetworkReply* reply) {
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return false;
    const int error = reply->error();
    const bool transport = error > 0 && error < 200;
    return !transport && error != QNetworkReply::ProtocolFailure &&
           error != QNetworkReply::ProtocolUnknownError;
}

// Waits for the reply, aborting it when it runs past `limit`. Returns true
// when the limit ended it.
QCoro::Task<bool> awaitReply(QNetworkReply* reply, std::chrono::milliseconds limit) {
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    timer.start(limit);
    if (!reply->isFinished()) co_await reply;
    timer.stop();
    co_return timedOut;
}

QString errorMessage(const QJsonValue& decoded, int status) {
    QString message = QStringLiteral("Error ") + QString::number(status);
    if (!decoded.isObject()) return message;
    const QJsonValue detail = decoded.toObject().value(QStringLiteral("detail"));
    if (detail.isString()) return detail.toString();
    if (detail.isArray() && !detail.toArray().isEmpty()) {
        const QJsonValue first = detail.toArray().first();
        const QJsonValue msg = first.toObject().value(QStringLiteral("msg"));
        if (msg.isString()) return msg.toString();
        if (!msg.isUndefined() && !msg.isNull()) {
            // A non-text msg is shown in its JSON form.
            return QString::fromUtf8(encodeJson(msg));
        }
    }
    return message;
}

// The body of a write, readable once. Qt's HTTP stack sends a request again by
// itself when the connection closes before an answer came, even a POST the
// server may already have carried out: a sale or a payment would be recorded
// twice. Qt asks to rewind the body before such a resend; refusing makes it
// fail the attempt instead. A redirect is an answer (the reply has a status by
// then), so the body is read again for it.
class OneShotBody : public QIODevice {
public:
    explicit OneShotBody(QByteArray bytes) : bytes_(std::move(bytes)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    void belongTo(QNetworkReply* reply) {
        reply_ = reply;
        setParent(reply);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return bytes_.size() - offset_ + QIODevice::bytesAvailable();
    }
    bool reset() override {
        if (!reply_ || !reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            return false;
        offset_ = 0;
        return true;
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = std::min<qint64>(maxSize, bytes_.size() - offset_);
        std::memcpy(data, bytes_.constData() + offset_, static_cast<size_t>(n));
        offset_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 offset_ = 0;
    QPointer<QNetworkReply> reply_;
};

std::optional<QString> textIfText(const QJsonValue& value) {
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

QString unreachable() {
    return zamo::tr("Cannot reach the server. Check the internet connection.");
}

}  // namespace

QString defaultServerAddress() {
    const QByteArray env = qgetenv("ZAMO_SERVER");
    if (!env.trimmed().isEmpty()) return QString::fromUtf8(env.trimmed());
    return QStringLiteral(ZAMO_DEFAULT_SERVER);
}

QString legacyServerHost() {
    return QStringLiteral(ZAMO_LEGACY_SERVER_HOST);
}

ApiSession& ApiSession::instance() {
    if (!sessionSlot()) placeSession();
    return *sessionSlot();
}

void ApiSession::resetInstance() {
    placeSession();
}

ApiSession::ApiSession(QObject* parent) : QObject(parent) {
    // Our own timer limits each attempt; Qt's redirect handling stays at its
    // safe default.
    network_.setTransferTimeout(0);
}

QByteArray encodeJson(const QJsonValue& value) {
    QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QJsonValue decodeJson(const QByteArray& bytes) {
    if (bytes.isEmpty()) return QJsonValue(QJsonValue::Null);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) throw DecodeError("reply is not valid UTF-8");
    // Wrapped in a list so that a bare text, number or truth value parses too.
    QJsonParseError err{};
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &err);
    if (err.error != QJsonParseError::NoError || doc.array().size() != 1)
        throw DecodeError("reply is not valid JSON: " + err.errorString().toStdString());
    return doc.array().first();
}

QList<QJsonObject> asMapList(const QJsonValue& value) {
    if (!value.isArray()) throw DecodeError("expected a list");
    QList<QJsonObject> out;
    const QJsonArray list = value.toArray();
    out.reserve(list.size());
    for (const QJsonValue& v : list) {
        if (!v.isObject()) throw DecodeError("expected a list of maps");
        out << v.toObject();
    }
    return out;
}

QUrl ApiSession::apiUri(const QString& path) const {
    return QUrl(state_.baseUrl + path);
}

QString ApiSession::absoluteUrl(const QString& path) const {
    return state_.baseUrl + path;
}

std::optional<QString> ApiSession::photoUrl(const std::optional<QString>& given,
                                            bool thumbnail) const {
    if (!given) return std::nullopt;
    // A path from the server always lands on our own host: without its "/"
    // a value such as "@other.host/x" would turn the base address into a login
    // for another host.
    const std::optional<QString> path =
        given->startsWith(QLatin1Char('/')) ? *given : QStringLiteral("/") + *given;
    static const QString photos = QStringLiteral("/photos/");
    static const QString thumbs = QStringLiteral("/photos/t/");
    if (thumbnail && path->startsWith(photos) && !path->startsWith(thumbs))
        return state_.baseUrl + thumbs + path->mid(photos.size());
    return state_.baseUrl + *path;
}

namespace {
// The server words its refusals in the language the person reads; the app
// shows them as they come.
QByteArray interfaceLanguageTag() {
    return isAmharic() ? QByteArrayLiteral("am") : QByteArrayLiteral("en");
}
}  // namespace

QNetworkRequest ApiSession::jsonRequest(const QString& path,
                                        const std::optional<QString>& bearer) const {
    QNetworkRequest req(apiUri(path));
    req.setRawHeader("Content-Type", "application/json");
    req.setRawHeader("Accept", "application/json");
    req.setRawHeader("Accept-Language", interfaceLanguageTag());
    if (bearer) req.setRawHeader("Authorization", "Bearer " + bearer->toUtf8());
    return req;
}

QNetworkReply* ApiSession::sendOnce(QNetworkRequest request, const QByteArray& method,
                                    const QByteArray& body) {
    // Without a known length Qt would buffer the body, and a buffer it can rewind.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    auto* device = new OneShotBody(body);
    QNetworkReply* reply = network_.sendCustomRequest(request, method, device);
    device->belongTo(reply);
    return reply;
}

QCoro::Task<QJsonValue> ApiSession::runRequest(RequestFn request, bool retry) {
    if (!state_.token && state_.pendingLogin && !pendingLoginRunning_) co_await runPendingLogin();

    ReplyPtr reply;
    for (int attempt = 0;; ++attempt) {
        reply.reset(request());
        const bool timedOut = co_await awaitReply(reply.get(), attemptTimeout);
        if (hasStatus(reply.get())) break;
        // A dead server costs one attempt; a refused or broken one two, for a GET.
        if (timedOut || !retry || attempt > 0) throw ApiError(unreachable(), 0);
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonValue decoded = decodeJson(reply->readAll());
    if (status >= 200 && status <= 299) co_return decoded;
    throw ApiError(errorMessage(decoded, status), status);
}

QCoro::Task<> ApiSession::runPendingLogin() {
    if (!state_.pendingLogin || pendingLoginRunning_) co_return;
    pendingLoginRunning_ = true;
    // Copied: the login itself may replace or clear the field.
    PendingLogin login = state_.pendingLogin;
    try {
        co_await login();
        state_.offlineSignedIn = false;
        state_.pendingLogin = nullptr;
        Q_EMIT signInChanged();
    } catch (const ApiError& e) {
        // Refused by the server: drop it, and tell why (the person let in offline is not let
        // in after all). Unreachable: owe it to the next request.
        if (e.status != 0) {
            state_.pendingLogin = nullptr;
            Q_EMIT signInChanged();
            Q_EMIT owedLoginRefused(failureText(e));
        }
    } catch (...) {
        pendingLoginRunning_ = false;
        throw;
    }
    pendingLoginRunning_ = false;
}

QCoro::Task<QJsonValue> ApiSession::send(QByteArray method, QString path,
                                         std::optional<QJsonObject> body, bool retry,
                                         bool console) {
    const QByteArray bytes =
        body ? QJsonDocument(*body).toJson(QJsonDocument::Compact) : QByteArray();
    const bool hasBody = body.has_value();
    // Headers are built at each attempt, so a login owed from offline that
    // ran just before goes out with its new token.
    auto request = [this, method, path, bytes, hasBody, console]() -> QNetworkReply* {
        QNetworkRequest req = jsonRequest(path, console ? state_.consoleToken : state_.token);
        if (method == "GET") return network_.get(req);
        if (method == "DELETE") return network_.deleteResource(req);
        if (!hasBody) return network_.sendCustomRequest(req, method, QByteArray());
        return sendOnce(req, method, bytes);
    };
    co_return co_await runRequest(request, retry);
}

QCoro::Task<QJsonValue> ApiSession::apiGet(QString path) {
    co_return co_await send("GET", path, std::nullopt, true, false);
}

QCoro::Task<QJsonValue> ApiSession::apiPost(QString path, QJsonObject body) {
    QJsonValue result = co_await send("POST", path, body, false, false);
    noteWrite(QStringLiteral("POST"), path);
    co_return result;
}

QCoro::Task<QJsonValue> ApiSession::apiPut(QString path, QJsonObject body) {
    QJsonValue result = co_await send("PUT", path, body, false, false);
    noteWrite(QStringLiteral("PUT"), path);
    co_return result;
}

QCoro::Task<QJsonValue> ApiSession::apiPatch(QString path, QJsonObject body) {
    QJsonValue result = co_await send("PATCH", path, body, false, false);
    noteWrite(QStringLiteral("PATCH"), path);
    co_return result;
}

QCoro::Task<QJsonValue> ApiSession::apiDelete(QString path) {
    QJsonValue result = co_await send("DELETE", path, std::nullopt, false, false);
    noteWrite(QStringLiteral("DELETE"), path);
    co_return result;
}

QCoro::Task<QJsonValue> ApiSession::consoleRequest(QString method, QString path, QJsonObject body) {
    const bool get = method == QLatin1String("GET");
    QByteArray verb = get                                 ? QByteArray("GET")
                      : method == QLatin1String("PATCH")  ? QByteArray("PATCH")
                      : method == QLatin1String("DELETE") ? QByteArray("DELETE")
                                                          : QByteArray("POST");
    std::optional<QJsonObject> sent;
    if (verb == "PATCH" || verb == "POST") sent = body;
    co_return co_await send(verb, path, sent, get, true);
}

QCoro::Task<QJsonValue> ApiSession::deskRequest(QString method, QString path, QJsonObject body) {
    co_return co_await consoleRequest(method, QStringLiteral("/desk") + path, body);
}

QCoro::Task<QByteArray> ApiSession::downloadFile(QString path, bool console) {
    QNetworkRequest req(apiUri(path));
    req.setRawHeader("Accept-Language", interfaceLanguageTag());
    const std::optional<QString>& bearer = console ? state_.consoleToken : state_.token;
    if (bearer) req.setRawHeader("Authorization", "Bearer " + bearer->toUtf8());
    ReplyPtr reply(network_.get(req));
    const bool timedOut = co_await awaitReply(reply.get(), downloadTimeout);
    if (!hasStatus(reply.get())) {
        throw TransportError(timedOut ? std::string("download timed out")
                                      : reply->errorString().toStdString());
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200)
        throw ApiError(zamo::tr("Could not open the file ({status})", {{"status", status}}),
                       status);
    co_return reply->readAll();
}

void ApiSession::restoreStoredSignIn(SignInState state) {
    state_ = std::move(state);
    Q_EMIT signInChanged();
}

void ApiSession::setBaseUrl(const QString& address) {
    QString url = address.trimmed();
    while (url.endsWith(QLatin1Char('/'))) url.chop(1);
    state_.baseUrl = url;
    Q_EMIT signInChanged();
}

void ApiSession::storeVertical(const QString& key) {
    state_.vertical = key;
    if (!inSupportVisit()) SettingsStore::shared().setText(keys::vertical, key);
}

void ApiSession::setVertical(const QString& key) {
    storeVertical(key);
    Q_EMIT signInChanged();
}

void ApiSession::saveServerAndShop() const {
    if (inSupportVisit()) return;
    auto& store = SettingsStore::shared();
    store.setText(keys::baseUrl, state_.baseUrl);
    if (state_.shopId) store.setNumber(keys::shopId, *state_.shopId);
}

void ApiSession::connectTill(qint64 shopId, bool mustChangePassword) {
    state_.shopId = shopId;
    state_.mustChangePassword = mustChangePassword;
    Q_EMIT signInChanged();
}

void ApiSession::replaceToken(std::optional<QString> token) {
    state_.token = std::move(token);
    Q_EMIT signInChanged();
}

void ApiSession::signInOnline(const OnlineSignIn& login) {
    if (login.shopId) state_.shopId = login.shopId;
    state_.token = login.token;
    state_.role = login.role;
    state_.displayName = login.displayName;
    if (login.mustChangePassword) state_.mustChangePassword = *login.mustChangePassword;
    state_.offlineSignedIn = false;
    state_.pendingLogin = nullptr;
    Q_EMIT signInChanged();
}

void ApiSession::signInOffline(const QString& role, const QString& displayName, PendingLogin owed) {
    state_.token.reset();
    state_.role = role;
    state_.displayName = displayName;
    state_.offlineSignedIn = true;
    state_.pendingLogin = std::move(owed);
    Q_EMIT signInChanged();
}

void ApiSession::passwordChanged() {
    state_.mustChangePassword = false;
    Q_EMIT signInChanged();
}

void ApiSession::setLoginListOffline(bool offline) {
    state_.loginListOffline = offline;
    Q_EMIT signInChanged();
}

void ApiSession::applyShopRecord(const QJsonObject& shop) {
    const QJsonValue vertical = shop.value(QLatin1String("vertical"));
    if (vertical.isString()) storeVertical(vertical.toString());
    const QJsonValue owner = shop.value(QLatin1String("owner_name"));
    if (owner.isString()) state_.ownerName = owner.toString();
    const QJsonValue phone = shop.value(QLatin1String("owner_phone"));
    if (phone.isString()) state_.ownerPhone = phone.toString();
    Q_EMIT signInChanged();
}

void ApiSession::applyBusinessSwitch(const QJsonObject& reply) {
    state_.token = textIfText(reply.value(QStringLiteral("token")));
    state_.shopId = wholeNumberOf(reply.value(QStringLiteral("shop_id")));
    state_.role = QStringLiteral("owner");
    saveServerAndShop();
    // The cached shop data belongs to the business left behind.
    if (!inSupportVisit()) SettingsStore::shared().remove(keys::shopCache);
    const QJsonValue v = reply.value(QStringLiteral("vertical"));
    if (v.isString()) storeVertical(v.toString());
    Q_EMIT signInChanged();
}

void ApiSession::signInStaff(QString token, QJsonObject record) {
    state_.token = std::move(token);
    state_.role = QStringLiteral("staff");
    state_.displayName = record.value(QStringLiteral("name")).toString();
    const QJsonValue v = record.value(QStringLiteral("vertical"));
    if (v.isString() && !v.toString().isEmpty()) state_.vertical = v.toString();
    state_.staffInfo = std::move(record);
    state_.offlineSignedIn = false;
    state_.pendingLogin = nullptr;
    Q_EMIT signInChanged();
}

void ApiSession::signOutStaff() {
    state_.staffInfo.reset();
    resetSignIn();
}

void ApiSession::resetSignIn() {
    state_.token.reset();
    state_.role.clear();
    state_.displayName.clear();
    state_.offlineSignedIn = false;
    state_.pendingLogin = nullptr;
    Q_EMIT signInChanged();
}

void ApiSession::disconnectTill() {
    state_.baseUrl.clear();
    state_.shopId.reset();
    Q_EMIT signInChanged();
}

void ApiSession::enterSupportVisit(const SupportGrant& grant) {
    // A second visit without a restore in between keeps the first own sign-in.
    if (!state_.savedSignIn) state_.savedSignIn = static_cast<const OwnSignIn&>(state_);
    state_.supportGrant = grant;
    state_.token = textIfText(grant.value(QStringLiteral("token")));
    state_.role = QStringLiteral("owner");
    state_.displayName = QStringLiteral("My Zamo support");
    const QJsonValue v = grant.value(QStringLiteral("vertical"));
    if (v.isString()) state_.vertical = v.toString();
    state_.shopId = wholeNumberOf(grant.value(QStringLiteral("shop_id")));
    auto textForm = [&](const char* key) {
        const QJsonValue x = grant.value(QLatin1String(key));
        if (x.isString()) return x.toString();
        if (const auto n = wholeNumberOf(x)) return QString::number(*n);
        return QString();
    };
    state_.ownerName = textForm("owner_name");
    state_.ownerPhone = textForm("owner_phone");
    state_.offlineSignedIn = false;
    state_.pendingLogin = nullptr;
    state_.staffInfo.reset();
    state_.courierInfo.reset();
    state_.mustChangePassword = false;
    Q_EMIT signInChanged();
}

void ApiSession::restoreOwnSignIn() {
    state_.supportGrant.reset();
    std::optional<OwnSignIn> saved = std::exchange(state_.savedSignIn, std::nullopt);
    if (saved) static_cast<OwnSignIn&>(state_) = std::move(*saved);
    Q_EMIT signInChanged();
}

void ApiSession::signInOperator(QString token, std::optional<QJsonObject> agent) {
    state_.consoleToken = std::move(token);
    state_.consoleAgent = std::move(agent);
    Q_EMIT signInChanged();
}

void ApiSession::signOutOperator() {
    state_.consoleToken.reset();
    state_.consoleAgent.reset();
    Q_EMIT signInChanged();
}

void ApiSession::noteWrite(const QString& method, const QString& path) {
    noteCatalogChange(catalogChangesOf(method, path));
}

void ApiSession::noteCatalogChange(CatalogParts parts) {
    if (!parts) return;
    ++catalogVersion_;
    Q_EMIT catalogChanged(parts);
}

}  // namespace zamo
