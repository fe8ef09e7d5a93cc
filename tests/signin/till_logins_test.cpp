// The three logins of a till (owner by password, owner by device key, cashier by PIN) against
// a scripted server: online, offline when the server is unreachable and only then, and the
// owed login that the next request runs.
#include <QJsonArray>
#include <QTest>

#include "signin/till/owner_login.h"
#include "signin/till/staff_login.h"
#include "signin_fixture.h"

using namespace zamo;
using test::failureOf;
using test::FakeReply;

namespace {

// Selects one of the three ways to log in, so that one test body can run for all of them as data
// rows.
enum class Kind { owner, fingerprint, pin };

// The tests log in with these values and also search the stored settings for some of them, so each
// should be distinctive enough not to turn up there by chance.
const QString kPhone = "0911223344";
const QString kPassword = "selam1999";
const QString kKey = "device-key-abcdef";
const QString kPin = "4821";

// What a login of one kind should lead to: the endpoint it calls, the token the scripted server
// gives, and the role and display name expected after an offline login.
struct KindInfo {
    QString path;
    QString token;
    QString role;
    QString name;
};

// The paths and tokens must match the replies scripted in init(). Change one side alone and the
// tests fail on the comparison, not on the login. Both owner kinds show the name "Owner", while
// the cashier's name is the one loginAs passes in.
KindInfo infoOf(Kind kind) {
    switch (kind) {
        case Kind::owner:
            return {"/auth/owner/login", "owner-token", "owner", "Owner"};
        case Kind::fingerprint:
            return {"/auth/owner/device-login", "device-token", "owner", "Owner"};
        case Kind::pin:
            return {"/auth/staff/login", "staff-token", "cashier", "Selam"};
    }
    return {};
}

// Not a coroutine itself: it hands the task of the chosen login to the caller, who finishes it
// with test::wait when it should succeed or test::failureOf when it should fail.
QCoro::Task<> loginAs(Kind kind) {
    switch (kind) {
        case Kind::owner:
            return ownerLogin(kPhone, kPassword);
        case Kind::fingerprint:
            return fingerprintLogin(kKey);
        case Kind::pin:
            return staffPinLogin(12, "Selam", kPin);
    }
    return ownerLogin(kPhone, kPassword);
}

}  // namespace

// Registers Kind with Qt's meta-type system, through which QtTest stores and fetches the Kind
// columns. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Kind)

class TillLoginsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Scripts a server on which every login succeeds. Both owner replies name shop 5, the till's
    // own, so no switch of business follows unless a test asks for one. A test changes an answer
    // by calling on() again for the same method and path.
    void init() {
        f_ = std::make_unique<test::SigninFixture>();
        auto& server = *f_->server;
        server.on("POST", "/auth/owner/login",
                  FakeReply::json(200, QJsonObject{{"token", "owner-token"}, {"shop_id", 5}}));
        server.on("POST", "/auth/owner/device-login",
                  FakeReply::json(200, QJsonObject{{"token", "device-token"}, {"shop_id", 5}}));
        server.on("POST", "/auth/staff/login",
                  FakeReply::json(200, QJsonObject{{"token", "staff-token"}, {"role", "cashier"}}));
        server.on("GET", "/shop", FakeReply::json(200, QJsonObject{{"name", "Abebe Barbers"}}));
    }
    void cleanup() { f_.reset(); }

    void offlineWhenUnreachableThenTheOwedLoginRunsWithTheNextRequest_data() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("owner by password") << Kind::owner;
        QTest::newRow("owner by device key") << Kind::fingerprint;
        QTest::newRow("cashier by PIN") << Kind::pin;
    }
    void offlineWhenUnreachableThenTheOwedLoginRunsWithTheNextRequest() {
        QFETCH(Kind, kind);
        const KindInfo info = infoOf(kind);
        ApiSession& s = api();
        // The device key has no offline record of its own; it goes by the owner's.
        if (kind == Kind::fingerprint) test::wait(ownerLogin(kPhone, kPassword));
        // The online login is what leaves the record that the offline check needs later.
        // resetSignIn then ends the session but keeps the records, as an app restart would.
        test::wait(loginAs(kind));
        QCOMPARE(s.signIn().token, std::optional<QString>(info.token));
        s.resetSignIn();

        f_->goOffline();
        test::wait(loginAs(kind));
        // Nobody has issued a token offline. The person is let in by the device's record, and the
        // login is kept as owed so that a token can be fetched later.
        QVERIFY(!s.signIn().token);
        QVERIFY(s.signIn().offlineSignedIn);
        QVERIFY(s.signIn().pendingLogin);
        QCOMPARE(s.signIn().role, info.role);
        QCOMPARE(s.signIn().displayName, info.name);

        // Still unreachable: the owed login is tried and stays owed; it never takes the
        // offline way itself.
        auto err = failureOf(s.apiGet("/shop"));
        // Status 0 shows that the request failed for want of a connection. That failure must not
        // use up the owed login, or the till would never get a token.
        QVERIFY(err && err->status == 0);
        QVERIFY(s.signIn().pendingLogin);
        QVERIFY(s.signIn().offlineSignedIn);

        f_->goOnline();
        // Forgets the earlier online logins, so the count below covers only what is sent after the
        // connection returns.
        f_->server->clearRequests();
        const QJsonValue shop = test::wait(s.apiGet("/shop"));
        QCOMPARE(shop["name"].toString(), QStringLiteral("Abebe Barbers"));
        const auto sent = f_->server->requests();
        // One apiGet gives exactly two requests, the owed login first and then the one asked for.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].path, info.path);
        QCOMPARE(sent[1].path, QStringLiteral("/shop"));
        // The header carries the token just fetched, so the request has to be built after the owed
        // login has finished, not before.
        QCOMPARE(sent[1].header("Authorization"), ("Bearer " + info.token).toUtf8());
        QVERIFY(!s.signIn().offlineSignedIn);
        QVERIFY(!s.signIn().pendingLogin);

        const QString stored = f_->settingsText();
        // owner-token is listed besides info.token because the device-key row logs in as the owner
        // first and so handles two different tokens.
        for (const QString& secret : {kPassword, kKey, info.token, QString("owner-token")})
            QVERIFY2(!stored.contains(secret), qPrintable(secret));
    }

    void refusalIsShownAndNeverFallsBackOffline_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("status");
        for (const auto& [name, kind] :
             {std::pair{"owner", Kind::owner}, std::pair{"device key", Kind::fingerprint},
              std::pair{"PIN", Kind::pin}}) {
            QTest::addRow("%s, 401", name) << kind << 401;
            // A server error is also an answer. It must be shown like a wrong password, since only
            // an unreachable server opens the offline way.
            QTest::addRow("%s, 500", name) << kind << 500;
        }
    }
    void refusalIsShownAndNeverFallsBackOffline() {
        QFETCH(Kind, kind);
        QFETCH(int, status);
        // A record that the offline check would accept is on the device.
        test::wait(ownerLogin(kPhone, kPassword));
        // For the PIN this login makes the cashier's own record; the device key relies on the
        // owner record made by the line before.
        test::wait(loginAs(kind));
        api().resetSignIn();

        // Replaces the good reply only now, after the records exist. The till stays online, so a
        // sign-in below could come only from a wrong fallback.
        f_->server->on("POST", infoOf(kind).path,
                       FakeReply::json(status, QJsonObject{{"detail", "Refused by the server"}}));
        const auto err = failureOf(loginAs(kind));
        QVERIFY(err);
        QCOMPARE(err->status, status);
        QCOMPARE(err->message, QStringLiteral("Refused by the server"));
        // A refused login leaves no trace: no token, no offline sign-in and nothing owed that
        // would be tried again with the next request.
        QVERIFY(!api().signIn().token);
        QVERIFY(!api().signIn().offlineSignedIn);
        QVERIFY(!api().signIn().pendingLogin);
    }

    void offlineRefusalsReachTheCaller_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("seeded");
        QTest::addColumn<QString>("message");
        const QString firstLogin =
            "No internet. The first login on this phone needs internet; after that it also works "
            "offline.";
        const QString tooOld =
            "No internet, and this login was last checked online more than 14 days ago. Connect "
            "once to log in.";
        QTest::newRow("owner, never online here") << Kind::owner << false << firstLogin;
        QTest::newRow("PIN, never online here") << Kind::pin << false << firstLogin;
        // The device key has no first-login message. It depends on the age of the owner's record,
        // and a missing record is reported just like one that is too old.
        QTest::newRow("device key without an owner record") << Kind::fingerprint << false << tooOld;
    }
    void offlineRefusalsReachTheCaller() {
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        f_->goOffline();
        const auto err = failureOf(loginAs(kind));
        QVERIFY(err);
        QCOMPARE(err->message, message);
        // The text comes from the offline check, but the status remains that of an unreachable
        // server, so a caller can still tell this from a refusal by the server.
        QCOMPARE(err->status, 0);
        QVERIFY(!api().signIn().offlineSignedIn);
        QVERIFY(!api().signIn().pendingLogin);
    }

    void fingerprintOfflineGoesByTheOwnerRecordsAge_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("passes");
        // The two rows lie a day on either side of the 14-day limit.
        QTest::newRow("13 days") << 13 << true;
        QTest::newRow("15 days") << 15 << false;
    }
    void fingerprintOfflineGoesByTheOwnerRecordsAge() {
        QFETCH(int, days);
        QFETCH(bool, passes);
        qint64 now = 1'700'000'000'000;
        // The lambda holds now by reference, so raising the variable later moves the clock that
        // the login code reads, with no waiting. The unit is milliseconds.
        setOfflineLoginClock([&now] { return now; });
        test::wait(ownerLogin(kPhone, kPassword));
        // Wrong passwords locked the owner record; the fingerprint does not count tries.
        api().resetSignIn();
        f_->goOffline();
        // These tries are made offline, so they are judged against the device's record. failureOf
        // takes each failure so that the loop can go on.
        for (int i = 0; i < 5; ++i) failureOf(ownerLogin(kPhone, "wrong"));
        // Widening days first keeps the whole product in 64 bits. In a 32-bit int it would
        // overflow from 25 days on, at 2,160,000,000 ms.
        now += qint64(days) * 24 * 60 * 60 * 1000;
        // The age counts from the online owner login above. The wrong tries in between neither
        // renew it nor block the device key.
        const auto err = failureOf(fingerprintLogin(kKey));
        QCOMPARE(!err.has_value(), passes);
        QCOMPARE(api().signIn().offlineSignedIn, passes);
        if (err) QVERIFY(err->message.contains("more than 14 days"));
    }

    void fingerprintOnlineRefreshesTheOwnerCheck() {
        qint64 now = 1'700'000'000'000;
        setOfflineLoginClock([&now] { return now; });
        test::wait(ownerLogin(kPhone, kPassword));
        now += 10LL * 24 * 60 * 60 * 1000;
        test::wait(fingerprintLogin(kKey));
        // The record was made at the start time and must now carry the time ten days later,
        // 864,000,000 ms on. The 14 days therefore run from the latest online login by either way,
        // password or device key.
        QCOMPARE(loadOfflineLogins()["owner"].toObject()["at"].toInteger(), now);
    }

    // ---- the business check

    void loginForTheTillsBusinessNeedsNoSwitch() {
        test::wait(ownerLogin(kPhone, kPassword));
        // The reply names shop 5 and the till is connected to shop 5, so the extra request is not
        // made.
        QCOMPARE(f_->server->count("POST", "/auth/owner/switch"), 0);
    }

    void loginForAnotherBusinessKeepsTheSwitchToken() {
        // The account opens in shop 9 while the till belongs to 5. The login must then ask for a
        // switch and keep the second token, as the first one is for the wrong shop.
        f_->server->on("POST", "/auth/owner/login",
                       FakeReply::json(200, QJsonObject{{"token", "first"}, {"shop_id", 9}}));
        f_->server->on("POST", "/auth/owner/switch",
                       FakeReply::json(200, QJsonObject{{"token", "switched"}, {"shop_id", 5}}));
        test::wait(ownerLogin(kPhone, kPassword));
        QCOMPARE(api().signIn().token, std::optional<QString>("switched"));
        const auto sent = f_->server->requests();
        QCOMPARE(sent.last().path, QStringLiteral("/auth/owner/switch"));
        // The first token is used once, to authorise the switch, and the body asks for the till's
        // shop, not the one in the login reply.
        QCOMPARE(sent.last().header("Authorization"), QByteArray("Bearer first"));
        QCOMPARE(sent.last().json()["shop_id"].toInteger(), 5);
    }

    void accountOfAnotherShopIsARefusalNotAnOutage() {
        f_->server->on("POST", "/auth/owner/login",
                       FakeReply::json(200, QJsonObject{{"token", "first"}, {"shop_id", 9}}));
        f_->server->on("POST", "/auth/owner/switch",
                       FakeReply::json(403, QJsonObject{{"detail", "This business is not yours"}}));
        const auto err = failureOf(ownerLogin(kPhone, kPassword));
        QVERIFY(err);
        // The server's own detail is replaced by a message that makes sense at a till, where the
        // user never asked to switch.
        QCOMPARE(err->message, QStringLiteral("This owner account belongs to another shop"));
        // With status 0 this would look like an outage, and a login that was refused could go on
        // to the offline check.
        QVERIFY(err->status != 0);
        QVERIFY(!api().signIn().token);
        // The offline record may be written only after the business check. Written right after the
        // password was accepted, it would let this account in as soon as the connection dropped.
        QVERIFY(!loadOfflineLogins().contains("owner"));  // no way in offline either
    }

    void owedLoginIntoAnotherShopIsDroppedNotRetriedForever() {
        test::wait(ownerLogin(kPhone, kPassword));
        api().resetSignIn();
        f_->goOffline();
        test::wait(ownerLogin(kPhone, kPassword));
        QVERIFY(api().signIn().pendingLogin);

        // Meanwhile the account was moved to another business.
        f_->server->on("POST", "/auth/owner/login",
                       FakeReply::json(200, QJsonObject{{"token", "first"}, {"shop_id", 9}}));
        f_->server->on("POST", "/auth/owner/switch",
                       FakeReply::json(403, QJsonObject{{"detail", "This business is not yours"}}));
        f_->goOnline();
        // The first request runs the owed login, which the server accepts for shop 9 and then
        // refuses to switch to 5. The second must find nothing owed and send no login.
        test::wait(api().apiGet("/shop"));
        test::wait(api().apiGet("/shop"));
        // The login tried while offline never reached the server, so it is not in this count.
        QCOMPARE(f_->server->count("POST", "/auth/owner/login"), 2);  // online first, owed once
        QVERIFY(!api().signIn().pendingLogin);
        QVERIFY(!api().signIn().token);
    }

    void switchThatCannotBeReachedStaysUnreachable() {
        f_->server->on("POST", "/auth/owner/login",
                       FakeReply::json(200, QJsonObject{{"token", "first"}, {"shop_id", 9}}));
        // The login was answered but the connection breaks during the switch, so the whole login
        // counts as unreachable. A message about another shop would be wrong here, as the server
        // never said so.
        f_->server->on("POST", "/auth/owner/switch", FakeReply::cutShort());
        const auto err = failureOf(ownerLogin(kPhone, kPassword));
        QVERIFY(err);
        QCOMPARE(err->status, 0);
        QCOMPARE(err->message,
                 QStringLiteral("Cannot reach the server. Check the internet connection."));
        // The token of the first reply belongs to shop 9 and must not be left behind when the
        // switch does not finish.
        QVERIFY(!api().signIn().token);
    }

    void temporaryPasswordIsReported_data() {
        QTest::addColumn<QJsonValue>("flag");
        QTest::addColumn<bool>("mustChange");
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
        // Only a JSON true sets the flag. A string, even one that reads like a yes, counts as
        // false and does not fail the login.
        QTest::newRow("not a truth value") << QJsonValue("yes") << false;
    }
    void temporaryPasswordIsReported() {
        QFETCH(QJsonValue, flag);
        QFETCH(bool, mustChange);
        QJsonObject reply{{"token", "t"}, {"shop_id", 5}};
        // Undefined marks the row where the reply has no such key, as opposed to one with the
        // value false.
        if (!flag.isUndefined()) reply["must_change_password"] = flag;
        f_->server->on("POST", "/auth/owner/login", FakeReply::json(200, reply));
        test::wait(ownerLogin(kPhone, kPassword));
        QCOMPARE(api().signIn().mustChangePassword, mustChange);
    }

    void ownerLoginSendsThePhoneTrimmedAndThePasswordAsTyped() {
        test::wait(ownerLogin("  0911223344 ", " selam1999 "));
        const QJsonValue body = f_->server->requests().last().json();
        QCOMPARE(body["phone"].toString(), QStringLiteral("0911223344"));
        // Both outer spaces of the password arrive unchanged, while those around the phone number
        // are gone.
        QCOMPARE(body["password"].toString(), QStringLiteral(" selam1999 "));
    }

    void pinLoginSendsShopEmployeeAndPinAndKeepsTheRole() {
        // Differs from the role in init(), so finding it after the offline login proves that it
        // came from the device's record and not from a default.
        f_->server->on("POST", "/auth/staff/login",
                       FakeReply::json(200, QJsonObject{{"token", "t"}, {"role", "head_cashier"}}));
        test::wait(staffPinLogin(12, "Selam", kPin));
        const QJsonValue body = f_->server->requests().last().json();
        // The shop is not an argument of staffPinLogin; it comes from the business the till is
        // connected to.
        QCOMPARE(body["shop_id"].toInteger(), 5);
        QCOMPARE(body["employee_id"].toInteger(), 12);
        QCOMPARE(body["pin"].toString(), kPin);
        // Offline, the cashier comes back with the role of the last online login.
        api().resetSignIn();
        f_->goOffline();
        test::wait(staffPinLogin(12, "Selam", kPin));
        QCOMPARE(api().signIn().role, QStringLiteral("head_cashier"));
    }

    // ---- the device key

    void unlockNeedsAKeyAndAPassedPrompt_data() {
        QTest::addColumn<bool>("stored");
        // The answer travels as an int and is turned back into the enum in the test, so the enum
        // needs no meta-type registration.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("unlocked");
        using A = test::FakeBiometricPrompt::Answer;
        QTest::newRow("key, passed") << true << int(A::pass) << true;
        QTest::newRow("key, failed") << true << int(A::fail) << false;
        QTest::newRow("key, platform error") << true << int(A::platformError) << false;
        // The prompt would pass here, so a missing key alone must be enough to keep the lock.
        QTest::newRow("no key") << false << int(A::pass) << false;
    }
    void unlockNeedsAKeyAndAPassedPrompt() {
        QFETCH(bool, stored);
        QFETCH(int, answer);
        QFETCH(bool, unlocked);
        if (stored) test::wait(writeDeviceKey(kKey));
        f_->biometric->answer = test::FakeBiometricPrompt::Answer(answer);
        const auto key = test::wait(unlockDeviceKey("Log in to Zamo"));
        QCOMPARE(key.has_value(), unlocked);
        if (key) QCOMPARE(*key, kKey);
        // The fake notes a reason for each prompt shown. A stored key means exactly one, even
        // after a failure, and without a key the user must not be asked at all.
        QCOMPARE(f_->biometric->reasons.size(), stored ? 1 : 0);
    }

    void revokeTakesTheKeyOffEvenWhenTheServerIsAway_data() {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("server answers") << true;
        QTest::newRow("server unreachable") << false;
    }
    void revokeTakesTheKeyOffEvenWhenTheServerIsAway() {
        QFETCH(bool, reachable);
        f_->server->on("POST", "/auth/owner/device-key/delete",
                       FakeReply::json(200, QJsonObject{{"ok", true}}));
        test::wait(writeDeviceKey(kKey));
        if (!reachable) f_->goOffline();
        // The result tells whether there was a key to take off, not whether the server heard of
        // it, so it is true in both rows.
        QVERIFY(test::wait(revokeDeviceKey()));
        QVERIFY(!test::wait(hasDeviceKey()));
        if (reachable) {
            QCOMPARE(f_->server->requests().last().json()["key"].toString(), kKey);
        }
        // Without a key there is nothing to tell the server.
        f_->server->clearRequests();
        // The second call finds the store empty, returns false and sends nothing, so revoking
        // twice does no harm.
        QVERIFY(!test::wait(revokeDeviceKey()));
        QCOMPARE(f_->server->requests().size(), 0);
    }

    void anUnreadableSecureStoreIsNoKey() {
        // Makes the fake store fail. Reading and writing must then report false instead of
        // throwing, so a till on such a device can still use the other logins.
        f_->secure->available = false;
        QVERIFY(!test::wait(hasDeviceKey()));
        QVERIFY(!test::wait(writeDeviceKey(kKey)));
    }

private:
    // Owns the scripted server, the settings and the fakes of the current row; init() replaces it
    // and cleanup() frees it.
    std::unique_ptr<test::SigninFixture> f_;
};

// Runs the slots under a Qt application. The moc include must follow because the test class is
// declared in this .cpp file.
QTEST_MAIN(TillLoginsTest)
#include "till_logins_test.moc"
