#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "money/dashboard_figures.h"

namespace zamo {

// The dashboard's bars of income by day, painted: one column per day, the picked day in the
// palette's highlight colour and today's in the accent, the others paler; labels under the
// bars; each bar grows on the count-up curve, one a little after the other. A press in a
// column, or the arrow keys, pick its day.
class IncomeChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int barsHeight = 150;
    static constexpr int labelGap = 6;
    static constexpr int labelHeight = 16;

    explicit IncomeChart(QWidget* parent = nullptr);

    // New figures: each bar moves from the height it shows to its new one. weekStyle: the
    // 7-day look (weekday labels, wider gaps, rounder bars).
    void setDays(const QList<ChartDay>& days, bool weekStyle, std::optional<int> picked);
    int pickedIndex() const;  // the picked day, else the last
    const QList<ChartDay>& days() const { return days_; }
    bool isWeekStyle() const { return weekStyle_; }

    // The height a bar shows `ms` after the figures came; the animation reads the same.
    double barHeightAt(int index, int ms) const;
    // Moves the growth to `ms` after the figures came and repaints (tests and benchmarks).
    void showMomentAt(int ms);
    QRectF columnRect(int index) const;
    int growthMs(int index) const;  // how long bar `index` takes to grow

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void dayPicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tick();

    QList<ChartDay> days_;
    QList<double> from_;  // heights shown when the figures came
    QList<double> to_;
    bool weekStyle_ = true;
    std::optional<int> picked_;
    int elapsedMs_ = 0;
    QElapsedTimer clock_;
    QTimer frames_;
};

}  // namespace zamo
