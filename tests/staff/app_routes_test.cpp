// The staff app's routes on the local server: the phone-and-PIN login with its shop choice and
// its guessing limit, a token that reaches only the person's own /me/... figures, the asks for
// time off, and the sessions a new PIN or the switch turned off end.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "../localserver/route_call.h"
#include "routes/staff_app.h"
#include "server/database.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::Reply;

namespace {
// Both demo rows found in init() must already carry this number, as init() writes only their PIN
// and the login looks the person up by phone.
const QString kPhone = QStringLiteral("0912345678");
// Four digits, as the login asks; init() stores its hash, so the demo data's own PIN never matters
// here.
const QString kPin = QStringLiteral("4321");
}  // namespace

// Each test signs in with one phone number that belongs to an employee in two shops, then checks
// what the token may read and change. init() starts a server on the demo data and finds both
// employee rows, so a test may write to the database without spoiling the next one. Requests go
// through post() or callRoute(), and scalar() reads the database beside them, so that an answer is
// compared with the rows and not with a second answer.
class StaffAppRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and also before each data row. A failed check here makes QTest skip
    // the test itself, so the tests can rely on the ids being set.
    void init() {
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        shop_ = zamo::local::demoShopId(*server_);
        // The query has no LIMIT or ORDER BY, so it relies on the demo shop having one employee
        // with both a phone and the app turned on. A result of 0 means there is none and stops the
        // test.
        yonas_ = scalar(
            "SELECT id FROM employees WHERE shop_id = ? AND phone IS NOT NULL "
            "AND staff_app = 1",
            {shop_});
        QVERIFY(yonas_ > 0);
        // The same person in another shop is a separate employees row with its own id, found here
        // by equal name and a different shop_id.
        cafeYonas_ = scalar(
            "SELECT id FROM employees WHERE shop_id <> ? AND staff_app = 1 AND "
            "name = (SELECT name FROM employees WHERE id = ?)",
            {shop_, yonas_});
        QVERIFY(cafeYonas_ > 0);
        // A PIN the test knows, in both shops.
        server_->db().exec("UPDATE employees SET pin_hash = ?, pin_key = NULL WHERE id IN (?, ?)",
                           {server_->hashSecret(kPin), yonas_, cafeYonas_});
    }
    void cleanup() { server_.stop(); }

    // The rows cover 200 with a choice, 401 for details that fit nobody and 422 for a body that
    // cannot be used. The sign-in that does give a token is in theChosenShopSignsIn().
    void loginAnswers_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shape");  // token, choose or detail
        QTest::newRow("two shops: a choice, no token")
            << QJsonObject{{"phone", kPhone}, {"pin", kPin}} << 200 << "choose";
        // +251912345678 is the stored 0912345678 with the country code in place of the leading 0.
        // The login has to bring both to one form, and trim the blanks, before it compares.
        QTest::newRow("typed with blanks and +251")
            << QJsonObject{{"phone", " +251912345678 "}, {"pin", " 4321 "}} << 200 << "choose";
        QTest::newRow("wrong PIN")
            << QJsonObject{{"phone", kPhone}, {"pin", "1111"}} << 401 << "detail";
        // The status is the same 401 as for a wrong PIN, so the answer's status does not tell
        // whether a phone number is known.
        QTest::newRow("unknown phone")
            << QJsonObject{{"phone", "0999999999"}, {"pin", kPin}} << 401 << "detail";
        // A missing field is a malformed body, so it gets 422 and not the 401 of a PIN that was
        // sent but is wrong.
        QTest::newRow("no PIN") << QJsonObject{{"phone", kPhone}} << 422 << "detail";
        // Phone and PIN are right here, so the 422 can come only from the employee_id that is not
        // a number.
        QTest::newRow("a bad choice")
            << QJsonObject{{"phone", kPhone}, {"pin", kPin}, {"employee_id", "x"}} << 422
            << "detail";
    }
    void loginAnswers() {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, shape);
        const Reply r = post("/auth/staff-app/login", body);
        QCOMPARE(r.status, status);
        // Checked for every row: a choice or a refusal must not carry a token beside it.
        QCOMPARE(r.object().contains("token"), shape == "token");
        if (shape == "choose") {
            const QJsonArray choose = r.object().value("choose").toArray();
            // Exactly two: one entry for each shop, and none for employees who do not have this
            // phone and PIN.
            QCOMPARE(choose.size(), 2);
            QList<qint64> ids;
            for (const QJsonValue& c : choose) {
                QVERIFY(!c.toObject().value("shop").toString().isEmpty());
                ids << c.toObject().value("employee_id").toInteger();
            }
            // Membership is checked instead of positions, so the order of the shops in the answer
            // is left open.
            QVERIFY(ids.contains(yonas_) && ids.contains(cafeYonas_));
        }
        if (shape == "detail") QVERIFY(r.object().contains("detail"));
    }

    // Sends the same phone and PIN as the choice row, plus the employee_id that the choice would
    // have returned, and expects a token for that row alone.
    void theChosenShopSignsIn() {
        const Reply r = post("/auth/staff-app/login",
                             {{"phone", kPhone}, {"pin", kPin}, {"employee_id", cafeYonas_}});
        QCOMPARE(r.status, 200);
        const QJsonObject o = r.object();
        QVERIFY(!o.value("token").toString().isEmpty());
        QCOMPARE(o.value("employee_id").toInteger(), cafeYonas_);
        QCOMPARE(o.value("role").toString(), QString("staff"));
        QVERIFY(o.contains("vertical"));
        // cafeYonas_ was picked with shop_id <> shop_, so a session opened for the wrong one of
        // the two rows would show up here.
        QVERIFY(o.value("shop_id").toInteger() != shop_);
        // A person of the shop who is not this phone's cannot be chosen.
        const qint64 cashier =
            scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'", {shop_});
        // Phone and PIN are right, but the id belongs to another employee. The login must check
        // the chosen id against the rows that fit the phone and PIN, or anyone could sign in as a
        // colleague by sending that colleague's id.
        QCOMPARE(post("/auth/staff-app/login",
                      {{"phone", kPhone}, {"pin", kPin}, {"employee_id", cashier}})
                     .status,
                 401);
    }

    void wrongPinsLockThePhone() {
        // All five wrong tries still get 401, the fifth included; the lock is seen from the sixth
        // request on.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(post("/auth/staff-app/login", {{"phone", kPhone}, {"pin", "0000"}}).status,
                     401);
        // Locked: the right PIN is refused too, whichever shop it is tried on.
        QCOMPARE(post("/auth/staff-app/login", {{"phone", kPhone}, {"pin", kPin}}).status, 429);
        // Naming an employee must not open a way round the lock, so the count has to hold for the
        // phone and not for one employee row.
        QCOMPARE(post("/auth/staff-app/login",
                      {{"phone", kPhone}, {"pin", kPin}, {"employee_id", yonas_}})
                     .status,
                 429);
    }

    void theTokenReachesOnlyTheOwnFigures() {
        const QString token = signIn(yonas_);
        // 403 and not 401: the token is known and valid, but its role is not admitted to the
        // shop's own routes.
        for (const char* path : {"/employees", "/shop", "/sales", "/tips/balances", "/dashboard"})
            QCOMPARE(zamo::test::callRoute(*server_, "GET", path, {}, token).status, 403);
        // The counterpart of the loop above: the same token opens these paths, which shows that
        // the 403s come from the role and not from a broken token.
        for (const char* path : {"/me/home", "/me/sales", "/me/schedule?days=28", "/me/reviews",
                                 "/me/pay?start=2026-01-01&end=2026-01-31"})
            QCOMPARE(zamo::test::callRoute(*server_, "GET", path, {}, token).status, 200);
        // Nobody else's token reads /me/...: not the owner's, not a cashier's at the till.
        const QString owner = server_->issueToken(
            "owner", scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}), shop_, "owner");
        QCOMPARE(zamo::test::callRoute(*server_, "GET", "/me/home", {}, owner).status, 403);
        // Without a token the answer is 401, while the owner's valid token just above gets 403 for
        // the wrong role.
        QCOMPARE(zamo::test::callRoute(*server_, "GET", "/me/home").status, 401);
    }

    // Works out the expected figures with SQL on the same database and compares them with /me/home
    // and /me/pay, then adds expenses whose effect on each figure is known.
    void homeAndPayAreThePersonsOwn() {
        const QString token = signIn(yonas_);
        const QJsonObject home =
            zamo::test::callRoute(*server_, "GET", "/me/home", {}, token).object();
        QCOMPARE(home.value("commission_pct").toInt(), 40);
        QCOMPARE(home.value("week").toArray().size(), 7);
        QCOMPARE(home.value("latest_review").toObject().value("stars").toInt(), 5);
        const QJsonObject today = home.value("today").toObject();
        // The tip is taken off because paid_santim includes it. IS NOT 'voided' keeps rows whose
        // review is NULL, which <> would drop, and COALESCE turns the NULL sum of a day without
        // sales into 0.
        const qint64 income = scalar(
            "SELECT COALESCE(SUM(paid_santim - tip_santim), 0) FROM sales WHERE employee_id = ? "
            "AND status = 'verified' AND review IS NOT 'voided' AND sold_at >= ?",
            {yonas_, dayStart()});
        QCOMPARE(today.value("sales_santim").toInteger(), income);
        // Multiplying before dividing keeps whole santim and drops the fraction: an income of 101
        // gives 4040 / 100 = 40. Dividing first would lose far more.
        QCOMPARE(today.value("commission_santim").toInteger(), income * 40 / 100);
        // Every sale listed is the person's.
        const QJsonArray sales = zamo::test::callRoute(*server_, "GET", "/me/sales", {}, token)
                                     .object()
                                     .value("sales")
                                     .toArray();
        for (const QJsonValue& s : sales)
            QCOMPARE(scalar("SELECT employee_id FROM sales WHERE id = ?",
                            {s.toObject().value("id").toInteger()}),
                     yonas_);

        // Advances and salary paid as expenses of the person, and another person's advance.
        const QString day = QDateTime::fromSecsSinceEpoch(server_->now())
                                .toOffsetFromUtc(3 * 3600)
                                .date()
                                .toString(Qt::ISODate);
        // A colleague from the same shop, so that only the employee, and not the shop, separates
        // the third expense below from the first two.
        const qint64 other =
            scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND id <> ?", {shop_, yonas_});
        for (const auto& [who, category, amount] :
             {std::tuple{yonas_, "advance", 30000}, std::tuple{yonas_, "salary", 100000},
              std::tuple{other, "advance", 77700}})
            server_->db().exec(
                "INSERT INTO expenses (shop_id, category, amount_santim, day, created_at, "
                "employee_id) VALUES (?, ?, ?, ?, ?, ?)",
                {shop_, category, amount, day, day, who});
        // arg() replaces both %1, so the period is the single current day and its sales must equal
        // the income counted from dayStart().
        const QString path = QStringLiteral("/me/pay?start=%1&end=%1").arg(day);
        const QJsonObject pay = zamo::test::callRoute(*server_, "GET", path, {}, token).object();
        QCOMPARE(pay.value("sales_santim").toInteger(), income);
        QCOMPARE(pay.value("advances_santim").toInteger(), 30000);
        QCOMPARE(pay.value("salary_paid_santim").toInteger(), 100000);
        // Only the advance of 30000 comes off the commission. The salary of 100000 is reported by
        // itself, and the colleague's 77700 must not appear in either figure. With no sales today
        // the result is -30000, so the figure may be negative.
        QCOMPARE(pay.value("commission_due_santim").toInteger(), income * 40 / 100 - 30000);
        // The advance and the salary; a third entry would mean that the colleague's advance got
        // in.
        QCOMPARE(pay.value("payments").toArray().size(), 2);
        QCOMPARE(zamo::test::callRoute(*server_, "GET", "/me/pay?start=2026-02-01&end=x", {}, token)
                     .status,
                 422);
    }

    // Follows an ask through its life: made, sent twice, listed, refused outside the limits,
    // hidden from others, fixed once answered and withdrawn while still pending.
    void asksForTimeOff() {
        const QString token = signIn(yonas_);
        // The date comes from the server's clock moved to UTC+3, not from this machine's zone.
        // Otherwise the limits below would be a day off for part of each day.
        const QDate today =
            QDateTime::fromSecsSinceEpoch(server_->now()).toOffsetFromUtc(3 * 3600).date();
        // Gives the date n days from today. The refused asks below each break one limit: a start
        // of -1 lies in the past, 121 is one day past the 120 allowed, an end of 2 comes before a
        // start of 3, and an end of 64 lies 61 days after a start of 3 where 60 are allowed.
        auto day = [&](int n) { return today.addDays(n).toString(Qt::ISODate); };
        const QJsonObject ask{
            {"start", day(1)}, {"end", day(2)}, {"kind", "sick"}, {"note", "  Fever  "}};
        // The last argument is sent as the Idempotency-Key header, which ties this request to its
        // repeat below.
        const Reply first = post("/me/time-off", ask, token, "key-1");
        QCOMPARE(first.status, 201);
        QCOMPARE(first.object().value("status").toString(), QString("pending"));
        QCOMPARE(first.object().value("note").toString(), QString("Fever"));
        // The same ask sent again after a lost reply makes nothing twice.
        const Reply again = post("/me/time-off", ask, token, "key-1");
        QCOMPARE(again.object().value("id"), first.object().value("id"));
        // Equal ids alone would not show a stray second row, so the pending rows are counted too.
        // The 1 also relies on the demo data having no pending ask for this employee.
        QCOMPARE(scalar("SELECT COUNT(*) FROM time_off_requests WHERE employee_id = ? AND "
                        "status = 'pending'",
                        {yonas_}),
                 1);
        const QJsonArray asks =
            zamo::test::callRoute(*server_, "GET", "/me/schedule?days=28", {}, token)
                .object()
                .value("requests")
                .toArray();
        QVERIFY(std::any_of(asks.begin(), asks.end(), [&](const QJsonValue& a) {
            return a.toObject().value("id") == first.object().value("id");
        }));

        // Outside the windows.
        for (const QJsonObject& bad :
             {QJsonObject{{"start", day(-1)}, {"end", day(0)}, {"kind", "off"}},
              QJsonObject{{"start", day(121)}, {"end", day(121)}, {"kind", "off"}},
              QJsonObject{{"start", day(3)}, {"end", day(2)}, {"kind", "off"}},
              QJsonObject{{"start", day(3)}, {"end", day(64)}, {"kind", "off"}},
              QJsonObject{{"start", day(3)}, {"end", day(3)}, {"kind", "holiday"}}})
            QCOMPARE(post("/me/time-off", bad, token).status, 422);

        // Another person's ask is not found; an answered one stays.
        const qint64 mine = first.object().value("id").toInteger();
        // The same phone and PIN but the other employee row, so ownership has to go by the
        // employee id. The answer is 404 and not 403, which does not reveal that the ask exists.
        const QString cafeToken = signIn(cafeYonas_);
        QCOMPARE(zamo::test::callRoute(*server_, "DELETE", QString("/me/time-off/%1").arg(mine), {},
                                       cafeToken)
                     .status,
                 404);
        // The approval is written straight to the table, as the token used here has no right to
        // answer asks.
        server_->db().exec("UPDATE time_off_requests SET status = 'approved' WHERE id = ?", {mine});
        QCOMPARE(zamo::test::callRoute(*server_, "DELETE", QString("/me/time-off/%1").arg(mine), {},
                                       token)
                     .status,
                 409);
        // Sent without a key and for another day, so it is a new ask of its own, still pending and
        // therefore open to withdrawal.
        const qint64 second =
            post("/me/time-off", {{"start", day(5)}, {"end", day(5)}, {"kind", "off"}}, token)
                .object()
                .value("id")
                .toInteger();
        QCOMPARE(zamo::test::callRoute(*server_, "DELETE", QString("/me/time-off/%1").arg(second),
                                       {}, token)
                     .status,
                 200);
        // Withdrawing deletes the row; it does not leave a cancelled ask behind.
        QCOMPARE(scalar("SELECT COUNT(*) FROM time_off_requests WHERE id = ?", {second}), 0);
    }

    // Each row is a whole SQL statement with one placeholder, the employee id, so the test can run
    // any of them in the same way.
    void aNewPinOrTheSwitchOffEndsTheSession_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("staff app off") << "UPDATE employees SET staff_app = 0 WHERE id = ?";
        QTest::newRow("turned off") << "UPDATE employees SET active = 0 WHERE id = ?";
        // Putting 'x' in front changes the stored hash without needing another PIN, which is
        // enough to count as a new one.
        QTest::newRow("a new PIN")
            << "UPDATE employees SET pin_hash = 'x' || pin_hash WHERE id = ?";
    }
    void aNewPinOrTheSwitchOffEndsTheSession() {
        QFETCH(QString, change);
        const QString token = signIn(yonas_);
        QCOMPARE(zamo::test::callRoute(*server_, "GET", "/me/reviews", {}, token).status, 200);
        // The row is changed directly and no route is told. The session must still be over by the
        // time the next request is answered.
        server_->db().exec(change, {yonas_});
        QCOMPARE(zamo::test::callRoute(*server_, "GET", "/me/reviews", {}, token).status, 401);
        // The 401 is not the only effect: the token row itself is gone, so undoing the change
        // would not bring the old session back.
        QCOMPARE(scalar("SELECT COUNT(*) FROM tokens WHERE role = ? AND subject_id = ?",
                        {QString(zamo::local::kStaffAppTokenRole), yonas_}),
                 0);
    }

private:
    // toLongLong() turns a NULL or non-numeric value into 0, which is why init() takes an id of 0
    // as not found.
    qint64 scalar(const QString& sql, const QVariantList& values) {
        return server_->db().scalar(sql, values).toLongLong();
    }
    // Returns the last midnight at UTC+3 in epoch seconds. For now = 100000, (100000 + 10800) %
    // 86400 = 24400 seconds have passed since midnight, so the day began at 75600.
    qint64 dayStart() {
        const qint64 now = server_->now();
        return now - (now + 3 * 3600) % (24 * 3600);
    }
    // Builds the request by hand and passes it to the server's handler, as some tests need an
    // Idempotency-Key. path and rawPath get the same text, so callers must pass a path without a
    // query or escapes.
    Reply post(const QString& path, const QJsonObject& body, const QString& token = {},
               const QByteArray& key = {}) {
        zamo::http::HttpRequest request;
        request.method = "POST";
        request.path = path;
        request.rawPath = path;
        request.body = zamo::test::jsonBytes(body);
        request.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
        // An empty token adds no header at all, so a login goes out as a request without a session
        // and not as one with a blank token.
        if (!token.isEmpty())
            request.headers.append({QByteArray("Authorization"), ("Bearer " + token).toUtf8()});
        if (!key.isEmpty()) request.headers.append({QByteArray("Idempotency-Key"), key});
        const zamo::http::HttpResponse response = server_->handle(request);
        const QJsonDocument doc = QJsonDocument::fromJson(response.body);
        Reply r;
        r.status = response.status;
        // A body that is not JSON ends up as an empty object, so a failing route shows as a wrong
        // status or a missing key and not as a crash.
        r.json = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        return r;
    }
    // Names the employee, as the two matching rows would otherwise give a choice and no token. A
    // failed login returns an empty string, which then shows as a refused request in the calling
    // test.
    QString signIn(qint64 employee) {
        const Reply r = post("/auth/staff-app/login",
                             {{"phone", kPhone}, {"pin", kPin}, {"employee_id", employee}});
        return r.object().value("token").toString();
    }

    zamo::test::LocalServerFixture server_;
    qint64 shop_ = 0;
    qint64 yonas_ = 0;
    qint64 cafeYonas_ = 0;
};

QTEST_MAIN(StaffAppRoutesTest)
#include "app_routes_test.moc"
