// The local server's schedule: each person's day from weekly hours and time off, time off
// given and taken back, weekly hours replaced, the months of the three calendars, the public
// holidays, the staff's asks answered, and who may write.
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

#include "localserver/route_call.h"
#include "routes/schedule.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::callRoute;
using zamo::test::jsonBytes;
using zamo::test::Reply;

namespace {

// Wednesday 4 March 2026, noon in Addis Ababa.
const qint64 kNoon =
    QDateTime(QDate(2026, 3, 4), QTime(12, 0), QTimeZone(3 * 3600)).toSecsSinceEpoch();

// Finds the person's row, then the cell of that day. Days are compared as ISO text, so `day` has
// to be written like the reply's dates, "2026-03-04".
QJsonObject cellOf(const QJsonObject& schedule, qint64 person, const QString& day) {
    for (const QJsonValue& row : schedule.value("staff").toArray()) {
        if (row["employee_id"].toInteger() != person) continue;
        for (const QJsonValue& cell : row["cells"].toArray())
            if (cell["date"].toString() == day) return cell.toObject();
    }
    // With no match the object is empty, and its fields read as "" or 0. A missing row or cell
    // therefore fails a comparison with a real status instead of crashing.
    return {};
}

}  // namespace

// The tests share four members that init() fills afresh before each test function and each data
// row, so a test can write to the database without the next one seeing it. Most tests act on
// `person_`, whose hours are known, and go through get(), post() and put() as the owner. The
// demo's own people stay in the replies, which is why results are filtered by person.
class ScheduleRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The order matters: the database and the tokens exist once the server has started, the shop's
    // id comes with the tokens, and the person needs that id. A check that fails here makes Qt
    // Test skip the test function itself.
    void init() {
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        // The pinned clock makes 4 March 2026 today. The dashboard's "away today", the month shown
        // when none is asked for and the month's "today" rest on it, so moving kNoon means moving
        // those dates as well.
        server_->setClock([] { return kNoon; });
        tokens_ = zamo::test::demoTokens(server_);
        shop_ = tokens_.shop;
        // A person of the shop with plain hours and no time off: Monday to Saturday 09:00-18:00.
        person_ = server_->db().insert(
            "INSERT INTO employees (shop_id, name, role, active, created_at) "
            "VALUES (?, 'Tigist Worku', 'barber', 1, '2026-01-01')",
            {shop_});
        // The hours go in through the route, so a fault in PUT /employees/{id}/week fails all the
        // tests here at once, before their own checks run.
        QCOMPARE(put(QStringLiteral("/employees/%1/week").arg(person_), weekWithSundayOff()).status,
                 200);
    }
    void cleanup() { server_.stop(); }

    // The `write` column alone decides what a cashier should get, 403 or 200. A new route needs
    // just one more row here.
    void writesAreTheOwnersReadsEveryones_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("write");
        QTest::newRow("schedule") << "GET"
                                  << "/schedule?start=2026-03-02&days=7" << false;
        QTest::newRow("month") << "GET"
                               << "/calendar/month?calendar=ethiopian&lang=en" << false;
        QTest::newRow("holidays") << "GET"
                                  << "/holidays?year=2026" << false;
        QTest::newRow("asks") << "GET"
                              << "/time-off-requests" << false;
        // The id 1 in the paths below need not belong to a record: the refusal is expected before
        // anything is looked up.
        QTest::newRow("time off") << "POST"
                                  << "/time-off" << true;
        QTest::newRow("delete") << "DELETE"
                                << "/time-off/1" << true;
        // The same PUT with an empty object is a 422 when the owner sends it, in the row "no week"
        // of badInputIsRefused. The 403 here thus shows that the role is checked before the body.
        QTest::newRow("week") << "PUT"
                              << "/employees/1/week" << true;
        QTest::newRow("approve") << "POST"
                                 << "/time-off-requests/1/approve" << true;
        QTest::newRow("decline") << "POST"
                                 << "/time-off-requests/1/decline" << true;
    }
    // Sends the call twice, first without a token and then as a cashier. Reads need a sign-in too,
    // so the first answer is 401 for all rows.
    void writesAreTheOwnersReadsEveryones() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(bool, write);
        // GET and DELETE go without a body; the others carry an empty JSON object, which parses
        // but says nothing.
        const QByteArray body = method == u"GET" || method == u"DELETE" ? QByteArray() : "{}";
        QCOMPARE(callRoute(*server_, method, path, body).status, 401);
        QCOMPARE(callRoute(*server_, method, path, body, tokens_.cashier).status,
                 write ? 403 : 200);
    }

    // Weekly hours give work or the weekly day off; time off overrides them with its id.
    void cellsFollowHoursAndTimeOff() {
        // Start and end are both part of the time off, so the same date twice is one day. It is
        // the pinned clock's day, which the dashboard check below needs.
        const Reply off = post("/time-off", {{"employee_id", person_},
                                             {"start", "2026-03-04"},
                                             {"end", "2026-03-04"},
                                             {"kind", "sick"}});
        QCOMPARE(off.status, 201);
        // 2 March 2026 is a Monday, so seven days run to Sunday the 8th.
        const Reply week = get("/schedule?start=2026-03-02&days=7");
        QCOMPARE(week.status, 200);
        const QJsonObject monday = cellOf(week.object(), person_, "2026-03-02");
        QCOMPARE(monday["status"].toString(), "work");
        QCOMPARE(monday["start"].toString(), "09:00");
        QCOMPARE(monday["end"].toString(), "18:00");
        // The key is left out for a day without time off, not sent as null or 0, so a client can
        // tell by its presence whether there is anything to take back.
        QVERIFY(!monday.contains("time_off_id"));
        const QJsonObject wednesday = cellOf(week.object(), person_, "2026-03-04");
        QCOMPARE(wednesday["status"].toString(), "sick");
        // The cell carries the id that the POST returned. It is what the DELETE further down is
        // addressed with.
        QCOMPARE(wednesday["time_off_id"].toInteger(), off.object()["id"].toInteger());
        // The 8th is a Sunday, key "6" of the weekly hours, which weekWithSundayOff() sets to
        // null.
        QCOMPARE(cellOf(week.object(), person_, "2026-03-08")["status"].toString(), "weekly_off");
        // One label for each day asked for, however many people are in the list.
        QCOMPARE(week.object()["labels"].toArray().size(), 7);
        // The dashboard's "away today" reads the same time off.
        bool away = false;
        // The dashboard takes no date: it lists the people away on the server's own day. With |=
        // one matching entry is enough, wherever it stands among the demo's people.
        for (const QJsonValue& v : get("/dashboard").object()["away_today"].toArray())
            away |= v["employee_id"].toInteger() == person_ && v["status"].toString() == "sick";
        QVERIFY(away);
        // Taken back, the day is worked again.
        QCOMPARE(callRoute(*server_, "DELETE",
                           QStringLiteral("/time-off/%1").arg(off.object()["id"].toInteger()), {},
                           tokens_.owner)
                     .status,
                 200);
        // The day is back to "work" without the hours being sent again: time off lies over the
        // weekly hours and does not change them.
        QCOMPARE(cellOf(get("/schedule?start=2026-03-04&days=1").object(), person_,
                        "2026-03-04")["status"]
                     .toString(),
                 "work");
    }

    // Leave over a range marks every day of it, across the weeks it touches; the latest of two
    // overlapping entries decides.
    void leaveOverARange() {
        // Friday the 6th to Thursday the 12th: seven days with both ends counted, reaching into a
        // second week.
        QCOMPARE(post("/time-off", {{"employee_id", person_},
                                    {"start", "2026-03-06"},
                                    {"end", "2026-03-12"},
                                    {"kind", "leave"}})
                     .status,
                 201);
        // An overlap is accepted with 201 and not refused as a conflict. The 10th now has two
        // entries, and this one was made last.
        QCOMPARE(post("/time-off", {{"employee_id", person_},
                                    {"start", "2026-03-10"},
                                    {"end", "2026-03-10"},
                                    {"kind", "off"}})
                     .status,
                 201);
        const QJsonObject two = get("/schedule?start=2026-03-02&days=14").object();
        // The 5th and the 13th are the days just outside the range; they catch an end counted one
        // day too far.
        QCOMPARE(cellOf(two, person_, "2026-03-05")["status"].toString(), "work");
        // The first and last day, and the two sides of the week's turn. The 8th is a Sunday that
        // would otherwise be "weekly_off", so it also shows that time off goes before the weekly
        // day off.
        for (const char* day : {"2026-03-06", "2026-03-08", "2026-03-09", "2026-03-12"})
            QCOMPARE(cellOf(two, person_, day)["status"].toString(), "leave");
        QCOMPARE(cellOf(two, person_, "2026-03-10")["status"].toString(), "off");
        QCOMPARE(cellOf(two, person_, "2026-03-13")["status"].toString(), "work");
        // Counts the entries of this person, a true comparison adding 1. "time_off" lists entries,
        // not days: two come back although seven days are covered, and the overlapped leave is
        // neither split nor dropped.
        int mine = 0;
        for (const QJsonValue& v : two["time_off"].toArray())
            mine += v["employee_id"].toInteger() == person_;
        QCOMPARE(mine, 2);
    }

    // Sends a whole week with two days altered, then reads it back in three ways: in the reply to
    // the PUT, in the cells of two weeks, and in the "week" of the person's row.
    void weeklyHoursReplaceTheWeek() {
        QJsonObject week = weekWithSundayOff();
        // Null has to stay in the object as a value. Assigning an undefined QJsonValue would
        // remove the key, and the comparison with the reply's week would no longer cover Monday.
        week["0"] = QJsonValue();                  // Monday off now
        week["2"] = QJsonArray{"10:30", "19:00"};  // Wednesday later
        const Reply saved = put(QStringLiteral("/employees/%1/week").arg(person_), week);
        QCOMPARE(saved.status, 200);
        // All seven keys are compared, so a day off has to come back as null and not be left out.
        QCOMPARE(saved.object()["week"].toObject(), week);
        // Every week follows, not only the one shown.
        for (const char* start : {"2026-03-02", "2026-06-01"}) {
            const QJsonObject s =
                get(QStringLiteral("/schedule?start=%1&days=7").arg(start)).object();
            // Both starts are Mondays, 1 June being 13 weeks after 2 March, so the start itself
            // tests key "0" and two days later tests key "2".
            const QDate monday = QDate::fromString(start, Qt::ISODate);
            QCOMPARE(cellOf(s, person_, monday.toString(Qt::ISODate))["status"].toString(),
                     "weekly_off");
            QCOMPARE(
                cellOf(s, person_, monday.addDays(2).toString(Qt::ISODate))["start"].toString(),
                "10:30");
            // If the person were missing, this loop would compare nothing, but the two cell checks
            // above would already have failed.
            for (const QJsonValue& row : s["staff"].toArray())
                if (row["employee_id"].toInteger() == person_)
                    QCOMPARE(row["week"].toObject(), week);
        }
    }

    // 422 stands for input that cannot be used, 404 for a well-formed call about a record that is
    // not there. Each row has one thing wrong, so that its status can come from nothing else.
    void badInputIsRefused_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("days 0") << "GET"
                                << "/schedule?start=2026-03-02&days=0" << QByteArray() << 422;
        // Nine weeks in one call is too many; the other tests here ask for at most 14 days.
        QTest::newRow("days 63") << "GET"
                                 << "/schedule?start=2026-03-02&days=63" << QByteArray() << 422;
        // The day has to be zero-padded, 2026-03-02. A lenient parser would take this one and hide
        // a client's mistake.
        QTest::newRow("start not a day")
            << "GET"
            << "/schedule?start=2026-3-2&days=7" << QByteArray() << 422;
        // The kinds that the other tests send and get accepted are "off", "sick" and "leave".
        QTest::newRow("unknown kind")
            << "POST"
            << "/time-off"
            << QByteArray(
                   R"({"employee_id":1,"start":"2026-03-02","end":"2026-03-02","kind":"holiday"})")
            << 422;
        QTest::newRow("end before start")
            << "POST"
            << "/time-off"
            << QByteArray(
                   R"({"employee_id":1,"start":"2026-03-05","end":"2026-03-02","kind":"off"})")
            << 422;
        // The dates and the kind are good, so the call gets as far as looking for the person and
        // ends in 404, not 422.
        QTest::newRow("unknown person")
            << "POST"
            << "/time-off"
            << QByteArray(
                   R"({"employee_id":999999,"start":"2026-03-02","end":"2026-03-02","kind":"off"})")
            << 404;
        // The start is fine and the end is at fault: hours stop at 23:59, and midnight at the end
        // of a day cannot be written as 24:00.
        QTest::newRow("time of 24:00")
            << "PUT"
            << "/employees/1/week" << QByteArray(R"({"week":{"0":["08:00","24:00"]}})") << 422;
        QTest::newRow("one time only")
            << "PUT"
            << "/employees/1/week" << QByteArray(R"({"week":{"0":["08:00"]}})") << 422;
        // Without the "week" key the call is refused. It is not read as an empty week, which would
        // wipe the person's hours.
        QTest::newRow("no week") << "PUT"
                                 << "/employees/1/week" << QByteArray("{}") << 422;
        QTest::newRow("unknown time off") << "DELETE"
                                          << "/time-off/999999" << QByteArray() << 404;
        // Zero is answered like any id without a record, not as a malformed path.
        QTest::newRow("id zero") << "DELETE"
                                 << "/time-off/0" << QByteArray() << 404;
        QTest::newRow("unknown calendar")
            << "GET"
            << "/calendar/month?calendar=julian" << QByteArray() << 422;
        // An Ethiopian year has 13 months, so 14 is the first number past the end. Month 13 is
        // asked for with success in the row "Pagume" further down.
        QTest::newRow("month 14") << "GET"
                                  << "/calendar/month?calendar=ethiopian&year=2018&month=14"
                                  << QByteArray() << 422;
        // The same 13 is refused here, because the limit depends on the calendar and not on one
        // range for all three.
        QTest::newRow("month 13 gregorian")
            << "GET"
            << "/calendar/month?calendar=gregorian&year=2026&month=13" << QByteArray() << 422;
        // Year and month go together: leaving out both gives the current month, but a year alone
        // is not filled up with a guess.
        QTest::newRow("year without month")
            << "GET"
            << "/calendar/month?calendar=gregorian&year=2026" << QByteArray() << 422;
        QTest::newRow("holidays year 99") << "GET"
                                          << "/holidays?year=99" << QByteArray() << 422;
    }
    // Sent as the owner, so that neither 401 nor 403 can come before the status under test.
    void badInputIsRefused() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QCOMPARE(callRoute(*server_, method, path, body, tokens_.owner).status, status);
    }

    // Another shop's person, time off or ask is not found, never changed.
    void anotherShopsRecordsAreNotFound() {
        const qint64 other = server_->db().insert(
            "INSERT INTO shops (name, vertical, created_at) VALUES ('Other', 'barber', '2026-01-01')");
        const qint64 stranger = server_->db().insert(
            "INSERT INTO employees (shop_id, name, role, active, created_at) "
            "VALUES (?, 'Stranger', 'barber', 1, '2026-01-01')",
            {other});
        // The day lies in the week asked for at the end of this test, and the stranger is active,
        // so a schedule that forgot to filter by shop would show both.
        const qint64 theirs = server_->db().insert(
            "INSERT INTO time_off (shop_id, employee_id, start_day, end_day, kind, created_at) "
            "VALUES (?, ?, '2026-03-04', '2026-03-04', 'off', '2026-01-01')",
            {other, stranger});
        // No status is given, as in asksAnswered, where such asks count as waiting. The 404 below
        // is thus not about an ask already answered, which would be 409.
        const qint64 ask = server_->db().insert(
            "INSERT INTO time_off_requests (shop_id, employee_id, kind, start_day, end_day, "
            "created_at) VALUES (?, ?, 'off', '2026-03-05', '2026-03-05', '2026-01-01')",
            {other, stranger});
        // The body is one that init() gets accepted for its own person, so the owner's shop is the
        // only thing that can make the difference.
        QCOMPARE(
            put(QStringLiteral("/employees/%1/week").arg(stranger), weekWithSundayOff()).status,
            404);
        QCOMPARE(callRoute(*server_, "DELETE", QStringLiteral("/time-off/%1").arg(theirs), {},
                           tokens_.owner)
                     .status,
                 404);
        QCOMPARE(post(QStringLiteral("/time-off-requests/%1/approve").arg(ask), {}).status, 404);
        // The status alone would not show that the DELETE left the row in place, so the table is
        // asked directly.
        QCOMPARE(
            server_->db().scalar("SELECT COUNT(*) FROM time_off WHERE id = ?", {theirs}).toInt(),
            1);
        for (const QJsonValue& row :
             get("/schedule?start=2026-03-02&days=7").object()["staff"].toArray())
            QVERIFY(row["employee_id"].toInteger() != stranger);
    }

    // A client that lost the first reply sends again with the same Idempotency-Key. The server has
    // to give the first answer again instead of adding a second entry.
    void aSecondSendOfTheSameTimeOffMakesOne() {
        const QJsonObject body{{"employee_id", person_},
                               {"start", "2026-03-05"},
                               {"end", "2026-03-05"},
                               {"kind", "off"}};
        // Built by hand because of the extra header; the other tests leave the request to
        // callRoute().
        zamo::http::HttpRequest request;
        request.method = "POST";
        request.path = request.rawPath = "/time-off";
        request.body = jsonBytes(body);
        request.headers = {{"Content-Type", "application/json"},
                           {"Authorization", ("Bearer " + tokens_.owner).toUtf8()},
                           {"Idempotency-Key", "6b1f0c2e9d8a4b7c8e1f2a3b4c5d6e7f"}};
        const auto first = server_->handle(request);
        const auto second = server_->handle(request);
        QCOMPARE(first.status, 201);
        // Equal bodies mean the same id in both, so the second call got the first one's result.
        QCOMPARE(second.body, first.body);
        // The person is new in this test and starts without time off, so the count is exactly what
        // the two sends made.
        QCOMPARE(server_->db()
                     .scalar("SELECT COUNT(*) FROM time_off WHERE employee_id = ?", {person_})
                     .toInt(),
                 1);
    }

    // An approved ask becomes time off of its kind (an unknown kind is leave) and leaves the
    // list; a declined one makes nothing; an answered ask cannot be answered again.
    void asksAnswered() {
        // Puts an ask straight into the table and returns its id. The status is left to the
        // table's default, which makes it an ask that waits.
        const auto ask = [&](const char* kind, const char* start, const char* end) {
            return server_->db().insert(
                "INSERT INTO time_off_requests (shop_id, employee_id, kind, start_day, end_day, "
                "note, created_at) VALUES (?, ?, ?, ?, ?, 'Family', '2026-03-01T08:00:00Z')",
                {shop_, person_, kind, start, end});
        };
        const qint64 trip = ask("leave", "2026-03-09", "2026-03-11");
        // The 5th is a Thursday the person works, so after the decline its cell has to read
        // "work".
        const qint64 day = ask("off", "2026-03-05", "2026-03-05");
        QStringList listed;
        for (const QJsonValue& v : get("/time-off-requests").array())
            if (v["employee_id"].toInteger() == person_) {
                listed << v["kind"].toString();
                QCOMPARE(v["name"].toString(), "Tigist Worku");
                QCOMPARE(v["note"].toString(), "Family");
            }
        // The leave comes first although it starts later, the 9th against the 5th: the list
        // follows the order the asks were made in, not their start days.
        QCOMPARE(listed, (QStringList{"leave", "off"}));
        // The dashboard's alert counts what waits.
        const auto waiting = [&] { return get("/dashboard").object()["staff_requests"].toInt(); };
        // The demo has asks of its own, so the test compares with the number before and not with a
        // fixed one.
        const int before = waiting();
        QCOMPARE(before, int(get("/time-off-requests").array().size()));

        const Reply approved =
            post(QStringLiteral("/time-off-requests/%1/approve").arg(trip), {{"answer", "Enjoy"}});
        QCOMPARE(approved.status, 200);
        QCOMPARE(approved.object()["status"].toString(), "approved");
        // Declining works with an empty body, so the answer text is optional here.
        const Reply declined = post(QStringLiteral("/time-off-requests/%1/decline").arg(day), {});
        QCOMPARE(declined.status, 200);
        // Both leave the count, the approved and the declined one.
        QCOMPARE(waiting(), before - 2);
        QCOMPARE(server_->db()
                     .scalar("SELECT answer FROM time_off_requests WHERE id = ?", {trip})
                     .toString(),
                 "Enjoy");
        const QJsonObject s = get("/schedule?start=2026-03-02&days=14").object();
        QCOMPARE(cellOf(s, person_, "2026-03-10")["status"].toString(), "leave");
        // The approval's reply names the time off it made, and the cell points to the same entry.
        // That id is used for the DELETE at the end.
        QCOMPARE(cellOf(s, person_, "2026-03-10")["time_off_id"].toInteger(),
                 approved.object()["time_off_id"].toInteger());
        QCOMPARE(cellOf(s, person_, "2026-03-05")["status"].toString(), "work");
        for (const QJsonValue& v : get("/time-off-requests").array())
            QVERIFY(v["employee_id"].toInteger() != person_);
        // This ask was declined above. It still exists, so the reply is 409 and not 404, and a
        // decline cannot be turned into an approval.
        QCOMPARE(post(QStringLiteral("/time-off-requests/%1/approve").arg(day), {}).status, 409);
        // The time off an approval made can be taken back like any other.
        QCOMPARE(
            callRoute(
                *server_, "DELETE",
                QStringLiteral("/time-off/%1").arg(approved.object()["time_off_id"].toInteger()),
                {}, tokens_.owner)
                .status,
            200);
    }

    // The same month in each calendar: the days, where it starts, its neighbours.
    void monthsOfTheThreeCalendars_data() {
        // "prev" and "next" are written the way the `ym` helper below writes them, without a
        // leading zero: "2026-2", not "2026-02".
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("prev");
        QTest::addColumn<QString>("next");
        // No year or month is given, so the pinned clock chooses: 4 March 2026.
        QTest::newRow("this Gregorian month") << "calendar=gregorian&lang=en"
                                              << "March 2026"
                                              << "2026-03-01" << 31 << "2026-2"
                                              << "2026-4";
        // The month after December belongs to the next year, so year and month have to move
        // together.
        QTest::newRow("December") << "calendar=gregorian&year=2025&month=12&lang=en"
                                  << "December 2025"
                                  << "2025-12-01" << 31 << "2025-11"
                                  << "2026-1";
        // 4 March lies in the sixth Ethiopian month, which runs from 8 February for 30 days, to 9
        // March.
        QTest::newRow("this Ethiopian month") << "calendar=ethiopian&lang=en"
                                              << "Yekatit 2018 EC"
                                              << "2026-02-08" << 30 << "2018-5"
                                              << "2018-7";
        // The short thirteenth month: five days in 2018, six in a leap year. From 6 September it
        // ends on the 10th, one day before the New Year that holidaysOfAYear expects, and the next
        // month is the first of 2019.
        QTest::newRow("Pagume") << "calendar=ethiopian&year=2018&month=13&lang=am"
                                << "ጳጉሜ 2018 ዓ.ም"
                                << "2026-09-06" << 5 << "2018-12"
                                << "2019-1";
        // Thirty days from 18 February end on 19 March. Eid al-Fitr follows on the 20th, the day
        // holidaysOfAYear measures from.
        QTest::newRow("Ramadan") << "calendar=islamic&year=1447&month=9&lang=en"
                                 << "Ramadan 1447 AH"
                                 << "2026-02-18" << 30 << "1447-8"
                                 << "1447-10";
    }
    void monthsOfTheThreeCalendars() {
        QFETCH(QString, query);
        QFETCH(QString, title);
        QFETCH(QString, start);
        QFETCH(int, days);
        QFETCH(QString, prev);
        QFETCH(QString, next);
        const QJsonObject m = get("/calendar/month?" + query).object();
        QCOMPARE(m["title"].toString(), title);
        QCOMPARE(m["start"].toString(), start);
        // Today is the pinned day in Gregorian form in all rows, also when the month shown does
        // not contain it.
        QCOMPARE(m["today"].toString(), "2026-03-04");
        const QJsonArray list = m["days"].toArray();
        // The size has to be compared first: a mismatch ends the test here, before first() is
        // called on a list that may be empty.
        QCOMPARE(list.size(), days);
        QCOMPARE(list.first()["date"].toString(), start);
        // The server counts weekdays from Monday as 0, QDate from Monday as 1. 1 March 2026 is a
        // Sunday, 7 for QDate, so 6 is expected.
        QCOMPARE(list.first()["weekday"].toInt(),
                 QDate::fromString(start, Qt::ISODate).dayOfWeek() - 1);
        const auto ym = [](const QJsonValue& v) {
            return QStringLiteral("%1-%2").arg(v["year"].toInt()).arg(v["month"].toInt());
        };
        QCOMPARE(ym(m["prev"]), prev);
        QCOMPARE(ym(m["next"]), next);
    }

    void holidaysOfAYear() {
        const Reply reply = get("/holidays?year=2026");
        QCOMPARE(reply.status, 200);
        // Keyed by the English name. Should a name come twice in a year, the later date would
        // replace the earlier one.
        QHash<QString, QJsonObject> byName;
        QString last;
        for (const QJsonValue& v : reply.array()) {
            byName.insert(v["name_en"].toString(), v.toObject());
            // ISO dates sort as text the way they sort as days. The first is compared with "",
            // which is smaller than any of them, and two holidays on one day are allowed.
            QVERIFY(v["date"].toString() >= last);
            last = v["date"].toString();
            QCOMPARE(v["day"]["date"].toString(), v["date"].toString());
        }
        // A name that is not in the reply gives "", so a renamed holiday fails the comparison.
        const auto dateOf = [&](const char* name) { return byName.value(name)["date"].toString(); };
        QCOMPARE(dateOf("Ethiopian Christmas (Genna)"), "2026-01-07");
        QCOMPARE(dateOf("Epiphany (Timket)"), "2026-01-19");
        QCOMPARE(dateOf("Victory of Adwa"), "2026-03-02");
        // The Orthodox Easter moves from year to year. Good Friday is tied to it, two days earlier
        // on the 10th.
        QCOMPARE(dateOf("Easter (Fasika)"), "2026-04-12");
        QCOMPARE(dateOf("Good Friday (Siklet)"), "2026-04-10");
        QCOMPARE(dateOf("Ethiopian New Year (Enkutatash)"), "2026-09-11");
        QCOMPARE(dateOf("Finding of the True Cross (Meskel)"), "2026-09-27");
        QCOMPARE(byName.value("Easter (Fasika)")["kind"].toString(), "christian");
        QCOMPARE(byName.value("Victory of Adwa")["kind"].toString(), "national");
        // The Islamic feasts move with the moon.
        const QJsonObject fitr = byName.value("Eid al-Fitr");
        QCOMPARE(fitr["kind"].toString(), "muslim");
        QVERIFY(fitr["approximate"].toBool());
        QVERIFY(!byName.value("Victory of Adwa")["approximate"].toBool());
        const QDate fitrDay = QDate::fromString(fitr["date"].toString(), Qt::ISODate);
        // One day either way is accepted, 19 to 21 March, because the feast is marked approximate.
        QVERIFY(qAbs(fitrDay.daysTo(QDate(2026, 3, 20))) <= 1);
        // The schedule's days carry them too.
        const QJsonArray labels =
            get("/schedule?start=2026-03-02&days=1").object()["labels"].toArray();
        // Exactly one holiday, so the lookups at index 0 below are sure to be about Adwa.
        QCOMPARE(labels[0]["holidays"].toArray().size(), 1);
        QCOMPARE(labels[0]["holidays"][0]["name_am"].toString(), "የዓድዋ ድል በዓል");
        // Year, month and day in the Ethiopian calendar. The sixth month began on 8 February, and
        // 2 March is 22 days later, hence the 23rd.
        QCOMPARE(labels[0]["ethiopian"].toArray(), (QJsonArray{2018, 6, 23}));
    }

    // Checks the demo data itself, because the screen tests count on finding asks, people at work
    // and time off in it.
    void theDemoHasMixedWeeksAndTwoAsks() {
        const QJsonArray asks = get("/time-off-requests").array();
        // A set counts people, so two asks from the same person would not be enough.
        QSet<qint64> people;
        for (const QJsonValue& v : asks) people << v["employee_id"].toInteger();
        QVERIFY(people.size() >= 2);
        QSet<QString> statuses;
        // The demo was made on the business day in Ethiopia of the real clock.
        const QDate today = QDateTime::currentDateTimeUtc().addSecs(3 * 3600).date();
        // Back to the Monday of the week: on a Wednesday, day 3, 1 - 3 moves two days back; on a
        // Sunday, day 7, six days.
        const QString monday = today.addDays(1 - today.dayOfWeek()).toString(Qt::ISODate);
        const QJsonArray staff =
            get("/schedule?start=" + monday + "&days=14").object()["staff"].toArray();
        for (const QJsonValue& row : staff)
            for (const QJsonValue& cell : row["cells"].toArray())
                statuses << cell["status"].toString();
        // The message is the status itself, so a failure names the one that is missing.
        for (const char* s : {"work", "weekly_off", "off", "sick", "leave"})
            QVERIFY2(statuses.contains(s), s);
    }

private:
    // The week in the form the route takes: keys "0" for Monday to "6" for Sunday, each a pair of
    // start and end, or null for a day off.
    static QJsonObject weekWithSundayOff() {
        QJsonObject week;
        for (int d = 0; d < 6; ++d) week.insert(QString::number(d), QJsonArray{"09:00", "18:00"});
        // The null is inserted on purpose, so that the object holds all seven days and can be
        // compared with the week the server sends back.
        week.insert("6", QJsonValue());
        return week;
    }
    Reply get(const QString& path) { return callRoute(*server_, "GET", path, {}, tokens_.owner); }
    Reply post(const QString& path, const QJsonObject& body) {
        return callRoute(*server_, "POST", path, jsonBytes(body), tokens_.owner);
    }
    // Takes the bare week and wraps it under "week", so callers must not do that themselves.
    Reply put(const QString& path, const QJsonObject& week) {
        return callRoute(*server_, "PUT", path, jsonBytes(QJsonObject{{"week", week}}),
                         tokens_.owner);
    }

    zamo::test::LocalServerFixture server_;
    zamo::test::DemoTokens tokens_;
    qint64 shop_ = 0;
    // The person init() adds, with a new id for each test. Expected statuses can be exact because
    // the demo gave them no time off.
    qint64 person_ = 0;
};

// No widgets are used, so a core application without a display is enough.
QTEST_GUILESS_MAIN(ScheduleRoutesTest)
#include "schedule_routes_test.moc"
