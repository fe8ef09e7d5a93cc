// The local server's owner routes: receiving accounts and what they do to CBE payments, the
// review of flagged sales, tips owed and paid, the day's summary, and that none of it is a
// cashier's to see or do.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include "core/i18n/translate.h"
#include "route_call.h"
#include "routes/till.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::local::IncomingPayment;
using zamo::test::Reply;

// Drives the owner's routes against a demo business started afresh for each test and data row.
// init looks up the shop, the people and the flagged sale by what they are, and issues an owner's
// and a cashier's token. The tests then send requests through call, which carries the owner's
// token, and check both the reply and what the database holds afterwards.
class ReviewRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every data row as well, so a test may decide the only flagged sale or pay out
    // all tips without putting anything back.
    void init() {
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        shop_ = zamo::local::demoShopId(*server_);
        owner_ = server_->issueToken(
            "owner", scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}), shop_, "owner");
        cashier_ = server_->issueToken(
            "staff",
            scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'", {shop_}),
            shop_, "cashier");
        meron_ = personNamed("Meron Haile");
        yonas_ = personNamed("Yonas Bekele");
        // The id reads as 0 when no such sale is found, and the check below then stops the test
        // before it can pass on a wrong path.
        flagged_ = scalar("SELECT id FROM sales WHERE shop_id = ? AND status = 'flagged'", {shop_});
        QVERIFY(flagged_ > 0);
    }
    void cleanup() { server_.stop(); }

    void everyRouteIsTheOwners_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        const QJsonObject account{
            {"provider", "cbe"}, {"holder_name", "Abebe Kebede"}, {"number", "1000123456"}};
        QTest::newRow("accounts") << "GET"
                                  << "/accounts" << QJsonObject{};
        QTest::newRow("declare an account") << "POST"
                                            << "/accounts" << account;
        // The owner's call at the end of the test has to succeed, so the demo must hold an active
        // account with id 1; a removed or unknown one would give 404.
        QTest::newRow("remove an account") << "DELETE"
                                           << "/accounts/1" << QJsonObject{};
        QTest::newRow("flags") << "GET"
                               << "/flags" << QJsonObject{};
        // Qt Test builds the rows before init has run, so the sale's id is not known yet. The test
        // puts it in place of {flagged}.
        QTest::newRow("approve") << "POST"
                                 << "/sales/{flagged}/approve"
                                 << QJsonObject{{"note", "Paid later"}};
        QTest::newRow("void") << "POST"
                              << "/sales/{flagged}/void" << QJsonObject{{"note", "Not a sale"}};
        QTest::newRow("tip balances") << "GET"
                                      << "/tips/balances" << QJsonObject{};
        // The -1 only holds the place: the test replaces it with Meron's id, which likewise is not
        // known while the rows are built.
        QTest::newRow("pay out tips") << "POST"
                                      << "/payouts" << QJsonObject{{"employee_id", -1}};
        QTest::newRow("summary") << "GET"
                                 << "/reports" << QJsonObject{};
    }
    void everyRouteIsTheOwners() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        path.replace("{flagged}", QString::number(flagged_));
        if (body.contains("employee_id")) body["employee_id"] = meron_;
        // Taken before the refused calls and compared after both, so a route that wrote first and
        // checked the caller later would be caught even though it answered 401 or 403.
        const QString before = state();
        // No token at all gives 401, while the cashier's valid token below gives 403: known, but
        // not allowed.
        const Reply none =
            zamo::test::callRoute(*server_, method, path, zamo::test::jsonBytes(body));
        QCOMPARE(none.status, 401);
        const Reply cashier =
            zamo::test::callRoute(*server_, method, path, zamo::test::jsonBytes(body), cashier_);
        QCOMPARE(cashier.status, 403);
        QCOMPARE(cashier.detail(), QString("Only the owner can do this"));
        QCOMPARE(state(), before);
        // The owner's own token gets through.
        QVERIFY(call(method, path, body).status < 300);
    }

    void declaringAnAccount_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("last4");
        // Spaces and the dash are dropped from the number, 0911223344, whose last four digits are
        // 3344. The name loses its outer blanks and keeps the three inside.
        QTest::newRow("a phone in groups, the name with blanks")
            << QJsonObject{{"provider", "telebirr"},
                           {"holder_name", "  Abebe   Kebede "},
                           {"number", "091 122-33 44"}}
            << 200 << "Abebe   Kebede"
            << "3344";
        // Four digits are enough, the same four that are stored.
        QTest::newRow("a CBE account of four digits")
            << QJsonObject{{"provider", "cbe"}, {"holder_name", "Sara Bekele"}, {"number", "7812"}}
            << 200 << "Sara Bekele"
            << "7812";
        // Five characters but only three digits: it is the digits that are counted, so this is
        // refused.
        QTest::newRow("three digits among signs")
            << QJsonObject{{"provider", "cbe"}, {"holder_name", "Sara Bekele"}, {"number", "1-2 3"}}
            << 422 << ""
            << "";
        // Long enough, yet refused for its type: the number has to come as text.
        QTest::newRow("the number as a JSON number") << QJsonObject{{"provider", "cbe"},
                                                                    {"holder_name", "Sara Bekele"},
                                                                    {"number", 100012345}}
                                                     << 422 << ""
                                                     << "";
        QTest::newRow("a blank name")
            << QJsonObject{{"provider", "cbe"}, {"holder_name", "   "}, {"number", "10001234"}}
            << 422 << ""
            << "";
        QTest::newRow("another provider")
            << QJsonObject{{"provider", "mpesa"}, {"holder_name", "Sara"}, {"number", "10001234"}}
            << 422 << ""
            << "";
    }
    void declaringAnAccount() {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, holder);
        QFETCH(QString, last4);
        // A refused declaration must leave the table as it was, so the rows are counted before the
        // call.
        const qint64 before = scalar("SELECT COUNT(*) FROM payment_accounts", {});
        const Reply r = call("POST", "/accounts", body);
        QCOMPARE(r.status, status);
        if (status != 200) {
            QCOMPARE(scalar("SELECT COUNT(*) FROM payment_accounts", {}), before);
            return;
        }
        const QJsonObject account = r.object();
        QCOMPARE(account["provider"].toString(), body["provider"].toString());
        QCOMPARE(account["holder_name"].toString(), holder);
        QCOMPARE(account["last4"].toString(), last4);
        QCOMPARE(account["active"].toBool(), true);
        // The whole object is compared, so the reply to the declaration and the entry in the list
        // must agree in every field.
        QVERIFY(listedAccount(account["id"].toInteger()) == account);
        // No column of any account holds more of the number than its last four digits.
        QString digits = body["number"].toString();
        digits.remove(QRegularExpression("[^0-9]"));
        // With four digits or fewer there is nothing beyond the stored ones to look for. For
        // 0911223344 the search is for "09112", in every column of every account.
        if (digits.size() > 4) {
            for (const auto& row : server_->db().all("SELECT * FROM payment_accounts"))
                for (const QVariant& value : row)
                    QVERIFY2(!value.toString().contains(digits.left(5)),
                             qPrintable(value.toString()));
        }
    }

    // Payments to a declared CBE account are the shop's income; to a removed one they are held
    // back again and asked about.
    void aRemovedAccountHoldsPaymentsAgain() {
        const Reply added = call(
            "POST", "/accounts",
            {{"provider", "cbe"}, {"holder_name", "Abebe Kebede"}, {"number", "1000 5555 0042"}});
        QCOMPARE(added.status, 200);
        const qint64 id = added.object()["id"].toInteger();
        // Recorded as waiting because the ending 0042 belongs to the account just declared. The
        // second payment below has a reference of its own, so it is judged by the account and not
        // as a repeat.
        QCOMPARE(payment("FT24ACCT0001", "0042"), QString("waiting"));

        QCOMPARE(call("DELETE", QString("/accounts/%1").arg(id)).status, 200);
        // The default is true, so a reply without the field, or an account missing from the list,
        // fails here instead of passing as inactive.
        QCOMPARE(listedAccount(id)["active"].toBool(true), false);
        QCOMPARE(payment("FT24ACCT0002", "0042"), QString("held"));
        QCOMPARE(call("DELETE", QString("/accounts/%1").arg(id)).status, 404);  // once
        // Ids that are not whole positive numbers are refused as malformed with 422; a well-formed
        // id that cannot be removed gives 404.
        for (const char* path : {"/accounts/abc", "/accounts/1.5", "/accounts/-1", "/accounts/0"})
            QCOMPARE(call("DELETE", path).status, 422);
        // Another business's account is not this owner's to remove.
        const qint64 cafe = scalar("SELECT MAX(id) FROM shops", {});
        // Written straight to the database, because the owner's token declares accounts for the
        // owner's own shop only. The active column is not named and takes its default, which the
        // last check expects to be 1 still.
        const qint64 theirs = server_->db().insert(
            "INSERT INTO payment_accounts (shop_id, provider, holder_name, last4, created_at) "
            "VALUES (?, 'cbe', 'Liya', '1111', 'now')",
            {cafe});
        // The answer is the same 404 as for an account already removed, so it does not reveal that
        // the id exists elsewhere.
        QCOMPARE(call("DELETE", QString("/accounts/%1").arg(theirs)).status, 404);
        QCOMPARE(scalar("SELECT active FROM payment_accounts WHERE id = ?", {theirs}), 1);
    }

    void theReviewListsFlaggedSalesAndBlockedReceipts() {
        const Reply r = call("GET", "/flags");
        QCOMPARE(r.status, 200);
        const QJsonArray sales = r.object()["sales"].toArray();
        QCOMPARE(sales.size(), 1);
        const QJsonObject sale = sales[0].toObject();
        QCOMPARE(sale["id"].toInteger(), flagged_);
        QCOMPARE(sale["status"].toString(), QString("flagged"));
        QCOMPARE(sale["lines"].toArray().size(), 1);
        QCOMPARE(sale["reasons"].toArray(), QJsonArray{"Cash paid is less than the bill"});
        const QJsonArray blocked = r.object()["rejected_duplicates"].toArray();
        QCOMPARE(blocked.size(), 1);
        QCOMPARE(blocked[0]["reference"].toString(), QString("DEMO1TB100"));
        // A field that is absent reads as undefined, not null, so this also requires the url key
        // to be in the reply.
        QVERIFY(blocked[0]["url"].isNull());
        QVERIFY(!blocked[0]["at"].toString().isEmpty());
    }

    void decidingAFlaggedSale_data() {
        QTest::addColumn<bool>("approve");
        QTest::newRow("approved") << true;
        QTest::newRow("voided") << false;
    }
    // Follows one flagged sale through refused notes, the decision itself and an attempt to decide
    // it again, once for approving and once for voiding.
    void decidingAFlaggedSale() {
        QFETCH(bool, approve);
        const QString path =
            QString("/sales/%1/%2").arg(flagged_).arg(approve ? "approve" : "void");
        // Read before the decision, because the cash effect is checked as a difference and not as
        // a fixed total.
        const qint64 cashBefore = cashExpected();
        // Two letters are too few, four blanks count for nothing, and a number or null is not a
        // note. The "abc" accepted further down shows that three letters are enough.
        for (const QJsonValue& note :
             {QJsonValue("ab"), QJsonValue("    "), QJsonValue(12345), QJsonValue()})
            QCOMPARE(call("POST", path, {{"note", note}}).status, 422);
        // The id is followed by a letter, so it must be refused whole rather than read up to the
        // first character that does not fit.
        QCOMPARE(
            call("POST", QString("/sales/%1x/approve").arg(flagged_), {{"note", "abc"}}).status,
            422);
        // None of the refused calls may have decided the sale.
        QCOMPARE(todaysSale(flagged_)["status"].toString(), QString("flagged"));

        QCOMPARE(call("POST", path, {{"note", "abc"}}).status, 200);
        QCOMPARE(call("GET", "/flags").object()["sales"].toArray().size(), 0);
        if (approve) {
            QCOMPARE(todaysSale(flagged_)["status"].toString(), QString("verified"));
            // The sale's cash was already expected while it was flagged, so approving it changes
            // nothing.
            QCOMPARE(cashExpected(), cashBefore);
        } else {
            // A voided sale leaves the day's list, and the 10000 santim (100 birr) of cash counted
            // for it are no longer expected in the till.
            QVERIFY(todaysSale(flagged_).isEmpty());
            QCOMPARE(cashExpected(), cashBefore - 10000);
        }
        // The note is kept with the sale, and exactly one sale has it, so no other was touched by
        // the decision.
        QCOMPARE(scalar("SELECT COUNT(*) FROM sales WHERE review_note = 'abc'", {}), 1);
        // Decided once, either way.
        QCOMPARE(
            call("POST", QString("/sales/%1/approve").arg(flagged_), {{"note", "again"}}).status,
            409);
        QCOMPARE(call("POST", QString("/sales/%1/void").arg(flagged_), {{"note", "again"}}).status,
                 409);
    }

    void onlyAFlaggedSaleOfTheShopIsDecided() {
        // This sale exists and belongs to the shop but is not flagged, so the conflict is with its
        // status: 409, not 404.
        const qint64 pending =
            scalar("SELECT id FROM sales WHERE shop_id = ? AND status = 'pending'", {shop_});
        QCOMPARE(call("POST", QString("/sales/%1/approve").arg(pending), {{"note", "fine"}}).status,
                 409);
        const qint64 cafe = scalar("SELECT MAX(id) FROM shops", {});
        // A real owner, but of another business: the role check passes and only the shop tells the
        // two apart.
        const QString cafeOwner = server_->issueToken(
            "owner", scalar("SELECT owner_id FROM shops WHERE id = ?", {cafe}), cafe, "owner");
        const Reply elsewhere =
            zamo::test::callRoute(*server_, "POST", QString("/sales/%1/void").arg(flagged_),
                                  zamo::test::jsonBytes({{"note", "not yours"}}), cafeOwner);
        // Another shop's sale and an id that does not exist get the same 404.
        QCOMPARE(elsewhere.status, 404);
        QCOMPARE(call("POST", "/sales/999999/void", {{"note", "gone"}}).status, 404);
        QCOMPARE(todaysSale(flagged_)["status"].toString(), QString("flagged"));
    }

    void tipsOwedAndPaid() {
        // The demo owes Meron a tip on a sale and a tip alone, Yonas the rest of a payment.
        QCOMPARE(balances(), (QMap<qint64, qint64>{{meron_, 3000 + 5000}, {yonas_, 5000}}));
        // Indexing assumes at least one balance, which the comparison above has just established.
        const QJsonObject first = call("GET", "/tips/balances").array()[0].toObject();
        QVERIFY(first.contains("name") && first.contains("photo_url"));

        // Another tip came in after the owner read 80 birr: that payout is refused.
        const Reply stale =
            call("POST", "/payouts", {{"employee_id", meron_}, {"amount_santim", 7000}});
        QCOMPARE(stale.status, 409);
        QCOMPARE(stale.detail(), QString("The tips owed have changed. Check the new amount."));
        // The refused payout pays nothing, not even the 7000 that was asked for; the full 8000 is
        // still owed.
        QCOMPARE(balances()[meron_], 8000);

        const Reply paid =
            call("POST", "/payouts", {{"employee_id", meron_}, {"amount_santim", 8000}});
        QCOMPARE(paid.status, 200);
        QCOMPARE(paid.object()["paid_santim"].toInteger(), 8000);
        // Someone who has been paid stays in the list with 0, so the map keeps both people.
        QCOMPARE(balances(), (QMap<qint64, qint64>{{meron_, 0}, {yonas_, 5000}}));
        QCOMPARE(call("POST", "/payouts", {{"employee_id", meron_}}).status, 409);  // nothing owed
        // Without the amount the whole balance goes, as the hosted service's older form.
        QCOMPARE(call("POST", "/payouts", {{"employee_id", yonas_}}).status, 200);
        QCOMPARE(balances()[yonas_], 0);

        const qint64 elsewhere =
            scalar("SELECT MIN(id) FROM employees WHERE shop_id <> ?", {shop_});
        // Someone from another shop, an id sent as text, no id at all, and an amount that is not a
        // whole number of santim. Meron is owed nothing by now, so her 422 instead of 409 shows
        // that the body is checked before the balance.
        for (const QJsonObject& body :
             {QJsonObject{{"employee_id", elsewhere}}, QJsonObject{{"employee_id", "1"}},
              QJsonObject{}, QJsonObject{{"employee_id", meron_}, {"amount_santim", 10.5}}})
            QCOMPARE(call("POST", "/payouts", body).status, 422);
        // Just Meron's and Yonas's payouts are recorded; none of the refused requests left a row.
        QCOMPARE(scalar("SELECT COUNT(*) FROM tip_payouts", {}), 2);
    }

    void theSummaryInTheAskedLanguage_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QStringList>("lines");
        // Verified today: 150 + 300 + 150 + 200 birr paid, tips 30 + 50 and a tip of 50 on its
        // own: four sales whose income leaves the tips out, as the reports count them.
        QTest::newRow("English") << QByteArray("en")
                                 << QStringList{"Demo Barbershop, ", "Sales: 4 sales, 720 ETB",
                                                "Tips: 130 ETB", "1 sale waits for your review."};
        // The same figures with Ethiopic punctuation, which is compared character by character
        // like the words.
        QTest::newRow("Amharic") << QByteArray("am")
                                 << QStringList{"Demo Barbershop፣ ", "ሽያጭ፦ 4 ሽያጭ፣ 720 ብር",
                                                "ጉርሻ፦ 130 ብር", "1 ሽያጭ ማጣራትዎን ይጠብቃል።"};
    }
    void theSummaryInTheAskedLanguage() {
        QFETCH(QByteArray, language);
        QFETCH(QStringList, lines);
        // Built by hand because call has no place for the Accept-Language header, which chooses
        // the language here.
        zamo::http::HttpRequest request;
        request.method = "GET";
        request.path = request.rawPath = "/reports";
        request.headers = {{"Authorization", ("Bearer " + owner_).toUtf8()},
                           {"Accept-Language", language}};
        const auto response = server_->handle(request);
        QCOMPARE(response.status, 200);
        const QStringList got =
            QJsonDocument::fromJson(response.body).object()["message"].toString().split('\n');
        // The count is compared first, so an empty or shortened message fails here and the lines
        // below can be indexed.
        QCOMPARE(got.size(), lines.size());
        // Only the beginning of the first line is fixed by the test; the other lines have to match
        // in full.
        QVERIFY2(got[0].startsWith(lines[0]), qPrintable(got[0]));
        QCOMPARE(got.mid(1), lines.mid(1));
    }

private:
    // A NULL result becomes 0, so an id of 0 from here means nothing was found.
    qint64 scalar(const char* sql, const QVariantList& values) {
        return server_->db().scalar(sql, values).toLongLong();
    }
    qint64 personNamed(const char* name) {
        return scalar("SELECT id FROM employees WHERE shop_id = ? AND name = ?",
                      {shop_, QString(name)});
    }
    Reply call(const QString& method, const QString& path, const QJsonObject& body = {}) {
        // An empty object is sent as no body at all rather than as "{}". The payout test relies on
        // this: its empty case is a POST without any content.
        return zamo::test::callRoute(*server_, method, path,
                                     body.isEmpty() ? QByteArray() : zamo::test::jsonBytes(body),
                                     owner_);
    }
    // Everything these routes may change, in one text to compare.
    QString state() {
        QStringList parts;
        // Each query sums up one table. Removing an account lowers SUM(active) while the count
        // stays the same, and deciding a sale changes the joined statuses even though no row is
        // added.
        for (const char* sql :
             {"SELECT COUNT(*), SUM(active) FROM payment_accounts",
              "SELECT COUNT(*), group_concat(status), group_concat(review) FROM sales",
              "SELECT COUNT(*) FROM tip_payouts"}) {
            // An aggregate without GROUP BY gives one row even for an empty table, which is why
            // the result can be dereferenced directly.
            const auto row = server_->db().one(sql);
            for (const QVariant& v : *row) parts << v.toString();
        }
        return parts.join('|');
    }
    // Looks the account up through the owner's list, so it shows what the route reports and not
    // what the table holds. An unknown id gives an empty object.
    QJsonObject listedAccount(qint64 id) {
        for (const QJsonValue& a : call("GET", "/accounts").array())
            if (a["id"].toInteger() == id) return a.toObject();
        return {};
    }
    // Records a CBE payment to the account ending in last4; gives where it went.
    QString payment(const QString& reference, const QString& last4) {
        QString error;
        const auto id = zamo::local::receivePayment(
            server_->db(), {shop_, "cbe", 5000, "Tigist", reference, last4}, &error);
        // Returning the error text puts the reason into the failed comparison, where a test
        // expected "waiting" or "held".
        if (!id) return error;
        return server_->db().scalar("SELECT status FROM payments WHERE id = ?", {*id}).toString();
    }
    // An empty object means the sale is not in the list, which is how the test recognises a voided
    // one.
    QJsonObject todaysSale(qint64 id) {
        for (const QJsonValue& sale : call("GET", "/sales").array())
            if (sale["id"].toInteger() == id) return sale.toObject();
        return {};
    }
    // Asking is itself a cash close with nothing counted, not a plain read. Only the expected
    // amount is used, so the counted 0 does not matter to the comparison.
    qint64 cashExpected() {
        return call("POST", "/cash-close", {{"counted_santim", 0}})
            .object()["expected_santim"]
            .toInteger();
    }
    // Keyed by employee, so comparisons do not depend on the order in which the route lists
    // people.
    QMap<qint64, qint64> balances() {
        QMap<qint64, qint64> out;
        for (const QJsonValue& b : call("GET", "/tips/balances").array())
            out[b["employee_id"].toInteger()] = b["unpaid_santim"].toInteger();
        return out;
    }

    zamo::test::LocalServerFixture server_;
    // The ids and tokens below belong to the server that init started last, and are looked up
    // again before each test.
    qint64 shop_ = 0;
    QString owner_;
    QString cashier_;
    qint64 meron_ = 0;
    qint64 yonas_ = 0;
    qint64 flagged_ = 0;
};

QTEST_GUILESS_MAIN(ReviewRoutesTest)
#include "review_routes_test.moc"
