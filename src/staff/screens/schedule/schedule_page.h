#pragma once

#include <QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QWidget>

#include "core/calendar/calendar_settings.h"

namespace zamo {

// What the week and the month schedule share: who may change days, the calendar settings,
// and the owner's actions on a person's day, each followed by the page's own reload.
class SchedulePage : public QWidget {
    Q_OBJECT
public:
    SchedulePage(bool canEdit, const CalendarSettings& settings, QWidget* parent = nullptr);

    bool canEdit() const { return canEdit_; }
    const CalendarSettings& settings() const { return settings_; }
    // The same page under new settings (the second calendar, the holidays switch).
    void setSettings(const CalendarSettings& settings);

    virtual QCoro::Task<> reload() = 0;

    // The cell sheet and what its choice leads to; nothing unless canEdit.
    QCoro::Task<> openScheduleCellSheet(QJsonObject staffRow, QJsonObject cell);
    QCoro::Task<> addTimeOff(QJsonObject staffRow, QDate start, QDate end, QString kind);
    QCoro::Task<> deleteTimeOff(qint64 timeOffId);
    QCoro::Task<> editWeeklyHours(QJsonObject staffRow);

Q_SIGNALS:
    // After each load, in every outcome.
    void loaded();

protected:
    virtual void render() = 0;
    // Today as the pages compare days; tests set it.
    QDate today() const;

private:
    QCoro::Task<> pickLeave(QJsonObject staffRow, QDate tapped);

    bool canEdit_;
    CalendarSettings settings_;
};

}  // namespace zamo
