// The item record's defaults, as every item screen reads them, and the auction's time left.
#include "items/item_record.h"

#include <QJsonDocument>
#include <QTest>

#include "core/i18n/translate.h"

using namespace zamo;

// Checks how the reader functions turn an item's JSON into values, and how a count of seconds
// becomes the auction's time text. The two _data() slots feed their rows one by one to the slot of
// the same name, so a new case is a new row. The app language is shared by all slots: it is
// English from the start, and the one slot that needs Amharic switches it and then switches back.
class ItemRecordTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setAppLanguage("en"); }

    void timeLeft_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "Ended";
        QTest::newRow("below zero") << qint64(-30) << "Ended";
        // Under an hour the seconds are dropped, but the text does not fall below 1m while time is
        // left: 1 s and 59 s both read 1m, and 3599 s is 59 full minutes.
        QTest::newRow("one second") << qint64(1) << "1m";
        QTest::newRow("59 s") << qint64(59) << "1m";
        QTest::newRow("3599 s") << qint64(3599) << "59m";
        QTest::newRow("one hour") << qint64(3600) << "1h 0m";
        QTest::newRow("86399 s") << qint64(86399) << "23h 59m";
        QTest::newRow("one day") << qint64(86400) << "1d 0h";
        // 90061 s is 86400 + 3600 + 61. From one day on, days and hours are shown and the last
        // minute is left out.
        QTest::newRow("90061 s") << qint64(90061) << "1d 1h";
    }
    void timeLeft() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(timeLeftText(seconds), text);
    }

    // What a sparse record reads as, and that nulls read as missing.
    void defaults_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("missing") << QByteArray(R"({"id": 4, "name": "Tea", "price_santim": 2000})");
        QTest::newRow("nulls") << QByteArray(
            R"({"id": 4, "name": "Tea", "price_santim": 2000, "category": null,
                "online": null, "stock": null, "sale_mode": null, "min_offer_santim": null,
                "needs_check": null, "options": null, "specs": null, "auction": null,
                "missing": null, "views_30d": null, "consign_id": null, "photos": null})");
    }
    void defaults() {
        QFETCH(QByteArray, json);
        const ItemRecord item = QJsonDocument::fromJson(json).object();
        QCOMPARE(itemId(item), std::optional<qint64>(4));
        QCOMPARE(itemCategory(item), std::nullopt);
        // The two readers part on a missing flag: the list takes it as not online, while the
        // editor starts with the switch on.
        QVERIFY(!itemListedOnline(item));
        QVERIFY(itemOnlineForEditor(item));
        QCOMPARE(itemStock(item), std::nullopt);
        QCOMPARE(itemSaleMode(item), QString("fixed"));
        QCOMPARE(itemMinOfferSantim(item), std::nullopt);
        QVERIFY(!itemNeedsCheck(item));
        QVERIFY(itemOptions(item).isEmpty());
        QCOMPARE(itemSpecs(item), std::nullopt);
        QVERIFY(!itemAuctionRunning(item));
        QVERIFY(itemMissesNothing(item));
        QCOMPARE(itemViews30d(item), 0);
        QVERIFY(!itemIsConsigned(item));
        QVERIFY(itemPhotos(item).isEmpty());
    }

    void storedValues() {
        const ItemRecord item = QJsonDocument::fromJson(R"({
            "id": 9, "name": "Shampoo", "price_santim": 22000, "category": "Care",
            "online": false, "stock": 0, "sale_mode": "offer", "min_offer_santim": 18000,
            "needs_check": true, "auction": {"running": true, "seconds_left": 30},
            "missing": ["photo"], "consign_id": 3, "specs": {"amount": "250"}
        })")
                                    .object();
        QVERIFY(!itemListedOnline(item));
        // A stored false beats the editor's default of on, so here both readers agree.
        QVERIFY(!itemOnlineForEditor(item));
        // A stock of 0 is sold out, not "not counted".
        QCOMPARE(itemStock(item), std::optional<qint64>(0));
        QCOMPARE(itemSaleMode(item), QString("offer"));
        QCOMPARE(itemMinOfferSantim(item), std::optional<qint64>(18000));
        QVERIFY(itemNeedsCheck(item));
        QVERIFY(itemAuctionRunning(item));
        QVERIFY(!itemMissesNothing(item));
        QVERIFY(itemIsConsigned(item));
        QCOMPARE(itemSpecs(item)->value("amount").toString(), QString("250"));
        // A running flag other than true is no running auction.
        QVERIFY(!itemAuctionRunning(QJsonObject{{"auction", QJsonObject{{"running", 1}}}}));
    }

    void amharicTimeLeft() {
        setAppLanguage("am");
        // The same 90061 s as in the English table, so the two languages must cut the time at the
        // same units.
        QCOMPARE(timeLeftText(90061), QString("1 ቀን 1 ሰዓት"));
        QCOMPARE(timeLeftText(0), QString("አልቋል"));
        setAppLanguage("en");
    }
};

QTEST_MAIN(ItemRecordTest)
#include "item_record_test.moc"
