#pragma once

#include <QCache>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>

class QWidget;

namespace zamo {

// The one fetcher and cache of the small pictures every list shows (item tiles, faces,
// template previews, photo candidates). A view asks only for what it paints, so only rows on
// screen are fetched; a few go out at a time, the latest wish first, so a fast scroll does not
// queue the pictures it passed before the ones now shown. No token goes with a picture.
class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    enum class State { Unknown, Loading, Ready, Failed };

    static ThumbnailLoader& instance();

    // The decoded picture when it is cached; otherwise a null image, and a fetch is queued
    // (once) for an http or https address. Anything else fails at once.
    QImage image(const QUrl& address);
    State state(const QUrl& address) const;
    // Asks for the picture and repaints `widget` when its fetch ends, for as long as the widget
    // lives: what a tile that paints one picture needs.
    void repaintWhenLoaded(QWidget* widget, const QUrl& address);

    // For tests and benchmarks: how many fetches run at once, and a cleared cache.
    void setMaxInFlight(int count) { maxInFlight_ = count; }
    int inFlight() const { return inFlight_; }
    void clear();

Q_SIGNALS:
    // A fetch ended: the picture is cached, or the address is known to fail.
    void finished(const QUrl& address);

private:
    ThumbnailLoader() = default;
    void pump();
    QCoro::Task<> fetch(QUrl address);

    static constexpr int kCacheKilobytes = 48 * 1024;
    static constexpr int kMaxWaiting = 96;
    QCache<QString, QImage> cache_{kCacheKilobytes};
    QSet<QString> failed_;
    QSet<QString> loading_;  // waiting or in flight
    QList<QUrl> waiting_;    // the latest wish last
    int inFlight_ = 0;
    int maxInFlight_ = 4;
};

}  // namespace zamo
