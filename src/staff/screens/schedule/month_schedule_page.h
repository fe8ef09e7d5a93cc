#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <optional>

#include "staff/schedule/schedule_model.h"
#include "staff/screens/schedule/schedule_page.h"

class QVBoxLayout;

namespace zamo {

// A month of the main calendar as one painted grid of days: the number, the day in the
// second calendar, a holiday mark and up to three dots of people away. Arrow keys move the
// current day, Enter or Space opens it.
class MonthScheduleGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int dayHeight = 62;

    explicit MonthScheduleGrid(QWidget* parent = nullptr);
    void setMonth(const QList<QJsonObject>& days, const QList<QJsonObject>& staff,
                  const QString& today, const CalendarSettings& settings);
    QSize sizeHint() const override;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QRect placeOfDay(int dayIndex) const;
    int rows() const { return int(places_.size() / 7); }

Q_SIGNALS:
    void dayPressed(int dayIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int headHeight() const { return 22; }
    int columnWidth() const { return std::max(30, width() / 7); }

    QList<QJsonObject> days_;
    QList<QJsonObject> staff_;
    QList<int> places_;
    QString today_;
    CalendarSettings settings_;
    int current_ = 0;
};

// One day of the month: its date in every calendar, its holidays and every person's hours or
// absence. Only the owner's rows open the cell sheet; chosenPerson() says whose was pressed.
class MonthDaySheet : public QDialog {
    Q_OBJECT
public:
    MonthDaySheet(const QJsonObject& day, const QList<std::pair<QJsonObject, QJsonObject>>& people,
                  const CalendarSettings& settings, bool canEdit, QWidget* parent = nullptr);
    int chosenPerson() const { return chosen_; }

private:
    int chosen_ = -1;
};

// The "Month" view of the calendar tab: the server's month in the main calendar with the
// team's days from the schedule.
class MonthSchedulePage : public SchedulePage {
    Q_OBJECT
public:
    MonthSchedulePage(bool canEdit, const CalendarSettings& settings, QWidget* parent = nullptr);

    QCoro::Task<> loadMonthSchedule();
    QCoro::Task<> reload() override { return loadMonthSchedule(); }
    // The neighbouring month by the reply's prev (-1) or next (1).
    void moveMonth(int step);
    QCoro::Task<> openMonthDaySheet(int dayIndex);
    QList<std::pair<QJsonObject, QJsonObject>> dayPeople(int dayIndex) const;

    bool isLoading() const { return loading_; }
    const std::optional<QJsonObject>& calendarMonth() const { return calendarMonth_; }
    std::optional<std::pair<int, int>> askedMonth() const { return yearMonth_; }
    MonthScheduleGrid* grid() const { return grid_; }
    // The month as the two replies gave it, for tests and benchmarks without a server.
    void showMonth(const QJsonObject& calendarMonth, const QJsonObject& schedule);

protected:
    void render() override;

private:
    std::optional<std::pair<int, int>> yearMonth_;
    std::optional<QJsonObject> calendarMonth_;
    std::optional<QJsonObject> schedule_;
    bool loading_ = true;
    bool failed_ = false;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    MonthScheduleGrid* grid_ = nullptr;
};

}  // namespace zamo
