/*
 * Turns a server reply into an update offer, judges the offer's address, and downloads the
 * installer while hashing it. run() fetches the offer's URL without calling
 * updateAddressProblem(), so that check belongs before it. During a download, cancel(), the stall
 * timer and a failed write each set a flag and then abort the reply; run() wakes from the abort
 * and turns the flags into one UpdateFailure.
 */
#include "core/api/update_download.h"

#include <qcoronetworkreply.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include "core/api/json_fields.h"
#include "core/api/sha256_stream.h"

namespace zamo {

namespace {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace

std::optional<UpdateOffer> updateOfferFrom(const QJsonObject& reply, qint64 thisBuild) {
    const QJsonValue url = reply.value(QLatin1String("zamo_windows"));
    const std::optional<qint64> build = wholeNumberOf(reply.value(QLatin1String("windows_build")));
    const QString sha = reply.value(QLatin1String("zamo_windows_sha256")).toString();
    static const QRegularExpression hex64(QStringLiteral("^[0-9a-fA-F]{64}$"));
    // An equal build is no update: with thisBuild 120, a reply of 120 gives nothing and 121 goes
    // on.
    if (!url.isString() || url.toString().isEmpty() || !build || *build <= thisBuild ||
        !hex64.match(sha).hasMatch())
        return std::nullopt;
    const QUrl parsed(url.toString(), QUrl::StrictMode);
    if (!parsed.isValid()) return std::nullopt;
    // The 64 hex digits become 32 raw bytes, the form run() compares with the computed hash.
    return UpdateOffer{parsed, QByteArray::fromHex(sha.toLatin1()),
                       textOf(reply, QStringLiteral("version")), *build};
}

QStringList trustedUpdateHosts() {
    QStringList hosts;
    for (const QString& host : QStringLiteral(ZAMO_UPDATE_HOSTS).split(u',', Qt::SkipEmptyParts))
        hosts << host.trimmed().toLower();
    return hosts;
}

std::optional<QString> updateAddressProblem(const QUrl& url, const QUrl& serverBase,
                                            const QStringList& trustedHosts) {
    const QString host = url.host().toLower();
    if (!url.isValid() || host.isEmpty() || !url.userInfo().isEmpty())
        return QStringLiteral("The update's address is not a web address");
    // Plain http is settled before the host lists are consulted, so a trusted host does not make
    // it acceptable.
    if (url.scheme() == QLatin1String("http")) {
        if (isLoopbackHost(host)) return std::nullopt;
        return QStringLiteral("The update's address is not encrypted");
    }
    if (url.scheme() != QLatin1String("https"))
        return QStringLiteral("The update's address is not a web address");
    if (host == serverBase.host().toLower() || trustedHosts.contains(host)) return std::nullopt;
    return QStringLiteral("The update comes from an unknown address");
}

UpdateFailure::UpdateFailure(Kind kind) : std::runtime_error("update failed"), kind_(kind) {}

UpdateDownload::UpdateDownload(QNetworkAccessManager& network, UpdateOffer offer, QString folder,
                               QObject* parent)
    : QObject(parent), network_(network), offer_(std::move(offer)), folder_(std::move(folder)) {
    stall_.setObjectName(QStringLiteral("updateStall"));
    stall_.setSingleShot(true);
    stall_.setInterval(defaultStallLimit);
    // The flag is set before abort(), because run() may resume inside that call and must already
    // see why the reply ended.
    connect(&stall_, &QTimer::timeout, this, [this] {
        stalled_ = true;
        if (reply_) reply_->abort();
    });
}

// The reply is a child: it goes with the download, and a run still waiting on it never resumes.
UpdateDownload::~UpdateDownload() = default;

void UpdateDownload::cancel() {
    cancelled_ = true;
    stall_.stop();
    // Before run() has sent its request there is no reply to abort; the flag stays set and run()
    // acts on it.
    if (reply_) reply_->abort();
}

QCoro::Task<QString> UpdateDownload::run() {
    using Kind = UpdateFailure::Kind;
    const QString path = QDir(folder_).filePath(QLatin1String(fileName));
    QFile file(path);
    // Opened before the request, so an unwritable folder fails without network traffic; Truncate
    // drops what an earlier download left under the same name.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw UpdateFailure(Kind::Disk);
    // Without the session's headers: the installer's host is no business of the account.
    QNetworkRequest request(offer_.url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    Sha256Stream hash;
    bool diskFailed = false;
    QNetworkReply* reply = network_.get(request);
    reply->setParent(this);
    reply_ = reply;
    // Bounds what Qt holds in memory when the disk is slower than the network. The transfer
    // continues only as drain() empties this buffer.
    reply->setReadBufferSize(4 * 1024 * 1024);
    auto drain = [&] {
        while (reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(1024 * 1024);
            if (chunk.isEmpty()) break;
            hash.addData(chunk);
            received_ += chunk.size();
            if (file.write(chunk) != chunk.size()) {
                diskFailed = true;
                reply->abort();
                return;
            }
        }
    };
    connect(reply, &QIODevice::readyRead, this, [&, reply] {
        if (cancelled_) return;
        // Restarted whenever data arrives, so the limit measures silence and not the length of the
        // whole download.
        stall_.start();
        drain();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        Q_EMIT progress(received_, length.isValid() ? length.toLongLong() : -1);
    });
    if (cancelled_) reply->abort();
    stall_.start();
    if (!reply->isFinished()) co_await reply;
    stall_.stop();
    // Takes what was still buffered when the reply finished; without it the last bytes would be
    // missing from both file and hash.
    if (!cancelled_ && !diskFailed && reply->error() == QNetworkReply::NoError) drain();
    reply_.clear();
    // Later, and no longer ours: this may run inside the reply's own abort().
    reply->setParent(nullptr);
    reply->deleteLater();
    // Closing flushes buffered writes, so a disk that fills up at this point still shows in
    // file.error() below.
    file.close();
    // Our own causes are tested first, since an aborted reply also carries a network error and
    // would otherwise be reported as Network. The reply is still readable after deleteLater(), as
    // control has not returned to the event loop.
    if (cancelled_) throw UpdateFailure(Kind::Cancelled);
    if (stalled_) throw UpdateFailure(Kind::Stalled);
    if (diskFailed || file.error() != QFileDevice::NoError) throw UpdateFailure(Kind::Disk);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // A connection that closed before the length it announced is an incomplete file, not only
    // a network error.
    if (status == 200 && length.isValid() && received_ != length.toLongLong())
        throw UpdateFailure(Kind::Incomplete);
    if (reply->error() != QNetworkReply::NoError || status != 200)
        throw UpdateFailure(Kind::Network);
    // Where no length was announced, this is the check that catches a shortened file.
    if (hash.result() != offer_.sha256) throw UpdateFailure(Kind::WrongChecksum);
    co_return path;
}

}  // namespace zamo
