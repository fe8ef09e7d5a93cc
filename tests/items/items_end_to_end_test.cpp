// The items against the real local server with its demo business, in the home shell: an item
// saved in the editor reaches the till's list after the shell's reload and leaves every list
// when deleted; the ready list adds items once; a cashier cannot write.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/secure_store.h"
#include "core/settings/settings_store.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "items/screens/item_editor_page.h"
#include "items/screens/ready_list_page.h"
#include "items/screens/registration.h"
#include "items/screens/services_tab.h"
#include "items_fixture.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/fresh_device.h"
#include "support/local_server_fixture.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"
#include "till/screens/registration.h"

using namespace zamo;
using test::shown;

namespace {

// Runs the home shell, the item editor and the ready list against a local server that starts anew
// with demo data for each test. init() sets up storage, screens, server and owner session in that
// order, and openShell() then puts the home page into nav_. The tests act through the pages and
// check the result in the shell's own list, over the API and, for a delete, in the database. The
// last test swaps the owner's session for a cashier's and talks to the API alone.
bool listed(const QJsonValue& list, const QString& name) {
    for (const QJsonValue& v : list.toArray())
        if (v.toObject()["name"].toString() == name) return true;
    return false;
}

}  // namespace

class ItemsEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A static setting, so one call before the first test holds for them all.
    void initTestCase() { Navigator::setTransitionsEnabled(false); }
    void init() {
        sandbox_ = test::freshDevice();
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        setAppLanguage("en");
        // The table of screens outlives a test, so it is emptied before the till and the items
        // register theirs again.
        screens() = Screens{};
        registerTillScreens();
        registerItemsScreens();
        // On failure this macro leaves init() at once, so no sign-in is tried on a server that did
        // not start.
        QVERIFY2(server_.start({.demo = true, .listen = true}), qPrintable(server_.error()));
        shop_ = test::signInDemoOwner(server_, {.displayName = QStringLiteral("Abebe")});
    }
    // Takes things down in reverse: the navigator with its pages while the server still runs, then
    // the server, and the sandbox last.
    void cleanup() {
        nav_.reset();
        server_.stop();
        screens() = Screens{};
        sandbox_.reset();
    }

    // Follows one item by its name: typed into the editor, seen in the till and in the stored
    // record, deleted, and gone from the lists.
    void anItemFromTheEditorReachesTheTillAndLeavesWhenDeleted() {
        OwnerHome* home = openShell();
        // The services section lists the shop's items.
        home->openSection(AppSection::Services);
        ServicesTab* tab = nullptr;
        // The assignment sits inside the macro so that each poll looks the tab up again; the
        // second pair of parentheses marks it as meant.
        QTRY_VERIFY((tab = shown<ServicesTab>(nav_.get(), "servicesTab")));
        QTRY_VERIFY(!tab->serviceList().isEmpty());

        auto* editor = new ItemEditorPage(std::nullopt, {"Care products"});
        nav_->push(editor);
        QTest::keyClicks(editor->findChild<QLineEdit*>("itemName"), "Beard balm");
        QTest::keyClicks(editor->findChild<QLineEdit*>("itemPrice"), "1,250.50");
        editor->findChild<QCheckBox*>("itemCountStock")->setChecked(true);
        QTest::keyClicks(editor->findChild<QLineEdit*>("itemStock"), "3");
        QVERIFY(test::wait(editor->saveItemEditor(true)));

        // Reads the shell's list afresh at each call, which lets the polling checks below use it.
        // An empty object stands for "not there".
        const auto inTill = [home] {
            for (const QJsonObject& s : home->services())
                if (s["name"].toString() == "Beard balm") return s;
            return QJsonObject();
        };
        // The test does not ask for a reload: the shell has to do that by itself after the save,
        // so the list is polled for up to 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(!inTill().isEmpty(), 5000);
        // The typed 1,250.50 loses its comma and is kept in hundredths: 1250.50 × 100 = 125050.
        QCOMPARE(inTill()["price_santim"].toInteger(), 125050);
        QJsonObject stored;
        for (const QJsonValue& v : test::wait(api().apiGet("/store/items")).toArray())
            if (v.toObject()["name"].toString() == "Beard balm") stored = v.toObject();
        QCOMPARE(stored["stock"].toInt(), 3);
        QCOMPARE(stored["online"].toBool(), true);

        // Given a stored record in place of nullopt, the page edits that item, so it can be
        // deleted from here.
        auto* again = new ItemEditorPage(stored, {});
        nav_->push(again);
        // The click returns while the question is still open; the delete goes on once confirmOk is
        // pressed.
        again->findChild<QAbstractButton*>("itemEditorDelete")->click();
        QPushButton* yes = nullptr;
        QTRY_VERIFY((yes = shown<QPushButton>(nav_.get(), "confirmOk")));
        yes->click();
        // The pointer is just compared, not followed, as the page may be gone by now.
        QTRY_VERIFY(nav_->current() != again);
        QTRY_VERIFY_WITH_TIMEOUT(inTill().isEmpty(), 5000);
        QVERIFY(!listed(test::wait(api().apiGet("/services")), "Beard balm"));
        QVERIFY(!listed(test::wait(api().apiGet("/store/items")), "Beard balm"));
        // The delete keeps the row and sets deleted_at, so the lists must leave it out while the
        // table still holds exactly one.
        QCOMPARE(server_->db()
                     .scalar("SELECT COUNT(*) FROM items WHERE name = 'Beard balm' AND "
                             "deleted_at IS NOT NULL")
                     .toInt(),
                 1);
    }

    void theReadyListAddsItemsOnce() {
        openShell();
        auto* page = new ReadyListPage;
        nav_->push(page);
        QTRY_VERIFY(page->state().reply.has_value());
        QCOMPARE(page->state().businessType, std::optional<QString>("barbershop"));
        QList<QString> names;
        // Takes the first three rows that can be ticked and have no variants, so that each tick
        // stands for one item and the count of 3 below is exact.
        for (int i = 0; i < page->state().rows.size() && names.size() < 3; ++i) {
            const ReadyRow& row = page->state().rows[i];
            if (!isSelectable(row) || !row.variants.isEmpty()) continue;
            page->setRowTicked(i, true);
            names << readyItemName(row.item, page->state().nameMode);
        }
        QCOMPARE(names.size(), 3);
        // Taken before the adding, so that the repeat below can send the same entries again.
        const QJsonArray entries = readyEntries(page->state(), appLanguage()).services;
        test::wait(page->addReadyListItems());
        QCOMPARE(page->result(), std::optional<int>(3));
        const QJsonValue services = test::wait(api().apiGet("/services"));
        for (const QString& name : names) QVERIFY2(listed(services, name), qPrintable(name));
        // A repeat after a lost reply adds nothing.
        const QJsonValue repeat =
            test::wait(api().apiPost("/services/bulk", QJsonObject{{"services", entries}}));
        // The reply lists what was added, and names the shop already has are not added again.
        QCOMPARE(repeat.toArray().size(), 0);
        // The next list shows them as had.
        auto* next = new ReadyListPage;
        nav_->push(next);
        QTRY_VERIFY(next->state().reply.has_value());
        int had = 0;
        // Each true counts as 1: a row is counted when its name was added above and it can no
        // longer be ticked.
        for (const ReadyRow& row : next->state().rows)
            had += names.contains(readyItemName(row.item, next->state().nameMode)) &&
                   !isSelectable(row);
        QCOMPARE(had, 3);
    }

    // Calls the API directly, because it is the server that must refuse, whatever the screens
    // offer a cashier.
    void aCashiersWritesAreRefused() {
        const qint64 cashier =
            server_->db()
                .scalar("SELECT id FROM employees WHERE shop_id = ? AND role = 'cashier'", {shop_})
                .toLongLong();
        api().signInOnline({.token = server_->issueToken("staff", cashier, shop_, "cashier"),
                            .role = QStringLiteral("cashier"),
                            .shopId = shop_});
        // Turns a call into a status number: an ApiError gives its own, and a call that does not
        // throw counts as 200. The task is taken by value and moved on, since it cannot be copied.
        const auto status = [](QCoro::Task<QJsonValue> call) {
            try {
                test::wait(std::move(call));
            } catch (const ApiError& e) {
                return e.status;
            }
            return 200;
        };
        QCOMPARE(
            status(api().apiPost("/services", QJsonObject{{"name", "Tea"}, {"price_santim", 100}})),
            403);
        // Even an empty list is refused, so the answer depends on the role and not on what is
        // sent.
        QCOMPARE(status(api().apiPost("/services/bulk", QJsonObject{{"services", QJsonArray{}}})),
                 403);
        QCOMPARE(status(api().apiPatch("/store/items/1", QJsonObject{{"online", false}})), 403);
        QCOMPARE(status(api().apiDelete("/services/1")), 403);
    }

private:
    OwnerHome* openShell() {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(900, 1200);
        auto* home = new OwnerHome;
        nav_->push(home);
        nav_->show();
        // The macro holds a bare return, which does not compile in a function that returns a
        // pointer; the lambda gives it a void body. After a timeout the failure is recorded and
        // home is still returned.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!home->services().isEmpty(), 5000); }();
        return home;
    }

    // Members are destroyed from the last to the first, so this order also ends with the navigator
    // before the server and the server before the sandbox.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    test::LocalServerFixture server_;
    std::unique_ptr<Navigator> nav_;
    qint64 shop_ = 0;
};

QTEST_MAIN(ItemsEndToEndTest)
#include "items_end_to_end_test.moc"
