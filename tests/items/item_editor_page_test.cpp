// The item editor against a scripted server: what Save sends to both halves, the needed looks,
// busy, a failed store write that a second Save finishes without a second item, and a page
// closed while it saves.
#include "items/screens/item_editor_page.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/ui/theme_label.h"
#include "items_fixture.h"

using namespace zamo;
using test::FakeReply;

namespace {

// An item with a price still to check and two in stock. Tests that open an existing item start
// from it, and stored() makes the server's answers from it.
const QJsonObject kStored{
    {"id", 41},       {"name", "Shampoo"}, {"price_santim", 22000}, {"category", "Care"},
    {"online", true}, {"stock", 2},        {"sale_mode", "fixed"},  {"needs_check", true}};

}  // namespace

// Each test scripts the fixture's server, opens an editor with open(), then reads what was sent,
// the bar's text and the depth of the navigation. A save has two halves, /services and
// /store/items, and the tests follow both.
class ItemEditorPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test and every data row, so the recorded requests, the bar and the pages
    // start afresh each time.
    void init() { f_ = std::make_unique<test::ItemsFixture>(); }
    // The fixture goes before the next one is made, so two never live side by side.
    void cleanup() { f_.reset(); }

    // The POST makes the item and its answer gives id 57. The writes that follow, to
    // /store/items/57 and /services/57, use that id.
    void newItemSavesBothHalves() {
        scriptNewItem(FakeReply::json(200, stored(57)));
        ItemEditorPage* page = open(std::nullopt, {"Hair", "Care"});
        QCOMPARE(page->findChild<ThemeLabel*>("itemEditorTitle")->text(), QString("New item"));
        QVERIFY(!page->findChild<QWidget*>("itemEditorDelete")->isVisible());
        type(page, "itemName", "Beard oil");
        type(page, "itemPrice", "1,250.50");
        page->findChild<QCheckBox*>("itemOnline")->setChecked(false);
        page->findChild<QCheckBox*>("itemCountStock")->setChecked(true);
        type(page, "itemStock", "3");
        // Index 2 is Care although the list passed in is Hair, Care: one entry stands ahead of
        // them. Setting the index from code does not emit activated(), which Qt keeps for a user's
        // choice, so the test emits it itself.
        page->findChild<QComboBox*>("itemCategory")->setCurrentIndex(2);
        emit page->findChild<QComboBox*>("itemCategory")->activated(2);
        // True closes the editor after a good save, which is why the depth falls back to 1 at the
        // end.
        QVERIFY(test::wait(page->saveItemEditor(true)));

        const QJsonObject post = f_->requests("POST", "/services").value(0).json().toObject();
        // The whole body is compared: the POST carries the name, price and category and none of
        // the store's fields. 1,250.50 is sent as 125050 santim.
        QCOMPARE(
            post,
            QJsonObject({{"name", "Beard oil"}, {"price_santim", 125050}, {"category", "Care"}}));
        const auto store = f_->requests("PATCH", "/store/items/57");
        // A new item switched off is written to the store twice: first `online` alone, then the
        // full body, which repeats it.
        QCOMPARE(store.size(), 2);
        QCOMPARE(store[0].json().toObject(), QJsonObject({{"online", false}}));
        const QJsonObject body = store[1].json().toObject();
        QCOMPARE(body["stock"].toInt(), 3);
        QCOMPARE(body["online"].toBool(), false);
        QCOMPARE(body["sale_mode"].toString(), QString("fixed"));
        // A new item has no price waiting to be checked, so the key is left out.
        QVERIFY(!body.contains("checked"));
        // value(0) gives an empty request when none was recorded, so a missing PATCH fails the
        // comparison instead of stopping the program.
        QCOMPARE(f_->requests("PATCH", "/services/57").value(0).json().toObject()["category"],
                 QJsonValue("Care"));
        QCOMPARE(f_->barText(), QString("Saved"));
        // The page is closed through the event loop, so the depth is waited for.
        QTRY_COMPARE(f_->nav->depth(), 1);
    }

    // The first store write fails after the POST made the item: the next Save only PATCHes.
    void aSecondSaveMakesNoSecondItem() {
        f_->server->on("POST", "/services", FakeReply::json(201, stored(57)));
        // The first store write is refused and the next one accepted, while the two /services
        // calls succeed every time.
        f_->server->onSequence("PATCH", "/store/items/57",
                               {FakeReply::json(500, QJsonObject{{"detail", "Store is down"}}),
                                FakeReply::json(200, stored(57))});
        f_->server->on("PATCH", "/services/57", FakeReply::json(200, stored(57)));
        ItemEditorPage* page = open(std::nullopt, {});
        type(page, "itemName", "Beard oil");
        type(page, "itemPrice", "50");
        // A failed half makes the whole save false. The server's own text goes to the bar, the
        // page is free again and the typed name stays.
        QVERIFY(!test::wait(page->saveItemEditor(true)));
        QCOMPARE(f_->barText(), QString("Store is down"));
        QVERIFY(!page->state().busy);
        QCOMPARE(page->findChild<QLineEdit*>("itemName")->text(), QString("Beard oil"));
        // The page must have kept id 57 from the first POST; otherwise this Save would POST again
        // and leave two items.
        QVERIFY(test::wait(page->saveItemEditor(true)));
        QCOMPARE(f_->server->count("POST", "/services"), 1);
        // One over both saves, so the save that failed and the one that finished did not each send
        // it.
        QCOMPARE(f_->server->count("PATCH", "/services/57"), 1);
    }

    // A name needs more than one character, and a price must come to at least one santim: 0.004 is
    // 0.4 santim, which rounds to 0 and is refused like "0".
    void refusedBeforeSending_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::newRow("one letter") << "A"
                                    << "50";
        QTest::newRow("zero") << "Tea"
                              << "0";
        QTest::newRow("negative") << "Tea"
                                  << "-5";
        QTest::newRow("letters") << "Tea"
                                 << "abc";
        QTest::newRow("rounds to nothing") << "Tea"
                                           << "0.004";
        QTest::newRow("empty") << "Tea"
                               << "";
    }
    void refusedBeforeSending() {
        QFETCH(QString, name);
        QFETCH(QString, price);
        // No answers are scripted, since a refused save must send nothing.
        ItemEditorPage* page = open(std::nullopt, {});
        type(page, "itemName", name);
        // Set rather than typed: the keyboard cannot put a letter or a minus in the field, a
        // paste or a screen reader can.
        page->findChild<QLineEdit*>("itemPrice")->setText(price);
        QVERIFY(!test::wait(page->saveItemEditor(true)));
        QCOMPARE(f_->barText(), QString("Write the name and the price first."));
        // The whole record is checked rather than one path, so a stray request of another kind
        // fails as well.
        QVERIFY(f_->server->requests().isEmpty());
        // What was refused stays in the field to be corrected.
        QCOMPARE(page->findChild<QLineEdit*>("itemPrice")->text(), price);
    }

    // Opened, the name field has the keyboard; a screen reader's text counts as typed, the
    // price takes no letters from the keys, and the field in use keeps the keyboard through
    // a Save that leaves the editor open.
    void fieldsTakeTextFromAnySourceAndKeepTheFocus() {
        f_->server->on("POST", "/services", FakeReply::json(201, stored(57)));
        f_->server->on("PATCH", "/store/items/57", FakeReply::json(200, stored(57)));
        f_->server->on("PATCH", "/services/57", FakeReply::json(200, stored(57)));
        f_->window->show();
        // Qt reports a focus widget only while one of the program's windows is active, so the
        // window must be active before the focus is read.
        QApplication::setActiveWindow(f_->window.get());
        QVERIFY(QTest::qWaitForWindowActive(f_->window.get()));
        ItemEditorPage* page = open(std::nullopt, {});
        // Events posted while the page opened must run before the focus is checked.
        QCoreApplication::processEvents();
        auto* name = page->findChild<QLineEdit*>("itemName");
        auto* price = page->findChild<QLineEdit*>("itemPrice");
        QCOMPARE(QApplication::focusWidget(), name);

        // Text set this way comes without key presses, and QLineEdit does not emit textEdited()
        // for it. The state must therefore follow every change of the text, not just typing.
        QAccessible::queryAccessibleInterface(name)->setText(QAccessible::Value, "Beard oil");
        QAccessible::queryAccessibleInterface(price)->setText(QAccessible::Value, "50");
        QCOMPARE(page->state().nameText, QString("Beard oil"));
        QCOMPARE(page->state().priceText, QString("50"));
        price->clear();
        // The letters are dropped one key at a time and the digits around them stay, so 7a5b
        // leaves 75.
        QTest::keyClicks(price, "7a5b");
        QCOMPARE(price->text(), QString("75"));

        // Qt moves the focus off a widget that is disabled, so a save that greys out the field in
        // use has to give the focus back.
        price->setFocus();
        QVERIFY(test::wait(page->saveItemEditor(false)));
        QCOMPARE(f_->server->count("POST", "/services"), 1);
        QCOMPARE(QApplication::focusWidget(), price);
    }

    // A price to check: the notice, the note, `checked` in the save; the needed looks follow
    // what is typed.
    void existingItemLooks() {
        // Both halves answer with the item still marked for checking. That does not matter here,
        // as the test reads what was sent.
        f_->server->on("PATCH", "/services/41", FakeReply::json(200, kStored));
        f_->server->on("PATCH", "/store/items/41", FakeReply::json(200, kStored));
        ItemEditorPage* page = open(kStored, {"Care"});
        QCOMPARE(page->findChild<ThemeLabel*>("itemEditorTitle")->text(), QString("Edit item"));
        QVERIFY(page->findChild<QWidget*>("itemEditorDelete")->isVisible());
        QVERIFY(page->findChild<QWidget*>("itemCheckNotice")->isVisible());
        QCOMPARE(page->findChild<ThemeLabel*>("itemPriceNote")->text(),
                 QString("Check this price"));
        // A whole amount is shown without decimals: 22000 santim is 220, not 220.00.
        QCOMPARE(page->findChild<QLineEdit*>("itemPrice")->text(), QString("220"));
        QCOMPARE(page->findChild<QComboBox*>("itemCategory")->currentText(), QString("Care"));
        // One letter is too short, so the note asks for a name while the user is still typing,
        // with no Save pressed.
        type(page, "itemName", "S");
        QCOMPARE(page->findChild<ThemeLabel*>("itemNameNote")->text(), QString("Needed"));
        type(page, "itemName", "Shampoo");
        QVERIFY(page->findChild<ThemeLabel*>("itemNameNote")->text() != QString("Needed"));
        QVERIFY(test::wait(page->saveItemEditor(false)));
        const QJsonObject body =
            f_->requests("PATCH", "/store/items/41").value(0).json().toObject();
        // The key goes out because the opened item has `needs_check` set; the price itself was not
        // touched.
        QCOMPARE(body["checked"].toBool(), true);
        QCOMPARE(body["stock"].toInt(), 2);
        // An item that already has an id is changed with PATCH and never made anew.
        QCOMPARE(f_->server->count("POST", "/services"), 0);
        QCOMPARE(f_->nav->depth(), 2);  // close off keeps the page
    }

    void busyWhileSaving() {
        // The delay keeps the first write unanswered long enough for the busy state to be seen.
        f_->server->on("PATCH", "/services/41", FakeReply::json(200, kStored).withDelay(300));
        f_->server->on("PATCH", "/store/items/41", FakeReply::json(200, kStored));
        ItemEditorPage* page = open(kStored, {});
        auto* save = page->findChild<QPushButton*>("itemSave");
        save->click();
        // Busy may begin a turn of the event loop after the click, so it is waited for.
        QTRY_VERIFY(page->state().busy);
        QVERIFY(!save->isEnabled());
        QVERIFY(!page->findChild<QWidget*>("itemEditorDelete")->isEnabled());
        save->click();  // a second press while busy sends nothing more
        // The depth returns to 1 once the save is done and the page closed, so the count below is
        // final.
        QTRY_COMPARE(f_->nav->depth(), 1);
        QCOMPARE(f_->server->count("PATCH", "/services/41"), 1);
    }

    // With the page gone, a refusal must reach neither the bar nor a next step of the save.
    void closedWhileSaving() {
        f_->server->on("PATCH", "/services/41",
                       FakeReply::json(500, QJsonObject{{"detail", "Too late"}}));
        f_->server->on("GET", "/services", FakeReply::json(200, QJsonArray{}));
        ItemEditorPage* page = open(kStored, {});
        // The page goes the moment its request reaches the server, before the answer.
        connect(f_->server.get(), &test::FakeServer::requestArrived, this,
                [this](const test::RecordedRequest& r) {
                    // The path is tested because the GET sent later arrives here too, and that one
                    // must not pop a page.
                    if (r.path == "/services/41") f_->nav->pop();
                });
        page->findChild<QPushButton*>("itemSave")->click();
        QTRY_COMPARE(f_->nav->depth(), 1);
        // A later request's answer comes after the refusal's.
        test::wait(api().apiGet("/services"));
        QCoreApplication::processEvents();
        QCOMPARE(f_->barText(), QString());
        // The /services half goes first for an existing item, and its refusal ends the save before
        // the store is written.
        QCOMPARE(f_->server->count("PATCH", "/store/items/41"), 0);
    }

    void newCategoryAndSaleMode() {
        ItemEditorPage* page = open(kStored, {"Care"});
        // The lowest offer belongs to "offer" alone, so its field comes and goes with the mode.
        page->setSaleModeChoice("offer");
        QVERIFY(page->findChild<QLineEdit*>("itemMinOffer")->isVisible());
        page->setSaleModeChoice("fixed");
        QVERIFY(!page->findChild<QLineEdit*>("itemMinOffer")->isVisible());
        // Without the auction panel "Auction" is not offered to a fixed-price item.
        QVERIFY(!page->findChild<QWidget*>("saleModeAuction"));
    }

private:
    // A copy of kStored under another id, with the price already checked, so an answer built from
    // it does not ask for a check.
    QJsonObject stored(qint64 id) {
        QJsonObject item = kStored;
        item["id"] = id;
        item["needs_check"] = false;
        return item;
    }
    // The POST's answer holds nothing but the id, which shows that the editor needs no more from
    // it to go on. The given item answers both PATCH paths.
    void scriptNewItem(const FakeReply& item) {
        f_->server->on("POST", "/services", FakeReply::json(201, QJsonObject{{"id", 57}}));
        f_->server->on("PATCH", "/store/items/57", item);
        f_->server->on("PATCH", "/services/57", item);
    }
    // No item opens the editor for a new one. The page is pushed over the first page, so the depth
    // is 2 while it is open and 1 once it has closed.
    ItemEditorPage* open(std::optional<QJsonObject> item, QStringList categories) {
        auto* page = new ItemEditorPage(std::move(item), std::move(categories));
        f_->nav->push(page);
        return page;
    }
    // Clears the field and then presses key after key, so the field's limits on input apply as
    // they do for a person. Text those limits would stop has to be set with setText instead.
    static void type(QWidget* page, const char* name, const QString& text) {
        auto* field = page->findChild<QLineEdit*>(name);
        field->clear();
        QTest::keyClicks(field, text);
    }

    // Made in init() and destroyed in cleanup(), so it holds a fixture for the whole of each test.
    std::unique_ptr<test::ItemsFixture> f_;
};

QTEST_MAIN(ItemEditorPageTest)
#include "item_editor_page_test.moc"
