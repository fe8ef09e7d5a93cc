/*
 * Runs a double from zero to the amount and writes each step into the label as formatted money.
 * The constructor prepares the animation and shows zero; the first showEvent starts it, and the
 * finished handler writes the exact integer amount.
 */
#include "core/ui/count_up_money.h"

#include <QVariantAnimation>
#include <cmath>

#include "core/i18n/money_format.h"

namespace zamo {

QEasingCurve CountUpMoney::curve() {
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
    return c;
}

CountUpMoney::CountUpMoney(qint64 santim, QWidget* parent)
    : QLabel(parent), amount_(santim), animation_(new QVariantAnimation(this)) {
    setTextFormat(Qt::PlainText);
    setText(formatSantim(0));
    animation_->setStartValue(0.0);
    animation_->setEndValue(double(santim));
    animation_->setDuration(durationMs);
    animation_->setEasingCurve(curve());
    // Frames fall between whole units, so they are rounded before formatting: 1234.6 shows as
    // 1235.
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setText(formatSantim(std::llround(v.toDouble()))); });
    // The last frame of a double may miss the whole amount by a rounding hair.
    connect(animation_, &QVariantAnimation::finished, this,
            [this] { setText(formatSantim(amount_)); });
}

void CountUpMoney::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    // Hiding and showing the label again must not restart the count.
    if (started_) return;
    started_ = true;
    if (amount_ == 0) return;  // nothing to count
    animation_->start();
}

}  // namespace zamo
