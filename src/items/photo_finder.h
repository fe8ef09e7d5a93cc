#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <optional>

namespace zamo {

// The rules of the photo finder apart from its sheet: the paths (only a whole id above 0 goes
// into one), the candidates' source lines and thumbnails, the pasted link, the web search.

// "/services/{id}/photo-candidates", with "?q=" and the trimmed words (a space as "+") when
// there are any; none for an item without a usable id.
std::optional<QString> candidatesPath(const QJsonObject& item, const QString& words);
// "/services/{id}/" + what, or "/store/items/{id}/" + what; none without a usable id.
std::optional<QString> itemActionPath(const QJsonObject& item, const QString& prefix,
                                      const QString& what);

// "From the My Zamo photo library (used by {n} shops)", or the source, licence and credit.
QString candidateSourceLine(const QJsonObject& candidate);
bool isLibraryCandidate(const QJsonObject& candidate);
// Where a candidate's picture is fetched from: a server path through its thumbnail address;
// an absolute address only over https (http only to this machine). None shows the
// missing-picture icon.
std::optional<QUrl> candidateThumbnail(const QJsonObject& candidate);

// What the link field starts with after "Paste link", and the picture data kept aside.
struct PastedLink {
    QString field;
    QString pictureData;  // the whole clipboard text when it was a picture's data
};
inline constexpr int kLongestShownLink = 2000;
PastedLink pastePrefill(const QString& clipboardText);
// The link to send for what the field says now.
QString linkToSend(const QString& fieldText, const PastedLink& pasted);
// Why a link cannot be sent, or none: only an https or http link, or a PNG, JPEG, WebP or GIF
// copied as a data address within the upload cap.
std::optional<QString> pastedLinkProblem(const QString& link);

// The web image search for the typed words, or the item's name when none were typed.
QUrl imageSearchUrl(const QString& typed, const QString& itemName);

}  // namespace zamo
