/*
 * Asks Qt Positioning for a single position and turns its signals into an awaited result.
 * currentPosition() takes the source, sends one request and waits until a position or an error is
 * stored in a PositionWait; a valid position is returned, anything else is thrown as a
 * LocationError. A refusal met there is kept in refused_, from which permission() and
 * requestPermission() answer, so neither of them asks the system.
 */
#include "core/platform/qt_location_source.h"

#include <QCoroSignal>
#include <QGeoCoordinate>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QPointer>

#include "core/i18n/translate.h"

namespace zamo {

namespace {

// Emits `finished` once the source answered a request, either way.
class PositionWait : public QObject {
    Q_OBJECT
public:
    std::optional<QGeoPositionInfo> position;
    std::optional<QGeoPositionInfoSource::Error> error;
Q_SIGNALS:
    void finished();
};

}  // namespace

QtLocationSource::QtLocationSource() : owner_(std::make_unique<QObject>()) {}
QtLocationSource::~QtLocationSource() = default;

QGeoPositionInfoSource* QtLocationSource::source() {
    // made_ is kept apart from source_ because createDefaultSource() may return null; without the
    // flag each call would look for a source again.
    if (!made_) {
        made_ = true;
        source_ = QGeoPositionInfoSource::createDefaultSource(owner_.get());
    }
    return source_;
}

QCoro::Task<bool> QtLocationSource::serviceEnabled() {
    QGeoPositionInfoSource* s = source();
    co_return s && s->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
}

QCoro::Task<LocationPermission> QtLocationSource::permission() {
    co_return refused_ ? LocationPermission::DeniedForever : LocationPermission::Granted;
}

QCoro::Task<LocationPermission> QtLocationSource::requestPermission() {
    co_return co_await permission();
}

QCoro::Task<DevicePosition> QtLocationSource::currentPosition(std::chrono::milliseconds limit) {
    QGeoPositionInfoSource* s = source();
    if (!s) throw LocationError(zamo::tr("Turn on Location on this phone, then try again."));
    s->setPreferredPositioningMethods(QGeoPositionInfoSource::SatellitePositioningMethods);
    s->setUpdateInterval(0);
    auto wait = std::make_unique<PositionWait>();
    PositionWait* w = wait.get();
    // The wait is the context object of both connections, so destroying it when the coroutine ends
    // also disconnects the handlers from the source, which lives on.
    QObject::connect(s, &QGeoPositionInfoSource::positionUpdated, w,
                     [w](const QGeoPositionInfo& info) {
                         // The first answer wins: a later signal neither overwrites it nor emits
                         // finished again.
                         if (w->position || w->error) return;
                         w->position = info;
                         Q_EMIT w->finished();
                     });
    QObject::connect(s, &QGeoPositionInfoSource::errorOccurred, w,
                     [w](QGeoPositionInfoSource::Error error) {
                         if (w->position || w->error) return;
                         w->error = error;
                         Q_EMIT w->finished();
                     });
    s->requestUpdate(int(limit.count()));
    // The source may answer from inside requestUpdate(); finished has then already been emitted,
    // and awaiting it would never resume.
    if (!w->position && !w->error) co_await qCoro(w, &PositionWait::finished);
    if (w->position && w->position->isValid() && w->position->coordinate().isValid()) {
        const QGeoPositionInfo& info = *w->position;
        DevicePosition out{info.coordinate().latitude(), info.coordinate().longitude(), {}};
        if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
            out.accuracy = info.attribute(QGeoPositionInfo::HorizontalAccuracy);
        co_return out;
    }
    // An invalid position arrives here with no error stored, and so gets the general message of
    // the default branch.
    switch (w->error.value_or(QGeoPositionInfoSource::UnknownSourceError)) {
        case QGeoPositionInfoSource::AccessError:
            refused_ = true;
            throw LocationError(zamo::tr("My Zamo needs permission to use your location."));
        case QGeoPositionInfoSource::ClosedError:
            throw LocationError(zamo::tr("Turn on Location on this phone, then try again."));
        case QGeoPositionInfoSource::UpdateTimeoutError:
            throw LocationError(zamo::tr("No position came within 25 seconds. Try again."));
        default:
            throw LocationError(zamo::tr("The location could not be read. Try again."));
    }
}

}  // namespace zamo

#include "qt_location_source.moc"
