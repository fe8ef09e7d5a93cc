// The owner's Home tab against a scripted server: what its states show, which reply wins when
// loads cross, what a failed or broken reply leaves on screen, the business type it copies,
// replies after the tab closed, the shell's reload request, and where its taps lead.
#include "money/screens/dashboard_view.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/shell/screens.h"
#include "core/ui/app_card.h"
#include "money/screens/income_chart.h"
#include "support/fresh_device.h"
#include "support/ready_task.h"
#include "till/panels_home.h"

using namespace zamo;
using zamo::test::FakeReply;

namespace {

// The shell as the dashboard sees it, with the sections it has built.
class DashboardHome : public test::PanelsHome {
public:
    // Sections in the order the view asked for them. A tap that should do nothing shows up as a
    // missing entry, so the test compares the whole list.
    QList<AppSection> opened;
    // Bookings, accounts and reports are left out on purpose: the tap test needs sections the
    // shell cannot open as well as ones it can.
    QList<AppSection> built{AppSection::Inbox, AppSection::NewSale, AppSection::Review};
    void openSection(AppSection section) override { opened << section; }
    bool sectionAvailable(AppSection section) const override { return built.contains(section); }
};

// Builds a full reply whose last day is Monday 4 May 2026. Day i earns 1000 * i santim from i
// sales, except the last, which earns `today`. With 7 days, index 1 is 4 May minus 5 days, so 29
// April with 1000 santim and one sale, and index 0 is a day with no income.
QJsonObject dashboardReply(qint64 today, int days = 7, const QJsonObject& patch = {}) {
    QJsonArray list;
    for (int i = 0; i < days; ++i)
        list.append(
            QJsonObject{{"day", QDate(2026, 5, 4).addDays(i - days + 1).toString(Qt::ISODate)},
                        {"income_santim", i == days - 1 ? today : 1000 * i},
                        {"sales", i}});
    QJsonObject r{
        {"days", list},
        {"period_income_santim", today},
        {"period_sales", 3},
        {"month_income_santim", 500000},
        {"month_sales", 40},
        {"busiest_hour", 10},
        {"money_month", QJsonObject{{"income_santim", 500000},
                                    {"expenses_santim", 100000},
                                    {"commission_santim", 0},
                                    {"profit_santim", 300000}}},
        {"period_by_method_santim", QJsonObject{{"cash", today}}},
        {"top_staff", QJsonArray{QJsonObject{{"id", 99},
                                             {"employee_id", 7},
                                             {"name", "Yonas Bekele"},
                                             {"sales_santim", today},
                                             {"cuts", 3},
                                             {"tips_santim", 0}}}},
        {"top_services", QJsonArray{}},
        {"working_today", QJsonArray{}},
        {"away_today", QJsonArray{}},
        {"today_income_santim", today},
        {"yesterday_income_santim", 0},
        {"today_sales", 3},
        {"today_tips_santim", 0},
        {"unassigned_payments", 2},
        {"to_review", 0},
        {"tips_owed_santim", 0},
        {"bookings_requested", 1},
        {"setup", QJsonObject{{"services", 1}, {"staff", 1}, {"accounts", 0}, {"sms_phone", true}}},
        {"vertical", "barbershop"}};
    // A patch replaces whole top-level keys and does not merge into nested objects: patching
    // "setup" must give all of its fields again.
    for (auto it = patch.begin(); it != patch.end(); ++it) r.insert(it.key(), *it);
    return r;
}

}  // namespace

// Each test scripts the replies first, then calls open() and waitLoaded(), and reads the result
// from the view's data, its child widgets by object name, or the server's request log.
class DashboardViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The device sandbox comes before the language and sign-in, which would otherwise land in
    // state left by the previous test. The server must exist before signInOwner, which takes it.
    void init() {
        sandbox_ = test::freshDevice();
        setAppLanguage("en");
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::seconds(5));
        test::setSignIn([](SignInState& s) { s.ownerName = "Abebe Kebede"; });
        // The greeting depends on the hour. Fixed at 9 it reads "Good morning" whenever the test
        // runs.
        DashboardView::setHourSource([] { return 9; });
        screens() = Screens{};
    }
    // The view goes first, while the server and the settings sandbox it works with still exist.
    // The hour source and the screens table are shared by the whole process, so they are put back
    // or the next test would inherit them.
    void cleanup() {
        view_.reset();
        DashboardView::setHourSource({});
        screens() = Screens{};
        server_.reset();
        sandbox_.reset();
    }

    void theFirstLoadShowsTheDay() {
        server_->on("GET", "/dashboard", FakeReply::json(200, dashboardReply(150000)));
        open();
        // The test has not returned to the event loop since open(), so the reply cannot have been
        // handled yet and the loading state must be showing.
        QVERIFY(view_->findChild<QWidget*>("dashboardLoading")->isVisible());
        QVERIFY(waitLoaded());
        QCOMPARE(server_->requests().last().query, QString("days=7"));
        QCOMPARE(label("todayGreeting"), QString("Good morning, Abebe"));
        // The average is the day's income over its sales: 150000 santim / 3 = 50000 santim, or 500
        // ETB.
        QCOMPARE(label("todayAverageValue"), QString("500 ETB"));
        QCOMPARE(label("busiestTileValue"), QString("10:00"));
        QVERIFY(view_->findChild<QWidget*>("moneyMonthCard"));
        // The selling day is today's until a bar is picked.
        QCOMPARE(label("pickedDay"), QString("Mon 4/5 · 1,500 ETB · 6 sales"));
        QVERIFY(!view_->findChild<QWidget*>("moreDetailsContent"));  // built when unfolded
    }

    // The 30-day reply that comes after the owner went back to 7 days is not the one shown.
    void aStaleReplyIsDropped() {
        // Replies are given out in request order. The 30-day one is held back 300 ms, so it is
        // still on its way when the third request goes out. Each reply carries its own income,
        // which tells which one the view holds.
        server_->onSequence("GET", "/dashboard",
                            {FakeReply::json(200, dashboardReply(1000)),
                             FakeReply::json(200, dashboardReply(3000, 30)).withDelay(300),
                             FakeReply::json(200, dashboardReply(7000))});
        open();
        QVERIFY(waitLoaded());
        view_->setDays(30);
        // The old bars stay, drawn in the 30-day style, until the new figures come.
        QCOMPARE(chart()->days().size(), 7);
        QVERIFY(!chart()->isWeekStyle());
        view_->setDays(7);
        QTRY_VERIFY(!view_->isLoading());
        QCOMPARE(server_->count("GET", "/dashboard"), 3);
        QCOMPARE(intOf(*view_->data(), "today_income_santim"), 7000);
        QCOMPARE(chart()->days().size(), 7);
        QVERIFY(chart()->isWeekStyle());
    }

    // Once figures have been shown, a failed load only sets loadError(). The data and the cards
    // stay, and the try-again button belongs to the state with no data at all.
    void aFailedReloadKeepsTheFigures() {
        server_->onSequence("GET", "/dashboard",
                            {FakeReply::json(200, dashboardReply(1000)),
                             FakeReply::json(500, QJsonObject{{"detail", "Database is busy"}})});
        open();
        QVERIFY(waitLoaded());
        QTest::keyClick(view_.get(), Qt::Key_F5);
        QVERIFY(waitLoaded());
        // The text is the "detail" field of the server's error body, passed on as it is.
        QCOMPARE(view_->loadError().value_or(""), QString("Database is busy"));
        QCOMPARE(intOf(*view_->data(), "today_income_santim"), 1000);
        QVERIFY(view_->findChild<QWidget*>("todayCard"));
        QVERIFY(!view_->findChild<QWidget*>("dashboardTryAgain"));
    }

    // Three kinds of first failure: a refusal with its own text, an object that lacks a required
    // part, and JSON of the wrong shape. The last two arrive with status 200, so the view has to
    // check the body and not just the status.
    void aFirstFailureOffersTryAgain_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << QByteArray(R"({"detail":"Only the owner can do this"})") << 403
                                 << "Only the owner can do this";
        // Everything else in this reply is valid, so the missing "setup" key alone makes it
        // unreadable.
        QJsonObject noSetup = dashboardReply(1000);
        noSetup.remove("setup");
        QTest::newRow("a reply without the set-up")
            << QJsonDocument(noSetup).toJson() << 200
            << "The server sent an answer this app cannot read. Try again in a moment.";
        QTest::newRow("a list") << QByteArray("[]") << 200
                                << "The server sent an answer this app cannot read. Try again "
                                   "in a moment.";
    }
    void aFirstFailureOffersTryAgain() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, text);
        // The body is sent raw because one row is a JSON list, while the json() replies here are
        // built from objects. The second reply is for the retry.
        server_->onSequence(
            "GET", "/dashboard",
            {FakeReply::raw(status, body), FakeReply::json(200, dashboardReply(2500))});
        open();
        QVERIFY(waitLoaded());
        QCOMPARE(label("dashboardError"), text);
        QVERIFY(!view_->data());
        QVERIFY(!view_->findChild<QWidget*>("todayCard"));
        auto* retry = view_->findChild<QAbstractButton*>("dashboardTryAgain");
        QVERIFY(retry);
        retry->click();
        QVERIFY(waitLoaded());
        QCOMPARE(intOf(*view_->data(), "today_income_santim"), 2500);
        // A load that succeeds must also clear the earlier error, not just fill in the data.
        QVERIFY(!view_->loadError());
    }

    // The second column says whether the settings store gets the key. A type equal to the one
    // already signed in writes nothing; a different one is stored.
    void theBusinessTypeIsCopied_data() {
        QTest::addColumn<QString>("vertical");
        QTest::addColumn<bool>("stored");
        QTest::newRow("another type") << "cafe" << true;
        QTest::newRow("the same type") << "barbershop" << false;
    }
    void theBusinessTypeIsCopied() {
        QFETCH(QString, vertical);
        QFETCH(bool, stored);
        server_->on("GET", "/dashboard",
                    FakeReply::json(200, dashboardReply(1000, 7, {{"vertical", vertical}})));
        // The key must be missing at the start, or finding it after the load would prove nothing.
        QVERIFY(!SettingsStore::shared().contains(keys::vertical));
        open();
        QVERIFY(waitLoaded());
        QCOMPARE(api().signIn().vertical, vertical);
        QCOMPARE(SettingsStore::shared().contains(keys::vertical), stored);
    }

    void aReplyAfterTheTabClosedChangesNothing() {
        // The first reply, due after 100 ms, belongs to the view that is closed at once. The
        // second, due after 200 ms, keeps the event loop running past that moment, so a late
        // callback into the destroyed view would run during this test.
        server_->onSequence("GET", "/dashboard",
                            {FakeReply::json(200, dashboardReply(1000)).withDelay(100),
                             FakeReply::json(200, dashboardReply(2000)).withDelay(200)});
        open();
        view_.reset();  // closed while its load waits
        open();         // a later tab's load ends after the first reply came
        QVERIFY(waitLoaded());
        QCOMPARE(intOf(*view_->data(), "today_income_santim"), 2000);
    }

    void theShellsReloadRequestLoads() {
        server_->on("GET", "/dashboard", FakeReply::json(200, dashboardReply(1000)));
        open();
        QVERIFY(waitLoaded());
        // The request comes through the shell's events object, not through a call on the view. The
        // second request in the log shows that the view listens to it.
        Q_EMIT home_.events().dashboardReloadRequested();
        QVERIFY(waitLoaded());
        QCOMPARE(server_->count("GET", "/dashboard"), 2);
    }

    // An alert or action leads to its section only where the shell has it; a row of a person
    // opens their sales by their employee id.
    void tapsLeadWhereTheShellHasScreens() {
        // The hook below writes into this local by reference, so it must not be called after the
        // test returns. cleanup() replaces the screens table before another test runs.
        QJsonObject shown;
        screens().showPersonSales = [&shown](HomeContext&, QJsonObject person) {
            shown = person;
            return test::done();
        };
        server_->on("GET", "/dashboard", FakeReply::json(200, dashboardReply(1000)));
        open();
        QVERIFY(waitLoaded());
        auto* inbox = view_->findChild<AppCard*>("alert-inbox");
        auto* bookings = view_->findChild<AppCard*>("alert-bookings");
        // Checked before use: a missing alert then fails the test here instead of crashing at the
        // next line.
        QVERIFY(inbox && bookings);
        QVERIFY(inbox->isTappable() && inbox->findChild<QWidget*>("chevron"));
        QVERIFY(!bookings->isTappable() && !bookings->findChild<QWidget*>("chevron"));
        QTest::mouseClick(inbox, Qt::LeftButton);
        // The click is sent although the card is not tappable. The comparison of home_.opened
        // below proves that it opened nothing.
        QTest::mouseClick(bookings, Qt::LeftButton);
        // A quick action whose screen is not there still answers a press (it says it is
        // coming), and opens nothing.
        QVERIFY(view_->findChild<AppCard*>("quickAction-book")->isTappable());
        QTest::mouseClick(view_->findChild<AppCard*>("quickAction-book"), Qt::LeftButton);
        QTest::mouseClick(view_->findChild<AppCard*>("quickAction-newSale"), Qt::LeftButton);
        QCOMPARE(home_.opened, (QList<AppSection>{AppSection::Inbox, AppSection::NewSale}));
        // Done steps do not react; the open one whose screen is there does.
        QVERIFY(!view_->findChild<AppCard*>("setupStep-0"));
        // The reply counts one service, one staff member and no accounts. Step 0 is therefore done
        // and has no card, while step 2 is still open but cannot lead anywhere.
        QVERIFY(!view_->findChild<AppCard*>("setupStep-2")->isTappable());  // no accounts screen

        QTest::mouseClick(view_->findChild<AppCard*>("moreDetails"), Qt::LeftButton);
        QVERIFY(view_->detailsOpen());
        QVERIFY(view_->findChild<QWidget*>("moreDetailsContent")->isVisible());
        QCoreApplication::processEvents();                           // lays the unfolded rows out
        QVERIFY(!view_->findChild<QWidget*>("topStaffHeaderLink"));  // no reports screen
        QTest::mouseClick(view_->findChild<AppCard*>("topStaff-0"), Qt::LeftButton);
        // The row carries both id 99 and employee_id 7. The sales screen must get 7 under the name
        // "id"; passing the row on unchanged would give 99.
        QCOMPARE(shown["id"].toInteger(), 7);
        QCOMPARE(shown["name"].toString(), QString("Yonas Bekele"));

        // A picked bar stays picked until the next load; the unfolded details stay unfolded.
        QTest::mouseClick(chart(), Qt::LeftButton, {}, chart()->columnRect(1).center().toPoint());
        QCOMPARE(view_->selectedDay().value_or(-1), 1);
        QCOMPARE(label("pickedDay"), QString("Wed 29/4 · 10 ETB · 1 sale"));
        QTest::keyClick(view_.get(), Qt::Key_F5);
        QVERIFY(waitLoaded());
        QVERIFY(!view_->selectedDay());
        QVERIFY(view_->findChildren<QWidget*>("moreDetailsContent").last()->isVisible());
    }

    void theChartGrowsBarByBar() {
        // Days 0 to 6 earn 0, 1000 and so on up to 6000 santim, so the last bar is the tallest and
        // the first has nothing to show.
        server_->on("GET", "/dashboard", FakeReply::json(200, dashboardReply(6000)));
        open();
        QVERIFY(waitLoaded());
        IncomeChart* c = chart();
        QCOMPARE(c->barHeightAt(6, 0), 0.0);
        // Height at a moment as a share of the bar's final height. Bars end at different heights,
        // so only the shares can be compared.
        const auto risen = [c](int i, int ms) {
            return c->barHeightAt(i, ms) / c->barHeightAt(i, c->growthMs(i));
        };
        QVERIFY(risen(1, 250) > risen(6, 250));  // the older bars rise first
        QCOMPARE(c->barHeightAt(6, c->growthMs(6)), 120.0);
        // By the time the last bar is full the first has finished too. It stops at 4, not 0, so a
        // day without income still has a visible stub.
        QCOMPARE(c->barHeightAt(0, c->growthMs(6)), 4.0);  // an empty day
    }

private:
    void open() {
        view_ = std::make_unique<DashboardView>(home_);
        view_->resize(420, 900);
        view_->show();
    }
    // The spy sees only signals sent after it is made, so call this straight after the action that
    // starts a load, before the event loop runs again. If the load has already ended, it waits the
    // full 5 seconds and returns false.
    bool waitLoaded() {
        QSignalSpy ended(view_.get(), &DashboardView::loadEnded);
        return ended.wait(5000);
    }
    // The page built last: a page it replaced goes only at the next turn of the event loop.
    QString label(const char* name) {
        const auto all = view_->findChildren<QLabel*>(name);
        return all.isEmpty() ? QString("<no %1>").arg(name) : all.last()->text();
    }
    // Null until a page with a chart has been built. The tests call it only after a successful
    // load and use the result without a check.
    IncomeChart* chart() {
        const auto all = view_->findChildren<IncomeChart*>("incomeChart");
        return all.isEmpty() ? nullptr : all.last();
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    // One object serves all the tests of a run and cleanup() does not clear it, so `opened` keeps
    // growing. Only one test reads it now; another that does must clear the list first.
    DashboardHome home_;
    std::unique_ptr<DashboardView> view_;
};

QTEST_MAIN(DashboardViewTest)
#include "dashboard_view_test.moc"
