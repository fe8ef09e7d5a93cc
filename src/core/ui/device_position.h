#pragma once

#include <QCoroTask>
#include <functional>
#include <optional>

#include "core/platform/location_source.h"

class QWidget;

namespace zamo {

struct GpsPin;

// The device's position for a screen: readDevicePosition's checks and limit, and on any
// failure its words in the message bar (while `context` is still shown) and no position.
QCoro::Task<std::optional<DevicePosition>> getCurrentPositionChecked(QWidget* context);

// A locate button's press on `screen`: `locating` on (and `render`) while the position is read,
// then the pin taken when one came. `pin`, `locating` and `render` belong to the screen and are
// touched after the wait only while it is still there, so a late position is dropped.
QCoro::Task<> locateInto(QWidget* screen, GpsPin* pin, bool* locating,
                         std::function<void()> render);

}  // namespace zamo

#include <QPushButton>

namespace zamo {

class BusySpinner;

// The locate button of the location screens: the locate icon, which a 16 px spinner takes the
// place of while a position is read (the button is off meanwhile).
class LocateButton : public QPushButton {
    Q_OBJECT
public:
    LocateButton(const QString& objectName, const char* kind, QWidget* parent = nullptr);
    void setLabel(const QString& text);
    void setLocating(bool locating);
    bool isLocating() const { return spinner_ != nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSpinner();
    QColor iconColor() const;
    QByteArray kind_;
    BusySpinner* spinner_ = nullptr;
};

}  // namespace zamo
