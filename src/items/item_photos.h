#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace zamo {

// The photos of one item apart from the editor's widgets: the request paths (only a whole id
// above 0 and a plain key go into one) and the add flow, whose steps the editor supplies.

inline constexpr int kMaxItemPhotos = 6;
// Pictures come from the picker no larger than this, at this quality.
inline constexpr int kPickedPhotoSide = 1600;
inline constexpr int kPickedPhotoQuality = 88;

// The part of a photo path after its last "/", percent-encoded; none for an empty key, "..",
// or one with "?" or "#" (which would leave the photo's own path).
std::optional<QString> photoKeyOf(const QString& photoPath);
// The id that goes into a photo path: the working item's when it has one, only when it is a
// whole number above 0 (12.5 or "12" give none), else the id its creation got.
std::optional<qint64> photoItemId(const std::optional<QJsonObject>& item,
                                  std::optional<qint64> createdId);
// "/store/items/{id}/photos"; none without an id above 0.
std::optional<QString> itemPhotosPath(std::optional<qint64> id);
// POST "/store/items/{id}/photos/{key}/main" or DELETE "/store/items/{id}/photos/{key}".
std::optional<QString> photoActionPath(std::optional<qint64> id, const QString& photoPath,
                                       bool makeMain);
// "/store/photo-suggestions?q=" + the trimmed name as a query component (spaces as "+").
QString photoSuggestionsPath(const QString& name);
// The trimmed name is long enough to ask for ready photos.
bool readyPhotoNameUsable(const QString& name);

// What the add flow needs of the open editor. `open` is asked after every wait: a closed page
// stops the flow before anything is sent, but not the uploads already begun.
struct ItemPhotoSteps {
    std::function<bool()> open;
    std::function<int()> photoCount;
    std::function<void(const QString&)> showError;
    std::function<void(const QString&)> showNote;
    // The gallery's pictures in picked order; none picked gives an empty list.
    std::function<QCoro::Task<QList<QByteArray>>()> pickPictures;
    // For n ≥ 2 pictures: true to crop each, false to use them as they are, none dismissed.
    std::function<QCoro::Task<std::optional<bool>>(int n)> askCrop;
    std::function<QByteArray(const QByteArray&)> shrink;
    // The square picture, or none when that crop was cancelled.
    std::function<QCoro::Task<std::optional<QByteArray>>(QByteArray)> crop;
    // Makes sure the item exists (a new one is created); false shows its own message.
    std::function<QCoro::Task<bool>()> create;
    // Sends one picture; false after a failure, whose message it showed.
    std::function<QCoro::Task<bool>(QByteArray)> upload;
    std::function<void(bool)> setBusy;
};

// The whole add flow: the cap, the pick, the crop question, shrink and crop of each picture,
// the creation, then the uploads one after another, stopping at the first failure. Gives how
// many pictures were sent successfully.
QCoro::Task<int> addItemPhotos(ItemPhotoSteps steps);

}  // namespace zamo
