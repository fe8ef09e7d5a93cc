#pragma once

#include <QJsonObject>
#include <QString>

// The login phone change as the server keeps it (GET /account/phone-change): the latest
// request, the fee in whole birr and where to pay it.
namespace zamo {

// A request support has yet to carry out: only its card is shown.
bool phoneChangeWaiting(const QJsonObject& status);
bool phoneChangeDone(const QJsonObject& status);
// The fee in santim; 0 when there is none.
qint64 phoneChangeFeeSantim(const QJsonObject& status);
QString phoneChangePayToNumber(const QJsonObject& status);
QString phoneChangePayToName(const QJsonObject& status);

// The body of POST /account/phone-change: the new phone trimmed, the password as typed, the
// fee's transaction number (trimmed) only when one was typed.
QJsonObject phoneChangeBody(const QString& newPhone, const QString& password,
                            const QString& reference);

}  // namespace zamo
