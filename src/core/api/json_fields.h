#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <cmath>
#include <limits>
#include <optional>

// Server records stay JSON objects and are read key by key with defaults.
namespace zamo {

// A JSON number as a whole number: exact beyond 2^53 (the parser keeps whole
// numbers as 64-bit integers, a detour through double would round ids and
// santim), a fraction cut toward zero, and nothing for what no qint64 holds
// (1e300), whose conversion would be undefined.
inline std::optional<qint64> wholeNumberOf(const QJsonValue& v) {
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    if (std::isnan(d)) return std::nullopt;
    if (d != std::trunc(d)) return static_cast<qint64>(d);  // |d| < 2^52 here
    constexpr qint64 absent = std::numeric_limits<qint64>::min();
    const qint64 n = v.toInteger(absent);
    // The smallest qint64 itself is a whole double, so toInteger's answer is checked.
    if (n == absent && d != -9223372036854775808.0) return std::nullopt;
    return n;
}

inline qint64 intOf(const QJsonObject& rec, const QString& key, qint64 fallback = 0) {
    const QJsonValue v = rec.value(key);
    if (v.isDouble()) return wholeNumberOf(v).value_or(fallback);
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
    if (v.isDouble()) {
        const auto n = wholeNumberOf(v);
        return n ? QString::number(*n) : fallback;
    }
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

// A list reply as records, in its order; what is not an object becomes an empty one.
inline QList<QJsonObject> objectsOf(const QJsonValue& list) {
    QList<QJsonObject> out;
    const QJsonArray array = list.toArray();
    out.reserve(array.size());
    for (const QJsonValue& v : array) out << v.toObject();
    return out;
}

inline QJsonObject mapOf(const QJsonObject& rec, const QString& key) {
    return rec.value(key).toObject();
}

}  // namespace zamo
