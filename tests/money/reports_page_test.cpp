// The reports screen and the tax report against a scripted server on a fake clock: what each
// asks for and sends, the spinner of the first load only, failures that keep what was shown,
// one export at a time through the checked opener, the copy, the range picker, the year list,
// the tax details and which lines show.
#include "money/screens/reports/reports_page.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "core/platform/clipboard.h"
#include "core/shell/screens.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/message_bar.h"
#include "money/screens/reports/report_widgets.h"
#include "money/screens/reports/tax_details_dialog.h"
#include "money/screens/reports/tax_report_page.h"
#include "money_fixture.h"
#include "support/ready_task.h"
#include "till/panels_home.h"

using namespace zamo;
using test::FakeReply;

namespace {

// Tuesday 10 March 2026, 09:00.
QDateTime tuesdayMorning() {
    return QDateTime(QDate(2026, 3, 10), QTime(9, 0));
}

// The reply of an ordinary day, with nothing pending and no staff figures. Keys in `more` replace
// those here as a whole: nested objects are not merged, so a new "previous" must carry everything
// it needs.
QJsonObject reportReply(const QJsonObject& more = {}) {
    QJsonObject r{
        {"income_santim", 150000},
        {"previous", QJsonObject{{"income_santim", 120000}}},
        {"sales_count", 4},
        {"tips_total_santim", 2000},
        {"by_method_santim", QJsonObject{{"telebirr", 100000}, {"cash", 50000}}},
        {"pending", 0},
        {"flagged", 0},
        {"unassigned_payments", 0},
        {"services", QJsonArray{QJsonObject{{"name", "Haircut"}, {"qty", 4}, {"santim", 150000}}}},
        {"message", "Demo, 2026-03-10\nSales: 4 sales, 1,500 ETB"}};
    for (auto it = more.begin(); it != more.end(); ++it) r.insert(it.key(), *it);
    return r;
}

// Newest first, with January as month 1. That entry is what makes "This year" start on 2026-01-01.
QJsonArray monthsReply() {
    return {
        QJsonObject{
            {"month", 3}, {"start", "2026-03-01"}, {"end", "2026-03-31"}, {"title", "Mar 2026"}},
        QJsonObject{
            {"month", 2}, {"start", "2026-02-01"}, {"end", "2026-02-28"}, {"title", "Feb 2026"}},
        QJsonObject{
            {"month", 1}, {"start", "2026-01-01"}, {"end", "2026-01-31"}, {"title", "Jan 2026"}}};
}

// The lists are uneven on purpose for the checks below: the fiscal year is missing from `years`,
// 2017 is there twice, one month has a number for a name and one lies in the future.
QJsonObject taxReply(const QJsonObject& more = {}) {
    QJsonObject r{{"fiscal_year", 2018},
                  {"years", QJsonArray{2016, 2017, 2017, 2015}},
                  {"tin", QJsonValue()},
                  {"vat_registered", false},
                  {"total", QJsonObject{{"income_santim", 9000000},
                                        {"sales", 120},
                                        {"expenses_santim", 3000000},
                                        {"net_santim", 6000000}}},
                  {"level", "under"},
                  {"note", "Under the threshold"},
                  {"info", "Only verified sales."},
                  {"waiting", 0},
                  {"months", QJsonArray{QJsonObject{{"name", "Hamle 2017"}, {"income_santim", 100}},
                                        QJsonObject{{"name", 12}, {"income_santim", 200}},
                                        QJsonObject{{"name", "Sene 2018"}, {"future", true}}}}};
    // Replaces whole values here too: a test that passes its own "total" loses the income, sales
    // and expenses above.
    for (auto it = more.begin(); it != more.end(); ++it) r.insert(it.key(), *it);
    return r;
}

// The shell as the reports see it, recording the sections it was asked to open.
class ReportsHome : public test::PanelsHome {
public:
    QList<AppSection> opened;
    void openSection(AppSection s) override { opened << s; }
};

}  // namespace

// The pages are real, and the server behind them answers from a script. Clicks go to widgets by
// object name, and the checks read both the labels and the requests the server recorded. A test
// changes a reply by registering the same method and path again.
class ReportsPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // The fixture comes first, since the replies below are registered on its server.
        fx_ = std::make_unique<test::MoneyFixture>();
        auto clip = std::make_unique<FakeClipboard>();
        clipboard_ = clip.get();
        platform::setClipboard(std::move(clip));
        fx_->server->on("GET", "/calendar/months", FakeReply::json(200, monthsReply()));
        fx_->server->on("GET", "/reports", FakeReply::json(200, reportReply()));
        // Long enough that a loaded machine reads the bar before it goes: each test has a
        // page, and so a bar host, of its own.
        MessageBarHost::setDefaultDuration(std::chrono::milliseconds(60000));
        // home_ is a plain member that lives through all the tests, so its record is emptied for
        // each.
        home_.opened.clear();
    }
    void cleanup() {
        // The pages go before the fixture whose server and opener they use.
        page_.reset();
        tax_.reset();
        // whatTheRoleSees() puts in a lambda that refers to its local variables. It must not stay
        // behind once that test has returned.
        screens() = Screens{};
        fx_.reset();
    }

    void opensOnThisWeekAndAsksForTheMonths() {
        open();
        // Checked right after opening, before any wait lets the reply in.
        QVERIFY(find<BusySpinner>(page_.get(), "reportsLoading"));
        QTRY_VERIFY(page_->report().has_value());
        QCOMPARE(fx_->sent("GET", "/reports").first().query,
                 QString("start=2026-03-09&end=2026-03-10"));
        // The months are asked for in the app's calendar and language, 13 of them, in a request
        // separate from the report.
        QCOMPARE(fx_->sent("GET", "/calendar/months").first().query,
                 QString("calendar=gregorian&count=13&lang=en"));
        // The month buttons appear when the list arrives, which may be after the report, so this
        // needs its own wait.
        QTRY_VERIFY(find<QWidget>(page_.get(), "reportMonth-2026-02-01"));
        // 150000 against 120000 santim is a quarter more.
        QCOMPARE(label("reportIncomeChange"), QString("+25% vs previous period"));
        // 150000 santim over 4 sales is 37500 santim, or 375 birr.
        QCOMPARE(label("reportAverage"), QString("375 ETB"));
        // The reply lists only telebirr and cash. A method it leaves out is still shown, with 0.
        QCOMPARE(label("methodCbe"), QString("0 ETB"));
        QCOMPARE(label("reportRange"), QString("9/3 – 10/3  2026"));
        QVERIFY(!find<QWidget>(page_.get(), "notCounted"));
        // Without staff figures this notice stands in for them, and the note that belongs to them
        // is absent.
        QVERIFY(find<QWidget>(page_.get(), "noStaffSales"));
        QVERIFY(!find<QWidget>(page_.get(), "staffNote"));
        QCOMPARE(find<SoldItemsList>(page_.get(), "soldItems")->rowText(0),
                 QString("Haircut ×4   1,500 ETB"));

        // A later load keeps the figures on screen and shows no spinner.
        click("reportPeriod-today");
        QVERIFY(!find<BusySpinner>(page_.get(), "reportsLoading"));
        // The size is compared with retries because the click only starts the request.
        QTRY_COMPARE(fx_->sent("GET", "/reports").size(), 2);
        QCOMPARE(fx_->sent("GET", "/reports").last().query,
                 QString("start=2026-03-10&end=2026-03-10"));

        // The running month ends today; "This year" starts at month 1 of the list.
        click("reportMonth-2026-03-01");
        QCOMPARE(page_->period().key(), QString("m:2026-03-01"));
        QTRY_COMPARE(fx_->sent("GET", "/reports").last().query,
                     QString("start=2026-03-01&end=2026-03-10"));
        // The start now comes from the month list and the end is again today.
        click("reportPeriod-year");
        QTRY_COMPARE(fx_->sent("GET", "/reports").last().query,
                     QString("start=2026-01-01&end=2026-03-10"));
    }

    void whatTheRoleSees_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("profit");
        QTest::newRow("owner") << "owner" << true;
        QTest::newRow("cashier") << "cashier" << false;
    }
    void whatTheRoleSees() {
        QFETCH(QString, role);
        QFETCH(bool, profit);
        // The role is set before the page is built.
        test::setSignIn([&](SignInState& s) { s.role = role; });
        // No tab has the number -1, so the 0 expected below can come only from the call.
        int profitTab = -1;
        // The screen itself is not opened. The hook notes the tab it was asked for and returns a
        // finished task.
        screens().openProfitPrices = [&](HomeContext&, int tab) {
            profitTab = tab;
            return test::done();
        };
        open();
        QTRY_VERIFY(page_->report().has_value());
        QCOMPARE(bool(find<QWidget>(page_.get(), "openProfitPrices")), profit);
        // The tax report is there for both roles, and it is opened as a section of the shell and
        // not as a screen of its own.
        click("openTaxReport");
        QCOMPARE(home_.opened, QList<AppSection>{AppSection::Tax});
        if (profit) {
            // Shown as it is spoken: the "&" escaped once for the button, not twice.
            auto* button = find<QPushButton>(page_.get(), "openProfitPrices");
            // In a button's text "&&" stands for one visible "&". Folding it once gives the plain
            // title, while text escaped twice would still hold a doubled sign.
            QCOMPARE(QString(button->text()).replace("&&", "&"), QString("Profit & prices"));
            click("openProfitPrices");
            QCOMPARE(profitTab, 0);
        }
    }

    void notCountedAndStaff() {
        // Three cases in one reply: a pending sale brings up the line, a previous income of 0
        // leaves no base for a percentage, and 0 sales leave no average.
        fx_->server->on(
            "GET", "/reports",
            FakeReply::json(
                200, reportReply({{"pending", 1},
                                  {"previous", QJsonObject{{"income_santim", 0}}},
                                  {"sales_count", 0},
                                  {"staff_analysis",
                                   QJsonArray{QJsonObject{{"rank", 1}, {"name", "Yonas"}}}}})));
        open();
        QTRY_VERIFY(page_->report().has_value());
        QCOMPARE(
            label("notCountedText"),
            QString("Not counted yet: 1 waiting for SMS, 0 flagged, 0 payments not assigned."));
        QVERIFY(!find<QLabel>(page_.get(), "reportIncomeChange"));
        QCOMPARE(label("reportAverage"), QString("—"));
        QVERIFY(find<QWidget>(page_.get(), "staffNote"));
    }

    // The card paints its texts; a screen reader still meets each of them, in reading order.
    void theStaffCardReadsEachText() {
        // The values cover the formats: 610000 santim reads as 6,100 ETB, 48.0 loses its decimal,
        // 6.3 keeps it, and a commission of 0 is still read out.
        const QJsonObject person{
            {"rank", 1},
            {"name", "Yonas"},
            {"income_santim", 610000},
            {"change_pct", -4},
            {"share_pct", 48.0},
            {"sales", 38},
            {"avg_sale_santim", 16100},
            {"sales_per_day", 6.3},
            {"days_with_sales", 6},
            {"scheduled_days", 6},
            {"tips_santim", 12000},
            {"commission_santim", 0},
            {"busiest_hour", 16},
            {"sick_days", 1},
            {"top_items", QJsonArray{QJsonObject{{"name", "Haircut"}, {"qty", 22}}}}};
        fx_->server->on(
            "GET", "/reports",
            FakeReply::json(200, reportReply({{"staff_analysis", QJsonArray{person}}})));
        open();
        QTRY_VERIFY(page_->report().has_value());
        QWidget* card = find<QWidget>(page_.get(), "staffAnalysisCard");
        QVERIFY(card);
        QStringList read;
        // A lambda held in a std::function can call itself by name. It notes a node before its
        // children and takes them in index order, which is the order a screen reader meets them
        // in.
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* at) {
            if (!at) return;
            if (at->role() == QAccessible::StaticText) read << at->text(QAccessible::Name);
            for (int i = 0; i < at->childCount(); ++i) walk(at->child(i));
        };
        walk(QAccessible::queryAccessibleInterface(card));
        // The row of figures is one text, while name, income, change and share are each a text of
        // their own. Comparing the whole list also catches a text read twice.
        const QStringList expected{"Yonas",
                                   "6,100 ETB",
                                   "-4%",
                                   "48% of income",
                                   "38 Sales, 161 ETB Average sale, 6.3 Sales / day, "
                                   "6 / 6 Days with sales, 120 ETB Tips, 0 ETB Commission",
                                   "busiest at 16:00",
                                   "Haircut ×22",
                                   "Sick 1 days"};
        QCOMPARE(read, expected);
        // Each text has a box of its own inside the card.
        QAccessibleInterface* body = QAccessible::queryAccessibleInterface(card)->child(0);
        QVERIFY(body);
        // Accessible boxes are given in screen coordinates, so the card's corner is mapped to the
        // screen before the two are compared.
        const QRect inside(card->mapToGlobal(QPoint(0, 0)), card->size());
        for (int i = 1; i < body->childCount(); ++i) {
            const QRect box = body->child(i)->rect();
            // An empty box would give a screen reader nothing to point at, and one outside the
            // card would point at the wrong place.
            QVERIFY2(!box.isEmpty() && inside.contains(box),
                     qPrintable(body->child(i)->text(QAccessible::Name)));
        }
    }

    void aFailedFirstLoadLeavesTheDownloads() {
        // Takes the place of the good reply that init() registered for the same path.
        fx_->server->on("GET", "/reports", FakeReply::json(500, QJsonObject{{"detail", "Down"}}));
        open();
        // The wait is for the end of the loading, because a report never arrives here.
        QTRY_VERIFY(!page_->isLoading());
        QVERIFY(!page_->report());
        // Exports are asked for by dates alone, so the card does not depend on a loaded report.
        QVERIFY(find<QWidget>(page_.get(), "downloadCard"));
        QVERIFY(!find<BusySpinner>(page_.get(), "reportsLoading"));
        // The bar shows the "detail" text of the error reply.
        QTRY_COMPARE(barText(), QString("Down"));
    }

    void oneExportAtATime() {
        // Set before the page opens. The export below has to carry this language.
        setAppLanguage("am");
        // The delay keeps the first export under way long enough for the checks on the buttons and
        // for the second attempt.
        fx_->server->on("POST", "/export/link",
                        FakeReply::json(200, QJsonObject{{"url", "/files/abc"}}).withDelay(300));
        open(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        QTRY_VERIFY(page_->report().has_value());
        // Moves off the opening week, so the dates sent below show that the export follows the
        // chosen period.
        click("reportPeriod-today");
        click("exportPdf");
        QCOMPARE(page_->exportRunning(), QString("pdf"));
        // While one export runs the other button is disabled, and the one that was pressed shows
        // itself busy.
        QVERIFY(!last<TintButton>("exportExcel")->isEnabled());
        QVERIFY(last<TintButton>("exportPdf")->isBusy());
        // Called directly because the Excel button is disabled and would ignore a click. The page
        // itself must refuse the second export.
        page_->exportReport("xlsx");  // a second tap while the first runs
        // An empty name means that no export is running any more.
        QTRY_VERIFY(page_->exportRunning().isEmpty());
        const auto posts = fx_->sent("POST", "/export/link");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(
            QJsonDocument::fromJson(posts[0].body).object(),
            (QJsonObject{
                {"kind", "pdf"}, {"start", "2026-03-10"}, {"end", "2026-03-10"}, {"lang", "am"}}));
        // The server sends only a path, and the page puts its own server's address in front of it.
        QCOMPARE(fx_->opener->opened, QList<QUrl>{QUrl(fx_->server->baseUrl() + "/files/abc")});
    }

    void aLinkThatIsNoServerPathIsNotOpened_data() {
        QTest::addColumn<QString>("url");
        // This starts with a slash as a server path does, but in a URL two slashes introduce a
        // host name. A check for a leading slash alone would let it through.
        QTest::newRow("another host") << "//evil.example/x";
        QTest::newRow("full address") << "https://evil.example/x";
        QTest::newRow("empty") << "";
    }
    void aLinkThatIsNoServerPathIsNotOpened() {
        QFETCH(QString, url);
        fx_->server->on("POST", "/export/link", FakeReply::json(200, QJsonObject{{"url", url}}));
        open();
        QTRY_VERIFY(page_->report().has_value());
        // Waits for the whole export, so an empty list afterwards means that the link was turned
        // down and not that it is still on its way.
        test::wait(page_->exportReport("xlsx"));
        QVERIFY(fx_->opener->opened.isEmpty());
        QTRY_COMPARE(barText(), QString("The server sent a link this app does not open"));
    }

    void copySummary() {
        open();
        QTRY_VERIFY(page_->report().has_value());
        click("copySummary");
        // The text is copied exactly as the server wrote it, line break included.
        QCOMPARE(clipboard_->copied, QStringList{"Demo, 2026-03-10\nSales: 4 sales, 1,500 ETB"});
        QTRY_COMPARE(barText(), QString("Summary copied. Paste it in Telegram."));
        // A reply without a summary copies nothing and says nothing.
        page_->applyReport(reportReply({{"message", QJsonValue()}}));
        // Forgets the first copy, so anything in the list after the next click would be new.
        clipboard_->copied.clear();
        click("copySummary");
        QVERIFY(clipboard_->copied.isEmpty());
    }

    void chooseDates() {
        open();
        QTRY_VERIFY(page_->report().has_value());
        // Empty at first, which stands for a picker closed without a choice. The picker below
        // refers to this variable, so filling it later changes the second answer.
        std::optional<std::pair<QDate, QDate>> answer;
        QDate lastAllowed;
        // Replaces the dialog. Of its arguments only the last selectable day matters here.
        page_->setRangePicker([&](QWidget*, QDate, QDate last, QDate, QDate) {
            lastAllowed = last;
            return test::done(answer);
        });
        test::wait(page_->pickReportPeriod("custom"));
        // After a closed picker the week stays chosen, and the count of requests stays at one.
        QCOMPARE(page_->period().key(), QString("week"));
        QCOMPARE(fx_->sent("GET", "/reports").size(), 1);
        // No day after today can be chosen.
        QCOMPARE(lastAllowed, QDate(2026, 3, 10));
        answer = std::pair{QDate(2026, 2, 3), QDate(2026, 2, 9)};
        test::wait(page_->pickReportPeriod("custom"));
        QCOMPARE(page_->period().key(), QString("custom"));
        QCOMPARE(fx_->sent("GET", "/reports").last().query,
                 QString("start=2026-02-03&end=2026-02-09"));
    }

    // --- the tax report

    void taxReportYearsAndLines() {
        fx_->server->on("GET", "/tax-report", FakeReply::json(200, taxReply()));
        openTax();
        QTRY_VERIFY(tax_->report().has_value());
        // The first request names no year and leaves the choice to the server. The reply's
        // fiscal_year then decides which entry is selected.
        QCOMPARE(fx_->sent("GET", "/tax-report").first().query, QString("lang=en"));
        auto* years = find<QComboBox>(tax_.get(), "fiscalYear");
        QCOMPARE(years->count(), 4);  // the reply's own year is offered too
        QCOMPARE(years->itemText(0), QString("2018 E.C. (Hamle 2017 to Sene 2018)"));
        QCOMPARE(years->itemText(2), QString("2016 E.C. (Hamle 2015 to Sene 2016)"));
        // The list runs from newest to oldest, so 2018 is at 0 and 2016 at 2.
        QCOMPARE(years->currentIndex(), 0);
        QCOMPARE(taxLabel("tinTitle"), QString("Add your TIN"));
        // With no vat_santim in the total, and nothing waiting, neither line is built.
        QVERIFY(!find<QLabel>(tax_.get(), "taxVat"));
        QVERIFY(!find<QLabel>(tax_.get(), "taxWaiting"));
        QStringList months;
        for (QLabel* l : tax_->findChildren<QLabel*>("taxMonthName")) months << l->text();
        // The future month is left out, and the numeric name 12 is shown as text.
        QCOMPARE(months, (QStringList{"Hamle 2017", "12"}));

        // The new reply has to be in place before the year is changed, as that sends the request.
        fx_->server->on(
            "GET", "/tax-report",
            FakeReply::json(200, taxReply({{"fiscal_year", 2016},
                                           {"tin", "0012345678"},
                                           {"waiting", 3},
                                           {"total", QJsonObject{{"vat_santim", 1500000}}}})));
        // Emits the signal a user's choice sends. Setting the index from code would not emit
        // activated().
        years->activated(2);
        // The old figures are dropped at once, so those of 2018 never stand under the year 2016.
        // The reports page, by contrast, keeps its figures during a later load.
        QVERIFY(!tax_->report());
        QTRY_VERIFY(tax_->report().has_value());
        QCOMPARE(fx_->sent("GET", "/tax-report").last().query, QString("lang=en&year=2016"));
        QCOMPARE(taxLabel("tinTitle"), QString("TIN 0012345678"));
        QCOMPARE(taxLabel("taxVat"), QString("VAT included in sales (15/115): 15,000 ETB"));
        QCOMPARE(
            taxLabel("taxWaiting"),
            QString(
                "3 sales still wait for their payment or are flagged: they are not counted yet."));
    }

    void taxDetailsAreSentAsDigits() {
        fx_->server->on("GET", "/tax-report", FakeReply::json(200, taxReply()));
        fx_->server->on("PATCH", "/shop", FakeReply::json(200, QJsonObject{}));
        openTax();
        QTRY_VERIFY(tax_->report().has_value());
        // A value no TIN has, so the empty text checked below must have been passed in by the
        // page.
        QString shownTin = "?";
        tax_->setDetailsAsker([&](QWidget* context, QString tin, bool vat) {
            shownTin = tin;
            // The real dialog is filled in but never shown. Its own body() does the clean-up, so
            // the test covers the step from typed text to sent JSON.
            TaxDetailsDialog dialog(tin, vat, context);
            dialog.tinField()->setText("001-234 5678");
            dialog.vatSwitch()->setChecked(true);
            return test::done(std::optional<QJsonObject>(dialog.body()));
        });
        test::wait(tax_->saveTaxDetails());
        // The reply's TIN is null, and the dialog is given an empty text for it.
        QCOMPARE(shownTin, QString());
        const auto patches = fx_->sent("PATCH", "/shop");
        QCOMPARE(patches.size(), 1);
        // The dash and the space are gone, while the leading zeros stay because the TIN is sent as
        // text.
        QCOMPARE(QJsonDocument::fromJson(patches[0].body).object(),
                 (QJsonObject{{"tin", "0012345678"}, {"vat_registered", true}}));
        QCOMPARE(fx_->sent("GET", "/tax-report").size(), 2);  // reloaded after the save

        // A refused save reloads nothing.
        fx_->server->on("PATCH", "/shop", FakeReply::json(422, QJsonObject{{"detail", "No"}}));
        test::wait(tax_->saveTaxDetails());
        // Still the two loads from before.
        QCOMPARE(fx_->sent("GET", "/tax-report").size(), 2);
    }

    void taxExportInAmharic() {
        setAppLanguage("am");
        // The year 2017 is not the one of the default reply, so the export below can have it only
        // from the loaded report.
        fx_->server->on("GET", "/tax-report",
                        FakeReply::json(200, taxReply({{"fiscal_year", 2017}})));
        fx_->server->on("POST", "/tax-report/link",
                        FakeReply::json(200, QJsonObject{{"url", "/files/t"}}));
        openTax();
        QTRY_VERIFY(tax_->report().has_value());
        QCOMPARE(fx_->sent("GET", "/tax-report").first().query, QString("lang=am"));
        test::wait(tax_->exportTaxReport("pdf"));
        // The year goes out as a number, and the language is that of the app and not of the
        // report.
        QCOMPARE(
            QJsonDocument::fromJson(fx_->sent("POST", "/tax-report/link").first().body).object(),
            (QJsonObject{{"year", 2017}, {"kind", "pdf"}, {"lang", "am"}}));
        QCOMPARE(fx_->opener->opened.size(), 1);
    }

private:
    // The lambda keeps its own copy of the time, since the page goes on asking for it long after
    // this function has returned. The size is fixed so that the layout, and with it the place of
    // each click, does not depend on the desktop.
    void open(QDateTime now = tuesdayMorning()) {
        page_ = std::make_unique<ReportsPage>(&home_, [now] { return now; });
        page_->resize(700, 1600);
        page_->show();
    }
    void openTax() {
        tax_ = std::make_unique<TaxReportPage>();
        tax_->resize(700, 1600);
        tax_->show();
    }
    // What is on screen now: contents replaced by a rebuild go first.
    template <class T>
    static T* find(QWidget* root, const char* name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return root->findChild<T*>(name);
    }
    // For names that can occur more than once: the newest match is taken, or null if there is
    // none.
    template <class T>
    T* last(const char* name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto all = page_->findChildren<T*>(name);
        return all.isEmpty() ? nullptr : all.last();
    }
    QString label(const char* name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto all = page_->findChildren<QLabel*>(name);
        return all.isEmpty() ? QString("<none>") : all.last()->text();
    }
    QString taxLabel(const char* name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto all = tax_->findChildren<QLabel*>(name);
        return all.isEmpty() ? QString("<none>") : all.last()->text();
    }
    // The last match is the newest when a rebuild has left older buttons waiting for deletion. If
    // there is no match, QVERIFY2 records the failure and leaves only this helper, so the test
    // goes on without a click.
    void click(const char* name) {
        const auto all = page_->findChildren<QAbstractButton*>(name);
        QVERIFY2(!all.isEmpty(), name);
        QTest::mouseClick(all.last(), Qt::LeftButton);
    }
    QString barText() {
        // A test opens one page or the other, and the bar belongs to whichever exists. The casts
        // give both branches the same type, which the conditional needs.
        MessageBarHost* host = MessageBarHost::existing(page_ ? static_cast<QWidget*>(page_.get())
                                                              : static_cast<QWidget*>(tax_.get()));
        // Gives an empty text while there is no host or no bar yet, which lets QTRY_COMPARE go on
        // trying until the message appears.
        return host && host->currentBar() ? host->currentBar()->text() : QString();
    }

    // Declared first and so destroyed last, after the pages that depend on it.
    std::unique_ptr<test::MoneyFixture> fx_;
    // Owned by the platform and replaced in each init(), so the pointer is good for one test only.
    FakeClipboard* clipboard_ = nullptr;
    ReportsHome home_;
    std::unique_ptr<ReportsPage> page_;
    std::unique_ptr<TaxReportPage> tax_;
};

// A full QApplication is needed for the widgets, the mouse clicks and the accessibility tree.
QTEST_MAIN(ReportsPageTest)
#include "reports_page_test.moc"
