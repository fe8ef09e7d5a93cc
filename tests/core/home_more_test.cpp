// The More menu (its groups by user and business type, the daily-work order,
// the counts and the columns) and the business switcher sheet.
#include <QAbstractButton>
#include <QAccessible>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/shell/home/business_switcher.h"
#include "core/shell/home/home_nav_bar.h"
#include "core/shell/home/more_menu.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/home/section_page.h"
#include "core/shell/home/shop_title_button.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/ui/message_bar.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/settings_sandbox.h"
#include "support/stand_in.h"

using namespace zamo;
using test::FakeReply;
using test::StandIn;

namespace {

// Checks the More menu first as plain data, built by moreMenuGroups() from a context, and then as
// tiles in a running shell, followed by the business switcher. The data cases need no window. The
// others register any special server answer first, then call open() to build the shell, and the
// switcher cases go on with openSwitcher(), which taps the shop title. Sign-in, settings and the
// table of screens are shared by the whole process, so init() sets them up anew before each case.
// Shell loads run in the event loop, which is why results are mostly awaited instead of read at
// once.
MoreMenuContext contextFor(const QString& role, const QString& vertical) {
    MoreMenuContext c;
    c.role = role;
    c.vertical = vertical;
    c.itemsWord = QStringLiteral("Services");
    // Accepts each tile, so a case sees the full menu for its role and vertical unless it puts in
    // a stricter test of its own.
    c.available = [](const MoreTile&) { return true; };
    return c;
}

// Keeps the order of the tiles, so comparing the result checks the order as well as the choice of
// tiles.
QStringList idsOf(const MoreGroup& group) {
    QStringList out;
    for (const MoreTile& t : group.tiles) out << t.id;
    return out;
}

QStringList titlesOf(const QList<MoreGroup>& groups) {
    QStringList out;
    for (const MoreGroup& g : groups) out << g.title;
    return out;
}

// Gives an empty string when no group has the tile. countsAndVisits relies on this to tell that
// the support tile is absent.
QString labelOf(const QList<MoreGroup>& groups, const QString& id) {
    for (const MoreGroup& g : groups)
        for (const MoreTile& t : g.tiles)
            if (t.id == id) return t.label;
    return {};
}

}  // namespace

class HomeMoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this once, before the first case; the setting is static and so holds for the
    // cases that follow.
    void initTestCase() { Navigator::setTransitionsEnabled(false); }

    // QTest calls this before each case and again before each data row, so the answers one row
    // registers on its server never reach the next.
    void init() {
        // cleanup() does not touch the sandbox, so the one of the previous case lives until this
        // assignment, which makes the new one before it destroys the old.
        sandbox_ = test::freshDevice();
        setAppLanguage("en");
        ShellPolling::setDefaultIntervals({});
        server_ = std::make_unique<test::FakeServer>();
        // No case here runs an attempt out of time (the unreachable server refuses at once): a
        // limit far above any load keeps a slow answer from being taken again, which would
        // double the counted loads, or from failing the shop's load.
        test::signInOwner(*server_, std::chrono::seconds(10));
        // A default that a case can replace by registering the path again before open(), as
        // moreTabOfRetailAndServiceOwners does to get another vertical.
        server_->on(
            "GET", "/shop",
            FakeReply::json(200, QJsonObject{{"name", "Demo"}, {"vertical", "barbershop"}}));
        // These paths answer with a list and those in the next loop with an object; a new path
        // belongs in the loop that has its shape.
        for (const char* path : {"/employees", "/services", "/inbox", "/accounts/unknown"})
            server_->on("GET", path, FakeReply::json(200, QJsonArray{}));
        for (const char* path : {"/bookings/latest", "/orders/latest", "/notices/count",
                                 "/support/status", "/app/version", "/inbox/hints"})
            server_->on("GET", path, FakeReply::json(200, QJsonObject{}));
        // The two businesses differ on purpose in what the rows can tell: the first is current and
        // has an address, the second is neither current nor has one.
        server_->on("GET", "/auth/owner/shops",
                    FakeReply::json(200, QJsonArray{QJsonObject{{"id", 1},
                                                                {"name", "Demo"},
                                                                {"address", "Bole"},
                                                                {"vertical", "barbershop"},
                                                                {"current", true}},
                                                    QJsonObject{{"id", 2},
                                                                {"name", "Demo Café"},
                                                                {"vertical", "cafe"},
                                                                {"current", false}}}));
        registerStandIns();
    }

    void cleanup() {
        nav_.reset();
        server_.reset();
        screens() = Screens{};
    }

    // --- the groups -------------------------------------------------------------

    void groupsByUser_data() {
        // Titles are compared for the whole menu, but tiles just for the first and last group; a
        // change in Money or Team tiles does not show here.
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("vertical");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("last");
        QTest::newRow("barbershop owner: bookings first")
            << "owner"
            << "barbershop" << QStringList{"Daily work", "Money", "Team", "Setup"}
            << QStringList{"today", "review", "bookings", "customers", "credit", "orders"}
            << QStringList{"store",    "online",     "smsPhone", "telegram",
                           "settings", "appearance", "help",     "support"};
        // Same groups as the barbershop, with bookings and credit trading places: credit is third
        // here and bookings fifth.
        QTest::newRow("café owner: credit first")
            << "owner"
            << "cafe" << QStringList{"Daily work", "Money", "Team", "Setup"}
            << QStringList{"today", "review", "credit", "customers", "bookings", "orders"}
            << QStringList{"store",    "online",     "smsPhone", "telegram",
                           "settings", "appearance", "help",     "support"};
        // A cashier has no "today" or "review" tile and no Money, Team or Setup group. Credit
        // comes before bookings here as well, so the vertical orders the daily work for this role
        // too.
        QTest::newRow("supermarket cashier")
            << "cashier"
            << "supermarket" << QStringList{"Daily work", "Other"}
            << QStringList{"credit", "customers", "bookings", "orders"}
            << QStringList{"schedule", "appearance", "help"};
        // The role is still "owner"; it is the vertical that brings the separate selling menu with
        // its two groups.
        QTest::newRow("seller") << "owner"
                                << "seller" << QStringList{"My selling", "Setup"}
                                << QStringList{"market", "customers", "reports", "expenses"}
                                << QStringList{"smsPhone",   "telegram", "settings",
                                               "appearance", "help",     "support"};
    }
    void groupsByUser() {
        QFETCH(QString, role);
        QFETCH(QString, vertical);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, first);
        QFETCH(QStringList, last);
        const QList<MoreGroup> groups = moreMenuGroups(contextFor(role, vertical));
        // A mismatch here leaves the case, so first() and last() below are not reached with an
        // empty list.
        QCOMPARE(titlesOf(groups), titles);
        QCOMPARE(idsOf(groups.first()), first);
        QCOMPARE(idsOf(groups.last()), last);
    }

    void countsAndVisits_data() {
        QTest::addColumn<int>("orders");
        QTest::addColumn<int>("unread");
        QTest::addColumn<bool>("visit");
        QTest::addColumn<QString>("ordersLabel");
        QTest::addColumn<QString>("supportLabel");
        // A count of zero adds nothing to the label: "Online orders", not "Online orders (0)".
        QTest::newRow("nothing open") << 0 << 0 << false << "Online orders"
                                      << "Zamo support";
        QTest::newRow("three open orders, news from support")
            << 3 << 2 << false << "Online orders (3)"
            << "Zamo support (2)";
        // Four unread messages are set on purpose: during a visit the tile stays away even with
        // news waiting, and labelOf() then gives the empty label. The orders count is not
        // affected.
        QTest::newRow("a support visit has no support tile")
            << 1 << 4 << true << "Online orders (1)"
            << "";
    }
    void countsAndVisits() {
        QFETCH(int, orders);
        QFETCH(int, unread);
        QFETCH(bool, visit);
        QFETCH(QString, ordersLabel);
        QFETCH(QString, supportLabel);
        MoreMenuContext c = contextFor("owner", "barbershop");
        c.ordersBadge = orders;
        c.supportUnread = unread;
        c.supportVisit = visit;
        const QList<MoreGroup> groups = moreMenuGroups(c);
        QCOMPARE(labelOf(groups, "orders"), ordersLabel);
        QCOMPARE(labelOf(groups, "support"), supportLabel);
        // The second half of this label is the context's itemsWord, which contextFor() sets to
        // "Services".
        QCOMPARE(labelOf(groups, "staff"), QString("Staff & Services"));
    }

    void tilesWithoutAScreenAreLeftOut() {
        MoreMenuContext c = contextFor("owner", "barbershop");
        const QStringList missing{"expenses", "payroll", "reports", "staff"};
        // Holds `missing` by reference, so the context must not be used after this case returns.
        c.available = [&missing](const MoreTile& t) { return !missing.contains(t.id); };
        const QList<MoreGroup> groups = moreMenuGroups(c);
        // Money has nothing left, so its heading goes too.
        QCOMPARE(titlesOf(groups), QStringList({"Daily work", "Team", "Setup"}));
        // With Money gone, Team moves up from index 2 to index 1, and of its tiles only the
        // schedule is left.
        QCOMPARE(idsOf(groups[1]), QStringList{"schedule"});
    }

    void columns_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The step lies between 520 and 521: a width of 520 still gives three columns, one more
        // gives four. The widths 600 and 500 return in the on-screen case below.
        QTest::newRow("600") << 600 << 4;
        QTest::newRow("521") << 521 << 4;
        QTest::newRow("520") << 520 << 3;
        QTest::newRow("500") << 500 << 3;
    }
    void columns() {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(moreMenuColumns(width), columns);
    }

    // --- the More tab on screen ---------------------------------------------------

    void moreTabOfRetailAndServiceOwners_data() {
        QTest::addColumn<QString>("vertical");
        QTest::addColumn<int>("width");
        // The third tile is where the verticals differ: credit for the supermarket, bookings for
        // the barbershop. It shows that the shop's vertical reached the menu.
        QTest::addColumn<QString>("thirdTile");
        QTest::addColumn<int>("columns");
        QTest::newRow("supermarket at 600") << "supermarket" << 600 << "tile-credit" << 4;
        QTest::newRow("barbershop at 500") << "barbershop" << 500 << "tile-bookings" << 3;
    }
    void moreTabOfRetailAndServiceOwners() {
        QFETCH(QString, vertical);
        QFETCH(int, width);
        QFETCH(QString, thirdTile);
        QFETCH(int, columns);
        server_->on("GET", "/shop",
                    FakeReply::json(200, QJsonObject{{"name", "Demo"}, {"vertical", vertical}}));
        OwnerHome* home = open(width, 760);
        // The order of the tiles depends on the vertical, so the tab is opened only once the
        // answer from /shop has reached the sign-in.
        QTRY_COMPARE(api().signIn().vertical, vertical);
        // More is the last tab, so its index is taken from the number of tabs and holds when that
        // number changes.
        home->selectTab(int(home->tabs().size()) - 1);
        auto* menu = home->findChild<MoreMenu*>("moreMenu");
        QVERIFY(menu);
        QTRY_COMPARE(menu->columns(), columns);
        QTRY_VERIFY(menu->findChild<QWidget*>(thirdTile));
        // The tiles of Daily work sit in rows of `columns`, in the group's order.
        const QStringList daily = idsOf(menu->groups().first());
        // Ties the menu's data to the screen: the third id of the group must be the tile that was
        // just found by its object name.
        QCOMPARE("tile-" + daily[2], thirdTile);
        QList<QWidget*> tiles;
        for (const QString& id : daily) tiles << menu->findChild<QWidget*>("tile-" + id);
        // Positions mean nothing before the layout has run, so wait until the first tile is
        // visible and has a width.
        QTRY_VERIFY(tiles[0]->isVisible() && tiles[0]->width() > 0);
        // Compares each tile with the first one. With 4 columns, tiles 1 to 3 must share its y and
        // tile 4 must not; with 3 columns, tile 3 already starts the second row.
        for (int i = 1; i < tiles.size(); ++i) {
            const bool sameRow = i < columns;
            QCOMPARE(tiles[i]->y() == tiles[0]->y(), sameRow);
        }
        QVERIFY(tiles[1]->x() > tiles[0]->x());
        QVERIFY(qAbs(tiles[1]->width() - tiles[0]->width()) <= 1);  // equal but for rounding

        QTest::mouseClick(menu->findChild<QWidget*>("tile-customers"), Qt::LeftButton);
        auto* page = qobject_cast<SectionPage*>(nav_->current());
        QVERIFY(page);
        QCOMPARE(page->title(), QString("Customers"));
    }

    // --- the business switcher ----------------------------------------------------

    void switcherRowsTellTheCurrentBusinessAndTheAddress() {
        OwnerHome* home = open();
        BusinessSwitcherSheet* sheet = openSwitcher(home);
        QVERIFY(sheet);
        // Reads the rows through the accessibility interface, so the case checks what a screen
        // reader is told and not how the row is painted.
        auto told = [&](const char* row, QAccessible::Text what) {
            return QAccessible::queryAccessibleInterface(sheet->findChild<QAbstractButton*>(row))
                ->text(what);
        };
        QCOMPARE(told("shop-1", QAccessible::Name), QStringLiteral("Demo"));
        // The current mark and the address are joined into one description. The second business
        // has neither, so its description must be empty and not a lone comma.
        QCOMPARE(told("shop-1", QAccessible::Description),
                 QStringLiteral("Current business, Bole"));
        QCOMPARE(told("shop-2", QAccessible::Name), QStringLiteral("Demo Café"));
        QCOMPARE(told("shop-2", QAccessible::Description), QString());
    }

    void tappingTheCurrentBusinessChangesNothing() {
        OwnerHome* home = open();
        BusinessSwitcherSheet* sheet = openSwitcher(home);
        QVERIFY(sheet);
        QVERIFY(sheet->findChild<QAbstractButton*>("shop-2"));
        QVERIFY(sheet->findChild<QAbstractButton*>("addBusiness"));
        QTest::mouseClick(sheet->findChild<QAbstractButton*>("shop-1"), Qt::LeftButton);
        // Accepts both ways a sheet can go: already deleted, or still there but hidden.
        QTRY_VERIFY(!home->findChild<BusinessSwitcherSheet*>() ||
                    !home->findChild<BusinessSwitcherSheet*>()->isVisible());
        // Gives a request sent by mistake time to arrive; without the wait, a count of zero would
        // prove little.
        QTest::qWait(50);
        QCOMPARE(server_->count("POST", "/auth/owner/switch"), 0);
        QCOMPARE(nav_->current(), home);
    }

    void unreachableServerLeavesTheHeadingAndTheAddRow() {
        OwnerHome* home = open();
        // The shell is already built, so it is the loading of the businesses that meets a dead
        // server. The sheet must open all the same, and it gets 8 seconds for that instead of the
        // usual 3.
        server_->stopListening();
        BusinessSwitcherSheet* sheet = openSwitcher(home, 8000);
        QCOMPARE(sheet->findChild<QLabel*>("switcherHeading")->text(), QString("My businesses"));
        QStringList rows;
        // Collects the names of all the buttons in the sheet, so a leftover business row or any
        // other extra button fails the comparison.
        for (auto* b : sheet->findChildren<QAbstractButton*>()) rows << b->objectName();
        QCOMPARE(rows, QStringList{"addBusiness"});
    }

    void switchingOpensAFreshShellForTheOtherBusiness() {
        // A cached shop without a name: the name read at the end of the case must therefore have
        // been written after this point.
        SettingsStore::shared().setJson(keys::shopCache, QJsonObject{{"shop", QJsonObject{}}});
        // Only the switch gets a new answer. The path /shop still names the shop "Demo", which is
        // why the fresh shell's copy is expected to say "Demo" and not "Demo Café".
        server_->on("POST", "/auth/owner/switch",
                    FakeReply::json(
                        200, QJsonObject{{"token", "t2"}, {"shop_id", 2}, {"vertical", "cafe"}}));
        OwnerHome* home = open();
        // Turns null when the shell is deleted, which the plain pointer cannot tell. After the
        // switch, `home` serves only as an address to compare with.
        QPointer<OwnerHome> old(home);
        BusinessSwitcherSheet* sheet = openSwitcher(home);
        QTest::mouseClick(sheet->findChild<QAbstractButton*>("shop-2"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<OwnerHome*>(nav_->current()) && nav_->current() != home);
        // The new shell takes the place of the old one; a depth of 2 would mean it was pushed on
        // top, with the other business still underneath.
        QCOMPARE(nav_->depth(), 1);
        // Awaited, because the deletion may come some turns of the event loop after the new shell
        // is shown.
        QTRY_VERIFY(!old);
        bool sent = false;
        // The whole body is compared, so an additional field fails too. If no such request was
        // made, `sent` stays false.
        for (const auto& r : server_->requests())
            if (r.path == "/auth/owner/switch")
                sent = r.json().toObject() == QJsonObject{{"shop_id", 2}};
        QVERIFY(sent);
        // The fallback 0 matches no shop here, so a missing id fails the comparison like a wrong
        // one.
        QCOMPARE(api().signIn().shopId.value_or(0), 2);
        QCOMPARE(api().signIn().token.value_or(""), QString("t2"));
        // The new shop must also be in the stored settings, not just in the sign-in held in
        // memory.
        QCOMPARE(SettingsStore::shared().numberOr(keys::shopId, 0), 2);
        // The copy of the business left behind is gone; the fresh shell writes its own.
        QTRY_COMPARE(SettingsStore::shared()
                         .json(keys::shopCache)
                         .value_or(QJsonObject{})
                         .toObject()["shop"]
                         .toObject()["name"]
                         .toString(),
                     QString("Demo"));
    }

    void aRefusedSwitchKeepsTheBusiness() {
        // The text in "detail" must reach the owner word for word, as the message bar check below
        // shows.
        server_->on("POST", "/auth/owner/switch",
                    FakeReply::json(403, QJsonObject{{"detail", "This business is not yours"}}));
        OwnerHome* home = open();
        BusinessSwitcherSheet* sheet = openSwitcher(home);
        QTest::mouseClick(sheet->findChild<QAbstractButton*>("shop-2"), Qt::LeftButton);
        QTRY_VERIFY(MessageBarHost::existing(home) && MessageBarHost::existing(home)->currentBar());
        QCOMPARE(MessageBarHost::existing(home)->currentBar()->text(),
                 QString("This business is not yours"));
        // The same shell is still on top and the sign-in still names shop 1, so a refusal changes
        // nothing halfway.
        QCOMPARE(nav_->current(), home);
        QCOMPARE(api().signIn().shopId.value_or(0), 1);
    }

    // A second tap on the title while the businesses load opens no second sheet, so no
    // second switch can follow; once the sheet is closed, the title opens it again.
    void theSwitcherOpensOnceAtATime() {
        // The delay of 300 ms keeps the first load running while both taps arrive; with an instant
        // answer the sheet could be open before the second tap.
        server_->on("GET", "/auth/owner/shops",
                    FakeReply::json(200, QJsonArray{QJsonObject{{"id", 1}, {"current", true}}})
                        .withDelay(300));
        OwnerHome* home = open();
        auto* titleButton = home->findChild<QAbstractButton*>("shopTitle");
        QTest::mouseClick(titleButton, Qt::LeftButton);
        QTest::mouseClick(titleButton, Qt::LeftButton);
        QTRY_VERIFY(home->findChild<BusinessSwitcherSheet*>());
        // Longer than the delay of 300 ms, so a second load, had one begun, would have had time to
        // bring its sheet.
        QTest::qWait(400);
        QCOMPARE(home->findChildren<BusinessSwitcherSheet*>().size(), 1);
        // One request for two taps: the second tap is dropped before it reaches the server, not
        // merely kept from showing a sheet.
        QCOMPARE(server_->count("GET", "/auth/owner/shops"), 1);

        home->findChild<BusinessSwitcherSheet*>()->reject();
        // Waits until the sheet is deleted, not just hidden, since openSwitcher() looks sheets up
        // by type and could otherwise find the old one.
        QTRY_VERIFY(home->findChildren<BusinessSwitcherSheet*>().isEmpty());
        QVERIFY(openSwitcher(home));
        // The list is loaded again for the new sheet instead of being kept from the first one.
        QCOMPARE(server_->count("GET", "/auth/owner/shops"), 2);
    }

    // A reply the till cannot read is told in a plain sentence, not the parser's words.
    void anUnreadableSwitchReplyKeepsTheBusiness() {
        // The status says success, so the failure appears only when the body is read. That is a
        // different path from the refusal with 403, yet it must end the same way: a message, the
        // same shell and shop 1.
        server_->on("POST", "/auth/owner/switch", FakeReply::raw(200, "<html>busy</html>"));
        OwnerHome* home = open();
        BusinessSwitcherSheet* sheet = openSwitcher(home);
        QTest::mouseClick(sheet->findChild<QAbstractButton*>("shop-2"), Qt::LeftButton);
        QTRY_VERIFY(MessageBarHost::existing(home) && MessageBarHost::existing(home)->currentBar());
        QCOMPARE(MessageBarHost::existing(home)->currentBar()->text(),
                 QString("The server sent an answer this app cannot read. Try again in a moment."));
        QCOMPARE(nav_->current(), home);
        QCOMPARE(api().signIn().shopId.value_or(0), 1);
    }

    void theAddRowOpensTheWizard() {
        OwnerHome* home = open();
        BusinessSwitcherSheet* sheet = openSwitcher(home);
        QTest::mouseClick(sheet->findChild<QAbstractButton*>("addBusiness"), Qt::LeftButton);
        QTRY_COMPARE(nav_->current()->objectName(), QString("wizard"));
        // The wizard lies on top of the shell, so the owner can go back to it, unlike a switch,
        // which leaves a depth of 1.
        QCOMPARE(nav_->depth(), 2);
    }

private:
    void registerStandIns() {
        Screens& s = screens();
        s.tillLogin = [] { return new StandIn("tillLogin"); };
        s.inboxTab = [](HomeContext&) { return new StandIn("inbox"); };
        s.newSaleTab = [](HomeContext&) { return new StandIn("newSale"); };
        s.todayTab = [](HomeContext&) { return new StandIn("today"); };
        s.storeTab = [](HomeContext&, int tab) {
            return new StandIn(QString("store-%1").arg(tab));
        };
        s.addBusinessWizard = [] { return new StandIn("wizard"); };
        for (const char* name : {"review", "customers", "bookings", "credit"}) {
            const QString key = QString::fromLatin1(name);
            // The name is captured by value, because the factory is called long after this turn of
            // the loop has ended.
            s.sections[*appSectionFromName(key)] = [key](HomeContext&) { return new StandIn(key); };
        }
    }

    // Returns as soon as the shell is shown, without waiting for its loads, so callers wait for
    // the data they need. The navigator owns the shell: the pointer is valid until the shell is
    // replaced or nav_ is reset.
    OwnerHome* open(int width = 800, int height = 700) {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(width, height);
        auto* home = new OwnerHome;
        nav_->push(home);
        nav_->show();
        return home;
    }

    // Taps the title and waits for a visible sheet, which stays owned by the shell. On a timeout
    // it records a failure and returns null; qFail() does not end the calling case by itself.
    BusinessSwitcherSheet* openSwitcher(OwnerHome* home, int timeout = 3000) {
        QTest::mouseClick(home->findChild<QAbstractButton*>("shopTitle"), Qt::LeftButton);
        BusinessSwitcherSheet* sheet = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                return (sheet = home->findChild<BusinessSwitcherSheet*>()) && sheet->isVisible();
            },
            timeout);
        if (!shown) QTest::qFail("the switcher did not open", __FILE__, __LINE__);
        return shown ? sheet : nullptr;
    }

    // Members are destroyed from the last to the first, so the shell goes before the server and
    // the sandbox goes last, in keeping with the order in cleanup().
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<Navigator> nav_;
};

QTEST_MAIN(HomeMoreTest)
#include "home_more_test.moc"
