// The local server's till: the verdict on each sale, a sale sent twice, receipts used twice,
// what a malformed body gets, the business day, expenses and closing the day.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include "core/i18n/translate.h"
#include "route_call.h"
#include "routes/till.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::local::IncomingPayment;
using zamo::test::Reply;

namespace {

// The patch's keys replace the base's; a null value takes the key out.
QJsonObject patched(QJsonObject base, const QJsonObject& patch) {
    // The base comes in by value, so a caller can patch the same body again later and still hold
    // the original. Because null means removal, a patch cannot use this function to store a JSON
    // null: {"client_ref", null} yields a body without that key.
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        if (it->isNull())
            base.remove(it.key());
        else
            base.insert(it.key(), *it);
    }
    return base;
}

}  // namespace

// Drives the till's routes in-process against a server that init() starts on a copy of the demo
// data, and that cleanup() stops again. The tests send requests through sell(), post() and get(),
// then judge both the reply and what was left behind, using count() on the tables and the inbox as
// the till sees it. Table-driven tests pair a _data function, which lists the cases, with a
// function of the same name that checks one of them. Numbers such as an inbox of 4 rest on the
// payments init() adds to the demo's own.
class TillRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every test function and again before every data row, so a row that
    // uses up TBTEST01 leaves it available to the next. That fresh start is what lets tests
    // compare with fixed counts.
    void init() {
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        shop_ = zamo::local::demoShopId(*server_);
        const auto scalar = [this](const char* sql, const QVariantList& values) {
            return server_->db().scalar(sql, values).toLongLong();
        };
        // The ids are looked up by role or name instead of being written down, so the tests depend
        // on the demo's names, not on its insertion order.
        const qint64 ownerId = scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_});
        owner_ = server_->issueToken("owner", ownerId, shop_, "owner");
        const qint64 cashierId =
            scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'", {shop_});
        // This token is the default of post() and the one get() sends, so most tests act with a
        // cashier's rights, including reading expenses and closing the day.
        cashier_ = server_->issueToken("staff", cashierId, shop_, "cashier");
        barber_ =
            scalar("SELECT id FROM employees WHERE shop_id = ? AND name = 'Yonas Bekele'", {shop_});
        haircut_ = scalar("SELECT id FROM items WHERE shop_id = ? AND name = 'Haircut'", {shop_});
        // Another shop's item and person do exist in the database. That sets them apart from an id
        // like 999999: refusing them takes a check of the shop, not merely of existence.
        otherShopsItem_ = scalar("SELECT MIN(id) FROM items WHERE shop_id <> ?", {shop_});
        otherShopsPerson_ = scalar("SELECT MIN(id) FROM employees WHERE shop_id <> ?", {shop_});
        // Waiting in the inbox: a Telebirr payment of the full bill, a CBE one below it; and
        // one held back for an account the shop never declared.
        addPayment({shop_, "telebirr", 15000, "Sara Bekele", QString("TBTEST01"), {}});
        // With the Telebirr payment above and the demo's two, this one brings the inbox to 4. At
        // 12000 it is 3000 short of the 15000 haircut, which the flagged cases need.
        addPayment({shop_, "cbe", 12000, "Abel Girma", QString("FT24TEST0001"), {}});
        // The last value names the account, and it is what holds this payment back. It is not
        // counted in the inbox, so the starting size stays 4, not 5.
        addPayment({shop_, "cbe", 9000, "Dawit", QString("FT24HELD0001"), QString("9999")});
    }
    void cleanup() { server_.stop(); }

    void everyRouteNeedsAToken_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("sell") << "POST"
                              << "/sales";
        QTest::newRow("today's sales") << "GET"
                                       << "/sales";
        QTest::newRow("receipt check") << "POST"
                                       << "/scan/preview";
        QTest::newRow("expenses") << "GET"
                                  << "/expenses";
        QTest::newRow("close day") << "POST"
                                   << "/cash-close";
    }
    void everyRouteNeedsAToken() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        const qint64 sales = count("sales");
        // The body is a sale that would be accepted with a valid token and would take TBTEST01 out
        // of the inbox. If a route acted before checking the token, the counts below would show
        // it.
        const QByteArray body =
            zamo::test::jsonBytes(saleBody({{"scan", "TBTEST01"}, {"method", "scan"}}));
        // callRoute is used directly because post() swaps an empty token for the cashier's, which
        // would make the unsigned case pass as signed in.
        for (const QString& token : {QString(), QString("not-a-token")}) {
            const Reply r = zamo::test::callRoute(*server_, method, path, body, token);
            QCOMPARE(r.status, 401);
            QCOMPARE(r.detail(), QString("Not signed in"));
        }
        QCOMPARE(count("sales"), sales);
        QCOMPARE(inbox().size(), 4);
    }

    // Each patch is laid over the default body: one haircut at 15000 santim, paid in cash. The
    // last column is the inbox size afterwards, 4 when no payment was taken and 3 when the receipt
    // matched one.
    void verdicts_data() {
        QTest::addColumn<QJsonObject>("patch");
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("paid");
        QTest::addColumn<qint64>("tip");
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<int>("inboxAfter");
        const QJsonArray none;
        // No cash amount is sent here, and the sale still counts as paid with 15000: a missing
        // amount means the bill exactly.
        QTest::newRow("cash, the bill exactly")
            << QJsonObject{} << "verified" << qint64(15000) << qint64(0) << QStringList{} << 4;
        // What exceeds the bill is the tip: 20000 - 15000 = 5000. The paid amount stays the full
        // 20000.
        QTest::newRow("cash above the bill")
            << QJsonObject{{"cash_paid_santim", 20000}} << "verified" << qint64(20000)
            << qint64(5000) << QStringList{} << 4;
        // A short payment is still recorded, flagged with a reason. Its tip is 0, not 10000 -
        // 15000 = -5000.
        QTest::newRow("cash below the bill")
            << QJsonObject{{"cash_paid_santim", 10000}} << "flagged" << qint64(10000) << qint64(0)
            << QStringList{"Cash paid is less than the bill"} << 4;
        // The empty list replaces the default haircut, so there is no bill and the whole 5000 is
        // the tip.
        QTest::newRow("a tip in cash")
            << QJsonObject{{"tip_only", true}, {"lines", none}, {"cash_paid_santim", 5000}}
            << "verified" << qint64(5000) << qint64(5000) << QStringList{} << 4;
        QTest::newRow("receipt of a waiting payment")
            << QJsonObject{{"method", "scan"}, {"scan", "TBTEST01"}} << "verified" << qint64(15000)
            << qint64(0) << QStringList{} << 3;
        // The reference has to be found inside the link, and tbtest01 has to match the stored
        // TBTEST01 regardless of case.
        QTest::newRow("receipt link naming it, other case")
            << QJsonObject{{"method", "scan"},
                           {"scan", "https://transactioninfo.ethiotelecom.et/receipt/tbtest01"}}
            << "verified" << qint64(15000) << qint64(0) << QStringList{} << 3;
        QTest::newRow("payment SMS naming it")
            << QJsonObject{{"method", "scan"},
                           {"scan",
                            "You have received ETB 150.00 from Sara. Transaction number "
                            "TBTEST01. Thank you."}}
            << "verified" << qint64(15000) << qint64(0) << QStringList{} << 3;
        // A payment that is too small is still taken by the sale, so the inbox falls from 4 to 3
        // although the verdict is flagged.
        QTest::newRow("receipt of a payment below the bill")
            << QJsonObject{{"method", "scan"}, {"scan", "FT24TEST0001"}} << "flagged"
            << qint64(12000) << qint64(0) << QStringList{"The payment is less than the bill"} << 3;
        // The same 12000 that is too little for a haircut is verified here, since a tip has no
        // bill to fall short of.
        QTest::newRow("a tip by receipt")
            << QJsonObject{{"tip_only", true},
                           {"lines", none},
                           {"method", "scan"},
                           {"scan", "FT24TEST0001"}}
            << "verified" << qint64(12000) << qint64(12000) << QStringList{} << 3;
        // No amount is known until the payment arrives, so the pending sale shows its bill of
        // 15000 as paid.
        QTest::newRow("receipt whose SMS has not come")
            << QJsonObject{{"method", "scan"}, {"scan", "TBLATER99"}} << "pending" << qint64(15000)
            << qint64(0) << QStringList{} << 4;
        // TBTEST012 begins with the waiting TBTEST01. Matching by prefix or substring would hand
        // this sale someone else's payment.
        QTest::newRow("a longer number is another payment")
            << QJsonObject{{"method", "scan"}, {"scan", "TBTEST012"}} << "pending" << qint64(15000)
            << qint64(0) << QStringList{} << 4;
        // The reference is stored, yet the sale stays pending as if it were unknown. The inbox
        // remains at 4 because the held payment was never counted in it.
        QTest::newRow("a payment held back is not the shop's yet")
            << QJsonObject{{"method", "scan"}, {"scan", "FT24HELD0001"}} << "pending"
            << qint64(15000) << qint64(0) << QStringList{} << 4;
    }
    void verdicts() {
        QFETCH(QJsonObject, patch);
        QFETCH(QString, status);
        QFETCH(qint64, paid);
        QFETCH(qint64, tip);
        QFETCH(QStringList, reasons);
        QFETCH(int, inboxAfter);
        const Reply r = sell(patch);
        // A flagged or pending sale is answered with 200 as well. The verdict is in the body, so a
        // till cannot read it off the HTTP status.
        QCOMPARE(r.status, 200);
        const QJsonObject reply = r.object();
        QCOMPARE(reply["status"].toString(), status);
        QCOMPARE(reply["tip_santim"].toInteger(), tip);
        QCOMPARE(reply["paid_santim"].toInteger(), paid);
        // The sale belongs to the person named in the body, not to the cashier whose token sent
        // it.
        QCOMPARE(reply["employee_id"].toInteger(), barber_);
        // Looking for the key is enough here, as the rows that carry tip_only all set it to true.
        QCOMPARE(reply["kind"].toString(), QString(patch.contains("tip_only") ? "tip" : "sale"));
        QCOMPARE(reply["reasons"].toArray(), QJsonArray::fromStringList(reasons));
        QCOMPARE(inbox().size(), inboxAfter);
        // Today's list tells the same.
        const QJsonObject listed = todaysSale(reply["id"].toInteger());
        QCOMPARE(listed["status"].toString(), status);
        QCOMPARE(listed["paid_santim"].toInteger(), paid);
        // No row puts a scan beside the cash method, so the presence of a scan tells which method
        // to expect.
        QCOMPARE(listed["method"].toString(), QString(patch.contains("scan") ? "scan" : "cash"));
    }

    void reasonsAreWordedInTheAskedLanguage() {
        // The request is built by hand because it needs an Accept-Language header, which the other
        // helpers do not pass on.
        zamo::http::HttpRequest request;
        request.method = "POST";
        request.path = request.rawPath = "/sales";
        // Paying 100 against a bill of 15000 is sure to produce one reason, the text whose wording
        // is checked.
        request.body = zamo::test::jsonBytes(saleBody({{"cash_paid_santim", 100}}));
        request.headers = {{"Authorization", ("Bearer " + cashier_).toUtf8()},
                           {"Accept-Language", "am"},
                           {"Content-Type", "application/json"}};
        const auto response = server_->handle(request);
        const QJsonObject reply = QJsonDocument::fromJson(response.body).object();
        // The expected text is looked up from its English wording, so rewording the Amharic does
        // not break this test, while changing the English key does.
        QCOMPARE(reply["reasons"].toArray(),
                 QJsonArray{*zamo::amharicOf("Cash paid is less than the bill")});
    }

    // A till that lost the reply sends the same sale again with its client reference.
    void aSaleSentTwiceIsOneSale_data() {
        // The three rows cover the states a first attempt can leave: settled cash, a payment
        // already taken from the inbox, and a sale still waiting for its payment.
        QTest::addColumn<QJsonObject>("patch");
        QTest::newRow("cash") << QJsonObject{{"cash_paid_santim", 20000}};
        QTest::newRow("a matched receipt") << QJsonObject{{"method", "scan"}, {"scan", "TBTEST01"}};
        QTest::newRow("a waiting receipt") << QJsonObject{{"method", "scan"}, {"scan", "TBX77"}};
    }
    void aSaleSentTwiceIsOneSale() {
        QFETCH(QJsonObject, patch);
        // The body is built once and reused. A second saleBody() call would draw a new client_ref,
        // and the server would rightly record a second sale.
        const QJsonObject body = saleBody(patch);
        const Reply first = post("/sales", body);
        QCOMPARE(first.status, 200);
        const qint64 sales = count("sales");
        const qint64 lines = count("sale_lines");
        // The size is taken after the first sale, since the matched receipt has by then removed
        // its payment. The repeats must not remove another.
        const int inboxSize = int(inbox().size());
        const Reply again = post("/sales", body);
        QCOMPARE(again.status, 200);
        // The whole reply is compared, not just the id, so a till that lost the first answer gets
        // the same verdict and amounts from the second. For a receipt this also means the repeat
        // is not refused as already used.
        QCOMPARE(again.object(), first.object());
        // Even a body that changed meanwhile is the sale already recorded.
        const Reply changed = post("/sales", patched(body, {{"employee_id", 999999}}));
        // Person 999999 would get a 422 in a new sale. The 200 shows that a known client_ref is
        // recognised before the rest of the body is judged.
        QCOMPARE(changed.status, 200);
        QCOMPARE(changed.object(), first.object());
        QCOMPARE(count("sales"), sales);
        QCOMPARE(count("sale_lines"), lines);
        QCOMPARE(inbox().size(), inboxSize);
        // The reference belongs to its shop: the other business may use the same text.
        const qint64 cafe = server_->db().scalar("SELECT MAX(id) FROM shops").toLongLong();
        // The token decides which shop a request acts for, so reaching the other business takes a
        // token of its own. The cashier's would find the sale already recorded.
        const QString cafeToken = server_->issueToken("owner", 1, cafe, "owner");
        const qint64 cafeItem = server_->db()
                                    .scalar("SELECT MIN(id) FROM items WHERE shop_id = ?", {cafe})
                                    .toLongLong();
        // Person and item are exchanged for the other shop's, as the first shop's would be refused
        // there. The client_ref stays as it was, which is the point of the check.
        const Reply elsewhere = post(
            "/sales",
            patched(body,
                    {{"employee_id", otherShopsPerson_},
                     {"lines", QJsonArray{QJsonObject{{"service_id", cafeItem}, {"qty", 1}}}}}),
            cafeToken);
        QCOMPARE(elsewhere.status, 200);
        // Different ids prove that a new sale was made, not the first shop's sale handed back.
        QVERIFY(elsewhere.object()["id"] != first.object()["id"]);
    }

    void aReceiptUsedBeforeIsRefused_data() {
        // The second text differs from the first in form but names the same receipt, so a plain
        // comparison of the two strings would miss the reuse.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("reference");  // as kept for the owner
        QTest::newRow("a matched payment") << "TBTEST01"
                                           << "https://transactioninfo.ethiotelecom.et/TBTEST01"
                                           << "TBTEST01";
        // This text is compared without regard to case or spacing, but kept nearly as typed: the
        // outer spaces go, while the lower case and the three inner spaces stay.
        QTest::newRow("a receipt still waiting, typed again") << "TB Later 5"
                                                              << "  tb later   5 "
                                                              << "tb later   5";
    }
    void aReceiptUsedBeforeIsRefused() {
        QFETCH(QString, first);
        QFETCH(QString, again);
        QFETCH(QString, reference);
        const Reply used = sell({{"method", "scan"}, {"scan", first}});
        QCOMPARE(used.status, 200);
        const qint64 sales = count("sales");
        // The demo already holds a blocked receipt, so the check further down is for one more than
        // before, not for a total of 1.
        const qint64 blocked = count("blocked_receipts");
        // The refused sale is kept in a variable so that the resend carries the same client_ref.
        // With a new one it would be a new attempt, not a repeat.
        const QJsonObject second = saleBody({{"method", "scan"}, {"scan", again}});
        const Reply refused = post("/sales", second);
        QCOMPARE(refused.status, 409);
        QCOMPARE(
            refused.detail(),
            QString("This receipt was already used for another sale. It cannot be used again."));
        QCOMPARE(count("sales"), sales);
        // Kept for the owner, once, however often the till resends it.
        QCOMPARE(post("/sales", second).status, 409);
        // Two refusals have happened by now, yet the number rises by one.
        QCOMPARE(count("blocked_receipts"), blocked + 1);
        const auto row = server_->db().one("SELECT * FROM blocked_receipts WHERE client_ref = ?",
                                           {second["client_ref"]});
        QVERIFY(row);
        QCOMPARE(row->value("reference").toString(), reference);
        // The blocked attempt points to the sale that used the receipt first, so the owner can
        // compare the two.
        QCOMPARE(row->value("first_sale_id").toLongLong(), used.object()["id"].toInteger());
    }

    void thePaymentMessageSettlesAWaitingSale() {
        // The reference sits in the middle of a sentence and must be picked out of it, because the
        // payment below arrives with the bare FT24LATE0009.
        const Reply waiting = sell({{"method", "scan"}, {"scan", "See FT24LATE0009 please"}});
        QCOMPARE(waiting.object()["status"].toString(), QString("pending"));
        const qint64 saleId = waiting.object()["id"].toInteger();
        QString error;
        // Receives the id of the sale a payment settled and stays empty when there was none, which
        // is how the caller tells the two outcomes apart.
        std::optional<qint64> settled;
        // Another payment settles nothing and waits in the inbox.
        QVERIFY(zamo::local::receivePayment(
            server_->db(), {shop_, "cbe", 15000, "Other", QString("FT24LATE0008"), {}}, &error,
            &settled));
        QVERIFY(!settled);
        // The unmatched payment joins the 4 that were waiting, making 5.
        QCOMPARE(inbox().size(), 5);
        QVERIFY(zamo::local::receivePayment(
            server_->db(), {shop_, "cbe", 17000, "Meron", QString("FT24LATE0009"), {}}, &error,
            &settled));
        QCOMPARE(settled, std::optional(saleId));
        QCOMPARE(inbox().size(), 5);  // straight to the sale, never in the inbox
        const QJsonObject sale = todaysSale(saleId);
        QCOMPARE(sale["status"].toString(), QString("verified"));
        // The pending sale showed its bill of 15000 as paid. The real amount replaces that, and
        // 17000 - 15000 = 2000 becomes the tip.
        QCOMPARE(sale["paid_santim"].toInteger(), 17000);
        QCOMPARE(sale["tip_santim"].toInteger(), 2000);
        // Used now: the receipt cannot pay a second sale.
        QCOMPARE(sell({{"method", "scan"}, {"scan", "FT24LATE0009"}}).status, 409);
    }

    void theCommandSettlesAWaitingSaleToo() {
        // The sale is recorded by this process and the payment added by another, so the test
        // covers both working on one data directory while the server is running.
        const Reply waiting = sell({{"method", "scan"}, {"scan", "TBCMD42"}});
        QProcess program;
        program.start(zamo::test::localServerProgram(),
                      {"add-payment", "--data", server_.dataDir(), "--shop", QString::number(shop_),
                       "--amount-santim", "9000", "--sender", "Sara", "--provider", "telebirr",
                       "--reference", "TBCMD42"});
        // Gives the program up to 30 seconds. The wait also fails if it could not be started, so
        // the exit code below is read from a run that ended.
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(program.readAllStandardOutput().contains("settled"));
        const QJsonObject sale = todaysSale(waiting.object()["id"].toInteger());
        // Settled does not mean verified: 9000 against a bill of 15000 leaves the sale flagged,
        // with the same reason as a short payment found in the inbox.
        QCOMPARE(sale["status"].toString(), QString("flagged"));
        QCOMPARE(sale["reasons"].toArray(), QJsonArray{"The payment is less than the bill"});
    }

    void malformedBodiesAreRefused_data() {
        QTest::addColumn<QJsonObject>("patch");
        // The field the error must point to. For faults inside a line it is the inner key,
        // service_id or qty, not lines.
        QTest::addColumn<QString>("field");
        const QJsonArray none;
        const auto oneLine = [](const QJsonValue& id, const QJsonValue& qty) {
            return QJsonArray{QJsonObject{{"service_id", id}, {"qty", qty}}};
        };
        QTest::newRow("no client reference")
            << QJsonObject{{"client_ref", QJsonValue()}} << "client_ref";
        QTest::newRow("blank client reference")
            << QJsonObject{{"client_ref", "  "}} << "client_ref";
        // One text of 65 characters is refused, so a till's reference must be shorter than that.
        QTest::newRow("client reference too long")
            << QJsonObject{{"client_ref", QString(65, 'a')}} << "client_ref";
        QTest::newRow("client reference a number")
            << QJsonObject{{"client_ref", 7}} << "client_ref";
        // The null takes the key out in patched(), so this is a missing person, not one sent as
        // null.
        QTest::newRow("no person") << QJsonObject{{"employee_id", QJsonValue()}} << "employee_id";
        QTest::newRow("person as text") << QJsonObject{{"employee_id", "3"}} << "employee_id";
        QTest::newRow("person with a fraction")
            << QJsonObject{{"employee_id", 1.5}} << "employee_id";
        // An unknown person is a fault of the body, answered with 422 like the rest, not with a
        // 404.
        QTest::newRow("no such person") << QJsonObject{{"employee_id", 999999}} << "employee_id";
        QTest::newRow("no lines") << QJsonObject{{"lines", QJsonValue()}} << "lines";
        QTest::newRow("lines not a list") << QJsonObject{{"lines", "Haircut"}} << "lines";
        QTest::newRow("a line without an item")
            << QJsonObject{{"lines", QJsonArray{QJsonObject{{"qty", 1}}}}} << "service_id";
        QTest::newRow("no such item") << QJsonObject{{"lines", oneLine(999999, 1)}} << "service_id";
        // -1 stands for one of the shop's own items, which the test puts in.
        QTest::newRow("quantity 0") << QJsonObject{{"lines", oneLine(-1, 0)}} << "qty";
        QTest::newRow("quantity beyond any sale")
            << QJsonObject{{"lines", oneLine(-1, 10001)}} << "qty";
        // Fractions are refused, not rounded. Rounding 0.5 would turn it into a quantity of 0 or 1
        // that nobody entered.
        QTest::newRow("half a haircut") << QJsonObject{{"lines", oneLine(-1, 0.5)}} << "qty";
        QTest::newRow("no quantity")
            << QJsonObject{{"lines", QJsonArray{QJsonObject{{"service_id", -1}}}}} << "qty";
        QTest::newRow("tip as text") << QJsonObject{{"tip_only", "yes"}} << "tip_only";
        QTest::newRow("no method") << QJsonObject{{"method", QJsonValue()}} << "method";
        QTest::newRow("unknown method") << QJsonObject{{"method", "card"}} << "method";
        QTest::newRow("cash below 0")
            << QJsonObject{{"cash_paid_santim", -1}} << "cash_paid_santim";
        QTest::newRow("cash with a fraction of a santim")
            << QJsonObject{{"cash_paid_santim", 150.5}} << "cash_paid_santim";
        QTest::newRow("cash as text")
            << QJsonObject{{"cash_paid_santim", "150"}} << "cash_paid_santim";
        // 1e15 is a whole number, so it passes as an integer and must be stopped by the upper
        // limit on amounts.
        QTest::newRow("cash beyond any payment")
            << QJsonObject{{"cash_paid_santim", 1e15}} << "cash_paid_santim";
        // Method and payment details have to agree. With a receipt the amount comes from the
        // payment, so a cash amount beside it is refused, just as the next row refuses a scan
        // beside cash.
        QTest::newRow("cash amount with a receipt")
            << QJsonObject{{"method", "scan"}, {"scan", "TBTEST01"}, {"cash_paid_santim", 100}}
            << "cash_paid_santim";
        QTest::newRow("receipt with cash") << QJsonObject{{"scan", "TBTEST01"}} << "scan";
        QTest::newRow("receipt missing") << QJsonObject{{"method", "scan"}} << "scan";
        QTest::newRow("receipt blank")
            << QJsonObject{{"method", "scan"}, {"scan", " \n "}} << "scan";
        QTest::newRow("receipt not text")
            << QJsonObject{{"method", "scan"}, {"scan", 12}} << "scan";
        // The patch leaves the default haircut in place, and that is what makes this tip invalid.
        QTest::newRow("a tip with items")
            << QJsonObject{{"tip_only", true}, {"cash_paid_santim", 500}} << "lines";
        // An ordinary cash sale may leave the amount out and be taken as paid exactly. A tip has
        // no bill to fall back on, so the amount is required.
        QTest::newRow("a tip without an amount")
            << QJsonObject{{"tip_only", true}, {"lines", none}} << "cash_paid_santim";
        QTest::newRow("a tip of 0")
            << QJsonObject{{"tip_only", true}, {"lines", none}, {"cash_paid_santim", 0}}
            << "cash_paid_santim";
        QTest::newRow("a tip with a customer") << QJsonObject{{"tip_only", true},
                                                              {"lines", none},
                                                              {"cash_paid_santim", 500},
                                                              {"customer_id", 4}}
                                               << "customer_id";
        QTest::newRow("customer as text") << QJsonObject{{"customer_id", "x"}} << "customer_id";
        QTest::newRow("booking below 1") << QJsonObject{{"booking_id", 0}} << "booking_id";
        // Without tip_only an empty list is a fault. The same list is accepted in the tip cases of
        // verdicts().
        QTest::newRow("a cash sale of nothing") << QJsonObject{{"lines", none}} << "lines";
        QTest::newRow("time not a time")
            << QJsonObject{{"recorded_at", "yesterday"}} << "recorded_at";
        // A date alone is not enough: the business day turns at 04:00, so 2025-03-07 without a
        // time could belong to either of two days.
        QTest::newRow("a day without its time")
            << QJsonObject{{"recorded_at", "2025-03-07"}} << "recorded_at";
    }
    void malformedBodiesAreRefused() {
        QFETCH(QJsonObject, patch);
        QFETCH(const QString, field);
        const qint64 sales = count("sales");
        QJsonObject body = saleBody(patch);
        // Qt builds the data rows before init() runs, so they cannot know the haircut's id and
        // carry -1 instead. The real id is put in here, so the quantity rows fail on the quantity,
        // not on an unknown item. Lines sent as text are left as they are.
        if (body["lines"].isArray()) {
            QJsonArray lines;
            for (const QJsonValue& line : body["lines"].toArray()) {
                QJsonObject l = line.toObject();
                if (l["service_id"] == QJsonValue(-1)) l["service_id"] = haircut_;
                lines.append(l.isEmpty() ? line : QJsonValue(l));
            }
            body["lines"] = lines;
        }
        const Reply r = post("/sales", body);
        QCOMPARE(r.status, 422);
        // The reply lists its errors, and the first entry is the one checked. A new row with two
        // faults would have to name the one reported first.
        const QJsonObject entry = r.object()["detail"].toArray().first().toObject();
        QCOMPARE(entry["loc"].toArray().last().toString(), field);
        QVERIFY(!entry["msg"].toString().isEmpty());
        // A refused sale must leave no trace in the table.
        QCOMPARE(count("sales"), sales);
    }

    void otherMalformedRequests_data() {
        // Raw bytes, because post() takes a JSON object and could not send a list, a bare text,
        // broken JSON or nothing.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("a list") << QByteArray("[1, 2]");
        QTest::newRow("a text") << QByteArray("\"sale\"");
        QTest::newRow("not JSON") << QByteArray("{\"employee_id\": ");
        QTest::newRow("nothing") << QByteArray();
    }
    void otherMalformedRequests() {
        QFETCH(QByteArray, body);
        // The three routes must agree on 422 for a body that is not a JSON object, whatever fields
        // they would look for in it.
        for (const char* path : {"/sales", "/scan/preview", "/cash-close"})
            QCOMPARE(zamo::test::callRoute(*server_, "POST", path, body, cashier_).status, 422);
    }

    void otherShopsItemsAndPeopleAreRefused() {
        const QJsonArray theirs{QJsonObject{{"service_id", otherShopsItem_}, {"qty", 1}}};
        QCOMPARE(sell({{"lines", theirs}}).status, 422);
        QCOMPARE(sell({{"employee_id", otherShopsPerson_}}).status, 422);
    }

    void linesKeepTheNameAndPriceOfTheirMoment() {
        // Two haircuts at 15000 make 30000, paid exactly, before the price list changes.
        const Reply r =
            sell({{"lines", QJsonArray{QJsonObject{{"service_id", haircut_}, {"qty", 2}}}},
                  {"cash_paid_santim", 30000}});
        QCOMPARE(r.status, 200);
        // The change is written straight to the database after the sale, so a sale that read its
        // lines from the items table would show the new name and price.
        server_->db().exec(
            "UPDATE items SET name = 'Haircut deluxe', price_santim = 99900 "
            "WHERE id = ?",
            {haircut_});
        const QJsonObject sale = todaysSale(r.object()["id"].toInteger());
        const QJsonObject line{
            {"service_id", haircut_}, {"name", "Haircut"}, {"price_santim", 15000}, {"qty", 2}};
        QCOMPARE(sale["lines"].toArray(), QJsonArray{line});
        // The bill follows the kept price too: 2 x 15000 = 30000, where the new price would give
        // 199800.
        QCOMPARE(sale["bill_santim"].toInteger(), 30000);
    }

    void theBusinessDayStartsAt4_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QDate>("day");
        const QDate d(2025, 3, 7);
        // The last second before the turn: 03:59:59 on 7 March still belongs to 6 March, while
        // 04:00:00 in the next row opens 7 March.
        QTest::newRow("03:59") << QDateTime(d, QTime(3, 59, 59)) << d.addDays(-1);
        QTest::newRow("04:00") << QDateTime(d, QTime(4, 0)) << d;
        QTest::newRow("after midnight") << QDateTime(d, QTime(0, 30)) << d.addDays(-1);
        QTest::newRow("late evening") << QDateTime(d, QTime(23, 59)) << d;
    }
    void theBusinessDayStartsAt4() {
        QFETCH(QDateTime, moment);
        QFETCH(QDate, day);
        QCOMPARE(zamo::local::businessDayOf(moment), day);
        // The bounds include the start and exclude the end, so a moment at exactly 04:00 falls in
        // one day and not in two. The check also ties the two functions together: the day found
        // for a moment must contain it.
        const auto [start, end] = zamo::local::businessDayBounds(day);
        QVERIFY(start <= moment && moment < end);
    }

    // A sale recorded offline counts on the day of its moment, not of its arrival.
    void salesAreListedByTheirBusinessDay() {
        const QDate d(2025, 3, 7);
        // The server's clock on the day after, so the times sent are within its window.
        server_->setClock([d] { return QDateTime(d.addDays(1), QTime(12, 0)).toSecsSinceEpoch(); });
        QHash<QString, qint64> ids;
        // The times sit on both sides of each edge of the business day of 7 March: the first is a
        // second too early, the last is the first moment of the next day.
        for (const char* at : {"2025-03-07T03:59:59", "2025-03-07T04:00:00", "2025-03-08T03:59:59",
                               "2025-03-08T04:00:00"}) {
            const Reply r = sell({{"recorded_at", at}});
            QCOMPARE(r.status, 200);
            // Positions 11 to 15 of an ISO time are hours and minutes, 03:59 for the first.
            // Comparing just those leaves the form of the rest open.
            QCOMPARE(r.object()["created_at"].toString().mid(11, 5), QString(at).mid(11, 5));
            ids.insert(at, r.object()["id"].toInteger());
        }
        const Reply day = get("/sales?day=" + d.toString(Qt::ISODate));
        QCOMPARE(day.status, 200);
        QList<qint64> listed;
        for (const QJsonValue& sale : day.array()) listed << sale["id"].toInteger();
        // Newest first.
        QCOMPARE(listed, (QList<qint64>{ids["2025-03-08T03:59:59"], ids["2025-03-07T04:00:00"]}));
        // The day must be written with two digits. 2025-03-7 is refused, not read as 7 March.
        QCOMPARE(get("/sales?day=2025-03-7").status, 422);
    }

    void theDemoShowsEveryStatusToday() {
        // Sets, so the test does not depend on how many demo sales there are, just on which
        // statuses and kinds occur among them.
        QSet<QString> statuses, kinds;
        for (const QJsonValue& sale : get("/sales").array()) {
            statuses << sale["status"].toString();
            kinds << sale["kind"].toString();
        }
        QCOMPARE(statuses, (QSet<QString>{"verified", "pending", "flagged"}));
        QCOMPARE(kinds, (QSet<QString>{"sale", "tip"}));
        QCOMPARE(count("blocked_receipts"), 1);
        // The demo's two waiting payments and the test's two still wait.
        QCOMPARE(inbox().size(), 4);
    }

    void receiptPreview_data() {
        QTest::addColumn<QString>("scan");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<qint64>("amount");  // -1: none shown
        QTest::newRow("a waiting payment") << "TBTEST01"
                                           << "in_inbox"
                                           << "telebirr" << qint64(15000);
        QTest::newRow("a payment a sale took") << "see DEMO1TB100"
                                               << "used"
                                               << "telebirr" << qint64(15000);
        // No payment is stored for this number, yet the provider is named, so it has to come from
        // the scanned text. The amount cannot, hence the -1.
        QTest::newRow("a receipt whose SMS has not come") << "FT24ABCDE12345"
                                                          << "waiting_sms"
                                                          << "cbe" << qint64(-1);
        // The sale using this receipt is itself still waiting for its payment. The receipt counts
        // as used already, but there is no amount to show.
        QTest::newRow("a receipt a waiting sale used") << "FT24DEMO0009"
                                                       << "used"
                                                       << "cbe" << qint64(-1);
        // A held payment is shown with its amount and a warning, whereas a sale made with the same
        // receipt is recorded as pending.
        QTest::newRow("a payment held back") << "FT24HELD0001"
                                             << "problem"
                                             << "cbe" << qint64(9000);
    }
    void receiptPreview() {
        QFETCH(QString, scan);
        QFETCH(QString, status);
        QFETCH(QString, provider);
        QFETCH(qint64, amount);
        const qint64 sales = count("sales");
        const Reply r = post("/scan/preview", {{"scan", scan}});
        QCOMPARE(r.status, 200);
        const QJsonObject p = r.object();
        QCOMPARE(p["status"].toString(), status);
        QCOMPARE(p["provider"].toString(), provider);
        // The -1 given to toInteger is returned when the field is absent, so the rows without an
        // amount check that none was sent, not that it was 0.
        QCOMPARE(p["amount_santim"].toInteger(-1), amount);
        // The sale's id comes with a used receipt and no other, and warnings come with a problem
        // and no other.
        QCOMPARE(p.contains("sale_id"), status == "used");
        QCOMPARE(p.contains("warnings"), status == "problem");
        if (status == "in_inbox") {
            QCOMPARE(p["payer_name"].toString(), QString("Sara Bekele"));
            QCOMPARE(p["reference"].toString(), QString("TBTEST01"));
            QVERIFY(!p["receiver_name"].toString().isEmpty());
            QVERIFY(QDateTime::fromString(p["txn_time"].toString(), Qt::ISODate).isValid());
        }
        // A look changes nothing.
        QCOMPARE(count("sales"), sales);
        // Not even a waiting payment is taken by a preview, so the cashier can look first and sell
        // afterwards.
        QCOMPARE(inbox().size(), 4);
        QCOMPARE(post("/scan/preview", {{"scan", "  "}}).status, 422);
    }

    void expensesOfTheAskedDays() {
        // Today is the business day, not the calendar date. Between midnight and 04:00 the two
        // differ, and the calendar date would ask for the wrong day.
        const QString today =
            zamo::local::businessDayOf(QDateTime::currentDateTime()).toString(Qt::ISODate);
        // One arg() call fills both places marked %1, so start and end are the same day and the
        // range includes both of its ends.
        const Reply r = get(QString("/expenses?start=%1&end=%1").arg(today));
        QCOMPARE(r.status, 200);
        const QJsonArray items = r.object()["items"].toArray();
        // Every cost of the day: the till's two, and on some days of a month the month's own
        // (the rent on the 1st, a salary), which the demo dates by the calendar.
        QCOMPARE(items.size(),
                 server_->db()
                     .scalar("SELECT COUNT(*) FROM expenses WHERE shop_id = ? AND day = ?",
                             {shop_, today})
                     .toInt());
        int drawer = 0;
        QStringList texts;
        for (const QJsonValue& e : items) {
            QVERIFY(e["amount_santim"].toInteger() > 0);
            QVERIFY(!e["category"].toString().isEmpty());
            // Title and note are joined because either may hold the wording. The comparison below
            // is with the whole joined text, so an entry with both filled in would not match.
            texts << e["title"].toString() + e["note"].toString();
            drawer += e["from_drawer"].toBool();
        }
        QVERIFY(texts.contains("Towels and shaving foam"));
        QVERIFY(texts.contains("Shop rent, by bank transfer"));
        // The supplies were paid from the drawer and the rent by bank. Closing the day subtracts
        // just the drawer's part.
        QCOMPARE(drawer, 1);
        // A range without expenses is a valid question with an empty answer. The queries after it
        // are refused: no dates, no end, an end in another format, and an end before the start.
        QCOMPARE(get("/expenses?start=2001-01-01&end=2001-01-31").object()["items"].toArray(),
                 QJsonArray());
        for (const char* query : {"", "?start=2001-01-01", "?start=2001-01-01&end=31.01.2001",
                                  "?start=2001-02-01&end=2001-01-31"})
            QCOMPARE(get(QString("/expenses") + query).status, 422);
    }

    void closingTheDay_data() {
        QTest::addColumn<qint64>("counted");
        QTest::addColumn<qint64>("difference");
        // The demo's cash today: 150 + 300 + 100 (short) + a tip of 50 birr, less 120 birr
        // taken for supplies; the test adds a cash sale of 200 and a receipt sale.
        const qint64 expected = 15000 + 30000 + 10000 + 5000 - 12000 + 20000;
        // The sum is 60000 from the demo, less 12000, plus 20000, which is 68000. The difference
        // is counted minus expected, so 63000 in the drawer gives -5000 and 68001 gives 1.
        QTest::newRow("matches") << expected << qint64(0);
        QTest::newRow("missing") << expected - 5000 << qint64(-5000);
        QTest::newRow("extra") << expected + 1 << qint64(1);
    }
    void closingTheDay() {
        QFETCH(qint64, counted);
        QFETCH(qint64, difference);
        // The bill is 15000 but all 20000 went into the drawer, so the tip of 5000 has to be part
        // of the expected cash.
        QCOMPARE(sell({{"cash_paid_santim", 20000}}).status, 200);
        // This sale is paid by Telebirr and must not change the expected cash. Its 15000 would
        // show up as a wrong difference.
        QCOMPARE(sell({{"method", "scan"}, {"scan", "TBTEST01"}}).status, 200);
        const Reply r = post("/cash-close", {{"counted_santim", counted}});
        QCOMPARE(r.status, 200);
        const QJsonObject c = r.object();
        QCOMPARE(c["counted_santim"].toInteger(), counted);
        QCOMPARE(c["difference_santim"].toInteger(), difference);
        // Ties the three figures of the reply together: in the missing row, 63000 - (-5000) =
        // 68000.
        QCOMPARE(c["expected_santim"].toInteger(), counted - difference);
        QCOMPARE(c["drawer_expenses_santim"].toInteger(), 12000);
        // Cash sales are given before expenses: 80000 in, less 12000 taken out, is the 68000
        // expected. Tips count in full, and the short sale with the 10000 really received.
        QCOMPARE(c["cash_sales_santim"].toInteger(), 15000 + 30000 + 10000 + 5000 + 20000);
        QCOMPARE(c["credit_cash_santim"].toInteger(), 0);
        QCOMPARE(count("cash_closes"), 1);
    }

    void closingTheDayNeedsACount_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("no count") << QJsonObject{};
        QTest::newRow("below 0") << QJsonObject{{"counted_santim", -100}};
        QTest::newRow("a fraction") << QJsonObject{{"counted_santim", 10.5}};
        QTest::newRow("text") << QJsonObject{{"counted_santim", "1000"}};
    }
    void closingTheDayNeedsACount() {
        QFETCH(QJsonObject, body);
        QCOMPARE(post("/cash-close", body).status, 422);
        // A refused count must not close the day. The demo has no close of its own, so the table
        // has to be empty.
        QCOMPARE(count("cash_closes"), 0);
    }

private:
    // A failed QVERIFY2 returns from this helper alone: the failure is recorded, but the caller
    // runs on to its next line.
    void addPayment(const IncomingPayment& p) {
        QString error;
        QVERIFY2(zamo::local::receivePayment(server_->db(), p, &error), qPrintable(error));
    }
    // Counts the rows of every shop, which is why tests mostly compare before and after. A table
    // name cannot be bound as a value, so it is put into the SQL text; callers pass fixed names.
    qint64 count(const char* table) {
        return server_->db()
            .scalar(QString("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
            .toLongLong();
    }
    // A complete, valid sale that the patch then alters, so a test states just what matters to it.
    // Every call takes the next number for client_ref, as in till-test-1, till-test-2. To send the
    // same sale again, keep the returned body.
    QJsonObject saleBody(const QJsonObject& patch) {
        return patched(
            QJsonObject{{"employee_id", barber_},
                        {"lines", QJsonArray{QJsonObject{{"service_id", haircut_}, {"qty", 1}}}},
                        {"method", "cash"},
                        {"client_ref", QString("till-test-%1").arg(++refs_)}},
            patch);
    }
    // An empty token stands for the cashier's, so a request without a token has to go through
    // callRoute instead.
    Reply post(const QString& path, const QJsonObject& body, const QString& token = {}) {
        return zamo::test::callRoute(*server_, "POST", path, zamo::test::jsonBytes(body),
                                     token.isEmpty() ? cashier_ : token);
    }
    // Always a new sale, because saleBody() gives it a fresh client_ref, unless the patch sets one
    // itself.
    Reply sell(const QJsonObject& patch) { return post("/sales", saleBody(patch)); }
    // callRoute takes a bare path; the query goes beside it, as the socket side splits it.
    Reply get(const QString& pathAndQuery) {
        // Without a question mark this is -1, and left(-1) returns the whole string, so a plain
        // path needs no special case.
        const qsizetype mark = pathAndQuery.indexOf('?');
        zamo::http::HttpRequest request;
        request.method = "GET";
        request.path = request.rawPath = pathAndQuery.left(mark);
        request.rawQuery = mark < 0 ? QString() : pathAndQuery.mid(mark + 1);
        request.query = zamo::http::decodeQuery(request.rawQuery);
        request.headers = {{"Authorization", ("Bearer " + cashier_).toUtf8()}};
        const auto response = server_->handle(request);
        const QJsonDocument doc = QJsonDocument::fromJson(response.body);
        // A body that is not JSON ends up as an empty object, so a caller sees missing fields
        // while the status is still passed on as it came.
        return {response.status,
                doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object())};
    }
    // Asks the route, not the table, so it counts what the till would be shown and leaves out
    // payments held back.
    QJsonArray inbox() { return get("/inbox").array(); }
    // Looks through the list of the current business day. A sale of another day, or an unknown id,
    // gives an empty object, and the caller's comparisons then fail on the missing fields.
    QJsonObject todaysSale(qint64 id) {
        for (const QJsonValue& sale : get("/sales").array())
            if (sale["id"].toInteger() == id) return sale.toObject();
        return {};
    }

    zamo::test::LocalServerFixture server_;
    // The ids and tokens below are filled anew by init() for each test. Data functions run before
    // it and must not rely on them.
    qint64 shop_ = 0;
    QString owner_;
    QString cashier_;
    qint64 barber_ = 0;
    qint64 haircut_ = 0;
    qint64 otherShopsItem_ = 0;
    qint64 otherShopsPerson_ = 0;
    // Not reset by init(), so references go on counting through the whole run and never repeat
    // within a test.
    int refs_ = 0;
};

// Supplies main() and runs the private slots as tests. The class is declared in a .cpp file, so
// the moc output has to be included after it for Q_OBJECT to link.
QTEST_MAIN(TillRoutesTest)
#include "till_routes_test.moc"
