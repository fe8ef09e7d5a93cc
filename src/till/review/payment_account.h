#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "core/api/record_path.h"

namespace zamo {

// One declared receiving account as GET /accounts lists it: `id`, `provider` ("telebirr" or
// "cbe"), `holder_name`, `last4` (all the server keeps of the number) and `active`.
using PaymentAccount = QJsonObject;

// The accounts of the reply that are still in use, in the server's order.
QList<PaymentAccount> activeAccounts(const QJsonValue& reply);

// "Abebe Kebede · …3344", what the remove question names.
QString accountLine(const PaymentAccount& account);

// The digits 0-9 of a typed text, in order.
QString digitsOf(const QString& typed);

// The body of POST /accounts from what the add dialog holds, or nothing when the name has
// fewer than two words or the number fewer than 4 digits.
std::optional<QJsonObject> newAccountBody(const QString& provider, const QString& typedName,
                                          const QString& typedNumber);

}  // namespace zamo
