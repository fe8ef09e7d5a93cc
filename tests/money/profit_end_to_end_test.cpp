// Profit & prices against the real local server and its demo business: the card adds up to
// what it shows, a markup price is stored as the editor showed it, a purchase stores the
// sheet's total and its delete takes back stock and expense, the exported file's net profit is
// the card's, and a cashier gets none of it.
#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/url_opener.h"
#include "core/settings/settings_store.h"
#include "core/ui/theme_label.h"
#include "money/price_math.h"
#include "money/profit_prices_state.h"
#include "money/screens/price_editor_sheet.h"
#include "money/screens/profit_prices_page.h"
#include "money/screens/stock_bought_sheet.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/fresh_device.h"
#include "support/local_server_fixture.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"

using namespace zamo;

// Drives the page and its sheets as an owner would, then checks the outcome in the server's own
// database and not just in the page's state.
class ProfitEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        sandbox_ = test::freshDevice();
        setAppLanguage("en");
        auto opener = std::make_unique<FakeUrlOpener>();
        // Borrowed pointer, taken before the move: the platform owns the opener from the next line
        // on.
        opener_ = opener.get();
        platform::setUrlOpener(std::move(opener));
        QVERIFY2(server_.start({.demo = true, .listen = true}), qPrintable(server_.error()));
        shop_ = local::demoShopId(*server_);
        api().setBaseUrl(server_.baseUrl());
        api().attemptTimeout = test::slow(std::chrono::milliseconds(5000));
        // Comes last, since signIn() uses the running server and shop_ to issue the token.
        signIn("owner", scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}), "owner");
    }
    void cleanup() {
        // The page goes while the server still runs, so no widget is left waiting on a stopped
        // one.
        page_.reset();
        server_.stop();
    }

    void theCardAddsUpAndTheExportAgrees() {
        openPage(0);
        // Last month always lies inside the demo's ninety days, whatever the hour: this month
        // can be one early morning without a sale yet.
        page_->state().setPeriod("last_month");
        QTRY_VERIFY_WITH_TIMEOUT(page_->state().profit(), 10000);
        // A copy, so the card and the exported files below are held against the same figures even
        // if the state loads again.
        const QJsonObject p = *page_->state().profit();
        qint64 running = 0;
        for (const QJsonValue v : p.value("running_costs").toObject()) running += v.toInteger();
        // Holds to the santim, with no tolerance. Sales of items without a cost are taken off in
        // full, so they add nothing to the net profit.
        QCOMPARE(p.value("sales_santim").toInteger() - p.value("vat_santim").toInteger() -
                     p.value("tot_santim").toInteger() -
                     p.value("sales_without_cost_santim").toInteger() -
                     p.value("cost_of_items_santim").toInteger() - running -
                     p.value("commission_santim").toInteger(),
                 p.value("net_profit_santim").toInteger());
        // findChild() returns the first child of that name. Labels from the earlier period that
        // await deletion could be found instead of the new ones, so they are cleared first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(page_->findChild<ThemeLabel*>("profitNetHeadline")->text(),
                 formatSantim(p.value("net_profit_santim").toInteger()));
        // The demo pays TOT and has items without a cost: both lines are there.
        QVERIFY(page_->findChild<ThemeLabel*>("profitTot"));
        QVERIFY(page_->findChild<ThemeLabel*>("profitWithoutCost"));

        test::wait(page_->state().exportProfit("csv"));
        QCOMPARE(opener_->opened.size(), 1);
        const QByteArray csv = fetch(opener_->opened.value(0));
        // The amount is written without a thousands separator, as a comma would split the CSV
        // field. The line ending is part of the match, so a longer number that merely starts the
        // same does not pass.
        QVERIFY2(csv.contains("Net profit," +
                              formatSantimPlain(p.value("net_profit_santim").toInteger()).toUtf8() +
                              "\r\n"),
                 csv.constData());
        test::wait(page_->state().exportProfit("xlsx"));
        // An xlsx file is a ZIP archive, and those begin with the letters PK.
        QVERIFY(fetch(opener_->opened.value(1)).startsWith("PK"));
    }

    void aMarkupPriceIsStoredAsShown() {
        openPage(1);
        const QJsonObject item = itemNamed("Hair wash");
        // A QCoro task starts running at once, so the sheet is already there when findChild()
        // looks for it. The task is kept to be awaited after the click on save.
        QCoro::Task<> editing = page_->editItemPrice(item);
        auto* sheet = page_->findChild<PriceEditorSheet*>("priceEditor");
        QVERIFY(sheet);
        QTest::keyClicks(sheet->findChild<QLineEdit*>("priceEditorCost"), "33.33");
        QTest::mouseClick(sheet->findChild<QAbstractButton*>("priceEditorMarkup"), Qt::LeftButton);
        QLineEdit* rate = sheet->findChild<QLineEdit*>("priceEditorRate");
        // Selects what the field already holds, so the typed 20 replaces it and is not added to
        // it.
        rate->selectAll();
        QTest::keyClicks(rate, "20");
        // Read before saving, while the sheet is sure to be open.
        const QString shown = sheet->findChild<ThemeLabel*>("priceEditorCustomerPays")->text();
        QTest::mouseClick(sheet->findChild<QPushButton*>("priceEditorSave"), Qt::LeftButton);
        test::wait(std::move(editing));
        const qint64 stored =
            scalar("SELECT price_santim FROM items WHERE id = ?", {item.value("id").toInteger()});
        QCOMPARE(formatSantim(stored), shown);
        // 3333 × 1.2 = 3999.6, divided by 0.98 for 2% TOT is 4081.2, rounded up to 4100. The
        // settings given here, no VAT and 200 basis points of TOT, must match the demo shop's.
        QCOMPARE(stored, *priceFromCost(3333, "markup", 2000, {false, 200}));
        QCOMPARE(
            scalar("SELECT cost_santim FROM items WHERE id = ?", {item.value("id").toInteger()}),
            3333);
    }

    // The figures: 3 × 12.50 + 10 = 47.50 birr, or 4750 santim, and 4750 / 3 = 1583.3, so the
    // item's new cost is 1583. The extra is thus spread over the pieces.
    void aPurchaseAndItsDelete() {
        openPage(2);
        const qint64 shampoo = itemNamed("Shampoo").value("id").toInteger();
        const qint64 costBefore = scalar("SELECT cost_santim FROM items WHERE id = ?", {shampoo});
        // An item whose stock was never set holds NULL, which counts as 0 here so that the sum
        // with 3 works.
        const qint64 stockBefore =
            scalar("SELECT COALESCE(stock, 0) FROM items WHERE id = ?", {shampoo});
        QCoro::Task<> buying = page_->recordStockBought();
        auto* sheet = page_->findChild<StockBoughtSheet*>("stockBought");
        QVERIFY(sheet);
        QTest::keyClicks(sheet->findChild<QLineEdit*>("stockBoughtItem"), "Shamp");
        auto* choices = sheet->findChild<QListWidget*>("stockBoughtChoices");
        QCOMPARE(choices->count(), 1);
        // Emits the signal directly, because whether one click or two activates a list item
        // depends on the platform's style.
        Q_EMIT choices->itemActivated(choices->item(0));
        QLineEdit* qty = sheet->findChild<QLineEdit*>("stockBoughtQty");
        qty->selectAll();
        QTest::keyClicks(qty, "3");
        QTest::keyClicks(sheet->findChild<QLineEdit*>("stockBoughtUnit"), "12.50");
        QTest::keyClicks(sheet->findChild<QLineEdit*>("stockBoughtExtra"), "10");
        QCOMPARE(sheet->findChild<ThemeLabel*>("stockBoughtTotal")->text(),
                 QString("Total paid: ") + formatSantim(4750));
        QTest::mouseClick(sheet->findChild<QPushButton*>("stockBoughtSave"), Qt::LeftButton);
        test::wait(std::move(buying));
        // The purchase just saved has the highest id, as nothing else adds purchases to this shop
        // during the test.
        const qint64 purchase = scalar("SELECT MAX(id) FROM purchases WHERE shop_id = ?", {shop_});
        QCOMPARE(scalar("SELECT total_santim FROM purchases WHERE id = ?", {purchase}), 4750);
        QCOMPARE(scalar("SELECT cost_santim FROM items WHERE id = ?", {shampoo}), 1583);
        QCOMPARE(scalar("SELECT stock FROM items WHERE id = ?", {shampoo}), stockBefore + 3);
        QCOMPARE(scalar("SELECT amount_santim FROM expenses WHERE purchase_id = ?", {purchase}),
                 4750);
        bool listed = false;
        // The state's list has to contain the new purchase by the time the awaited task ends; no
        // reload is asked for here.
        for (const QJsonObject& p : *page_->state().purchases())
            listed = listed || p.value("id").toInteger() == purchase;
        QVERIFY(listed);
        // Shows that the purchase really changed the cost; had it been 1583 before, the checks on
        // it would prove nothing.
        QVERIFY(costBefore != 1583);

        QVERIFY(test::wait(page_->state().deletePurchase(purchase)));
        QCOMPARE(scalar("SELECT stock FROM items WHERE id = ?", {shampoo}), stockBefore);
        QCOMPARE(scalar("SELECT COUNT(*) FROM expenses WHERE purchase_id = ?", {purchase}), 0);
        // Deleting gives back the stock and the expense but leaves the item's cost at what the
        // purchase made it.
        QCOMPARE(scalar("SELECT cost_santim FROM items WHERE id = ?", {shampoo}), 1583);
    }

    // Signing in again replaces the owner's session from init(). A state without a page is enough,
    // since the refusal comes from the server's replies.
    void aCashierGetsNone() {
        signIn(
            "staff",
            scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'", {shop_}),
            "cashier");
        ProfitPricesState state;
        // Attached before reload(), so that no failure is missed.
        QSignalSpy failed(&state, &ProfitPricesState::failed);
        test::wait(state.reload());
        QCOMPARE(failed.size(), 2);  // the price list and the profit; purchases stay silent
        QCOMPARE(failed.value(0).value(0).toString(), QString("Only the owner can do this"));
        // A refused load leaves its part of the state empty, so nothing of the owner's figures is
        // there to show.
        QVERIFY(!state.profit() && !state.items() && !state.purchases());
    }

private:
    // SQL NULL and a missing row both come back as 0, so a check against 0 cannot tell them apart.
    qint64 scalar(const char* sql, const QVariantList& values) {
        return server_->db().scalar(sql, values).toLongLong();
    }
    void signIn(const char* kind, qint64 who, const char* role) {
        api().signInOnline({.token = server_->issueToken(kind, who, shop_, role),
                            .role = QString::fromLatin1(role),
                            .shopId = shop_});
    }
    // The page loads by itself; this waits for all three parts, because itemNamed() and the tests
    // dereference them without checking.
    void openPage(int tab) {
        page_ = std::make_unique<ProfitPricesPage>(tab);
        page_->resize(900, 1200);
        page_->show();
        QTRY_VERIFY_WITH_TIMEOUT(
            page_->state().profit() && page_->state().items() && page_->state().purchases(), 10000);
    }
    // Needs the items to be loaded. An unknown name gives an empty object, whose id reads as 0.
    QJsonObject itemNamed(const QString& name) {
        for (const QJsonObject& item : *page_->state().items())
            if (item.value("name").toString() == name) return item;
        return {};
    }
    QByteArray fetch(const QUrl& url) {
        QNetworkAccessManager network;
        // No token is sent along: the opened address has to work by itself, as it would in a
        // browser.
        QNetworkReply* reply = network.get(QNetworkRequest(url));
        QSignalSpy done(reply, &QNetworkReply::finished);
        // QVERIFY returns without a value, which a function returning QByteArray does not allow;
        // the lambda gives it a void function to return from.
        [&] { QVERIFY(done.wait(test::slow(5000))); }();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    }

    // Members are destroyed in reverse order, so even without cleanup() the page would go before
    // the server, and the server before the sandbox.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    test::LocalServerFixture server_;
    FakeUrlOpener* opener_ = nullptr;
    qint64 shop_ = 0;
    std::unique_ptr<ProfitPricesPage> page_;
};

QTEST_MAIN(ProfitEndToEndTest)
#include "profit_end_to_end_test.moc"
