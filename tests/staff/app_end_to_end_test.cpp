// The staff app against the real local server and its demo business: the barber logs in by
// phone and PIN, picks a shop, sees the sale just made at the till, asks for a day off and sees
// the owner's answer; a staff token reaches nothing of the owner's, and the staff app turned
// off signs the barber out at the next call.
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "../localserver/route_call.h"
#include "../signin/default_server.h"
#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/shell/navigator.h"
#include "core/shell/welcome_page.h"
#include "core/ui/tag_chip.h"
#include "server/database.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "staff/app/staff_app_session.h"
#include "staff/screens/app/staff_app_shell.h"
#include "staff/screens/app/staff_me_tab.h"
#include "staff/screens/app/staff_schedule_tab.h"
#include "staff/screens/app/staff_today_tab.h"
#include "support/fresh_device.h"
#include "support/local_server_fixture.h"
#include "support/wait.h"

using namespace zamo;

class StaffAppEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        sandbox_ = test::freshDevice();
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        setAppLanguage("en");
        QVERIFY2(server_.start({.demo = true, .listen = true}), qPrintable(server_.error()));
        defaultServer_ = std::make_unique<test::DefaultServer>(server_.baseUrl());
        api().attemptTimeout = test::slow(std::chrono::milliseconds(5000));
        shop_ = local::demoShopId(*server_);
        yonas_ = scalar("SELECT id FROM employees WHERE shop_id = ? AND staff_app = 1", {shop_});
        server_->db().exec(
            "UPDATE employees SET pin_hash = ?, pin_key = NULL WHERE phone = "
            "(SELECT phone FROM employees WHERE id = ?)",
            {server_->hashSecret("4321"), yonas_});
    }
    void cleanup() {
        defaultServer_.reset();
        server_.stop();
    }

    void theBarbersDayFromLoginToTheOwnersAnswer() {
        // Two shops under one phone: a choice first, then the chosen one.
        const auto choices = test::wait(staffAppLogin("0912345678", "4321", std::nullopt));
        QVERIFY(choices);
        QCOMPARE(choices->size(), 2);
        qint64 here = 0;
        for (const StaffShopChoice& c : *choices)
            if (c.employeeId == yonas_) here = c.employeeId;
        QVERIFY(here > 0);
        QVERIFY(!test::wait(staffAppLogin("0912345678", "4321", here)));
        QCOMPARE(api().signIn().role, QString("staff"));

        // A cash sale for the barber at the till, with a tip.
        const qint64 cashier =
            scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'", {shop_});
        const QString till = server_->issueToken("staff", cashier, shop_, "cashier");
        const qint64 item =
            scalar("SELECT MIN(id) FROM items WHERE shop_id = ? AND active = 1", {shop_});
        const qint64 price = scalar("SELECT price_santim FROM items WHERE id = ?", {item});
        const test::Reply sold = test::callRoute(
            *server_, "POST", "/sales",
            test::jsonBytes({{"employee_id", yonas_},
                             {"lines", QJsonArray{QJsonObject{{"service_id", item}, {"qty", 1}}}},
                             {"method", "cash"},
                             {"client_ref", "staff-app-e2e-1"},
                             {"cash_paid_santim", price + 2000}}),
            till);
        QVERIFY2(sold.status == 200, qPrintable(QString::number(sold.status) + sold.detail()));
        const qint64 saleId = sold.object().value("id").toInteger();

        Navigator nav;
        auto* shell = new StaffAppShell;
        nav.push(shell);
        auto* today = qobject_cast<StaffTodayTab*>(shell->tabAt(0));
        QTRY_VERIFY(today->home().has_value());
        bool seen = false;
        for (const QJsonObject& s : today->sales())
            if (s.value("id").toInteger() == saleId)
                seen = s.value("tip_santim").toInteger() == 2000;
        QVERIFY(seen);

        // The staff token reaches nothing of the owner's.
        try {
            test::wait(api().apiGet("/employees"));
            QFAIL("the staff token read /employees");
        } catch (const ApiError& e) {
            QCOMPARE(e.status, 403);
        }

        // A day off from tomorrow, as the sheet starts it.
        StaffScheduleTab::setAskSheetRunner([](QWidget*, TimeOffAsk ask) {
            return [](TimeOffAsk a) -> QCoro::Task<std::optional<TimeOffAsk>> { co_return a; }(ask);
        });
        auto* schedule = qobject_cast<StaffScheduleTab*>(shell->tabAt(2));
        QTRY_VERIFY(schedule->data().has_value());
        test::wait(schedule->askTimeOff());
        StaffScheduleTab::setAskSheetRunner({});
        const qint64 ask =
            scalar("SELECT id FROM time_off_requests WHERE employee_id = ? AND status = 'pending'",
                   {yonas_});
        QVERIFY(ask > 0);
        QVERIFY(schedule->findChild<QWidget*>(QString("askCancel%1").arg(ask)));

        // The owner approves it (as the schedule's requests panel records an answer).
        server_->db().exec(
            "UPDATE time_off_requests SET status = 'approved', answer = 'Yes' "
            "WHERE id = ?",
            {ask});
        test::wait(schedule->loadStaffSchedule());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the old rows
        QVERIFY(!schedule->findChild<QWidget*>(QString("askCancel%1").arg(ask)));
        QStringList chips;
        for (TagChip* chip : schedule->findChildren<TagChip*>()) chips << chip->label();
        QVERIFY2(chips.contains("Approved"), qPrintable(chips.join(",")));

        // The owner turns the staff app off: the next call signs the barber out.
        server_->db().exec("UPDATE employees SET staff_app = 0 WHERE id = ?", {yonas_});
        auto* me = qobject_cast<StaffMeTab*>(shell->tabAt(3));
        test::wait(me->loadStaffReviews());
        QTRY_VERIFY(qobject_cast<WelcomePage*>(nav.current()));
        QVERIFY(!SettingsStore::shared().json(keys::staffInfo));
        QVERIFY(!api().signIn().token);
    }

private:
    qint64 scalar(const QString& sql, const QVariantList& values) {
        return server_->db().scalar(sql, values).toLongLong();
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    test::LocalServerFixture server_;
    std::unique_ptr<test::DefaultServer> defaultServer_;
    qint64 shop_ = 0;
    qint64 yonas_ = 0;
};

QTEST_MAIN(StaffAppEndToEndTest)
#include "app_end_to_end_test.moc"
