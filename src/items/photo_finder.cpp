/*
 * Builds the paths and addresses the photo finder asks for, describes the candidates that come
 * back, and checks a pasted link before it is sent. Bad input yields an empty optional or a
 * message to show, not an exception. For a paste, the result of pastePrefill has to be kept beside
 * the field, because linkToSend needs it to get back picture data the field does not show;
 * pastedLinkProblem then judges a link in the form linkToSend returns.
 */
#include "items/photo_finder.h"

#include <QHostAddress>
#include <QRegularExpression>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"

#ifndef ZAMO_IMAGE_SEARCH_ENGINE
// A build can define its own value first. It has to be a string literal, as QStringLiteral wraps
// it, and has to end without a slash, as "/search" is appended.
#define ZAMO_IMAGE_SEARCH_ENGINE "https://www.google.com"
#endif

namespace zamo {

namespace {

// The upload cap of the service: 5 MB of picture.
constexpr qsizetype kMaxPictureBytes = 5 * 1024 * 1024;

// Encoding comes before the replacement, so a typed plus is already "%2B" and each "+" in the
// result stands for a space: "tea & milk" becomes "tea+%26+milk".
QString queryValue(const QString& words) {
    return QString::fromLatin1(QUrl::toPercentEncoding(words))
        .replace(QStringLiteral("%20"), QStringLiteral("+"));
}

std::optional<qint64> usableId(const QJsonObject& item) {
    const std::optional<qint64> id = wholeNumberOf(item.value(QStringLiteral("id")));
    if (!id || *id <= 0) return std::nullopt;
    return id;
}

// Compares the leading bytes with each format's signature. RIFF also holds other media, such as
// WAV sound, and bytes 4 to 7 carry a size, so the format's name has to be checked at offset 8.
bool isPictureBytes(const QByteArray& bytes) {
    return bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.startsWith("\xff\xd8\xff") ||
           bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a") ||
           (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP");
}

}  // namespace

std::optional<QString> candidatesPath(const QJsonObject& item, const QString& words) {
    const std::optional<QString> path =
        itemActionPath(item, QStringLiteral("/services/"), QStringLiteral("photo-candidates"));
    if (!path) return std::nullopt;
    // Words made only of spaces count as none and give the path without a query.
    const QString trimmed = words.trimmed();
    if (trimmed.isEmpty()) return path;
    return *path + QStringLiteral("?q=") + queryValue(trimmed);
}

std::optional<QString> itemActionPath(const QJsonObject& item, const QString& prefix,
                                      const QString& what) {
    const std::optional<qint64> id = usableId(item);
    if (!id) return std::nullopt;
    return prefix + QString::number(*id) + QLatin1Char('/') + what;
}

bool isLibraryCandidate(const QJsonObject& candidate) {
    return candidate.value(QStringLiteral("source")).toString() == QLatin1String("library");
}

QString candidateSourceLine(const QJsonObject& candidate) {
    if (isLibraryCandidate(candidate)) {
        const qint64 uses = intOf(candidate, QStringLiteral("uses"), 1);
        return zamo::tr("From the My Zamo photo library (used by {n} shops)",
                        {{"n", QString::number(uses)}});
    }
    const QString source = candidate.value(QStringLiteral("source")).toString();
    // Openverse is the fallback, so a missing or unknown source is shown under that name too.
    // Empty licence and credit texts are left out, which avoids a dangling separator.
    QStringList parts{source == QLatin1String("pexels")    ? QStringLiteral("Pexels")
                      : source == QLatin1String("pixabay") ? QStringLiteral("Pixabay")
                                                           : QStringLiteral("Openverse")};
    const QString license = textOf(candidate, QStringLiteral("license"));
    if (!license.isEmpty()) parts << license;
    const QString credit = textOf(candidate, QStringLiteral("credit")).trimmed();
    if (!credit.isEmpty()) parts << credit;
    return parts.join(QStringLiteral(" · "));
}

std::optional<QUrl> candidateThumbnail(const QJsonObject& candidate) {
    const QString thumb = textOf(candidate, QStringLiteral("thumb_url"));
    if (thumb.isEmpty()) return std::nullopt;
    // Anything not beginning with "http" is taken for a server path and left to the session to
    // turn into an address.
    if (!thumb.startsWith(QLatin1String("http"))) {
        const std::optional<QString> address = api().photoUrl(thumb, true);
        if (!address) return std::nullopt;
        return QUrl(*address);
    }
    const QUrl url(thumb);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    if (url.scheme() == QLatin1String("https")) return url;
    if (url.scheme() == QLatin1String("http") &&
        (url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback()))
        return url;
    return std::nullopt;
}

PastedLink pastePrefill(const QString& clipboardText) {
    const QString text = clipboardText.trimmed();
    PastedLink pasted;
    // Clipboard text of any other kind leaves both members empty. Picture data longer than
    // kLongestShownLink appears as a short placeholder, while pictureData keeps the full text.
    if (text.startsWith(QLatin1String("http")) || text.startsWith(QLatin1String("data:image")))
        pasted.field = text.size() <= kLongestShownLink ? text : zamo::tr("(picture copied)");
    if (text.startsWith(QLatin1String("data:image"))) pasted.pictureData = text;
    return pasted;
}

// The placeholder stands for the kept data only while it is unchanged; once the field is edited,
// its own text is sent. The match is on translated text, so pastePrefill and this call must run
// under the same app language.
QString linkToSend(const QString& fieldText, const PastedLink& pasted) {
    if (fieldText == zamo::tr("(picture copied)") && !pasted.pictureData.isEmpty())
        return pasted.pictureData;
    return fieldText.trimmed();
}

std::optional<QString> pastedLinkProblem(const QString& link) {
    if (link.startsWith(QLatin1String("https://")) || link.startsWith(QLatin1String("http://"))) {
        // Strict mode refuses a malformed address, such as one with a space in it, where Qt's
        // default mode would try to repair it.
        const QUrl url(link, QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty()) return std::nullopt;
        return zamo::tr("This link cannot be read. Copy the picture's address again.");
    }
    static const QRegularExpression data(
        QStringLiteral("^data:image/[a-zA-Z0-9.+-]+;base64,([A-Za-z0-9+/=\\s]*)$"));
    const QRegularExpressionMatch match = data.match(link);
    if (!match.hasMatch())
        return zamo::tr(
            "Paste a picture's address that begins with https://, or a copied picture.");
    // Four base64 characters carry three bytes, so the size is estimated before any decoding. A
    // picture of exactly 5242880 bytes takes 6990508 characters, which estimates to 5242881;
    // without the extra 3 it would be refused.
    if (match.capturedLength(1) / 4 * 3 > kMaxPictureBytes + 3)
        return zamo::tr("The picture is too large (at most 5 MB)");
    // Copied data may be broken into lines, and decoding that aborts on errors would stop at the
    // whitespace, so it is removed first.
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        match.captured(1).remove(QRegularExpression(QStringLiteral("\\s"))).toLatin1(),
        QByteArray::AbortOnBase64DecodingErrors);
    // The bytes decide, not the type the data address names.
    if (!decoded || !isPictureBytes(*decoded)) return zamo::tr("The copied text is not a picture.");
    // The estimate lets through a few bytes too many: 5242881 bytes pass it and are caught here by
    // the exact size.
    if (decoded.decoded.size() > kMaxPictureBytes)
        return zamo::tr("The picture is too large (at most 5 MB)");
    return std::nullopt;
}

QUrl imageSearchUrl(const QString& typed, const QString& itemName) {
    QString words = typed.trimmed();
    if (words.isEmpty()) words = itemName;
    return QUrl(QStringLiteral(ZAMO_IMAGE_SEARCH_ENGINE) + QStringLiteral("/search?tbm=isch&q=") +
                queryValue(words));
}

}  // namespace zamo
