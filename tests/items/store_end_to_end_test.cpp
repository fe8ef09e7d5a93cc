// The owner's first steps in the Store and Services, against the real local server with its
// demo business and every screen library linked as in the app: an existing item opened and
// left with Back, its price changed and saved, and the list painted after each return; a new
// item's editor left with Back and the shell then torn down as at the end of a shift; Home's
// "Check the price of N items" opening the Services tab, which groups the services by
// category, with a second category added.
#include <QAbstractButton>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/secure_store.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/ui/app_card.h"
#include "core/ui/theme_label.h"
#include "items/screens/item_editor_page.h"
#include "items/screens/items_list_page.h"
#include "items/screens/registration.h"
#include "items/screens/services_tab.h"
#include "items_fixture.h"
#include "money/screens/registration.h"
#include "server/local_server.h"
#include "signin/screens/registration.h"
#include "support/fresh_device.h"
#include "support/local_server_fixture.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"
#include "till/screens/registration.h"

using namespace zamo;
using test::shown;

namespace {

QJsonValue call(QCoro::Task<QJsonValue> task) {
    return test::wait(std::move(task));
}

}  // namespace

class StoreEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Navigator::setTransitionsEnabled(false); }
    void init() {
        sandbox_ = test::freshDevice();
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        setAppLanguage("en");
        screens() = Screens{};
        registerSigninScreens();
        registerTillScreens();
        registerItemsScreens();
        registerMoneyScreens();
        QVERIFY2(server_.start({.demo = true, .listen = true}), qPrintable(server_.error()));
        shop_ = test::signInDemoOwner(server_, {.displayName = QStringLiteral("Abebe")});
    }
    void cleanup() {
        nav_.reset();
        server_.stop();
        screens() = Screens{};
        sandbox_.reset();
    }

    // Back from an existing item, three times, then its price changed and saved: the list
    // loads again each time, paints every tile, and shows the new price the server keeps.
    void anExistingItemLeftWithBackAndSaved() {
        ItemsListPage* list = openStore();
        QVERIFY(list);
        const ItemRecord first = list->items().first();
        const qint64 id = first.value("id").toInteger();
        for (int round = 0; round < 3; ++round) {
            list->openItemEditor(list->items().first());
            ItemEditorPage* editor = nullptr;
            QTRY_VERIFY((editor = qobject_cast<ItemEditorPage*>(nav_->current())));
            QTest::mouseClick(editor->findChild<QAbstractButton*>("itemEditorBack"),
                              Qt::LeftButton);
            QTRY_COMPARE(nav_->current(), static_cast<QWidget*>(home_));
            QTRY_VERIFY(list->loaded());
            list->view()->grab();  // every tile painted, its photo address read
        }

        list->openItemEditor(list->items().first());
        ItemEditorPage* editor = nullptr;
        QTRY_VERIFY((editor = qobject_cast<ItemEditorPage*>(nav_->current())));
        auto* price = editor->findChild<QLineEdit*>("itemPrice");
        price->selectAll();
        QTest::keyClicks(price, "777");
        QVERIFY(test::wait(editor->saveItemEditor(true)));
        QTRY_COMPARE(nav_->current(), static_cast<QWidget*>(home_));
        QTRY_VERIFY(list->loaded() &&
                    list->items().first().value("price_santim").toInteger() == 77700);
        list->view()->grab();
        QJsonObject stored;
        for (const QJsonValue& v : call(api().apiGet("/store/items")).toArray())
            if (v.toObject()["id"].toInteger() == id) stored = v.toObject();
        QCOMPARE(stored["price_santim"].toInteger(), qint64(77700));
    }

    // "Add item", Back, then the shell goes as at the end of a shift: the list page and what
    // the editor's opener held are freed once each.
    void aNewItemLeftWithBackThenTheShellTornDown() {
        ItemsListPage* list = openStore();
        QVERIFY(list);
        QTest::mouseClick(list->findChild<QAbstractButton*>("itemsAdd"), Qt::LeftButton);
        ItemEditorPage* editor = nullptr;
        QTRY_VERIFY((editor = qobject_cast<ItemEditorPage*>(nav_->current())));
        QTest::mouseClick(editor->findChild<QAbstractButton*>("itemEditorBack"), Qt::LeftButton);
        QTRY_COMPARE(nav_->current(), static_cast<QWidget*>(home_));
        QTRY_VERIFY(list->loaded());
        QPointer<ItemsListPage> gone(list);
        nav_.reset();
        QVERIFY(!gone);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The dashboard's set-up step leads to the Services tab, whose services stand under their
    // categories; a service with a new category makes a group of its own.
    void checkThePricesOpensTheServicesGroupedByCategory() {
        openShell();
        AppCard* step = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((step = setupStep("Check the price of ")), 8000);
        QTest::mouseClick(step, Qt::LeftButton);
        ServicesTab* tab = nullptr;
        QTRY_VERIFY((tab = shown<ServicesTab>(nav_.get(), "servicesTab")));
        QTRY_VERIFY(!tab->serviceList().isEmpty());
        const QStringList before = groupHeaders(tab);
        QVERIFY(!before.isEmpty());

        call(api().apiPost(
            "/services",
            QJsonObject{{"name", "Henna"}, {"price_santim", 25000}, {"category", "Bridal"}}));
        const int services = int(tab->serviceList().size());
        test::wait(tab->loadTeamSetup());
        QTRY_COMPARE(int(tab->serviceList().size()), services + 1);
        QTRY_COMPARE(groupHeaders(tab), before + QStringList{"BRIDAL"});
    }

private:
    void openShell() {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(900, 1400);
        home_ = new OwnerHome;
        nav_->push(home_);
        nav_->show();
    }

    ItemsListPage* openStore() {
        openShell();
        ItemsListPage* list = nullptr;
        for (int tab = 0; tab < 6 && !list; ++tab) {
            home_->selectTab(tab);
            list = home_->findChild<ItemsListPage*>();
        }
        if (!list) return nullptr;
        if (!QTest::qWaitFor([list] { return list->loaded() && !list->items().isEmpty(); },
                             test::slow(8000)))
            return nullptr;
        return list;
    }

    AppCard* setupStep(const QString& startsWith) {
        for (AppCard* card : nav_->findChildren<AppCard*>())
            if (card->isVisible() && card->objectName().startsWith("setupStep-") &&
                card->accessibleName().startsWith(startsWith))
                return card;
        return nullptr;
    }

    // The upper-cased group names the tab shows, in order.
    static QStringList groupHeaders(ServicesTab* tab) {
        QStringList out;
        for (ThemeLabel* label : tab->findChildren<ThemeLabel*>())
            if (label->isVisible() && !label->text().isEmpty() &&
                label->text() == label->text().toUpper() && label->font().letterSpacing() == 1)
                out << label->text();
        return out;
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    test::LocalServerFixture server_;
    std::unique_ptr<Navigator> nav_;
    OwnerHome* home_ = nullptr;
    qint64 shop_ = 0;
};

QTEST_MAIN(StoreEndToEndTest)
#include "store_end_to_end_test.moc"
