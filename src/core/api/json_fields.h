#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Server records stay JSON objects and are read key by key with defaults.
namespace zamo {

inline qint64 intOf(const QJsonObject& rec, const QString& key, qint64 fallback = 0) {
    const QJsonValue v = rec.value(key);
    if (v.isDouble()) return static_cast<qint64>(v.toDouble());
    if (v.isString()) {
        bool ok = false;
        qint64 n = v.toString().toLongLong(&ok);
        return ok ? n : fallback;
    }
    return fallback;
}

inline QString textOf(const QJsonObject& rec, const QString& key, const QString& fallback = {}) {
    const QJsonValue v = rec.value(key);
    if (v.isString()) return v.toString();
    if (v.isDouble()) return QString::number(static_cast<qint64>(v.toDouble()));
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return fallback;
}

inline bool flagOf(const QJsonObject& rec, const QString& key, bool fallback = false) {
    const QJsonValue v = rec.value(key);
    return v.isBool() ? v.toBool() : fallback;
}

inline QJsonArray listOf(const QJsonObject& rec, const QString& key) {
    return rec.value(key).toArray();
}

inline QJsonObject mapOf(const QJsonObject& rec, const QString& key) {
    return rec.value(key).toObject();
}

}  // namespace zamo
