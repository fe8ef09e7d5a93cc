// The local server's customer book and bookings: a customer made once for a repeated create
// and once per phone, the search by name and phone digits, the views worked out from the
// sales; the days of bookings, the clash check and its override, the statuses the till may
// set, cancelling, the ids a path may carry, and a sale from a booking that ends it.
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QTest>

#include "route_call.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::Reply;

namespace {

QJsonArray ids(std::initializer_list<qint64> list) {
    QJsonArray out;
    for (qint64 id : list) out.append(id);
    return out;
}

}  // namespace

// Each test, and each data row, gets a server started by init. The helpers at the end act as the
// cashier: send() for writes that may carry a key, get() and post() for the rest. book() and
// saleBody() supply complete bodies in which a test changes only what it is about.
class CustomersRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The order matters: the shop comes first because the tokens and queries depend on it, and the
    // day comes before the barber, who is chosen for being at work on it. The query's weekday
    // starts at 0 for Monday while Qt's dayOfWeek() starts at 1, hence the minus one.
    void init() {
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        shop_ = zamo::local::demoShopId(*server_);
        owner_ = server_->issueToken(
            "owner", scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}), shop_, "owner");
        // The token names a real employee row with the cashier role, so that what the routes store
        // about who acted points to someone in the shop.
        cashier_ = server_->issueToken(
            "staff",
            scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'", {shop_}),
            shop_, "cashier");
        // The active item with the lowest id, whatever its name; the tests need only one thing
        // that can be booked and sold.
        haircut_ = scalar("SELECT MIN(id) FROM items WHERE shop_id = ? AND active = 1", {shop_});
        customer_ = scalar("SELECT MIN(id) FROM customers WHERE shop_id = ?", {shop_});
        // A day ahead beyond the demo's fortnight, so its bookings never meet these.
        const QDate day = QDateTime::fromSecsSinceEpoch(server_->now()).date().addDays(20);
        // Kept as ISO text, such as 2026-03-01, for two uses: the start times are built by adding
        // "T10:00:00" to it, and the query below compares it with the days of time off, which
        // works on text because ISO dates sort in date order.
        day_ = day.toString(Qt::ISODate);
        // A barber who works that weekday and has no time off over it: the demo gives some of
        // the team days off, sick days and leave around today.
        barber_ = scalar(
            "SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'barber' AND active = 1 "
            "AND id NOT IN (SELECT employee_id FROM time_off WHERE start_day <= ? AND end_day >= ?) "
            "AND id NOT IN (SELECT employee_id FROM weekly_hours WHERE weekday = ? AND "
            "start_time IS NULL)",
            {shop_, day_, day_, day.dayOfWeek() - 1});
        // With nobody left, MIN gives NULL, which reads as 0. Stopping here names the cause, where
        // otherwise the booking tests would fail one by one.
        QVERIFY(barber_ > 0);
    }
    void cleanup() { server_.stop(); }

    // No token is passed. The answer has to be 401 even though the body is empty and booking 1 may
    // not exist, so the sign-in is checked before the body (422) and the id (404).
    void signedInOnly() {
        // Only the first entry spells out std::pair; the bare braces after it take their type from
        // that one.
        for (const auto& [method, path] : {std::pair{"GET", "/customers"},
                                           {"POST", "/customers"},
                                           {"GET", "/bookings?start=2026-01-01"},
                                           {"POST", "/bookings"},
                                           {"PATCH", "/bookings/1"},
                                           {"DELETE", "/bookings/1"}})
            QCOMPARE(zamo::test::callRoute(*server_, method, path, "{}").status, 401);
    }

    // A lost reply and a second Save make one customer; a known phone, however written, is
    // that customer.
    void oneCustomerPerKeyAndPerPhone() {
        // Three spellings of one number follow: 0933 12 34 56, +251-933-123456 and 933123456.
        // Without separators, the country code and the leading zero, each becomes 933123456, the
        // phone_key counted at the end.
        const Reply first = send("POST", "/customers",
                                 {{"name", "Mulu Bekele"}, {"phone", "0933 12 34 56"}}, "key-1");
        QCOMPARE(first.status, 200);
        const qint64 id = first.object()["id"].toInteger();
        QVERIFY(id > 0);
        // The phone comes back as it was typed; the reduced form is used only for matching.
        QCOMPARE(first.object()["phone"].toString(), QStringLiteral("0933 12 34 56"));
        QCOMPARE(first.object()["visits"].toInt(), 0);
        // The same key with the same body stands for a client that never saw the first reply.
        const Reply again = send("POST", "/customers",
                                 {{"name", "Mulu Bekele"}, {"phone", "0933 12 34 56"}}, "key-1");
        QCOMPARE(again.object()["id"].toInteger(), id);
        // A new key rules out a replayed reply, so only the phone can lead to the existing
        // customer. The name already stored wins over the one sent now.
        const Reply samePhone = send("POST", "/customers",
                                     {{"name", "Mulu B."}, {"phone", "+251-933-123456"}}, "key-2");
        QCOMPARE(samePhone.status, 200);
        QCOMPARE(samePhone.object()["id"].toInteger(), id);
        QCOMPARE(samePhone.object()["name"].toString(), QStringLiteral("Mulu Bekele"));
        // With a phone known, no name is needed to find them.
        QCOMPARE(send("POST", "/customers", {{"name", ""}, {"phone", "933123456"}}, "key-3")
                     .object()["id"]
                     .toInteger(),
                 id);
        // One row after four requests, found by the reduced phone that all the spellings share.
        QCOMPARE(scalar("SELECT COUNT(*) FROM customers WHERE phone_key = '933123456'"), 1);
    }

    // Each row names the field the error has to point at, because a form uses it to mark the right
    // input.
    void refusedCustomers_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("field");
        QTest::newRow("no name, no phone") << QJsonObject{{"name", ""}} << "name";
        QTest::newRow("name not a text") << QJsonObject{{"name", 5}} << "name";
        QTest::newRow("phone with letters")
            << QJsonObject{{"name", "A"}, {"phone", "09ab1234"}} << "phone";
        QTest::newRow("phone too short")
            << QJsonObject{{"name", "A"}, {"phone", "12345"}} << "phone";
        QTest::newRow("name with a line break") << QJsonObject{{"name", "A\nB"}} << "name";
    }
    // The key is the same for every row without harm, as each row has its own server.
    void refusedCustomers() {
        QFETCH(QJsonObject, body);
        QFETCH(QString, field);
        const Reply r = send("POST", "/customers", body, "k");
        QCOMPARE(r.status, 422);
        // Errors come as a list under "detail", each entry with a "loc" path whose last element is
        // the field: for a bad phone, the path ends in "phone".
        QCOMPARE(
            r.object()["detail"].toArray().first().toObject()["loc"].toArray().last().toString(),
            field);
    }

    // The queries are percent-encoded as a client sends them: %20 is a space and %2B a plus sign,
    // which if left bare can be read as a space.
    void searchByNameOrPhone_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        QTest::newRow("part of the name, any case") << "q=mulu%20be" << true;
        // The customer is stored as 0944112233, without spaces, so the match has to ignore the
        // separators typed in the search.
        QTest::newRow("the phone as written") << "q=0944%2011%2022%2033" << true;
        QTest::newRow("the phone with the country code") << "q=%2B251944112233" << true;
        // 1122 lies in the middle of 0944112233, so a match may start anywhere in the number.
        QTest::newRow("a few digits of it") << "q=1122" << true;
        // %25 decodes to a single percent sign. Put unescaped into a LIKE pattern it would match
        // every name, so the row asks that it be taken literally.
        QTest::newRow("a percent sign matches no name") << "q=%25" << false;
        QTest::newRow("another name") << "q=Zzz" << false;
    }
    void searchByNameOrPhone() {
        QFETCH(QString, query);
        QFETCH(bool, found);
        const qint64 id =
            send("POST", "/customers", {{"name", "Mulu Bekele"}, {"phone", "0944112233"}}, "k")
                .object()["id"]
                .toInteger();
        const Reply r = get("/customers?" + query);
        QCOMPARE(r.status, 200);
        // Customers of the demo may match the same query, so the test looks for the id it has just
        // made and does not compare the whole list.
        bool listed = false;
        for (const QJsonValue& c : r.array()) listed |= c.toObject()["id"].toInteger() == id;
        QCOMPARE(listed, found);
    }

    // The views follow the sales: visits and money of counted sales, the days since the last.
    // Who owes in the list is who owes in the credit book, with the book's balance.
    void owingIsTheCreditBook() {
        // Both sides become maps from customer id to balance, so the comparison covers who is
        // listed and how much they owe, but not the order.
        QMap<qint64, qint64> book;
        for (const QJsonValue& c : get("/credit").object()["customers"].toArray())
            if (c["balance_santim"].toInteger() > 0)
                book.insert(c["id"].toInteger(), c["balance_santim"].toInteger());
        // Two empty maps would be equal and prove nothing, so somebody has to owe something.
        QVERIFY(!book.isEmpty());
        QMap<qint64, qint64> listed;
        // Nothing is filtered here: a customer listed with a balance of zero would have no partner
        // in the book's map and fail the comparison.
        for (const QJsonValue& c : get("/customers?view=owing").array())
            listed.insert(c["id"].toInteger(), c["balance_santim"].toInteger());
        QCOMPARE(listed, book);
    }

    // Checks the limits behind each view: regular means at least 4 visits, away means at least 2
    // visits and 30 days or more since the last.
    void viewsComeFromTheSales() {
        const Reply all = get("/customers?view=all&q=");
        // The number is tied to the demo data and has to change together with its customers.
        QCOMPARE(all.array().size(), 40);
        const Reply regular = get("/customers?view=regular&q=");
        // The loop below would pass on an empty list, so there has to be something in it.
        QVERIFY(!regular.array().isEmpty());
        for (const QJsonValue& v : regular.array()) QVERIFY(v.toObject()["visits"].toInt() >= 4);
        const Reply away = get("/customers?view=away&q=");
        QVERIFY(!away.array().isEmpty());
        QSet<qint64> awayIds;
        for (const QJsonValue& v : away.array()) {
            const QJsonObject c = v.toObject();
            QVERIFY(c["visits"].toInt() >= 2);
            QVERIFY(c["days_away"].toInt() >= 30);
            awayIds << c["id"].toInteger();
        }
        // A sale today brings a customer back.
        const qint64 back = *awayIds.begin();
        // The sale makes the last visit today, so the days away fall below 30 and the customer
        // leaves the view. Any one of the away customers will do, as a QSet has no fixed order.
        QCOMPARE(post("/sales", saleBody({{"customer_id", back}})).status, 200);
        const Reply after = get("/customers?view=away&q=");
        for (const QJsonValue& v : after.array()) QVERIFY(v.toObject()["id"].toInteger() != back);
        const Reply owing = get("/customers?view=owing");
        QCOMPARE(owing.status, 200);
        for (const QJsonValue& v : owing.array())
            QVERIFY(v.toObject()["balance_santim"].toInteger() > 0);
        // An unknown view is refused and does not quietly fall back to the full list.
        QCOMPARE(get("/customers?view=everyone").status, 422);
    }

    void bookingDays() {
        // Today is taken from the server's own clock, so the range asked for matches the days the
        // server itself counts from.
        const QString today =
            QDateTime::fromSecsSinceEpoch(server_->now()).date().toString(Qt::ISODate);
        const Reply fortnight = get("/bookings?start=" + today + "&days=14");
        QCOMPARE(fortnight.status, 200);
        QSet<QString> statuses;
        int online = 0;
        for (const QJsonValue& v : fortnight.object()["bookings"].toArray()) {
            const QJsonObject b = v.toObject();
            statuses << b["status"].toString();
            online += b["source"].toString() == u"web" && b["status"].toString() == u"requested";
            // 19 characters is the length of 2026-03-01T10:00:00: whole seconds and no zone at the
            // end.
            QCOMPARE(b["start"].toString().size(), 19);
        }
        // Set equality works both ways: each of the six statuses occurs at least once in the
        // fortnight, and no other turns up.
        QCOMPARE(statuses,
                 (QSet<QString>{"requested", "booked", "arrived", "done", "no_show", "cancelled"}));
        // Counts bookings that came from the web and still wait for an answer; the number belongs
        // to the demo data.
        QCOMPARE(online, 2);
        // Without "days" the range is the start day alone, so each start has to carry today's
        // date.
        const Reply one = get("/bookings?start=" + today);
        for (const QJsonValue& v : one.object()["bookings"].toArray())
            QVERIFY(v.toObject()["start"].toString().startsWith(today));
        // The bad queries are a month that does not exist, a range of no days, a range that is too
        // long, and a range without a start.
        for (const QString& bad :
             {QString("start=2026-13-01"), QString("start=" + today + "&days=0"),
              QString("start=" + today + "&days=63"), QString("days=3")})
            QCOMPARE(get("/bookings?" + bad).status, 422);
    }

    void savedAndRead() {
        // 45 minutes from 10:00 has to give an end of 10:45; the request sends only the length and
        // the server works out the end.
        const Reply made =
            send("POST", "/bookings",
                 book("10:00:00", 45, {{"employee_id", barber_}, {"note", " beard "}}), "b1");
        QCOMPARE(made.status, 200);
        const QJsonObject b = made.object();
        QCOMPARE(b["start"].toString(), day_ + "T10:00:00");
        QCOMPARE(b["end"].toString(), day_ + "T10:45:00");
        QCOMPARE(b["status"].toString(), QStringLiteral("booked"));
        QCOMPARE(b["employee_id"].toInteger(), barber_);
        QCOMPARE(b["customer_id"].toInteger(), customer_);
        // The note was sent with a space on either side and is stored trimmed.
        QCOMPARE(b["note"].toString(), QStringLiteral("beard"));
        QCOMPARE(b["services"].toArray().first().toObject()["id"].toInteger(), haircut_);
        QCOMPARE(b["warnings"].toArray(), QJsonArray());
        // The same key again: the first reply, no second booking.
        QCOMPARE(send("POST", "/bookings",
                      book("10:00:00", 45, {{"employee_id", barber_}, {"note", " beard "}}), "b1")
                     .object()["id"],
                 b["id"]);
        // The day lies beyond the demo's bookings, so the one entry is the booking made here and
        // the repeat added none.
        QCOMPARE(get("/bookings?start=" + day_).object()["bookings"].toArray().size(), 1);
    }

    // The same person at an overlapping time is refused unless forced; touching ends are not
    // a clash; for anyone, a clash is nobody free.
    void clashes() {
        // This booking fills 10:00 to 11:00. The next one, 10:30 to 11:00, overlaps it; the one
        // after starts at 11:00 sharp and does not, because an end time no longer belongs to the
        // booking.
        QCOMPARE(send("POST", "/bookings", book("10:00:00", 60, {{"employee_id", barber_}}), "c1")
                     .status,
                 200);
        const Reply clash =
            send("POST", "/bookings", book("10:30:00", 30, {{"employee_id", barber_}}), "c2");
        QCOMPARE(clash.status, 409);
        QCOMPARE(clash.detail(), QStringLiteral("This person already has a booking at that time"));
        QCOMPARE(send("POST", "/bookings", book("11:00:00", 30, {{"employee_id", barber_}}), "c3")
                     .status,
                 200);
        // The key c2 was already used for the refused attempt and is accepted with a changed body,
        // so a refusal must not tie up its key. A person can then press on after the warning
        // without starting over.
        const Reply forced =
            send("POST", "/bookings",
                 book("10:30:00", 30, {{"employee_id", barber_}, {"force", true}}), "c2");
        QCOMPARE(forced.status, 200);
        // Forcing does not hide the clash: the booking is saved and still carries the warning.
        QCOMPARE(forced.object()["warnings"].toArray().size(), 1);

        // Anyone: every worker of the serving role busy at 10:15 means nobody is free.
        const qint64 workers = scalar(
            "SELECT COUNT(*) FROM employees WHERE shop_id = ? AND active = 1 AND role = 'barber' AND "
            "id NOT IN (SELECT employee_id FROM time_off WHERE start_day <= ? AND end_day >= ?)",
            {shop_, day_, day_});
        QVERIFY(workers >= 1);
        // The barber is already busy from 10:00 to 11:00, so one fewer than the number of workers
        // can still be taken. With three workers, i runs over 1 and 2, both are accepted, and the
        // next request finds nobody. These bodies name no employee, which makes them bookings for
        // anyone.
        for (int i = 1; i < workers; ++i)
            QCOMPARE(
                send("POST", "/bookings", book("10:15:00", 15, {}), QString("a%1").arg(i)).status,
                200);
        const Reply nobody = send("POST", "/bookings", book("10:15:00", 15, {}), "a-last");
        QCOMPARE(nobody.status, 409);
        QCOMPARE(nobody.detail(), QStringLiteral("Nobody is free at that time"));
        // By noon all the bookings made above have ended, so the same kind of request goes through
        // again.
        QCOMPARE(send("POST", "/bookings", book("12:00:00", 15, {}), "a-noon").status, 200);
    }

    // Two kinds of refusal are kept apart: 409 for a status the till may set, but not from the
    // present one, and 422 for a status it may not send at all.
    void statusesTheTillMaySet_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("status");
        QTest::newRow("request approved") << "requested"
                                          << "booked" << 200;
        QTest::newRow("customer arrived") << "booked"
                                          << "arrived" << 200;
        QTest::newRow("did not come") << "booked"
                                      << "no_show" << 200;
        QTest::newRow("approved twice") << "booked"
                                        << "booked" << 409;
        QTest::newRow("arrived when done") << "done"
                                           << "arrived" << 409;
        // Cancelling goes through DELETE, as changeAndCancel shows.
        QTest::newRow("cancelled is the server's") << "booked"
                                                   << "cancelled" << 422;
        // A booking becomes done when a sale names it, as saleFromABookingEndsIt shows.
        QTest::newRow("done is the sale's") << "arrived"
                                            << "done" << 422;
    }
    void statusesTheTillMaySet() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, status);
        const qint64 id =
            send("POST", "/bookings", book("15:00:00", 30, {}), "s").object()["id"].toInteger();
        // The starting status is written straight to the database, because the till cannot set
        // some of them, such as "done", through this route.
        server_->db().exec("UPDATE bookings SET status = ? WHERE id = ?", {from, id});
        const Reply r = send("PATCH", QString("/bookings/%1").arg(id), {{"status", to}});
        QCOMPARE(r.status, status);
        if (r.status == 200) QCOMPARE(r.object()["status"].toString(), to);
    }

    // Takes one booking through its changes in order: moved, handed to anyone, cancelled, and then
    // closed to further changes. Each step builds on the state the one before it left.
    void changeAndCancel() {
        const qint64 id =
            send("POST", "/bookings", book("10:00:00", 60, {{"employee_id", barber_}}), "x")
                .object()["id"]
                .toInteger();
        const QString path = QString("/bookings/%1").arg(id);
        // Moving a booking within its own time is no clash with itself.
        QJsonObject moved = book("10:30:00", 60, {{"employee_id", barber_}});
        // The change is sent without the customer, which a PATCH has to accept. The new time,
        // 10:30 to 11:30, overlaps the booking's old 10:00 to 11:00, so the clash check has to
        // leave out the booking being changed.
        moved.remove("customer_id");
        const Reply change = send("PATCH", path, moved);
        QCOMPARE(change.status, 200);
        QCOMPARE(change.object()["start"].toString(), day_ + "T10:30:00");
        // Leaving employee_id out of a change does not say that the person should be removed, so a
        // separate "anyone" flag does; the reply then has null for the employee.
        QJsonObject anyone = book("10:30:00", 30, {{"anyone", true}});
        anyone.remove("customer_id");
        QCOMPARE(send("PATCH", path, anyone).object()["employee_id"], QJsonValue());
        // Cancelling keeps the row and marks it, which is why the reply can still show the booking
        // with its new status.
        const Reply cancelled = send("DELETE", path, {});
        QCOMPARE(cancelled.status, 200);
        QCOMPARE(cancelled.object()["status"].toString(), QStringLiteral("cancelled"));
        // The same body was accepted earlier in this test, so the 409 is due to the cancelled
        // status alone.
        QCOMPARE(send("PATCH", path, moved).status, 409);
    }

    void pathsTakeWholeIdsOfTheShop() {
        const qint64 other =
            scalar("SELECT id FROM shops WHERE id <> ? ORDER BY id LIMIT 1", {shop_});
        QVERIFY(other > 0);
        // Inserted directly, because the cashier's token is bound to one shop and cannot make a
        // booking in another.
        server_->db().exec(
            "INSERT INTO bookings (shop_id, start_at, minutes, status, created_at) "
            "VALUES (?, 1, 30, 'booked', 'now')",
            {other});
        const qint64 theirs = scalar("SELECT MAX(id) FROM bookings WHERE shop_id = ?", {other});
        // "05" and "+5" would both become 5 in a plain number conversion, so the path has to be
        // checked as text. The last id is well formed and exists, but in the other shop; it gets
        // the same 404 as an id that does not exist, so the reply gives nothing away.
        for (const QString& id : {QString("0"), QString("-1"), QString("05"), QString("+5"),
                                  QString("abc"), QString::number(theirs)}) {
            QCOMPARE(send("DELETE", "/bookings/" + id, {}).status, 404);
            QCOMPARE(send("PATCH", "/bookings/" + id, {{"status", "arrived"}}).status, 404);
        }
        // The comparison is made in SQL, where true reads as 1. It shows that neither the DELETE
        // nor the PATCH reached the other shop's booking.
        QCOMPARE(scalar("SELECT status = 'booked' FROM bookings WHERE id = ?", {theirs}), 1);
    }

    void saleFromABookingEndsIt() {
        const qint64 id =
            send("POST", "/bookings", book("09:00:00", 30, {}), "sale").object()["id"].toInteger();
        // Naming the booking in the sale is all it takes; no separate request changes its status.
        QCOMPARE(post("/sales", saleBody({{"booking_id", id}, {"customer_id", customer_}})).status,
                 200);
        QCOMPARE(scalar("SELECT status = 'done' FROM bookings WHERE id = ?", {id}), 1);
        // The link is kept on the sale too, so the sale can be traced back to the booking it came
        // from.
        QCOMPARE(scalar("SELECT booking_id FROM sales WHERE booking_id = ?", {id}), id);
    }

private:
    // Reads any single value as a whole number, so tests on text, such as a status, are written as
    // SQL comparisons that give 1 or 0.
    qint64 scalar(const QString& sql, const QVariantList& values = {}) {
        return server_->db().scalar(sql, values).toLongLong();
    }
    Reply get(const QString& path) {
        return zamo::test::callRoute(*server_, "GET", path, {}, cashier_);
    }
    // Sends no idempotency key. The sales posted through it carry a fresh client_ref in the body
    // from saleBody.
    Reply post(const QString& path, const QJsonObject& body) {
        return zamo::test::callRoute(*server_, "POST", path, zamo::test::jsonBytes(body), cashier_);
    }
    // As the app sends a write: JSON, the cashier's token and, for a create, its key.
    Reply send(const QString& method, const QString& path, const QJsonObject& body,
               const QString& key = {}) {
        zamo::http::HttpRequest request;
        request.method = method;
        request.path = path;
        request.rawPath = path;
        request.body = zamo::test::jsonBytes(body);
        request.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
        request.headers.append({QByteArray("Authorization"), ("Bearer " + cashier_).toUtf8()});
        // Without a key the header is left out altogether, as for a PATCH or DELETE.
        if (!key.isEmpty()) request.headers.append({QByteArray("Idempotency-Key"), key.toUtf8()});
        const zamo::http::HttpResponse response = server_->handle(request);
        const QJsonDocument doc = QJsonDocument::fromJson(response.body);
        Reply r;
        r.status = response.status;
        // Lists and single records both fit into the Reply. A body that is not JSON ends up as an
        // empty object, so field checks on it fail instead of crashing.
        r.json = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        return r;
    }
    // Gives a complete booking on day_ for the known customer. Entries in extra replace the
    // defaults of the same name, as with the note, or add to them; without an employee_id the
    // booking is for anyone.
    QJsonObject book(const QString& time, int minutes, const QJsonObject& extra) {
        QJsonObject body{{"start", day_ + "T" + time},
                         {"minutes", minutes},
                         {"service_ids", ids({haircut_})},
                         {"note", ""},
                         {"customer_id", customer_}};
        for (auto it = extra.begin(); it != extra.end(); ++it) body.insert(it.key(), it.value());
        return body;
    }
    // Works like book(): a valid cash sale of one haircut, with extra laid over it.
    QJsonObject saleBody(const QJsonObject& extra) {
        QJsonObject body{{"employee_id", barber_},
                         {"lines", QJsonArray{QJsonObject{{"service_id", haircut_}, {"qty", 1}}}},
                         {"method", "cash"},
                         {"client_ref", QString("customers-test-%1").arg(++refs_)}};
        for (auto it = extra.begin(); it != extra.end(); ++it) body.insert(it.key(), it.value());
        return body;
    }

    zamo::test::LocalServerFixture server_;
    qint64 shop_ = 0;
    QString owner_;
    QString cashier_;
    qint64 barber_ = 0;
    qint64 haircut_ = 0;
    qint64 customer_ = 0;
    QString day_;
    // Counts on through the whole run, because init does not reset it, so no two sales share a
    // client_ref.
    int refs_ = 0;
};

// No display is needed: the requests are handed to the server object inside this process.
QTEST_GUILESS_MAIN(CustomersRoutesTest)
#include "customers_routes_test.moc"
