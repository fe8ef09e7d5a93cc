// The service dialog's bodies, the services tab's groups and the ready list's entries.
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "core/i18n/translate.h"
#include "items/ready_list.h"
#include "items/service_body.h"

using namespace zamo;

namespace {

// Text that does not parse, or whose top level is not an object, comes back as an empty object. A
// typo in a fixture therefore shows up as missing fields in a later comparison, not as a parse
// error here.
QJsonObject objectOf(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// A ready list of two categories: one with a long name and variants, one of fasting food.
ReadyListState readyFixture() {
    // No test that expects "Teff (ጤፍ) 1 kg" sets a name mode itself, so the English-first form
    // comes from the language given here.
    ReadyListState state = readyListStateForLanguage("en");
    // Rows are numbered straight through the categories, and the tests address them by index: 0
    // Teff, 1 Lentils, 2 Salt, 3 Shiro. Adding or moving an item shifts those numbers. The three
    // Teff variants cover a missing price, a price of its own, and a price of 0 on a variant that
    // is already there.
    applyReadyReply(state, objectOf(R"({
        "vertical": "supermarket", "lists": ["supermarket"],
        "categories": [
          {"key": "staples", "en": "Staples of every kitchen in the whole of the city",
           "am": "መሰረታዊ", "fasting": false, "items": [
             {"name_en": "Teff", "name_am": "ጤፍ", "price_santim": 14000,
              "description": "White teff", "description_am": "ነጭ ጤፍ",
              "variants": [{"en": "1 kg", "am": "1 ኪሎ"},
                           {"en": "5 kg", "am": "5 ኪሎ", "price_santim": 68000},
                           {"en": "10 kg", "am": "10 ኪሎ", "price_santim": 0, "have": true}]},
             {"name_en": "Lentils", "name_am": "ምስር", "price_santim": 0},
             {"name_en": "Salt", "name_am": "ጨው", "price_santim": 2500, "have": true}]},
          {"key": "fasting", "en": "Fasting food", "am": "የጾም ምግብ", "fasting": true, "items": [
             {"name_en": "Shiro", "name_am": "ሽሮ", "price_santim": 12000}]}]})"));
    return state;
}

}  // namespace

// Qt Test finds the tests through the private slots. A slot with a twin ending in _data runs once
// per row of that twin, and QFETCH reads the columns by name, so a column and its QFETCH must
// agree in both name and type.
class ItemListsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setAppLanguage("en"); }

    void serviceBodies_data() {
        QTest::addColumn<QByteArray>("service");  // empty: a new service
        QTest::addColumn<QString>("price");       // empty: the one shown
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("minutes");      // 0: not picked
        QTest::addColumn<QByteArray>("body");  // empty: refused
        // Prices are typed in birr and sent in santim, 100 to the birr, so "50" becomes 5000. An
        // empty group is sent as null, while minutes that were not picked leave the key out
        // altogether.
        QTest::newRow("new, price only")
            << QByteArray() << "50"
            << "" << 0 << QByteArray(R"({"name": "Cut", "price_santim": 5000, "category": null})");
        QTest::newRow("new, 45 min, trimmed group")
            << QByteArray() << "50"
            << "  Hair " << 45
            << QByteArray(
                   R"({"name": "Cut", "price_santim": 5000, "category": "Hair", "minutes": 45})");
        // 12.345 birr is 1234.5 santim, and the half goes up to 1235.
        QTest::newRow("rounded to the santim")
            << QByteArray() << "12.345"
            << "" << 0 << QByteArray(R"({"name": "Cut", "price_santim": 1235, "category": null})");
        // A comma is not read as a thousands separator here, unlike in the ready list, where
        // "1,250" is accepted.
        QTest::newRow("a comma is refused") << QByteArray() << "1,500"
                                            << "" << 0 << QByteArray();
        QTest::newRow("zero is refused") << QByteArray() << "0"
                                         << "" << 0 << QByteArray();
        // 0.004 birr is 0.4 santim, which rounds to 0 and is refused just as a typed zero is.
        QTest::newRow("below a santim") << QByteArray() << "0.004"
                                        << "" << 0 << QByteArray();
        // The price column is empty, so the draft's own text is sent back: 150050 is shown as
        // "1500.50" and must return as 150050. The 35 minutes and the false "active" survive too,
        // and the id stays out of the body.
        QTest::newRow("existing, unchanged")
            << QByteArray(R"({"id": 4, "name": "Cut", "price_santim": 150050, "category": "Hair",
                              "minutes": 35, "active": false})")
            << ""
            << "Hair" << 0
            << QByteArray(R"({"name": "Cut", "price_santim": 150050, "category": "Hair",
                              "minutes": 35, "active": false})");
    }
    void serviceBodies() {
        QFETCH(QByteArray, service);
        QFETCH(QString, price);
        QFETCH(QString, group);
        QFETCH(int, minutes);
        QFETCH(QByteArray, body);
        ServiceDraft draft = serviceDraftFor(
            service.isEmpty() ? std::nullopt : std::optional<QJsonObject>(objectOf(service)));
        // The blanks around the name prove that it is trimmed, since the expected bodies hold
        // "Cut". An existing service keeps the name its draft was built with.
        if (service.isEmpty()) draft.nameText = " Cut ";
        if (!price.isEmpty()) draft.priceText = price;
        draft.groupText = group;
        // 0 leaves the draft's own length alone, which is none for a new service and 35 for the
        // existing one.
        if (minutes) draft.minutes = minutes;
        const std::optional<QJsonObject> sent = serviceBody(draft);
        // Whole objects are compared, so an extra key fails the row as surely as a missing one.
        if (body.isEmpty())
            QCOMPARE(sent, std::nullopt);
        else
            QCOMPARE(sent, std::optional<QJsonObject>(objectOf(body)));
    }

    void serviceDraftShowsThePrice() {
        // Santim are written with two decimals when there are some, and left off when the price is
        // whole birr.
        QCOMPARE(serviceDraftFor(objectOf(R"({"id": 1, "price_santim": 150050})")).priceText,
                 QString("1500.50"));
        QCOMPARE(serviceDraftFor(objectOf(R"({"id": 1, "price_santim": 150000})")).priceText,
                 QString("1500"));
        // A service that carries no "active" key counts as offered.
        QVERIFY(serviceDraftFor(objectOf(R"({"id": 1, "price_santim": 1})")).offered);
        // A stored length outside the eleven is one of the choices, in its place.
        QCOMPARE(serviceMinuteChoices(35).indexOf(35), 4);
        // 30 is already one of the eleven and must not be listed twice; with no stored length
        // nothing is added either.
        QCOMPARE(serviceMinuteChoices(30).size(), 11);
        QCOMPARE(serviceMinuteChoices(std::nullopt).size(), 11);
    }

    void groups() {
        // "Hair " and " hair" fall into one group because blanks and case are ignored. A missing
        // category and a null one share the nameless group. Groups stand in the order they first
        // appear, which puts the nameless one between Hair and Beard.
        const QList<QJsonObject> items = {objectOf(R"({"id": 1, "category": "Hair "})"),
                                          objectOf(R"({"id": 2})"),
                                          objectOf(R"({"id": 3, "category": " hair"})"),
                                          objectOf(R"({"id": 4, "category": "Beard"})"),
                                          objectOf(R"({"id": 5, "category": null})")};
        const QList<ItemGroup> g = groupItemsByCategory(items);
        QCOMPARE(g.size(), 3);
        QCOMPARE(g[0].name, QString("Hair"));
        QCOMPARE(g[0].items.size(), 2);
        QCOMPARE(g[1].name, QString());
        QCOMPARE(g[1].items.size(), 2);
        QCOMPARE(g[2].name, QString("Beard"));
        // The group suggestions keep each text as it was stored, blanks and case included, and
        // leave out services without a category.
        QCOMPARE(serviceGroups(items), QStringList({"Hair ", " hair", "Beard"}));
    }

    void readyNames() {
        const QJsonObject item = objectOf(R"({"name_en": "Doro Wot", "name_am": "ዶሮ ወጥ"})");
        QCOMPARE(readyItemName(item, "both_am"), QString("ዶሮ ወጥ (Doro Wot)"));
        QCOMPARE(readyItemName(item, "both_en"), QString("Doro Wot (ዶሮ ወጥ)"));
        QCOMPARE(readyItemName(item, "am"), QString("ዶሮ ወጥ"));
        QCOMPARE(readyItemName(item, "en"), QString("Doro Wot"));
        QCOMPARE(readyListStateForLanguage("am").nameMode, QString("both_am"));
        QCOMPARE(readyListPath(std::nullopt), QString("/catalog/ready"));
        // A bare & would end the value and start another query parameter, so it has to be encoded.
        QCOMPARE(readyListPath(QString("food&drink")),
                 QString("/catalog/ready?vertical=food%26drink"));
    }

    // Ticks: a `have` row or variant never ticks; hidden ticks still count and are sent.
    void ticks() {
        ReadyListState s = readyFixture();
        QCOMPARE(s.rows.size(), 4);
        // The first variant has no price and the third has 0; both fall back to the row's 14000.
        QCOMPARE(s.rows[0].variants[0].suggestedSantim, 14000);
        QCOMPARE(s.rows[0].variants[2].suggestedSantim, 14000);
        setRowTick(s.rows[0], true);
        // Teff has three variants, but 10 kg is marked `have`, so ticking the row gives two ticks.
        QCOMPARE(tickCount(s.rows[0]), 2);
        setRowTick(s.rows[2], true);
        QVERIFY(!isTicked(s.rows[2]));
        s.search = "shiro";
        QCOMPARE(matchingRows(s), QList<int>{3});
        tickAll(s);
        // The two Teff ticks hidden by the search plus the newly ticked Shiro make 3.
        QCOMPARE(totalTickCount(s), 3);
        QCOMPARE(s.openAll, std::optional<bool>(true));
        QCOMPARE(s.generation, 1);
        tickAll(s);  // all matching are ticked: untick them, the hidden ones stay
        QCOMPARE(totalTickCount(s), 2);
        s.search.clear();
        s.fastingOnly = true;
        QCOMPARE(matchingRows(s), QList<int>{3});
        s.fastingOnly = false;
        // Teff is fully ticked and Salt cannot be, so one call completes the category. The next
        // call finds everything selectable ticked and clears it.
        tickCategory(s, 0);  // Lentils is the selectable one still unticked
        QVERIFY(isTicked(s.rows[1]));
        tickCategory(s, 0);
        QCOMPARE(totalTickCount(s), 0);
        QVERIFY(hasFastingCategory(s));
    }

    void entries_data() {
        QTest::addColumn<QString>("lentilsPrice");
        QTest::addColumn<QByteArray>("lentils");  // empty: refused
        QTest::newRow("no price: 1 birr to check")
            << "" << QByteArray(R"j({"name": "Lentils (ምስር)", "price_santim": 100,
                                    "check": true, "category": "Staples of every kitchen in the whole of"})j");
        // The comma is dropped, so 1,250 birr becomes 125000 santim. A typed price carries no
        // "check" key.
        QTest::newRow("typed with a comma")
            << "1,250" << QByteArray(R"j({"name": "Lentils (ምስር)", "price_santim": 125000,
                                         "category": "Staples of every kitchen in the whole of"})j");
        QTest::newRow("typed half") << "12.5" << QByteArray(R"j({"name": "Lentils (ምስር)",
                                         "price_santim": 1250,
                                         "category": "Staples of every kitchen in the whole of"})j");
        // A typed zero is refused, although an empty field is accepted and sent as 100 santim to
        // check.
        QTest::newRow("zero") << "0" << QByteArray();
        QTest::newRow("letters") << "abc" << QByteArray();
    }
    void entries() {
        QFETCH(QString, lentilsPrice);
        QFETCH(QByteArray, lentils);
        ReadyListState s = readyFixture();
        // The fixture's category name is longer than 40 characters and is cut after "whole of",
        // which is the text the expected entries carry.
        QCOMPARE(readyCategoryLabel(s.categories[0], "en").size(), 40);
        setRowTick(s.rows[0], true);
        // The typed 700 replaces the suggested 68000 and gives 70000 without "check". The 1 kg
        // variant keeps its suggested 14000 and is therefore marked for checking.
        s.rows[0].variants[1].priceText = "700";
        setRowTick(s.rows[1], true);
        s.rows[1].priceText = lentilsPrice;
        const ReadyEntries e = readyEntries(s, "en");
        if (lentils.isEmpty()) {
            QCOMPARE(e.badPriceName, std::optional<QString>("Lentils (ምስር)"));
            return;
        }
        QCOMPARE(e.badPriceName, std::nullopt);
        QCOMPARE(e.services.size(), 3);
        const QJsonObject kilo = e.services[0].toObject();
        QCOMPARE(kilo["name"].toString(), QString("Teff (ጤፍ) 1 kg"));
        QCOMPARE(kilo["price_santim"].toInt(), 14000);
        QCOMPARE(kilo["check"].toBool(), true);
        QCOMPARE(kilo["description"].toString(), QString("White teff"));
        const QJsonObject five = e.services[1].toObject();
        QCOMPARE(five["price_santim"].toInt(), 70000);
        QVERIFY(!five.contains("check"));
        QCOMPARE(e.services[2].toObject(), objectOf(lentils));
    }

    void longNamesAreCut() {
        ReadyListState s = readyFixture();
        s.nameMode = "en";
        s.rows[1].item["name_en"] = QString(95, 'x');
        setRowTick(s.rows[1], true);
        QCOMPARE(readyEntries(s, "en").services[0].toObject()["name"].toString().size(), 80);
        // The Amharic list names the category in Amharic, and the description follows the names.
        s.nameMode = "am";
        setRowTick(s.rows[0], true);
        // Teff comes first although Lentils was ticked before it: entries follow the list's order,
        // not the order of ticking.
        const QJsonObject teff = readyEntries(s, "am").services[0].toObject();
        QCOMPARE(teff["category"].toString(), QString("መሰረታዊ"));
        QCOMPARE(teff["name"].toString(), QString("ጤፍ 1 ኪሎ"));
        QCOMPARE(teff["description"].toString(), QString("ነጭ ጤፍ"));
    }
};

QTEST_MAIN(ItemListsTest)
#include "item_lists_test.moc"
