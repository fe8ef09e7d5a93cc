#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/calendar/calendar_settings.h"

class QVBoxLayout;

namespace zamo {

// The colour of a day status (or a time-off kind) in the current theme.
QColor scheduleStatusColor(const QString& status);
// Behind a grid day of the status: the page colour for the weekly day off, the status colour
// at 10 % for work and at 16 % for time off.
QColor scheduleCellBackground(const QString& status);

// The five statuses as chips in a wrapping row; with the hint, the owner's line under them.
QWidget* scheduleLegend(bool showHint);

// A row with an avatar, a title and a line under it, and an icon at its end; a button when
// `press` is given (the day sheet's people, the cell sheet's actions).
QWidget* scheduleActionRow(const QString& objectName, QWidget* leading, const QString& title,
                           const QString& subtitle, QWidget* trailing, std::function<void()> press);
// A status icon of 18 px as a picture only.
QWidget* statusIconLabel(const QString& icon, const QColor& color, int size = 18);

// A holiday tile that keeps its full height in a scrolling column.
QWidget* scheduleHolidayTile(const QJsonObject& holiday, const QJsonObject& day,
                             const CalendarSettings& settings);

// The navigation row of a schedule: previous, the title (and a line under it), next.
struct ScheduleNavRow {
    QWidget* row;
    QWidget* previous;
    QWidget* next;
};
ScheduleNavRow scheduleNavRow(const QString& namePrefix, const QString& title,
                              const QString& subtitle, int titlePx);

}  // namespace zamo
