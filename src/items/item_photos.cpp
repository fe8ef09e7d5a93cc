/*
 * Builds the photo request paths and runs the flow that adds pictures to an item. Path builders
 * give nothing when the id or photo key is unusable, so callers must check before sending. The add
 * flow reaches the editor solely through the supplied steps: it gathers and prepares all pictures
 * first, then creates the item and uploads them in order.
 */
#include "items/item_photos.h"

#include <QUrl>

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"

namespace zamo {

namespace {

QString itemBase(qint64 id) {
    return QStringLiteral("/store/items/") + QString::number(id);
}

}  // namespace

std::optional<QString> photoKeyOf(const QString& photoPath) {
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole text is the key;
    // "/a/b.jpg" gives "b.jpg".
    const QString key = photoPath.mid(photoPath.lastIndexOf(QLatin1Char('/')) + 1);
    if (key.isEmpty() || key.contains(QLatin1String("..")) || key.contains(QLatin1Char('?')) ||
        key.contains(QLatin1Char('#')))
        return std::nullopt;
    return QString::fromLatin1(QUrl::toPercentEncoding(key));
}

std::optional<qint64> photoItemId(const std::optional<QJsonObject>& item,
                                  std::optional<qint64> createdId) {
    // createdId serves when there is no item or its record has no id key. An id that is present
    // but unusable gives none and does not fall back.
    if (!item || !item->contains(QStringLiteral("id"))) return createdId;
    const QJsonValue id = item->value(QStringLiteral("id"));
    const std::optional<qint64> whole = wholeNumberOf(id);
    // Comparing with the original number catches a lost fraction: 12 is not equal to 12.5.
    if (!whole || *whole <= 0 || double(*whole) != id.toDouble()) return std::nullopt;
    return whole;
}

std::optional<QString> itemPhotosPath(std::optional<qint64> id) {
    if (!id || *id <= 0) return std::nullopt;
    return itemBase(*id) + QStringLiteral("/photos");
}

std::optional<QString> photoActionPath(std::optional<qint64> id, const QString& photoPath,
                                       bool makeMain) {
    const std::optional<QString> base = itemPhotosPath(id);
    const std::optional<QString> key = photoKeyOf(photoPath);
    if (!base || !key) return std::nullopt;
    return *base + QLatin1Char('/') + *key + (makeMain ? QStringLiteral("/main") : QString());
}

QString photoSuggestionsPath(const QString& name) {
    // A typed plus is already encoded as %2B, so swapping %20 for "+" touches spaces alone: "red +
    // blue" becomes "red+%2B+blue".
    return QStringLiteral("/store/photo-suggestions?q=") +
           QString::fromLatin1(QUrl::toPercentEncoding(name.trimmed()))
               .replace(QStringLiteral("%20"), QStringLiteral("+"));
}

bool readyPhotoNameUsable(const QString& name) {
    return name.trimmed().size() >= 3;
}

// The steps are taken by value so they live in the coroutine's frame across every wait.
QCoro::Task<int> addItemPhotos(ItemPhotoSteps steps) {
    const int count = steps.photoCount();
    if (count >= kMaxItemPhotos) {
        steps.showError(zamo::tr("Up to 6 photos per item"));
        co_return 0;
    }
    QList<QByteArray> pictures = co_await steps.pickPictures();
    if (!steps.open()) co_return 0;
    // With 4 photos present, 2 places are free, so a pick of 5 is cut to its first 2 after the
    // note.
    const int free = kMaxItemPhotos - count;
    if (pictures.size() > free) {
        steps.showNote(zamo::tr("Only the first {n} photos are added (6 per item).",
                                {{"n", QString::number(free)}}));
        pictures = pictures.first(free);
    }
    if (pictures.isEmpty()) co_return 0;
    // A single picture goes to the crop step without the question. Dismissing the question for
    // several ends the flow, unlike answering false.
    bool cropping = true;
    if (pictures.size() > 1) {
        const std::optional<bool> answer = co_await steps.askCrop(int(pictures.size()));
        if (!steps.open() || !answer) co_return 0;
        cropping = *answer;
    }
    QList<QByteArray> ready;
    for (const QByteArray& picked : pictures) {
        QByteArray shrunk = steps.shrink(picked);
        if (!steps.open()) co_return 0;
        if (!cropping) {
            ready << shrunk;
            continue;
        }
        const std::optional<QByteArray> square = co_await steps.crop(std::move(shrunk));
        if (!steps.open()) co_return 0;
        // A cancelled crop leaves out that picture and the others go on.
        if (square) ready << *square;
    }
    if (ready.isEmpty()) co_return 0;
    // Creation waits until at least one picture is ready, so cancelling earlier does not leave a
    // new item behind.
    const bool created = co_await steps.create();
    if (!created || !steps.open()) co_return 0;
    steps.setBusy(true);
    int sent = 0;
    for (const QByteArray& picture : ready) {
        const bool ok = co_await steps.upload(picture);
        // The page is deliberately not asked about here: uploads continue after it closes, and the
        // first failure ends them.
        if (!ok) break;
        ++sent;
    }
    // A closed page must not have its busy state touched, but the count is still returned.
    if (steps.open()) steps.setBusy(false);
    co_return sent;
}

}  // namespace zamo
