/*
 * Reads the device's position for a screen and shows the wait on a button. locateInto sets the
 * screen's flag, renders, awaits getCurrentPositionChecked and stores what came; LocateButton
 * swaps its icon for a spinner meanwhile. Both coroutines guard their widget with a QPointer,
 * since it can be destroyed during the wait.
 */
#include "core/ui/device_position.h"

#include <QPointer>
#include <QWidget>

#include "core/settings/shop_location.h"
#include "core/ui/message_bar.h"

namespace zamo {

QCoro::Task<std::optional<DevicePosition>> getCurrentPositionChecked(QWidget* context) {
    QPointer<QWidget> guard(context);
    // A LocationError ends here as a message and an empty result; other exceptions pass on to
    // whoever awaits.
    try {
        const DevicePosition position = co_await readDevicePosition();
        co_return position;
    } catch (const LocationError& e) {
        if (guard) showErrorSnack(guard, e.message());
    }
    co_return std::nullopt;
}

QCoro::Task<> locateInto(QWidget* screen, GpsPin* pin, bool* locating,
                         std::function<void()> render) {
    // The flag doubles as a lock: a second press during the wait returns without starting another
    // read.
    if (*locating) co_return;
    QPointer<QWidget> guard(screen);
    *locating = true;
    render();
    const std::optional<DevicePosition> position = co_await getCurrentPositionChecked(screen);
    if (!guard) co_return;
    *locating = false;
    if (position) pin->setPin(*position);
    // Runs with or without a position, after the flag is down, so a failed read also ends the
    // waiting look.
    render();
}

}  // namespace zamo

#include <QStyle>

#include "core/theme/theme_controller.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/icons.h"

namespace zamo {

LocateButton::LocateButton(const QString& objectName, const char* kind, QWidget* parent)
    : QPushButton(parent), kind_(kind) {
    setObjectName(objectName);
    setProperty("kind", kind);
    setCursor(Qt::PointingHandCursor);
    if (kind_ != "primary") {
        QFont f = font();
        f.setPixelSize(15);
        f.setWeight(QFont::DemiBold);
        setFont(f);
    }
    setIconSize(QSize(18, 18));
    setIcon(zamo::icon(QStringLiteral("my_location"), iconColor(), 18));
}

QColor LocateButton::iconColor() const {
    return kind_ == "primary" ? QColor(Qt::white) : accentColor();
}

void LocateButton::setLabel(const QString& text) {
    // A styled button draws its icon right against the text.
    setText(QStringLiteral("  ") + text);
    // The name leaves out the two spaces that the visible text carries for looks.
    setAccessibleName(text);
}

void LocateButton::setLocating(bool locating) {
    setEnabled(!locating);
    // The spinner's existence is the state, so a repeated call neither stacks a second spinner nor
    // deletes twice.
    if (locating == isLocating()) return;
    if (locating) {
        // The spinner keeps the icon's room, so the text does not move.
        setIcon(QIcon(iconPixmap(QStringLiteral("my_location"), Qt::transparent, 18)));
        spinner_ = new BusySpinner(16, this);
        spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
        spinner_->show();
        // A new child does not resize the button, so the first placing is done here and later ones
        // by resizeEvent.
        placeSpinner();
    } else {
        delete spinner_;
        // isLocating() and placeSpinner() both test this pointer, so it must not outlive the
        // spinner.
        spinner_ = nullptr;
        setIcon(zamo::icon(QStringLiteral("my_location"), iconColor(), 18));
    }
}

void LocateButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    placeSpinner();
}

void LocateButton::placeSpinner() {
    if (!spinner_) return;
    // Where the style draws the icon: the text and icon centred together.
    const QFontMetrics metrics(font());
    const int contentWidth = iconSize().width() + metrics.horizontalAdvance(text());
    // With a width of 200, 100 px of text and a 16 px spinner, the content is 118 wide and starts
    // at 41; the spinner goes 1 px further in, at 42, centred on the 18 px icon.
    const int x = (width() - contentWidth) / 2 + (iconSize().width() - spinner_->width()) / 2;
    // Text too wide for the button would make x negative; 4 keeps the spinner inside the left
    // edge.
    spinner_->move(qMax(4, x), (height() - spinner_->height()) / 2);
}

}  // namespace zamo
