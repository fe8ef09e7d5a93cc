/*
 * Reads values out of a received request and decodes the text it arrived in. The header, token and
 * JSON accessors leave the stored request unchanged and report missing input as an empty or null
 * value. decodeQuery cuts a query into pairs first and then passes each side through
 * percentDecode.
 */
#include "http/http_request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zamo::http {

QByteArray HttpRequest::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

QString HttpRequest::bearerToken() const {
    const QByteArray value = header("Authorization").trimmed();
    constexpr QByteArrayView scheme = "bearer ";
    // The length test comes first because first() requires that many bytes; a bare "Bearer" is 6
    // long against the scheme's 7 and gives an empty token.
    if (value.size() <= scheme.size() ||
        value.first(scheme.size()).compare(scheme, Qt::CaseInsensitive) != 0) {
        return {};
    }
    return QString::fromLatin1(value.mid(scheme.size()).trimmed());
}

QString HttpRequest::queryValue(const QString& name, const QString& fallback) const {
    return query.value(name, fallback);
}

std::optional<QJsonValue> HttpRequest::json() const {
    if (body.trimmed().isEmpty()) return QJsonValue(QJsonValue::Null);
    // QJsonDocument only takes objects and arrays at the top; wrapping the body in a list
    // also accepts a bare text or number, and a body like "1,2" shows up as two elements.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) {
        return std::nullopt;
    }
    return doc.array().at(0);
}

QJsonObject HttpRequest::jsonObject() const {
    const auto value = json();
    return value ? value->toObject() : QJsonObject();
}

QString percentDecode(QStringView text, bool plusIsSpace) {
    QByteArray bytes = text.toUtf8();
    // Replacing '+' before the escapes are decoded keeps "%2B" a real plus: "a+b%2B" becomes "a
    // b+".
    if (plusIsSpace) bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

QMap<QString, QString> decodeQuery(QStringView rawQuery) {
    QMap<QString, QString> items;
    for (QStringView pair : rawQuery.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        const QStringView name = eq < 0 ? pair : pair.first(eq);
        // The split works on still encoded text, so "a=b%3Dc%26d" gives a the value "b=c&d"; a
        // pair without '=' becomes a name with an empty value.
        const QStringView value = eq < 0 ? QStringView() : pair.sliced(eq + 1);
        items.insert(percentDecode(name, true), percentDecode(value, true));
    }
    return items;
}

}  // namespace zamo::http
