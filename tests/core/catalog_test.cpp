// The business-type catalogue: the built-in list, the server's catalogue on top
// of it, and loading it from the cache and the server.
#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_session.h"
#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"

using namespace zamo;

namespace {

// Keeps the list's order and repeats any duplicate, so comparing two results checks membership and
// order at once.
QStringList keysOf(const QList<BusinessType>& types) {
    QStringList out;
    for (const BusinessType& t : types) out << t.key;
    return out;
}

// Builds one entry in the server's form. The names are derived from the key, so custom("florist")
// has the Amharic name "florist am", and the icon, colour and words are fixed. With no kind the
// field is left out altogether instead of being written empty.
QJsonObject custom(const QString& key, const QString& kind = {}) {
    QJsonObject t{{"key", key},        {"en", key + " en"},     {"am", key + " am"},
                  {"icon", "flower"},  {"color", "#AA3377"},    {"worker_en", "Florist"},
                  {"worker_am", "ሻጭ"}, {"items_en", "Bunches"}, {"items_am", "እቅፎች"}};
    if (!kind.isEmpty()) t.insert("kind", kind);
    return t;
}

// The "custom" and "off" fields are written even when empty. The bot has three forms: Undefined
// leaves the field out, QJsonValue::Null writes an explicit null, and a string writes the name.
QJsonObject catalogueOf(const QJsonArray& customs, const QJsonArray& off = {},
                        const QJsonValue& bot = QJsonValue::Undefined) {
    QJsonObject c{{"custom", customs}, {"off", off}};
    if (!bot.isUndefined()) c.insert("bot", bot);
    return c;
}

}  // namespace

// The catalogue, the API session and the shared settings store outlive a single test function, so
// init() resets what the tests change. Tests that check what was saved open a second SettingsStore
// on the sandbox's file instead of asking the shared one.
class CatalogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so the rows of
    // a table do not see each other's catalogue either.
    void init() {
        // The new sandbox is built before the assignment lets go of the previous one.
        sandbox_ = test::freshDevice();
        api().attemptTimeout = std::chrono::milliseconds(2000);
        // An empty object brings the shared instance back to the built-in types, a rule that
        // emptyCatalogueGivesTheBuiltIns checks on its own.
        applyBusinessTypeCatalog({});
        // Some tests switch to Amharic and do not switch back; the English words expected
        // elsewhere depend on this line.
        setAppLanguage("en");
    }

    void builtInListIsTheTwentyFourTypes() {
        const QList<BusinessType>& types = builtinBusinessTypes();
        QCOMPARE(types.size(), 24);
        QCOMPARE(types.first().key, QString("barbershop"));
        QCOMPARE(types.at(22).key, QString("seller"));
        QCOMPARE(types.last().key, QString("other"));
        // A set drops duplicates, so the two size checks after the loop fail as soon as two rows
        // share a key or an icon.
        QSet<QString> keys, icons;
        for (const BusinessType& t : types) {
            keys << t.key;
            icons << t.icon;
            QVERIFY2(!t.nameEn.isEmpty() && !t.nameAm.isEmpty() && !t.staffWordAm.isEmpty() &&
                         !t.itemsWordAm.isEmpty() && !t.blurbAm.isEmpty(),
                     qPrintable(t.key));
            // fromRgba takes the alpha from the top byte. A table colour written as 0x2E7D6B
            // without a leading FF would have alpha 0 and draw as nothing.
            QCOMPARE(QColor::fromRgba(t.color).alpha(), 255);
            QVERIFY2(!iconGlyph(t.icon).isEmpty(), qPrintable(t.icon));
        }
        QCOMPARE(keys.size(), 24);
        QCOMPARE(icons.size(), 24);  // each row its own icon
        const BusinessType real = businessTypeFor("real_estate");
        QCOMPARE(real.staffWordEn, QString("Agent"));
        QCOMPARE(real.itemsWordAm, QString("ቤቶችና ንብረቶች"));
        QCOMPARE(QColor::fromRgba(real.color), QColor("#2E7D6B"));
        QCOMPARE(businessTypeFor("cafe").nameEn, QString("Café"));
        QCOMPARE(businessTypeFor("cafe").icon, QString("coffee"));
        QCOMPARE(iconGlyph("scissors"), QString("✂"));
        for (const QString& key : customIconKeys()) QVERIFY(!iconGlyph(key).isEmpty());
        // An icon name that is not known gives the store glyph, not an empty string.
        QCOMPARE(iconGlyph("no-such-icon"), iconGlyph("store"));
    }

    void unknownVerticalShowsTheFirstType() {
        QCOMPARE(businessTypeFor("gone_custom").key, QString("barbershop"));
        // Called without an argument, businessTypeFor() looks up the session's vertical, and
        // staffWord() follows the same path, so both land on the first type here.
        api().setVertical("gone_custom");
        QCOMPARE(businessTypeFor().key, QString("barbershop"));
        QCOMPARE(staffWord(), QString("Barber"));
    }

    void customTypesGoBeforeTheLastTwoInOrder() {
        applyBusinessTypeCatalog(
            catalogueOf({custom("florist", "retail"), custom("juice", "food")}));
        const QStringList keys = keysOf(BusinessTypeCatalog::instance().types());
        QCOMPARE(keys.size(), 26);
        // Among the built-ins real_estate is at index 21 and seller at 22. The two custom types
        // take 22 and 23 in the order they were sent, which moves seller to 24 and other to 25.
        QCOMPARE(keys.mid(21), QStringList({"real_estate", "florist", "juice", "seller", "other"}));
        QVERIFY(isRetail("florist"));
        QVERIFY(!isFood("florist"));
        QVERIFY(isFood("juice"));
        // Applying custom kinds must leave the kinds of the built-in types as they were.
        QVERIFY(isFood("cafe") && isRetail("seller") && !isRetail("barbershop"));

        const BusinessType florist = businessTypeFor("florist");
        QCOMPARE(florist.nameAm, QString("florist am"));
        QCOMPARE(florist.icon, QString("flower"));
        QCOMPARE(QColor::fromRgba(florist.color), QColor("#AA3377"));
        QCOMPARE(florist.staffWordEn, QString("Florist"));
    }

    // The value is passed as QJsonValue, not as text, so that the last row can stand for a field
    // that is absent.
    void customColour_data() {
        QTest::addColumn<QJsonValue>("color");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("with #") << QJsonValue("#1B6E5A") << QColor("#1B6E5A");
        QTest::newRow("without #, lower case") << QJsonValue("b4457a") << QColor("#B4457A");
        // Eight digits are read as one number and masked: FF2E7D6B keeps 2E7D6B, so a leading
        // alpha byte has no effect.
        QTest::newRow("more than six digits: low 24 bits")
            << QJsonValue("FF2E7D6B") << QColor("#2E7D6B");
        // The digits are a number, not a CSS short form: AB is 171, which lands in the blue byte.
        QTest::newRow("short: a small number") << QJsonValue("#AB") << QColor("#0000AB");
        QTest::newRow("colour word") << QJsonValue("teal") << QColor("#55606B");
        // One wrong character refuses the whole value. Reading only the valid start, 12345, would
        // have given #012345 instead of the grey used for unreadable colours.
        QTest::newRow("hex with junk") << QJsonValue("#12345G") << QColor("#55606B");
        QTest::newRow("only #") << QJsonValue("#") << QColor("#55606B");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QColor("#55606B");
    }
    void customColour() {
        QFETCH(QJsonValue, color);
        QFETCH(QColor, expected);
        // The helper puts in a colour of its own, so it is taken out first; otherwise the
        // "missing" row would be tested with #AA3377.
        QJsonObject t = custom("x");
        t.remove("color");
        if (!color.isUndefined()) t.insert("color", color);
        applyBusinessTypeCatalog(catalogueOf({t}));
        QCOMPARE(QColor::fromRgba(businessTypeFor("x").color), expected);
        QCOMPARE(QColor::fromRgba(businessTypeFor("x").color).alpha(), 255);
    }

    void customTypeWithoutWordsTakesOurs() {
        setAppLanguage("am");
        // Two of the four entries are objects with a key. The string and the number are skipped
        // without losing their neighbours, which gives 24 + 2 = 26 types.
        applyBusinessTypeCatalog(catalogueOf(
            {QJsonObject{{"key", "tailor"}, {"en", "Tailor"}, {"am", "ልብስ ሰፊ"}, {"icon", "rocket"}},
             QJsonObject{{"key", "blank"}, {"worker_en", ""}}, QJsonValue("not a map"), 7}));
        QCOMPARE(BusinessTypeCatalog::instance().types().size(), 26);
        const BusinessType t = businessTypeFor("tailor");
        QCOMPARE(t.staffWordEn, QString("Staff"));
        QCOMPARE(localStaffWord(t), QString("ሠራተኛ"));
        QCOMPARE(t.itemsWordEn, QString("Products"));
        QCOMPARE(localItemsWord(t), QString("ዕቃዎች"));
        // The entry brings no blurb, and unlike the staff and items words it gets no substitute.
        QCOMPARE(localTypeBlurb(t), QString());
        QCOMPARE(localTypeName(t), QString("ልብስ ሰፊ"));
        QCOMPARE(t.icon, QString("store"));  // not one of the custom icon keys
        // An empty word counts as missing, so "worker_en": "" gives the same result as leaving the
        // field out.
        QCOMPARE(businessTypeFor("blank").staffWordEn, QString("Staff"));
        QVERIFY(!isRetail("tailor") && !isFood("tailor"));
    }

    void emptyCatalogueGivesTheBuiltIns() {
        // Fills all three parts first, custom types, hidden keys and bot, so that the empty object
        // has something to clear in each.
        applyBusinessTypeCatalog(catalogueOf({custom("florist")}, {"cafe"}, "zamo_bot"));
        applyBusinessTypeCatalog(QJsonObject{});
        QCOMPARE(keysOf(BusinessTypeCatalog::instance().types()), keysOf(builtinBusinessTypes()));
        QVERIFY(BusinessTypeCatalog::instance().hiddenKeys().isEmpty());
        QCOMPARE(botName(), QString());
        // These counts cover the built-in types alone; a custom key left over from the first call
        // with a kind would raise them.
        QCOMPARE(BusinessTypeCatalog::instance().retailKeys().size(), 18);
        QCOMPARE(BusinessTypeCatalog::instance().foodKeys().size(), 2);
    }

    void applyingTwiceGivesTheSameList() {
        const QJsonObject c = catalogueOf({custom("florist", "retail"), custom("juice", "food")});
        // Created after init() has applied its empty catalogue, so that emission is not among the
        // two counted below.
        QSignalSpy changed(&BusinessTypeCatalog::instance(), &BusinessTypeCatalog::changed);
        applyBusinessTypeCatalog(c);
        const QStringList once = keysOf(BusinessTypeCatalog::instance().types());
        applyBusinessTypeCatalog(c);
        // The list is built afresh from the built-ins on each call. Appending to the current list
        // would show florist and juice twice here.
        QCOMPARE(keysOf(BusinessTypeCatalog::instance().types()), once);
        QCOMPARE(changed.count(), 2);  // screens already shown refresh each time
    }

    void hiddenTypesAndBot() {
        applyBusinessTypeCatalog(catalogueOf({}, {"cafe", "pharmacy"}, "zamo_types_bot"));
        QVERIFY(isHidden("cafe"));
        QVERIFY(isHidden("pharmacy"));
        QVERIFY(!isHidden("barbershop"));
        QCOMPARE(botName(), QString("zamo_types_bot"));
        // Hidden types stay known, so a business of that type still shows right.
        QCOMPARE(businessTypeFor("cafe").key, QString("cafe"));

        // An explicit null clears the name set just before, the same as a missing field does.
        applyBusinessTypeCatalog(catalogueOf({}, {}, QJsonValue::Null));
        QCOMPARE(botName(), QString());
    }

    void pickerLeavesOutSellerAndCarParts() {
        applyBusinessTypeCatalog(catalogueOf({custom("florist")}));
        const QStringList keys = keysOf(businessTypesForPicker());
        // 24 built-in types and one custom make 25; seller and auto_parts are left out, so 23
        // remain.
        QCOMPARE(keys.size(), 23);
        QVERIFY(!keys.contains("seller") && !keys.contains("auto_parts"));
        QVERIFY(keys.contains("florist") && keys.contains("other"));
    }

    void wordsFollowTheLanguage() {
        api().setVertical("cafe");
        QCOMPARE(staffWord(), QString("Waiter"));
        QCOMPARE(itemsWord(), QString("Menu"));
        QCOMPARE(localTypeName(businessTypeFor()), QString("Café"));
        // The vertical is not set again: the words are looked up in the current language at each
        // call, not stored when the vertical is chosen.
        setAppLanguage("am");
        QCOMPARE(staffWord(), QString("አስተናጋጅ"));
        QCOMPARE(itemsWord(), QString("ሜኑ"));
        QCOMPARE(localTypeBlurb(businessTypeFor()), QString("ቡና፣ ሻይ፣ ኬክ"));
    }

    void loadAppliesTheCacheThenTheServersReply() {
        SettingsStore::shared().setJson(keys::bizTypes, catalogueOf({custom("cached")}));
        test::FakeServer server;
        const QJsonObject fresh = catalogueOf({custom("fresh", "food")}, {"salon"}, "bot_x");
        server.on("GET", "/catalog/types", test::FakeReply::json(200, fresh));
        api().setBaseUrl(server.baseUrl());

        test::wait(loadBusinessTypes(false));  // start-up's first pass: the cache only
        // Finding the cached type shows that the first pass applied the stored copy; the zero
        // count shows that it did so without a request.
        QCOMPARE(businessTypeFor("cached").key, QString("cached"));
        QCOMPARE(server.count("GET", "/catalog/types"), 0);

        test::wait(loadBusinessTypes(true));
        QCOMPARE(server.count("GET", "/catalog/types"), 1);
        // The reply replaces the cached catalogue and is not merged with it, so the cached key has
        // become unknown and falls back to the first type.
        QCOMPARE(businessTypeFor("cached").key, QString("barbershop"));  // gone from the server
        QCOMPARE(businessTypeFor("fresh").key, QString("fresh"));
        QVERIFY(isFood("fresh") && isHidden("salon"));
        QCOMPARE(botName(), QString("bot_x"));
        // A second store reads the file itself, so the reply must already be on disk when the
        // load's task ends.
        SettingsStore again(sandbox_->settingsFile());
        QCOMPARE(again.json(keys::bizTypes)->toObject(), fresh);
    }

    void withoutAServerOnlyTheCacheCounts() {
        SettingsStore::shared().setJson(keys::bizTypes, catalogueOf({custom("cached")}));
        // With an empty base URL there is nowhere to send the request, even though the load is
        // asked to refresh. It must still end, with the cache applied.
        api().setBaseUrl(QString());
        test::wait(loadBusinessTypes(true));
        QCOMPARE(businessTypeFor("cached").key, QString("cached"));
    }

    void serverFailureKeepsWhatWasKnown_data() {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<int>("failure");  // 0 unreachable, 1 status 500, 2 broken reply, 3 a list
        QTest::newRow("unreachable, no cache") << false << 0;
        QTest::newRow("status 500, cache") << true << 1;
        QTest::newRow("broken reply, cache") << true << 2;
        // The reply is valid JSON with status 200 and still not a catalogue, so the status alone
        // must not decide whether the cache is overwritten.
        QTest::newRow("not an object, cache") << true << 3;
    }
    void serverFailureKeepsWhatWasKnown() {
        QFETCH(bool, cached);
        QFETCH(int, failure);
        const QJsonObject cache = catalogueOf({custom("cached")});
        if (cached) SettingsStore::shared().setJson(keys::bizTypes, cache);
        test::FakeServer server;
        if (failure == 1) server.on("GET", "/catalog/types", test::FakeReply::json(500, {}));
        if (failure == 2) server.on("GET", "/catalog/types", test::FakeReply::cutShort());
        if (failure == 3)
            server.on("GET", "/catalog/types", test::FakeReply::json(200, QJsonArray{1, 2}));
        api().setBaseUrl(server.baseUrl());
        // The address is read while the server still listens and the port is closed afterwards, so
        // the request goes to a real address where nobody answers.
        if (failure == 0) server.stopListening();

        test::wait(loadBusinessTypes(true));  // never throws
        // The cached catalogue holds one custom type, hence 24 + 1.
        const int expected = cached ? 25 : 24;
        QCOMPARE(BusinessTypeCatalog::instance().types().size(), expected);
        // A failed refresh must leave the stored copy exactly as it was, and must not create the
        // key where there was none.
        SettingsStore again(sandbox_->settingsFile());
        if (cached)
            QCOMPARE(again.json(keys::bizTypes)->toObject(), cache);
        else
            QVERIFY(!again.contains(keys::bizTypes));
    }

    // A damaged cached copy must not block the refresh that would replace it.
    void damagedCacheIsReplacedByTheRefresh() {
        // Stored as raw text, so the later read of this key as JSON meets something that does not
        // parse.
        SettingsStore::shared().setText(keys::bizTypes, "{not json");
        test::FakeServer server;
        const QJsonObject fresh = catalogueOf({custom("fresh")});
        server.on("GET", "/catalog/types", test::FakeReply::json(200, fresh));
        api().setBaseUrl(server.baseUrl());
        test::wait(loadBusinessTypes(true));
        QCOMPARE(businessTypeFor("fresh").key, QString("fresh"));
        SettingsStore again(sandbox_->settingsFile());
        QCOMPARE(again.json(keys::bizTypes)->toObject(), fresh);
    }

private:
    // Held for the whole test function, because the tests ask it for the settings file's path
    // after the load has ended.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
};

// A QCoreApplication is enough here: the tests need an event loop for the network and the tasks,
// but create no widgets.
QTEST_GUILESS_MAIN(CatalogTest)
#include "catalog_test.moc"
