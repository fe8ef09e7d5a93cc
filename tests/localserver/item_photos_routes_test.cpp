// The photo store and the item photos on the local server: uploads checked by content and
// size, six per item, main and delete, the library's suggestions and candidates, a link
// refused and a copied picture taken, the items without a photo and the fill; and the shop
// templates with their order, detail and an apply that adds nothing the second time.
#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "http/http_request.h"
#include "route_call.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::Reply;

namespace {

// Tiny pictures that decode, as the server checks every upload does.
QByteArray tinyPicture(const char* format, QRgb colour) {
    // QRgb is read as 0xAARRGGBB and both callers pass ff for alpha, which suits Format_RGB32, a
    // format without transparency. Six pixels keep the encoded upload small.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes, so the encoded picture is already there when the
    // function returns and nothing has to be copied out of the device.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
// Encodes the same pixels on each call, so a test can upload png() and later compare the served
// body with a fresh png() instead of keeping the first one.
QByteArray png() {
    return tinyPicture("PNG", 0xff2080c0);
}
// A second format and colour, for tests that need an upload which differs from png().
// uploadRefusals_data also cuts it short to get a damaged picture.
QByteArray jpeg() {
    return tinyPicture("JPEG", 0xffc08020);
}

// Base64 output is plain ASCII, so the Latin-1 conversion loses nothing. A string literal passed
// here converts to QByteArray up to its terminating zero, which is how the rows with made-up
// content use it.
QString base64(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

}  // namespace

// Sends requests straight to the server object's handler and checks the answers, now and then
// reading the database to see what was stored. The expected counts, such as 12 items without a
// photo and 5 the library can fill, come from the demo shop, so a change to the demo data has to
// be followed here.
class ItemPhotosRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so uploads, deletes
    // and renames made by one row are gone for the next. QVERIFY2 leaves init early when the start
    // fails, before any tokens are asked for.
    void init() {
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        const zamo::test::DemoTokens tokens = zamo::test::demoTokens(server_);
        shop_ = tokens.shop;
        owner_ = tokens.owner;
        cashier_ = tokens.cashier;
        // Comes after shop_ is set, because itemNamed binds shop_ in its query; with the initial 0
        // it would look in no demo shop.
        haircut_ = itemNamed("Haircut");
    }
    void cleanup() { server_.stop(); }

    // One row for each guarded route. The text {id} marks routes about a single item; rows without
    // it describe shop-wide routes and skip the checks on foreign and malformed ids.
    void tokensRolesAndOtherShops_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("upload") << "POST"
                                << "/store/items/{id}/photos";
        QTest::newRow("suggestions") << "GET"
                                     << "/store/photo-suggestions";
        QTest::newRow("candidates") << "GET"
                                    << "/services/{id}/photo-candidates";
        QTest::newRow("from link") << "POST"
                                   << "/services/{id}/photo-from-link";
        QTest::newRow("missing") << "GET"
                                 << "/photo-finder/missing";
        QTest::newRow("fill") << "POST"
                              << "/photo-finder/fill";
        QTest::newRow("templates") << "GET"
                                   << "/store/templates";
    }
    void tokensRolesAndOtherShops() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        // replace() changes the string it is called on, so it works on a copy: path must keep its
        // {id} for the two other ids tried below.
        const QString own = QString(path).replace("{id}", QString::number(haircut_));
        // The body is empty on purpose. An owner who uploads no picture gets 422, so 401 and 403
        // here show that the token and the role are judged before the body is.
        QCOMPARE(call(method, own, {}, {}).status, 401);
        QCOMPARE(call(method, own, {}, cashier_).status, 403);
        if (!path.contains("{id}")) return;
        // The café's item is another shop's, and "1x" is no id.
        const qint64 other = server_->db()
                                 .scalar("SELECT MIN(id) FROM items WHERE shop_id <> ?", {shop_})
                                 .toLongLong();
        // For the upload route this body is a good picture and the token is an owner's, so the
        // item's shop is what is left to refuse. The answer is 404 and not 403: to this owner the
        // item does not exist.
        QCOMPARE(call(method, QString(path).replace("{id}", QString::number(other)),
                      {{"image_base64", base64(png())}}, owner_)
                     .status,
                 404);
        // A lenient number parser would read "1x" as item 1. The body is empty again, so the
        // malformed id is also refused ahead of anything the body lacks.
        QCOMPARE(call(method, QString(path).replace("{id}", "1x"), {}, owner_).status, 404);
    }

    void uploadsMainAndDelete() {
        QJsonObject item = upload(haircut_, png());
        const QString first = item["photo_url"].toString();
        // The upload carries bytes alone, with no file name or type, so the .png ending has to
        // come from the content.
        QVERIFY(first.startsWith("/photos/") && first.endsWith(".png"));
        QCOMPARE(picture(first), png());
        // Served as what it is, never as what a browser might guess from its bytes.
        QCOMPARE(raw("GET", first).header("X-Content-Type-Options"), QByteArray("nosniff"));
        // The thumbnail lives beside it in the same store.
        QCOMPARE(picture("/photos/t/" + first.mid(8)), png());

        // A later upload joins the end of the list and leaves the main photo alone: photo_url
        // still names the PNG, and the JPEG is at index 1.
        item = upload(haircut_, jpeg());
        QCOMPARE(item["photos"].toArray().size(), 2);
        const QString second = item["photos"].toArray().at(1).toString();
        QCOMPARE(item["photo_url"].toString(), first);

        // The main and delete routes take the bare file name and not the whole URL, so everything
        // up to the last slash is cut off.
        const QString key = second.mid(second.lastIndexOf('/') + 1);
        // Making a photo the main one also moves it to the front of the list, which pushes the
        // former main photo to index 1.
        item = call("POST", itemPath(haircut_) + "/photos/" + key + "/main", {}, owner_).object();
        QCOMPARE(item["photo_url"].toString(), second);
        QCOMPARE(item["photos"].toArray().at(1).toString(), first);

        // This deletes the photo that is main at the moment. The one left over stays in the list,
        // and the checks below show that the file itself is gone from the store and that a
        // repeated delete answers 404 instead of succeeding quietly.
        item = call("DELETE", itemPath(haircut_) + "/photos/" + key, {}, owner_).object();
        QCOMPARE(item["photos"].toArray(), QJsonArray{first});
        QCOMPARE(raw("GET", second).status, 404);
        QCOMPARE(call("DELETE", itemPath(haircut_) + "/photos/" + key, {}, owner_).status, 404);
        // The QR pictures share the store and are still served.
        const QString qr = call("GET", "/shop/pay-qr", {}, owner_)
                               .object()["telebirr"]
                               .toObject()["photo_url"]
                               .toString();
        // picture() gives empty bytes for any status but 200, so this check fails both for a
        // missing QR picture and for one that is not a PNG.
        QVERIFY(picture(qr).startsWith("\x89PNG"));
    }

    // The column is a QJsonValue and not a string so that a row can also send JSON null, as "no
    // picture" does.
    void uploadRefusals_data() {
        QTest::addColumn<QJsonValue>("image");
        QTest::addColumn<int>("status");
        // This is valid base64, so the refusal is about the decoded content: the bytes begin like
        // a GIF, and what follows is filler.
        QTest::newRow("a GIF") << QJsonValue(base64("GIF89a....")) << 422;
        QTest::newRow("not base64") << QJsonValue("%%%") << 422;
        // The first eight bytes are a true PNG signature and the rest is HTML. A check of the
        // leading bytes alone would take it; the upload has to be decoded to be refused.
        QTest::newRow("a page behind a PNG signature")
            << QJsonValue(base64(QByteArray("\x89PNG\r\n\x1a\n", 8) + "<html><script>x()</script>"))
            << 422;
        // Forty bytes keep the start of the JPEG, so the format can still be recognised, but the
        // picture data is incomplete.
        QTest::newRow("a JPEG cut short") << QJsonValue(base64(jpeg().left(40))) << 422;
        QTest::newRow("no picture") << QJsonValue() << 422;
        // The filler alone is 5 * 1024 * 1024 = 5,242,880 bytes, and the PNG in front brings the
        // total above that. Since the upload starts with a good picture, the expected 413 is about
        // size and differs from the 422 given for bad content.
        QTest::newRow("over the cap")
            << QJsonValue(base64(png() + QByteArray(5 * 1024 * 1024, 'x'))) << 413;
    }
    void uploadRefusals() {
        QFETCH(QJsonValue, image);
        QFETCH(int, status);
        const Reply r =
            call("POST", itemPath(haircut_) + "/photos", {{"image_base64", image}}, owner_);
        QCOMPARE(r.status, status);
        QVERIFY(r.object().contains("detail"));
        // Twelve is the count a fresh demo shop gives, as missingAndFill also expects. Still
        // finding 12 after the refusal shows that the Haircut did not end up with a photo.
        QCOMPARE(
            call("GET", "/photo-finder/missing", {}, owner_).object()["items"].toArray().size(),
            12);
    }

    void sixPhotosAtMost() {
        // The same picture is sent six times and each copy takes a place, so equal uploads are not
        // merged into one.
        for (int i = 0; i < 6; ++i) upload(haircut_, jpeg());
        const Reply seventh =
            call("POST", itemPath(haircut_) + "/photos", {{"image_base64", base64(png())}}, owner_);
        QCOMPARE(seventh.status, 422);
        QVERIFY(seventh.object().contains("detail"));
        // The limit belongs to the item and not to the upload route: taking a ready picture from
        // the library is refused in the same way once six are there.
        const QString ready = suggestions("pomade").first().toObject()["photo"].toString();
        QCOMPARE(call("POST", itemPath(haircut_) + "/photos/use", {{"name", ready}}, owner_).status,
                 422);
    }

    void readyPhotosAndCandidates() {
        // The library has nothing for this word, and the answer is then an empty list. The next
        // search adds spaces and a capital letter, and still has to find its one picture.
        QVERIFY(suggestions("haircut").isEmpty());
        const QJsonArray pomade = suggestions("  Pomade ");
        QCOMPARE(pomade.size(), 1);
        QVERIFY(pomade[0].toObject()["photo_url"].toString().startsWith("/photos/"));

        const qint64 item = itemNamed("Pomade");
        // A suggestion has two handles: photo is the name sent back to choose it, and photo_url is
        // the address it is shown from. The use route takes the first.
        QJsonObject reply = call("POST", itemPath(item) + "/photos/use",
                                 {{"name", pomade[0].toObject()["photo"]}}, owner_)
                                .object();
        QCOMPARE(reply["photos"].toArray().size(), 1);
        // The item's copy is its own file: deleting it keeps the library's picture.
        const QString path = reply["photo_url"].toString();
        call("DELETE", itemPath(item) + "/photos/" + path.mid(8), {}, owner_);
        QCOMPARE(picture(pomade[0].toObject()["photo_url"].toString()).isEmpty(), false);

        // Without words the server searches the item's name and says so.
        const QJsonObject found = get(servicePath(item) + "/photo-candidates", {}).object();
        QCOMPARE(found["query"].toString(), QString("Pomade"));
        const QJsonObject candidate = found["candidates"].toArray().first().toObject();
        QCOMPARE(candidate["source"].toString(), QString("library"));
        QVERIFY(candidate["uses"].toInt() >= 1);
        // Words that were typed replace the item's name, so a search opened on the Pomade finds
        // the shampoo picture.
        const QJsonObject typed = get(servicePath(item) + "/photo-candidates", "shampoo").object();
        QCOMPARE(typed["query"].toString(), QString("shampoo"));
        QCOMPARE(typed["candidates"].toArray().size(), 1);

        // The choice is passed back just as the candidate list gave it. The photo taken earlier
        // was deleted above, which is why the count is 1 again and not 2.
        reply = call("POST", servicePath(item) + "/photo-from-search",
                     {{"choice", candidate["choice"]}}, owner_)
                    .object();
        QCOMPARE(reply["photos"].toArray().size(), 1);
        // A choice that the candidate list did not offer is answered as not found, not as a
        // malformed body.
        QCOMPARE(
            call("POST", servicePath(item) + "/photo-from-search", {{"choice", "web:99"}}, owner_)
                .status,
            404);
    }

    // One route takes two kinds of text: addresses, which are refused whatever their scheme, and a
    // picture copied to the clipboard as a data: URL, which is stored.
    void photoFromLink_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("status");
        QTest::newRow("a web link is not fetched") << "https://example.com/a.jpg" << 422;
        QTest::newRow("a plain link") << "http://example.com/a.jpg" << 422;
        QTest::newRow("a file") << "file:///etc/passwd" << 422;
        QTest::newRow("text") << "hello" << 422;
        QTest::newRow("copied PNG") << "data:image/png;base64," + base64(png()) << 200;
        // The label says image/png and the base64 is well formed, but the content is the two
        // letters "hi". The content decides, not the declared type.
        QTest::newRow("copied text as a picture") << "data:image/png;base64," + base64("hi") << 422;
    }
    void photoFromLink() {
        QFETCH(QString, url);
        QFETCH(int, status);
        const Reply r =
            call("POST", servicePath(haircut_) + "/photo-from-link", {{"url", url}}, owner_);
        QCOMPARE(r.status, status);
        // A copied picture has to come back byte for byte; a refused one has to explain itself in
        // detail, as the upload refusals do.
        if (status == 200)
            QCOMPARE(picture(r.object()["photo_url"].toString()), png());
        else
            QVERIFY(r.object().contains("detail"));
    }

    // The numbers follow from one another: 12 items lack a photo, the upload leaves 11, and the
    // fill takes 4 more, which leaves 7 that the library has nothing for.
    void missingAndFill() {
        QJsonObject missing = get("/photo-finder/missing", {}).object();
        QCOMPARE(missing["items"].toArray().size(), 12);
        // Hair oil, Pomade, Shampoo, Hair brush and the hot towel shave's towel.
        QCOMPARE(missing["library_can_fill"].toInt(), 5);
        QCOMPARE(missing["items"].toArray().first().toObject()["name"].toString(),
                 QString("Haircut"));
        // Shampoo is one of the five the library could fill, so its own photo lowers both counts:
        // 12 to 11 and 5 to 4.
        upload(itemNamed("Shampoo"), png());
        missing = get("/photo-finder/missing", {}).object();
        QCOMPARE(missing["items"].toArray().size(), 11);
        QCOMPARE(missing["library_can_fill"].toInt(), 4);

        const QJsonArray filled =
            call("POST", "/photo-finder/fill", {}, owner_).object()["filled"].toArray();
        QCOMPARE(filled.size(), 4);
        missing = get("/photo-finder/missing", {}).object();
        QCOMPARE(missing["items"].toArray().size(), 7);
        QCOMPARE(missing["library_can_fill"].toInt(), 0);
        // A second fill finds nothing left to do and reports an empty list, so repeating the
        // request does no harm.
        QCOMPARE(call("POST", "/photo-finder/fill", {}, owner_).object()["filled"].toArray().size(),
                 0);
    }

    void templates() {
        const QJsonArray list = get("/store/templates", {}).array();
        QCOMPARE(list.size(), 3);
        QJsonObject barber;
        // Each template says whether it fits this shop. If none did, barber would stay an empty
        // object and the name check below would fail.
        for (const QJsonValue& v : list)
            if (v.toObject()["fits"].toBool()) barber = v.toObject();
        QCOMPARE(barber["name"].toString(), QString("Barbershop shelf"));
        QCOMPARE(barber["count"].toInt(), 5);
        QCOMPARE(barber["preview"].toArray().size(), 3);
        const QString detailPath = "/store/templates/" + QString::number(barber["id"].toInt());
        const QJsonArray items = get(detailPath, {}).object()["items"].toArray();
        QCOMPARE(items.size(), 5);
        // Apply takes the index values from the detail reply, not names or positions counted here,
        // so they are collected from the items themselves.
        QJsonArray all;
        for (const QJsonValue& v : items) all.append(v.toObject()["index"]);

        // Pomade is in the shop already; the other four come with photos, to be checked.
        QCOMPARE(
            call("POST", detailPath + "/apply", {{"items", all}}, owner_).object()["added"].toInt(),
            4);
        // The same five indexes again: all five names are in the shop by now, so nothing is added
        // and the request still answers normally.
        QCOMPARE(
            call("POST", detailPath + "/apply", {{"items", all}}, owner_).object()["added"].toInt(),
            0);
        const qint64 comb = itemNamed("Comb");
        // Guards the two queries below: without an item of this name they would look up an id that
        // no row has.
        QVERIFY(comb > 0);
        QCOMPARE(server_->db().scalar("SELECT needs_check FROM items WHERE id = ?", {comb}).toInt(),
                 1);
        QCOMPARE(server_->db()
                     .scalar("SELECT COUNT(*) FROM item_photos WHERE item_id = ?", {comb})
                     .toInt(),
                 1);
        // Items has to be a list of indexes; the word "all" is refused and not taken as a
        // shorthand. An unknown template id is a 404 instead.
        QCOMPARE(call("POST", detailPath + "/apply", {{"items", "all"}}, owner_).status, 422);
        QCOMPARE(call("GET", "/store/templates/999", {}, owner_).status, 404);
    }

    // Each row sends the whole category list in one request and gives the list expected back: the
    // names in the order sent, with renames applied. Names in order and delete are the old ones,
    // from before the rename.
    void categoriesSavedInOneRequest_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QString>("haircutCategory");  // of the Haircut, first of Haircuts
        QTest::addColumn<QString>("shaveCategory");    // of the Shave, of Beard & shave
        // Order gives Care products, then Beard & shave, which the rename turns into Shaves.
        // Haircuts is deleted, so the Haircut is left without a category, which categoryOf reads
        // as an empty string.
        QTest::newRow("moved, renamed and deleted")
            << QJsonObject{{"order", QJsonArray{"Care products", "Beard & shave"}},
                           {"rename", QJsonObject{{"Beard & shave", "Shaves"}}},
                           {"delete", QJsonArray{"Haircuts"}}}
            << QStringList{"Care products", "Shaves"} << QString() << "Shaves";
        // Haircuts stands in the order twice. The first is the existing category, which becomes
        // Cuts and takes the Haircut along; the second is a new category of the freed name and
        // starts without that item. A rename applied to both places would give Cuts twice.
        QTest::newRow("a new name beside one renamed away from it")
            << QJsonObject{{"order",
                            QJsonArray{"Haircuts", "Beard & shave", "Care products", "Haircuts"}},
                           {"rename", QJsonObject{{"Haircuts", "Cuts"}}},
                           {"delete", QJsonArray{}}}
            << QStringList{"Cuts", "Beard & shave", "Care products", "Haircuts"} << "Cuts"
            << "Beard & shave";
        QTest::newRow("unchanged")
            << QJsonObject{{"order", QJsonArray{"Haircuts", "Beard & shave", "Care products"}},
                           {"rename", QJsonObject{}},
                           {"delete", QJsonArray{}}}
            << QStringList{"Haircuts", "Beard & shave", "Care products"} << "Haircuts"
            << "Beard & shave";
        // Both renames must act on the old names at once. Done one after the other, the first
        // would put Haircut and Shave together in Beard & shave, and the second would then move
        // both to Haircuts.
        QTest::newRow("swapped names")
            << QJsonObject{{"order", QJsonArray{"Haircuts", "Beard & shave"}},
                           {"rename", QJsonObject{{"Haircuts", "Beard & shave"},
                                                  {"Beard & shave", "Haircuts"}}},
                           {"delete", QJsonArray{"Care products"}}}
            << QStringList{"Beard & shave", "Haircuts"} << "Beard & shave"
            << "Haircuts";
    }
    void categoriesSavedInOneRequest() {
        QFETCH(QJsonObject, body);
        QFETCH(QStringList, categories);
        QFETCH(QString, haircutCategory);
        QFETCH(QString, shaveCategory);
        // Taken before the request to show that deleting a category does not delete the items in
        // it: two of the rows delete one, and the count must stay the same.
        const int items = itemCount();
        const Reply r = call("PUT", "/store-categories", body, owner_);
        QCOMPARE(r.status, 200);
        QStringList stored;
        for (const QJsonValue& v : r.array()) stored << v.toString();
        QCOMPARE(stored, categories);
        QCOMPARE(categoryOf("Haircut"), haircutCategory);
        QCOMPARE(categoryOf("Shave"), shaveCategory);
        QCOMPARE(itemCount(), items);
    }

    // Each body breaks one rule: order is required, a name of spaces counts as empty, 41
    // characters are too many, and a new name has to be text.
    void categoryRefusals_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("no order") << QJsonObject{{"rename", QJsonObject{}}};
        QTest::newRow("an empty name") << QJsonObject{{"order", QJsonArray{"  "}}};
        QTest::newRow("a long name") << QJsonObject{{"order", QJsonArray{QString(41, 'a')}}};
        QTest::newRow("a renamed number") << QJsonObject{{"order", QJsonArray{"Haircuts"}},
                                                         {"rename", QJsonObject{{"Haircuts", 5}}}};
    }
    void categoryRefusals() {
        QFETCH(QJsonObject, body);
        QCOMPARE(call("PUT", "/store-categories", body, owner_).status, 422);
        // The cashier sends the same bad body and gets 403, not 422, so the role is checked before
        // the content.
        QCOMPARE(call("PUT", "/store-categories", body, cashier_).status, 403);
        QCOMPARE(categoryOf("Haircut"), QString("Haircuts"));
    }

    void variantsCopyTheItem() {
        const qint64 pomade = itemNamed("Pomade");
        // The demo prices it from its cost, so the sibling without a price takes what is stored.
        const int pomadePrice =
            server_->db().scalar("SELECT price_santim FROM items WHERE id = ?", {pomade}).toInt();
        // Uploaded before the variants are made, since they copy the photos the item has at that
        // moment.
        upload(pomade, png());
        // this_label renames the item itself and each entry in variants becomes a sibling. Labels
        // are trimmed and put after the name: "Pomade" with " 100 g " gives "Pomade 100 g".
        const QJsonObject body{
            {"this_label", " 100 g "},
            {"variants", QJsonArray{QJsonObject{{"label", "50 g"}, {"price_santim", 15000}},
                                    QJsonObject{{"label", "200 g"}}}}};
        QJsonObject reply = call("POST", itemPath(pomade) + "/variants", body, owner_).object();
        QCOMPARE(reply["item"].toObject()["name"].toString(), QString("Pomade 100 g"));
        QCOMPARE(reply["created"].toArray().size(), 2);
        QCOMPARE(reply["already"].toArray().size(), 0);
        const QJsonObject small = reply["created"].toArray()[0].toObject();
        QCOMPARE(small["name"].toString(), QString("Pomade 50 g"));
        QCOMPARE(small["price_santim"].toInt(), 15000);
        QCOMPARE(small["category"].toString(), QString("Care products"));
        QCOMPARE(small["photos"].toArray().size(), 1);
        // The sibling has a copy under an address of its own, not a second reference to the same
        // file, so the two photos can be deleted apart.
        QVERIFY(small["photo_url"] != reply["item"].toObject()["photo_url"]);
        QCOMPARE(reply["created"].toArray()[1].toObject()["price_santim"].toInt(), pomadePrice);

        // The till's list has them; asked again, they are already there.
        QStringList services;
        for (const QJsonValue& v : call("GET", "/services", {}, owner_).array())
            services << v.toObject()["name"].toString();
        QVERIFY(services.contains("Pomade 50 g") && services.contains("Pomade 200 g"));
        reply = call("POST", itemPath(itemNamed("Pomade 100 g")) + "/variants",
                     {{"this_label", "100 g"},
                      {"variants", QJsonArray{QJsonObject{{"label", "50 g"}}}}},
                     owner_)
                    .object();
        QCOMPARE(reply["created"].toArray().size(), 1);  // "Pomade 100 g 50 g" is new
        // A label that is there already is reported under already and creates nothing, so the
        // screen can tell the two results apart and a repeat adds no duplicates.
        reply = call("POST", itemPath(pomade) + "/variants",
                     {{"variants", QJsonArray{QJsonObject{{"label", "50 g"}}}}}, owner_)
                    .object();
        QCOMPARE(reply["created"].toArray().size(), 0);
        QCOMPARE(reply["already"].toArray().size(), 1);
        QCOMPARE(call("POST", itemPath(pomade) + "/variants",
                      {{"variants", QJsonArray{QJsonObject{{"label", ""}}}}}, owner_)
                     .status,
                 422);
    }

private:
    // Counts all rows of the shop with no filter on their state, so it changes when a row is added
    // or removed and not when one is edited.
    int itemCount() {
        return server_->db()
            .scalar("SELECT COUNT(*) FROM items WHERE shop_id = ?", {shop_})
            .toInt();
    }
    // Reads the stored value directly, so it checks what was saved and not what a reply claimed.
    // An item without a category gives an empty string.
    QString categoryOf(const QString& name) {
        return server_->db()
            .scalar("SELECT category FROM items WHERE shop_id = ? AND name = ?", {shop_, name})
            .toString();
    }
    // Names are looked up within this shop because the database holds more than one. A missing
    // name is not reported here; a test that depends on the item being there checks the id, as
    // templates does.
    qint64 itemNamed(const QString& name) {
        return server_->db()
            .scalar("SELECT id FROM items WHERE shop_id = ? AND name = ?", {shop_, name})
            .toLongLong();
    }
    static QString itemPath(qint64 id) { return "/store/items/" + QString::number(id); }
    static QString servicePath(qint64 id) { return "/services/" + QString::number(id); }
    Reply call(const QString& method, const QString& path, const QJsonObject& body,
               const QString& token) {
        return zamo::test::callRoute(*server_, method, path, zamo::test::jsonBytes(body), token);
    }
    // A GET with an optional q, decoded the way the socket side decodes a query.
    Reply get(const QString& path, const QString& q) {
        // Built by hand because the query has to be filled in both raw and decoded form, which
        // call() has no parameter for.
        zamo::http::HttpRequest request;
        request.method = "GET";
        request.path = request.rawPath = path;
        // Null and empty differ here: a null q sends no parameter, while an empty one would send
        // "q=".
        if (!q.isNull()) {
            // Encoding first and then using the server's own decoder lets spaces and other special
            // characters make the full round trip: "  Pomade " travels as "%20%20Pomade%20".
            request.rawQuery = "q=" + QString::fromLatin1(QUrl::toPercentEncoding(q));
            request.query = zamo::http::decodeQuery(request.rawQuery);
        }
        request.headers.append({"Authorization", ("Bearer " + owner_).toUtf8()});
        const zamo::http::HttpResponse response = server_->handle(request);
        Reply r;
        r.status = response.status;
        const QJsonDocument doc = QJsonDocument::fromJson(response.body);
        // A body that is not JSON gives an empty document and so an empty object, which makes the
        // checks on its fields fail instead of crashing.
        r.json = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        return r;
    }
    QJsonArray suggestions(const QString& q) { return get("/store/photo-suggestions", q).array(); }
    QJsonObject upload(qint64 item, const QByteArray& bytes) {
        const Reply r =
            call("POST", itemPath(item) + "/photos", {{"image_base64", base64(bytes)}}, owner_);
        // QCOMPARE leaves the enclosing function with a plain return, which does not compile in
        // one that returns a value, hence the lambda. A failure is recorded, but only the lambda
        // ends: upload() still returns the reply and the test goes on.
        [&] { QCOMPARE(r.status, 200); }();
        return r.object();
    }
    // Sends no Authorization header, so the tests that use it also show that pictures are served
    // without a token. It returns the whole response, for checks on headers and status.
    zamo::http::HttpResponse raw(const QString& method, const QString& path) {
        zamo::http::HttpRequest request;
        request.method = method;
        request.path = request.rawPath = path;
        return server_->handle(request);
    }
    // Turns any status but 200 into empty bytes, so an error body cannot be mistaken for a
    // picture.
    QByteArray picture(const QString& path) {
        const zamo::http::HttpResponse r = raw("GET", path);
        return r.status == 200 ? r.body : QByteArray();
    }

    zamo::test::LocalServerFixture server_;
    qint64 shop_ = 0;
    qint64 haircut_ = 0;
    QString owner_;
    QString cashier_;
};

// The guiless main creates a QCoreApplication, which is enough to encode QImages in memory and
// needs no display.
QTEST_GUILESS_MAIN(ItemPhotosRoutesTest)
#include "item_photos_routes_test.moc"
