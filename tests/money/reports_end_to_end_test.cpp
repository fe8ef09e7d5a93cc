// The reports and the tax report against the real local server and its demo business, as an
// owner uses them: this week, today and a month of the main calendar; the copied summary; a PDF
// and an Excel file that hold the figures on screen; the tax report with a TIN and VAT set.
#include <QComboBox>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/api/api_session.h"
#include "core/calendar/calendar_settings.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/platform/clipboard.h"
#include "core/platform/platform.h"
#include "core/platform/url_opener.h"
#include "money/screens/reports/reports_page.h"
#include "money/screens/reports/tax_report_page.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/fresh_device.h"
#include "support/local_server_fixture.h"
#include "support/wait.h"
#include "till/panels_home.h"

using namespace zamo;

// Both tests drive the pages through their own methods, while the requests go over HTTP to a
// server started anew for each test. The system's clipboard and URL opener are replaced by
// recording fakes, and the addresses those collect are then fetched to look inside the files.
class ReportsEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        sandbox_ = test::freshDevice();
        setAppLanguage("en");
        auto opener = std::make_unique<FakeUrlOpener>();
        // The raw pointer is taken before the move, since the platform owns the fake afterwards
        // and `opener` is empty. The clipboard below is handled the same way.
        opener_ = opener.get();
        platform::setUrlOpener(std::move(opener));
        auto clip = std::make_unique<FakeClipboard>();
        clipboard_ = clip.get();
        platform::setClipboard(std::move(clip));
        // The server has to run before the rest of init(), which reads its database, its address
        // and a token from it. If it does not start, the test fails here with the server's own
        // error.
        QVERIFY2(server_.start({.demo = true, .listen = true}), qPrintable(server_.error()));
        shop_ = local::demoShopId(*server_);
        api().setBaseUrl(server_.baseUrl());
        api().attemptTimeout = std::chrono::milliseconds(10000);
        // The token is issued for the owner recorded in the shop's row, so that user, shop and
        // role agree with the demo data. It skips the sign-in screen.
        api().signInOnline({.token = server_->issueToken(
                                "owner",
                                server_->db()
                                    .scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_})
                                    .toLongLong(),
                                shop_, "owner"),
                            .role = QStringLiteral("owner"),
                            .shopId = shop_});
    }
    void cleanup() {
        // The pages go first, while the server they talk to is still running.
        page_.reset();
        tax_.reset();
        // The first test switches to the Ethiopian calendar, and the default is put back for the
        // one after it.
        calendarSettings().set(CalendarSettings{});
        server_.stop();
    }

    void anOwnerLooksBack() {
        // Set before the page exists, so the first list of months it loads is already in this
        // calendar.
        calendarSettings().set(CalendarSettings{}.withCalendarChanges(QStringLiteral("ethiopian")));
        page_ = std::make_unique<ReportsPage>(&home_);
        page_->resize(720, 2400);
        page_->show();
        // The report and the months are both needed below and may arrive in either order, so the
        // wait covers the two together.
        QTRY_VERIFY_WITH_TIMEOUT(page_->report() && !page_->period().months().isEmpty(), 20000);
        const qint64 week = page_->report()->value("income_santim").toInteger();
        QVERIFY(week > 0);
        QCOMPARE(label("reportIncome"), formatSantim(week));
        // The Ethiopian months, this one first; month 1 (Meskerem) is among the 13.
        QCOMPARE(page_->period().months().size(), 13);
        // There is a value only if a usable month 1 is in the list, and "This year" starts from
        // it.
        QVERIFY(page_->period().mainCalendarYearStart().has_value());

        test::wait(page_->pickReportPeriod("today"));
        QCOMPARE(page_->period().key(), QString("today"));
        // Entry 0 is the running month, so entry 1 is the one before it, whose range is not cut at
        // today.
        test::wait(page_->pickReportMonth(page_->period().months().at(1)));
        // A copy of the figures on screen. The summary and both files are compared with it below.
        const QJsonObject month = *page_->report();
        QCOMPARE(month.value("start").toString(),
                 page_->period().months().at(1).value("start").toString());
        // An income of 0 would prove little further down, since a "0" is easily found in almost
        // any text.
        QVERIFY(month.value("income_santim").toInteger() > 0);

        page_->copySummary();
        QCOMPARE(clipboard_->copied.size(), 1);
        QVERIFY(
            clipboard_->copied[0].contains(formatAmount(month.value("income_santim").toInteger())));

        // The files hold what the screen shows.
        test::wait(page_->exportReport("pdf"));
        test::wait(page_->exportReport("xlsx"));
        // The addresses are kept in the order of the exports: the PDF first, then the workbook.
        QCOMPARE(opener_->opened.size(), 2);
        // The final "-" sends the text to standard output, where readBack() picks it up, and
        // -layout keeps the columns in place.
        const QString pdf =
            readBack(fetch(opener_->opened[0]), "report.pdf", {"pdftotext", "-layout", "{}", "-"});
        QVERIFY2(pdf.contains(formatAmount(month.value("income_santim").toInteger())),
                 qPrintable(pdf.left(600)));
        // An .xlsx file is a ZIP archive, so the first sheet can be printed straight out of it as
        // XML.
        const QString sheet = readBack(fetch(opener_->opened[1]), "report.xlsx",
                                       {"unzip", "-p", "{}", "xl/worksheets/sheet1.xml"});
        // The cell holds birr as a plain number, without grouping or currency: 123450 santim is
        // looked for as 1234.5. The 'g' format drops trailing zeros.
        QVERIFY2(sheet.contains(QString::number(
                     double(month.value("income_santim").toInteger()) / 100.0, 'g', 16)),
                 qPrintable(sheet.left(600)));
    }

    void theTaxYearWithATin() {
        tax_ = std::make_unique<TaxReportPage>();
        tax_->resize(720, 2000);
        tax_->show();
        QTRY_VERIFY_WITH_TIMEOUT(tax_->report().has_value(), 20000);
        QVERIFY(tax_->fiscalYear().has_value());
        // Takes the place of the details dialog and answers at once, so nothing waits for a user.
        tax_->setDetailsAsker(
            [](QWidget*, QString, bool) -> QCoro::Task<std::optional<QJsonObject>> {
                co_return QJsonObject{{"tin", "0012345678"}, {"vat_registered", true}};
            });
        test::wait(tax_->saveTaxDetails());
        // The TIN is read from the page's report and not from the answer above, so it must have
        // gone to the server and come back.
        QCOMPARE(tax_->report()->value("tin").toString(), QString("0012345678"));
        const qint64 income =
            tax_->report()->value("total").toObject().value("income_santim").toInteger();
        QVERIFY(income > 0);
        // VAT inside a gross price is income * 15 / 115, doubled here to 30 / 230 so that adding
        // 115, half the divisor, rounds to the nearest santim in whole numbers. For 5 santim, (150
        // + 115) / 230 gives 1, where the exact share is 0.65.
        QCOMPARE(tax_->report()->value("total").toObject().value("vat_santim").toInteger(),
                 (income * 30 + 115) / 230);
        // Qt deletes widgets passed to deleteLater() only when this event is handled. Handling it
        // now leaves just the labels of the latest rebuild to be found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!tax_->findChildren<QLabel*>("taxMonthName").isEmpty());
        test::wait(tax_->exportTaxReport("pdf"));
        QCOMPARE(opener_->opened.size(), 1);
        // A PDF file begins with these bytes, so an error page or an empty body fails here.
        QVERIFY(fetch(opener_->opened[0]).startsWith("%PDF"));
    }

private:
    // Gives the newest label of that name, or an empty text if there is none.
    QString label(const char* name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto all = page_->findChildren<QLabel*>(name);
        return all.isEmpty() ? QString() : all.last()->text();
    }
    QByteArray fetch(const QUrl& url) {
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(url));
        QSignalSpy done(reply, &QNetworkReply::finished);
        // QVERIFY returns without a value on failure, which a function returning QByteArray cannot
        // do, so it sits in a lambda of its own. A timeout is recorded as a failure, and fetch()
        // still goes on to return what has arrived.
        [&] { QVERIFY(done.wait(20000)); }();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    }
    // Runs a tool on the bytes saved as a file ("{}" in the arguments) and gives what it printed.
    QString readBack(const QByteArray& bytes, const QString& name, QStringList command) {
        // The folder and the file in it are removed when this function returns, by which time the
        // tool has been waited for.
        QTemporaryDir dir;
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(bytes);
        f.close();
        // Swaps the placeholder for the real path, which is known only now.
        for (QString& arg : command) arg.replace("{}", f.fileName());
        QProcess p;
        // start() takes the list by reference, so it sees the arguments with the program name
        // already removed. No shell is involved, and a path with spaces needs no quoting.
        p.start(command.takeFirst(), command);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    test::LocalServerFixture server_;
    // Not owned: the platform holds both fakes, and these pointers are good only until another
    // opener or clipboard is set.
    FakeUrlOpener* opener_ = nullptr;
    FakeClipboard* clipboard_ = nullptr;
    qint64 shop_ = 0;
    // Declared before the pages because ReportsPage is given its address. Members are destroyed in
    // reverse order, so it outlives them.
    test::PanelsHome home_;
    std::unique_ptr<ReportsPage> page_;
    std::unique_ptr<TaxReportPage> tax_;
};

// The pages are widgets, so this test needs a full QApplication.
QTEST_MAIN(ReportsEndToEndTest)
#include "reports_end_to_end_test.moc"
