/*
 * Answers picture requests from a cache and fetches what is missing. image() returns a cached
 * picture or queues the address; pump() starts fetches while slots are free; fetch() files the
 * result, frees its slot, announces the end and calls pump() again. An address that failed is not
 * fetched again until clear(). Nothing is locked, so all calls belong on one thread.
 */
#include "core/ui/thumbnail_loader.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "core/api/api_session.h"

namespace zamo {

namespace {

constexpr int kTransferLimitMs = 20000;

bool fetchable(const QUrl& address) {
    const QString scheme = address.scheme();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

}  // namespace

ThumbnailLoader& ThumbnailLoader::instance() {
    static ThumbnailLoader* loader = new ThumbnailLoader;  // lives for the whole run
    return *loader;
}

QImage ThumbnailLoader::image(const QUrl& address) {
    const QString key = address.toString();
    if (QImage* cached = cache_.object(key)) return *cached;
    if (failed_.contains(key) || loading_.contains(key)) {
        // Asked again while it waits: it is on screen now, so it moves to the front.
        const qsizetype at = waiting_.indexOf(address);
        // The list is served from its end. An address in flight or already failed is not in it, so
        // nothing moves then.
        if (at >= 0 && at != waiting_.size() - 1) waiting_.move(at, waiting_.size() - 1);
        return {};
    }
    if (!fetchable(address)) {
        failed_.insert(key);
        return {};
    }
    loading_.insert(key);
    // The trim below takes from the front, so this newest address stays. A dropped one also leaves
    // loading_, or it could never be queued again.
    waiting_.append(address);
    // Pictures wished for long ago were scrolled past; they are asked for again if they
    // come back on screen.
    while (waiting_.size() > kMaxWaiting) loading_.remove(waiting_.takeFirst().toString());
    pump();
    return {};
}

ThumbnailLoader::State ThumbnailLoader::state(const QUrl& address) const {
    const QString key = address.toString();
    if (cache_.contains(key)) return State::Ready;
    if (failed_.contains(key)) return State::Failed;
    if (loading_.contains(key)) return State::Loading;
    return State::Unknown;
}

void ThumbnailLoader::clear() {
    cache_.clear();
    failed_.clear();
    // Addresses in flight keep their key until fetch() ends, so they are not requested twice.
    for (const QUrl& address : std::as_const(waiting_)) loading_.remove(address.toString());
    waiting_.clear();
}

void ThumbnailLoader::pump() {
    while (inFlight_ < maxInFlight_ && !waiting_.isEmpty()) {
        // Counted before the call, because fetch() runs at once up to its first wait.
        ++inFlight_;
        fetch(waiting_.takeLast());
    }
}

// The address is taken by value: the caller's temporary is gone when the coroutine resumes.
QCoro::Task<> ThumbnailLoader::fetch(QUrl address) {
    QNetworkRequest request(address);
    request.setTransferTimeout(kTransferLimitMs);
    // The reply may be what resumes this coroutine from its own signal, so it is deleted later
    // rather than on the spot.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        api().network().get(request), [](QNetworkReply* r) { r->deleteLater(); });
    if (!reply->isFinished()) co_await reply.get();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QImage image;
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299)
        image = QImage::fromData(reply->readAll());
    const QString key = address.toString();
    loading_.remove(key);
    if (image.isNull()) {
        failed_.insert(key);
    } else {
        // The cost is in kilobytes and at least 1: 12544 bytes count as 12, and under 1024 bytes
        // would otherwise cost nothing.
        const int kilobytes = std::max(1, int(image.sizeInBytes() / 1024));
        cache_.insert(key, new QImage(std::move(image)), kilobytes);
    }
    --inFlight_;
    Q_EMIT finished(address);
    pump();
}

void ThumbnailLoader::repaintWhenLoaded(QWidget* widget, const QUrl& address) {
    image(address);
    connect(this, &ThumbnailLoader::finished, widget, [widget, address](const QUrl& done) {
        if (done == address) widget->update();
    });
}

}  // namespace zamo
