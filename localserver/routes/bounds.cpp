/*
 * Turns raw JSON values and typed texts into bounded ones for the route handlers, or into a
 * refusal. The functions that return an OrReply give back either the value or a finished reply,
 * which the caller returns as it stands. JSON numbers go through exactWhole before their range is
 * checked, and texts through textProblem, so a change in either reaches what is built on it.
 * moneySum and moneyTimes work on amounts already read and keep results under the same top bound.
 */
#include "routes/bounds.h"

#include <QJsonDocument>
#include <cmath>
#include <functional>

#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"
#include "http/http_response.h"
#include "server/database.h"

namespace zamo::local {

using http::HttpResponse;

namespace {

HttpResponse refused(const char* english, const QJsonArray& loc) {
    return HttpResponse::validation(QString::fromUtf8(english), loc);
}

// A JSON number that is one whole number exactly; a fraction, or one past qint64, is none.
std::optional<qint64> exactWhole(const QJsonValue& v) {
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
    // toInteger hands this default back when the number does not fit, so the smallest qint64
    // itself also counts as none.
    constexpr qint64 absent = std::numeric_limits<qint64>::min();
    const qint64 n = v.toInteger(absent);
    if (n == absent) return std::nullopt;
    return n;
}

// 128 bits hold the product of two qint64 values, at most 2 to the power 126, so the range is
// checked on the true result and not on a wrapped one.
std::optional<qint64> bounded(__int128 value) {
    if (value < 0 || value > kMaxMoneySantim) return std::nullopt;
    return qint64(value);
}

}  // namespace

OrReply<qint64> moneyIn(const QJsonValue& value, const QJsonArray& loc, qint64 least) {
    const auto n = exactWhole(value);
    if (!n) return refused(ZAMO_TR_NOOP("Must be a whole number of santim"), loc);
    if (*n < least || *n > kMaxMoneySantim)
        return refused(ZAMO_TR_NOOP("The amount is out of range"), loc);
    return *n;
}

OrReply<qint64> quantityIn(const QJsonValue& value, const QJsonArray& loc, qint64 least) {
    const auto n = exactWhole(value);
    if (!n) return refused(ZAMO_TR_NOOP("Must be a whole number"), loc);
    if (*n < least || *n > kMaxQuantity)
        return refused(ZAMO_TR_NOOP("The number is out of range"), loc);
    return *n;
}

std::optional<qint64> moneySum(qint64 a, qint64 b) {
    return bounded(__int128(a) + __int128(b));
}

std::optional<qint64> moneyTimes(qint64 amount, qint64 times) {
    return bounded(__int128(amount) * __int128(times));
}

OrReply<QDateTime> saleTimeIn(const QDateTime& at, qint64 now, const QJsonArray& loc) {
    const qint64 secs = at.toSecsSinceEpoch();
    // Both ends are included: 2 592 000 seconds back and 86 400 ahead. An invalid date is refused
    // whatever its seconds came out as.
    if (!at.isValid() || secs < now - kSaleTimeBeforeSecs || secs > now + kSaleTimeAfterSecs)
        return refused(ZAMO_TR_NOOP("The sale's time must be within the last 30 days"), loc);
    return at;
}

std::optional<QString> textProblem(const QString& text, int maxChars, bool multiline) {
    // size() counts UTF-16 units, so an emoji usually takes two or more of maxChars; the loop
    // below goes by whole code points.
    if (text.size() > maxChars) return QStringLiteral(ZAMO_TR_NOOP("This text is too long"));
    for (const char32_t c : text.toUcs4()) {
        // A carriage return is not excepted, so it is refused even in a multiline text.
        if (multiline && (c == U'\n' || c == U'\t')) continue;
        const auto category = QChar::category(c);
        // Format characters are the invisible ones: zero-width spaces and joiners, the byte
        // order mark, soft hyphens and every direction override, embedding and isolate.
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph ||
            category == QChar::Other_Surrogate || category == QChar::Other_NotAssigned ||
            c == 0xFFFD)
            return QStringLiteral(
                ZAMO_TR_NOOP("This text has a hidden or control character; type it again"));
    }
    return std::nullopt;
}

OrReply<QString> textIn(const QJsonObject& body, const QString& key, int maxChars, bool multiline) {
    const QJsonValue v = body.value(key);
    const QJsonArray loc{QStringLiteral("body"), key};
    if (!v.isString()) return refused(ZAMO_TR_NOOP("Must be a text"), loc);
    // Trimmed before the check, so spaces and line breaks at the ends neither count nor cause a
    // refusal. An empty text passes; a caller that needs words checks for that itself.
    const QString text = v.toString().trimmed();
    if (const auto problem = textProblem(text, maxChars, multiline))
        return HttpResponse::validation(*problem, loc);
    return text;
}

std::optional<QString> locationProblem(const QJsonObject& location) {
    constexpr qsizetype kMaxLocationBytes = 4096;
    // Counted in UTF-8 bytes and before the walk, which also limits how deep visit can recurse.
    if (QJsonDocument(location).toJson(QJsonDocument::Compact).size() > kMaxLocationBytes)
        return QStringLiteral(ZAMO_TR_NOOP("This text is too long"));
    std::optional<QString> problem;
    // A std::function lets the lambda call itself. Once a problem is found, the remaining visits
    // return at once, so the first one is reported.
    const std::function<void(const QJsonValue&)> visit = [&](const QJsonValue& v) {
        if (problem) return;
        if (v.isString()) {
            problem = textProblem(v.toString(), kMaxAddressChars);
        } else if (v.isObject()) {
            for (const QJsonValue& inner : v.toObject()) visit(inner);
        } else if (v.isArray()) {
            for (const QJsonValue& inner : v.toArray()) visit(inner);
        }
    };
    visit(location);
    return problem;
}

OrReply<bool> truthIn(const QJsonValue& value, const QJsonArray& loc) {
    if (!value.isBool()) return refused(ZAMO_TR_NOOP("Must be true or false"), loc);
    return value.toBool();
}

OrReply<bool> flagIn(const QJsonObject& body, const QString& key) {
    const QJsonValue v = body.value(key);
    if (v.isUndefined() || v.isNull()) return false;
    return truthIn(v, QJsonArray{QStringLiteral("body"), key});
}

bool knownBusinessType(Database& db, const QString& key) {
    if (key == u"seller") return false;
    // A built-in type needs no row: it is known unless a row turns it off. Another key needs a
    // custom row that is not off.
    for (const BusinessType& t : builtinBusinessTypes())
        if (t.key == key)
            return !db.one("SELECT key FROM business_types WHERE key = ? AND off = 1", {key});
    return bool(
        db.one("SELECT key FROM business_types WHERE key = ? AND custom = 1 AND off = 0", {key}));
}

}  // namespace zamo::local
