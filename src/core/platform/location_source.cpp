/*
 * Runs the checks that lead to a device position and scripts a fake source for tests.
 * readDevicePosition goes from service to permission to position, and a failed step throws, so the
 * later ones are not reached.
 */
#include "core/platform/location_source.h"

#include <QCoroSignal>

#include "core/i18n/translate.h"
#include "core/platform/platform.h"

namespace zamo {

QCoro::Task<DevicePosition> readDevicePosition() {
    LocationSource& source = platform::locationSource();
    if (!co_await source.serviceEnabled())
        throw LocationError(zamo::tr("Turn on Location on this phone, then try again."));
    LocationPermission permission = co_await source.permission();
    // DeniedForever skips the request and goes straight to the error below.
    if (permission == LocationPermission::Denied) permission = co_await source.requestPermission();
    if (permission != LocationPermission::Granted)
        throw LocationError(zamo::tr("My Zamo needs permission to use your location."));
    co_return co_await source.currentPosition(positionTimeLimit);
}

double roundCoordinate(double degrees) {
    // For example, 9.0123456789 becomes 9.012346.
    return QString::number(degrees, 'f', 6).toDouble();
}

QCoro::Task<bool> FakeLocationSource::serviceEnabled() {
    co_return service;
}

QCoro::Task<LocationPermission> FakeLocationSource::permission() {
    co_return granted;
}

QCoro::Task<LocationPermission> FakeLocationSource::requestPermission() {
    ++permissionRequests;
    // Stored, so a later permission() reports the new answer and no second request follows a
    // grant.
    granted = afterRequest;
    co_return granted;
}

QCoro::Task<DevicePosition> FakeLocationSource::currentPosition(std::chrono::milliseconds limit) {
    ++positionRequests;
    askedLimit = limit;
    // The request is already counted while it waits, and `outcome` is read after the release, so a
    // test can still change it in between.
    if (hold) co_await qCoro(this, &FakeLocationSource::released);
    switch (outcome) {
        case Outcome::TimeOut:
            throw LocationError(zamo::tr("No position came within 25 seconds. Try again."));
        case Outcome::DeviceError:
            throw LocationError(zamo::tr("The location could not be read. Try again."));
        case Outcome::Position:
            break;
    }
    co_return position;
}

}  // namespace zamo
