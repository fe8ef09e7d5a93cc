// The local server's inbox decisions: a payment assigned as a sale or a tip (and only once),
// the owner's answer on an undeclared account, not a sale with its "always" rule, bringing a
// payment back, and the shop phone's pairing codes.
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "route_call.h"
#include "routes/till.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "server/secrets.h"
#include "support/local_server_fixture.h"

using zamo::local::IncomingPayment;
using zamo::test::Reply;

// Qt Test calls init() and cleanup() around every test function and every table row, so each
// starts with a newly started server and one known payment waiting. The tests act through the
// routes and then read the lists back through other routes, going to the database only for ids,
// counts and incoming payments. Changes made by one test are therefore not something another may
// rely on.
class InboxRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The order matters: the shop id is bound into the queries after it, and the tokens need the
    // ids those queries find.
    void init() {
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        shop_ = zamo::local::demoShopId(*server_);
        const qint64 ownerId = scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_});
        owner_ = server_->issueToken("owner", ownerId, shop_, "owner");
        // MIN(id) settles on the same cashier each time, however many the shop has.
        const qint64 cashierId =
            scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'", {shop_});
        cashier_ = server_->issueToken("staff", cashierId, shop_, "cashier");
        // The employee and the item are found by name, so the demo data must keep "Yonas Bekele"
        // and "Haircut" for these tests to work.
        barber_ =
            scalar("SELECT id FROM employees WHERE shop_id = ? AND name = 'Yonas Bekele'", {shop_});
        haircut_ = scalar("SELECT id FROM items WHERE shop_id = ? AND name = 'Haircut'", {shop_});
        // This payment of 18000 santim, 180 birr, is the one most tests decide on. It carries no
        // account digits, so the question about an undeclared account does not arise for it.
        tb_ = addPayment({shop_, "telebirr", 18000, "Sara Bekele", QString("TBINBOX01"), {}});
    }
    void cleanup() { server_.stop(); }

    // The paths use id 1 and the test sends an empty object, because only the token and role
    // checks matter here.
    void tokensAndRoles_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ownersOnly");
        QTest::newRow("assign") << "POST"
                                << "/inbox/1/assign" << false;
        QTest::newRow("not a sale") << "POST"
                                    << "/inbox/1/not-sale" << true;
        QTest::newRow("set aside list") << "GET"
                                        << "/inbox/not-sales" << true;
        QTest::newRow("restore") << "POST"
                                 << "/inbox/1/restore" << true;
        QTest::newRow("forget a rule") << "POST"
                                       << "/inbox/always/forget" << true;
        QTest::newRow("account answer") << "POST"
                                        << "/accounts/unknown" << true;
        QTest::newRow("pairing code") << "POST"
                                      << "/devices/pairing" << true;
    }
    void tokensAndRoles() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(bool, ownersOnly);
        // Called without a token, each route must answer 401, whatever role it asks for.
        QCOMPARE(zamo::test::callRoute(*server_, method, path, "{}").status, 401);
        const Reply asCashier = zamo::test::callRoute(*server_, method, path, "{}", cashier_);
        if (ownersOnly) {
            QCOMPARE(asCashier.status, 403);
        } else {
            // The cashier may pass the role check and still be refused for the id or the empty
            // body, so any status but 401 and 403 will do.
            QVERIFY(asCashier.status != 401 && asCashier.status != 403);
        }
        // None of these calls may have moved the waiting payment.
        QCOMPARE(waitingIds().contains(tb_), true);
    }

    void assignRecordsTheSale_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("tip");
        QTest::addColumn<QJsonValue>("customer");
        // Qt Test runs the _data function before init(), so the id in haircut_ is not known for
        // this test yet. The test body puts it in.
        const QJsonArray haircut{QJsonObject{{"service_id", 0}, {"qty", 1}}};
        // What is paid beyond the lines is the tip: of 18000 santim, a tip of 3000 leaves 15000
        // for one haircut.
        QTest::newRow("a sale with a tip")
            << QJsonObject{{"lines", haircut}} << "sale" << qint64(3000) << QJsonValue();
        QTest::newRow("with a customer") << QJsonObject{{"lines", haircut}, {"customer_id", 7}}
                                         << "sale" << qint64(3000) << QJsonValue(7);
        // With no lines to pay for, the whole 18000 is the tip.
        QTest::newRow("a tip alone")
            << QJsonObject{{"tip_only", true}} << "tip" << qint64(18000) << QJsonValue();
    }
    void assignRecordsTheSale() {
        QFETCH(QJsonObject, body);
        QFETCH(QString, kind);
        QFETCH(qint64, tip);
        QFETCH(QJsonValue, customer);
        body.insert("employee_id", barber_);
        // Only rows that have lines get them replaced, so the tip row still goes out without the
        // key.
        if (body.contains("lines"))
            body.insert("lines", QJsonArray{QJsonObject{{"service_id", haircut_}, {"qty", 1}}});
        const Reply r = post(QString("/inbox/%1/assign").arg(tb_), body, cashier_);
        QCOMPARE(r.status, 200);
        const QJsonObject reply = r.object();
        QCOMPARE(reply["status"].toString(), QString("verified"));
        QCOMPARE(reply["kind"].toString(), kind);
        QCOMPARE(reply["paid_santim"].toInteger(), 18000);
        QCOMPARE(reply["tip_santim"].toInteger(), tip);
        QCOMPARE(reply["employee_id"].toInteger(), barber_);
        QVERIFY(!waitingIds().contains(tb_));
        // Today lists it as every other sale.
        bool listed = false;
        // The loop looks up the new sale by the id from the assign reply, so both routes must
        // agree on the same record.
        for (const QJsonValue& sale : get("/sales").array()) {
            if (sale["id"].toInteger() != reply["id"].toInteger()) continue;
            listed = true;
            QCOMPARE(sale["paid_santim"].toInteger(), 18000);
            // Rows without a customer expect a JSON null. A missing key reads as undefined, which
            // is not equal to null, so the list must carry the key in every case.
            QCOMPARE(sale["customer_id"], customer);
        }
        // Without this flag a list that lacks the sale would pass, as the loop would compare
        // nothing.
        QVERIFY(listed);
    }

    // The second call uses another token, so the refusal depends on the payment and not on who
    // asks.
    void aPaymentPaysOnce() {
        const QJsonObject tip{{"employee_id", barber_}, {"tip_only", true}};
        const QString path = QString("/inbox/%1/assign").arg(tb_);
        QCOMPARE(post(path, tip, cashier_).status, 200);
        // Counted after the first assignment, so the comparison at the end shows that the refused
        // call added no sale.
        const qint64 sales = scalar("SELECT COUNT(*) FROM sales", {});
        // The second till, a moment later.
        const Reply again = post(path, tip, owner_);
        QCOMPARE(again.status, 409);
        QVERIFY(again.detail().contains("no longer in the inbox"));
        QCOMPARE(scalar("SELECT COUNT(*) FROM sales", {}), sales);
    }

    // The id is a text so that "abc" can be put in the path. An empty one tells the test to use
    // tb_, which init() sets only after this table is built.
    void assignRefusesWhatIsNoPayment_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("not a number") << "abc" << QJsonObject{{"tip_only", true}} << 404;
        QTest::newRow("unknown") << "999999" << QJsonObject{{"tip_only", true}} << 404;
        // A tip alone and lines exclude each other, even when the line itself is empty.
        QTest::newRow("a tip with items")
            << "" << QJsonObject{{"tip_only", true}, {"lines", QJsonArray{QJsonObject{}}}} << 422;
        QTest::newRow("a sale without lines") << "" << QJsonObject{} << 422;
    }
    void assignRefusesWhatIsNoPayment() {
        QFETCH(QString, id);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        // The employee is always given, so the refusal cannot come from a missing one.
        body.insert("employee_id", barber_);
        const Reply r =
            post(QString("/inbox/%1/assign").arg(id.isEmpty() ? QString::number(tb_) : id), body,
                 cashier_);
        QCOMPARE(r.status, status);
        // A refused assignment must leave the payment where it was, ready for another try.
        QVERIFY(waitingIds().contains(tb_));
    }

    void theOwnerAnswersAnAccount_data() {
        QTest::addColumn<bool>("mine");
        QTest::newRow("ours") << true;
        QTest::newRow("not ours") << false;
    }
    void theOwnerAnswersAnAccount() {
        QFETCH(bool, mine);
        // The demo data already holds one payment for account 5521, so this one brings the count
        // to 2.
        addPayment({shop_, "cbe", 5000, "Kidist", QString("FT24HELD0777"), QString("5521")});
        const QJsonArray asked = get("/accounts/unknown").array();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0]["last4"].toString(), QString("5521"));
        QCOMPARE(asked[0]["count"].toInteger(), 2);
        // Taken before the answer: "ours" must add exactly the two held payments to the inbox,
        // "not ours" must add none.
        const int waiting = int(waitingIds().size());

        const Reply r = post("/accounts/unknown", {{"last4", "5521"}, {"mine", mine}}, owner_);
        QCOMPARE(r.status, 200);
        // The reply names its count after the answer given, "released" or "ignored", and both
        // cover the two held payments.
        QCOMPARE(r.object()[mine ? "released" : "ignored"].toInteger(), 2);
        QVERIFY(get("/accounts/unknown").array().isEmpty());
        QCOMPARE(waitingIds().size(), waiting + (mine ? 2 : 0));
        // The next payment to that account follows the answer at once.
        const qint64 later =
            addPayment({shop_, "cbe", 6000, "Kidist", QString("FT24HELD0778"), QString("5521")});
        QCOMPARE(waitingIds().contains(later), mine);
        // An answered account is not asked about again, whichever way it was answered.
        QVERIFY(get("/accounts/unknown").array().isEmpty());
    }

    // The answer needs exactly four digits and a real JSON boolean; a missing answer or the text
    // "yes" is refused and not read as a choice.
    void anAccountIsFourDigits_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("three digits") << QJsonObject{{"last4", "552"}, {"mine", true}};
        QTest::newRow("letters") << QJsonObject{{"last4", "55a1"}, {"mine", true}};
        QTest::newRow("no answer") << QJsonObject{{"last4", "5521"}};
        QTest::newRow("answer as text") << QJsonObject{{"last4", "5521"}, {"mine", "yes"}};
    }
    void anAccountIsFourDigits() {
        QFETCH(QJsonObject, body);
        QCOMPARE(post("/accounts/unknown", body, owner_).status, 422);
        // The demo account is still listed, so a refused answer has settled nothing.
        QCOMPARE(get("/accounts/unknown").array().size(), 1);
    }

    void notASaleAndBack() {
        // The note is sent with spaces around it and is expected back trimmed.
        const Reply r =
            post(QString("/inbox/%1/not-sale").arg(tb_),
                 {{"kind", "loan"}, {"note", "  from my brother "}, {"always", false}}, owner_);
        QCOMPARE(r.status, 200);
        QVERIFY(!waitingIds().contains(tb_));
        const QJsonObject listed = setAside(tb_);
        QCOMPARE(listed["status"].toString(), QString("dismissed"));
        QCOMPARE(listed["note"].toString(), QString("from my brother"));
        QCOMPARE(listed["amount_santim"].toInteger(), 18000);
        QCOMPARE(listed["payer_name"].toString(), QString("Sara Bekele"));
        // With "always" false the decision covers this payment alone and leaves no rule for the
        // payer.
        QVERIFY(get("/inbox/not-sales").object()["always"].toArray().isEmpty());
        // Set aside, it pays no sale.
        QCOMPARE(post(QString("/inbox/%1/assign").arg(tb_),
                      {{"employee_id", barber_}, {"tip_only", true}}, cashier_)
                     .status,
                 409);

        QCOMPARE(post(QString("/inbox/%1/restore").arg(tb_), {}, owner_).status, 200);
        QVERIFY(waitingIds().contains(tb_));
        // setAside() gives an empty object for an id that is not in the list.
        QVERIFY(setAside(tb_).isEmpty());
        // Once restored, the payment is no longer set aside, so a second restore finds nothing and
        // answers 404.
        QCOMPARE(post(QString("/inbox/%1/restore").arg(tb_), {}, owner_).status, 404);
    }

    // Payments kept out by the account answer have the status "ignored", not "dismissed". They are
    // listed with the set-aside ones, but restoring a single one is refused with 409.
    void anIgnoredAccountsPaymentStaysOut() {
        QCOMPARE(post("/accounts/unknown", {{"last4", "5521"}, {"mine", false}}, owner_).status,
                 200);
        // This reference is the demo payment held for account 5521, found in the database because
        // the inbox does not list it.
        const qint64 held = scalar("SELECT id FROM payments WHERE reference = 'FT24DEMO0301'", {});
        QCOMPARE(setAside(held)["status"].toString(), QString("ignored"));
        QCOMPARE(post(QString("/inbox/%1/restore").arg(held), {}, owner_).status, 409);
        QVERIFY(!waitingIds().contains(held));
    }

    // The rule is kept by payer name and applied as a payment arrives, so the second payment is
    // dismissed with no further decision.
    void alwaysKeepsAPayerOut() {
        QCOMPARE(post(QString("/inbox/%1/not-sale").arg(tb_),
                      {{"kind", "personal"}, {"note", ""}, {"always", true}}, owner_)
                     .status,
                 200);
        QCOMPARE(get("/inbox/not-sales").object()["always"].toArray(), QJsonArray{"Sara Bekele"});
        const qint64 next =
            addPayment({shop_, "telebirr", 2000, "Sara Bekele", QString("TBINBOX02"), {}});
        QVERIFY(!waitingIds().contains(next));
        QCOMPARE(setAside(next)["status"].toString(), QString("dismissed"));
        // Another payer is not touched by her rule.
        const qint64 other =
            addPayment({shop_, "telebirr", 2000, "Sara Bekele Jr", QString("TBINBOX03"), {}});
        QVERIFY(waitingIds().contains(other));

        QCOMPARE(post("/inbox/always/forget", {{"payer", "Sara Bekele"}}, owner_).status, 200);
        QVERIFY(get("/inbox/not-sales").object()["always"].toArray().isEmpty());
        // Sent after the rule is gone, a payment with the same payer name waits in the inbox
        // again.
        const qint64 afterForget =
            addPayment({shop_, "telebirr", 2000, "Sara Bekele", QString("TBINBOX04"), {}});
        QVERIFY(waitingIds().contains(afterForget));
        // Forgetting a rule that no longer exists is a 404, not a silent success.
        QCOMPARE(post("/inbox/always/forget", {{"payer", "Sara Bekele"}}, owner_).status, 404);
    }

    // The kind is required and must be a known one. A note has to be text and is refused at 501
    // characters, and "always" has to be a boolean.
    void notASaleRefuses_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown reason") << QJsonObject{{"kind", "gift"}} << 422;
        QTest::newRow("no reason") << QJsonObject{{"note", "x"}} << 422;
        QTest::newRow("note not a text") << QJsonObject{{"kind", "other"}, {"note", 5}} << 422;
        QTest::newRow("note too long")
            << QJsonObject{{"kind", "other"}, {"note", QString(501, 'x')}} << 422;
        QTest::newRow("always not a flag")
            << QJsonObject{{"kind", "other"}, {"always", "yes"}} << 422;
    }
    void notASaleRefuses() {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QCOMPARE(post(QString("/inbox/%1/not-sale").arg(tb_), body, owner_).status, status);
        // The body is checked before anything changes, so the payment still waits after each
        // refusal.
        QVERIFY(waitingIds().contains(tb_));
    }

    void theDemoHasSomethingSetAside() {
        const QJsonArray payments = get("/inbox/not-sales").object()["payments"].toArray();
        // Exactly one, because the payment added by init() is still waiting and does not count
        // here.
        QCOMPARE(payments.size(), 1);
        QCOMPARE(payments[0]["status"].toString(), QString("dismissed"));
        QCOMPARE(payments[0]["note"].toString(), QString("Returned towels"));
    }

    void aPairingCodeIsSixDigitsOnceForTenMinutes() {
        qint64 now = 1'750'000'000;
        // The clock reads now by reference, so changing the variable moves the server's time
        // without any waiting.
        server_->setClock([&now] { return now; });
        const Reply first = post("/devices/pairing", {}, owner_);
        QCOMPARE(first.status, 200);
        const QString code = first.object()["code"].toString();
        // The code is handled as text, so leading zeros count among its six digits.
        QVERIFY2(QRegularExpression("^[0-9]{6}$").match(code).hasMatch(), qPrintable(code));
        // Stored only as a hash.
        QCOMPARE(
            scalar("SELECT COUNT(*) FROM pairing_codes WHERE code_hash LIKE ?", {"%" + code + "%"}),
            0);
        QCOMPARE(claim(code).status, 200);
        // The first claim used the code up, so the same digits are now refused like a wrong code.
        QCOMPARE(claim(code).status, 422);

        // A newer code replaces one not used yet; a code ends after ten minutes.
        const QString older = post("/devices/pairing", {}, owner_).object()["code"].toString();
        const QString newer = post("/devices/pairing", {}, owner_).object()["code"].toString();
        // Two draws can give the same digits. Claiming them here would then succeed and use up the
        // code that the expiry check below needs.
        if (older != newer) QCOMPARE(claim(older).status, 422);
        // 601 seconds, one past the ten minutes. The newer code has not been claimed, so its
        // refusal comes from its age alone.
        now += 10 * 60 + 1;
        QCOMPARE(claim(newer).status, 422);
    }

    // Twenty wrong codes lock the address (and the shop a claim names) that sent them, not
    // every shop's pairing; a wrong code costs no key derivation, whatever codes are open.
    void wrongPairingCodesLockOnlyTheirSender() {
        const QString code = post("/devices/pairing", {}, owner_).object()["code"].toString();
        // Picks a code of the right form that is certain to differ from the real one.
        const QString wrong = code == "000000" ? "111111" : "000000";
        // Read before the wrong claims and compared after them, so even a single key derivation
        // during the twenty would show.
        const quint64 derivations = zamo::local::keyDerivationCount();
        for (int i = 0; i < 20; ++i) QCOMPARE(claimFrom(wrong, "10.0.0.9").status, 422);
        QCOMPARE(zamo::local::keyDerivationCount(), derivations);
        // The right code is refused too, and without being used up, since it still pairs from the
        // next address.
        QCOMPARE(claimFrom(code, "10.0.0.9").status, 429);
        // The same shop's phone elsewhere pairs with the right code.
        const Reply paired = claimFrom(code, "10.0.0.10");
        QCOMPARE(paired.status, 200);
        QCOMPARE(paired.object()["shop_id"].toInteger(), zamo::local::demoShopId(*server_));

        // Claims that name the shop count for it, from whatever address.
        const qint64 shop = zamo::local::demoShopId(*server_);
        // The first code was spent by the pairing above, so a new one is needed.
        const QString next = post("/devices/pairing", {}, owner_).object()["code"].toString();
        const QString miss = next == "000000" ? "111111" : "000000";
        for (int i = 0; i < 20; ++i)
            QCOMPARE(claimFrom(miss, QString("10.1.0.%1").arg(i), shop).status, 422);
        // This address has sent no wrong code, so the 429 can only come from the shop's count. The
        // refusal leaves the code open for the next claim.
        QCOMPARE(claimFrom(next, "10.2.0.1", shop).status, 429);
        // The same address and code pair once the claim no longer names the shop.
        QCOMPARE(claimFrom(next, "10.2.0.1").status, 200);
    }

private:
    // Builds the request by hand in order to set the sender's address, on which the lock depends.
    // A shop of 0 leaves shop_id out of the body.
    Reply claimFrom(const QString& code, const QString& address, qint64 shop = 0) {
        QJsonObject body{{"code", code}};
        if (shop) body["shop_id"] = shop;
        zamo::http::HttpRequest request;
        request.method = "POST";
        // The path has no escapes, so its raw and decoded forms are the same.
        request.path = request.rawPath = "/devices/pairing/claim";
        request.body = zamo::test::jsonBytes(body);
        request.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
        request.remoteAddress = QHostAddress(address);
        const auto response = server_->handle(request);
        Reply r;
        r.status = response.status;
        // A body that is not a JSON object becomes an empty one here, so tests check the status
        // first.
        r.json = QJsonDocument::fromJson(response.body).object();
        return r;
    }
    // Reads the database directly, past the routes, for ids and counts that are compared with what
    // the replies say.
    qint64 scalar(const char* sql, const QVariantList& values) {
        return server_->db().scalar(sql, values).toLongLong();
    }
    // Hands the payment straight to the server's intake function, not through a route. A failure
    // is logged and gives 0, so it shows up in the test as an id that no list contains.
    qint64 addPayment(const IncomingPayment& p) {
        QString error;
        const auto id = zamo::local::receivePayment(server_->db(), p, &error);
        if (!id) qWarning("%s", qPrintable(error));
        return id.value_or(0);
    }
    Reply post(const QString& path, const QJsonObject& body, const QString& token) {
        return zamo::test::callRoute(*server_, "POST", path, zamo::test::jsonBytes(body), token);
    }
    // Sends no token, because a phone that is still pairing has none.
    Reply claim(const QString& code) {
        return zamo::test::callRoute(*server_, "POST", "/devices/pairing/claim",
                                     zamo::test::jsonBytes({{"code", code}}));
    }
    // Reads as the owner, since some of these lists, such as /inbox/not-sales, are refused to a
    // cashier.
    Reply get(const QString& path) {
        return zamo::test::callRoute(*server_, "GET", path, {}, owner_);
    }
    // Asks the route and not the table, so the tests see the inbox as a client would.
    QList<qint64> waitingIds() {
        QList<qint64> ids;
        for (const QJsonValue& p : get("/inbox").array()) ids << p["id"].toInteger();
        return ids;
    }
    // Searches dismissed and ignored payments alike; an empty object means the id is not among
    // them.
    QJsonObject setAside(qint64 id) {
        for (const QJsonValue& p : get("/inbox/not-sales").object()["payments"].toArray())
            if (p["id"].toInteger() == id) return p.toObject();
        return {};
    }

    // The dot reaches the fixture, which starts and stops the server; the arrow reaches the
    // running server itself.
    zamo::test::LocalServerFixture server_;
    // This and the members below are set again by init() before every test, so values from an
    // earlier one do not carry over.
    qint64 shop_ = 0;
    QString owner_;
    QString cashier_;
    qint64 barber_ = 0;
    qint64 haircut_ = 0;
    qint64 tb_ = 0;
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(InboxRoutesTest)
#include "inbox_routes_test.moc"
