#pragma once

#include <QString>
#include <QStringList>

#include "core/state/tone.h"

// What a person's day is, as the schedule replies name it ("work", "weekly_off", "off", "sick",
// "leave"): the label, the tone of its colour and the icon every schedule screen shows for it.
// The same serve a time-off entry or ask by its kind. Any other status reads as working.
namespace zamo {

// Through zamo::tr: "Working", "Weekly day off", "Day off", "Sick", "On leave".
QString scheduleStatusLabel(const QString& status);
// The theme turns the tone into the colour (toneColor): accent for work, the muted grey for the
// weekly day off, warning orange for a day off, danger red for sick, the leave purple.
Tone scheduleStatusTone(const QString& status);
// A name of the shared icon set: "check", "remove" (a dash), "beach", "healing", "flight".
// Work shows its hours in a grid cell; the tick is its icon in a legend or list.
QString scheduleStatusIcon(const QString& status);
// The five statuses in the legend's order.
const QStringList& scheduleLegendStatuses();
// A day the person is away from their hours: off, sick or leave (not work, not their weekly
// day off, not an unknown status).
bool isAwayStatus(const QString& status);

}  // namespace zamo
