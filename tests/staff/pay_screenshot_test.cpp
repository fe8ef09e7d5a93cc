// Renders the pay statements (several people: commission with and without advances, a salary
// with an advance), one person's sales for today and for 30 days, and the tip dialog, in
// Amharic and English, as PNG files in ZAMO_SCREENSHOT_DIR when it is set. Each picture also
// passes the accessibility walk and the glyph check.
#include <QJsonArray>
#include <QTest>

#include "core/i18n/translate.h"
#include "core/ui/app_fonts.h"
#include "staff/screens/pay/pay_statements_page.h"
#include "staff/screens/pay/staff_sales_page.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"

using namespace zamo;

namespace {

// Holds the names for one language. The builders read both lists by index, up to 2, so each
// language needs at least three staff and three items.
struct Words {
    QStringList staff;
    QStringList items;
    QString payer;
};

// Any language other than "am" gets the English names. Staff index 0 is the person whom salesReply
// and the statements give id 4.
Words wordsFor(const QString& language) {
    if (language == QLatin1String("am"))
        return {
            {"ዮናስ በቀለ", "መሮን ኃይሌ", "ሳሙኤል ግርማ"}, {"ፀጉር ቆረጣ", "ጺም ማስተካከል", "ፀጉር እጥበት"}, "ህሩት ደስታ"};
    return {{"Yonas Bekele", "Meron Haile", "Samuel Girma"},
            {"Haircut", "Beard trim", "Hair wash"},
            "Hirut Desta"};
}

// Builds one person's payroll row with amounts in santim. The commission due is derived here:
// 183000 less advances of 50000 gives 133000, while advances above the commission give 0 instead
// of a negative amount, as with 0 less 40000.
QJsonObject statement(qint64 id, const QString& name, qint64 sales, qint64 pct, qint64 commission,
                      qint64 advances, qint64 salary, qint64 tips, qint64 unpaid) {
    return {{"employee_id", id},
            {"name", name},
            {"sales", sales},
            {"commission_pct", pct},
            {"commission_santim", commission},
            {"advances_santim", advances},
            {"commission_due_santim", std::max<qint64>(0, commission - advances)},
            {"salary_paid_santim", salary},
            {"tips_santim", tips},
            {"tips_unpaid_total_santim", unpaid}};
}

// Derives what depends on the other arguments: paid is bill plus tip (40000 + 1050 = 41050), and a
// sale with no lines becomes kind "tip". Without a payer the "payment" key stays in the object
// with a JSON null.
QJsonObject saleOf(qint64 id, const QString& status, const QString& method, const QString& at,
                   qint64 bill, qint64 tip, QJsonArray lines, const QString& payer = {}) {
    return {{"id", id},
            {"status", status},
            {"method", method},
            {"created_at", at},
            {"bill_santim", bill},
            {"tip_santim", tip},
            {"paid_santim", bill + tip},
            {"kind", lines.isEmpty() ? "tip" : "sale"},
            {"lines", lines},
            {"payment",
             payer.isEmpty() ? QJsonValue() : QJsonValue(QJsonObject{{"payer_name", payer}})}};
}

// Serves the today picture, the 30-day picture and the tip dialog with the same six rows; just the
// totals and the dates depend on days.
QJsonObject salesReply(const Words& w, int days) {
    const QString day = days == 1 ? "2026-05-09" : "2026-05-0";
    // For one day the argument d is ignored and each row falls on 9 May. Otherwise d is padded to
    // two digits, so when(8, "11:05") gives 2026-05-08T11:05:00+03:00.
    const auto when = [&](int d, const char* time) {
        return days == 1
                   ? QStringLiteral("2026-05-09T%1:00+03:00").arg(time)
                   : QStringLiteral("2026-05-%1T%2:00+03:00").arg(d, 2, 10, QChar('0')).arg(time);
    };
    const QJsonObject cut{{"name", w.items[0]}, {"qty", 1}};
    const QJsonObject beard{{"name", w.items[1]}, {"qty", 2}};
    const QJsonObject wash{{"name", w.items[2]}, {"qty", 1}};
    // The rows cover verified, pending, flagged and void sales, and a tip without a sale. Today's
    // count of 5 and tips of 8050 (5000 + 1050 + 2000) leave out the void row, so a changed row
    // means changing these totals by hand as well.
    return {{"employee", QJsonObject{{"id", 4},
                                     {"name", w.staff[0]},
                                     {"phone", "0911223344"},
                                     {"commission_pct", 30},
                                     {"staff_app", true},
                                     {"telegram_id", "4411"}}},
            {"tips_unpaid_santim", 13000},
            {"can_edit_tips", true},
            {"totals", QJsonObject{{"sales", days == 1 ? 5 : 86},
                                   {"sales_santim", days == 1 ? 127000 : 2251000},
                                   {"tips_santim", days == 1 ? 8050 : 54000},
                                   {"verified", days == 1 ? 3 : 80},
                                   {"waiting", 1},
                                   {"flagged", 1}}},
            {"sales",
             QJsonArray{saleOf(1, "verified", "cash", when(9, "09:30"), 25000, 5000, {cut, beard}),
                        saleOf(2, "verified", "telebirr", when(8, "11:05"), 40000, 1050,
                               {cut, wash}, w.payer),
                        saleOf(3, "pending", "cbe", when(7, "12:40"), 20000, 0, {cut}),
                        saleOf(4, "flagged", "cash", when(6, "15:10"), 25000, 0, {cut}),
                        saleOf(5, "void", "cash", when(5, "16:00"), 17000, 2000, {wash}),
                        saleOf(6, "verified", "cash", when(5, "17:20"), 0, 2000, {})}}};
}

}  // namespace

// Each picture slot has a _data partner, and QTest runs the slot once per data row with init
// before it and cleanup after it. No widget, server or device state passes from one language to
// the next.
class PayScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
    }
    // The order matters: signInOwner needs the fake server, which is created after the fresh
    // device is in place.
    void init() {
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::seconds(5));
    }
    // Tears down in the reverse order of init, the widget first, so that no page is still alive
    // when the server and the device sandbox go.
    void cleanup() {
        holder_.reset();
        server_.reset();
        sandbox_.reset();
    }

    void statements_data() { languages(); }
    void statements() {
        QFETCH(QString, language);
        setAppLanguage(language);
        const Words w = wordsFor(language);
        // Registered before the page is built, so that a payroll request from the page finds an
        // answer. The rows in the picture come from showStatements below, not from this empty
        // list.
        server_->on("GET", "/payroll", test::FakeReply::json(200, QJsonArray{}));
        auto* page = new PayStatementsPage(
            nullptr, [] { return QDateTime(QDate(2026, 5, 9), QTime(10, 0)); });
        // The holder owns the page from here on, so cleanup deletes it even when a check fails and
        // the function returns early.
        holder_.reset(page);
        // Three cases in one picture: commission with an advance (133000 due), commission without
        // one, and a salary of 600000 with an advance and no commission. Unpaid tips are set apart
        // from the period's tips, as in the second row with 0 and 8000.
        page->showStatements({statement(4, w.staff[0], 38, 30, 183000, 50000, 0, 12000, 13000),
                              statement(5, w.staff[1], 1, 25, 10000, 0, 0, 0, 8000),
                              statement(6, w.staff[2], 0, 0, 0, 40000, 600000, 3000, 3000)});
        page->resize(480, 1500);
        page->show();
        QCoreApplication::processEvents();
        shot(page, "pay-statements-" + language, w);
    }

    void personsSales_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("days");
        QTest::newRow("today, am") << "am" << 1;
        QTest::newRow("today, en") << "en" << 1;
        QTest::newRow("30 days, am") << "am" << 30;
        QTest::newRow("30 days, en") << "en" << 30;
    }
    void personsSales() {
        QFETCH(QString, language);
        QFETCH(int, days);
        setAppLanguage(language);
        const Words w = wordsFor(language);
        server_->on("GET", "/staff/4/sales", test::FakeReply::json(200, salesReply(w, days)));
        auto* page = new StaffSalesPage(QJsonObject{{"id", 4}, {"name", w.staff[0]}});
        holder_.reset(page);
        // The today rows rely on the page's starting period; for 30 days the period is switched
        // before the reply is shown.
        if (days == 30) page->setDays(30);
        page->showReply(salesReply(w, days));
        page->resize(480, 1500);
        page->show();
        // Runs the pending layout and paint events, so that the checks and the picture see the
        // finished widget.
        QCoreApplication::processEvents();
        shot(page, QStringLiteral("person-sales-%1-days-%2").arg(days).arg(language), w);
    }

    void tipDialog_data() { languages(); }
    void tipDialog() {
        QFETCH(QString, language);
        setAppLanguage(language);
        const Words w = wordsFor(language);
        // Index 1 is the telebirr sale, the one row with a payer name; its bill is 40000 and its
        // tip 1050. Reordering the rows in salesReply changes what the dialog shows.
        auto* dialog = new TipCorrectionDialog(salesReply(w, 1)["sales"].toArray()[1].toObject());
        holder_.reset(dialog);
        dialog->resize(440, 380);
        dialog->show();
        QCoreApplication::processEvents();
        shot(dialog, "tip-correction-" + language, w);
    }

private:
    // Stays out of the private slots because QTest would run it there as a test of its own.
    static void languages() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }
    // A failed QCOMPARE returns from this function, so a widget with missing glyphs is not saved
    // as a picture.
    void shot(QWidget* widget, const QString& name, const Words& w) {
        QCOMPARE(test::missingGlyphs(widget), QString());
        test::saveShot(widget, name, w.staff + w.items + QStringList{w.payer, "0911223344"});
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<QWidget> holder_;
};

QTEST_MAIN(PayScreenshotTest)
#include "pay_screenshot_test.moc"
