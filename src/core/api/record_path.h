#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

namespace zamo {

// "/accounts/12", "/sales/12/approve": a record's path from its `id`, which must be a whole
// number above 0, or nothing for any other value, so no request goes out with a made-up path.
std::optional<QString> recordPath(const QString& base, const QJsonValue& id,
                                  const QString& action = {});

}  // namespace zamo
