/*
 * Builds a record's path from a JSON id, with an optional action after it.
 */
#include "core/api/record_path.h"

#include <QUrl>

#include "core/api/json_fields.h"

namespace zamo {

std::optional<QString> recordPath(const QString& base, const QJsonValue& id,
                                  const QString& action) {
    const std::optional<qint64> n = wholeNumberOf(id);
    // wholeNumberOf cuts 12.5 to 12; comparing 12 with the original 12.5 then turns it away.
    if (!n || *n < 1 || double(*n) != id.toDouble()) return std::nullopt;
    QString path =
        base + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(QString::number(*n)));
    if (!action.isEmpty()) path += QLatin1Char('/') + action;
    return path;
}

}  // namespace zamo
