#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace zamo {

// Where the device is, as its location service reports it.
struct DevicePosition {
    double latitude = 0;
    double longitude = 0;
    std::optional<double> accuracy;  // metres; none when the device does not say
};

enum class LocationPermission { Granted, Denied, DeniedForever };

// Why no position came, in the words a person reads.
class LocationError : public std::exception {
public:
    explicit LocationError(QString message)
        : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// The device's location facility: its service switch, the app's permission and one position
// read with high accuracy and no distance filter.
class LocationSource {
public:
    virtual ~LocationSource() = default;
    virtual QCoro::Task<bool> serviceEnabled() = 0;
    virtual QCoro::Task<LocationPermission> permission() = 0;
    // Asks the person once; the answer they gave.
    virtual QCoro::Task<LocationPermission> requestPermission() = 0;
    // Throws LocationError when no position came within `limit` or the device failed.
    virtual QCoro::Task<DevicePosition> currentPosition(std::chrono::milliseconds limit) = 0;
};

// How long a position may take.
inline constexpr std::chrono::seconds positionTimeLimit{25};

// The one position routine of every screen: the service must be on, the permission given
// (asked for once when it was refused), then a position within positionTimeLimit. Throws
// LocationError with the message to show otherwise.
QCoro::Task<DevicePosition> readDevicePosition();

// A coordinate as the server keeps it: written with 6 decimals and read back.
double roundCoordinate(double degrees);

// Answers as a test scripts it: a position, a time-out or a device error, with the service
// and permission as set. With `hold` on, a position request waits until release().
class FakeLocationSource : public QObject, public LocationSource {
    Q_OBJECT
public:
    enum class Outcome { Position, TimeOut, DeviceError };

    QCoro::Task<bool> serviceEnabled() override;
    QCoro::Task<LocationPermission> permission() override;
    QCoro::Task<LocationPermission> requestPermission() override;
    QCoro::Task<DevicePosition> currentPosition(std::chrono::milliseconds limit) override;

    void release() { Q_EMIT released(); }

    bool service = true;
    LocationPermission granted = LocationPermission::Granted;
    LocationPermission afterRequest = LocationPermission::Granted;
    Outcome outcome = Outcome::Position;
    DevicePosition position{9.0123456789, 38.7612345678, 12.6};
    bool hold = false;

    int permissionRequests = 0;
    int positionRequests = 0;
    std::chrono::milliseconds askedLimit{0};

Q_SIGNALS:
    void released();
};

}  // namespace zamo
