// Renders the owner's Home tab in Amharic and English for a person to look at (as PNG files in
// ZAMO_SCREENSHOT_DIR when it is set), against a scripted server: 7 and 30 days with "More
// details" open, the first load failing, both money cards and the staff analysis card. Each
// picture also passes the accessibility walk and the glyph check.
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "core/i18n/translate.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/app_fonts.h"
#include "core/ui/count_up_money.h"
#include "money/screens/dashboard_view.h"
#include "money/screens/income_chart.h"
#include "money/screens/money_cards.h"
#include "money/screens/staff_analysis_card.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"
#include "till/panels_home.h"

using namespace zamo;
using test::FakeReply;

namespace {

// Draws the dashboard and its cards from hand-written replies and saves a picture of each case.
// The dashboard tests go through a FakeServer: the replies are set up, or the server is stopped,
// before open() makes and shows the view, and loaded() waits for the load that this or setDays
// began. The cards test puts the cards straight on a page with no server reply. Every test ends in
// shot(), which checks the glyphs before it saves. Words carries the names and items in the
// language of the picture, and the same words go to saveShot.
struct Words {
    QStringList staff;
    QStringList items;
};

// Any language but am gets the English lists. dashboardReply and staffEntry read them by index, up
// to staff[3] and items[2], so both languages need at least four names and three items.
Words wordsFor(const QString& language) {
    if (language == QLatin1String("am"))
        return {{"ዮናስ በቀለ", "መሮን ኃይሌ", "ሳሙኤል ግርማ", "ሰላም ተስፋዬ"},
                {"ፀጉር ቆረጣ", "ጺም ማስተካከል", "ፀጉር እጥበት"}};
    return {{"Yonas Bekele", "Meron Haile", "Samuel Girma", "Selam Tesfaye"},
            {"Haircut", "Beard trim", "Hair wash"}};
}

QJsonObject dashboardReply(const Words& w, int days) {
    QJsonArray list;
    const QDate today(2026, 5, 9);
    // The days run oldest first and end on 9 May 2026, a Saturday. With 7 days, i = 0 is Sunday 3
    // May at 260000 and i = 6 is the 9th at 260000 + 7000 × (6 % 5) = 267000.
    for (int i = 0; i < days; ++i) {
        const QDate d = today.addDays(i - days + 1);
        const bool weekend = d.dayOfWeek() >= 6;
        list.append(QJsonObject{{"day", d.toString(Qt::ISODate)},
                                {"income_santim", (weekend ? 260000 : 140000) + 7000 * (i % 5)},
                                {"sales", weekend ? 17 : 9}});
    }
    // The period totals are fixed figures, one pair for 7 days and one for any other length; they
    // are not worked out from the list.
    return {
        {"days", list},
        {"period_income_santim", days == 7 ? 1262000 : 5344000},
        {"period_sales", days == 7 ? 81 : 342},
        {"month_income_santim", 1456000},
        {"month_sales", 96},
        {"busiest_hour", 16},
        {"money_month", QJsonObject{{"income_santim", 1456000},
                                    {"credit_collected_santim", 20000},
                                    {"expenses_santim", 512000},
                                    {"commission_santim", 40000},
                                    {"profit_santim", 690000}}},
        {"money_prev_month", QJsonObject{{"expenses_santim", 450000}, {"commission_santim", 0}}},
        {"period_by_method_santim",
         QJsonObject{{"telebirr", 520000}, {"cbe", 180000}, {"cash", 562000}}},
        {"top_staff", QJsonArray{QJsonObject{{"id", 4},
                                             {"name", w.staff[0]},
                                             {"sales_santim", 610000},
                                             {"cuts", 38},
                                             {"tips_santim", 12000}},
                                 QJsonObject{{"id", 5},
                                             {"name", w.staff[1]},
                                             {"sales_santim", 452000},
                                             {"cuts", 29},
                                             {"tips_santim", 5000}}}},
        {"top_services",
         QJsonArray{QJsonObject{{"name", w.items[0]}, {"qty", 44}, {"santim", 660000}},
                    QJsonObject{{"name", w.items[1]}, {"qty", 21}, {"santim", 147000}},
                    QJsonObject{{"name", w.items[2]}, {"qty", 12}, {"santim", 60000}}}},
        {"working_today",
         QJsonArray{QJsonObject{{"name", w.staff[0]}, {"start", "08:30"}, {"end", "19:00"}},
                    QJsonObject{{"name", w.staff[3]}, {"start", "08:00"}, {"end", "17:00"}}}},
        {"away_today", QJsonArray{QJsonObject{{"name", w.staff[2]}, {"status", "sick"}},
                                  QJsonObject{{"name", w.staff[1]}, {"status", "weekly_off"}}}},
        {"today_income_santim", 186500},
        {"yesterday_income_santim", 152000},
        {"today_sales", 11},
        {"today_tips_santim", 7000},
        {"unassigned_payments", 2},
        {"to_review", 1},
        {"tips_owed_santim", 17000},
        {"setup", QJsonObject{{"services", 12},
                              {"staff", 6},
                              {"accounts", 1},
                              {"sms_phone", false},
                              {"tin", false},
                              {"unchecked", 3}}},
        {"vertical", "barbershop"}};
}

// The figures agree with each other, so change them together: 610000 over 38 sales is 16053 for an
// average sale, and 38 sales over 6 days is 6.3 a day.
QJsonObject staffEntry(const Words& w) {
    return {{"rank", 1},
            {"name", w.staff[0]},
            {"income_santim", 610000},
            {"change_pct", 12},
            {"share_pct", 48.3},
            {"sales", 38},
            {"avg_sale_santim", 16053},
            {"sales_per_day", 6.3},
            {"days_with_sales", 6},
            {"scheduled_days", 6},
            {"tips_santim", 12000},
            {"commission_santim", 0},
            {"best_day", QJsonObject{{"day", "2026-05-09"}, {"income_santim", 142000}}},
            {"busiest_hour", 16},
            {"sick_days", 1},
            {"leave_days", 2},
            {"top_items", QJsonArray{QJsonObject{{"name", w.items[0]}, {"qty", 22}},
                                     QJsonObject{{"name", w.items[1]}, {"qty", 9}}}}};
}

}  // namespace

class DashboardScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
    }
    // The server must exist before the sign-in that is pointed at it. The hour is fixed at 15 so
    // that nothing the view takes from it changes with the time of the run.
    void init() {
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::seconds(5));
        test::setSignIn([](SignInState& s) { s.ownerName = "Abebe Kebede"; });
        DashboardView::setHourSource([] { return 15; });
        screens() = Screens{};
        screens().openExpenseForm = [](HomeContext&, bool,
                                       std::optional<QJsonObject>) -> QCoro::Task<bool> {
            co_return false;
        };
    }
    // The view goes before the server and the sandbox it works with. The hour source and the
    // screens are shared by the whole process, so they are put back for the next test.
    void cleanup() {
        view_.reset();
        DashboardView::setHourSource({});
        screens() = Screens{};
        server_.reset();
        sandbox_.reset();
    }

    void dashboard_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("days");
        QTest::newRow("7 days, am") << "am" << 7;
        QTest::newRow("7 days, en") << "en" << 7;
        QTest::newRow("30 days, am") << "am" << 30;
        QTest::newRow("30 days, en") << "en" << 30;
    }
    void dashboard() {
        QFETCH(QString, language);
        QFETCH(int, days);
        setAppLanguage(language);
        const Words w = wordsFor(language);
        // The first reply serves the load that open() starts, at 7 days in each row; the second is
        // for the load after setDays(30).
        server_->onSequence("GET", "/dashboard",
                            {FakeReply::json(200, dashboardReply(w, 7)),
                             FakeReply::json(200, dashboardReply(w, days))});
        open(QSize(760, 2600));
        QVERIFY(loaded());
        if (days == 30) {
            view_->setDays(30);
            QVERIFY(loaded());
        }
        QCoreApplication::processEvents();
        QTest::mouseClick(last<AppCard>("moreDetails"), Qt::LeftButton);
        IncomeChart* chart = last<IncomeChart>("incomeChart");
        // The bar is picked by a click at its middle: index 5 of 7 is 8 May, index 20 of 30 is 30
        // April.
        QTest::mouseClick(chart, Qt::LeftButton, {},
                          chart->columnRect(days == 7 ? 5 : 20).center().toPoint());
        chart->showMomentAt(100000);
        // The picture shows the figures grown and counted up.
        for (CountUpMoney* money : view_->findChildren<CountUpMoney*>())
            money->animation()->setCurrentTime(CountUpMoney::durationMs);
        QCoreApplication::processEvents();
        shot(view_.get(), QStringLiteral("dashboard-%1-days-%2").arg(days).arg(language), w);
    }

    void firstLoadFails_data() { languages(); }
    void firstLoadFails() {
        QFETCH(QString, language);
        setAppLanguage(language);
        // Stopped after the sign-in in init but before the view opens, so the very first load
        // finds nothing listening.
        server_->stopListening();
        open(QSize(480, 640));
        QTRY_VERIFY_WITH_TIMEOUT(view_->loadError().has_value(), 20000);
        QCoreApplication::processEvents();
        shot(view_.get(), "dashboard-error-" + language, {});
    }

    void cards_data() { languages(); }
    void cards() {
        QFETCH(QString, language);
        setAppLanguage(language);
        const Words w = wordsFor(language);
        auto* page = new QWidget;
        page->setObjectName("moneyCardsPage");
        page->setAutoFillBackground(true);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(16);
        // 1300000 + 40000 out of 1456000 in is 92%, above the 0.9 from which moneyMonthFigures
        // sets red, and the profit is below 0: a month that goes badly.
        column->addWidget(new MoneyMonthCard(
            QJsonObject{{"income_santim", 1456000},
                        {"expenses_santim", 1300000},
                        {"commission_santim", 40000},
                        {"profit_santim", -20000}},
            450000, [] {}, [] {}));
        column->addWidget(new ProfitBreakdownCard(QJsonObject{{"income_santim", 1456000},
                                                              {"expenses_santim", 512000},
                                                              {"commission_santim", 40000},
                                                              {"profit_santim", 690000},
                                                              {"margin_pct", 47.4}}));
        column->addWidget(new StaffAnalysisCard(staffEntry(w)));
        // A copy with the less usual values: a fall, a share above 100, no best day, no sick days
        // and an empty item list.
        QJsonObject second = staffEntry(w);
        second["rank"] = 2;
        second["name"] = w.staff[1];
        second["change_pct"] = -4;
        second["share_pct"] = 150;
        second["best_day"] = QJsonValue();
        second["sick_days"] = 0;
        second["top_items"] = QJsonArray{};
        column->addWidget(new StaffAnalysisCard(second));
        column->addStretch(1);
        // The page has no parent, so holder_ owns it; the reset also deletes the page of the row
        // before.
        holder_.reset(page);
        page->resize(460, 1280);
        page->show();
        QCoreApplication::processEvents();
        shot(page, "money-cards-" + language, w);
    }

private:
    static void languages() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }
    void open(QSize size) {
        view_ = std::make_unique<DashboardView>(home_);
        view_->resize(size);
        view_->show();
    }
    // Must follow the start of a load with no event loop in between. wait() counts only a signal
    // that comes while it runs, so a load already ended would take the full 10 seconds and return
    // false.
    bool loaded() {
        QSignalSpy ended(view_.get(), &DashboardView::loadEnded);
        return ended.wait(10000);
    }
    // Takes the last match, since a reload may leave earlier widgets of the same name in the tree;
    // null when there is none.
    template <class T>
    T* last(const char* name) {
        const auto all = view_->findChildren<T*>(name);
        return all.isEmpty() ? nullptr : all.last();
    }
    // Its checks return from this helper only, not from the calling test. A glyph that is missing
    // ends it before the picture is saved.
    void shot(QWidget* widget, const QString& name, const Words& w) {
        QVERIFY(widget);
        QCOMPARE(test::missingGlyphs(widget), QString());
        test::saveShot(widget, name, w.staff + w.items);
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    // Declared before view_, which is built on it, so that it is destroyed after it.
    test::PanelsHome home_;
    std::unique_ptr<DashboardView> view_;
    std::unique_ptr<QWidget> holder_;
};

QTEST_MAIN(DashboardScreenshotTest)
#include "dashboard_screenshot_test.moc"
