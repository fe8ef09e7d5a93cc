// Pictures of the reports (a week and a month), the tax report and the tax details dialog in
// Amharic and English for a person to look at (PNG files in ZAMO_SCREENSHOT_DIR when it is
// set), against a scripted server. Each passes the accessibility walk and the glyph check.
#include <QJsonArray>
#include <QTest>

#include "core/i18n/translate.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "money/screens/reports/reports_page.h"
#include "money/screens/reports/tax_details_dialog.h"
#include "money/screens/reports/tax_report_page.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "till/panels_home.h"

using namespace zamo;
using test::FakeReply;

namespace {

// Texts that differ by language. The builders below pick them by position, so both languages need
// the same number of entries in the same order.
struct Words {
    QStringList staff;
    QStringList items;
    // Entries 0 to 2 are the calendar months, newest first, read by months(). Entries 3 to 5 are
    // the tax report's months, oldest first, read by taxReport().
    QStringList months;
};

Words wordsFor(const QString& language) {
    if (language == QLatin1String("am"))
        return {{"ዮናስ በቀለ", "መሮን ኃይሌ"},
                {"ፀጉር ቆረጣ", "ጺም ማስተካከል", "ፀጉር እጥበት"},
                {"መጋቢት 2018", "የካቲት 2018", "ጥር 2018", "ሐምሌ 2017", "ነሐሴ 2017", "መስከረም 2018"}};
    return {
        {"Yonas Bekele", "Meron Haile"},
        {"Haircut", "Beard trim", "Hair wash"},
        {"Megabit 2018", "Yekatit 2018", "Tir 2018", "Hamle 2017", "Nehase 2017", "Meskerem 2018"}};
}

// One row of the staff analysis. The rank counts from 1 and indexes the staff names as rank - 1,
// so only 1 and 2 are valid with the two names in Words. The figures agree with each other: 610000
// santim over 38 sales gives an average of 16052 with the fraction dropped, and 38 sales over 6
// days is 6.3 a day. The two incomes add up to 1062000, the weekly income in report().
QJsonObject person(const Words& w, int rank) {
    return {{"rank", rank},
            {"name", w.staff[rank - 1]},
            {"income_santim", rank == 1 ? 610000 : 452000},
            {"change_pct", rank == 1 ? 12 : -4},
            {"share_pct", rank == 1 ? 57.4 : 42.6},
            {"sales", rank == 1 ? 38 : 29},
            {"avg_sale_santim", rank == 1 ? 16052 : 15586},
            {"sales_per_day", rank == 1 ? 6.3 : 4.8},
            {"days_with_sales", 6},
            {"scheduled_days", 6},
            {"tips_santim", rank == 1 ? 12000 : 5000},
            {"commission_santim", 0},
            {"best_day", QJsonObject{{"day", "2026-03-07"}, {"income_santim", 142000}}},
            {"busiest_hour", 16},
            {"sick_days", rank == 1 ? 0 : 1},
            {"leave_days", 0},
            {"top_items", QJsonArray{QJsonObject{{"name", w.items[0]}, {"qty", 22}},
                                     QJsonObject{{"name", w.items[1]}, {"qty", 9}}}}};
}

// The reply for GET /reports. The payment methods and the services each add up to the income, for
// a week 420000 + 160000 + 482000 = 1062000, so a change to one amount needs a matching change
// elsewhere.
QJsonObject report(const Words& w, bool month) {
    // A month is the week's amounts times four, so its income is 4248000 santim. The previous
    // period is given separately, 3900000 or 980000, so both pictures show a rise.
    const qint64 scale = month ? 4 : 1;
    return {
        {"income_santim", 1062000 * scale},
        {"previous", QJsonObject{{"income_santim", month ? 3900000 : 980000}}},
        {"sales_count", 67 * scale},
        {"tips_total_santim", 17000 * scale},
        {"money", QJsonObject{{"income_santim", 1062000 * scale},
                              {"credit_collected_santim", 0},
                              {"expenses_santim", 312000 * scale},
                              {"commission_santim", 0},
                              {"profit_santim", 520000 * scale}}},
        {"by_method_santim",
         QJsonObject{
             {"telebirr", 420000 * scale}, {"cbe", 160000 * scale}, {"cash", 482000 * scale}}},
        {"pending", 2},
        {"flagged", 1},
        {"unassigned_payments", 0},
        {"staff_analysis", QJsonArray{person(w, 1), person(w, 2)}},
        {"services",
         QJsonArray{
             QJsonObject{{"name", w.items[0]}, {"qty", 44 * scale}, {"santim", 660000 * scale}},
             QJsonObject{{"name", w.items[1]}, {"qty", 21 * scale}, {"santim", 294000 * scale}},
             QJsonObject{{"name", w.items[2]}, {"qty", 12 * scale}, {"santim", 108000 * scale}}}},
        {"message", "…"}};
}

// Three 30-day months that follow each other without a gap, newest first. The fixed clock in
// reports(), 12 March 2026, falls in the first one.
QJsonArray months(const Words& w) {
    return {
        QJsonObject{
            {"month", 7}, {"start", "2026-03-10"}, {"end", "2026-04-08"}, {"title", w.months[0]}},
        QJsonObject{
            {"month", 6}, {"start", "2026-02-08"}, {"end", "2026-03-09"}, {"title", w.months[1]}},
        QJsonObject{
            {"month", 5}, {"start", "2026-01-09"}, {"end", "2026-02-07"}, {"title", w.months[2]}}};
}

// The reply for GET /tax-report, where the totals are written by hand and must follow the monthly
// formulas. Incomes of 3800000, 4050000 and 4300000 make 12150000, sales of 240, 252 and 264 make
// 756, and the net amounts make 8550000. The VAT is the part included in the income: 12150000 * 15
// / 115 rounds to 1584783. The language of the notes is told from the first month's name, so
// renaming that month in wordsFor() would turn the English notes into Amharic.
QJsonObject taxReport(const Words& w) {
    QJsonArray list;
    const QStringList names{w.months[3], w.months[4], w.months[5]};
    for (int i = 0; i < names.size(); ++i)
        list.append(QJsonObject{{"name", names[i]},
                                {"income_santim", 3800000 + 250000 * i},
                                {"sales", 240 + 12 * i},
                                {"cash_santim", 1700000},
                                {"telebirr_santim", 1500000 + 250000 * i},
                                {"cbe_santim", 600000},
                                {"expenses_santim", 1200000},
                                {"tips_santim", 52000},
                                {"net_santim", 2600000 + 250000 * i}});
    // A month that has not come yet carries no amounts, which makes the page draw a row from a
    // name and a flag alone.
    list.append(QJsonObject{{"name", "future"}, {"future", true}});
    return {{"fiscal_year", 2018},
            {"years", QJsonArray{2018, 2017}},
            {"tin", "0012345678"},
            {"vat_registered", true},
            {"total", QJsonObject{{"income_santim", 12150000},
                                  {"sales", 756},
                                  {"expenses_santim", 3600000},
                                  {"net_santim", 8550000},
                                  {"vat_santim", 1584783}}},
            {"level", "registered"},
            {"note", w.months[0] == "Megabit 2018"
                         ? "You are registered for VAT: the VAT included in your sales is shown. "
                           "Declare it every month."
                         : "ለተ.እ.ታ ተመዝግበዋል፤ በሽያጭዎ ውስጥ ያለው ተ.እ.ታ ይታያል። በየወሩ ያሳውቁት።"},
            {"info", w.months[0] == "Megabit 2018" ? "Only verified sales are counted."
                                                   : "የተረጋገጡ ሽያጮች ብቻ ይቆጠራሉ።"},
            {"waiting", 3},
            {"months", list}};
}

}  // namespace

// Each test scripts the replies, sets the language, builds the widget, waits until its data has
// arrived and hands it to shot(). The init and cleanup slots run around every data row, so no row
// sees the server, device or screens of another.
class ReportsScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
    }
    void init() {
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::seconds(5));
        screens() = Screens{};
    }
    // The widget goes first, while the server and the sandbox it was built against still exist.
    // The rest is taken down after it.
    void cleanup() {
        holder_.reset();
        screens() = Screens{};
        server_.reset();
        sandbox_.reset();
    }

    void reports_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("month");
        QTest::newRow("week, am") << "am" << false;
        QTest::newRow("week, en") << "en" << false;
        QTest::newRow("month, am") << "am" << true;
        QTest::newRow("month, en") << "en" << true;
    }
    void reports() {
        QFETCH(QString, language);
        QFETCH(bool, month);
        // The language is set before the page is built, so texts made in the constructor are
        // already in it.
        setAppLanguage(language);
        const Words w = wordsFor(language);
        server_->on("GET", "/reports", FakeReply::json(200, report(w, month)));
        server_->on("GET", "/calendar/months", FakeReply::json(200, months(w)));
        // A fixed clock keeps the dates in the pictures the same on every run.
        const QDateTime now(QDate(2026, 3, 12), QTime(15, 0));
        auto* page = new ReportsPage(&home_, [now] { return now; });
        holder_.reset(page);
        page->resize(720, 3000);
        page->show();
        QTRY_VERIFY(page->report().has_value());
        // The report and the month list are separate requests that may finish in either order, so
        // both are waited for.
        QTRY_VERIFY(!page->period().months().isEmpty());
        if (month) {
            // Entry 1 is the month from 8 February to 9 March, the last one completed at the fixed
            // clock. The scripted server gives the same report for it, already at the month's
            // scale.
            test::wait(page->pickReportMonth(months(w)[1].toObject()));
            QTRY_VERIFY(page->report().has_value());
        }
        // Widgets passed to deleteLater() are not removed by processEvents() alone, so their
        // deletion is forced here. Otherwise replaced widgets could still be found by the checks
        // or appear in the picture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        shot(page, QStringLiteral("reports-%1-%2").arg(month ? "month" : "week", language), w);
    }

    void taxReport_data() { languages(); }
    void taxReport() {
        QFETCH(QString, language);
        setAppLanguage(language);
        const Words w = wordsFor(language);
        // The leading colons are needed because the test slot of the same name hides the free
        // function that builds the reply.
        server_->on("GET", "/tax-report", FakeReply::json(200, ::taxReport(w)));
        auto* page = new TaxReportPage;
        holder_.reset(page);
        page->resize(720, 1500);
        page->show();
        QTRY_VERIFY(page->report().has_value());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        shot(page, "tax-report-" + language, w);
    }

    void taxDetails_data() { languages(); }
    void taxDetails() {
        QFETCH(QString, language);
        setAppLanguage(language);
        // The dialog gets its values through the constructor, so no reply is scripted and nothing
        // is waited for.
        auto* dialog = new TaxDetailsDialog("0012345678", true);
        holder_.reset(dialog);
        dialog->show();
        QCoreApplication::processEvents();
        shot(dialog, "tax-details-" + language, {});
    }

private:
    // Shared rows for the tests that vary only by language. It is not a slot, so QTest does not
    // run it as a test.
    static void languages() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }
    // The glyph check comes first, and a failed QCOMPARE returns from this function, so no picture
    // is saved for a widget with missing glyphs. That return leaves only this helper, not the
    // calling test, which is why the tests call it last.
    void shot(QWidget* widget, const QString& name, const Words& w) {
        QVERIFY(widget);
        QCOMPARE(test::missingGlyphs(widget), QString());
        test::saveShot(widget, name, w.staff + w.items + w.months + QStringList{"TIN 0012345678"});
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    test::PanelsHome home_;
    // Declared last, so it is destroyed first and a page never outlives the home_ it points to.
    std::unique_ptr<QWidget> holder_;
};

// The class has Q_OBJECT and is defined in a .cpp file, so the moc output has to be included
// below.
QTEST_MAIN(ReportsScreenshotTest)
#include "reports_screenshot_test.moc"
