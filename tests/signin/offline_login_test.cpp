// The offline login check with a hand-turned clock: the age limit, the lock and pruning.
#include "signin/till/offline_login.h"

#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/settings/latest_time_seen.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "support/settings_sandbox.h"

using namespace zamo;

namespace {

// The tests state each moment as an offset from this value, so the machine's own clock cannot
// change a result.
constexpr qint64 kStart = 1'700'000'000'000;  // a fixed "now" in milliseconds
// 86,400,000 ms. The 64-bit type matters for the longer spans: 365 * kDay is 31,536,000,000, which
// does not fit in 32 bits.
constexpr qint64 kDay = 24LL * 60 * 60 * 1000;
constexpr qint64 kShop = 1;
constexpr qint64 kOtherShop = 2;

// Turns the thrown refusal into a value, with nullopt for an accepted login. The call is a real
// try that changes the store: a wrong secret is counted, and an accepted one clears the count and
// raises the latest time seen. Some tests therefore call it only for that effect and drop the
// result. Other exceptions pass through and fail the test.
std::optional<OfflineLoginProblem> problemOf(const QString& key, const QString& secret) {
    try {
        verifyOfflineLogin(key, secret);
    } catch (const OfflineLoginRefused& refused) {
        return refused.problem;
    }
    return std::nullopt;
}

// Loads the store again on each call, so it shows what was saved and not a copy from before a
// login. An unknown key gives an empty object, for which contains() is false and toInteger() is 0.
QJsonObject recordOf(const QString& key) {
    return loadOfflineLogins().value(key).toObject();
}

// A stored record without one of its fields, as a damaged file or an earlier version holds it.
void dropField(const QString& key, const QString& field) {
    // The key must already have a record, since operator[] would otherwise add an entry for it.
    QJsonObject records = loadOfflineLogins();
    // toObject() gives a copy, so the shortened record has to be put back under its key before
    // saving.
    QJsonObject record = records[key].toObject();
    record.remove(field);
    records[key] = record;
    saveOfflineLogins(records);
}

}  // namespace

// Each test writes records with rememberOfflineLogin, as an online login does, then moves now_ or
// switches the business and checks what the next try gives. Results are read in two ways: through
// problemOf for the decision and through recordOf for what the try left in the store. Keys such as
// "staff:12" are often written out on the checking side, which also pins the form staffLoginKey
// produces.
class OfflineLoginTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest runs this before each test function and again before each data row, so no row sees the
    // records, the clock or the business of the one before. The sandbox has to exist before its
    // file can be handed to the settings store.
    void init() {
        sandbox_ = std::make_unique<test::SettingsSandbox>();
        SettingsStore::useFile(sandbox_->settingsFile());
        now_ = kStart;
        // The lambda reads now_ at each call, so a test moves the clock by assigning to now_ and
        // need not install it again.
        setOfflineLoginClock([this] { return now_; });
        // The message checks compare whole English sentences, so the language has to be fixed.
        setAppLanguage("en");
        // A till of business 1: the records it writes are that business's.
        ApiSession::resetInstance();
        api().connectTill(kShop, false);
    }
    // An empty function takes the place of the lambda, which holds a pointer to this object and
    // must not be called after it is gone.
    void cleanup() { setOfflineLoginClock({}); }

    void sha256MatchesTheStandard_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("digest");
        QTest::newRow("abc") << QByteArray("abc")
                             << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
        // With no input at all, the hash runs over padding alone.
        QTest::newRow("empty")
            << QByteArray() << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    }
    void sha256MatchesTheStandard() {
        QFETCH(QByteArray, input);
        QFETCH(QString, digest);
        QCOMPARE(sha256Hex(input), digest);
        QVERIFY(sha256SelfTest());
    }

    // Every till must compute the same hash, or a record written by one build would refuse
    // the right PIN in the next.
    void pinHashIsTheSameEverywhere_data() {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("hash");
        QTest::newRow("PIN") << "4821"
                             << "8dc0fe39da79525ea8cdfdd06a47784eee8eac3ae1202113e6a57b6fdcf2bbb9";
        // The secret has the form ownerSecret builds: phone, a bar, then the password. The blank
        // inside the password must reach the hash unchanged.
        QTest::newRow("owner secret with a blank in the password")
            << "0911223344|selam 1999"
            << "8be2da00ffc99276cb24753c20d2cc377aac56303078c03d7b27545aece8b1bc";
        // The three Amharic letters take three bytes each in UTF-8, so 11 bytes are hashed with
        // the two digits. Another encoding would give another digest.
        QTest::newRow("Amharic, hashed as UTF-8")
            << "ሰላም12"
            << "eb4f18c94c84edba29e45c2cbc21354bfafb624e8d4d6005c583ff331840d166";
    }
    void pinHashIsTheSameEverywhere() {
        QFETCH(QString, secret);
        QFETCH(QString, hash);
        // A fixed salt in place of newSalt() makes the digest repeatable, so it can be compared
        // with a constant.
        const QString salt = "00112233445566778899aabbccddeeff";
        QCOMPARE(pinHash(secret, salt), hash);
        // The same secret under another salt must hash differently, which shows that the salt
        // really enters the hash.
        QVERIFY(pinHash(secret, "ffeeddccbbaa99887766554433221100") != hash);
    }

    void saltsAreFreshLowerCaseHex() {
        const QRegularExpression form("^[0-9a-f]{32}$");
        QSet<QString> seen;
        for (int i = 0; i < 50; ++i) {
            const QString salt = newSalt();
            QVERIFY2(form.match(salt).hasMatch(), qPrintable(salt));
            seen << salt;
        }
        // The set drops duplicates, so 50 entries after 50 draws mean that no salt came twice.
        QCOMPARE(seen.size(), 50);
    }

    void rememberWritesAFreshRecordAndNoSecret() {
        rememberOfflineLogin(kOwnerLoginKey, ownerSecret("0911223344", "selam1999"),
                             QJsonObject{{"role", "owner"}});
        const QJsonObject first = recordOf("owner");
        QCOMPARE(first["role"].toString(), QStringLiteral("owner"));
        QCOMPARE(first["at"].toInteger(), kStart);
        // The salt differs from run to run, so the expected hash is worked out from the stored
        // salt. Writing the secret out also pins how ownerSecret joins phone and password.
        QCOMPARE(first["hash"].toString(),
                 pinHash("0911223344|selam1999", first["salt"].toString()));
        QVERIFY(!first.contains("fails") && !first.contains("lockedUntil"));

        // Searches the stored bytes and not just the parsed record, so the password would also be
        // found under another key.
        QVERIFY(!sandbox_->storedBytes().contains("selam1999"));

        // A later online login replaces the record whole, with a new salt and time.
        now_ += kDay;
        rememberOfflineLogin(kOwnerLoginKey, ownerSecret("0911223344", "selam1999"),
                             QJsonObject{{"role", "owner"}});
        // Phone and password are the same as before, so only a newly drawn salt can make the
        // difference.
        QVERIFY(recordOf("owner")["salt"] != first["salt"]);
        QCOMPARE(recordOf("owner")["at"].toInteger(), kStart + kDay);
    }

    void recordIsGoodForExactlyFourteenDays_data() {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("passes");
        // The column is declared as qint64 and QTest checks the type of each value, so a plain 0,
        // which is an int, would be rejected.
        QTest::newRow("just written") << qint64(0) << true;
        // The limit itself still passes: an age of 1,209,600,000 ms is accepted and 1,209,600,001
        // ms is refused.
        QTest::newRow("exactly 14 days") << 14 * kDay << true;
        QTest::newRow("14 days and 1 ms") << 14 * kDay + 1 << false;
    }
    void recordIsGoodForExactlyFourteenDays() {
        QFETCH(qint64, age);
        QFETCH(bool, passes);
        rememberOfflineLogin(staffLoginKey(12), "4821", QJsonObject{{"role", "cashier"}});
        now_ += age;
        const auto problem = problemOf("staff:12", "4821");
        QCOMPARE(!problem.has_value(), passes);
        // A refused row must fail because of its age; the PIN is right in all three rows.
        if (problem) QCOMPARE(*problem, OfflineLoginProblem::tooOld);
        QCOMPARE(ownerCheckedRecently(), false);  // a staff record is no owner record
    }

    // The PIN is right and the clock has not moved, so the refusal comes from the missing time
    // alone. A record without "at" must count as too old, not as just checked.
    void recordWithoutTimeIsTooOld() {
        rememberOfflineLogin(staffLoginKey(3), "4821", QJsonObject{{"role", "cashier"}});
        dropField("staff:3", "at");
        QCOMPARE(problemOf("staff:3", "4821"), OfflineLoginProblem::tooOld);
    }

    // Without a lower bound on the age, a clock put back to just after the record's check would
    // open the till offline for ever. The mark is the latest time a login or a good poll saw.
    void aClockPutBackIsRefused_data() {
        // Both times are offsets from kStart, the moment of the login. A clockAt of -1 therefore
        // means one millisecond before the record was written.
        QTest::addColumn<qint64>("pollAt");  // after the login; -1: no poll since
        QTest::addColumn<qint64>("clockAt");
        QTest::addColumn<bool>("passes");
        QTest::newRow("before the record's own check") << qint64(-1) << qint64(-1) << false;
        QTest::newRow("a year before it") << qint64(-1) << -365 * kDay << false;
        // The record is only 3 days old here, so the 14-day limit would let it in. The poll at day
        // 10 is what refuses it.
        QTest::newRow("within 14 days but before a later poll") << 10 * kDay << 3 * kDay << false;
        // A clock equal to the mark does not count as put back.
        QTest::newRow("at the poll's time") << 10 * kDay << 10 * kDay << true;
        QTest::newRow("going on after the poll") << 5 * kDay << 6 * kDay << true;
    }
    void aClockPutBackIsRefused() {
        QFETCH(qint64, pollAt);
        QFETCH(qint64, clockAt);
        QFETCH(bool, passes);
        rememberOfflineLogin(staffLoginKey(12), "4821", QJsonObject{{"role", "cashier"}});
        rememberOfflineLogin(kOwnerLoginKey, "0911223344|selam1999",
                             QJsonObject{{"role", "owner"}});
        // Stands in for a good poll, which notes the time without touching the login records.
        if (pollAt >= 0) noteTimeSeen(kStart + pollAt);
        now_ = kStart + clockAt;
        const auto problem = problemOf("staff:12", "4821");
        QCOMPARE(problem, passes ? std::nullopt : std::optional(OfflineLoginProblem::tooOld));
        // An accepted try just above has raised the mark to now_ itself, and an equal time passes,
        // so the order of the two checks does not spoil this one.
        QCOMPARE(ownerCheckedRecently(), passes);  // the fingerprint's offline login too
        if (!passes) {
            try {
                checkOfflineLogin("staff:12", "4821");
                QFAIL("let in");
            } catch (const ApiError& e) {
                // A clock put back gives the same advice as an old record: going online once
                // settles both.
                QVERIFY2(e.message.contains("Connect once to log in"), qPrintable(e.message));
            }
        }
    }

    void theLatestTimeFollowsLoginsAndForgivesAClockPutRight() {
        rememberOfflineLogin(staffLoginKey(12), "4821", QJsonObject{{"role", "cashier"}});
        // An offline login raises the mark as a poll does.
        now_ = kStart + 2 * kDay;
        // This login is needed for its effect as well: it moves the mark from kStart to day 2, so
        // day 1 is refused next although the record is then only a day old.
        QVERIFY(!problemOf("staff:12", "4821"));
        QCOMPARE(latestTimeSeen(), kStart + 2 * kDay);
        now_ = kStart + kDay;
        QCOMPARE(problemOf("staff:12", "4821"), OfflineLoginProblem::tooOld);

        // A clock that ran a year ahead and was put right: the next online login starts the
        // mark again, or the till could not log anyone in offline for a year.
        noteTimeSeen(kStart + 365 * kDay);
        now_ = kStart + 3 * kDay;
        rememberOfflineLogin(staffLoginKey(12), "4821", QJsonObject{{"role", "cashier"}});
        // An online login sets the mark to the present even when that lowers it, here from day 365
        // to day 3. Offline logins and polls must not do this, or a clock put back would go
        // unnoticed.
        QCOMPARE(latestTimeSeen(), kStart + 3 * kDay);
        // Day 4 lies after the new mark at day 3. Against the old mark at day 365 it would be
        // refused.
        now_ += kDay;
        QVERIFY(!problemOf("staff:12", "4821"));
    }

    // Walks one record through the whole life of a lock: four counted tries, the fifth that locks,
    // the last locked millisecond, the end of the lock and the clearing by a right PIN.
    void fiveWrongTriesLockForFiveMinutes() {
        rememberOfflineLogin(staffLoginKey(7), "4821", QJsonObject{{"role", "cashier"}});
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(problemOf("staff:7", "0000"), OfflineLoginProblem::wrong);
            QCOMPARE(recordOf("staff:7")["fails"].toInteger(), i);
        }
        // The try that sets the lock is itself still reported as wrong; "locked" appears only from
        // the next one on.
        QCOMPARE(problemOf("staff:7", "0000"), OfflineLoginProblem::wrong);  // the fifth
        // The count starts over when the lock is set, so the time after it begins with five fresh
        // tries.
        QCOMPARE(recordOf("staff:7")["fails"].toInteger(), 0);
        // Five minutes are 5 * 60 * 1000 = 300,000 ms, counted from the fifth wrong try.
        QCOMPARE(recordOf("staff:7")["lockedUntil"].toInteger(), kStart + 300'000);

        now_ = kStart + 299'999;
        QCOMPARE(problemOf("staff:7", "4821"), OfflineLoginProblem::locked);  // even when right
        QCOMPARE(recordOf("staff:7")["fails"].toInteger(), 0);                // and not counted

        now_ = kStart + 300'000;  // the lock ends at lockedUntil itself
        QCOMPARE(problemOf("staff:7", "0000"), OfflineLoginProblem::wrong);
        // One, not six: the tries from before the lock no longer count.
        QCOMPARE(recordOf("staff:7")["fails"].toInteger(), 1);
        QVERIFY(!problemOf("staff:7", "4821"));
        // A right PIN removes both fields altogether, which leaves the record as a fresh online
        // login writes it.
        QVERIFY(!recordOf("staff:7").contains("fails"));
        QVERIFY(!recordOf("staff:7").contains("lockedUntil"));
    }

    void ageIsCheckedBeforeTheLock() {
        rememberOfflineLogin(staffLoginKey(7), "4821", QJsonObject{{"role", "cashier"}});
        // One second before the limit, the five tries set a lock that ends at 14 days plus 299
        // seconds. Two seconds later the record is one second past its age and the lock still
        // runs, so both reasons apply and the result shows which is checked first.
        now_ = kStart + 14 * kDay - 1000;
        // Only the lock these tries leave behind matters, so the results are dropped.
        for (int i = 0; i < 5; ++i) problemOf("staff:7", "0000");
        now_ += 2000;  // still locked, and now too old
        QCOMPARE(problemOf("staff:7", "4821"), OfflineLoginProblem::tooOld);
    }

    void wrongTriesSurviveARestart() {
        rememberOfflineLogin(staffLoginKey(7), "4821", QJsonObject{{"role", "cashier"}});
        for (int i = 0; i < 3; ++i) problemOf("staff:7", "0000");
        SettingsStore::useFile(sandbox_->settingsFile());  // as a new run reads the same file
        QCOMPARE(recordOf("staff:7")["fails"].toInteger(), 3);
        problemOf("staff:7", "0000");
        // This is the fifth wrong try only if the three from before the reopening were read back:
        // 3 + 2 = 5. Had the count been lost, there would be no lock below.
        QCOMPARE(problemOf("staff:7", "0000"), OfflineLoginProblem::wrong);
        QVERIFY(recordOf("staff:7").contains("lockedUntil"));
    }

    void ownerSecretTrimsThePhoneOnly_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("passes");
        QTest::newRow("as first typed") << "0911223344"
                                        << "selam1999" << true;
        QTest::newRow("blanks around the phone") << "  0911223344 "
                                                 << "selam1999" << true;
        // A blank may be a real part of a password, so it is kept and gives a different hash.
        QTest::newRow("trailing blank in the password") << "0911223344"
                                                        << "selam1999 " << false;
        // The phone is hashed together with the password, so the right password under another
        // number is refused.
        QTest::newRow("other phone") << "0911223345"
                                     << "selam1999" << false;
    }
    void ownerSecretTrimsThePhoneOnly() {
        QFETCH(QString, phone);
        QFETCH(QString, password);
        QFETCH(bool, passes);
        rememberOfflineLogin(kOwnerLoginKey, ownerSecret("0911223344", "selam1999"),
                             QJsonObject{{"role", "owner"}});
        QCOMPARE(!problemOf("owner", ownerSecret(phone, password)), passes);
    }

    // Owners share the single key kOwnerLoginKey, so a till holds one owner record at a time. The
    // first owner is then told "wrong" and not "not saved", because a record does exist under that
    // key.
    void aSecondOwnerReplacesTheFirst() {
        rememberOfflineLogin(kOwnerLoginKey, ownerSecret("0911223344", "selam1999"),
                             QJsonObject{{"role", "owner"}});
        rememberOfflineLogin(kOwnerLoginKey, ownerSecret("0922000000", "tigist2024"),
                             QJsonObject{{"role", "owner"}});
        QCOMPARE(loadOfflineLogins().size(), 1);
        QCOMPARE(problemOf("owner", ownerSecret("0911223344", "selam1999")),
                 OfflineLoginProblem::wrong);
        QVERIFY(!problemOf("owner", ownerSecret("0922000000", "tigist2024")));
    }

    void checkGivesTheMessageWithStatusZero_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("secret");
        // wrongFirst is how many wrong tries are made on staff:1 before the checked one, and later
        // is how far the clock moves after them.
        QTest::addColumn<int>("wrongFirst");
        QTest::addColumn<qint64>("later");
        QTest::addColumn<QString>("message");
        // Only staff:1 gets a record in this test, so staff:99 stands for someone who has not
        // logged in here before.
        QTest::newRow("not saved") << "staff:99"
                                   << "4821" << 0 << qint64(0)
                                   << "No internet. The first login on this phone needs internet; "
                                      "after that it also works offline.";
        QTest::newRow("too old") << "staff:1"
                                 << "4821" << 0 << 15 * kDay
                                 << "No internet, and this login was last checked online more "
                                    "than 14 days ago. Connect once to log in.";
        QTest::newRow("wrong") << "staff:1"
                               << "1234" << 0 << qint64(0) << "Wrong PIN or password.";
        // The PIN is right, yet after five wrong tries the lock decides.
        QTest::newRow("locked") << "staff:1"
                                << "4821" << 5 << qint64(0)
                                << "Too many wrong tries. Wait 5 minutes and try again.";
    }
    void checkGivesTheMessageWithStatusZero() {
        QFETCH(QString, key);
        QFETCH(QString, secret);
        QFETCH(int, wrongFirst);
        QFETCH(qint64, later);
        QFETCH(QString, message);
        rememberOfflineLogin(staffLoginKey(1), "4821", QJsonObject{{"role", "cashier"}});
        for (int i = 0; i < wrongFirst; ++i) problemOf("staff:1", "0000");
        now_ += later;
        try {
            checkOfflineLogin(key, secret);
            QFAIL("accepted");
        } catch (const ApiError& e) {
            QCOMPARE(e.message, message);
            // Zero is not an HTTP status, so this refusal cannot be taken for a server's answer
            // such as 401.
            QCOMPARE(e.status, 0);
        }
    }

    // The fields given to rememberOfflineLogin come back from a good login, so the role is known
    // without the server.
    void checkGivesACopyOfTheRecord() {
        rememberOfflineLogin(staffLoginKey(1), "4821", QJsonObject{{"role", "head cashier"}});
        QCOMPARE(checkOfflineLogin("staff:1", "4821")["role"].toString(),
                 QStringLiteral("head cashier"));
        QCOMPARE(offlineLoginProblemName(OfflineLoginProblem::locked),
                 QStringLiteral("OfflineLoginProblem.locked"));
    }

    void ownerCheckGoesByAgeAlone() {
        QVERIFY(!ownerCheckedRecently());
        refreshOwnerCheck();  // without an owner record: nothing is made up
        QVERIFY(loadOfflineLogins().isEmpty());

        rememberOfflineLogin(kOwnerLoginKey, ownerSecret("0911223344", "selam1999"),
                             QJsonObject{{"role", "owner"}});
        // Five wrong tries lock the owner record, yet the checks below still pass:
        // ownerCheckedRecently looks at the time of the last check and not at the lock.
        for (int i = 0; i < 5; ++i) problemOf("owner", "x");  // locked: the prompt is no try
        now_ += 14 * kDay;
        QVERIFY(ownerCheckedRecently());
        now_ += 1;
        QVERIFY(!ownerCheckedRecently());
        // The record is already past its 14 days here; the refresh renews it all the same by
        // setting "at" to the present.
        refreshOwnerCheck();
        QVERIFY(ownerCheckedRecently());
        QCOMPARE(recordOf("owner")["at"].toInteger(), now_);
        QVERIFY(recordOf("owner").contains("lockedUntil"));  // only the time changed
    }

    void pruningKeepsListedStaffAndTheOwner_data() {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QStringList>("left");
        // Id 40 is on the list but has no record on this till, and pruning must not create one. Id
        // 2 is missing from the list, so its record goes.
        QTest::newRow("one left the shop")
            << QList<qint64>{1, 3, 40} << QStringList{"owner", "staff:1", "staff:3"};
        // An empty list removes the staff records but leaves the owner's, since the owner is not
        // on the staff list.
        QTest::newRow("empty list") << QList<qint64>{} << QStringList{"owner"};
    }
    void pruningKeepsListedStaffAndTheOwner() {
        QFETCH(QList<qint64>, ids);
        QFETCH(QStringList, left);
        for (qint64 id : {1, 2, 3}) {
            rememberOfflineLogin(staffLoginKey(id), "4821", QJsonObject{{"role", "cashier"}});
        }
        rememberOfflineLogin(kOwnerLoginKey, "p|w", QJsonObject{{"role", "owner"}});
        pruneOfflineLogins(ids);
        QStringList keys = loadOfflineLogins().keys();
        keys.sort();
        QCOMPARE(keys, left);
    }

    // After a switch the till is another business's: the records of the one it left, and
    // those of earlier versions that noted no business, let nobody in, and a try on them is
    // not counted as wrong.
    void aRecordOpensOnlyTheTillsOwnBusiness_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("opens");
        QTest::newRow("this business") << "this" << true;
        QTest::newRow("the business switched away from") << "other" << false;
        QTest::newRow("no business noted") << "none" << false;
    }
    void aRecordOpensOnlyTheTillsOwnBusiness() {
        QFETCH(QString, written);
        QFETCH(bool, opens);
        // The switch has to come before the records are written, because each takes the business
        // the till is connected to at that moment.
        if (written == "other") api().connectTill(kOtherShop, false);
        rememberOfflineLogin(staffLoginKey(4), "4821", QJsonObject{{"role", "cashier"}});
        rememberOfflineLogin(kOwnerLoginKey, "p|w", QJsonObject{{"role", "owner"}});
        if (written == "none") {
            dropField("staff:4", "shopId");
            dropField("owner", "shopId");
        }
        // Brings the till back to its own business for the checks. Only the "other" row had left
        // it.
        api().connectTill(kShop, false);

        for (const QString& key : {QString("staff:4"), QString("owner")}) {
            const QString secret = key == "owner" ? "p|w" : "4821";
            QCOMPARE(!problemOf(key, secret).has_value(), opens);
            if (!opens) {
                // Even a wrong secret gives "not saved": the business is checked before the
                // secret, so the answer does not tell whether the PIN was right.
                QCOMPARE(problemOf(key, "0000"), OfflineLoginProblem::notSaved);
                QVERIFY(!recordOf(key).contains("fails"));
            }
        }
        QCOMPARE(ownerCheckedRecently(), opens);
    }

    // The server's list of this business vouches for the people on it: their records of an
    // earlier version become this business's; a record of another business stays what it is.
    void pruningTakesListedRecordsWithoutABusinessIntoThisOne() {
        rememberOfflineLogin(staffLoginKey(1), "4821", QJsonObject{{"role", "cashier"}});
        api().connectTill(kOtherShop, false);
        rememberOfflineLogin(staffLoginKey(2), "4821", QJsonObject{{"role", "cashier"}});
        api().connectTill(kShop, false);
        dropField("staff:1", "shopId");
        // Shows that the record is refused before pruning, so the later success must come from
        // pruning.
        QCOMPARE(problemOf("staff:1", "4821"), OfflineLoginProblem::notSaved);

        // Both ids are listed, but only staff:1 lacks a business and is taken over. Staff:2 keeps
        // the other business's id, so it survives the pruning and still opens nothing here.
        pruneOfflineLogins({1, 2});
        QCOMPARE(recordOf("staff:1")["shopId"].toInteger(), kShop);
        QVERIFY(!problemOf("staff:1", "4821"));
        QCOMPARE(recordOf("staff:2")["shopId"].toInteger(), kOtherShop);
        QCOMPARE(problemOf("staff:2", "4821"), OfflineLoginProblem::notSaved);
    }

    void aDamagedStoreLetsNobodyIn() {
        SettingsStore::shared().setText(keys::offlineLogins, "not json");
        // Text that cannot be parsed is treated as a store without records, not as an error that
        // stops the login screen.
        QCOMPARE(problemOf("staff:1", "4821"), OfflineLoginProblem::notSaved);
        // The next online login writes a valid store over the damaged text, so nobody has to
        // repair it by hand.
        rememberOfflineLogin(staffLoginKey(1), "4821", QJsonObject{{"role", "cashier"}});
        QVERIFY(!problemOf("staff:1", "4821"));
    }

private:
    // Owns the settings file the store works on, so it has to live for the whole test; init()
    // replaces it.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    // The hand-turned clock, in milliseconds. It moves only when a test assigns to it, so time
    // stands still between two tries.
    qint64 now_ = kStart;
};

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(OfflineLoginTest)
#include "offline_login_test.moc"
