// Every route family holds amounts, quantities, sale times, texts and truth values to the same
// bounds: what one route refuses, none takes; and a body that is not JSON is not read at all.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "route_call.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::Reply;

namespace {

// Gives local wall-clock time with no offset, such as 2026-03-01T10:00:00, because
// fromSecsSinceEpoch makes a local time and Qt::ISODate adds a zone only to other kinds.
QString isoAt(qint64 secs) {
    return QDateTime::fromSecsSinceEpoch(secs).toString(Qt::ISODate);
}

}  // namespace

// Qt Test runs init and cleanup around every data row as well as every plain test, so each row
// talks to a server started for it alone. Rows send one value each through callRoute or a
// hand-built request, and the tests then read the database directly to see what the route did.
class BoundsRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The tokens and ids are read only after the start has succeeded, since they come from this
    // server's own database. A failed check here makes Qt Test skip the test body.
    void init() {
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        tokens_ = zamo::test::demoTokens(server_);
        haircut_ = server_->db()
                       .scalar("SELECT id FROM items WHERE shop_id = ? AND name = 'Haircut'",
                               {tokens_.shop})
                       .toLongLong();
        // MIN(id) picks one definite active employee, so every sale in a run names the same
        // person.
        barber_ = server_->db()
                      .scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND active = 1",
                              {tokens_.shop})
                      .toLongLong();
    }
    void cleanup() { server_.stop(); }

    // Qt Test calls this once, before init has run for any row, so the ids of the row's server are
    // not known yet. That is why rows write {haircut} and the test body puts the number in.
    void outOfBoundsValuesAreRefused_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("byCashier");
        // One santim more than the 100000000000 that valuesAtTheBoundsAreTaken expects to be
        // accepted, so the two tests together pin the edge exactly. A double holds both numbers
        // without rounding.
        const double pastTheBound = 100000000001.0;
        // U+202E shows what follows it from right to left, so this text looks like "Haircut" on
        // screen while its characters are different ones.
        const QString rlo = QString("Hair") + QChar(0x202E) + "tuc";
        // Read once for the whole table. The sale dates built from it lie days away from the
        // limits, so the time the rows take to run does not matter.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // Items
        QTest::newRow("item price past the bound")
            << "POST"
            << "/services" << QJsonObject{{"name", "Gold cut"}, {"price_santim", pastTheBound}}
            << false;
        // JSON numbers may carry a fraction. A route that simply cut it off would store 150 and
        // answer with success, so the fraction itself has to be refused.
        QTest::newRow("item price in part santim")
            << "POST"
            << "/services" << QJsonObject{{"name", "Half cut"}, {"price_santim", 150.5}} << false;
        QTest::newRow("item name with a direction override")
            << "POST"
            << "/services" << QJsonObject{{"name", rlo}, {"price_santim", 100}} << false;
        // The NUL is added as a QChar because a C string literal would end at it:
        // QString("Cut\0x") is just "Cut".
        QTest::newRow("item name with a NUL")
            << "POST"
            << "/services"
            << QJsonObject{{"name", QString("Cut") + QChar(0) + "x"}, {"price_santim", 100}}
            << false;
        // 1 << 20 is 1048576 letters, each of them allowed, so only the length can be the reason
        // for the refusal.
        QTest::newRow("item name of a megabyte")
            << "POST"
            << "/services" << QJsonObject{{"name", QString(1 << 20, 'x')}, {"price_santim", 100}}
            << false;
        // The text "false" is not a JSON truth value. QJsonValue::toBool() does not read the word
        // but falls back to its default, so a route has to check the type before it converts.
        QTest::newRow("item active given as text")
            << "PATCH"
            << "/services/{haircut}" << QJsonObject{{"active", "false"}} << false;
        // U+200D has no width: the text looks like "Freshcut" but does not compare equal to it.
        QTest::newRow("store description with a zero-width joiner")
            << "PATCH"
            << "/store/items/{haircut}"
            << QJsonObject{{"description", QString("Fresh") + QChar(0x200D) + "cut"}} << false;
        // Prices and purchases
        QTest::newRow("fixed price of 2^63-1")
            << "PATCH"
            << "/profit/items/{haircut}"
            << QJsonObject{{"price_mode", "fixed"}, {"price_santim", 9223372036854775807.0}}
            << false;
        // The price is well inside the bound, so the refusal can only come from the cost.
        QTest::newRow("cost past the bound") << "PATCH"
                                             << "/profit/items/{haircut}"
                                             << QJsonObject{{"price_mode", "fixed"},
                                                            {"price_santim", 100},
                                                            {"cost_santim", pastTheBound}}
                                             << false;
        // 1000 times 9e15 is 9e18, which still fits a signed 64-bit integer (about 9.22e18) but
        // leaves hardly any room to add to it. The unit cost alone is already far past the bound.
        QTest::newRow("purchase of 1000 at 9e15")
            << "POST"
            << "/purchases"
            << QJsonObject{{"service_id", "{haircut}"}, {"qty", 1000}, {"unit_cost_santim", 9e15}}
            << false;
        // Each value passes by itself, but 2 times 60000000000 is 120000000000, past the bound of
        // 100000000000. The route therefore has to check the product and not just its factors.
        QTest::newRow("purchase whose total passes the bound")
            << "POST"
            << "/purchases"
            << QJsonObject{{"service_id", "{haircut}"},
                           {"qty", 2},
                           {"unit_cost_santim", 60000000000.0}}
            << false;
        // The total is only 2000000 santim, far inside the money bound, so this row tests the
        // limit on the quantity by itself.
        QTest::newRow("purchase of too many")
            << "POST"
            << "/purchases"
            << QJsonObject{{"service_id", "{haircut}"}, {"qty", 2000000}, {"unit_cost_santim", 1}}
            << false;
        // Quantity and cost are ordinary here, which leaves the text in place of a truth value as
        // the one thing to refuse.
        QTest::newRow("record_expense given as text") << "POST"
                                                      << "/purchases"
                                                      << QJsonObject{{"service_id", "{haircut}"},
                                                                     {"qty", 1},
                                                                     {"unit_cost_santim", 100},
                                                                     {"record_expense", "false"}}
                                                      << false;
        // Sales
        QTest::newRow("sale dated in year 1")
            << "POST"
            << "/sales" << QJsonObject{{"recorded_at", "0001-01-01T10:00:00"}} << true;
        // This is a well-formed ISO date that parses without trouble, so the refusal has to come
        // from a check of the range and not from the parser.
        QTest::newRow("sale dated in year 9999")
            << "POST"
            << "/sales" << QJsonObject{{"recorded_at", "9999-12-31T10:00:00"}} << true;
        // 61 days back is refused here and 29 days back is taken in valuesAtTheBoundsAreTaken, so
        // the limit lies somewhere between the two.
        QTest::newRow("sale dated two months back")
            << "POST"
            << "/sales" << QJsonObject{{"recorded_at", isoAt(now - 61LL * 24 * 3600)}} << true;
        QTest::newRow("sale dated two days ahead")
            << "POST"
            << "/sales" << QJsonObject{{"recorded_at", isoAt(now + 2LL * 24 * 3600)}} << true;
        // At 100 santim to the birr, 1e12 santim is ten billion birr, ten times the bound.
        // saleWith supplies a single haircut as the thing sold, so nearly all of it is paid on top
        // of the price.
        QTest::newRow("tip of ten billion birr")
            << "POST"
            << "/sales" << QJsonObject{{"cash_paid_santim", 1e12}} << true;
        QTest::newRow("cash paid in part santim")
            << "POST"
            << "/sales" << QJsonObject{{"cash_paid_santim", 15000.5}} << true;
        // The shop and its accounts
        QTest::newRow("shop name with a direction override")
            << "PATCH"
            << "/shop" << QJsonObject{{"name", rlo}} << false;
        QTest::newRow("shop name of a megabyte")
            << "PATCH"
            << "/shop" << QJsonObject{{"name", QString(1 << 20, 'x')}} << false;
        // The text is short and has no odd characters, so it passes every text bound; only a check
        // against the known values refuses it.
        QTest::newRow("shop type not known")
            << "PATCH"
            << "/shop" << QJsonObject{{"vertical", "spaceship"}} << false;
        // The long text sits one level down, inside the location object, so checking only the
        // top-level fields of the body would let it through.
        QTest::newRow("address of a megabyte")
            << "PATCH"
            << "/store-settings"
            << QJsonObject{{"location",
                            QJsonObject{{"city", "addis_ababa"}, {"line", QString(1 << 20, 'x')}}}}
            << false;
        // As in the row before, the bad text is nested, this time in another field of the location
        // and with a NUL in place of the length.
        QTest::newRow("address with a NUL")
            << "PATCH"
            << "/store-settings"
            << QJsonObject{{"location", QJsonObject{{"area", QString("Bole") + QChar(0) + "x"}}}}
            << false;
        // Provider and number are ordinary values; the holder's name is the only field with
        // something to refuse.
        QTest::newRow("account holder with a direction override")
            << "POST"
            << "/accounts"
            << QJsonObject{{"provider", "telebirr"}, {"holder_name", rlo}, {"number", "0911223344"}}
            << false;
    }
    // Fills in the row's placeholders, sends the request and asks for two things: a 422, and a
    // database that reads the same before and after.
    void outOfBoundsValuesAreRefused() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(bool, byCashier);
        path.replace("{haircut}", QString::number(haircut_));
        // The id has to arrive as a JSON number, so the placeholder text is replaced as a whole
        // value. Bodies without a service_id give an undefined value here, which does not match,
        // and stay as they are.
        if (body.value("service_id") == QJsonValue("{haircut}")) body["service_id"] = haircut_;
        // The rows for sales hold only the field under test. Without the employee, lines and
        // method added here, the route could refuse the sale for what is absent.
        if (path == "/sales") body = saleWith(body);
        // Sales go in as the cashier and everything else as the owner, so that a row is not turned
        // away for lack of rights before its value is looked at.
        const QString token = byCashier ? tokens_.cashier : tokens_.owner;
        const QByteArray before = snapshot();
        const Reply r =
            zamo::test::callRoute(*server_, method, path, zamo::test::jsonBytes(body), token);
        // Exactly 422 is wanted: a 404 or 403 would mean the value was never judged. The reply
        // goes into the message so that a failing row shows what the server said.
        QVERIFY2(r.status == 422,
                 qPrintable(QString::number(r.status) + " " +
                            QJsonDocument(r.object()).toJson(QJsonDocument::Compact)));
        // A 422 alone does not prove that nothing was written, since a route could store a part
        // before it refuses.
        QCOMPARE(snapshot(), before);
        // The dashboard still adds everything up.
        QCOMPARE(zamo::test::callRoute(*server_, "GET", "/dashboard", {}, tokens_.owner).status,
                 200);
    }

    // The same values inside the bounds are taken, so the table above tests the bounds and
    // not some other refusal.
    void valuesAtTheBoundsAreTaken() {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // The bound itself, 100000000000, is still allowed: the limit is inclusive.
        QCOMPARE(call("POST", "/services", {{"name", "Gold cut"}, {"price_santim", 100000000000.0}})
                     .status,
                 201);
        QCOMPARE(call("PATCH", QString("/profit/items/%1").arg(haircut_),
                      {{"price_mode", "fixed"}, {"price_santim", 100000000000.0}})
                     .status,
                 200);
        // 1000 times 100000000 is 100000000000, so the total lands exactly on the bound while each
        // factor stays below its own.
        QCOMPARE(call("POST", "/purchases",
                      {{"service_id", haircut_}, {"qty", 1000}, {"unit_cost_santim", 100000000}})
                     .status,
                 200);
        QCOMPARE(
            zamo::test::callRoute(
                *server_, "POST", "/sales",
                zamo::test::jsonBytes(saleWith({{"recorded_at", isoAt(now - 29LL * 24 * 3600)}})),
                tokens_.cashier)
                .status,
            200);
        // Ethiopic letters have to pass: the text check is there for control and direction
        // characters, not for everything outside ASCII.
        QCOMPARE(call("PATCH", "/shop", {{"name", "Selam Barbers ሰላም"}}).status, 200);
    }

    // A web page can post a form or plain text anywhere without asking; no route reads one.
    void aBodyThatIsNotDeclaredJsonIsRefused_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");
        QTest::newRow("plain text") << QByteArray("text/plain") << 415;
        QTest::newRow("a form") << QByteArray("application/x-www-form-urlencoded") << 415;
        QTest::newRow("none") << QByteArray() << 415;
        // The type is compared without its parameters. This row also shows that the body is a
        // valid item, so the 415 rows are refused for their type alone.
        QTest::newRow("JSON with its charset")
            << QByteArray("application/json; charset=utf-8") << 201;
    }
    // The request is built by hand and given straight to handle(), so that each row decides
    // whether there is a Content-Type header and what it says.
    void aBodyThatIsNotDeclaredJsonIsRefused() {
        QFETCH(QByteArray, contentType);
        QFETCH(int, status);
        zamo::http::HttpRequest request;
        request.method = "POST";
        // No request line is parsed on this way in, so both forms of the path are filled in here.
        request.path = request.rawPath = "/services";
        request.body = zamo::test::jsonBytes({{"name", "Posted cut"}, {"price_santim", 100}});
        request.headers.append({"Authorization", ("Bearer " + tokens_.owner).toUtf8()});
        // An empty value stands for no header at all, which is a different case from a header with
        // an empty value.
        if (!contentType.isEmpty())
            request.headers.append({QByteArray("Content-Type"), contentType});
        const auto response = server_->handle(request);
        QCOMPARE(response.status, status);
        // Checked for refused and accepted replies alike. The header tells a browser to keep to
        // the declared type and not guess one from the content.
        QCOMPARE(response.header("X-Content-Type-Options"), QByteArray("nosniff"));
    }

    // A creating POST sent again with its key: the first reply and nothing made twice; the
    // same key with another body is refused, never answered with the first reply.
    void aRepeatWithItsKeyMakesNothingTwice_data() {
        // The table column names where the route stores its record, so that the test can count
        // rows there.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("table");
        QTest::newRow("item") << "/services"
                              << QJsonObject{{"name", "Kept cut"}, {"price_santim", 900}}
                              << "items";
        QTest::newRow("purchase") << "/purchases"
                                  << QJsonObject{{"service_id", "{haircut}"},
                                                 {"qty", 2},
                                                 {"unit_cost_santim", 300}}
                                  << "purchases";
        QTest::newRow("account") << "/accounts"
                                 << QJsonObject{{"provider", "cbe"},
                                                {"holder_name", "Abebe"},
                                                {"number", "1000123456"}}
                                 << "payment_accounts";
    }
    void aRepeatWithItsKeyMakesNothingTwice() {
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(QString, table);
        if (body.contains("service_id")) body["service_id"] = haircut_;
        // Every call sends the same key, "form-1", so the body is the only thing that differs from
        // one send to the next.
        const auto send = [&](const QJsonObject& b) {
            zamo::http::HttpRequest request;
            request.method = "POST";
            request.path = request.rawPath = path;
            request.body = zamo::test::jsonBytes(b);
            request.headers = {{"Authorization", ("Bearer " + tokens_.owner).toUtf8()},
                               {"Content-Type", "application/json"},
                               {"Idempotency-Key", "form-1"}};
            return server_->handle(request);
        };
        // SQL cannot bind a table name as a value, so it is put into the text. It comes only from
        // the fixed rows of the data function.
        const auto rows = [&] {
            return server_->db().scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt();
        };
        const int before = rows();
        const auto first = send(body);
        // Success is any status below 300 because the routes differ: this file expects 201 from
        // /services and 200 from /purchases.
        QVERIFY2(first.status < 300, first.body.constData());
        const auto again = send(body);
        QCOMPARE(again.status, first.status);
        QCOMPARE(again.body, first.body);
        // Changes one field and keeps the body valid, so the refusal is due to the key: an item
        // gets another name, a purchase has no name and goes from 2 to 3 pieces, and an account
        // has neither and gets another holder.
        QJsonObject other = body;
        other[body.contains("name")  ? "name"
              : body.contains("qty") ? "qty"
                                     : "holder_name"] =
            body.contains("qty") ? QJsonValue(3) : QJsonValue("Another");
        QCOMPARE(send(other).status, 422);
        // Three sends leave one new row: the repeat and the changed body both added nothing.
        QCOMPARE(rows(), before + 1);
    }

private:
    Reply call(const QString& method, const QString& path, const QJsonObject& body) {
        return zamo::test::callRoute(*server_, method, path, zamo::test::jsonBytes(body),
                                     tokens_.owner);
    }
    // Starts from a complete cash sale of one haircut and lets the patch replace or add fields, so
    // a row can spoil one field and leave the rest valid. The client_ref is new for every call.
    QJsonObject saleWith(const QJsonObject& patch) {
        QJsonObject sale{{"employee_id", barber_},
                         {"lines", QJsonArray{QJsonObject{{"service_id", haircut_}, {"qty", 1}}}},
                         {"method", "cash"},
                         {"client_ref", QString("bounds-%1").arg(++refs_)}};
        for (auto it = patch.begin(); it != patch.end(); ++it) sale[it.key()] = it.value();
        return sale;
    }
    // What a refused request must leave as it was.
    QByteArray snapshot() {
        // Joins the results into one byte string, so a single comparison covers all the tables.
        QByteArray out;
        // In SQL, joining text with NULL gives NULL, so without COALESCE a shop with no location
        // would hide its name and type as well. The sums notice a changed amount where the count
        // of rows stays the same.
        for (const char* sql :
             {"SELECT COUNT(*), COALESCE(SUM(price_santim), 0) FROM items",
              "SELECT COUNT(*) FROM sales", "SELECT COUNT(*) FROM purchases",
              "SELECT COUNT(*), COALESCE(SUM(amount_santim), 0) FROM expenses",
              "SELECT name || vertical || COALESCE(location, '') FROM shops ORDER BY id LIMIT 1",
              "SELECT COUNT(*) FROM payment_accounts",
              "SELECT COUNT(*), GROUP_CONCAT(COALESCE(description, '')) FROM items"}) {
            const auto row = server_->db().one(sql);
            // The bar after each value keeps neighbours apart: 1 and 23 give "1|23|", while 12 and
            // 3 give "12|3|".
            if (row)
                for (const QVariant& v : *row) out += v.toString().toUtf8() + '|';
        }
        return out;
    }

    zamo::test::LocalServerFixture server_;
    zamo::test::DemoTokens tokens_;
    qint64 haircut_ = 0;
    qint64 barber_ = 0;
    // Not reset by init, since Qt Test uses one object for the whole run; the references keep
    // counting up from bounds-1.
    int refs_ = 0;
};

// Runs with a QCoreApplication and needs no display. The moc file is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(BoundsRoutesTest)
#include "bounds_routes_test.moc"
