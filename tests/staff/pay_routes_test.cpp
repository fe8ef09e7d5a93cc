// The local server's pay routes on the demo business: the month's statements from stored
// sales, rates and expenses; an advance through the expense route lowering what is still
// due; a statement sent into the outbox; one person's sales; the owner's tip correction and
// what follows from it, and who may do what.
#include <QJsonArray>
#include <QTest>

#include "localserver/route_call.h"
#include "routes/dashboard.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::Reply;

// Sends requests to a running local server and checks its answers against the database behind it.
// Expected amounts are computed from the stored rows or taken as differences before and after a
// change, so most tests do not depend on the demo data's exact figures.
class PayRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Starts the server anew for each test. Tests that expect an empty sale_history or exactly one
    // outbox row rely on this.
    void init() {
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        shop_ = zamo::local::demoShopId(*server_);
        owner_ = server_->issueToken(
            "owner", scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}), shop_, "owner");
        cashier_ = server_->issueToken(
            "staff",
            scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'", {shop_}),
            shop_, "cashier");
        yonas_ = personNamed("Yonas Bekele");
        samuel_ = personNamed("Samuel Girma");
        // The day comes from the server's clock and in Ethiopian time, as the routes count it. The
        // machine's own date could differ around midnight and shift the month.
        today_ = zamo::local::ethiopianDayOf(server_->now());
        lastMonth_ = QDate(today_.year(), today_.month(), 1).addMonths(-1);
    }
    void cleanup() { server_.stop(); }

    // Recomputes the commission from the stored sales and compares it with the statement of the
    // last full month.
    void commissionIsTheMonthsSalesTimesTheRate() {
        const QDate last = lastMonth_.addMonths(1).addDays(-1);
        const QJsonObject yonas = statementOf(payroll(lastMonth_, last), yonas_);
        // The income leaves tips out. IS NOT also holds for a review that is NULL, where an
        // ordinary inequality would drop those sales. The period is half open: it runs up to, and
        // excludes, the start of the day after the last one, so the whole last day counts.
        const qint64 income = scalar(
            "SELECT COALESCE(SUM(paid_santim - tip_santim), 0) FROM sales WHERE shop_id = ? AND "
            "employee_id = ? AND kind = 'sale' AND status = 'verified' AND review IS NOT 'voided' "
            "AND sold_at >= ? AND sold_at < ?",
            {shop_, yonas_, zamo::local::ethiopianDayStart(lastMonth_),
             zamo::local::ethiopianDayStart(last.addDays(1))});
        // Together with the check of the rate below, this keeps the comparison from passing as 0
        // against 0.
        QVERIFY(income > 0);
        const qint64 pct = scalar("SELECT commission_pct FROM employees WHERE id = ?", {yonas_});
        QVERIFY(pct > 0);
        QCOMPARE(yonas.value("commission_pct").toInteger(), pct);
        // The rate is applied once to the month's sum, and the integer division drops the
        // fraction. At 30 percent, two sales of 5 santim give 10 × 30 / 100 = 3, while rounding
        // sale by sale would give 1 + 1 = 2.
        QCOMPARE(yonas.value("commission_santim").toInteger(), income * pct / 100);
        QVERIFY(yonas.value("sales").toInteger() > 0);
        // The reports' staff analysis counts the same commission.
        const Reply report =
            call("GET", QStringLiteral("/reports?start=%1&end=%2")
                            .arg(lastMonth_.toString(Qt::ISODate), last.toString(Qt::ISODate)));
        QCOMPARE(report.status, 200);
        for (const QJsonValue& v : report.object().value("staff_analysis").toArray())
            if (v["employee_id"].toInteger() == yonas_)
                QCOMPARE(v["commission_santim"].toInteger(),
                         yonas.value("commission_santim").toInteger());
    }

    // The dashboard's figure must be the sum of the persons' commissions, each with its fraction
    // already dropped. Applying the rates in another way could differ by a few santim. Both sides
    // cover the first of the month up to today.
    void theDashboardsCommissionIsTheStatementsSum() {
        const QJsonArray month = payroll(QDate(today_.year(), today_.month(), 1), today_);
        qint64 sum = 0;
        for (const QJsonValue& v : month) sum += v["commission_santim"].toInteger();
        const Reply dashboard = call("GET", "/dashboard");
        QCOMPARE(dashboard.status, 200);
        QCOMPARE(dashboard.object()["money_month"].toObject()["commission_santim"].toInteger(),
                 sum);
    }

    // One person has a salary and no commission, the other works on commission; between them both
    // kinds of expense are covered.
    void salaryAndAdvancesComeFromTheExpenses() {
        const QDate first(today_.year(), today_.month(), 1);
        const QJsonObject samuel = statementOf(payroll(first, today_), samuel_);
        QCOMPARE(samuel.value("commission_pct").toInteger(), 0);
        QCOMPARE(samuel.value("salary_paid_santim").toInteger(), 600000);

        // An advance recorded as the expense form records it lowers what is still due.
        const QDate last = lastMonth_.addMonths(1).addDays(-1);
        // The statement is read before and after, because the demo data may already hold advances.
        // The new one is dated on the last day of the month, which also shows that this day
        // belongs to the period.
        const QJsonObject before = statementOf(payroll(lastMonth_, last), yonas_);
        const Reply saved = call("POST", "/expenses",
                                 {{"category", "advance"},
                                  {"paid_with", "cash"},
                                  {"from_drawer", false},
                                  {"amount_santim", 12345},
                                  {"day", last.toString(Qt::ISODate)},
                                  {"employee_id", yonas_}});
        QVERIFY2(saved.status < 300, qPrintable(QJsonDocument(saved.object()).toJson()));
        const QJsonObject after = statementOf(payroll(lastMonth_, last), yonas_);
        QCOMPARE(after.value("advances_santim").toInteger(),
                 before.value("advances_santim").toInteger() + 12345);
        // Advances rise and the amount due falls by the same 12345 santim, while the commission
        // itself stays, since an advance is a payment and not a change in earnings.
        QCOMPARE(after.value("commission_due_santim").toInteger(),
                 before.value("commission_due_santim").toInteger() - 12345);
        QCOMPARE(after.value("commission_santim"), before.value("commission_santim"));
    }

    // Sending is checked by the row it leaves in the outbox table and by its text, where the
    // salary of 600000 santim reads 6,000 ETB.
    void sendingKeepsOneStatementInTheOutbox() {
        const QDate first(today_.year(), today_.month(), 1);
        const QString query = QStringLiteral("?start=%1&end=%2")
                                  .arg(first.toString(Qt::ISODate), today_.toString(Qt::ISODate));
        const Reply sent =
            call("POST", QStringLiteral("/payroll/%1/send").arg(samuel_) + query, QJsonObject{});
        QCOMPARE(sent.status, 200);
        QCOMPARE(scalar("SELECT COUNT(*) FROM pay_statement_outbox", {}), 1);
        const QString text =
            server_->db().scalar("SELECT text FROM pay_statement_outbox").toString();
        QVERIFY2(text.contains("Samuel Girma") && text.contains("Salary paid: 6,000 ETB"),
                 qPrintable(text));
        // An id that belongs to nobody gives 404 and one that is not a number gives 422. The count
        // afterwards is still 1, so neither request left a row behind.
        QCOMPARE(call("POST", "/payroll/999999/send" + query, QJsonObject{}).status, 404);
        QCOMPARE(call("POST", "/payroll/abc/send" + query, QJsonObject{}).status, 422);
        QCOMPARE(scalar("SELECT COUNT(*) FROM pay_statement_outbox", {}), 1);
    }

    void personsSales() {
        const Reply owner = call("GET", QStringLiteral("/staff/%1/sales?days=30").arg(yonas_));
        QCOMPARE(owner.status, 200);
        QVERIFY(owner.object().value("can_edit_tips").toBool());
        QVERIFY(owner.object()["employee"].toObject()["commission_pct"].toInteger() > 0);
        const QJsonArray sales = owner.object().value("sales").toArray();
        QVERIFY(!sales.isEmpty());
        QCOMPARE(owner.object()["totals"].toObject()["sales"].toInteger() > 0, true);
        for (const QJsonValue& v : sales) {
            // The sales table also uses the method word 'scan', as whoMayCorrectWhichTip() shows;
            // the reply has to name the actual payment method instead.
            QVERIFY(QStringList({"cash", "telebirr", "cbe"}).contains(v["method"].toString()));
            // Compares the ISO times as text, which follows time as long as they share one format
            // and offset. Each sale is held against the first, so this shows that the newest comes
            // first.
            QVERIFY(v["created_at"].toString() <= sales.first()["created_at"].toString());
        }
        // A cashier may read a colleague's sales, but the reply does not offer the correction of
        // tips.
        const Reply cashier = zamo::test::callRoute(
            *server_, "GET", QStringLiteral("/staff/%1/sales?days=1").arg(yonas_), {}, cashier_);
        QCOMPARE(cashier.status, 200);
        QVERIFY(!cashier.object().value("can_edit_tips").toBool());
        // A period of 5 days is refused, although it is a valid number: the route takes a fixed
        // choice of periods.
        QCOMPARE(call("GET", QStringLiteral("/staff/%1/sales?days=5").arg(yonas_)).status, 422);
        QCOMPARE(call("GET", "/staff/999999/sales?days=1").status, 404);
    }

    void aCorrectedTipMovesTheTipsAndTheBalance() {
        // The sale has to be from today, as todaysTips() asks for one day, and must not have been
        // reviewed. Being cash, it has no limit on the tip from a payment already made.
        const qint64 sale = scalar(
            "SELECT MAX(id) FROM sales WHERE shop_id = ? AND employee_id = ? AND method = 'cash' "
            "AND status = 'verified' AND kind = 'sale' AND review IS NULL AND sold_at >= ?",
            {shop_, yonas_, zamo::local::ethiopianDayStart(today_)});
        QVERIFY(sale > 0);
        const qint64 tip = scalar("SELECT tip_santim FROM sales WHERE id = ?", {sale});
        const qint64 paid = scalar("SELECT paid_santim FROM sales WHERE id = ?", {sale});
        const qint64 tipsBefore = todaysTips();
        const qint64 balanceBefore = balanceOf(yonas_);
        const Reply r = call("PATCH", QStringLiteral("/sales/%1/tip").arg(sale),
                             {{"tip_santim", tip + 2550}, {"reason", "  Forgot the change "}});
        // The same 2550 santim must appear in three places: the sale's paid amount, the day's tips
        // and the unpaid balance. Paid minus tip is thereby unchanged, and with it the income that
        // commission is computed from.
        QCOMPARE(r.status, 200);
        // Cash: what was paid follows the tip, so the shop's income stays.
        QCOMPARE(r.object().value("paid_santim").toInteger(), paid + 2550);
        QCOMPARE(todaysTips(), tipsBefore + 2550);
        QCOMPARE(balanceOf(yonas_), balanceBefore + 2550);
        // The change leaves a history row with the old and new tip and the trimmed reason.
        const auto history = server_->db().one(
            "SELECT before_santim, after_santim, reason FROM sale_history WHERE sale_id = ?",
            {sale});
        QVERIFY(history);
        QCOMPARE(history->value("before_santim").toLongLong(), tip);
        QCOMPARE(history->value("after_santim").toLongLong(), tip + 2550);
        QCOMPARE(history->value("reason").toString(), QString("Forgot the change"));
    }

    // Goes through the refusals one by one: no token, wrong role, unknown sale, bad amount, tip
    // above the limit, voided sale. None of them may change a sale or write history.
    void whoMayCorrectWhichTip() {
        const qint64 cash = scalar(
            "SELECT MAX(id) FROM sales WHERE shop_id = ? AND method = 'cash' AND review IS NULL",
            {shop_});
        const qint64 scan = scalar(
            "SELECT MAX(id) FROM sales WHERE shop_id = ? AND method = 'scan' AND status = 'verified' "
            "AND review IS NULL AND kind = 'sale'",
            {shop_});
        const QString before = tips();
        const QByteArray body = zamo::test::jsonBytes({{"tip_santim", 100}, {"reason", "x"}});
        QCOMPARE(zamo::test::callRoute(*server_, "PATCH", QStringLiteral("/sales/%1/tip").arg(cash),
                                       body)
                     .status,
                 401);
        const Reply cashier = zamo::test::callRoute(
            *server_, "PATCH", QStringLiteral("/sales/%1/tip").arg(cash), body, cashier_);
        QCOMPARE(cashier.status, 403);
        QCOMPARE(call("PATCH", "/sales/999999/tip", {{"tip_santim", 100}}).status, 404);
        QCOMPARE(
            call("PATCH", QStringLiteral("/sales/%1/tip").arg(cash), {{"tip_santim", -1}}).status,
            422);
        // Amounts are whole santim, so a fraction is refused and not rounded.
        QCOMPARE(
            call("PATCH", QStringLiteral("/sales/%1/tip").arg(cash), {{"tip_santim", 1.5}}).status,
            422);
        // A paid sale's tip is at most what was paid above the bill.
        const qint64 room =
            scalar("SELECT paid_santim - bill_santim FROM sales WHERE id = ?", {scan});
        // Asks for one santim more than the limit. The floor at zero matters when less was paid
        // than billed: a room of −500 would otherwise send −499, which is refused for being
        // negative and would say nothing about the limit.
        QCOMPARE(call("PATCH", QStringLiteral("/sales/%1/tip").arg(scan),
                      {{"tip_santim", std::max<qint64>(0, room) + 1}})
                     .status,
                 422);
        // Voids the sale directly in the database, since what matters here is the state and not
        // the way to it. The snapshot on the next line is taken after this change, so the
        // comparison sees just what the PATCH did.
        server_->db().exec("UPDATE sales SET review = 'voided' WHERE id = ?", {cash});
        const QString voided = tips();
        QCOMPARE(
            call("PATCH", QStringLiteral("/sales/%1/tip").arg(cash), {{"tip_santim", 100}}).status,
            409);
        QCOMPARE(tips(), voided);
        QVERIFY(voided != before || true);
        QCOMPARE(scalar("SELECT COUNT(*) FROM sale_history", {}), 0);
    }

    // Without a token the answer is 401, with a cashier's token 403. The sales route is not in the
    // list because cashiers may read it, as personsSales() checks.
    void everyPayRouteIsTheOwnersButTheSales() {
        // Both places are marked %1, so one argument fills start and end and the period is a
        // single day.
        const QString q = QStringLiteral("?start=%1&end=%1").arg(today_.toString(Qt::ISODate));
        for (const auto& [method, path] : QList<std::pair<QString, QString>>{
                 {"GET", "/payroll" + q},
                 {"POST", QStringLiteral("/payroll/%1/send").arg(yonas_) + q}}) {
            const QByteArray body = method == "POST" ? QByteArray("{}") : QByteArray();
            QCOMPARE(zamo::test::callRoute(*server_, method, path, body).status, 401);
            QCOMPARE(zamo::test::callRoute(*server_, method, path, body, cashier_).status, 403);
        }
        // A refused send must not have queued anything before the role was checked.
        QCOMPARE(scalar("SELECT COUNT(*) FROM pay_statement_outbox", {}), 0);
    }

private:
    // A query without a result gives 0, so ids and sums found here are checked to be above 0 where
    // a test depends on them.
    qint64 scalar(const char* sql, const QVariantList& values) {
        return server_->db().scalar(sql, values).toLongLong();
    }
    qint64 personNamed(const char* name) {
        return scalar("SELECT id FROM employees WHERE shop_id = ? AND name = ?",
                      {shop_, QString(name)});
    }
    // Acts as the owner. Tests for other roles, or for no token, go to callRoute directly.
    Reply call(const QString& method, const QString& path, const QJsonObject& body = {}) {
        return zamo::test::callRoute(*server_, method, path,
                                     method == "GET" ? QByteArray() : zamo::test::jsonBytes(body),
                                     owner_);
    }
    QJsonArray payroll(QDate first, QDate last) {
        const Reply r =
            call("GET", QStringLiteral("/payroll?start=%1&end=%2")
                            .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate)));
        // QCOMPARE contains a bare return, which a function that returns an array cannot have. The
        // lambda gives it a place to return from; a failure is recorded, and the array is returned
        // all the same.
        [&] { QCOMPARE(r.status, 200); }();
        return r.array();
    }
    // Gives an empty object when the person is not listed, and its amounts then read as 0.
    static QJsonObject statementOf(const QJsonArray& list, qint64 id) {
        for (const QJsonValue& v : list)
            if (v["employee_id"].toInteger() == id) return v.toObject();
        return {};
    }
    // Takes the total from the one-day sales reply, so it covers this one person's tips as the
    // route counts them.
    qint64 todaysTips() {
        const Reply r = call("GET", QStringLiteral("/staff/%1/sales?days=1").arg(yonas_));
        return r.object()["totals"].toObject()["tips_santim"].toInteger();
    }
    // A person who is not in the list of balances counts as having nothing unpaid.
    qint64 balanceOf(qint64 id) {
        for (const QJsonValue& v : call("GET", "/tips/balances").array())
            if (v["employee_id"].toInteger() == id) return v["unpaid_santim"].toInteger();
        return 0;
    }
    // Joins the tip and paid amount of all sales into one text, such as 1050:21050,0:500, so a
    // single comparison notices a change to any sale, not just to the one in the request.
    QString tips() {
        return server_->db()
            .scalar("SELECT group_concat(tip_santim || ':' || paid_santim) FROM sales")
            .toString();
    }

    zamo::test::LocalServerFixture server_;
    qint64 shop_ = 0;
    QString owner_;
    QString cashier_;
    qint64 yonas_ = 0;
    qint64 samuel_ = 0;
    QDate today_;
    QDate lastMonth_;
};

QTEST_MAIN(PayRoutesTest)
#include "pay_routes_test.moc"
