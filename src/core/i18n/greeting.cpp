/*
 * The limits are tested in ascending order, so 12 itself already falls to the afternoon.
 */
#include "core/i18n/greeting.h"

#include "core/i18n/translate.h"

namespace zamo {

QString greetingForHour(int hour) {
    if (hour < 12) return zamo::tr("Good morning");
    if (hour < 18) return zamo::tr("Good afternoon");
    return zamo::tr("Good evening");
}

}  // namespace zamo
