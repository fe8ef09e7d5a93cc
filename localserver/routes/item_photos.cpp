// An item's photos (up to six, the first the main one) and the service's own photo library,
// from which the server suggests and fills pictures. This server searches no other source.
#include "routes/item_photos.h"

#include <QDateTime>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

#include "core/i18n/translate.h"
#include "routes/items.h"
#include "routes/routes.h"
#include "routes/shell.h"
#include "server/database.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "server/photo_store.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

// Only the handlers that add to an item chosen by the caller check this, before any file is
// written. The refusal in tooManyPhotos spells the number out as text, so the two must change
// together.
constexpr int kMaxPhotosPerItem = 6;
constexpr int kMaxCandidates = 12;
constexpr int kMaxQueryLength = 200;

// Times are kept as UTC text in whole seconds, which also sorts by time when compared as strings.
QString nowIso() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// A 422 goes out in the validation form with the place of the problem: key "url" gives ["body",
// "url"], no key gives ["body"]. Any other status is a plain error, and there the key is ignored.
HttpResponse refuse(int status, const char* english, const QString& key = {}) {
    if (status == 422)
        return HttpResponse::validation(QString::fromUtf8(english),
                                        key.isEmpty() ? QJsonArray{QStringLiteral("body")}
                                                      : QJsonArray{QStringLiteral("body"), key});
    return HttpResponse::error(status, QString::fromUtf8(english));
}

// One reply serves a malformed id, a deleted item and another shop's item, so the caller cannot
// tell from it that an item exists elsewhere.
HttpResponse itemNotFound() {
    return refuse(404, ZAMO_TR_NOOP("Item not found"));
}
HttpResponse photoNotFound() {
    return refuse(404, ZAMO_TR_NOOP("Photo not found"));
}
HttpResponse pictureNotStored() {
    return refuse(500, ZAMO_TR_NOOP("The picture could not be stored"));
}
HttpResponse tooManyPhotos() {
    return refuse(422, ZAMO_TR_NOOP("Up to 6 photos per item"));
}

// The words a name is matched by: lower case, letters and digits only, a plural's s dropped.
QSet<QString> wordsOf(const QString& text) {
    // Letters and digits of any script are kept, so names need not be in Latin letters. The
    // pattern is static so that it is compiled once, as this runs for each library row in a
    // search.
    static const QRegularExpression split(QStringLiteral("[^\\p{L}\\p{N}]+"));
    QSet<QString> words;
    for (QString word : text.toLower().split(split, Qt::SkipEmptyParts)) {
        // Single characters say too little to match on: "T-shirt" splits into "t" and "shirt", and
        // only "shirt" stays.
        if (word.size() < 2) continue;
        // The length test leaves short words such as "gas" whole. "Oils" becomes "oil", and
        // "glass" becomes "glas", which does no harm because the library's words pass through the
        // same function.
        if (word.size() > 3 && word.endsWith(u's')) word.chop(1);
        words << word;
    }
    return words;
}

struct LibraryPicture {
    qint64 id = 0;
    QString name;
    QString file;
    int common = 0;  // words in common with what was asked
};

// The library's pictures that share a word with the text, the best first.
QList<LibraryPicture> libraryMatches(Database& db, const QString& text, int limit) {
    // Matching happens in memory, since the folding in wordsOf has no counterpart in the query.
    // Only the words column counts, not the picture's name: "Glass of tea" is found by "tea" but
    // not by "glass". A text without usable words matches nothing.
    const QSet<QString> asked = wordsOf(text);
    QList<LibraryPicture> found;
    if (asked.isEmpty()) return found;
    for (const Row& row : db.all("SELECT id, name, words, file FROM photo_library ORDER BY id")) {
        // The score is the size of the intersection: "Fresh avocado juice" shares two words with
        // "avocado juice" and scores 2.
        const int common = int((wordsOf(row.value("words").toString()) & asked).size());
        if (common == 0) continue;
        found.append({row.value("id").toLongLong(), row.value("name").toString(),
                      row.value("file").toString(), common});
    }
    // The rows arrive in id order and a stable sort keeps that order among equal scores, so a tie
    // goes to the lowest id and the same name gets the same picture each time.
    std::stable_sort(
        found.begin(), found.end(),
        [](const LibraryPicture& a, const LibraryPicture& b) { return a.common > b.common; });
    // The cut must come after the sort, or a better match with a higher id could be lost.
    if (found.size() > limit) found.resize(limit);
    return found;
}

// The number is written back and compared with the text, so only the plain form passes: "7" gives
// 7, while "007", "+7", "0", "-7" and an empty text give nothing.
std::optional<qint64> wholeId(const QString& text) {
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok || id <= 0 || text != QString::number(id)) return std::nullopt;
    return id;
}

// The caller's shop and one of its items that is not deleted, or the reply that refuses.
struct ItemTarget {
    qint64 shop = 0;
    qint64 item = 0;
    QString name;
};

// The common gate of the handlers that work on one item: first the owner and shop, then the id,
// then the row. Handlers return its reply as it is when it refuses, and may treat the ids in the
// target as checked.
OrReply<ItemTarget> ownerItem(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const std::optional<qint64> id = wholeId(r.params.value(QStringLiteral("id")));
    if (!id) return itemNotFound();
    // The shop is part of the condition, so an owner reaches no item of another shop. The name is
    // fetched along because photoCandidates searches by it when no query is given.
    const std::optional<Row> row = server.db().one(
        "SELECT name FROM items WHERE id = ? AND shop_id = ? AND deleted_at IS NULL", {*id, *shop});
    if (!row) return itemNotFound();
    return ItemTarget{*shop, *id, row->value("name").toString()};
}

int photoCount(Database& db, qint64 item) {
    return db.scalar("SELECT COUNT(*) FROM item_photos WHERE item_id = ?", {item}).toInt();
}

// Writes the row only; the caller has already stored the file and checked the limit. The position
// is worked out inside the insert, and no other row is renumbered. With positions 1, 2, 3 a main
// photo gets 0 and the next main one -1, while an ordinary one gets 4. On an item without photos
// the result is 0 for main and 1 otherwise. Positions can therefore be negative or have gaps; only
// their order matters.
void insertPhoto(Database& db, qint64 shop, qint64 item, const QString& file,
                 std::optional<qint64> libraryId, bool asMain) {
    const char* position = asMain ? "(SELECT COALESCE(MIN(position), 1) - 1 FROM item_photos "
                                    "WHERE item_id = ?)"
                                  : "(SELECT COALESCE(MAX(position), 0) + 1 FROM item_photos "
                                    "WHERE item_id = ?)";
    // Only one of the two fixed fragments above is pasted into the statement; the values are
    // bound. The item is bound twice, the second time for the placeholder inside the position
    // subquery, so the order of the list must follow the order of the question marks.
    db.exec(QStringLiteral("INSERT INTO item_photos (shop_id, item_id, file, library_id, "
                           "position, created_at) VALUES (?, ?, ?, ?, %1, ?)")
                .arg(QLatin1String(position)),
            {shop, item, file, libraryId ? QVariant(*libraryId) : QVariant(), item, nowIso()});
}

// What a photo write answers: the item with its photos as they now are.
QJsonObject itemReply(Database& db, qint64 shop, qint64 item) {
    // An item that cannot be read back gives an empty object rather than an error, since the write
    // itself has already happened.
    return storeItemRecord(db, shop, item).value_or(QJsonObject{});
}

// Shared by the upload and the pasted data address; key names the body field that a 422 points to.
// The cheap count comes before decoding, and the row is written last, so a refused or failed
// picture leaves no row without a file.
HttpResponse storeUpload(LocalServer& server, const ItemTarget& target, const QString& base64,
                         const QString& key, bool asMain) {
    if (photoCount(server.db(), target.item) >= kMaxPhotosPerItem) return tooManyPhotos();
    const photo_store::Upload upload = photo_store::decodeUpload(base64);
    // A status of 0 means the picture was accepted; otherwise the status and text from
    // decodeUpload are passed on.
    if (upload.status != 0) return refuse(upload.status, upload.refusal, key);
    const QString file = photo_store::store(server, upload.bytes, upload.extension);
    if (file.isEmpty()) return pictureNotStored();
    insertPhoto(server.db(), target.shop, target.item, file, std::nullopt, asMain);
    return HttpResponse::json(200, itemReply(server.db(), target.shop, target.item));
}

HttpResponse uploadPhoto(LocalServer& server, const HttpRequest& r) {
    const auto target = ownerItem(server, r);
    if (!target) return target.reply();
    const QJsonValue image = r.jsonObject().value("image_base64");
    if (!image.isString())
        return refuse(422, ZAMO_TR_NOOP("The picture must be a PNG or a JPEG"),
                      QStringLiteral("image_base64"));
    // An upload goes to the end of the list, so it becomes the main photo only when the item had
    // none.
    return storeUpload(server, *target, image.toString(), QStringLiteral("image_base64"), false);
}

HttpResponse useLibraryPhoto(LocalServer& server, const ItemTarget& target,
                             std::optional<qint64> libraryId, bool asMain) {
    // The library row is looked up here although addLibraryPhoto reads it again, because that
    // function returns false both for an unknown picture and for a failed copy. Checking first
    // lets the one answer 404 and the other 500.
    if (!libraryId || !server.db().one("SELECT id FROM photo_library WHERE id = ?", {*libraryId}))
        return photoNotFound();
    if (photoCount(server.db(), target.item) >= kMaxPhotosPerItem) return tooManyPhotos();
    if (!addLibraryPhoto(server, target.shop, target.item, *libraryId, asMain))
        return pictureNotStored();
    return HttpResponse::json(200, itemReply(server.db(), target.shop, target.item));
}

HttpResponse useReadyPhoto(LocalServer& server, const HttpRequest& r) {
    const auto target = ownerItem(server, r);
    if (!target) return target.reply();
    // The "name" field carries the library id as text, the value photoSuggestions gives as
    // "photo". A JSON number there reads as an empty string and ends in a 404.
    return useLibraryPhoto(server, *target, wholeId(r.jsonObject().value("name").toString()),
                           false);
}

// The key from the address is the stored file name. It is looked up together with the item, so a
// key belonging to another item finds nothing.
std::optional<Row> photoOfItem(Database& db, const ItemTarget& target, const QString& key) {
    return db.one("SELECT id, file FROM item_photos WHERE item_id = ? AND file = ?",
                  {target.item, key});
}

HttpResponse makeMain(LocalServer& server, const HttpRequest& r) {
    const auto target = ownerItem(server, r);
    if (!target) return target.reply();
    Database& db = server.db();
    const std::optional<Row> photo = photoOfItem(db, *target, r.params.value("key"));
    if (!photo) return photoNotFound();
    // The photo moves to one below the lowest position and the rest keep their order: with
    // positions 1, 2, 3 the third gets 0 and the order becomes third, first, second. Repeating it
    // on the main photo changes the number but not the order. The item has at least this photo, so
    // MIN is not null.
    db.exec(
        "UPDATE item_photos SET position = (SELECT MIN(position) - 1 FROM item_photos "
        "WHERE item_id = ?) WHERE id = ?",
        {target->item, photo->value("id")});
    return HttpResponse::json(200, itemReply(db, target->shop, target->item));
}

HttpResponse deletePhoto(LocalServer& server, const HttpRequest& r) {
    const auto target = ownerItem(server, r);
    if (!target) return target.reply();
    Database& db = server.db();
    const std::optional<Row> photo = photoOfItem(db, *target, r.params.value("key"));
    if (!photo) return photoNotFound();
    // The row goes before the file, so a stop between the two leaves an unused file rather than a
    // photo whose picture is gone. If this was the main photo, the next lowest position takes its
    // place without an update.
    db.exec("DELETE FROM item_photos WHERE id = ?", {photo->value("id")});
    photo_store::drop(server, photo->value("file").toString());
    return HttpResponse::json(200, itemReply(db, target->shop, target->item));
}

// The ready photos for a name: the library's pictures that share a word with it.
HttpResponse photoSuggestions(LocalServer& server, const HttpRequest& r) {
    // The shop is not used in the search, but the call still limits the library to signed-in
    // owners.
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const QString q = r.queryValue(QStringLiteral("q")).trimmed().left(kMaxQueryLength);
    QJsonArray list;
    for (const LibraryPicture& picture : libraryMatches(server.db(), q, kMaxCandidates))
        list.append(QJsonObject{{"photo_url", photo_store::pathOf(picture.file)},
                                {"name", picture.name},
                                {"photo", QString::number(picture.id)}});
    return HttpResponse::json(200, list);
}

HttpResponse photoCandidates(LocalServer& server, const HttpRequest& r) {
    const auto target = ownerItem(server, r);
    if (!target) return target.reply();
    QString query = r.queryValue(QStringLiteral("q")).trimmed().left(kMaxQueryLength);
    // The text really searched for is sent back as "query", so the caller sees the item's name
    // when it asked for nothing.
    if (query.isEmpty()) query = target->name;
    Database& db = server.db();
    QJsonArray candidates;
    for (const LibraryPicture& picture : libraryMatches(db, query, kMaxCandidates)) {
        // Counts shops, not photos: three items of one shop with this picture make 1. The reply
        // raises 0 to 1, so an unused picture and one used by a single shop look the same.
        const int uses = db.scalar(
                               "SELECT COUNT(DISTINCT shop_id) FROM item_photos "
                               "WHERE library_id = ?",
                               {picture.id})
                             .toInt();
        // The "choice" text is what photoFromSearch takes back, so its "library:" prefix must stay
        // the same in both places.
        candidates.append(QJsonObject{{"thumb_url", photo_store::pathOf(picture.file)},
                                      {"source", "library"},
                                      {"uses", std::max(uses, 1)},
                                      {"choice", QStringLiteral("library:%1").arg(picture.id)}});
    }
    return HttpResponse::json(200, QJsonObject{{"candidates", candidates}, {"query", query}});
}

// The choice "library:7" is cut to "7" and read by wholeId. Any other prefix or a malformed number
// becomes no id, which useLibraryPhoto answers with a 404. The chosen picture becomes the main
// photo.
HttpResponse photoFromSearch(LocalServer& server, const HttpRequest& r) {
    const auto target = ownerItem(server, r);
    if (!target) return target.reply();
    const QString choice = r.jsonObject().value("choice").toString();
    static const QString prefix = QStringLiteral("library:");
    return useLibraryPhoto(
        server, *target,
        choice.startsWith(prefix) ? wholeId(choice.mid(prefix.size())) : std::nullopt, true);
}

// A picture copied as a data address is checked as an upload; a web address is refused,
// since this server fetches nothing from the internet.
HttpResponse photoFromLink(LocalServer& server, const HttpRequest& r) {
    const auto target = ownerItem(server, r);
    if (!target) return target.reply();
    const QString url = r.jsonObject().value("url").toString().trimmed();
    // The dot also matches line breaks, so base64 text wrapped over several lines is captured
    // whole. The image type named in the address is not passed on; only the data after the comma
    // reaches decodeUpload.
    static const QRegularExpression data(QStringLiteral("^data:image/[a-zA-Z0-9.+-]+;base64,(.*)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = data.match(url);
    if (match.hasMatch())
        return storeUpload(server, *target, match.captured(1), QStringLiteral("url"), true);
    if (url.startsWith(QLatin1String("https://")) || url.startsWith(QLatin1String("http://")))
        return refuse(
            422,
            ZAMO_TR_NOOP(
                "This server does not fetch pictures from links. Save the picture and tap From my phone."),
            QStringLiteral("url"));
    return refuse(422, ZAMO_TR_NOOP("This is not a link to a picture"), QStringLiteral("url"));
}

// The shop's items without a photo, in the shop's order, with whether the library fits them.
struct MissingItem {
    qint64 id = 0;
    QString name;
    // Kept as a variant so that an item without a category is reported as JSON null and not as an
    // empty string.
    QVariant category;
    std::optional<qint64> library;
};

// The list is complete before it is returned, so photoFinderFill can add photos while walking it
// without changing which items it visits. Deleted items are left out.
QList<MissingItem> missingItems(Database& db, qint64 shop) {
    QList<MissingItem> items;
    for (const Row& row :
         db.all("SELECT id, name, category FROM items WHERE shop_id = ? AND deleted_at IS NULL "
                "AND NOT EXISTS (SELECT 1 FROM item_photos WHERE item_id = items.id) "
                "ORDER BY position, id",
                {shop}))
        items.append({row.value("id").toLongLong(), row.value("name").toString(),
                      row.value("category"), bestLibraryPicture(db, row.value("name").toString())});
    return items;
}

HttpResponse photoFinderMissing(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    QJsonArray items;
    int canFill = 0;
    for (const MissingItem& item : missingItems(server.db(), *shop)) {
        // Counts the items that have a matching picture, which is what a fill would attempt; a
        // copy that fails can make the filled list shorter.
        if (item.library) ++canFill;
        items.append(QJsonObject{
            {"id", item.id},
            {"name", item.name},
            {"category", item.category.isNull() ? QJsonValue() : item.category.toString()},
            {"in_library", item.library.has_value()}});
    }
    return HttpResponse::json(200, QJsonObject{{"items", items}, {"library_can_fill", canFill}});
}

HttpResponse photoFinderFill(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    QJsonArray filled;
    Database& db = server.db();
    // The photo rows of one fill are written in a single transaction. No limit check is needed, as
    // each listed item has no photo and gets one.
    db.transaction([&] {
        for (const MissingItem& item : missingItems(db, *shop)) {
            // An item without a match, or whose picture could not be copied, is passed over and
            // missing from "filled"; the others still get theirs.
            if (!item.library || !addLibraryPhoto(server, *shop, item.id, *item.library)) continue;
            // Taking the first path relies on addLibraryPhoto having just returned true, which
            // means the item has at least one photo row.
            filled.append(
                QJsonObject{{"id", item.id}, {"photo_url", itemPhotoPaths(db, item.id).first()}});
        }
    });
    return HttpResponse::json(200, QJsonObject{{"filled", filled}});
}

// The demo library: pictures the server draws, a coloured square with a round shape on it.
struct DemoPicture {
    const char* name;
    const char* words;
    quint32 background;
    quint32 shape;
};

// The words are folded by wordsOf when searched, so singular forms are enough: "shirt t-shirt
// tshirt" comes down to "shirt" and "tshirt", and an item called "Tshirts" matches the second. The
// order of the rows decides which picture wins a tie, since ids are given in this order.
const DemoPicture kDemoLibrary[] = {
    {"Hair oil bottle", "oil", 0xF3E2C7, 0xB5651D},
    {"Pomade tin", "pomade wax", 0xDDE7F0, 0x34495E},
    {"Shampoo bottle", "shampoo", 0xE3F4EA, 0x2E8B57},
    {"Hair brush", "brush", 0xF5E6E8, 0x8E4A55},
    {"Comb", "comb", 0xEEEEEE, 0x222222},
    {"Hair clipper", "clipper trimmer", 0xE8E8F5, 0x4B4BA8},
    {"Towel", "towel", 0xFFFFFF, 0x6FA8DC},
    {"Macchiato", "macchiato", 0xF0E0D0, 0x7B4A2D},
    {"Coffee cup", "coffee buna", 0xEADBC8, 0x4E2C1B},
    {"Glass of tea", "tea", 0xFDF1D6, 0xC0392B},
    {"Croissant", "croissant", 0xFFF4DC, 0xD49A3A},
    {"Sandwich", "sandwich", 0xF1F8E9, 0x8BC34A},
    {"Avocado juice", "avocado juice", 0xEFF7E1, 0x6B8E23},
    {"Slice of cake", "cake", 0xFCE4EC, 0xAD1457},
    {"T-shirt", "shirt t-shirt tshirt", 0xE3F2FD, 0x1565C0},
    {"Sneakers", "sneaker shoe", 0xF5F5F5, 0xE65100},
    {"Jeans", "jean denim", 0xE8EAF6, 0x283593},
    {"Scarf", "scarf", 0xFFF3E0, 0xEF6C00},
};

QByteArray drawDemoPicture(const DemoPicture& picture, int index) {
    constexpr int side = 192;
    // The radius steps through four sizes by index, from 192 * 0.22 = 42.24 to 192 * 0.34 = 65.28,
    // then starts again. Even the largest stays inside the half side of 96.
    const double radius = side * (0.22 + 0.04 * (index % 4));
    // Called for the colour of each pixel. The band covers the rows below y = 157.44 and is cut
    // into twelve blocks of 16 pixels; an even index colours blocks 0, 2, 4 and so on, an odd one
    // the blocks between.
    return photo_store::rgbPng(side, [&](int x, int y) -> quint32 {
        const double dx = x - side / 2.0;
        const double dy = y - side / 2.0;
        if (std::hypot(dx, dy) < radius) return picture.shape;
        // A band along the bottom, so two pictures of one colour still differ.
        if (y > side * 0.82 && (x / 16 + index) % 2 == 0) return picture.shape;
        return picture.background;
    });
}

}  // namespace

// The first path is the main photo. The id settles equal positions, so the order stays fixed.
QJsonArray itemPhotoPaths(Database& db, qint64 itemId) {
    QJsonArray paths;
    for (const Row& row : db.all("SELECT file FROM item_photos WHERE item_id = ? "
                                 "ORDER BY position, id",
                                 {itemId}))
        paths.append(photo_store::pathOf(row.value("file").toString()));
    return paths;
}

// Only live items fill the set of names, so a deleted item's name is free again. The last position
// does count deleted items, and is 0 for a shop that has had none.
ShopItemNames::ShopItemNames(Database& db, qint64 shopId) {
    for (const Row& row :
         db.all("SELECT name FROM items WHERE shop_id = ? AND deleted_at IS NULL", {shopId}))
        add(row.value("name").toString());
    lastPosition_ =
        db.scalar("SELECT COALESCE(MAX(position), 0) FROM items WHERE shop_id = ?", {shopId})
            .toLongLong();
}

bool ShopItemNames::has(const QString& name) const {
    return names_.contains(name.trimmed().toLower());
}

// The folding must stay the same as in has(), or a name just added would not be found: " Comb "
// and "comb" count as one. The last position is not moved here.
void ShopItemNames::add(const QString& name) {
    names_.insert(name.trimmed().toLower());
}

// Reads the whole shop's photos in one query instead of one per item. Each list is in the same
// order as in itemPhotoPaths. An item without photos has no entry, so look it up with value() or a
// default.
QHash<qint64, QJsonArray> shopPhotoPaths(Database& db, qint64 shopId) {
    QHash<qint64, QJsonArray> paths;
    for (const Row& row : db.all("SELECT item_id, file FROM item_photos WHERE shop_id = ? "
                                 "ORDER BY item_id, position, id",
                                 {shopId}))
        paths[row.value("item_id").toLongLong()].append(
            photo_store::pathOf(row.value("file").toString()));
    return paths;
}

std::optional<qint64> bestLibraryPicture(Database& db, const QString& name) {
    const QList<LibraryPicture> found = libraryMatches(db, name, 1);
    if (found.isEmpty()) return std::nullopt;
    return found.first().id;
}

// Gives the item its own copy of the picture and writes the row only once the copy exists, so
// false means nothing was added. It checks neither the photo limit nor that the item belongs to
// the shop; callers must have done so.
bool addLibraryPhoto(LocalServer& server, qint64 shopId, qint64 itemId, qint64 libraryId,
                     bool asMain) {
    const QVariant file =
        server.db().scalar("SELECT file FROM photo_library WHERE id = ?", {libraryId});
    // The file column is NOT NULL, so a null here means there is no such picture in the library.
    if (file.isNull()) return false;
    const QString copied = photo_store::copy(server, file.toString());
    if (copied.isEmpty()) return false;
    // The library id is kept on the row although the file is a copy, because photoCandidates
    // counts a picture's uses by it.
    insertPhoto(server.db(), shopId, itemId, copied, libraryId, asMain);
    return true;
}

void itemPhotosSchema(Database& db) {
    // Each photo is a file of its own, also when it came from the library, so deleting it
    // never takes another item's picture.
    db.exec(R"(CREATE TABLE item_photos (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        item_id INTEGER NOT NULL REFERENCES items (id),
        file TEXT NOT NULL UNIQUE,
        library_id INTEGER REFERENCES photo_library (id),
        position INTEGER NOT NULL,
        created_at TEXT NOT NULL))");
    // Serves both the reading of an item's photos in order and the MIN and MAX lookups that place
    // a new one. It is not unique, so equal positions are possible and readers sort by id as well.
    db.exec("CREATE INDEX item_photos_item ON item_photos (item_id, position)");
    // The service's shared photo library; words are what an item's name is matched by.
    db.exec(R"(CREATE TABLE photo_library (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        name TEXT NOT NULL,
        words TEXT NOT NULL,
        file TEXT NOT NULL))");
}

// Adds the pictures each time it runs, with nothing to stop duplicates, so it belongs on an empty
// library.
void seedItemPhotosDemo(LocalServer& server) {
    int index = 0;
    // The index moves on even when a picture could not be stored, so each drawing depends on its
    // place in the table and not on earlier failures.
    for (const DemoPicture& picture : kDemoLibrary) {
        const QString file =
            photo_store::store(server, drawDemoPicture(picture, index++), QStringLiteral("png"));
        if (file.isEmpty()) continue;
        server.db().insert(
            "INSERT INTO photo_library (name, words, file) VALUES (?, ?, ?)",
            {QString::fromUtf8(picture.name), QString::fromUtf8(picture.words), file});
    }
}

void registerItemPhotoRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // Turns a plain handler function into the callback the router wants. The handler pointer is
    // copied because it is a parameter that ends with this call; the server is held by reference
    // and must outlive the routes.
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) { return handler(server, request); };
    };
    // The names in braces are the ones handlers read from the request's params, "id" in ownerItem
    // and "key" in makeMain and deletePhoto, so renaming one here breaks the lookup there.
    r.post("/store/items/{id}/photos", route(uploadPhoto));
    r.post("/store/items/{id}/photos/use", route(useReadyPhoto));
    r.post("/store/items/{id}/photos/{key}/main", route(makeMain));
    r.del("/store/items/{id}/photos/{key}", route(deletePhoto));
    r.get("/store/photo-suggestions", route(photoSuggestions));
    // The id under "services" is the same item id as under "store/items"; both go through
    // ownerItem.
    r.get("/services/{id}/photo-candidates", route(photoCandidates));
    r.post("/services/{id}/photo-from-search", route(photoFromSearch));
    r.post("/services/{id}/photo-from-link", route(photoFromLink));
    r.get("/photo-finder/missing", route(photoFinderMissing));
    r.post("/photo-finder/fill", route(photoFinderFill));
}

}  // namespace zamo::local
