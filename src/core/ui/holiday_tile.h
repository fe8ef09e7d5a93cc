#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/calendar/calendar_settings.h"

namespace zamo {

// What a holiday tile shows, worked out apart from the widget.
struct HolidayDisplay {
    QColor color;         // of the holiday's kind
    QString icon;         // a glyph: church, mosque or flag
    QString kindLabel;    // English, for zamo::tr (the icon's accessible name)
    QString dayNumber;    // in the main calendar, or Gregorian without a conversion
    QString monthLabel;   // short month name of that day
    QString title;        // the holiday's name, "  ≈" after it when the date is approximate
    QStringList details;  // weekday, then the date in the main and the second calendar
};

// `day` is the holiday's day record.
HolidayDisplay describeHoliday(const QJsonObject& holiday, const QJsonObject& day,
                               const CalendarSettings& settings);

// One public holiday on a card: a date box in the kind's colour, the name and
// the date in the chosen calendars, and the kind's icon.
class HolidayTile : public QWidget {
    Q_OBJECT
public:
    HolidayTile(const QJsonObject& holiday, const QJsonObject& day,
                const CalendarSettings& settings, QWidget* parent = nullptr);
};

}  // namespace zamo
