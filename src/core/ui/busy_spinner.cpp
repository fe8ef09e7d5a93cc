/*
 * Draws a faint ring with an arc turning on it, moved by a timer that runs from construction until
 * the spinner is destroyed. Each 16 ms tick adds 6 degrees, so a full turn takes 60 ticks, about a
 * second.
 */
#include "core/ui/busy_spinner.h"

#include <QPainter>
#include <QTimer>

#include "core/theme/theme_controller.h"

namespace zamo {

BusySpinner::BusySpinner(int size, QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("busySpinner"));
    setFixedSize(size, size);
    timer_->setInterval(16);
    connect(timer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 6) % 360;
        update();
    });
    timer_->start();
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = std::max(2.5, width() / 10.0);
    const QRectF box = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    p.setPen(QPen(colorWithOpacity(accentColor(), 0.18), pen));
    p.drawEllipse(box);
    p.setPen(QPen(accentColor(), pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts in sixteenths of a degree, counter-clockwise; the minus sign makes the arc turn
    // clockwise.
    p.drawArc(box, -angle_ * 16, 100 * 16);
}

}  // namespace zamo
