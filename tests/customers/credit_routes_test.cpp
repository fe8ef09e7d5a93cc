// The local server's credit routes: who may do what, takes priced from the shop's items, the
// limit that only the owner passes, one entry for a repeated take, a removal that gives the
// balance back, payments beyond the balance, the period's figures, the bill in both languages
// and as a PDF, and one customer's record with its edits.
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "../localserver/route_call.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::Reply;

// The requests go straight to the server object in this process. Each test starts with a fresh
// server and one new customer without entries, so that customer's figures can be checked as exact
// numbers, while totals for the whole shop also include the demo's data.
class CreditRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // A failed check here ends init, and QtTest then skips the test itself, so no test runs
        // without a server.
        QVERIFY2(server_.start({.demo = true, .copiedDemo = true}), qPrintable(server_.error()));
        shop_ = zamo::local::demoShopId(*server_);
        owner_ = server_->issueToken(
            "owner", scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}), shop_, "owner");
        // MIN(id) picks one definite cashier when the shop has several.
        cashier_ = server_->issueToken(
            "staff",
            scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'", {shop_}),
            shop_, "cashier");
        // The limit of 100000 santim is 1,000 birr. Tests that need larger takes set it to NULL
        // first, which means no limit.
        customer_ = server_->db().insert(
            "INSERT INTO customers (shop_id, name, phone, credit_limit_santim, created_at) "
            "VALUES (?, 'Test Person', '+251911000111', 100000, 'now')",
            {shop_});
        // The day comes from the server's own clock, so the periods asked for match the day on
        // which the server records entries.
        today_ = QDateTime::fromSecsSinceEpoch(server_->now()).date();
    }
    void cleanup() { server_.stop(); }

    void whoMayDoWhat_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        // Holds the status expected for a cashier. The other two answers are the same in every
        // row: 401 without a token and success for the owner.
        QTest::addColumn<int>("cashier");
        QTest::newRow("the book") << "GET"
                                  << "/credit" << QJsonObject{} << 200;
        QTest::newRow("a take") << "POST"
                                << "/credit/{c}/take" << QJsonObject{{"amount_santim", 1000}}
                                << 200;
        // The amount is well within the limit, so the 403 comes from the force flag itself and not
        // from the balance.
        QTest::newRow("a take forced past the limit")
            << "POST"
            << "/credit/{c}/take" << QJsonObject{{"amount_santim", 1000}, {"force", true}} << 403;
        QTest::newRow("a payment")
            << "POST"
            << "/credit/{c}/pay" << QJsonObject{{"amount_santim", 500}, {"method", "cash"}} << 200;
        // {e} stands for an entry that whoMayDoWhat creates before it sends the request.
        QTest::newRow("a removal")
            << "POST"
            << "/credit/entries/{e}/void" << QJsonObject{{"note", "wrong"}} << 403;
        // A cashier may change the name, while the next two rows show the same route refusing the
        // limit and the block.
        QTest::newRow("name and phone")
            << "PATCH"
            << "/customers/{c}" << QJsonObject{{"name", "New Name"}} << 200;
        QTest::newRow("the limit")
            << "PATCH"
            << "/customers/{c}" << QJsonObject{{"credit_limit_santim", 5}} << 403;
        QTest::newRow("the block") << "PATCH"
                                   << "/customers/{c}" << QJsonObject{{"blocked", true}} << 403;
        QTest::newRow("a deletion") << "DELETE"
                                    << "/customers/{c}" << QJsonObject{} << 403;
    }
    void whoMayDoWhat() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(int, cashier);
        // The removal row needs an existing entry. The take is sent as the owner, the default of
        // call(), and its 200 santim stay far below the limit.
        const qint64 entry = call("POST", path_("/credit/{c}/take"), {{"amount_santim", 200}})
                                 .object()["entry"]
                                 .toObject()["id"]
                                 .toInteger();
        // path_ fills in the customer and the replacement adds the entry. Paths without {e} stay
        // as they are.
        path = path_(path).replace("{e}", QString::number(entry));
        // The order matters: the owner comes last because that call succeeds. A removal or
        // deletion done earlier would leave the later callers with a 409 or 404 instead of the
        // answer under test.
        QCOMPARE(call(method, path, body, "none").status, 401);
        QCOMPARE(call(method, path, body, cashier_).status, cashier);
        // Success is 200 for most routes and 204 for a deletion, so the check accepts anything
        // below 300.
        QVERIFY(call(method, path, body, owner_).status < 300);
    }

    // Another shop's customer and entry are not there at all.
    void anotherShopsRecordsAreNotFound() {
        const qint64 other = scalar("SELECT MAX(id) FROM shops", {});
        // With only one shop in the database the ids would be equal and the 404 checks below would
        // prove nothing.
        QVERIFY(other != shop_);
        const qint64 theirs = server_->db().insert(
            "INSERT INTO customers (shop_id, name, created_at) VALUES (?, 'Theirs', 'now')",
            {other});
        const QString path = QStringLiteral("/credit/%1").arg(theirs);
        // The answer is 404 and not 403, so it does not reveal that the id exists in another shop.
        QCOMPARE(call("GET", path + "?start=2026-01-01&end=2026-01-31").status, 404);
        QCOMPARE(call("POST", path + "/take", {{"amount_santim", 100}}).status, 404);
        QCOMPARE(call("GET", QStringLiteral("/customers/%1").arg(theirs)).status, 404);
        QCOMPARE(call("GET", "/credit/0?start=2026-01-01&end=2026-01-31").status, 404);
    }

    // Items are priced from the shop's items as they are now; the book, the ledger and the
    // customer's record show the same balance.
    void aTakeOfItemsIsPricedByTheShop() {
        // The fixed order makes items[0] and items[1] the same two rows on each run, so the
        // expected sum below uses the right prices.
        const auto items = server_->db().all(
            "SELECT id, price_santim FROM items WHERE shop_id = ? AND active = 1 ORDER BY id LIMIT 2",
            {shop_});
        QCOMPARE(items.size(), 2);
        // The demo's prices are not fixed here, and two or three items could cost more than the
        // customer's 1,000 birr.
        server_->db().exec("UPDATE customers SET credit_limit_santim = NULL WHERE id = ?",
                           {customer_});
        const Reply r = call(
            "POST", path_("/credit/{c}/take"),
            {{"items",
              QJsonArray{QJsonObject{{"service_id", items[0]["id"].toLongLong()}, {"qty", 2}},
                         QJsonObject{{"service_id", items[1]["id"].toLongLong()}, {"qty", 1}}}},
             {"amount_santim", 1},  // ignored beside items
             {"note", "  for the party  "}});
        QCOMPARE(r.status, 200);
        // The expected sum is worked out from the prices just read, so a change to the demo's
        // prices does not break the test.
        const qint64 expected =
            2 * items[0]["price_santim"].toLongLong() + items[1]["price_santim"].toLongLong();
        const QJsonObject entry = r.object()["entry"].toObject();
        QCOMPARE(entry["amount_santim"].toInteger(), expected);
        QCOMPARE(entry["items"].toArray().size(), 2);
        QCOMPARE(entry["note"].toString(), QString("for the party"));
        QCOMPARE(r.object()["balance_santim"].toInteger(), expected);

        // The customer had no entries before, so the amount taken today, the closing balance and
        // the balance now are all equal.
        const Reply ledger = call("GET", ledgerPath(today_, today_));
        QCOMPARE(ledger.object()["balance_now_santim"].toInteger(), expected);
        QCOMPARE(ledger.object()["taken_santim"].toInteger(), expected);
        QCOMPARE(ledger.object()["closing_santim"].toInteger(), expected);
        QCOMPARE(bookRow()["balance_santim"].toInteger(), expected);
        QCOMPARE(call("GET", path_("/customers/{c}")).object()["balance_santim"].toInteger(),
                 expected);

        // An item id that the shop does not have refuses the whole take.
        const Reply unknown =
            call("POST", path_("/credit/{c}/take"),
                 {{"items", QJsonArray{QJsonObject{{"service_id", 999999}, {"qty", 1}}}}});
        QCOMPARE(unknown.status, 422);
    }

    void badTakesAreRefused_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("nothing") << QJsonObject{};
        QTest::newRow("no amount") << QJsonObject{{"amount_santim", 0}};
        QTest::newRow("negative") << QJsonObject{{"amount_santim", -500}};
        // Amounts are whole santim, so 10.5 is refused rather than rounded.
        QTest::newRow("fraction") << QJsonObject{{"amount_santim", 10.5}};
        // A number written as text is not converted, and the last row asks the same strictness of
        // the force flag.
        QTest::newRow("text") << QJsonObject{{"amount_santim", "100"}};
        QTest::newRow("no quantity")
            << QJsonObject{{"items", QJsonArray{QJsonObject{{"service_id", 1}, {"qty", 0}}}}};
        QTest::newRow("force as text") << QJsonObject{{"amount_santim", 100}, {"force", "yes"}};
    }
    void badTakesAreRefused() {
        QFETCH(QJsonObject, body);
        QCOMPARE(call("POST", path_("/credit/{c}/take"), body).status, 422);
        // A refused take must leave no row behind. The customer starts without entries, so the
        // count has to be exactly 0.
        QCOMPARE(entries(), 0);
    }

    // Above the limit the server answers 409 for everyone; the owner's force passes it.
    void onlyTheOwnerPassesTheLimit() {
        // 90000 of the allowed 100000 santim are used, so the next 20000 would bring the balance
        // to 110000.
        QCOMPARE(call("POST", path_("/credit/{c}/take"), {{"amount_santim", 90000}}).status, 200);
        // Being the owner is not enough: without the force flag both roles get the same refusal.
        for (const QString& token : {cashier_, owner_}) {
            const Reply over =
                call("POST", path_("/credit/{c}/take"), {{"amount_santim", 20000}}, token);
            QCOMPARE(over.status, 409);
            // The message names the balance that the take would lead to, 1,100 birr, and below it
            // the limit of 1,000 birr.
            QVERIFY2(over.detail().contains("1,100"), qPrintable(over.detail()));
            QVERIFY(over.detail().contains("1,000"));
        }
        // Only the first take is stored; the two refused ones left nothing.
        QCOMPARE(entries(), 1);
        QVERIFY(bookRow()["over_limit"].toBool() == false);
        // No token is given, so call() sends this as the owner.
        const Reply forced =
            call("POST", path_("/credit/{c}/take"), {{"amount_santim", 20000}, {"force", true}});
        QCOMPARE(forced.status, 200);
        QCOMPARE(forced.object()["balance_santim"].toInteger(), 110000);
        QVERIFY(bookRow()["over_limit"].toBool());
        // Up to the limit exactly is within it.
        server_->db().exec("UPDATE customers SET credit_limit_santim = 120000 WHERE id = ?",
                           {customer_});
        // The balance is 110000, and 10000 more makes exactly 120000, which passes without force.
        QCOMPARE(call("POST", path_("/credit/{c}/take"), {{"amount_santim", 10000}}).status, 200);
        // A blocked customer takes nothing.
        server_->db().exec(
            "UPDATE customers SET blocked = 1, credit_limit_santim = NULL WHERE id = ?",
            {customer_});
        // The limit was cleared together with setting the block, so this 403 can only come from
        // the block. Even the owner gets it.
        QCOMPARE(call("POST", path_("/credit/{c}/take"), {{"amount_santim", 100}}).status, 403);
    }

    // A lost reply sent again with its key is answered with the first reply and records once.
    void aRepeatedTakeOrPaymentRecordsOnce_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("take") << "/credit/{c}/take" << QJsonObject{{"amount_santim", 3000}};
        QTest::newRow("payment") << "/credit/{c}/pay"
                                 << QJsonObject{{"amount_santim", 3000}, {"method", "telebirr"}};
    }
    void aRepeatedTakeOrPaymentRecordsOnce() {
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        // The request is built by hand because call() has no parameter for the Idempotency-Key
        // header. It goes out as the cashier and returns only the reply's JSON.
        const auto post = [&](const QByteArray& key) {
            zamo::http::HttpRequest request;
            request.method = "POST";
            request.path = request.rawPath = path_(path);
            request.body = zamo::test::jsonBytes(body);
            request.headers = {{"Authorization", ("Bearer " + cashier_).toUtf8()},
                               {"Content-Type", "application/json"},
                               {"Idempotency-Key", key}};
            return QJsonDocument::fromJson(server_->handle(request).body).object();
        };
        const QJsonObject first = post("credit-form-1");
        const QJsonObject again = post("credit-form-1");
        // The same id in both replies shows that the second one describes the first entry and not
        // a new one.
        QCOMPARE(again["entry"].toObject()["id"], first["entry"].toObject()["id"]);
        QCOMPARE(entries(), 1);
        // The body is the same but the key is new, so this is a second entry: the key decides what
        // counts as a repeat, not the content.
        post("credit-form-2");
        QCOMPARE(entries(), 2);
    }

    // A removed entry stays in the ledger, marked, and its amount leaves every balance.
    void aRemovalGivesTheBalanceBack() {
        // 40000 and 25000 together stay below the limit of 100000, so neither take needs force.
        call("POST", path_("/credit/{c}/take"), {{"amount_santim", 40000}});
        const qint64 wrong = call("POST", path_("/credit/{c}/take"), {{"amount_santim", 25000}})
                                 .object()["entry"]
                                 .toObject()["id"]
                                 .toInteger();
        const QString voidPath = QStringLiteral("/credit/entries/%1/void").arg(wrong);
        // A removal needs a reason, and a blank one is refused. The entry must survive this call
        // for the next one to succeed.
        QCOMPARE(call("POST", voidPath, {{"note", "  "}}).status, 422);
        const Reply removed = call("POST", voidPath, {{"note", "Typed twice"}});
        QCOMPARE(removed.status, 200);
        // 65000 less the removed 25000 leaves 40000.
        QCOMPARE(removed.object()["balance_santim"].toInteger(), 40000);
        // An entry can be removed only once, so its amount cannot leave the balance twice.
        QCOMPARE(call("POST", voidPath, {{"note", "again"}}).status, 409);
        const QJsonObject ledger = call("GET", ledgerPath(today_, today_)).object();
        QCOMPARE(ledger["taken_santim"].toInteger(), 40000);
        QCOMPARE(ledger["entries"].toArray().size(), 2);
        // The removed take was recorded second but stands first, as the ledger lists the newest
        // entry on top.
        QVERIFY(ledger["entries"].toArray().at(0).toObject()["void"].toBool());
        QCOMPARE(bookRow()["balance_santim"].toInteger(), 40000);
    }

    // Paying back more than is owed leaves the customer paid in advance, shown as a negative
    // balance in the book; the owed total counts only those who owe.
    void aPaymentAboveTheBalanceIsPaidInAdvance() {
        // The demo's own customers already owe money, so the test compares changes against this
        // figure instead of fixed totals.
        const qint64 owedBefore = call("GET", "/credit").object()["owed_santim"].toInteger();
        call("POST", path_("/credit/{c}/take"), {{"amount_santim", 10000}});
        QCOMPARE(call("GET", "/credit").object()["owed_santim"].toInteger(), owedBefore + 10000);
        const Reply paid = call("POST", path_("/credit/{c}/pay"),
                                {{"amount_santim", 25000}, {"method", "cbe"}, {"note", "ahead"}});
        QCOMPARE(paid.status, 200);
        // 10000 owed less 25000 paid gives -15000.
        QCOMPARE(paid.object()["balance_santim"].toInteger(), -15000);
        QCOMPARE(paid.object()["entry"].toObject()["method"].toString(), QString("cbe"));
        QCOMPARE(bookRow()["balance_santim"].toInteger(), -15000);
        // The total returns to where it began and does not fall by another 15000: one customer's
        // advance does not reduce what the others owe.
        QCOMPARE(call("GET", "/credit").object()["owed_santim"].toInteger(), owedBefore);
        QCOMPARE(
            call("POST", path_("/credit/{c}/pay"), {{"amount_santim", 100}, {"method", "gold"}})
                .status,
            422);
    }

    // Brought forward is everything before the period; the period's takes and payments and
    // the closing balance follow from the stored entries.
    void thePeriodsFigures() {
        // One month back is always before yesterday, where the period below starts, so both older
        // entries count as brought forward.
        const QDate lastMonth = today_.addMonths(-1);
        // The entries are written straight into the table because these tests need days in the
        // past, with amounts under their own control.
        entryOn(lastMonth, "take", 50000);
        entryOn(lastMonth, "pay", 10000);
        entryOn(today_, "take", 7000);
        entryOn(today_, "pay", 2000);
        // Brought forward is 50000 - 10000 = 40000; with 7000 taken and 2000 paid in the period,
        // it closes at 45000.
        const QJsonObject l = call("GET", ledgerPath(today_.addDays(-1), today_)).object();
        QCOMPARE(l["opening_santim"].toInteger(), 40000);
        QCOMPARE(l["taken_santim"].toInteger(), 7000);
        QCOMPARE(l["paid_santim"].toInteger(), 2000);
        QCOMPARE(l["closing_santim"].toInteger(), 45000);
        QCOMPARE(l["balance_now_santim"].toInteger(), 45000);
        QCOMPARE(l["entries"].toArray().size(), 2);
        QCOMPARE(l["from"].toString(), today_.addDays(-1).toString(Qt::ISODate));
        // Asked for the older day alone, the ledger closes at 40000, yet the balance now stays at
        // 45000: it does not depend on the period.
        const QJsonObject before = call("GET", ledgerPath(lastMonth, lastMonth)).object();
        QCOMPARE(before["opening_santim"].toInteger(), 0);
        QCOMPARE(before["closing_santim"].toInteger(), 40000);
        QCOMPARE(before["balance_now_santim"].toInteger(), 45000);
        // A period that ends before it starts is refused, and so is 30 February in the next check,
        // which has the right form but is no real day.
        QCOMPARE(call("GET", ledgerPath(today_, today_.addDays(-1))).status, 422);
        QCOMPARE(call("GET", path_("/credit/{c}?start=2026-02-30&end=2026-03-01")).status, 422);
    }

    // The bill is written in the asked language, and its PDF holds the figures and entries.
    void theBillInBothLanguagesAndAsPdf() {
        // The take below is 1,234.56 birr and would not pass the limit of 1,000.
        server_->db().exec("UPDATE customers SET credit_limit_santim = NULL WHERE id = ?",
                           {customer_});
        call("POST", path_("/credit/{c}/take"), {{"amount_santim", 123456}, {"note", "Cement"}});
        call("POST", path_("/credit/{c}/pay"), {{"amount_santim", 3456}, {"method", "telebirr"}});
        const QString english =
            call("GET", ledgerPath(today_, today_) + "&lang=en").object()["text"].toString();
        const QString amharic =
            call("GET", ledgerPath(today_, today_) + "&lang=am").object()["text"].toString();
        // 123456 less 3456 leaves 120000 santim, which is 1,200 birr.
        QVERIFY2(english.contains("Balance due: 1,200 ETB"), qPrintable(english));
        QVERIFY(english.contains("Cement"));
        QVERIFY(english.contains("Paid · Telebirr"));
        QVERIFY(amharic != english);
        QVERIFY2(amharic.contains(QString::fromUtf8("ብር")), qPrintable(amharic));

        const Reply link = call("POST", path_("/credit/{c}/bill-link"),
                                {{"start", today_.toString(Qt::ISODate)},
                                 {"end", today_.toString(Qt::ISODate)},
                                 {"lang", "en"}});
        QCOMPARE(link.status, 200);
        const QString url = link.object()["url"].toString();
        QVERIFY(url.startsWith("/files/"));
        // This request carries no Authorization header, as opposed to those made with call(): the
        // url alone must fetch the bill.
        zamo::http::HttpRequest request;
        request.method = "GET";
        request.path = request.rawPath = url;
        const QByteArray pdf = server_->handle(request).body;
        // A PDF begins with these bytes, so an error reply in JSON fails here, before its text is
        // read.
        QVERIFY(pdf.startsWith("%PDF"));
        // The checks below need pdftotext on the machine. Without it pdfText returns empty text
        // and the first of them fails.
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Test Person"), qPrintable(text.left(1500)));
        QVERIFY(text.contains("Cement"));
        QVERIFY(text.contains("1,234.56"));
        QVERIFY(text.contains("1,200"));
    }

    // The dashboard's owed figure is the book's; credit paid back in cash today is in the till's
    // expected cash and in the period's money.
    void theOtherScreensReadTheSameFigures() {
        // After the take of 30000 and payments of 12000 and 3000, this customer still owes 15000.
        call("POST", path_("/credit/{c}/take"), {{"amount_santim", 30000}});
        call("POST", path_("/credit/{c}/pay"), {{"amount_santim", 12000}, {"method", "cash"}});
        call("POST", path_("/credit/{c}/pay"), {{"amount_santim", 3000}, {"method", "telebirr"}});
        const qint64 owed = call("GET", "/credit").object()["owed_santim"].toInteger();
        QCOMPARE(call("GET", "/dashboard").object()["credit_owed_santim"].toInteger(), owed);
        const QString day = today_.toString(Qt::ISODate);
        const QJsonObject money =
            call("GET", "/expenses?start=" + day + "&end=" + day).object()["money"].toObject();
        // Both payments count whatever their method, 12000 + 3000 = 15000. The check is a lower
        // bound because the demo may hold payments of the same day.
        QVERIFY2(money["credit_collected_santim"].toInteger() >= 15000,
                 qPrintable(QJsonDocument(money).toJson()));
        const Reply close = call("POST", "/cash-close", {{"counted_santim", 0}}, cashier_);
        QCOMPARE(close.status, 200);
        // The bound here is the cash payment alone, 12000, as the one by Telebirr does not go into
        // the till.
        QVERIFY(close.object()["credit_cash_santim"].toInteger() >= 12000);
        // A deleted customer's entries leave the owed figure with the customer.
        QCOMPARE(call("DELETE", path_("/customers/{c}")).status, 204);
        // Exactly the 15000 that this customer still owed must go from the total.
        QCOMPARE(call("GET", "/credit").object()["owed_santim"].toInteger(), owed - 15000);
    }

    // The owner sets or clears the limit and the block; the record tells what is stored.
    void theOwnersEditsOfACustomer() {
        // The name has blanks around it and the phone is empty text: the record must give back
        // "Abebe" and a null phone.
        const Reply set = call("PATCH", path_("/customers/{c}"),
                               {{"name", " Abebe  "},
                                {"phone", ""},
                                {"note", "likes tea"},
                                {"credit_limit_santim", 150000},
                                {"blocked", true}});
        QCOMPARE(set.status, 200);
        QCOMPARE(set.object()["name"].toString(), QString("Abebe"));
        QVERIFY(set.object()["phone"].isNull());
        QCOMPARE(set.object()["credit_limit_santim"].toInteger(), 150000);
        QVERIFY(set.object()["blocked"].toBool());
        // Clearing uses a key of its own and leaves a null limit. The name is not sent, so an edit
        // may hold just the fields to change.
        const Reply cleared =
            call("PATCH", path_("/customers/{c}"), {{"clear_limit", true}, {"blocked", false}});
        QVERIFY(cleared.object()["credit_limit_santim"].isNull());
        QVERIFY(!cleared.object()["blocked"].toBool());
        // A name of blanks is refused, although an edit without any name is accepted.
        QCOMPARE(call("PATCH", path_("/customers/{c}"), {{"name", "  "}}).status, 422);
        QCOMPARE(call("DELETE", path_("/customers/{c}")).status, 204);
        // A deleted customer answers 404, just like one who never existed.
        QCOMPARE(call("GET", path_("/customers/{c}")).status, 404);
    }

    // The demo has customers who owe, one above the limit, one paid ahead and a removed entry.
    void theDemosCredit() {
        const QJsonObject book = call("GET", "/credit").object();
        const QJsonArray rows = book["customers"].toArray();
        int owing = 0, over = 0, ahead = 0;
        for (const QJsonValue& v : rows) {
            const qint64 b = v.toObject()["balance_santim"].toInteger();
            // A comparison adds 1 when true and 0 when false. The customer from init has a balance
            // of 0, so it falls into none of the three counts.
            owing += b > 0;
            ahead += b < 0;
            over += v.toObject()["over_limit"].toBool();
        }
        // These are exact counts of the demo's data, so a change to its credit customers has to be
        // followed here.
        QCOMPARE(owing, 5);
        QCOMPARE(over, 1);
        QCOMPARE(ahead, 1);
        QCOMPARE(
            scalar("SELECT COUNT(*) FROM credit_entries WHERE void = 1 AND shop_id = ?", {shop_}),
            1);
        QVERIFY(book["owed_santim"].toInteger() > 0);
    }

private:
    // The path is taken by value, so the replacement changes only this copy and the caller's text
    // keeps its {c}.
    QString path_(QString path) const { return path.replace("{c}", QString::number(customer_)); }
    // Both days belong to the period: the tests ask from today to today and find today's entries.
    QString ledgerPath(QDate start, QDate end) const {
        return path_(QStringLiteral("/credit/{c}?start=%1&end=%2")
                         .arg(start.toString(Qt::ISODate), end.toString(Qt::ISODate)));
    }
    // Reads the customer's row from the book as the owner sees it. If the customer is not listed,
    // the result is an empty object, in which every figure reads as 0 and every flag as false.
    QJsonObject bookRow() {
        for (const QJsonValue& v : call("GET", "/credit").object()["customers"].toArray())
            if (v.toObject()["id"].toInteger() == customer_) return v.toObject();
        return {};
    }
    // Counts removed entries as well, because a removal marks the row and does not delete it.
    int entries() {
        return int(
            scalar("SELECT COUNT(*) FROM credit_entries WHERE customer_id = ?", {customer_}));
    }
    // Inserts an entry without going through the routes, so no limit, block or price rule applies.
    // Only a payment gets a method; a take stores NULL. No balance is written anywhere, so the
    // ledger's figures have to come from the entries themselves.
    void entryOn(QDate day, const char* kind, qint64 amount) {
        server_->db().exec(
            "INSERT INTO credit_entries (shop_id, customer_id, kind, amount_santim, method, day, at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {shop_, customer_, kind, amount,
             QByteArray(kind) == "pay" ? QVariant("cash") : QVariant(), day.toString(Qt::ISODate),
             day.toString(Qt::ISODate) + "T10:00:00Z"});
    }
    // Turns a PDF into plain text with the pdftotext program. Any failure to write the file, start
    // the program or finish within a minute gives empty text, which the caller's checks then
    // report.
    QString pdfText(const QByteArray& bytes) {
        // The directory and the file in it are deleted when this object goes out of scope, so it
        // must live until the program has finished.
        QTemporaryDir dir;
        const QString path = dir.filePath("bill.pdf");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(bytes);
        // Closing writes out what is still buffered; the other program could otherwise read an
        // incomplete file.
        f.close();
        QProcess p;
        // The last argument, a dash, sends the text to standard output, where it is read below.
        p.start("pdftotext", {"-layout", path, "-"});
        if (!p.waitForFinished(60000)) return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Sends one request and returns its reply. An empty token means the owner, so most tests name
    // none, and the word "none" sends the request without a token. The body is dropped for GET and
    // DELETE, which lets the table in whoMayDoWhat give one for every row.
    Reply call(const QString& method, const QString& path, const QJsonObject& body = {},
               const QString& token = {}) {
        return zamo::test::callRoute(
            *server_, method, path,
            method == "GET" || method == "DELETE" ? QByteArray() : zamo::test::jsonBytes(body),
            token.isEmpty() ? owner_ : (token == "none" ? QString() : token));
    }
    // A NULL result turns into 0, as it does not convert to a number.
    qint64 scalar(const QString& sql, const QVariantList& values) {
        return server_->db().scalar(sql, values).toLongLong();
    }

    zamo::test::LocalServerFixture server_;
    // init sets these ids, tokens and the day anew for every test and data row, so nothing a test
    // stores in them reaches the next.
    qint64 shop_ = 0;
    qint64 customer_ = 0;
    QString owner_;
    QString cashier_;
    QDate today_;
};

QTEST_MAIN(CreditRoutesTest)
#include "credit_routes_test.moc"
