#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace zamo {

// A random 128-bit key that names one form's create: sent again with the same key, a create
// whose reply was lost is answered with its first reply and makes nothing twice.
QByteArray newIdempotencyKey();

// POST with the key in an Idempotency-Key header, sent once per attempt like every write.
QCoro::Task<QJsonValue> postWithKey(QString path, QJsonObject body, QByteArray key);

}  // namespace zamo
