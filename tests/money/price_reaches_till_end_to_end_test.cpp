// A price the owner changes in Profit & prices, or in bulk, reaches the till's item grid
// against the real local server: the tile shows what the server will bill.
#include <QAbstractButton>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "money/profit_prices_state.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/fire_timer.h"
#include "support/fresh_device.h"
#include "support/local_server_fixture.h"
#include "support/wait.h"
#include "till/screens/registration.h"
#include "till/screens/sale/sale_form_page.h"

using namespace zamo;

// Prices are changed through ProfitPricesState and then looked for on a till that is already open.
// The tests fire the till's delayed reload by hand, so its delay does not slow them down.
class PriceReachesTillEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Navigator::setTransitionsEnabled(false);
        // Longer than any test: the test fires the reload itself.
        OwnerHome::setReloadDelay(std::chrono::minutes(1));
    }
    // The server has to run before the shop and owner ids, its address and a token can be asked of
    // it. screens() is a global registry, emptied first so that just the till's screens are in it.
    void init() {
        sandbox_ = test::freshDevice();
        setAppLanguage("en");
        screens() = Screens{};
        registerTillScreens();
        QVERIFY2(server_.start({.demo = true, .listen = true}), qPrintable(server_.error()));
        shop_ = local::demoShopId(*server_);
        api().setBaseUrl(server_.baseUrl());
        api().attemptTimeout = std::chrono::milliseconds(5000);
        const qint64 owner =
            server_->db().scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}).toLongLong();
        api().signInOnline({.token = server_->issueToken("owner", owner, shop_, "owner"),
                            .role = QStringLiteral("owner"),
                            .shopId = shop_});
    }
    void cleanup() {
        // The navigator goes first, so its pages are gone before the server they talk to stops;
        // the sandbox goes last, after the code that may use its settings.
        nav_.reset();
        server_.stop();
        screens() = Screens{};
        sandbox_.reset();
    }

    void aFixedPriceShowsOnItsTile() {
        OwnerHome* home = openTill();
        const qint64 item = home->services().first()["id"].toInteger();
        const qint64 before = home->services().first()["price_santim"].toInteger();
        // The change is large enough to alter the formatted text, so the old label cannot pass for
        // the new one.
        const qint64 after = before + 1250;
        QVERIFY(tile(home, item)->accessibleName().contains(formatSantim(before)));

        // This test never connects the state to `home`. The save itself has to make the till
        // schedule a reload, which reloadPending() checks next.
        ProfitPricesState state;
        QVERIFY(test::wait(
            state.savePrice(item, QJsonObject{{"price_mode", "fixed"}, {"price_santim", after}})));
        QVERIFY(home->reloadPending());
        QVERIFY(test::fireTimer(home->reloadTimer()));
        // tile() is called again on every try, because the reload may replace the buttons and a
        // kept pointer could be dangling.
        QTRY_VERIFY_WITH_TIMEOUT(tile(home, item)->accessibleName().contains(formatSantim(after)),
                                 5000);
        QCOMPARE(home->services().first()["price_santim"].toInteger(), after);
    }

    // A bulk markup changes prices the grid shows without any one item being opened.
    void aBulkRepriceReachesTheGrid() {
        OwnerHome* home = openTill();
        const qint64 item = home->services().first()["id"].toInteger();
        // A markup needs a cost to start from, so one is written straight to the database. The
        // 5000 basis points below make it 15000 before the shop's tax and rounding.
        server_->db().exec("UPDATE items SET cost_santim = 10000 WHERE id = ?", {item});
        ProfitPricesState state;
        QVERIFY(test::wait(state.bulkReprice(QJsonObject{
            {"price_mode", "markup"}, {"price_pct_bp", 5000}, {"ids", QJsonArray{item}}})));
        QVERIFY(test::fireTimer(home->reloadTimer()));
        // Read back from the database instead of calculated here, so the test holds whatever tax
        // and step the demo shop has.
        const QString priced =
            formatSantim(server_->db()
                             .scalar("SELECT price_santim FROM items WHERE id = ?", {item})
                             .toLongLong());
        QTRY_VERIFY_WITH_TIMEOUT(tile(home, item)->accessibleName().contains(priced), 5000);
    }

private:
    // Waits for the items before opening the sale, because the tests go on to call
    // services().first(), which needs a list that is not empty.
    OwnerHome* openTill() {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(900, 1500);
        auto* home = new OwnerHome;
        nav_->push(home);
        nav_->show();
        if (!QTest::qWaitFor([home] { return !home->services().isEmpty(); }, 5000))
            qWarning("the shop's items did not come");
        home->openSection(AppSection::NewSale);
        return home;
    }
    // Returns a button or ends the process. QVERIFY cannot be used here, since on failure it
    // returns without a value. The form and its tiles appear some time after the section is
    // opened, hence the polling.
    QAbstractButton* tile(OwnerHome* home, qint64 item) {
        QAbstractButton* found = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                auto* form = home->findChild<SaleFormPage*>();
                // Looked up from the top on each poll: the form may not exist yet, and the item's
                // id is part of the tile's object name.
                found =
                    form
                        ? form->findChild<QAbstractButton*>(QStringLiteral("itemTile-%1").arg(item))
                        : nullptr;
                return found != nullptr;
            },
            5000);
        if (!shown) qFatal("no tile of item %lld", item);
        return found;
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    test::LocalServerFixture server_;
    std::unique_ptr<Navigator> nav_;
    qint64 shop_ = 0;
};

QTEST_MAIN(PriceReachesTillEndToEndTest)
#include "price_reaches_till_end_to_end_test.moc"
