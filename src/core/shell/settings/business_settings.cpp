/*
 * Turns the shop record, a JSON object, into the wording of settings rows, and turns edits into
 * small JSON bodies to send. The functions keep no state of their own. An empty optional means
 * there is nothing to show or nothing to send, so callers test it first.
 */
#include "core/shell/settings/business_settings.h"

#include <QJsonValue>
#include <algorithm>
#include <cmath>

#include "core/api/json_fields.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"

namespace zamo {

std::optional<QString> shopAddressLine(const QJsonObject& shop) {
    const QJsonValue location = shop.value(QLatin1String("location"));
    if (location.isNull() || location.isUndefined()) return std::nullopt;
    // The line by language, or one line the server already worded in the language asked for.
    const QJsonValue lines = shop.value(QLatin1String("location_line"));
    // A missing language or a value that is not a string comes out of toString as an empty string,
    // so it ends as nullopt below.
    const QString line =
        (lines.isObject()
             ? lines.toObject().value(isAmharic() ? QLatin1String("am") : QLatin1String("en"))
             : lines)
            .toString()
            .trimmed();
    if (line.isEmpty()) return std::nullopt;
    return line;
}

QString tipShareSubtitle(const QJsonObject& shop) {
    return zamo::tr("{n}% to the shop, the rest to staff",
                    {{"n", intOf(shop, QStringLiteral("house_tip_pct"))}});
}

QString ownerSubtitle(const QJsonObject& shop) {
    return zamo::labelled(zamo::tr("Owner"), textOf(shop, QStringLiteral("owner_name"))) +
           QStringLiteral(" · ") + textOf(shop, QStringLiteral("owner_phone"));
}

std::optional<QJsonObject> shopTextChange(const QString& key, const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return std::nullopt;
    return QJsonObject{{key, text}};
}

std::optional<QJsonObject> businessTypeChange(const QJsonObject& shop, const QString& chosen) {
    if (chosen.isEmpty() || chosen == textOf(shop, QStringLiteral("vertical"))) return std::nullopt;
    return QJsonObject{{QStringLiteral("vertical"), chosen}};
}

int tipSliderPosition(int share) {
    // Dividing by 5.0 keeps the fraction: 38 gives 7.6, rounds to 8 and lands on 40, while 37
    // lands on 35. A share of 80 stays 80 until the clamp brings it to 50.
    return std::clamp(int(std::lround(share / 5.0)) * 5, 0, 50);
}

TipShare tipShareOf(const QJsonObject& shop) {
    TipShare share;
    share.stored = int(intOf(shop, QStringLiteral("house_tip_pct")));
    share.slider = tipSliderPosition(share.stored);
    return share;
}

QJsonObject tipShareChange(const TipShare& share) {
    return QJsonObject{{QStringLiteral("house_tip_pct"), share.shown()}};
}

}  // namespace zamo
