// The sale builder's rules without its widgets: who is chosen, the cart's order and the
// bill, what the grid shows, the chips, the price-match suggestions and the columns.
#include "till/sale/sale_builder_model.h"

#include <QJsonObject>
#include <QTest>

#include "shop_records.h"

using namespace zamo;
using test::item;
using test::person;

// Lets a Cart be stored in a QVariant, which is how test data columns hold their values. The macro
// has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(zamo::Cart)

namespace {

// Quantity changes in the order made: item id, change.
using Changes = QList<std::pair<qint64, int>>;

// Ids run from 1 to n, so the only member of a staff of one is person 1. For 0 the list is empty.
QList<StaffMember> people(int n) {
    QList<QJsonObject> out;
    for (int i = 1; i <= n; ++i) out << person(i, QStringLiteral("P%1").arg(i));
    return staffMembersOf(out);
}

// Coffee, Tea, Juice (drinks); Bread, Cake (food); Soap without one.
QList<QJsonObject> shopItemRecords() {
    // The categories differ in case and spaces on purpose, to show that they count as one. Tea,
    // Bread and Soap share the price 1500 for the price-match test. Changing an item here shifts
    // the expected values of many tests below.
    return {item(10, "Coffee", 2500, "Drinks"), item(11, "Tea", 1500, "drinks "),
            item(12, "Juice", 4000, " Drinks"), item(20, "Bread", 1500, "Food"),
            item(21, "Cake", 6000, "food"),     item(30, "Soap", 1500)};
}

QList<CatalogItem> shopItems() {
    return catalogItemsOf(shopItemRecords());
}

// shownItems gives positions in items() and not ids, so each one is looked up before comparing.
QList<qint64> shownIds(const SaleBuilderModel& m) {
    QList<qint64> out;
    for (int i : m.shownItems()) out << m.items()[i].id;
    return out;
}

// Taps are given their time by the caller, so the double-tap tests add milliseconds to this fixed
// moment and never wait.
const QDateTime t0(QDate(2025, 3, 7), QTime(9, 0));

}  // namespace

// Checks the model by building it from lists, calling what the widgets would call and comparing
// its answers. Most tests are tables: a _data function gives the rows and the function of the same
// name runs once for each, on a new model. The sample shop of six items is shared by nearly all of
// them, and its order stands for the server's order. Only the cart, the person and the filters
// carry over from one call to the next within a test.
class SaleBuilderModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty optional means nobody. The reports column says whether the model has something to
    // tell as soon as it is built, which here goes with somebody being chosen.
    void startingPerson_data() {
        QTest::addColumn<int>("staff");
        QTest::addColumn<std::optional<qint64>>("initial");
        QTest::addColumn<std::optional<qint64>>("chosen");
        QTest::addColumn<bool>("reports");
        QTest::newRow("a staff of one is chosen")
            << 1 << std::optional<qint64>() << std::optional<qint64>(1) << true;
        QTest::newRow("two: nobody until a tap")
            << 2 << std::optional<qint64>() << std::optional<qint64>() << false;
        QTest::newRow("none at all")
            << 0 << std::optional<qint64>() << std::optional<qint64>() << false;
        QTest::newRow("the booking's person")
            << 3 << std::optional<qint64>(2) << std::optional<qint64>(2) << true;
    }
    void startingPerson() {
        QFETCH(int, staff);
        QFETCH(std::optional<qint64>, initial);
        QFETCH(std::optional<qint64>, chosen);
        QFETCH(bool, reports);
        // The values are, in order: staff, items, amount paid, starting person, starting cart and
        // the function giving sales counts. Empty braces leave one out.
        SaleBuilderModel m({people(staff), shopItems(), {}, initial, {}, {}});
        QCOMPARE(m.person(), chosen);
        QCOMPARE(m.reportsAtStart(), reports);
        // A person alone is not a selection; it also needs something in the cart.
        QCOMPARE(m.selection().has_value(), false);
        // Holds for exactly one member of staff, so an empty staff does not count as a single
        // person.
        QCOMPARE(m.showsSinglePerson(), staff == 1);
    }

    void startingCartIsReportedAsASelection() {
        // With both a person and a cart given, the selection is complete before any tap. The bill
        // is 2500 for Coffee plus 6000 for Cake, 8500 in all.
        SaleBuilderModel m({people(3), shopItems(), {}, 2, Cart{{10, 1}, {21, 1}}, {}});
        QVERIFY(m.reportsAtStart());
        QCOMPARE(m.selection(), (SaleSelection{2, Cart{{10, 1}, {21, 1}}}));
        QCOMPARE(m.bill(), 2500 + 6000);
    }

    void aNewOneMemberStaffIsChosen() {
        SaleBuilderModel m({people(2), shopItems(), {}, {}, {}, {}});
        // setLists returns true when the new lists changed the choice. With two people nobody was
        // chosen; cut down to one, person 1 is.
        QVERIFY(m.setLists(people(1), shopItems()));
        QCOMPARE(m.person(), std::optional<qint64>(1));
        // Someone chosen already is kept, and nothing new is to be told.
        QVERIFY(!m.setLists(people(1), shopItems()));
    }

    // A second tap on the same person opens only if it comes less than 400 ms after the first: 399
    // does, 400 does not.
    void personTaps_data() {
        QTest::addColumn<QList<qint64>>("who");
        QTest::addColumn<QList<int>>("atMs");
        QTest::addColumn<QList<bool>>("opens");
        QTest::newRow("399 ms apart")
            << QList<qint64>{1, 1} << QList<int>{0, 399} << QList<bool>{false, true};
        QTest::newRow("400 ms apart")
            << QList<qint64>{1, 1} << QList<int>{0, 400} << QList<bool>{false, false};
        QTest::newRow("two people")
            << QList<qint64>{1, 2} << QList<int>{0, 100} << QList<bool>{false, false};
        // An opening tap uses up the pair, so the third tap is a first one again and the fourth,
        // at 300 ms, opens with it.
        QTest::newRow("a third quick tap")
            << QList<qint64>{1, 1, 1} << QList<int>{0, 100, 200} << QList<bool>{false, true, false};
        QTest::newRow("a fourth quick tap")
            << QList<qint64>{1, 1, 1, 1} << QList<int>{0, 100, 200, 300}
            << QList<bool>{false, true, false, true};
    }
    void personTaps() {
        QFETCH(QList<qint64>, who);
        QFETCH(QList<int>, atMs);
        QFETCH(QList<bool>, opens);
        SaleBuilderModel m({people(3), shopItems(), {}, {}, {}, {}});
        for (qsizetype i = 0; i < who.size(); ++i) {
            // tapPerson is called once per step because it changes the model; its result says
            // whether this tap opens.
            QCOMPARE(m.tapPerson(who[i], t0.addMSecs(atMs[i])), opens[i]);
            // A tap always chooses at once.
            QCOMPARE(m.person(), std::optional<qint64>(who[i]));
        }
    }

    void cartChanges_data() {
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<Cart>("cart");
        QTest::addColumn<qint64>("bill");
        QTest::newRow("taps add one each") << Changes{{10, 1}, {10, 1}, {20, 1}}
                                           << Cart{{10, 2}, {20, 1}} << qint64(2 * 2500 + 1500);
        // Adding to an item already in the cart does not move it: Coffee stays first, and the bill
        // is 2 x 2500 + 1500 = 6500.
        QTest::newRow("a changed quantity keeps its place")
            << Changes{{10, 1}, {20, 1}, {10, 1}} << Cart{{10, 2}, {20, 1}} << qint64(6500);
        QTest::newRow("back to 0 leaves the cart")
            << Changes{{10, 1}, {20, 1}, {10, -1}} << Cart{{20, 1}} << qint64(1500);
        // Reaching 0 drops the entry and its place with it, so Coffee comes back after Bread.
        QTest::newRow("put in again goes to the end")
            << Changes{{10, 1}, {20, 1}, {10, -1}, {10, 1}} << Cart{{20, 1}, {10, 1}}
            << qint64(4000);
        // A quantity does not go below 0, and taking from an absent item leaves no entry behind.
        QTest::newRow("minus on nothing") << Changes{{10, -1}} << Cart{} << qint64(0);
        // The unknown item stays in the cart with its quantity but has no price to add, so the
        // bill is the 4000 for Juice alone.
        QTest::newRow("an item not in the list adds nothing")
            << Changes{{99, 3}, {12, 1}} << Cart{{99, 3}, {12, 1}} << qint64(4000);
    }
    void cartChanges() {
        QFETCH(Changes, changes);
        QFETCH(Cart, cart);
        QFETCH(qint64, bill);
        SaleBuilderModel m({people(2), shopItems(), {}, {}, {}, {}});
        for (const auto& [id, change] : changes) m.changeQuantity(id, change);
        QCOMPARE(m.cart(), cart);
        QCOMPARE(m.bill(), bill);
        // The free function must agree with the model's own bill for the same cart and items.
        QCOMPARE(cartTotal(cart, shopItems()), bill);
    }

    // Walks one model in and out of having a selection. Each check depends on the steps before it,
    // so their order cannot be changed.
    void selectionNeedsAPersonAndAQuantity() {
        SaleBuilderModel m({people(2), shopItems(), {}, {}, {}, {}});
        m.changeQuantity(10, 1);
        QVERIFY(!m.selection());  // nobody chosen
        m.tapPerson(2, t0);
        QCOMPARE(m.selection(), (SaleSelection{2, Cart{{10, 1}}}));
        m.changeQuantity(10, -1);
        QVERIFY(!m.selection());  // only items taken back to 0
        QCOMPARE(m.bill(), 0);
        m.changeQuantity(20, 2);
        m.changeQuantity(10, 1);
        // removeItem takes out the whole entry, both Breads at once, where changeQuantity would go
        // step by step.
        m.removeItem(20);
        QCOMPARE(m.selection(), (SaleSelection{2, Cart{{10, 1}}}));
        m.clearCart();
        QVERIFY(!m.selection());
    }

    // Expected ids are in the order of the item list. The category and the search both have to
    // match, except for items in the cart.
    void shownItems_data() {
        QTest::addColumn<QString>("category");  // null: All
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("inCart");
        QTest::addColumn<QList<qint64>>("shown");
        QTest::newRow("everything")
            << QString() << QString() << QList<qint64>{} << QList<qint64>{10, 11, 12, 20, 21, 30};
        QTest::newRow("a category, any spelling")
            << QString("DRINKS") << QString() << QList<qint64>{} << QList<qint64>{10, 11, 12};
        QTest::newRow("search in any case, trimmed")
            << QString() << QString("  CoF ") << QList<qint64>{} << QList<qint64>{10};
        // Coffee and Tea also contain an "e", but only Bread and Cake are in Food as well.
        QTest::newRow("category and search")
            << QString("Food") << QString("e") << QList<qint64>{} << QList<qint64>{20, 21};
        // Coffee and Soap match neither the category nor the search and are shown because they are
        // in the cart. They keep their places in the list and are not moved to the front.
        QTest::newRow("the cart stays in view")
            << QString("Food") << QString("cake") << QList<qint64>{10, 30}
            << QList<qint64>{10, 21, 30};
        QTest::newRow("no match") << QString() << QString("milk") << QList<qint64>{}
                                  << QList<qint64>{};
    }
    void shownItems() {
        QFETCH(QString, category);
        QFETCH(QString, search);
        QFETCH(QList<qint64>, inCart);
        QFETCH(QList<qint64>, shown);
        SaleBuilderModel m({people(2), shopItems(), {}, {}, {}, {}});
        for (qint64 id : inCart) m.changeQuantity(id, 1);
        // A null category leaves the model as it starts, with no category set, which shows
        // everything.
        if (!category.isNull()) m.setCategory(category);
        m.setSearch(search);
        QCOMPARE(shownIds(m), shown);
    }

    void usageOrdersTheItemsStably() {
        // Items without an entry count as 0. Soap leads with 5; Tea and Cake tie at 2 and keep
        // their list order, as do the three items at 0.
        const QHash<qint64, qint64> counts{{30, 5}, {11, 2}, {21, 2}};
        SaleBuilderModel m({people(2), shopItems(), {}, {}, {}, {}});
        QCOMPARE(shownIds(m), (QList<qint64>{10, 11, 12, 20, 21, 30}));
        m.setUsage([&](qint64 id) { return counts.value(id, 0); });
        // Most sold first; equal counts in the server's order.
        QCOMPARE(shownIds(m), (QList<qint64>{30, 11, 21, 10, 12, 20}));
        // Searching keeps the order by sales: Cake with 2 comes before Coffee and Juice with none.
        m.setSearch("c");
        QCOMPARE(shownIds(m), (QList<qint64>{21, 10, 12}));
    }

    // The chips appear only when there are at least two categories to choose between; the names
    // are still collected when they stay hidden.
    void categoryChips_data() {
        QTest::addColumn<QList<QJsonObject>>("items");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<bool>("shown");
        QTest::newRow("first spelling wins, in order met")
            << shopItemRecords() << QStringList{"Drinks", "Food"} << true;
        // "Drinks" and "drinks " are one category under the first spelling, so there is nothing to
        // choose and no chips are shown.
        QTest::newRow("one category")
            << QList<QJsonObject>{item(1, "A", 1, "Drinks"), item(2, "B", 1, "drinks ")}
            << QStringList{"Drinks"} << false;
        // A category of spaces alone counts as none.
        QTest::newRow("none, or blank")
            << QList<QJsonObject>{item(1, "A", 1), item(2, "B", 1, "  ")} << QStringList{} << false;
        QTest::newRow("spelling trimmed")
            << QList<QJsonObject>{item(1, "A", 1, " Hair "), item(2, "B", 1, "Beard")}
            << QStringList{"Hair", "Beard"} << true;
    }
    void categoryChips() {
        QFETCH(QList<QJsonObject>, items);
        QFETCH(QStringList, chips);
        QFETCH(bool, shown);
        SaleBuilderModel m({people(2), catalogItemsOf(items), {}, {}, {}, {}});
        QCOMPARE(m.categories(), chips);
        QCOMPARE(m.showsCategories(), shown);
    }

    // Pins both sides of the limit: eight items show no search field, nine do.
    void searchFieldFromNineItems_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("search");
        QTest::newRow("8") << 8 << false;
        QTest::newRow("9") << 9 << true;
    }
    void searchFieldFromNineItems() {
        QFETCH(int, count);
        QFETCH(bool, search);
        QList<QJsonObject> items;
        for (int i = 0; i < count; ++i) items << item(i + 1, "I", 100);
        QCOMPARE(SaleBuilderModel({people(2), catalogItemsOf(items), {}, {}, {}, {}}).showsSearch(),
                 search);
    }

    // Suggestions need an amount paid and an empty cart, and the price must match exactly: 1500
    // finds items where 1501 finds none.
    void priceMatch_data() {
        QTest::addColumn<std::optional<qint64>>("paid");
        QTest::addColumn<QList<qint64>>("cart");
        QTest::addColumn<QList<qint64>>("suggested");
        QTest::newRow("no amount") << std::optional<qint64>() << QList<qint64>{} << QList<qint64>{};
        // Four items cost 1500 once Gum is added by the test; the last of them, 40, is cut off.
        QTest::newRow("at most three, server order")
            << std::optional<qint64>(1500) << QList<qint64>{} << QList<qint64>{11, 20, 30};
        QTest::newRow("one match")
            << std::optional<qint64>(6000) << QList<qint64>{} << QList<qint64>{21};
        QTest::newRow("gone once the cart has an item")
            << std::optional<qint64>(1500) << QList<qint64>{11} << QList<qint64>{};
        QTest::newRow("no item of that price")
            << std::optional<qint64>(1501) << QList<qint64>{} << QList<qint64>{};
    }
    void priceMatch() {
        QFETCH(std::optional<qint64>, paid);
        QFETCH(QList<qint64>, cart);
        QFETCH(QList<qint64>, suggested);
        // Sales counts do not reorder suggestions.
        SaleBuilderModel m({people(2),
                            shopItems() << catalogItemOf(item(40, "Gum", 1500)),
                            paid,
                            {},
                            {},
                            [](qint64 id) { return id == 30 ? 9 : 0; }});
        for (qint64 id : cart) m.changeQuantity(id, 1);
        QList<qint64> ids;
        for (int i : m.priceMatchSuggestions()) ids << m.items()[i].id;
        QCOMPARE(ids, suggested);
    }

    // Each pair sits on a boundary: 380 is the last width with two columns and 560 the last with
    // three.
    void columns_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("380") << 380 << 2;
        QTest::newRow("381") << 381 << 3;
        QTest::newRow("560") << 560 << 3;
        QTest::newRow("561") << 561 << 4;
    }
    void columns() {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(itemGridColumns(width), columns);
    }

    void restartForgetsEverything() {
        SaleBuilderModel m({people(2), shopItems(), {}, {}, {}, {}});
        m.tapPerson(2, t0);
        m.changeQuantity(10, 1);
        m.setCategory("Food");
        m.setSearch("b");
        // The new staff of one is chosen by the same rule as in a new model, so the person goes
        // from 2 to 1 and not to nobody.
        m.restart({people(1), shopItems(), {}, {}, {}, {}});
        QCOMPARE(m.person(), std::optional<qint64>(1));
        QVERIFY(m.cart().isEmpty());
        QVERIFY(!m.category());
        QVERIFY(m.search().isEmpty());
        // All six items show again; with the category Food and the search "b" still set, only some
        // of them would.
        QCOMPARE(m.shownItems().size(), 6);
        // The double tap starts over too.
        QVERIFY(!m.tapPerson(1, t0.addMSecs(10)));
    }
};

// The model needs no widgets, so this main runs without a GUI application and the test needs no
// display.
QTEST_GUILESS_MAIN(SaleBuilderModelTest)
#include "sale_builder_model_test.moc"
