// The settings store's typed values and start-up's restore of the session.
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "core/api/api_session.h"
#include "core/calendar/calendar_settings.h"
#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/startup/start_app.h"
#include "core/theme/theme_controller.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"

using namespace zamo;

namespace {

// Remembers which secrets were asked for.
class CountingSecureStore : public MemorySecureStore {
public:
    // Not a coroutine itself: the key is noted at the moment of the call, before the returned task
    // is awaited, and a read that finds nothing is noted too.
    QCoro::Task<std::optional<QString>> read(QString key) override {
        asked << key;
        return MemorySecureStore::read(key);
    }
    // Keeps call order and repeats, so comparing it with a whole list also catches a swapped or
    // doubled read.
    QStringList asked;
};

}  // namespace

// The store, secure store, session and language used here are process-wide. A test writes the
// stored state first, then awaits prepareApp() or restoreSignIn(), and at last reads the result
// through api().signIn() and the other globals. Values stored after the restore would not be seen
// by it.
class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // what an earlier one stored.
    void init() {
        sandbox_ = std::make_unique<test::SettingsSandbox>();
        SettingsStore::useFile(sandbox_->settingsFile());
        auto store = std::make_unique<MemorySecureStore>();
        // The plain pointer has to be taken before the move, which leaves the local unique_ptr
        // empty. Tests use it to plant secrets; the platform layer owns the object.
        secure_ = store.get();
        platform::setSecureStore(std::move(store));
        ApiSession::resetInstance();
        // connectedTillRestoresWithoutToken leaves English on. Setting Amharic here keeps the
        // language a test starts with independent of the order they run in.
        setAppLanguage("am");
    }

    // Writes text, number, flag, object and array through the shared store and reads them back
    // through another one, so a value held just in memory would not pass.
    void storeKeepsTypes() {
        auto& s = SettingsStore::shared();
        s.setText("baseUrl", "http://x/y");
        s.setNumber("shopId", 42);
        s.setFlag("calHolidays", false);
        s.setJson("shopCache", QJsonObject{{"shop", QJsonObject{{"name", "Abebe"}}}});
        s.setJson("offlineSales", QJsonArray{1, "two"});
        s.setText("acImg:https://cdn/x/y.png", "AAAA");

        // A second store on the same file reads what the first wrote.
        SettingsStore again(sandbox_->settingsFile());
        // Comparing with a filled optional also fails when the key is absent, which a bare value
        // with a default could hide.
        QCOMPARE(again.text("baseUrl"), std::optional<QString>("http://x/y"));
        QCOMPARE(again.number("shopId"), std::optional<qint64>(42));
        // The flag is stored as false on purpose: a stored false must stay different from a flag
        // that was never set.
        QCOMPARE(again.flag("calHolidays"), std::optional<bool>(false));
        QCOMPARE(again.json("shopCache")->toObject()["shop"].toObject()["name"].toString(),
                 "Abebe");
        QCOMPARE(again.json("offlineSales")->toArray().size(), 2);
        QCOMPARE(again.text("acImg:https://cdn/x/y.png"), std::optional<QString>("AAAA"));
        QVERIFY(again.keys().contains("acImg:https://cdn/x/y.png"));
        // An absent key gives an empty optional. That is separate from a key holding another type,
        // which throws.
        QVERIFY(!again.text("missing"));
    }

    // What an INI file treats specially ("/" and "\\" in keys, "," "@" ";" quotes,
    // line breaks and edge spaces in values) comes back as it was written.
    void textsRoundTrip_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Stored empty text must come back as a present value, not as a missing key. QString
        // treats null and empty as equal, so this row does not tell those two apart.
        QTest::newRow("empty value") << "baseUrl" << QString();
        QTest::newRow("spaces only") << "v1" << QString("  ");
        QTest::newRow("commas") << "v2" << QString("a,b,c");
        // Qt's INI format uses a leading "@" to mark encoded values, so plain text that looks like
        // one must not be decoded. The doubled backslash makes this a backslash and a zero, not a
        // NUL character.
        QTest::newRow("at sign first") << "v3" << QString("@Variant(\\0)");
        QTest::newRow("quotes and semicolon") << "v4" << QString("\"x\"; y=z");
        QTest::newRow("line breaks") << "v5" << QString("one\ntwo\r\n");
        QTest::newRow("edge spaces") << "v6" << QString(" lead and trail ");
        QTest::newRow("amharic and emoji") << "v7" << QStringLiteral("ሰላም 🙂");
        QTest::newRow("picture address key")
            << "acImg:https://cdn.example/a/b.png?w=1&h=2#x" << QString("AA");
        QTest::newRow("back slash key") << "a\\b" << QString("1");
        QTest::newRow("percent key") << "50%" << QString("1");
        QTest::newRow("ethiopic key") << QStringLiteral("guide_ሰላም") << QString("1");
        QTest::newRow("spaced key") << " key with spaces " << QString("1");
    }
    // Each row goes through twice: as text under the row's own key, and as a member of a JSON
    // object, where key and value need JSON escaping as well. No row uses the key "j", so the two
    // writes never overwrite each other.
    void textsRoundTrip() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        SettingsStore::shared().setText(key, value);
        SettingsStore::shared().setJson("j", QJsonObject{{key, value}});
        SettingsStore again(sandbox_->settingsFile());
        QCOMPARE(again.text(key), std::optional<QString>(value));
        QCOMPARE(again.json("j")->toObject().value(key).toString(), value);
        QVERIFY(again.keys().contains(key));
    }

    // Reads do not convert: the text "12" is not taken as the number 12, nor the number 1 as the
    // text "1". Text that is no JSON throws too, instead of giving an empty value.
    void readOfAnotherTypeIsAnError() {
        auto& s = SettingsStore::shared();
        s.setText("shopId", "12");
        QVERIFY_THROWS_EXCEPTION(SettingsTypeError, s.number("shopId"));
        s.setNumber("lang", 1);
        QVERIFY_THROWS_EXCEPTION(SettingsTypeError, s.text("lang"));
        s.setText("bizTypes", "not json");
        QVERIFY_THROWS_EXCEPTION(SettingsTypeError, s.json("bizTypes"));
    }

    void clearRemovesEverything() {
        auto& s = SettingsStore::shared();
        s.setText("baseUrl", "a");
        s.setFlag("fingerprintAsked", true);
        s.clear();
        QVERIFY(s.keys().isEmpty());
    }

    void everyKeyIsListedOnce() {
        QSet<QString> names;
        for (const auto& k : keys::fixedKeys) names.insert(QLatin1String(k.name));
        // A set drops repeats, so the sizes agree only when all names differ. Two entries sharing
        // a name would share one stored value.
        QCOMPARE(names.size(), int(keys::fixedKeys.size()));
    }

    // Pins what start-up leaves behind for an empty store. Address and role are empty texts, while
    // shop and token are absent optionals, so callers test them differently.
    void nothingStored() {
        test::wait(prepareApp());
        const SignInState& s = api().signIn();
        QCOMPARE(s.baseUrl, QString());
        QVERIFY(!s.shopId);
        QCOMPARE(s.vertical, "barbershop");
        QVERIFY(!s.token);
        QCOMPARE(s.role, QString());
        QCOMPARE(appLanguage(), "am");
        QCOMPARE(calendarSettings().value().mainCalendar, "gregorian");
        QCOMPARE(calendarSettings().value().secondCalendar, "ethiopian");
        QVERIFY(calendarSettings().value().showHolidays);
        QCOMPARE(ThemeController::instance().paletteKey(), "green");
        QCOMPARE(ThemeController::instance().mode(), "system");
        // An unknown business type falls back to the same "barbershop" that an unset vertical
        // gets.
        QCOMPARE(businessTypeFor(QStringLiteral("nothing-like-it")).key, "barbershop");
        // Bilingual records follow the language start-up loaded.
        QCOMPARE(paletteName(themePalettes().back()), themePalettes().back().nameAm);
    }

    // Server, shop and vertical come back although no token exists: they do not depend on anyone
    // being signed in.
    void connectedTillRestoresWithoutToken() {
        auto& store = SettingsStore::shared();
        store.setText(keys::baseUrl, "https://shop.example");
        store.setNumber(keys::shopId, 7);
        store.setText(keys::vertical, "cafe");
        store.setText(keys::lang, "en");
        test::wait(prepareApp());
        QCOMPARE(api().signIn().baseUrl, "https://shop.example");
        QCOMPARE(api().signIn().shopId, std::optional<qint64>(7));
        QCOMPARE(api().signIn().vertical, "cafe");
        QVERIFY(!api().signIn().token);
        QCOMPARE(appLanguage(), "en");
    }

    // The address is replaced in the session and in the store, so the next start reads the new
    // address directly.
    void legacyServerMovesToDefault() {
        SettingsStore::shared().setText(keys::baseUrl, "https://" + legacyServerHost() + "/api");
        test::wait(restoreSignIn(api()));
        QCOMPARE(api().signIn().baseUrl, defaultServerAddress());
        QCOMPARE(SettingsStore::shared().text(keys::baseUrl), defaultServerAddress());
    }

    // A token and its record count only together. Here each person has one half, so the test also
    // shows that a courier's token is not joined to a staff record.
    void halfPairsAreNotRestored() {
        auto& store = SettingsStore::shared();
        secure_->values.insert(keys::secureCourierToken, "c-token");    // no courierInfo
        store.setJson(keys::staffInfo, QJsonObject{{"name", "Sara"}});  // no staffToken
        test::wait(restoreSignIn(api()));
        QVERIFY(!api().signIn().token);
        QVERIFY(!api().signIn().courierInfo);
        QVERIFY(!api().signIn().staffInfo);
        QCOMPARE(api().signIn().role, QString());
    }

    // With both pairs complete, the staff pair supplies token, role, name and vertical. The
    // courier's record is still loaded beside it, so a set courierInfo does not prove that the
    // role is "courier".
    void staffPairWinsOverCourierPair() {
        auto& store = SettingsStore::shared();
        secure_->values.insert(keys::secureCourierToken, "c-token");
        store.setJson(keys::courierInfo, QJsonObject{{"name", "Dawit"}});
        secure_->values.insert(keys::secureStaffToken, "s-token");
        store.setJson(keys::staffInfo, QJsonObject{{"name", "Sara"}, {"vertical", "salon"}});
        test::wait(restoreSignIn(api()));
        QCOMPARE(api().signIn().token, std::optional<QString>("s-token"));
        QCOMPARE(api().signIn().role, "staff");
        QCOMPARE(api().signIn().displayName, "Sara");
        QCOMPARE(api().signIn().vertical, "salon");
        QVERIFY(api().signIn().courierInfo);
        QCOMPARE(api().signIn().courierInfo->value("name").toString(), "Dawit");
    }

    void courierAlone() {
        secure_->values.insert(keys::secureCourierToken, "c-token");
        SettingsStore::shared().setJson(keys::courierInfo, QJsonObject{{"name", "Dawit"}});
        test::wait(restoreSignIn(api()));
        QCOMPARE(api().signIn().role, "courier");
        QCOMPARE(api().signIn().displayName, "Dawit");
        // This record names no vertical, so the default stays; the staff record in the test above
        // carries "salon" and changes it.
        QCOMPARE(api().signIn().vertical, "barbershop");
    }

    // The keychain can take seconds to answer; start-up asks it only for a
    // token whose record is stored, so an owner's or cashier's till never waits.
    void secureStoreAskedOnlyForStoredRecords_data() {
        QTest::addColumn<bool>("courier");
        QTest::addColumn<bool>("staff");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("till") << false << false << QStringList();
        QTest::newRow("courier") << true << false << QStringList{keys::secureCourierToken};
        QTest::newRow("staff") << false << true << QStringList{keys::secureStaffToken};
        // The expected list is ordered: the courier's token is read before the staff one, although
        // staff wins afterwards.
        QTest::newRow("both") << true << true
                              << QStringList{keys::secureCourierToken, keys::secureStaffToken};
    }
    // Both tokens are present in every row, so what gets asked for can depend only on the records.
    // In the "till" row neither is read and the session stays without a token.
    void secureStoreAskedOnlyForStoredRecords() {
        QFETCH(bool, courier);
        QFETCH(bool, staff);
        QFETCH(QStringList, asked);
        auto counting = std::make_unique<CountingSecureStore>();
        // This store takes the place of the one init() installed, so the test reaches it through
        // its own pointer and not through secure_.
        CountingSecureStore* secure = counting.get();
        secure->values.insert(keys::secureCourierToken, "c-token");
        secure->values.insert(keys::secureStaffToken, "s-token");
        platform::setSecureStore(std::move(counting));
        auto& store = SettingsStore::shared();
        store.setText(keys::baseUrl, "https://shop.example");
        store.setNumber(keys::shopId, 7);
        if (courier) store.setJson(keys::courierInfo, QJsonObject{{"name", "Dawit"}});
        if (staff) store.setJson(keys::staffInfo, QJsonObject{{"name", "Sara"}});
        test::wait(restoreSignIn(api()));
        QCOMPARE(secure->asked, asked);
        // Staff is tested first to match the restore: in the "both" row the role is "staff".
        const QString role = staff ? "staff" : courier ? "courier" : "";
        QCOMPARE(api().signIn().role, role);
        QCOMPARE(api().signIn().token.has_value(), courier || staff);
    }

    // The token is in the map but the store reports itself unavailable. The restore has to finish
    // without a token even though the staff record is stored.
    void noSecureStoreMeansLogInAgain() {
        secure_->values.insert(keys::secureStaffToken, "s-token");
        secure_->available = false;
        SettingsStore::shared().setJson(keys::staffInfo, QJsonObject{{"name", "Sara"}});
        test::wait(restoreSignIn(api()));
        QVERIFY(!api().signIn().token);
    }

    // Loads the staff sign-in, makes the session save, then searches the raw bytes of the file, so
    // a token stored under any key as plain text would show.
    void tokensNeverReachTheSettingsFile() {
        secure_->values.insert(keys::secureStaffToken, "s-token-secret");
        SettingsStore::shared().setJson(keys::staffInfo, QJsonObject{{"name", "Sara"}});
        test::wait(prepareApp());
        api().saveServerAndShop();
        QVERIFY(!sandbox_->storedBytes().contains("s-token-secret"));
    }

private:
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    // Not owned. init() points it at a new store each time.
    MemorySecureStore* secure_ = nullptr;
};

// The tests need no window, so the guiless main is enough. The moc include after it is required
// because a Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(StartupTest)
#include "startup_test.moc"
