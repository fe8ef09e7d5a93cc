/*
 * Paints the income bars and runs their growth. setDays saves the heights on show as the start and
 * the new heights as the goal, then starts a clock and a frame timer. Each tick passes the elapsed
 * time to showMomentAt, which asks for a repaint, and paintEvent gets its heights from barHeightAt
 * at that time. Mouse and arrow keys both end in picked_ and the dayPicked signal.
 */
#include "money/screens/income_chart.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/count_up_money.h"
#include "money/screens/dashboard_widgets.h"

namespace zamo {

IncomeChart::IncomeChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("incomeChart"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(zamo::tr("Income by day"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A frame about every 16 ms. The timer only asks for frames; the time itself comes from
    // clock_, so a late frame jumps ahead instead of slowing the growth. It first starts in
    // setDays.
    frames_.setInterval(16);
    connect(&frames_, &QTimer::timeout, this, &IncomeChart::tick);
}

QSize IncomeChart::sizeHint() const {
    return {320, barsHeight + labelGap + labelHeight};
}

QSize IncomeChart::minimumSizeHint() const {
    return {120, barsHeight + labelGap + labelHeight};
}

// All bars start together and each later one takes longer, which gives the staggered look. The
// last of 7 bars in week style takes 500 + 60 * 6 = 860 ms; the last of 30 otherwise takes 500 +
// 12 * 29 = 848 ms.
int IncomeChart::growthMs(int index) const {
    return 500 + (weekStyle_ ? 60 : 12) * index;
}

void IncomeChart::setDays(const QList<ChartDay>& days, bool weekStyle, std::optional<int> picked) {
    // Read the heights on show before any member changes: barHeightAt depends on the old from_,
    // to_, weekStyle_ and elapsedMs_. Bars with no predecessor start at 0.
    QList<double> shown;
    for (int i = 0; i < days.size(); ++i)
        shown << (i < to_.size() ? barHeightAt(i, elapsedMs_) : 0.0);
    qint64 most = 0;
    for (const ChartDay& d : days) most = std::max(most, d.income);
    const bool same =
        days.size() == days_.size() && std::equal(days.begin(), days.end(), days_.begin(),
                                                  [](const ChartDay& a, const ChartDay& b) {
                                                      return a.day == b.day && a.income == b.income;
                                                  });
    days_ = days;
    weekStyle_ = weekStyle;
    picked_ = picked;
    // Unchanged days and incomes leave a running growth alone, so a refresh or a new pick doesn't
    // restart the animation.
    if (!same) {
        from_ = shown;
        to_.clear();
        for (const ChartDay& d : days) to_ << barHeight(d.income, most);
        elapsedMs_ = 0;
        clock_.start();
        frames_.start();
    }
    updateGeometry();
    update();
}

// A pick outside the present days falls back to the last one: with 7 days, a pick of 9 gives 6.
// Without days the result is -1, so callers check for an empty list first.
int IncomeChart::pickedIndex() const {
    if (picked_ && *picked_ >= 0 && *picked_ < days_.size()) return *picked_;
    return int(days_.size()) - 1;
}

double IncomeChart::barHeightAt(int index, int ms) const {
    if (index < 0 || index >= to_.size()) return 0;
    const double from = index < from_.size() ? from_[index] : 0.0;
    const double t = std::clamp(double(ms) / growthMs(index), 0.0, 1.0);
    static const QEasingCurve curve = CountUpMoney::curve();
    return from + (to_[index] - from) * curve.valueForProgress(t);
}

void IncomeChart::showMomentAt(int ms) {
    elapsedMs_ = ms;
    // The last bar takes longest, so once it is done all of them are and the timer can rest.
    if (ms >= growthMs(int(days_.size()) - 1)) frames_.stop();
    update();
}

void IncomeChart::tick() {
    showMomentAt(int(clock_.elapsed()));
}

QRectF IncomeChart::columnRect(int index) const {
    if (days_.isEmpty()) return {};
    const double w = double(width()) / days_.size();
    return {w * index, 0, w, double(barsHeight + labelGap + labelHeight)};
}

void IncomeChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int count = int(days_.size());
    if (count == 0) return;
    const double gap = weekStyle_ ? 6 : 1.5;
    const double radius = weekStyle_ ? 8 : 3;
    const int picked = pickedIndex();
    const QColor accent = accentColor();
    const QColor highlight = currentPalette().highlight;
    QFont labelFont = font();
    labelFont.setPixelSize(11);
    p.setFont(labelFont);
    for (int i = 0; i < count; ++i) {
        const QRectF column = columnRect(i);
        const double h = barHeightAt(i, elapsedMs_);
        const QRectF bar(column.left() + gap, barsHeight - h,
                         std::max(1.0, column.width() - 2 * gap), h);
        QColor color = i == picked      ? highlight
                       : i == count - 1 ? accent
                                        : colorWithOpacity(accent, 0.55);
        if (h > 0) {
            QPainterPath path;
            // The radius is at most half the bar's shorter side: a bar 4 pixels high gets 2.
            const double r = std::min({radius, bar.width() / 2, bar.height() / 2});
            path.addRoundedRect(bar, r, r);
            p.fillPath(path, color);
        }
        const QString label = barLabel(days_[i], i, count, weekStyle_);
        if (!label.isEmpty()) {
            p.setPen(i == picked ? strongTextColor() : mutedColor());
            const QRectF where(column.left(), barsHeight + labelGap, column.width(), labelHeight);
            p.save();
            // Outside week style a column can be narrower than its label: 30 days in 320 pixels
            // leave under 11 each. The label may then reach 12 pixels past either side.
            p.setClipRect(weekStyle_ ? where : where.adjusted(-12, 0, 12, 0));
            p.drawText(weekStyle_ ? where : where.adjusted(-12, 0, 12, 0), Qt::AlignCenter, label);
            p.restore();
        }
    }
    if (hasFocus()) {
        p.setPen(QPen(highlight, 1.5, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(columnRect(picked).adjusted(1, 1, -1, -1), 6, 6);
    }
}

void IncomeChart::mousePressEvent(QMouseEvent* event) {
    if (days_.isEmpty() || width() <= 0) return;
    const int index =
        std::clamp(int(event->position().x() * days_.size() / width()), 0, int(days_.size()) - 1);
    picked_ = index;
    update();
    Q_EMIT dayPicked(index);
}

void IncomeChart::keyPressEvent(QKeyEvent* event) {
    if (!days_.isEmpty() && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        // Steps from the day shown as picked, which is the last one when nothing was chosen. At
        // either end the index stays put, yet dayPicked is still sent.
        const int index = std::clamp(pickedIndex() + step, 0, int(days_.size()) - 1);
        picked_ = index;
        update();
        Q_EMIT dayPicked(index);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace zamo
