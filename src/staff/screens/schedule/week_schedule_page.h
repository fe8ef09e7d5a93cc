#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <optional>

#include "staff/schedule/schedule_model.h"
#include "staff/screens/schedule/schedule_page.h"

class QVBoxLayout;

namespace zamo {

// The week as one painted grid: the day heads, then a row per person with their name and
// their seven days; one widget however many people. Arrow keys move between names and days,
// Enter or Space presses the one shown as current.
class WeekScheduleGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int nameWidth = 86;
    static constexpr int cellHeight = 46;

    explicit WeekScheduleGrid(QWidget* parent = nullptr);
    void setWeek(const ScheduleReply& reply, const QDate& weekStart, const QDate& today,
                 const CalendarSettings& settings, bool canEdit);
    QSize sizeHint() const override;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    // Where a person's name (day -1) or day lies, for tests that press it.
    QRect placeOf(int person, int day) const;
    // What the head of day i shows: the weekday, the day in the main calendar, the second one.
    QStringList headTexts(int day) const;

Q_SIGNALS:
    void namepressed(const QJsonObject& staffRow);
    void cellPressed(const QJsonObject& staffRow, const QJsonObject& cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    int headHeight() const;
    int dayWidth() const;
    void press(int person, int day);
    void describeCurrent();

    ScheduleReply reply_;
    QList<QList<QJsonObject>> cells_;
    QDate weekStart_;
    QDate today_;
    CalendarSettings settings_;
    bool canEdit_ = false;
    int currentPerson_ = 0;
    int currentDay_ = 0;
};

// Who works on each day of one week: the grid, the week's holidays, the legend and the time
// off of the week. The owner changes days, weekly hours and time off from here.
class WeekSchedulePage : public SchedulePage {
    Q_OBJECT
public:
    WeekSchedulePage(bool canEdit, const CalendarSettings& settings, QWidget* parent = nullptr);

    QCoro::Task<> loadWeekSchedule();
    QCoro::Task<> reload() override { return loadWeekSchedule(); }
    // The week buttons: seven days back or on, or this week again.
    void moveWeek(int weeks);
    void showThisWeek();

    QDate shownWeek() const { return weekStart_; }
    bool isLoading() const { return loading_; }
    const std::optional<QJsonObject>& data() const { return data_; }
    WeekScheduleGrid* grid() const { return grid_; }
    QString title() const;
    // The week as a reply gave it, for tests and benchmarks without a server.
    void showWeek(const QDate& weekStart, const QJsonObject& reply);
    // The Monday of this week; tests move it.
    void setNow(const QDateTime& now);

protected:
    void render() override;

private:
    QDate thisWeek() const;

    std::optional<QDateTime> now_;
    QDate weekStart_;
    std::optional<QJsonObject> data_;
    bool loading_ = true;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    WeekScheduleGrid* grid_ = nullptr;
};

}  // namespace zamo
