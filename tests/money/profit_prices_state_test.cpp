// Profit & prices' server calls against a scripted server: the three loads on a fixed day,
// a late reply of an earlier period dropped, a first load that failed, the writes and their
// messages, the export's link and its opener.
#include "money/profit_prices_state.h"

#include <QSignalSpy>
#include <QTest>

#include "money_fixture.h"

using namespace zamo;
using test::FakeReply;

// Each test calls the state directly and lets test::wait run the event loop until the returned
// task ends; the outcome is then read from the state, its signals and the requests the fixture
// recorded.
class ProfitPricesStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        fx_ = std::make_unique<test::MoneyFixture>();
        // These are the default replies for every test. A test that needs another one scripts the
        // path again, which replaces it.
        fx_->answer(test::priceList({test::priceItem(4, "Tea", 500, 1000)},
                                    {{"vat_registered", true}, {"tot_bp", 200}}),
                    test::profitReply());
        state_ = std::make_unique<ProfitPricesState>();
        // All ranges asked for below follow from this day, chosen early in January so that going
        // back a month also crosses a year.
        state_->setToday([] { return QDate(2026, 1, 10); });
    }
    void cleanup() {
        state_.reset();
        fx_.reset();
    }

    void loadsAskForTheirDays() {
        test::wait(state_->reload());
        // Purchases start on the first day of the month two months back: from January 2026 that is
        // November 2025. No end is sent.
        QCOMPARE(fx_->sent("GET", "/purchases").value(0).query, QString("start=2025-11-01"));
        // With no period chosen the state asks for the current month, from its first day to today
        // and not to its last day.
        QCOMPARE(fx_->sent("GET", "/profit").value(0).query,
                 QString("start=2026-01-01&end=2026-01-10"));
        QVERIFY(state_->settings()->vatRegistered);
        QCOMPARE(state_->settings()->totBp, 200);
        QCOMPARE(state_->items()->size(), 1);
        QVERIFY(state_->profit());
        QVERIFY(state_->purchases());

        // Choosing a period drops the old figures at once and starts the load by itself, so
        // figures of one period are never shown under the name of another.
        state_->setPeriod("last_month");
        QVERIFY(!state_->profit());
        QTRY_VERIFY(state_->profit());
        QCOMPARE(fx_->sent("GET", "/profit").last().query,
                 QString("start=2025-12-01&end=2025-12-31"));
    }

    // A slow reply for the period chosen first lands after the second one's: it is dropped.
    void aLateReplyOfAnEarlierPeriodIsDropped() {
        // Replies are handed out in the order of the requests: the first is held back for 300 ms
        // and the second goes out at once, so they land the other way round.
        fx_->server->onSequence(
            "GET", "/profit",
            {FakeReply::json(200, test::profitReply({{"net_profit_santim", 1}})).withDelay(300),
             FakeReply::json(200, test::profitReply({{"net_profit_santim", 2}}))});
        // A QCoro task starts running when it is called, so this request is under way before the
        // period changes. The task is kept to be waited for later.
        QCoro::Task<> first = state_->loadProfit();
        state_->setPeriod("year");
        QTRY_VERIFY(state_->profit());
        QCOMPARE(state_->profit()->value("net_profit_santim").toInt(), 2);
        // Waits until the held-back reply has landed. Without this the second check would run too
        // early and pass even if that reply overwrote the 2 with 1.
        test::wait(std::move(first));
        QCOMPARE(state_->profit()->value("net_profit_santim").toInt(), 2);
    }

    void aFailedFirstLoadIsToldAndRemembered() {
        fx_->server->on("GET", "/profit/items",
                        FakeReply::json(500, QJsonObject{{"detail", "Broken"}}));
        QSignalSpy failed(state_.get(), &ProfitPricesState::failed);
        test::wait(state_->loadPriceItems());
        QVERIFY(state_->itemsFailed());
        // The first value(0) picks the emission and the second its argument; the text is the
        // server's own detail.
        QCOMPARE(failed.value(0).value(0).toString(), QString("Broken"));
        // A settings number that is not whole makes the reply unreadable, like a failure.
        fx_->server->on("GET", "/profit/items",
                        FakeReply::json(200, test::priceList({}, {{"tot_bp", 2.5}})));
        // The reply has status 200, so it is the reading of it that fails. The settings stay
        // unset, which shows that no part of such a reply is kept.
        test::wait(state_->loadPriceItems());
        QVERIFY(state_->itemsFailed());
        QVERIFY(!state_->settings());
        fx_->answer(test::priceList({}), test::profitReply());
        test::wait(state_->loadPriceItems());
        // A good load clears the mark left by the earlier failures, so a failure is not remembered
        // for longer than it holds.
        QVERIFY(!state_->itemsFailed());
        QVERIFY(state_->settings());
    }

    void purchasesFailSilently() {
        fx_->server->on("GET", "/purchases", FakeReply::json(500, QJsonObject{{"detail", "x"}}));
        QSignalSpy failed(state_.get(), &ProfitPricesState::failed);
        test::wait(state_->loadPurchases());
        // Unlike the price items, purchases raise no message when they fail; they just stay unset,
        // which is how a caller can tell.
        QCOMPARE(failed.size(), 0);
        QVERIFY(!state_->purchases());
    }

    void writesGoToTheirPaths() {
        fx_->server->on("PATCH", "/profit/items/4", FakeReply::json(200, QJsonObject{}));
        QVERIFY(test::wait(state_->savePrice(4, {{"price_mode", "fixed"}, {"price_santim", 100}})));
        QCOMPARE(fx_->sent("PATCH", "/profit/items/4").size(), 1);
        // An id that is no whole number never becomes a path.
        QSignalSpy failed(state_.get(), &ProfitPricesState::failed);
        // The id becomes part of the path, so text and fractions are refused before a request is
        // made. Each refusal returns false and reports a failure, which makes the 2 below.
        QVERIFY(!test::wait(state_->savePrice(QJsonValue("4/../../x"), {})));
        QVERIFY(!test::wait(state_->deletePurchase(QJsonValue(2.5))));
        QCOMPARE(failed.size(), 2);

        fx_->server->on("POST", "/profit/items/bulk",
                        FakeReply::json(200, QJsonObject{{"updated", QJsonArray{1, 2, 3}},
                                                         {"skipped_no_cost", QJsonArray{}}}));
        QSignalSpy messages(state_.get(), &ProfitPricesState::message);
        // The number in the message is the length of the updated list, here 3 ids.
        QVERIFY(test::wait(state_->bulkReprice({{"price_mode", "markup"}})));
        QCOMPARE(messages.value(0).value(0).value<MessageBarItem>().text,
                 QString("3 prices updated"));
        // The counts run from the start of the test: after one saved price and one bulk change the
        // list was asked for once and the profit not at all.
        QCOMPARE(fx_->sent("GET", "/profit/items").size(), 1);
        QCOMPARE(fx_->sent("GET", "/profit").size(), 0);

        fx_->server->on("PATCH", "/profit/settings",
                        FakeReply::json(422, QJsonObject{{"detail", "No"}}));
        QVERIFY(!test::wait(state_->saveSettings({{"tot_bp", 0}})));
        QCOMPARE(failed.last().value(0).toString(), QString("No"));
        QCOMPARE(fx_->sent("GET", "/profit").size(), 0);  // a refused save reloads nothing
    }

    void exportOpensOnlyAServerPath_data() {
        // In the table, opens says whether the opener is called, and browser is what it answers.
        // In the last row it would have answered yes, so the closed result comes from the url
        // alone.
        QTest::addColumn<QJsonValue>("url");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("browser");
        QTest::addColumn<QString>("said");
        QTest::newRow("opened") << QJsonValue("/files/abc") << true << true
                                << "Downloading… the file will be in your Downloads folder.";
        QTest::newRow("the browser does not open")
            << QJsonValue("/files/abc") << true << false
            << "Could not open the browser to download the file";
        QTest::newRow("another host") << QJsonValue("//evil.example/f") << false << true
                                      << "Could not open the browser to download the file";
    }
    void exportOpensOnlyAServerPath() {
        QFETCH(QJsonValue, url);
        QFETCH(bool, opens);
        QFETCH(bool, browser);
        // The opener records each address it is given and returns this value as its success.
        fx_->opener->answer = browser;
        fx_->server->on("POST", "/profit/link", FakeReply::json(200, QJsonObject{{"url", url}}));
        QSignalSpy messages(state_.get(), &ProfitPricesState::message);
        QSignalSpy failed(state_.get(), &ProfitPricesState::failed);
        QSignalSpy changed(state_.get(), &ProfitPricesState::changed);
        // The task is held and not awaited at once, so that the running export can be seen:
        // exporting() names the kind until the task ends and is empty afterwards.
        QCoro::Task<> running = state_->exportProfit("xlsx");
        QCOMPARE(state_->exporting(), QString("xlsx"));
        test::wait(std::move(running));
        QCOMPARE(state_->exporting(), QString());
        // The link is asked for the days of the period in force, here the month up to 10 January,
        // and in the language of the app.
        const QJsonObject body = fx_->sent("POST", "/profit/link").value(0).json().toObject();
        QCOMPARE(
            body,
            (QJsonObject{
                {"start", "2026-01-01"}, {"end", "2026-01-10"}, {"kind", "xlsx"}, {"lang", "en"}}));
        QCOMPARE(fx_->opener->opened.size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(fx_->opener->opened.value(0).toString(),
                     fx_->server->baseUrl() + "/files/abc");
        // The text may come through either signal, and the test takes whichever was raised. If
        // neither was, it is empty and the comparison fails.
        const QString said = messages.isEmpty()
                                 ? failed.value(0).value(0).toString()
                                 : messages.value(0).value(0).value<MessageBarItem>().text;
        QTEST(said, "said");
    }

    void repliesAfterTheStateWentChangeNothing() {
        // The delay keeps the request under way while the state is deleted; an immediate reply
        // might be handled before that.
        fx_->server->on("GET", "/profit/items",
                        FakeReply::json(200, test::priceList({})).withDelay(200));
        QCoro::Task<> loading = state_->loadPriceItems();
        state_.reset();
        test::wait(std::move(loading));  // ends without touching the deleted state
    }

private:
    // Declared first and so destroyed last, in the same order as cleanup() keeps.
    std::unique_ptr<test::MoneyFixture> fx_;
    std::unique_ptr<ProfitPricesState> state_;
};

// The state needs an event loop for its requests but no widgets, so an application without a GUI
// is enough.
QTEST_GUILESS_MAIN(ProfitPricesStateTest)
#include "profit_prices_state_test.moc"
