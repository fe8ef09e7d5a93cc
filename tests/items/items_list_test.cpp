// The items list: its order, filter and tags; a list that cannot be read; the online switch's
// changes one at a time; and the page on a scripted server: the search field from 7 items,
// the chips from 2 categories, a failed switch that snaps back, the latest load winning, and
// pictures in both languages.
#include "items/items_list.h"

#include <QBuffer>
#include <QCoroSignal>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/i18n/translate.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "core/ui/thumbnail_loader.h"
#include "items/screens/items_list_page.h"
#include "items/screens/items_list_view.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"
#include "till/panels_home.h"

using namespace zamo;
using zamo::test::FakeReply;

namespace {

// Tests the items list on two levels: first the plain functions and the bookkeeping of online
// changes on records built in code, then the page itself on a scripted server. item() builds a
// record whose price is 1000 santim times its id, so id 1 costs 10 ETB, and the extra fields are
// put in last and so win over the basic ones. openWith() turns such records into the server's
// replies, shows a page and waits until it has loaded. The page lives in page_ until cleanup() or
// a new page replaces it.
ItemRecord item(qint64 id, const QString& name, const QJsonObject& more = {}) {
    ItemRecord r{{"id", id}, {"name", name}, {"price_santim", 1000 * id}};
    for (auto it = more.begin(); it != more.end(); ++it) r.insert(it.key(), it.value());
    return r;
}

QJsonArray arrayOf(const QList<ItemRecord>& items) {
    QJsonArray a;
    for (const ItemRecord& i : items) a.append(i);
    return a;
}

// Keeps the tags' order but drops their tone, which stockColours() checks on its own.
QStringList texts(const QList<ItemTag>& tags) {
    QStringList out;
    for (const ItemTag& t : tags) out << t.text;
    return out;
}

// Stands for the owner leaving a pushed page.
class PageCloser : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // Emitted by the test itself, to let a waiting coroutine go on.
    void closed();
};

}  // namespace

class ItemsListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // Fonts and theme come before any page is built, as the pictures are taken with them.
        loadAppFonts();
        applyAppTheme();
        Navigator::setTransitionsEnabled(false);
    }
    void init() {
        setAppLanguage("en");
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::milliseconds(1500));
        // An empty category list as the default reply; openWith() sets its own.
        server_->on("GET", "/store-categories", FakeReply::json(200, QJsonArray{}));
    }
    // The page goes before the server it sends its requests to.
    void cleanup() {
        page_.reset();
        server_.reset();
    }

    void order_data() {
        QTest::addColumn<QList<ItemRecord>>("items");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QStringList>("expected");
        // Being online outweighs the category: Drinks comes before Food, yet Tea is not online and
        // so falls behind Cake.
        QTest::newRow("online first, even in a later category")
            << QList<ItemRecord>{item(1, "Tea", {{"category", "Drinks"}, {"online", false}}),
                                 item(2, "Cake", {{"category", "Food"}, {"online", true}})}
            << QStringList{"Drinks", "Food"} << QStringList{"Cake", "Tea"};
        // An unknown category and none at all form one group after the known ones. In it the name
        // decides: "Zed" comes before "b" because Z is 90 and b is 98.
        QTest::newRow("store order, then unknown and none by name")
            << QList<ItemRecord>{item(1, "b"), item(2, "Zed", {{"category", "Gone"}}),
                                 item(3, "Rice", {{"category", "Food"}}),
                                 item(4, "Juice", {{"category", "Drinks"}})}
            << QStringList{"Drinks", "Food"} << QStringList{"Juice", "Rice", "Zed", "b"};
        QTest::newRow("character codes: capitals first, a prefix first")
            << QList<ItemRecord>{item(1, "apple"), item(2, "Zebra"), item(3, "Tea cup"),
                                 item(4, "Tea")}
            << QStringList{} << QStringList{"Tea", "Tea cup", "Zebra", "apple"};
        QTest::newRow("a missing online counts as not online")
            << QList<ItemRecord>{item(1, "A"), item(2, "B", {{"online", true}})} << QStringList{}
            << QStringList{"B", "A"};
    }
    void order() {
        QFETCH(QList<ItemRecord>, items);
        QFETCH(QStringList, categories);
        QFETCH(QStringList, expected);
        const CategoryPositions positions = categoryPositions(categories);
        QList<ItemRecord> sorted = items;
        // compareItems() gives a number below, at or above zero. The test for below zero makes
        // equal items compare false, which std::sort requires.
        std::sort(sorted.begin(), sorted.end(), [&](const ItemRecord& a, const ItemRecord& b) {
            return compareItems(a, b, positions) < 0;
        });
        QStringList names;
        for (const ItemRecord& i : sorted) names << itemName(i);
        QCOMPARE(names, expected);
        // The proxy keeps the same order.
        ItemsListModel model;
        // The model gets the items unsorted, so the order read back below is the proxy's work.
        model.setItems(items, categories);
        ItemsListProxy proxy(&model);
        names.clear();
        for (int row = 0; row < proxy.rowCount(); ++row)
            names << proxy.index(row, 0).data().toString();
        QCOMPARE(names, expected);
    }

    void filter_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("category");  // empty: all
        QTest::addColumn<QStringList>("expected");
        // Matches at the start of "Rice" and inside "Fried rice", whatever the case.
        QTest::newRow("ri in any case") << "ri"
                                        << "" << QStringList{"Rice", "Fried rice"};
        // The blank is part of the search: "Rice" has none before it, "Fried rice" does.
        QTest::newRow("a leading blank is kept") << " rice"
                                                 << "" << QStringList{"Fried rice"};
        // Both conditions must hold: "Fried rice" has the letters but is in Dishes.
        QTest::newRow("category and search") << "ri"
                                             << "Food" << QStringList{"Rice"};
        QTest::newRow("category alone") << ""
                                        << "Drinks" << QStringList{"Tea"};
        // Food is the category of "Rice", and a search does not look there.
        QTest::newRow("only the name is searched") << "food"
                                                   << "" << QStringList{};
    }
    void filter() {
        QFETCH(QString, search);
        QFETCH(QString, category);
        QFETCH(QStringList, expected);
        const QList<ItemRecord> items{item(1, "Rice", {{"category", "Food"}}),
                                      item(2, "Fried rice", {{"category", "Dishes"}}),
                                      item(3, "Tea", {{"category", "Drinks"}})};
        // An empty text in the table stands for no category filter, which the function takes as
        // nullopt.
        const std::optional<QString> filter =
            category.isEmpty() ? std::nullopt : std::optional<QString>(category);
        QStringList names;
        for (const ItemRecord& i : items)
            if (itemMatchesFilter(i, search, filter)) names << itemName(i);
        QCOMPARE(names, expected);
    }

    void tags_data() {
        QTest::addColumn<ItemRecord>("record");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("price");
        QTest::newRow("offers, views, origin")
            << item(1, "A", {{"sale_mode", "offer"}, {"views_30d", 12}, {"origin", "ET"}})
            << QStringList{"Offers", "12 views", "ET"} << "10 ETB";
        // A running auction shows its time left, 3600 s as 1h 0m, and the top bid in place of the
        // price: 55000 santim are 550 ETB, not the item's own 10.
        QTest::newRow("auction running with a top bid")
            << item(1, "A",
                    {{"sale_mode", "auction"},
                     {"auction",
                      QJsonObject{
                          {"running", true}, {"top_santim", 55000}, {"seconds_left", 3600}}}})
            << QStringList{"Auction · 1h 0m"} << "Top bid 550 ETB";
        // With no bid to show, the price text falls back to the item's own price.
        QTest::newRow("auction ended without a bid")
            << item(1, "A",
                    {{"sale_mode", "auction"}, {"auction", QJsonObject{{"running", false}}}})
            << QStringList{"Auction ended"} << "10 ETB";
        // The record is online and misses a photo, which alone would give the market tag; the
        // platform's tag takes its place.
        QTest::newRow("hidden by the platform, never not on the market")
            << item(1, "A",
                    {{"online", true},
                     {"hidden_by_admin", "fake"},
                     {"missing", QJsonArray{"photo"}}})
            << QStringList{"Hidden by My Zamo: fake"} << "10 ETB";
        QTest::newRow("online with something missing")
            << item(1, "A", {{"online", true}, {"missing", QJsonArray{"photo"}}})
            << QStringList{"Not on the market yet"} << "10 ETB";
        // Same missing photo as in the row above, but an item that is not online gets no tag for
        // it.
        QTest::newRow("not online never misses the market")
            << item(1, "A", {{"online", false}, {"missing", QJsonArray{"photo"}}}) << QStringList{}
            << "10 ETB";
        // The order counts too: the price check comes before the stock.
        QTest::newRow("sold out, to check") << item(1, "A", {{"stock", 0}, {"needs_check", true}})
                                            << QStringList{"Check price", "Sold out"} << "10 ETB";
        QTest::newRow("two left") << item(1, "A", {{"stock", 2}}) << QStringList{"2 left"}
                                  << "10 ETB";
    }
    void tags() {
        QFETCH(ItemRecord, record);
        QFETCH(QStringList, expected);
        QFETCH(QString, price);
        QCOMPARE(texts(itemTags(record)), expected);
        QCOMPARE(itemPriceText(record), price);
    }

    void stockColours_data() {
        QTest::addColumn<int>("stock");
        QTest::addColumn<int>("tone");
        QTest::newRow("0") << 0 << int(TagTone::Red);
        // A stock below zero is coloured like one that is sold out.
        QTest::newRow("-1") << -1 << int(TagTone::Red);
        // 3 is the last count with the amber tone; from 4 on the tag is muted.
        QTest::newRow("3") << 3 << int(TagTone::Amber);
        QTest::newRow("4") << 4 << int(TagTone::Muted);
    }
    void stockColours() {
        QFETCH(int, stock);
        QFETCH(int, tone);
        // The record has no other reason for a tag, so the last one is the stock's. Tones are
        // compared as int, the type of the table's column.
        QCOMPARE(int(itemTags(item(1, "A", {{"stock", stock}})).last().tone), tone);
    }

    void toMapListRefusesANonObject() {
        QCOMPARE(toMapList(QJsonArray{QJsonObject{{"id", 1}}})->size(), 1);
        // One element that is no object refuses the whole list; it is not skipped, so a half-read
        // list cannot pass for a full one.
        QVERIFY(!toMapList(QJsonArray{QJsonObject{{"id", 1}}, 5}));
        QVERIFY(!toMapList(QJsonObject{}));
    }

    // want() returns the value to send now, or nothing while another change for that item is on
    // its way. finished() takes what the server has now and returns the next value to send, if the
    // last wish still differs.
    void onlineChangesOneAtATime() {
        OnlineChanges changes;
        QCOMPARE(changes.want(7, false), std::optional<bool>(false));
        // Two more taps while it is on its way: only the last is kept.
        QCOMPARE(changes.want(7, true), std::nullopt);
        QCOMPARE(changes.want(7, false), std::nullopt);
        QCOMPARE(changes.shown(7), std::optional<bool>(false));
        // The server now says false, which is what was last wanted: nothing more goes.
        QCOMPARE(changes.finished(7, false), std::nullopt);
        QVERIFY(!changes.inFlight(7));
        QCOMPARE(changes.want(7, true), std::optional<bool>(true));
        QCOMPARE(changes.want(7, false), std::nullopt);
        // The first change failed (still true... no: still false on the server): the wish of
        // false is what the server has, so nothing is sent.
        QCOMPARE(changes.finished(7, false), std::nullopt);
        // The case with a follow-up: true goes out, false is wished for meanwhile, and the server
        // ends on true, so finished() hands back false to send.
        QCOMPARE(changes.want(7, true), std::optional<bool>(true));
        QCOMPARE(changes.want(7, false), std::nullopt);
        QCOMPARE(changes.finished(7, true), std::optional<bool>(false));
        // The wish stays on show while the follow-up is on its way; after the second finished()
        // nothing is pending and the record's own value counts again.
        QCOMPARE(changes.shown(7), std::optional<bool>(false));
        QCOMPARE(changes.finished(7, false), std::nullopt);
        QCOMPARE(changes.shown(7), std::nullopt);
    }

    void searchFieldFromSevenItems_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("search");
        QTest::newRow("6") << 6 << false;
        QTest::newRow("7") << 7 << true;
    }
    void searchFieldFromSevenItems() {
        QFETCH(int, count);
        QFETCH(bool, search);
        QList<ItemRecord> items;
        // None of these items has an online field, so the count line below starts with 0.
        for (int i = 1; i <= count; ++i) items << item(i, QStringLiteral("Item %1").arg(i));
        openWith(items, {});
        QCOMPARE(page_->findChild<QLineEdit*>("itemsSearch")->isVisible(), search);
        QCOMPARE(page_->findChild<QLabel*>("itemsOnlineCount")->text(),
                 QStringLiteral("0 of %1 are online").arg(count));
    }

    void chipsFromTwoCategories_data() {
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<bool>("chips");
        QTest::newRow("1") << QStringList{"Food"} << false;
        QTest::newRow("2") << QStringList{"Food", "Drinks"} << true;
    }
    void chipsFromTwoCategories() {
        QFETCH(QStringList, categories);
        QFETCH(bool, chips);
        openWith(
            {item(1, "Rice", {{"category", "Food"}}), item(2, "Tea", {{"category", "Drinks"}})},
            categories);
        // The chip may be absent or just hidden, so both count as not shown.
        auto* all = page_->findChild<QAbstractButton*>("itemsChipAll");
        QCOMPARE(all && all->isVisible(), chips);
        if (!chips) return;
        QVERIFY(all->isChecked());
        // Chips are numbered from 0 in category order, so itemsChip1 is the second one, Drinks.
        auto* drinks = page_->findChild<QAbstractButton*>("itemsChip1");
        QCOMPARE(drinks->text(), QString("Drinks"));
        drinks->click();
        QCOMPARE(page_->shownNames(), QStringList{"Tea"});
        QVERIFY(drinks->isChecked() && !all->isChecked());
        drinks->click();  // the chosen chip stays chosen
        QVERIFY(drinks->isChecked());
        all->click();
        QCOMPARE(page_->shownNames().size(), 2);
    }

    void aFailedSwitchSnapsBack() {
        openWith({item(5, "Rice", {{"online", true}})}, {});
        // The refusal is held back for 100 ms, so there is a time in which the switch shows the
        // asked value.
        server_->on("PATCH", "/store/items/5",
                    FakeReply::json(422, QJsonObject{{"detail", "Not now"}}).withDelay(100));
        const QModelIndex row = page_->view()->model()->index(0, 0);
        page_->setItemOnline(5, false);
        // At once the switch shows what was asked; the refusal brings it back.
        QCOMPARE(row.data(ItemsListModel::OnlineShownRole).toBool(), false);
        QTRY_COMPARE(row.data(ItemsListModel::OnlineShownRole).toBool(), true);
        // A refused change is not sent a second time.
        QCOMPARE(server_->count("PATCH", "/store/items/5"), 1);
        QCOMPARE(page_->findChild<QLabel*>("itemsOnlineCount")->text(),
                 QString("1 of 1 are online"));
    }

    void twoQuickTapsEndWhereTheLastLeftIt() {
        openWith({item(5, "Rice", {{"online", true}})}, {});
        // The first reply takes 100 ms, so the second tap falls into the wait and has to be sent
        // afterwards as a request of its own.
        server_->onSequence(
            "PATCH", "/store/items/5",
            {FakeReply::json(200, QJsonObject{{"id", 5}, {"online", false}}).withDelay(100),
             FakeReply::json(200, QJsonObject{{"id", 5}, {"online", true}})});
        page_->setItemOnline(5, false);
        page_->setItemOnline(5, true);
        QTRY_COMPARE(server_->count("PATCH", "/store/items/5"), 2);
        const QModelIndex row = page_->view()->model()->index(0, 0);
        // Once the server agrees with the last wish, the model holds no override, and the value
        // read below is the record's.
        QTRY_VERIFY(!page_->model()->keys(0).onlineShown);
        QCOMPARE(row.data(ItemsListModel::OnlineShownRole).toBool(), true);
        // The request sent last must carry the last tap's value, true.
        QCOMPARE(server_->requests().last().json().toObject()["online"].toBool(), true);
    }

    void theLatestLoadWins() {
        openWith({item(1, "Old")}, {});
        // The first load is answered after 300 ms and the second at once, so the replies arrive in
        // the wrong order.
        server_->onSequence("GET", "/store/items",
                            {FakeReply::json(200, arrayOf({item(1, "Slow")})).withDelay(300),
                             FakeReply::json(200, arrayOf({item(1, "Fresh")}))});
        page_->loadItemsList();
        page_->loadItemsList();
        QTRY_COMPARE(page_->shownNames(), QStringList{"Fresh"});
        // Longer than the 300 ms delay, so the slow reply has arrived and would have replaced the
        // list if it were not dropped.
        QTest::qWait(400);
        QCOMPARE(page_->shownNames(), QStringList{"Fresh"});
        // A list that cannot be read keeps the one shown.
        server_->on("GET", "/store/items", FakeReply::json(200, QJsonArray{QJsonObject{}, 3}));
        page_->loadItemsList();
        // Four in all: one from openWith(), two from the race and this one.
        QTRY_COMPARE(server_->count("GET", "/store/items"), 4);
        // The count goes up when the request reaches the server, so the page gets a moment more to
        // handle the reply.
        QTest::qWait(50);
        QCOMPARE(page_->shownNames(), QStringList{"Fresh"});
    }

    void pictures_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("am") << "am";
    }
    void pictures() {
        QFETCH(QString, language);
        setAppLanguage(language);
        // The loader and its cache are shared by both rows. Without this the second language would
        // find the picture in the cache, and the request awaited below would not come.
        ThumbnailLoader::instance().clear();
        QImage red(64, 64, QImage::Format_RGB32);
        red.fill(QColor(0xC86B3C));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
        // Answers any path that starts with /photos/t/ with the same red picture.
        server_->onAny("GET", "/photos/t/", FakeReply::raw(200, png));
        // Seven items bring up the search field and three categories the chips, and the records
        // between them show photos, views, offers, stock, missing parts and a price to check.
        openWith(
            {item(1, "Haircut",
                  {{"category", "Haircuts"},
                   {"online", true},
                   {"photo_url", "/photos/a.png"},
                   {"photos", QJsonArray{"/photos/a.png", "/photos/b.png"}},
                   {"views_30d", 14}}),
             item(2, "Pomade",
                  {{"category", "Care products"},
                   {"online", true},
                   {"stock", 2},
                   {"sale_mode", "offer"}}),
             item(3, "Hair oil",
                  {{"category", "Care products"},
                   {"online", false},
                   {"stock", 0},
                   {"needs_check", true},
                   {"origin", "ET"}}),
             item(4, "Beard trim",
                  {{"category", "Beard & shave"},
                   {"online", true},
                   {"missing", QJsonArray{"photo"}}}),
             item(5, "Shampoo", {{"online", false}, {"photo_url", "/photos/gone.png"}}),
             item(6, "Towel", {{"category", "Care products"}, {"online", true}, {"stock", 12}}),
             item(7, "Comb", {{"category", "Care products"}, {"online", true}})},
            {"Haircuts", "Beard & shave", "Care products"}, QSize(720, 900));
        // The record names /photos/a.png, but the list asks for it under /photos/t/, and once
        // only.
        QTRY_VERIFY(server_->count("GET", "/photos/t/a.png") == 1);
        QTest::qWait(100);
        test::saveShot(page_.get(), "items-list-" + language,
                       {"Haircut", "Pomade", "Hair oil", "Beard trim", "Shampoo", "Towel", "Comb",
                        "Haircuts", "Beard & shave", "Care products", "ET"});
        setAppLanguage("en");
    }

    // The way to Profit & prices: only in the shell with the page there, on its Prices tab, and
    // the list reloads when the owner comes back (costs and prices may have changed).
    void costsPricesAndProfit() {
        // The entry is shared by the whole process, so it is kept here and put back at the end.
        const auto saved = screens().openProfitPrices;
        test::PanelsHome home;
        // This page is built without a home, so it has no button whatever the entry holds.
        openWith({item(1, "Rice")}, {});
        QVERIFY(!page_->findChild<QPushButton*>("itemsProfitPrices"));

        // Now the other half: a home is given but the entry is empty, and there is still no
        // button.
        screens().openProfitPrices = {};
        page_ = std::make_unique<ItemsListPage>(&home);
        QTRY_VERIFY(page_->loaded());
        QVERIFY(!page_->findChild<QPushButton*>("itemsProfitPrices"));

        QList<int> tabs;
        HomeContext* given = nullptr;
        // The page stays open until this says so.
        PageCloser closer;
        // Stands in for the real page: it notes which home and tab it was given and returns a task
        // that ends when closer says so.
        screens().openProfitPrices = [&](HomeContext& h, int tab) {
            given = &h;
            tabs << tab;
            // closer is passed as a parameter and not captured: a coroutine copies its parameters
            // into its own frame, while captures stay in the lambda, a temporary that is gone once
            // the call returns.
            return [](PageCloser* c) -> QCoro::Task<> {
                co_await qCoro(c, &PageCloser::closed);
            }(&closer);
        };
        // Built again after the entry is set, as both a home and an entry are needed for the
        // button.
        page_ = std::make_unique<ItemsListPage>(&home);
        page_->show();
        QTRY_VERIFY(page_->loaded());
        auto* button = page_->findChild<QPushButton*>("itemsProfitPrices");
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->accessibleName().isEmpty() ? button->text() : button->accessibleName(),
                 QString("Costs, prices & profit"));
        const int loads = server_->count("GET", "/store/items");
        button->click();
        // Tab 1 is the Prices tab, counted from 0.
        QCOMPARE(tabs, QList<int>{1});
        QCOMPARE(given, static_cast<HomeContext*>(&home));
        // While the other page is open nothing is loaded again; that comes when its task ends, and
        // then exactly once.
        QCOMPARE(server_->count("GET", "/store/items"), loads);
        Q_EMIT closer.closed();
        QTRY_COMPARE(server_->count("GET", "/store/items"), loads + 1);
        screens().openProfitPrices = saved;
    }

private:
    // Scripts both replies before the page exists, so its first load already finds them, and shows
    // the page, since the visibility checks need it on screen.
    void openWith(const QList<ItemRecord>& items, const QStringList& categories,
                  QSize size = QSize(600, 700)) {
        server_->on("GET", "/store/items", FakeReply::json(200, arrayOf(items)));
        QJsonArray names;
        for (const QString& c : categories) names.append(c);
        server_->on("GET", "/store-categories", FakeReply::json(200, names));
        page_ = std::make_unique<ItemsListPage>();
        page_->resize(size);
        page_->show();
        QTRY_VERIFY(page_->loaded());
    }

    // Destroyed from the last to the first, so the page goes before the server and the server
    // before the sandbox.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<ItemsListPage> page_;
};

QTEST_MAIN(ItemsListTest)
#include "items_list_test.moc"
