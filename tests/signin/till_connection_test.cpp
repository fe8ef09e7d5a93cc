// Connecting a till, its login list with the device's copy, and log-out.
#include "signin/till/till_connection.h"

#include <QJsonArray>
#include <QTest>

#include "signin/till/owner_login.h"
#include "signin/till/staff_login.h"
#include "signin_fixture.h"
#include "support/ready_task.h"

using namespace zamo;
using test::failureOf;
using test::FakeReply;

namespace {

// Builds one entry of a login list. The role defaults to cashier, and photo_url is present as JSON
// null, so the entry has the key without a picture.
QJsonObject person(qint64 id, const QString& name, const QString& role = "cashier") {
    return QJsonObject{{"id", id}, {"name", name}, {"role", role}, {"photo_url", QJsonValue()}};
}

// Keeps the order of the input, so comparing the result checks the sorting as well as who is in
// the list.
QStringList namesOf(const QList<QJsonObject>& people) {
    QStringList names;
    for (const QJsonObject& p : people) names << p["name"].toString();
    return names;
}

}  // namespace

// Each private slot is a test, and a slot ending in _data fills the rows for the test of the same
// name. QtTest runs init() and cleanup() around every row, not just around every function, so no
// row sees settings or sign-in state left by another.
class TillConnectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_ = std::make_unique<test::SigninFixture>(); }
    void cleanup() { f_.reset(); }

    // ---- connecting

    void serverAddressMustBeHttpsOrThisComputer_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("usable");
        QTest::newRow("https") << "https://api.myzamo.app" << true;
        QTest::newRow("https with port and path") << "https://shop.example.et:8443/api/" << true;
        QTest::newRow("HTTPS in capitals") << "HTTPS://api.myzamo.app" << true;
        QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8765" << true;
        QTest::newRow("http to another loopback") << "http://127.0.0.2:8765" << true;
        QTest::newRow("http to localhost") << "http://localhost:8765" << true;
        QTest::newRow("http to ::1") << "http://[::1]:8765" << true;
        QTest::newRow("http to the internet") << "http://api.myzamo.app" << false;
        // A private address still means another machine, and plain http is accepted for this
        // computer alone.
        QTest::newRow("http to the shop's network") << "http://192.168.1.20:8765" << false;
        // The host has to be judged whole: a check for the prefix "localhost" would accept this
        // remote name. The next row does the same for a numeric prefix.
        QTest::newRow("http to a name that starts like localhost")
            << "http://localhost.evil.example" << false;
        QTest::newRow("http to a name that starts like loopback")
            << "http://127.0.0.1.nip.io" << false;
        QTest::newRow("no scheme") << "api.myzamo.app" << false;
        QTest::newRow("other scheme") << "ftp://api.myzamo.app" << false;
        // The scheme is right here, so this row fails only if the host is checked separately.
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("empty") << "" << false;
    }
    void serverAddressMustBeHttpsOrThisComputer() {
        QFETCH(QString, address);
        QFETCH(bool, usable);
        // serverAddressProblem returns an optional that is empty for a usable address, hence the
        // negation before comparing.
        QCOMPARE(!serverAddressProblem(address).has_value(), usable);
    }

    void connectingSavesServerAndShopButSignsNobodyIn() {
        f_->server->on("POST", "/auth/owner/login",
                       FakeReply::json(200, QJsonObject{{"token", "secret-owner-token"},
                                                        {"shop_id", 42},
                                                        {"must_change_password", false}}));
        // Starts from a new session, so the address and shop checked below come from connecting
        // and not from the fixture's set-up.
        ApiSession::resetInstance();
        // The address carries outer spaces and two trailing slashes, yet must end up equal to
        // baseUrl(). Otherwise paths such as /auth/owner/login would be appended to a malformed
        // base.
        test::wait(
            connectThisPhone("  " + f_->server->baseUrl() + "//  ", " 0911223344 ", "selam1999 "));
        const SignInState& s = api().signIn();
        QCOMPARE(s.baseUrl, f_->server->baseUrl());
        QCOMPARE(s.shopId, std::optional<qint64>(42));
        // The reply did hold a token. The owner's login serves here to learn the shop, 42, and the
        // token is not kept, so the till still waits for someone to log in.
        QVERIFY(!s.token);
        QVERIFY(s.role.isEmpty());
        QVERIFY(!s.mustChangePassword);
        const auto& store = SettingsStore::shared();
        // The same two values must be in the settings as well as in the session, because a
        // restarted app has only the settings to go by.
        QCOMPARE(store.text(keys::baseUrl), std::optional<QString>(f_->server->baseUrl()));
        QCOMPARE(store.number(keys::shopId), std::optional<qint64>(42));
        // The login, before the fetch of the business's name.
        const QJsonValue body = f_->server->requests().first().json();
        QCOMPARE(body["phone"].toString(), QStringLiteral("0911223344"));
        // The trailing space stays: a space may be part of a password, while around a phone number
        // it is only a typing slip.
        QCOMPARE(body["password"].toString(), QStringLiteral("selam1999 "));
        // The password is searched for without its trailing space, which finds it in the settings
        // whether it was stored trimmed or as typed.
        for (const char* secret : {"secret-owner-token", "selam1999"})
            QVERIFY(!f_->settingsText().contains(secret));
    }

    void refusedAddressIsNeitherUsedNorKept() {
        ApiSession::resetInstance();
        const auto err = failureOf(connectThisPhone("http://api.myzamo.app", "0911", "pw"));
        QVERIFY(err);
        // Status 0 stands for a server that could not be reached. A refused address needs another
        // status, or the user would be told to check the internet instead of the address.
        QVERIFY(err->status != 0);  // not an outage
        QVERIFY(err->message.contains("https://"));
        QVERIFY(api().signIn().baseUrl.isEmpty());
        QVERIFY(!SettingsStore::shared().contains(keys::baseUrl));
    }

    void refusedLoginSavesNothing() {
        f_->server->on(
            "POST", "/auth/owner/login",
            FakeReply::json(401, QJsonObject{{"detail", "Wrong phone number or password"}}));
        ApiSession::resetInstance();
        // The address itself is good, so this covers the step after the address check: address and
        // shop may be written only once the server has accepted the login.
        const auto err = failureOf(connectThisPhone(f_->server->baseUrl(), "0911", "pw"));
        QVERIFY(err);
        QCOMPARE(err->status, 401);
        QCOMPARE(err->message, QStringLiteral("Wrong phone number or password"));
        QVERIFY(!api().signIn().shopId);
        QVERIFY(!SettingsStore::shared().contains(keys::baseUrl));
        QVERIFY(!SettingsStore::shared().contains(keys::shopId));
    }

    // ---- the login list

    void loginListIsCopiedAndPrunesTheOfflineRecords() {
        // Employee 2 has a record but is missing from the list served below, so loading the list
        // must remove staff:2. The owner is never on that list and the owner's record must survive
        // the pruning.
        for (qint64 id : {1, 2, 3})
            rememberOfflineLogin(staffLoginKey(id), "4821", QJsonObject{{"role", "cashier"}});
        rememberOfflineLogin(kOwnerLoginKey, "p|w", QJsonObject{{"role", "owner"}});
        const QJsonArray list{person(1, "Selam"), person(3, "Yonas", "barber")};
        f_->server->on("GET", "/staff/login-list/5", FakeReply::json(200, list));

        const auto people = test::wait(loadCashierList());
        QCOMPARE(namesOf(people), (QStringList{"Selam", "Yonas"}));
        QVERIFY(!api().signIn().loginListOffline);
        // The copy is compared as the whole array, so roles and null photos must be kept too, not
        // just the names.
        QCOMPARE(SettingsStore::shared().json(keys::loginListCache),
                 std::optional<QJsonValue>(list));
        QStringList kept = loadOfflineLogins().keys();
        kept.sort();
        // The barber's record stays while they are on the list, whatever their role.
        QCOMPARE(kept, (QStringList{"owner", "staff:1", "staff:3"}));
    }

    void unreachableServerGivesTheDevicesCopy() {
        f_->server->on("GET", "/staff/login-list/5",
                       FakeReply::json(200, QJsonArray{person(1, "Selam")}));
        // This load, made online, is what leaves the copy that the next one falls back on.
        test::wait(loadCashierList());
        f_->goOffline();
        const auto people = test::wait(loadCashierList());
        QCOMPARE(namesOf(people), QStringList{"Selam"});
        // The caller gets a normal list either way; this flag is the only sign that it came from
        // the device.
        QVERIFY(api().signIn().loginListOffline);
        // Back online, the flag goes with the next good load.
        f_->goOnline();
        test::wait(loadCashierList());
        QVERIFY(!api().signIn().loginListOffline);
    }

    // The copy is of the business it was loaded for: after a switch the till offers none,
    // nor a copy kept by an earlier version, which noted no business.
    void theCopyIsOnlyOfTheTillsBusiness_data() {
        // Says what happens between the good load and the outage. "nothing" matches neither branch
        // of the test, so the copy stays valid.
        QTest::addColumn<QString>("since");
        QTest::addColumn<bool>("copyGiven");
        QTest::newRow("same business") << "nothing" << true;
        QTest::newRow("switched to another") << "switch" << false;
        QTest::newRow("copy of an earlier version") << "upgrade" << false;
    }
    void theCopyIsOnlyOfTheTillsBusiness() {
        QFETCH(QString, since);
        QFETCH(bool, copyGiven);
        f_->server->on("GET", "/staff/login-list/5",
                       FakeReply::json(200, QJsonArray{person(1, "Selam")}));
        test::wait(loadCashierList());
        if (since == "switch")
            api().applyBusinessSwitch(QJsonObject{{"token", "t"}, {"shop_id", 6}});
        // Leaves the list itself in place and removes only the note of its shop. A list without
        // that note must count as no copy at all.
        if (since == "upgrade") SettingsStore::shared().remove(keys::loginListShop);
        f_->goOffline();
        const auto err = failureOf(loadCashierList());
        // Getting the copy and getting an error exclude each other, so one column decides both the
        // result and the offline flag.
        QCOMPARE(!err.has_value(), copyGiven);
        if (err) QCOMPARE(err->status, 0);
        QCOMPARE(api().signIn().loginListOffline, copyGiven);
    }

    void withoutACopyTheOutageIsReported() {
        f_->goOffline();
        const auto err = failureOf(loadCashierList());
        QVERIFY(err);
        // With no copy to give, the original failure comes through with its status 0 and the text
        // meant for the user.
        QCOMPARE(err->status, 0);
        QCOMPARE(err->message,
                 QStringLiteral("Cannot reach the server. Check the internet connection."));
        QVERIFY(!api().signIn().loginListOffline);
    }

    void aRefusalIsNotAnsweredWithTheCopy() {
        SettingsStore::shared().setJson(keys::loginListCache, QJsonArray{person(1, "Selam")});
        f_->server->on("GET", "/staff/login-list/5",
                       FakeReply::json(404, QJsonObject{{"detail", "Shop not found"}}));
        const auto err = failureOf(loadCashierList());
        QVERIFY(err);
        // The server was reached and said no, so its own status must come through. Showing a list
        // here would hide that the shop is not found.
        QCOMPARE(err->status, 404);
        QVERIFY(!api().signIn().loginListOffline);
    }

    void tillShowsCashiersByUseThenName_data() {
        // Usage maps an employee id, written as a string because JSON keys are strings, to a
        // number of logins.
        QTest::addColumn<QJsonObject>("usage");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("no use yet: by name")
            << QJsonObject{} << QStringList{"Abel", "Hanna", "Selam"};
        // Selam (id 3) has 5 logins and Hanna (id 1) has 2. Abel (id 2) has no entry and counts as
        // 0, so he comes last although his name sorts first.
        QTest::newRow("most used first")
            << QJsonObject{{"3", 5}, {"1", 2}} << QStringList{"Selam", "Hanna", "Abel"};
        QTest::newRow("equal counts by name")
            << QJsonObject{{"3", 2}, {"1", 2}, {"2", 2}} << QStringList{"Abel", "Hanna", "Selam"};
    }
    void tillShowsCashiersByUseThenName() {
        QFETCH(QJsonObject, usage);
        QFETCH(QStringList, order);
        // The names are deliberately out of order, so input order cannot pass for sorting. The
        // barber and the owner appear in no expected result: tillCashiers has to filter by role as
        // well as sort.
        const QList<QJsonObject> people = {person(1, "Hanna"), person(2, "Abel"),
                                           person(3, "Selam"), person(4, "Yonas", "barber"),
                                           person(5, "Tigist", "owner")};
        QCOMPARE(namesOf(tillCashiers(people, usage)), order);
    }

    void usageCountsLoginsPerPerson() {
        bumpTillLoginUsage(3);
        bumpTillLoginUsage(3);
        bumpTillLoginUsage(12);
        // The first bump for a person creates the entry at 1 and later ones add to it, so two
        // bumps for 3 and one for 12 give 2 and 1.
        QCOMPARE(loadTillLoginUsage(), (QJsonObject{{"3", 2}, {"12", 1}}));
    }

    void gridColumnsFollowTheWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The limits are exclusive: 561 gets four columns but 560 only three, and 361 gets three
        // but 360 two. At 200 there are still two.
        QTest::newRow("561") << 561 << 4;
        QTest::newRow("exactly 560") << 560 << 3;
        QTest::newRow("361") << 361 << 3;
        QTest::newRow("exactly 360") << 360 << 2;
        QTest::newRow("narrow") << 200 << 2;
    }
    void gridColumnsFollowTheWidth() {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(cashierColumns(width), columns);
    }

    // ---- log-out

    void logOutEndsEverythingButTheQueueAndRevokesTheDeviceKey() {
        f_->server->on("POST", "/auth/owner/device-key/delete",
                       FakeReply::json(200, QJsonObject{{"ok", true}}));
        // Fills the store with each kind of entry a used till has, so that the key comparison
        // after the log-out shows what was removed.
        auto& store = SettingsStore::shared();
        store.setText(keys::baseUrl, f_->server->baseUrl());
        store.setNumber(keys::shopId, 5);
        store.setText(keys::lang, "en");
        const QJsonArray queued{QJsonObject{{"label", "sale"}}};
        // Sales the server refused are kept apart from those still waiting, and both lists must
        // survive.
        const QJsonArray refused{QJsonObject{{"label", "sale"}, {"error", "used"}}};
        store.setJson(keys::offlineSales, queued);
        store.setJson(keys::offlineProblems, refused);
        rememberOfflineLogin(staffLoginKey(1), "4821", QJsonObject{{"role", "cashier"}});
        store.setJson(keys::loginListCache, QJsonArray{person(1, "Selam")});
        test::wait(writeDeviceKey("device-key-abc"));
        api().signInOnline({.token = "t", .role = "owner"});

        test::wait(logOut());
        // Undelivered sales outlive the log-out, on disk too; nothing else does.
        QCOMPARE(store.keys(), QStringList({keys::offlineProblems, keys::offlineSales}));
        // A second store on the same file reads what is on disk, so a log-out that changed only
        // the memory would be caught here.
        SettingsStore reopened(store.filePath());
        QCOMPARE(reopened.keys(), store.keys());
        QCOMPARE(reopened.json(keys::offlineSales), QJsonValue(queued));
        QCOMPARE(reopened.json(keys::offlineProblems), QJsonValue(refused));
        QVERIFY(!test::wait(hasDeviceKey()));
        QVERIFY(api().signIn().baseUrl.isEmpty());
        QVERIFY(!api().signIn().shopId);
        QVERIFY(!api().signIn().token);
        QVERIFY(api().signIn().role.isEmpty());
        const auto sent = f_->server->requests();
        // Revoking the key is the only request a log-out makes.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].path, QStringLiteral("/auth/owner/device-key/delete"));
        // The key travels in the request body, so logOut has to read it from the secure store
        // before erasing it there.
        QCOMPARE(sent[0].json()["key"].toString(), QStringLiteral("device-key-abc"));
    }

    void logOutRunsNoOwedLoginAndNeedsNoServer_data() {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("server answers") << true;
        QTest::newRow("server unreachable") << false;
    }
    void logOutRunsNoOwedLoginAndNeedsNoServer() {
        QFETCH(bool, reachable);
        f_->server->on("POST", "/auth/owner/device-key/delete",
                       FakeReply::json(200, QJsonObject{{"ok", true}}));
        test::wait(writeDeviceKey("device-key-abc"));
        int owedRuns = 0;
        // The owed login only counts its runs. An ordinary request runs the owed login first, so
        // the revoking request sent by logOut must go round that step.
        api().signInOffline(QString(), QString(), [&owedRuns] {
            ++owedRuns;
            return test::done();
        });
        if (!reachable) f_->goOffline();
        test::wait(logOut());
        QCOMPARE(owedRuns, 0);
        QVERIFY(!api().signIn().pendingLogin);
        QVERIFY(!api().signIn().offlineSignedIn);
        // The key leaves the device in both rows. Being offline only means the server is not told,
        // which is why it counts 0 requests then.
        QVERIFY(!test::wait(hasDeviceKey()));
        QCOMPARE(f_->server->count("POST", "/auth/owner/device-key/delete"), reachable ? 1 : 0);
    }

    void logOutDuringASupportVisitIsRefused() {
        // Stands for the till's settings: if it is still there after the refusal, the log-out
        // stopped before erasing anything.
        SettingsStore::shared().setText(keys::lang, "en");
        test::wait(writeDeviceKey("device-key-abc"));
        api().enterSupportVisit(QJsonObject{{"token", "grant"}, {"shop_id", 5}});
        const auto err = failureOf(logOut());
        QVERIFY(err);
        QCOMPARE(err->message, QStringLiteral("Not in support mode: end support first"));
        QVERIFY(SettingsStore::shared().contains(keys::lang));
        // The refusal must come before the first destructive step. A check made later could leave
        // the till half logged out, with the key gone but the visit still open.
        QVERIFY(test::wait(hasDeviceKey()));
        QVERIFY(api().signIn().token);
    }

private:
    // Made anew by init() and destroyed by cleanup(), so it is null between tests.
    std::unique_ptr<test::SigninFixture> f_;
};

// Supplies main(), which runs the slots. The moc include after it is needed because a class with
// Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TillConnectionTest)
#include "till_connection_test.moc"
