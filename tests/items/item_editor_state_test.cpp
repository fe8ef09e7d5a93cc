// The item editor's rules without its page: the price, the bodies of the three writes, the
// details' conversions.
#include "items/item_editor_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "core/i18n/translate.h"
#include "items/item_specs.h"

using namespace zamo;

namespace {

// Text that is not valid JSON gives an empty object rather than an error, so a slip in a test's
// JSON shows up as missing fields.
ItemRecord recordOf(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// Keeps the body's own order, so a comparison checks the order of the keys as well as which ones
// are there.
QStringList keysOf(const OrderedBody& body) {
    QStringList keys;
    for (const auto& [key, value] : body) keys << key;
    return keys;
}

// A missing key gives Undefined, which toInteger() turns into 0 and toString() into an empty text.
// A check on such a value proves little unless the keys are checked too.
QJsonValue valueOf(const OrderedBody& body, const QString& key) {
    for (const auto& [k, value] : body)
        if (k == key) return value;
    return QJsonValue(QJsonValue::Undefined);
}

}  // namespace

// Everything here works on plain ItemEditorState and ItemSpecs values, with no page and no server.
// Most tests build a state from JSON, change its fields and read back the body that a save would
// send.
class ItemEditorStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The titles are compared as English text.
    void initTestCase() { setAppLanguage("en"); }

    void price_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("santim");  // -1: no price
        QTest::newRow("thousands") << "1,250.50" << qint64(125050);
        // As a double, 1.005 lies just under its written value, and times 100 it comes to slightly
        // less than 100.5. Plain rounding would give 100, where 101 is wanted.
        QTest::newRow("half away from zero") << "1.005" << qint64(101);
        QTest::newRow("two and a half") << "2.5" << qint64(250);
        QTest::newRow("blanks") << "  40 " << qint64(4000);
        // 0.4 of a santim rounds to 0, and 0 is no price. Half a santim, in the next row, rounds
        // up to 1, the smallest price there is.
        QTest::newRow("rounds to nothing") << "0.004" << qint64(-1);
        QTest::newRow("one santim") << "0.005" << qint64(1);
        QTest::newRow("zero") << "0" << qint64(-1);
        QTest::newRow("negative") << "-5" << qint64(-1);
        QTest::newRow("letters") << "abc" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }
    void price() {
        QFETCH(QString, typed);
        QFETCH(qint64, santim);
        // The table's -1 is turned into an empty optional, which is how the parser says that there
        // is no price.
        QCOMPARE(parsePriceSantim(typed),
                 santim < 0 ? std::nullopt : std::optional<qint64>(santim));
    }

    void startingValues() {
        const ItemEditorState s = itemEditorStateFor(
            recordOf(R"({"id": 7, "name": "Shampoo", "price_santim": 125050, "category": "Care",
                         "stock": 3, "min_offer_santim": 100000, "sale_mode": "offer",
                         "market_dept": "beauty", "market_sub": "hair", "brand": "Zed",
                         "options": [{"name": "Size", "values": ["S"]}]})"),
            {"Hair", "Hair", "Food"});
        // Santim come back as text with two decimals when there is a rest, and without any when
        // there is none: 125050 gives 1250.50 and 100000 gives 1000.
        QCOMPARE(s.priceText, QString("1250.50"));
        QCOMPARE(s.minOfferText, QString("1000"));
        // The repeated Hair is kept once, and the item's own category is added at the end because
        // the list lacks it.
        QCOMPARE(s.categoryChoices, QStringList({"Hair", "Food", "Care"}));
        // The record has a stock of 3, so counting starts switched on with that number in the
        // field.
        QVERIFY(s.countStock);
        QCOMPARE(s.stockText, QString("3"));
        QVERIFY(s.online);  // a record without `online` starts online in the editor
        QCOMPARE(editedItemId(s), std::optional<qint64>(7));
        QCOMPARE(itemEditorTitle(s), QString("Edit item"));
        const ItemEditorState fresh = itemEditorStateFor(std::nullopt, {});
        // Without a record there is no id, and this is what makes the editor a new item's.
        QCOMPARE(editedItemId(fresh), std::nullopt);
        QCOMPARE(itemEditorTitle(fresh), QString("New item"));
        // An empty name and an empty price are both marked as needed from the start.
        QVERIFY(itemNameNeeded(fresh) && itemPriceNeeded(fresh));
    }

    // The store body of a save: the stock rule, the sale mode, the lowest offer, `checked`.
    void storeBody_data() {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("countStock");
        QTest::addColumn<QString>("stockText");
        QTest::addColumn<QString>("saleMode");
        QTest::addColumn<QString>("minOffer");
        QTest::addColumn<qint64>("stock");
        QTest::addColumn<qint64>("minOfferSantim");
        QTest::addColumn<QStringList>("keys");
        // It has no department, so its bodies leave out `market_dept`. The rows further down that
        // give one get the key.
        const QByteArray plain = R"({"id": 3, "name": "Tea", "price_santim": 2000})";
        // The keys in the order they are sent. Fixed and offer share the list, as
        // `min_offer_santim` goes out in both modes, as 0 when there is none.
        const QStringList fixedKeys = {"online", "description", "stock",
                                       "origin", "brand",       "options",
                                       "specs",  "sale_mode",   "min_offer_santim"};
        // Hidden and not counted: the 12 left in the field is ignored, and -1 says that the stock
        // is not counted.
        QTest::newRow("uncounted and hidden") << plain << false << false << "12"
                                              << "fixed"
                                              << "" << qint64(-1) << qint64(0) << fixedKeys;
        QTest::newRow("counted") << plain << false << true << " 12 "
                                 << "fixed"
                                 << "" << qint64(12) << qint64(0) << fixedKeys;
        // For an online item a typed number counts even with counting switched off. The next row
        // shows that an empty field then gives -1, not 0.
        QTest::newRow("online, stock text") << plain << true << false << "12"
                                            << "fixed"
                                            << "" << qint64(12) << qint64(0) << fixedKeys;
        QTest::newRow("online, empty stock") << plain << true << false << ""
                                             << "fixed"
                                             << "" << qint64(-1) << qint64(0) << fixedKeys;
        // Text that is not a number is sent as not counted rather than stopping the save or
        // becoming 0.
        QTest::newRow("stock in words") << plain << true << true << "twelve"
                                        << "fixed"
                                        << "" << qint64(-1) << qint64(0) << fixedKeys;
        // The lowest offer is read like a price, thousands comma included: 1,000 becomes 100000
        // santim.
        QTest::newRow("offer sends its lowest price")
            << plain << true << true << "1"
            << "offer"
            << "1,000" << qint64(1) << qint64(100000) << fixedKeys;
        QTest::newRow("offer without a lowest price") << plain << true << true << "1"
                                                      << "offer"
                                                      << "" << qint64(1) << qint64(0) << fixedKeys;
        // The 500 typed earlier stays in the state, but only "offer" sends it, so the body says 0.
        QTest::newRow("fixed keeps the hidden offer unsent")
            << plain << true << true << "1"
            << "fixed"
            << "500" << qint64(1) << qint64(0) << fixedKeys;
        // In an auction `sale_mode` is left out altogether, while the lowest offer still goes as
        // 0.
        QTest::newRow("auction sends no sale mode")
            << plain << true << true << "1"
            << "auction"
            << "500" << qint64(1) << qint64(0)
            << QStringList{"online", "description", "stock", "origin",
                           "brand",  "options",     "specs", "min_offer_santim"};
        // Two keys come in at fixed places: `market_dept` after the stock, and `checked` before
        // the sale mode. `market_sub` is not among them, although the item has one.
        QTest::newRow("price to check")
            << QByteArray(R"({"id": 3, "name": "Tea", "price_santim": 2000, "needs_check": true,
                             "market_dept": "food", "market_sub": "drinks"})")
            << true << true << "1"
            << "fixed"
            << "" << qint64(1) << qint64(0)
            << QStringList{"online",  "description", "stock",           "market_dept",
                           "origin",  "brand",       "options",         "specs",
                           "checked", "sale_mode",   "min_offer_santim"};
        // The department and kind overrule the form: counting is on and 1 is typed, yet the stock
        // goes out as -1.
        QTest::newRow("a car is never counted")
            << QByteArray(R"({"id": 3, "name": "Car", "price_santim": 2000,
                             "market_dept": "auto", "market_sub": "cars"})")
            << true << true << "1"
            << "fixed"
            << "" << qint64(-1) << qint64(0)
            << QStringList{"online", "description", "stock", "market_dept", "origin",
                           "brand",  "options",     "specs", "sale_mode",   "min_offer_santim"};
    }
    void storeBody() {
        QFETCH(QByteArray, item);
        QFETCH(bool, online);
        QFETCH(bool, countStock);
        QFETCH(QString, stockText);
        QFETCH(QString, saleMode);
        QFETCH(QString, minOffer);
        QFETCH(qint64, stock);
        QFETCH(qint64, minOfferSantim);
        QFETCH(QStringList, keys);
        ItemEditorState s = itemEditorStateFor(recordOf(item), {});
        s.online = online;
        s.countStock = countStock;
        s.stockText = stockText;
        setSaleModeChoice(s, saleMode);
        // Set after the sale mode, so the row's text is what the body is made from, whatever the
        // mode was before.
        s.minOfferText = minOffer;
        const OrderedBody body = storeItemBody(s);
        // Run before the values are read, because a missing stock or lowest offer would read as 0
        // and could pass for a real one.
        QCOMPARE(keysOf(body), keys);
        QCOMPARE(valueOf(body, "stock").toInteger(), stock);
        QCOMPARE(valueOf(body, "min_offer_santim").toInteger(), minOfferSantim);
        // Looked at only in rows that expect the key; in the others the list of keys has already
        // shown that it is absent.
        if (keys.contains("checked")) QCOMPARE(valueOf(body, "checked").toBool(), true);
        if (keys.contains("sale_mode")) QCOMPARE(valueOf(body, "sale_mode").toString(), saleMode);
        QCOMPARE(valueOf(body, "origin").toString(), QString());
    }

    // What the till half gets: a new item without a category sends none, a saved one sends "";
    // the loaded choices go back unchanged; a kind the store reply lost is sent again alone.
    void theOtherBodies() {
        ItemEditorState s = itemEditorStateFor(std::nullopt, {});
        // The name is trimmed in both bodies below, while the state keeps it as typed.
        s.nameText = "  Tea ";
        QCOMPARE(newServiceBody(s, 2000), QJsonObject({{"name", "Tea"}, {"price_santim", 2000}}));
        QCOMPARE(savedServiceBody(s, 2000),
                 QJsonObject({{"name", "Tea"}, {"price_santim", 2000}, {"category", ""}}));
        addCategoryChoice(s, "  Drinks ");
        // Trimmed, this is the same category again, so the list keeps one entry. The added
        // category is also chosen, as the next body shows.
        addCategoryChoice(s, "Drinks");
        QCOMPARE(s.categoryChoices, QStringList{"Drinks"});
        QCOMPARE(newServiceBody(s, 2000)["category"].toString(), QString("Drinks"));

        const ItemRecord item = recordOf(R"({"id": 3, "name": "Tea", "price_santim": 2000,
            "market_dept": "food", "market_sub": "drinks",
            "options": [{"name": "Size", "values": ["S", "L"]}]})");
        s = itemEditorStateFor(item, {});
        QCOMPARE(valueOf(storeItemBody(s), "options").toArray(), item["options"].toArray());
        // The kind is not part of the store body, so marketSubNeedsResend looks at it separately.
        QVERIFY(!keysOf(storeItemBody(s)).contains("market_sub"));
        // The reply still has the kind the state holds, so there is nothing to send again.
        QVERIFY(!marketSubNeedsResend(s, item));
        ItemRecord lost = item;
        lost.remove("market_sub");
        QVERIFY(marketSubNeedsResend(s, lost));
        // A kind means something only within a department. With none chosen it is not sent again,
        // even though the reply lacks it.
        s.marketDept.reset();
        QVERIFY(!marketSubNeedsResend(s, lost));
    }

    void specsFromJson_data() {
        QTest::addColumn<QByteArray>("specs");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("pack");
        QTest::addColumn<int>("extraPairs");
        QTest::addColumn<bool>("open");
        // With no details at all the unit starts as g and the section stays closed.
        QTest::newRow("none") << QByteArray() << ""
                              << "g"
                              << "" << 0 << false;
        // A number that is whole loses its decimals, so 250.0 is shown as 250. An amount saved as
        // text, two rows on, is taken as it stands.
        QTest::newRow("whole amount") << QByteArray(R"({"amount": 250.0, "unit": "ml"})") << "250"
                                      << "ml"
                                      << "" << 0 << true;
        QTest::newRow("half") << QByteArray(R"({"amount": 0.5})") << "0.5"
                              << "g"
                              << "" << 0 << true;
        QTest::newRow("text amount") << QByteArray(R"({"amount": "1.5"})") << "1.5"
                                     << "g"
                                     << "" << 0 << true;
        // A saved unit is kept even if it is not one of those offered, so saving again does not
        // change it. A unit without an amount does not open the section.
        QTest::newRow("unit not offered") << QByteArray(R"({"unit": "box"})") << ""
                                          << "box"
                                          << "" << 0 << false;
        // The 0 becomes the text "0", and text in the field is enough to open the section.
        QTest::newRow("pack of 0 opens") << QByteArray(R"({"pack": 0})") << ""
                                         << "g"
                                         << "0" << 0 << true;
        // Four entries, one of them usable: an extra must be an array holding a label and a value.
        // One label alone, an empty array and a bare text are passed over.
        QTest::newRow("short extra skipped")
            << QByteArray(R"({"extra": [["Screen"], ["Screen", "6.5 in"], [], "x"]})") << ""
            << "g"
            << "" << 1 << true;
        // The pair is read, so the count is 1, but a blank value does not count as filled in and
        // leaves the section closed.
        QTest::newRow("half a pair is closed")
            << QByteArray(R"({"extra": [["Screen", " "]]})") << ""
            << "g"
            << "" << 1 << false;
    }
    void specsFromJson() {
        QFETCH(QByteArray, specs);
        QFETCH(QString, amount);
        QFETCH(QString, unit);
        QFETCH(QString, pack);
        QFETCH(int, extraPairs);
        QFETCH(bool, open);
        // Empty bytes stand for an item with no details. Parsing them would give an empty object,
        // which is not the same input as no object.
        const ItemSpecs s = itemSpecsFromJson(
            specs.isEmpty() ? std::nullopt
                            : std::optional<QJsonObject>(QJsonDocument::fromJson(specs).object()));
        QCOMPARE(s.amount, amount);
        QCOMPARE(s.unit, unit);
        QCOMPARE(s.pack, pack);
        QCOMPARE(s.extra.size(), extraPairs);
        QCOMPARE(itemSpecsStartOpen(s), open);
    }

    void specsToJson() {
        ItemSpecs s;
        s.amount = " 500 ";
        s.unit = "box";
        // A pack that is not a number is sent as 0, while " 6 " further down is trimmed and sent
        // as the number 6.
        s.pack = "six";
        s.size = " XL ";
        // An extra needs both halves. Battery has no value and the last pair a blank label, so
        // only Screen is sent.
        s.extra = {{"Screen", "6.5\""}, {"Battery", ""}, {" ", "x"}};
        QJsonObject json = itemSpecsToJson(s);
        // The amount goes out as trimmed text, not as a number, unlike the pack.
        QCOMPARE(json["amount"].toString(), QString("500"));
        QCOMPARE(json["unit"].toString(), QString("box"));
        QCOMPARE(json["pack"].toInt(), 0);
        QCOMPARE(json["size"].toString(), QString("XL"));
        QCOMPARE(json["extra"].toArray(), QJsonArray({QJsonArray{"Screen", "6.5\""}}));
        s.pack = " 6 ";
        QCOMPARE(itemSpecsToJson(s)["pack"].toInt(), 6);
        // The round trip keeps what was saved.
        const ItemSpecs back = itemSpecsFromJson(itemSpecsToJson(s));
        // The pack left as a number and comes back as the text its field shows. One extra returns,
        // since the two unfinished pairs were never sent.
        QCOMPARE(back.pack, QString("6"));
        QCOMPARE(back.extra.size(), 1);
        QVERIFY(isSizeFirstDepartment(QString("kids")));
        QVERIFY(!isSizeFirstDepartment(QString("food")));
        // No department counts as not putting size first, so callers need not test for one
        // beforehand.
        QVERIFY(!isSizeFirstDepartment(std::nullopt));
    }
};

QTEST_MAIN(ItemEditorStateTest)
#include "item_editor_state_test.moc"
