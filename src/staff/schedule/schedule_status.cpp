/*
 * Turns a day's status text into its label, tone, icon and away flag by exact, case-sensitive
 * comparison, with no state beyond one constant list. Label and tone test the other named statuses
 * and leave "work" to the final return, which also takes empty or unknown text.
 */
#include "staff/schedule/schedule_status.h"

#include "core/i18n/translate.h"

namespace zamo {

QString scheduleStatusLabel(const QString& status) {
    if (status == u"weekly_off") return zamo::tr("Weekly day off");
    if (status == u"off") return zamo::tr("Day off");
    if (status == u"sick") return zamo::tr("Sick");
    if (status == u"leave") return zamo::tr("On leave");
    return zamo::tr("Working");
}

Tone scheduleStatusTone(const QString& status) {
    if (status == u"weekly_off") return Tone::Muted;
    if (status == u"off") return Tone::Warning;
    if (status == u"sick") return Tone::Danger;
    if (status == u"leave") return Tone::Leave;
    return Tone::Accent;
}

// "weekly_off" has no test here: it shares the final "remove" with unknown text, so "work" has to
// be tested by name to get its tick.
QString scheduleStatusIcon(const QString& status) {
    if (status == u"work") return QStringLiteral("check");
    if (status == u"off") return QStringLiteral("beach");
    if (status == u"sick") return QStringLiteral("healing");
    if (status == u"leave") return QStringLiteral("flight");
    return QStringLiteral("remove");
}

const QStringList& scheduleLegendStatuses() {
    static const QStringList statuses{QStringLiteral("work"), QStringLiteral("weekly_off"),
                                      QStringLiteral("off"), QStringLiteral("sick"),
                                      QStringLiteral("leave")};
    return statuses;
}

bool isAwayStatus(const QString& status) {
    return status == u"off" || status == u"sick" || status == u"leave";
}

}  // namespace zamo
