/*
 * Reads the server's phone-change status and builds the body that asks for a change. The readers
 * keep no state, so the page can call them again each time it draws.
 */
#include "signin/account/phone_change.h"

#include "core/api/json_fields.h"

namespace zamo {

namespace {
// A missing or null request becomes an empty object here, before its status is read.
QJsonObject requestOf(const QJsonObject& status) {
    return status.value(QLatin1String("request")).toObject();
}
}  // namespace

bool phoneChangeWaiting(const QJsonObject& status) {
    return textOf(requestOf(status), QStringLiteral("status")) == QLatin1String("asked");
}

bool phoneChangeDone(const QJsonObject& status) {
    return textOf(requestOf(status), QStringLiteral("status")) == QLatin1String("done");
}

qint64 phoneChangeFeeSantim(const QJsonObject& status) {
    const qint64 birr = intOf(status, QStringLiteral("fee_birr"));
    // Whole birr become santim, so 25 gives 2500; a negative fee counts as none.
    return birr > 0 ? birr * 100 : 0;
}

QString phoneChangePayToNumber(const QJsonObject& status) {
    return textOf(status.value(QLatin1String("pay_to")).toObject(), QStringLiteral("number"));
}

QString phoneChangePayToName(const QJsonObject& status) {
    return textOf(status.value(QLatin1String("pay_to")).toObject(), QStringLiteral("name"));
}

QJsonObject phoneChangeBody(const QString& newPhone, const QString& password,
                            const QString& reference) {
    QJsonObject body{{QStringLiteral("new_phone"), newPhone.trimmed()},
                     {QStringLiteral("password"), password}};
    // A reference of spaces alone leaves the key out instead of sending it empty.
    if (!reference.trimmed().isEmpty())
        body.insert(QStringLiteral("reference"), reference.trimmed());
    return body;
}

}  // namespace zamo
