// Renders Today in Amharic and English for a person to look at (as PNG files in
// ZAMO_SCREENSHOT_DIR when it is set), against a scripted server: a day with sales in every
// status, an empty day, the close-day dialog refusing a count it cannot read, and the result
// of closing the day. Each picture also passes the accessibility walk and the glyph check.
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "addis_ababa_time.h"
#include "core/i18n/translate.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "support/screenshot.h"
#include "till/screens/today/close_day_dialog.h"
#include "till/screens/today/today_page.h"
#include "today_fixture.h"

using namespace zamo;
using test::FakeReply;

namespace {

// What the shop typed and the server wrote, in the language of the screen.
struct DayWords {
    // staff[0] and staff[1] become employees 1 and 2 in open(). The numbers in daySales() are
    // indexes into items, and reasons holds the pending sale's reason first, then the flagged
    // one's.
    QStringList staff;
    QStringList items;
    QStringList reasons;
};

// Any language other than "am" gets the English words.
DayWords wordsFor(const QString& language) {
    if (language == QLatin1String("am"))
        return {{"ዮናስ", "ሰላም ተስፋዬ"},
                {"ፀጉር ቆረጣ", "ጺም ማስተካከል", "ፀጉር እጥበት"},
                {"የክፍያ ኤስኤምኤስ ገና አልደረሰም", "ከሂሳቡ በታች ተከፍሏል"}};
    return {{"Yonas", "Selam Tesfaye"},
            {"Haircut", "Beard trim", "Hair wash"},
            {"Payment SMS not received yet", "Paid below the bill"}};
}

// The set covers the cases a card can look different in: each status, a flagged sale with and
// without a reason, a tip without lines, and one to three items.
QJsonArray daySales(const DayWords& w) {
    auto lines = [&](std::initializer_list<int> which) {
        QJsonArray out;
        for (int i : which) out << QJsonObject{{"name", w.items[i]}};
        return out;
    };
    auto sale = [](const char* status, const char* at, qint64 employee, const char* method,
                   QJsonArray lines, qint64 paid, qint64 tip) {
        return QJsonObject{{"status", status},  {"created_at", at},       {"employee_id", employee},
                           {"method", method},  {"lines", lines},         {"paid_santim", paid},
                           {"tip_santim", tip}, {"reasons", QJsonArray{}}};
    };
    QJsonObject pending =
        sale("pending", "2025-03-01T12:40:00+03:00", 2, "scan", lines({0}), 20000, 0);
    pending["reasons"] = QJsonArray{w.reasons[0]};
    // The times come in three forms: with an offset, in UTC, and without a zone. This one, 10:05
    // UTC, is 13:05 in Addis Ababa.
    QJsonObject flagged =
        sale("flagged", "2025-03-01T10:05:00Z", 1, "cash", lines({0, 1}), 18000, 0);
    flagged["reasons"] = QJsonArray{w.reasons[1]};
    // A tip on its own has no lines, and the whole 5000 paid is also the tip.
    QJsonObject tip = sale("verified", "2025-03-01T14:20:00", 2, "cash", {}, 5000, 5000);
    tip["kind"] = "tip";
    // Employee 7 in the last sale is not on the staff list, so that card has to do without a known
    // name.
    return {sale("verified", "2025-03-01T15:05:00", 1, "cash", lines({0, 1, 2}), 35050, 2000),
            tip,
            pending,
            flagged,
            sale("flagged", "2025-03-01T09:30:00", 2, "cash", lines({2}), 4000, 0),
            sale("blocked", "2025-03-01T09:10:00", 7, "scan", lines({0}), 15000, 0)};
}

}  // namespace

// Each test puts its answers on the server first, then opens the page in the row's language and
// hands the finished widget to shot().
class TodayScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useAddisAbabaTime();
        loadAppFonts();
        applyAppTheme();
    }

    void init() {
        f_ = std::make_unique<test::TodayFixture>();
        server_ = f_->server.get();
        // The expense form is another part's; here it only has to exist for its button to show.
        screens().openExpenseForm = [](HomeContext&, bool,
                                       std::optional<QJsonObject>) -> QCoro::Task<bool> {
            // Answers that nothing was saved, so a press on the button would not reload the page.
            co_return false;
        };
    }

    void cleanup() { f_.reset(); }

    // Every test runs once for each language, so all the _data slots share the same rows.
    void today_data() { languages(); }
    void today() {
        QFETCH(QString, language);
        const DayWords w = wordsFor(language);
        server_->on("GET", "/sales", FakeReply::json(200, daySales(w)));
        TodayPage* page = open(language);
        // The name has to end in a hyphen and the language, because shot() reads the language back
        // from it.
        shot(page, "today-" + language);
    }

    void emptyDay_data() { languages(); }
    void emptyDay() {
        QFETCH(QString, language);
        server_->on("GET", "/sales", FakeReply::json(200, QJsonArray{}));
        TodayPage* page = open(language);
        shot(page, "today-empty-" + language);
    }

    void unreadableCount_data() { languages(); }
    void unreadableCount() {
        QFETCH(QString, language);
        server_->on("GET", "/sales", FakeReply::json(200, daySales(wordsFor(language))));
        TodayPage* page = open(language);
        CloseDayDialog* ask = startClosing(page);
        // The comma makes the count unreadable, so Confirm leaves the dialog open with its error,
        // which is the picture wanted.
        ask->findChild<QLineEdit*>("closeDayCount")->setText("2,500");
        QTest::mouseClick(ask->findChild<QPushButton*>("closeDayConfirm"), Qt::LeftButton);
        QVERIFY(ask->isVisible());
        // Lets pending layout and paint events run, so the picture shows the dialog with the
        // message in place.
        QCoreApplication::processEvents();
        shot(ask, "close-day-count-" + language);
    }

    void closeDayResult_data() { languages(); }
    void closeDayResult() {
        QFETCH(QString, language);
        server_->on("GET", "/sales", FakeReply::json(200, daySales(wordsFor(language))));
        // The amounts add up as a real day's would: 395050 cash sales + 10000 credit - 30000 from
        // the drawer = 375050 expected. The 3700.50 typed below is 370050 santim, 5000 less.
        server_->on("POST", "/cash-close",
                    FakeReply::json(200, QJsonObject{{"expected_santim", 375050},
                                                     {"counted_santim", 370050},
                                                     {"difference_santim", -5000},
                                                     {"cash_sales_santim", 395050},
                                                     {"drawer_expenses_santim", 30000},
                                                     {"credit_cash_santim", 10000}}));
        TodayPage* page = open(language);
        CloseDayDialog* ask = startClosing(page);
        ask->findChild<QLineEdit*>("closeDayCount")->setText("3700.50");
        QTest::mouseClick(ask->findChild<QPushButton*>("closeDayConfirm"), Qt::LeftButton);
        QDialog* result = nullptr;
        // This slot returns nothing, so the macro can stand here without the lambda that
        // startClosing() needs.
        QTRY_VERIFY_WITH_TIMEOUT(
            (result = page->findChild<CloseDayResultDialog*>()) && result->isVisible(), 10000);
        QCoreApplication::processEvents();
        shot(result, "close-day-result-" + language);
    }

private:
    static void languages() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }

    // The language and the staff names are set before the page is built, so its first texts and
    // cards already use them. The pointer is null when the first load never ended, which
    // startClosing() and shot() check.
    TodayPage* open(const QString& language) {
        setAppLanguage(language);
        const DayWords w = wordsFor(language);
        f_->home->setStaff({QJsonObject{{"id", 1}, {"name", w.staff[0]}},
                            QJsonObject{{"id", 2}, {"name", w.staff[1]}}});
        TodayPage* page = f_->open(QSize(720, 860));
        QCoreApplication::processEvents();
        return page;
    }

    CloseDayDialog* startClosing(TodayPage* page) {
        CloseDayDialog* ask = nullptr;
        [&] {
            QVERIFY(page);
            // A list that is being replaced may still hold a hidden button of the same name, so
            // only a visible one is pressed.
            for (QPushButton* b : page->findChildren<QPushButton*>("todayCloseDay"))
                if (b->isVisible()) b->click();
            // A failure here leaves the lambda early, and whatever was found so far is returned.
            QTRY_VERIFY((ask = page->findChild<CloseDayDialog*>()) && ask->isVisible());
        }();
        return ask;
    }

    void shot(QWidget* widget, const QString& name) {
        QVERIFY(widget);
        // Takes what follows the last hyphen: "close-day-result-am" gives "am".
        const QString language = name.section(u'-', -1);
        const DayWords w = wordsFor(language);
        // An empty string means that no glyph is missing; comparing, not just testing, prints the
        // text that was returned when the check fails.
        QCOMPARE(test::missingGlyphs(widget), QString());
        // The names, items and reasons come from the test's data, not from the app's translations,
        // so they are passed along with the picture.
        test::saveShot(widget, name, w.staff + w.items + w.reasons);
    }

    std::unique_ptr<test::TodayFixture> f_;
    test::FakeServer* server_ = nullptr;
};

QTEST_MAIN(TodayScreenshotTest)
#include "today_screenshot_test.moc"
