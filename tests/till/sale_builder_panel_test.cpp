// The sale builder as a cashier uses it: taps on people and items by their names, the
// second gesture (secondary click, context-menu key, a held press), the search field and
// chips, the suggestions, and what its owner hears after each change.
#include "till/screens/sale/sale_builder_panel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "shop_records.h"
#include "support/accessibility_walk.h"
#include "support/fire_timer.h"
#include "support/settings_sandbox.h"
#include "till/screens/sale/item_grid.h"
#include "till/screens/sale/second_gesture.h"

using namespace zamo;
using test::item;
using test::person;

namespace {

// Two people, because a staff of one hides the row of people (aStaffOfOneShowsOneRow). The tests
// tap them as personTile-1 and personTile-2.
QList<StaffMember> twoPeople() {
    return staffMembersOf({person(1, "Hanna"), person(2, "Selam")});
}

// Several tests lean on details here. Tea, Bread and Soap share the price 1500, Sandwich is the
// one name containing "sa", Juice writes its category in small letters, and the last three items
// have no category. Prices are in santim: 1500 reads as 15 ETB. Changing an entry can break a test
// far from it.
QList<CatalogItem> nineItems() {
    return catalogItemsOf({item(10, "Coffee", 2500, "Drinks"), item(11, "Tea", 1500, "Drinks"),
                           item(12, "Juice", 4000, "drinks"), item(20, "Bread", 1500, "Food"),
                           item(21, "Cake", 6000, "Food"), item(22, "Sandwich", 9000, "Food"),
                           item(30, "Soap", 1500), item(31, "Towel", 12000),
                           item(32, "Comb", 800)});
}

// What one call of the change hook carried. The selection is empty as long as the person or the
// items are missing, while the bill is told regardless: 2500 for one coffee with nobody chosen.
struct Report {
    std::optional<SaleSelection> selection;
    qint64 bill = 0;
};

// Clicks the middle of the widget. On null the check records a failure and returns from this
// helper alone, so the calling test runs on to its next line.
void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
    QVERIFY2(w, "nothing to click");
    QTest::mouseClick(w, button, {}, w->rect().center());
}

}  // namespace

// Each test builds a panel, usually through make(), whose hooks write what the owner would hear
// into reports_ and opened_. The tests then tap widgets found by object name or item id, and
// compare those two lists and the panel's model with what the taps should give.
class SaleBuilderPanelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The tests compare English texts such as "Tea 15 ETB", so the language is fixed before a
    // panel is built.
    void initTestCase() {
        setAppLanguage("en");
        applyAppTheme();
    }

    // The panel goes before the lists because its hooks append to them; whatever it might still
    // report while being destroyed is wiped with the rest.
    void cleanup() {
        panel_.reset();
        reports_.clear();
        opened_.clear();
    }

    void tapsBuildTheSelection() {
        make({twoPeople(), nineItems(), {}, {}, {}, {}});
        QCOMPARE(reports_.size(), 0);  // nobody and nothing yet: nothing to tell
        click(tile(10));
        QCOMPARE(reports_.size(), 1);
        QVERIFY(!reports_.last().selection);  // an item, but nobody chosen
        QCOMPARE(reports_.last().bill, 2500);
        click(find<QAbstractButton>("personTile-2"));
        click(tile(10));
        click(tile(20));
        // Coffee counts 2 because the tap made before a person was chosen is kept and the later
        // one adds to it. The cart lists items in the order they were first tapped.
        QCOMPARE(reports_.last().selection, (SaleSelection{2, Cart{{10, 2}, {20, 1}}}));
        QCOMPARE(reports_.last().bill, 2 * 2500 + 1500);
        QCOMPARE(tile(10)->quantity(), 2);

        // Two taps take coffee from 2 to 0. At 0 its entry leaves the cart instead of staying with
        // a quantity of 0, and the minus button hides with it.
        click(tile(10)->minusButton());
        click(tile(10)->minusButton());
        QCOMPARE(reports_.last().selection, (SaleSelection{2, Cart{{20, 1}}}));
        QVERIFY(tile(10)->minusButton()->isHidden());

        QPushButton* clear = find<QPushButton>("clearCart");
        QVERIFY(clear->isVisible());
        click(clear);
        QVERIFY(!reports_.last().selection);
        QCOMPARE(reports_.last().bill, 0);
        QVERIFY(!clear->isVisible());
    }

    // A booking brings both person and items, so the owner must hear of a complete sale without a
    // tap, and exactly once. The cart keeps the booking's order, cake before coffee, although the
    // catalogue has coffee first; the bill is 6000 + 2500 = 8500.
    void startsFromABookingAfterTheFirstFrame() {
        make({twoPeople(), nineItems(), {}, 1, Cart{{21, 1}, {10, 1}}, {}});
        // Lets posted events run, so that a starting selection told later than the constructor has
        // arrived before the reports are counted.
        QCoreApplication::processEvents();
        QCOMPARE(reports_.size(), 1);
        QCOMPARE(reports_.last().selection, (SaleSelection{1, Cart{{21, 1}, {10, 1}}}));
        QCOMPARE(reports_.last().bill, 8500);
    }

    // The limit for a pair lies between 399 and 400 ms. Taps at 0 and 399 make a pair and open the
    // sales; the tap at 499 is near the second one, but that pair is used up; the tap at 899 comes
    // 400 after it, which is too late.
    void aDoubleTapOpensThePersonsSales() {
        make({twoPeople(), nineItems(), {}, {}, {}, {}});
        QDateTime now(QDate(2025, 3, 7), QTime(9, 0));
        // The clock reads the local variable by reference, so adding to now moves the panel's time
        // without waiting.
        panel_->setClock([&] { return now; });
        click(find<QAbstractButton>("personTile-1"));
        now = now.addMSecs(399);
        click(find<QAbstractButton>("personTile-1"));
        QCOMPARE(opened_, (QList<qint64>{1}));
        // The second tap of the pair leaves the person chosen; it does not undo the first.
        QCOMPARE(panel_->model().person(), std::optional<qint64>(1));
        now = now.addMSecs(100);
        click(find<QAbstractButton>("personTile-1"));
        QCOMPARE(opened_.size(), 1);  // the third tap starts a new pair
        now = now.addMSecs(400);
        click(find<QAbstractButton>("personTile-1"));
        QCOMPARE(opened_.size(), 1);
    }

    // The words in this column select the branch in secondGesture(), where a word other than
    // "click" and "key" means a held press.
    void secondGestureOnAPerson_data() {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("secondary click") << "click";
        QTest::newRow("menu key") << "key";
        QTest::newRow("held press") << "hold";
    }
    void secondGestureOnAPerson() {
        QFETCH(QString, gesture);
        make({twoPeople(), nineItems(), {}, {}, {}, {}});
        auto* tile = find<QAbstractButton>("personTile-2");
        secondGesture(tile, gesture);
        QCOMPARE(opened_, (QList<qint64>{2}));
        // It opens the sales without choosing the person.
        QCOMPARE(panel_->model().person(), std::nullopt);
    }

    // Uses the same three gestures; Qt Test looks for rows under the test's own name with _data
    // added, so the function has to exist here too.
    void secondGestureTakesAnItemOut_data() { secondGestureOnAPerson_data(); }
    void secondGestureTakesAnItemOut() {
        QFETCH(QString, gesture);
        make({twoPeople(), nineItems(), {}, 1, {}, {}});
        // For the held press this also shows that letting go adds nothing: a release taken as a
        // tap would put tea into the cart.
        secondGesture(tile(11), gesture);  // not in the cart: nothing happens
        QVERIFY(panel_->model().cart().isEmpty());
        click(tile(10));
        click(tile(10));
        click(tile(11));
        // Coffee stands at 2 and goes in one gesture, unlike the minus button, which takes one
        // away at a time. Tea stays as it was.
        secondGesture(tile(10), gesture);
        QCOMPARE(panel_->model().cart(), (Cart{{11, 1}}));
        QCOMPARE(reports_.last().selection, (SaleSelection{1, Cart{{11, 1}}}));
    }

    // Built by hand because make() always passes a sales opener. Here both functions in the hooks
    // are empty, so a gesture that called one without checking it would throw.
    void withoutASalesOpenerNothingLeadsThere() {
        panel_ = std::make_unique<SaleBuilderPanel>(
            SaleBuilderInputs{twoPeople(), nineItems(), {}, {}, {}, {}},
            SaleBuilderPanel::Hooks{true, {}, {}});
        show();
        QVERIFY(!find<QWidget>("personSalesHint")->isVisible());
        auto* tile = find<QAbstractButton>("personTile-1");
        click(tile, Qt::RightButton);
        click(tile);
        click(tile);  // a double tap only chooses
        QCOMPARE(panel_->model().person(), std::optional<qint64>(1));
    }

    // With one person there is nothing to choose, so the panel chooses by itself and tells its
    // owner once. The sales are then reached by a button in place of the tile's gestures.
    void aStaffOfOneShowsOneRow() {
        make({staffMembersOf({person(7, "Hanna")}), nineItems(), {}, {}, {}, {}});
        QVERIFY(!find<QWidget>("peopleRow")->isVisible());
        QVERIFY(find<QWidget>("singlePerson")->isVisible());
        QCoreApplication::processEvents();  // chosen without a tap, and told
        QCOMPARE(reports_.size(), 1);
        QCOMPARE(panel_->model().person(), std::optional<qint64>(7));
        click(find<QPushButton>("personSalesButton"));
        QCOMPARE(opened_, (QList<qint64>{7}));
    }

    void searchAndChipsFilterTheGrid() {
        make({twoPeople(), nineItems(), {}, {}, {}, {}});
        // An item in the cart must stay in sight to be changed, so 32 appears in both filtered
        // lists below although neither filter matches it.
        click(tile(32));  // the comb stays whatever the filter
        auto* search = find<QLineEdit>("itemSearch");
        QVERIFY(search->isVisible());
        // Capitals typed here find "Sandwich", so case does not matter. Soap is not matched: the
        // letters must stand together.
        QTest::keyClicks(search, "SA");
        QCOMPARE(shownTiles(), (QList<qint64>{22, 32}));
        // Emptied first, so that the next list shows the effect of the chip alone.
        search->clear();
        click(find<QAbstractButton>("categoryChip-food"));
        QCOMPARE(shownTiles(), (QList<qint64>{20, 21, 22, 32}));
        QVERIFY(find<QAbstractButton>("categoryChip-food")->isChecked());
        QVERIFY(!find<QAbstractButton>("categoryChip-all")->isChecked());
        click(find<QAbstractButton>("categoryChip-all"));
        QCOMPARE(shownTiles().size(), 9);
    }

    // The two mid() calls leave the first three items: coffee, tea and juice. Their categories
    // "Drinks" and "drinks" count as one, and a single category gives no chips.
    void fewItemsHaveNoSearchNorChips() {
        make({twoPeople(), nineItems().mid(0, 8).mid(0, 3), {}, {}, {}, {}});
        QVERIFY(!find<QWidget>("itemSearch")->isVisible());
        QVERIFY(!find<QWidget>("categoryChips")->isVisible());  // one category
        QVERIFY(!find<QWidget>("noItems")->isVisible());
    }

    // An empty catalogue must be explained, not shown as an empty grid. The text is checked by its
    // beginning and by the place it names, which leaves the words between free to change.
    void noItemsSaysWhereToAddThem() {
        make({twoPeople(), {}, {}, {}, {}, {}});
        auto* empty = find<QLabel>("noItems");
        QVERIFY(empty->isVisible());
        QVERIFY2(empty->text().startsWith("No ") && empty->text().contains("More → Staff & "),
                 qPrintable(empty->text()));
        QVERIFY(!find<QWidget>("itemGrid")->isVisible());
    }

    // 1500 is the paid amount, and the three items priced at exactly that are offered. Taking one
    // puts it into the cart and ends the suggestions.
    void suggestionsMatchThePaidAmount() {
        make({twoPeople(), nineItems(), 1500, {}, {}, {}});
        QVERIFY(find<AppCard>("priceMatch-11"));
        QVERIFY(find<AppCard>("priceMatch-20"));
        QVERIFY(find<AppCard>("priceMatch-30"));
        QVERIFY(find<AppCard>("priceMatch-11")->accessibleName().contains("Tea 15 ETB"));
        click(find<AppCard>("priceMatch-20"));
        QCOMPARE(panel_->model().cart(), (Cart{{20, 1}}));
        // Widgets given to deleteLater() remain children until their delete event is delivered,
        // and no event loop returns in this test to do that. Without this line findChild() below
        // could still find a card that is on its way out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Asks findChild() directly, because find() records a failure when there is no such
        // widget, which is the result wanted here.
        QVERIFY(!panel_->findChild<AppCard*>("priceMatch-11"));
    }

    // restart() works on the same panel, so whatever the person before left has to be dropped:
    // cart, person and the typed search. "co" had narrowed the grid to coffee and comb; nine tiles
    // show that the filter went along with its text.
    void aNewIdentityStartsAfresh() {
        make({twoPeople(), nineItems(), {}, {}, {}, {}});
        click(find<QAbstractButton>("personTile-1"));
        click(tile(10));
        QTest::keyClicks(find<QLineEdit>("itemSearch"), "co");
        panel_->restart({twoPeople(), nineItems(), {}, {}, {}, {}});
        QVERIFY(panel_->model().cart().isEmpty());
        QVERIFY(!panel_->model().person());
        QVERIFY(find<QLineEdit>("itemSearch")->text().isEmpty());
        QCOMPARE(shownTiles().size(), 9);
    }

    void usageCountsReorderTheGrid() {
        make({twoPeople(), nineItems(), {}, {}, {}, {}});
        panel_->setUsage([](qint64 id) { return id == 31 ? 3 : id == 12 ? 1 : 0; });
        // Towel leads with 3 uses and juice follows with 1. The others tie at 0 and keep the
        // catalogue's order, so coffee comes third.
        QCOMPARE(shownTiles().mid(0, 3), (QList<qint64>{31, 12, 10}));
    }

    // Only the rows in view have tiles; scrolling brings the others.
    void aLongListHasTilesOnlyWhereShown() {
        QList<QJsonObject> many;
        for (int i = 1; i <= 2000; ++i) many << item(i, QStringLiteral("Item %1").arg(i), i * 100);
        // The scroll area takes ownership of the panel in setWidget(), which is why it is a plain
        // pointer here and not held in panel_.
        auto* p = new SaleBuilderPanel({twoPeople(), catalogItemsOf(many), {}, {}, {}, {}}, {});
        QScrollArea scroll;
        // Lets the panel follow the width of the viewport, from which the grid works out its
        // columns.
        scroll.setWidgetResizable(true);
        scroll.setWidget(p);
        scroll.resize(500, 700);
        scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroll));
        // The scroll area takes the panel's new height (of three columns, not four) from a
        // posted layout request.
        QCoreApplication::processEvents();
        ItemGrid* grid = p->grid();
        QCOMPARE(grid->columns(), 3);
        const int first = int(grid->tilesInView().size());
        // Three columns make 667 rows of 2000 items. The bound of 200 is loose on purpose of font
        // and style differences, yet far below a tile for every item.
        QVERIFY2(first > 0 && first < 200, qPrintable(QString::number(first)));
        QVERIFY(grid->tileFor(1));
        QVERIFY(!grid->tileFor(2000));
        scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->maximum());
        // Checked right after the scroll bar moved, with no events run in between: the tiles must
        // follow the scrolling at once.
        QVERIFY(grid->tileFor(2000));
        QVERIFY(!grid->tileFor(1));
        QVERIFY(grid->tilesInView().size() < 200);
        // 666 full rows hold 1998 items, so 1999 shares the last row with 2000 and has a tile when
        // that one has. The click shows that a tile made while scrolling works like the first
        // ones.
        click(grid->tileFor(1999));
        QCOMPARE(p->model().cart(), (Cart{{1999, 1}}));
    }

    void everyControlIsNamed() {
        // The inputs bring up as many controls as possible: a paid amount for the suggestions, a
        // chosen person, and a cart entry for the minus and clear buttons. Hidden widgets are
        // skipped below, so a control that these inputs do not show goes unchecked.
        make({twoPeople(), nineItems(), 1500, 1, Cart{{10, 2}}, {}});
        QCoreApplication::processEvents();
        const QStringList problems = test::accessibilityProblems(panel_.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
        for (QWidget* w : panel_->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(panel_.get())) continue;
            // (The field's icon is named by its action, which is all Qt lets it have.)
            if (qobject_cast<QLineEdit*>(w->parentWidget())) continue;
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w))
                QVERIFY2(!w->objectName().isEmpty() && !w->accessibleName().isEmpty(),
                         w->metaObject()->className());
        }
    }

private:
    // Builds and shows a panel whose hooks record: a change becomes a Report, and a request for a
    // person's sales adds that person's id to opened_.
    void make(SaleBuilderInputs inputs) {
        panel_ = std::make_unique<SaleBuilderPanel>(
            std::move(inputs),
            SaleBuilderPanel::Hooks{
                true,
                [this](const std::optional<SaleSelection>& s, qint64 bill) {
                    reports_ << Report{s, bill};
                },
                [this](const QJsonObject& p) { opened_ << p.value("id").toInteger(); }});
        show();
    }

    // The panel has to be on screen, since isVisible() is false for a child of a window not shown
    // and tiles exist only for rows in view. The height leaves room for all nine items.
    void show() {
        panel_->resize(600, 1200);
        panel_->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));
    }

    // Finds a child by object name and type. A miss is recorded as a failure but still returns
    // null, so a caller that uses the result directly must expect that.
    template <typename T>
    T* find(const char* name) {
        T* w = panel_->findChild<T*>(QString::fromLatin1(name));
        // The check sits in a lambda because QVERIFY2 expands to a bare return, which does not
        // compile in a function that returns a pointer. tile() does the same.
        [&] { QVERIFY2(w, name); }();
        return w;
    }

    ItemTile* tile(qint64 id) {
        ItemTile* t = panel_->grid()->tileFor(id);
        [&] { QVERIFY2(t, qPrintable(QString::number(id))); }();
        return t;
    }

    // Ids as the eye reads them, by row and then from left to right. Sorting by position keeps the
    // tests independent of the order in which the grid hands out its tiles.
    QList<qint64> shownTiles() const {
        QList<ItemTile*> tiles = panel_->grid()->tilesInView();
        std::sort(tiles.begin(), tiles.end(), [](ItemTile* a, ItemTile* b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        QList<qint64> ids;
        for (ItemTile* t : tiles) ids << t->itemId();
        return ids;
    }

    // Performs one of the three gestures on a person's or an item's tile, so that both kinds are
    // held to the same behaviour.
    void secondGesture(QAbstractButton* target, const QString& gesture) {
        if (gesture == "click") {
            click(target, Qt::RightButton);
        } else if (gesture == "key") {
            // Sent straight to the tile with the keyboard as its reason, which is how Qt reports
            // the menu key.
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, target->rect().center(),
                                   target->mapToGlobal(target->rect().center()));
            QCoreApplication::sendEvent(target, &menu);
        } else {
            auto* g = target->findChild<SecondGesture*>();
            QVERIFY(g);
            QTest::mousePress(target, Qt::LeftButton, {}, target->rect().center());
            // Fires the hold timer by hand between press and release, so the test neither waits
            // for the hold nor depends on the speed of the machine.
            QVERIFY(test::fireTimer(g->holdTimer()));
            // Letting go after the hold fired is not a tap as well.
            QTest::mouseRelease(target, Qt::LeftButton, {}, target->rect().center());
        }
    }

    // Declared before panel_ and therefore destroyed after it, so the panel never outlives the
    // settings it may use.
    test::SettingsSandbox sandbox_;
    std::unique_ptr<SaleBuilderPanel> panel_;
    QList<Report> reports_;
    QList<qint64> opened_;
};

QTEST_MAIN(SaleBuilderPanelTest)
#include "sale_builder_panel_test.moc"
