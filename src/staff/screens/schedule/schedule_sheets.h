#pragma once

#include <QCoroTask>
#include <QDate>
#include <QDialog>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "staff/schedule/schedule_model.h"

class QCalendarWidget;
class QLabel;
class QTimeEdit;
class QVBoxLayout;

namespace zamo {

// What can be done with one person's day: time off of three kinds, or back to normal hours
// when time off makes the day, and the weekly hours. Closes with the chosen action's key.
class ScheduleCellSheet : public QDialog {
    Q_OBJECT
public:
    ScheduleCellSheet(const QJsonObject& staffRow, const QJsonObject& cell,
                      QWidget* parent = nullptr);
    const QString& chosen() const { return chosen_; }

private:
    QString chosen_;
};

// A person's regular week: a switch and hours for each weekday. Accepted on "Save"; hours()
// is then what to send.
class WeeklyHoursSheet : public QDialog {
    Q_OBJECT
public:
    WeeklyHoursSheet(const QString& name, WeekHours week, QWidget* parent = nullptr);
    const WeekHours& hours() const { return week_; }
    void setDayWorking(int day, bool on);
    void sameHoursEveryDay();
    // A time chosen for a day's start (or end), as the time buttons store it.
    void setDayTime(int day, bool start, const QString& time);

private:
    void render();
    QCoro::Task<> pickTime(int day, bool start);

    WeekHours week_;
    QVBoxLayout* days_ = nullptr;
};

// The time picker: gives "HH:MM", or nothing when it was closed without a choice.
QCoro::Task<std::optional<QString>> pickHourMinute(QWidget* context, QString time);

// Leave over several days: the first and the last day within a window, both included.
class LeaveRangeDialog : public QDialog {
    Q_OBJECT
public:
    LeaveRangeDialog(const LeaveRange& range, const QDate& today, QWidget* parent = nullptr);
    std::optional<std::pair<QDate, QDate>> range() const;
    // As a click on the calendar: the first click starts a range, the second ends it.
    void pick(const QDate& day);

private:
    void render();
    QCalendarWidget* calendar_;
    QLabel* shown_;
    QDate first_;
    QDate last_;
    QWidget* confirm_ = nullptr;
};

}  // namespace zamo
