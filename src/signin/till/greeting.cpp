/*
 * Picks a greeting by the hour of the device's local time.
 */
#include "signin/till/greeting.h"

#include <QTime>

#include "core/i18n/translate.h"

namespace zamo {

QString greetingForHour(int hour) {
    if (hour < 12) return zamo::tr("Good morning");
    // 17:59 is still afternoon; evening starts at 18.
    if (hour > 17) return zamo::tr("Good evening");
    return zamo::tr("Good afternoon");
}

QString greetingForNow() {
    return greetingForHour(QTime::currentTime().hour());
}

}  // namespace zamo
