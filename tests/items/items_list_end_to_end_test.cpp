// The items list and its tools against the real local server with its demo business: the
// owner's Store tab lists the demo items; categories saved in one request keep every item; a
// template applied twice adds nothing the second time; two variants reach the till's list
// after the shell's reload; a photo uploaded, made main and deleted.
#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/secure_store.h"
#include "core/settings/settings_store.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "items/screens/categories_page.h"
#include "items/screens/items_list_page.h"
#include "items/screens/registration.h"
#include "items/screens/template_list_page.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/fresh_device.h"
#include "support/local_server_fixture.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"
#include "till/screens/registration.h"

using namespace zamo;

namespace {

// Exercises the items list, categories, templates, variants and photos against a local server with
// demo data, set up anew for each test. Where a page is under test the work goes through it and
// the outcome is read back over the API; variants and photos are posted straight to the API.
// call() joins the two styles: it runs the event loop until a task is done, so the tests read as
// plain steps. openShell() is for the tests that need the owner's home page, and shop_ narrows the
// direct database query.
QJsonValue call(QCoro::Task<QJsonValue> task) {
    return QCoro::waitFor(std::move(task));
}

// Makes a small picture in memory, with no file on disk, as base64 text that fits into a JSON
// body.
QString pngBase64() {
    QImage image(8, 8, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before it is written.
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

}  // namespace

class ItemsListEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Navigator::setTransitionsEnabled(false); }
    // Each test starts from the demo data again, so changes made by one, such as a deleted
    // category, do not reach the next.
    void init() {
        sandbox_ = test::freshDevice();
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        setAppLanguage("en");
        screens() = Screens{};
        registerTillScreens();
        registerItemsScreens();
        QVERIFY2(server_.start({.demo = true, .listen = true}), qPrintable(server_.error()));
        shop_ = test::signInDemoOwner(server_, {.displayName = QStringLiteral("Abebe")});
    }
    void cleanup() {
        nav_.reset();
        server_.stop();
        screens() = Screens{};
        sandbox_.reset();
    }

    void theStoreTabListsTheItemsAndCategoriesKeepThem() {
        OwnerHome* home = openShell();
        ItemsListPage* list = nullptr;
        // The Store tab's position is not assumed: the tabs 0 to 5 are opened in turn until one
        // brings up the list page.
        for (int tab = 0; tab < 6 && !list; ++tab) {
            home->selectTab(tab);
            list = home->findChild<ItemsListPage*>();
        }
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(list->loaded(), 5000);
        // Kept to compare with the count after the categories are saved.
        const int items = int(list->items().size());
        QVERIFY(items >= 12);
        // The demo's hidden item (a price to check) comes last.
        QCOMPARE(list->shownNames().last(), QString("Hair brush"));

        auto* page = new CategoriesPage;
        nav_->push(page);
        QTRY_VERIFY(page->loaded());
        // The order of the two edits matters: A, B, C becomes C, A, B, and removing index 1 then
        // leaves C, B. So the former third category ends up first of two.
        page->moveCategory(2, 0);
        page->deleteCategory(1);
        // Listens before the save starts, so the signal cannot be missed.
        QSignalSpy saved(page, &CategoriesPage::saved);
        page->saveCategories();
        QTRY_COMPARE(saved.count(), 1);
        const QJsonArray categories = call(api().apiGet("/store-categories")).toArray();
        QCOMPARE(categories.size(), 2);
        QCOMPARE(categories.first().toString(), QString("Care products"));
        // Removing a category must not remove the items that were in it.
        QCOMPARE(call(api().apiGet("/store/items")).toArray().size(), items);
    }

    void aTemplateAppliedTwiceAddsNothingTheSecondTime() {
        // With several fitting templates the last one is used, as the loop does not stop at the
        // first.
        QJsonObject fitting;
        for (const QJsonValue& v : call(api().apiGet("/store/templates")).toArray())
            if (v.toObject()["fits"].toBool()) fitting = v.toObject();
        QVERIFY(!fitting.isEmpty());
        nav_ = std::make_unique<Navigator>();
        nav_->push(new QWidget);
        nav_->show();
        // Each round opens a new preview of the same template: the first adds 4 items, the second
        // finds them there and adds 0.
        for (const int expected : {4, 0}) {
            auto* preview = new TemplatePreviewPage(fitting["id"].toInteger(), "shelf");
            QSignalSpy applied(preview, &TemplatePreviewPage::applied);
            nav_->push(preview);
            QTRY_VERIFY(preview->loaded());
            preview->applyTemplate();
            QTRY_COMPARE(applied.count(), 1);
            // The signal's first argument is the number of items added.
            QCOMPARE(applied.first().first().toLongLong(), qint64(expected));
        }
    }

    void variantsReachTheTillAfterTheReload() {
        OwnerHome* home = openShell();
        const qint64 pomade =
            server_->db()
                .scalar("SELECT id FROM items WHERE shop_id = ? AND name = 'Pomade'", {shop_})
                .toLongLong();
        // The existing item becomes the 100 g variant and two more are made beside it. The 200 g
        // one is sent without a price, which the server must accept.
        const QJsonObject body{
            {"this_label", "100 g"},
            {"variants", QJsonArray{QJsonObject{{"label", "50 g"}, {"price_santim", 15000}},
                                    QJsonObject{{"label", "200 g"}}}}};
        call(api().apiPost(QStringLiteral("/store/items/%1/variants").arg(pomade), body));
        // Waits for the whole reload, so the names can be read below without polling.
        QCoro::waitFor(home->loadShopData());
        QStringList names;
        for (const QJsonObject& s : home->services()) names << s["name"].toString();
        // A variant goes to the till under the item's name followed by its label.
        QVERIFY(names.contains("Pomade 50 g"));
        QVERIFY(names.contains("Pomade 200 g"));
    }

    void aPhotoUploadedMadeMainAndDeleted() {
        // Takes whichever item comes first. The counts below hold because it starts without
        // photos: two uploads, one delete, one left.
        const QJsonObject haircut = call(api().apiGet("/store/items")).toArray().first().toObject();
        const QString path =
            QStringLiteral("/store/items/%1/photos").arg(haircut["id"].toInteger());
        call(api().apiPost(path, {{"image_base64", pngBase64()}}));
        const QJsonObject two =
            call(api().apiPost(path, {{"image_base64", pngBase64()}})).toObject();
        // New photos go to the end, so index 1 is the second upload.
        const QString second = two["photos"].toArray().at(1).toString();
        // The key is what follows the last slash: "/photos/x.png" would give "x.png".
        const QString key = second.mid(second.lastIndexOf('/') + 1);
        const QJsonObject main = call(api().apiPost(path + "/" + key + "/main")).toObject();
        QCOMPARE(main["photo_url"].toString(), second);
        const QJsonObject left = call(api().apiDelete(path + "/" + key)).toObject();
        QCOMPARE(left["photos"].toArray().size(), 1);
        // The deleted photo was the main one, so photo_url must no longer point to it.
        QVERIFY(left["photo_url"].toString() != second);
    }

private:
    OwnerHome* openShell() {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(900, 1200);
        auto* home = new OwnerHome;
        nav_->push(home);
        nav_->show();
        // Waits for the first load, so a test can use the shop's data at once. The lambda is there
        // because the macro returns without a value.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!home->services().isEmpty(), 5000); }();
        return home;
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    test::LocalServerFixture server_;
    std::unique_ptr<Navigator> nav_;
    qint64 shop_ = 0;
};

QTEST_MAIN(ItemsListEndToEndTest)
#include "items_list_end_to_end_test.moc"
