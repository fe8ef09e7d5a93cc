#pragma once

#include "core/platform/location_source.h"

class QGeoPositionInfoSource;

namespace zamo {

// The location facility through Qt Positioning: the platform's default position source,
// made when first asked for, so its plugin (and the bus it talks to) is not touched at start-up.
// Without a source, or with one that offers no positioning method, the service counts as off.
// Qt 6.4 has no permission API: the permission counts as given until the source refuses access,
// which is then reported as a refused permission.
class QtLocationSource : public LocationSource {
public:
    QtLocationSource();
    ~QtLocationSource() override;

    QCoro::Task<bool> serviceEnabled() override;
    QCoro::Task<LocationPermission> permission() override;
    QCoro::Task<LocationPermission> requestPermission() override;
    QCoro::Task<DevicePosition> currentPosition(std::chrono::milliseconds limit) override;

private:
    QGeoPositionInfoSource* source();

    std::unique_ptr<QObject> owner_;  // parent of the source
    QGeoPositionInfoSource* source_ = nullptr;
    bool made_ = false;
    bool refused_ = false;
};

}  // namespace zamo
