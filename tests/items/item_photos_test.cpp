// An item's photos: the request paths (a key or an id from the server that would leave the
// photo's own path sends nothing), the add flow with scripted steps (the cap, too many picked,
// the crop question, a cancelled crop, a new item without price, a failed upload), the strip
// in the editor on a scripted server (tiles, "Main", the add tile, the ready photo, the
// photo's sheet), and pictures of the strip and its sheets in both languages.
#include "items/item_photos.h"

#include <qcoro/qcorotask.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/platform/image_picker.h"
#include "core/platform/platform.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "core/ui/tag_chip.h"
#include "items/screens/item_editor_page.h"
#include "items/screens/item_photo_section.h"
#include "items_fixture.h"
#include "support/ready_task.h"
#include "support/screenshot.h"

using namespace zamo;
using zamo::test::FakeReply;

namespace {

// The first path is the main photo, so itemWith(2) has /photos/p0.jpg as main and p1.jpg after it.
// The id 12 has to match the request paths scripted on the server.
QJsonObject itemWith(int photos, const QString& name = QStringLiteral("Hair oil")) {
    QJsonArray paths;
    for (int i = 0; i < photos; ++i) paths << QStringLiteral("/photos/p%1.jpg").arg(i);
    return {{"id", 12}, {"name", name}, {"price_santim", 15000}, {"photos", paths}};
}

// Presses the named button of the dialog that opens next; an empty name closes it unanswered.
void answerNextDialog(const QString& button) {
    QTimer::singleShot(0, [button] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || !dialog->isVisible()) continue;
            // With an empty name the first visible dialog is rejected. With a name, a dialog that
            // lacks the button is passed over and the search goes on.
            if (button.isEmpty()) {
                dialog->reject();
                return;
            }
            if (auto* pressed = dialog->findChild<QPushButton*>(button)) {
                pressed->click();
                return;
            }
        }
        // The search arms itself again on every turn of the event loop until it finds its dialog,
        // so each call needs a dialog that really opens.
        answerNextDialog(button);  // not shown yet
    });
}

// Returns the first visible dialog, or null when there is none, so the tests that use it keep one
// dialog open at a time.
QDialog* shownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) return dialog;
    return nullptr;
}

// Pictures the dialog that opens next, then closes it unanswered.
void shootNextDialog(const QString& name) {
    // The name is captured by value because the timer fires after this function has returned.
    QTimer::singleShot(0, [name] {
        QDialog* sheet = shownDialog();
        if (!sheet) return shootNextDialog(name);  // not shown yet
        // Lets pending layout and paint events run before the picture is taken.
        QCoreApplication::processEvents();
        test::saveShot(sheet, name, {"Hair oil 250 ml", "Hair oil 1 L"});
        // Closing the sheet is what lets the coroutine that waits for its answer finish.
        sheet->reject();
    });
}

// What the scripted steps saw.
struct FlowLog {
    QStringList uploaded;
    int crops = 0;
    int questions = 0;
    bool created = false;
    QStringList messages;
    QList<bool> busy;
};

}  // namespace

// The path and flow tests need no page: they call the functions directly, the flow with lambdas
// standing in for its steps. The others push a real editor page onto the fixture's navigation and
// script the server's replies before the action that asks for them.
class ItemPhotosTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
    }
    // Runs before every test and every data row. The pictures switch the language to Amharic, and
    // the texts compared elsewhere are English.
    void init() { setAppLanguage("en"); }

    void paths_data() {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<QString>("photo");
        QTest::addColumn<bool>("makeMain");
        QTest::addColumn<QString>("path");  // empty: nothing is sent
        QTest::newRow("main") << QJsonValue(12) << "/photos/a1.jpg" << true
                              << "/store/items/12/photos/a1.jpg/main";
        // Only the last segment of the photo's path is used as its key, so the "t" folder does not
        // reach the request path.
        QTest::newRow("delete") << QJsonValue(12) << "/photos/t/a1.jpg" << false
                                << "/store/items/12/photos/a1.jpg";
        QTest::newRow("a space and a plus encoded")
            << QJsonValue(12) << "/photos/my photo+1.jpg" << false
            << "/store/items/12/photos/my%20photo%2B1.jpg";
        // As a path segment ".." would climb out of the photos path and point the request at
        // something else, so no path is built.
        QTest::newRow("a key of two dots") << QJsonValue(12) << "/photos/.." << false << "";
        // A ? would start a query and cut the key short, and a # would do the same by starting a
        // fragment.
        QTest::newRow("a key with ?") << QJsonValue(12) << "/photos/a.jpg?x=1" << true << "";
        QTest::newRow("a key with #") << QJsonValue(12) << "/photos/a.jpg#x" << false << "";
        QTest::newRow("an empty key") << QJsonValue(12) << "/photos/" << false << "";
        // Cutting 12.5 down to 12 would address another item's photos, so the id is refused
        // instead of rounded.
        QTest::newRow("an id that is no whole number")
            << QJsonValue(12.5) << "/photos/a.jpg" << false << "";
        QTest::newRow("an id as text") << QJsonValue("12") << "/photos/a.jpg" << false << "";
        QTest::newRow("an id of 0") << QJsonValue(0) << "/photos/a.jpg" << false << "";
    }
    void paths() {
        QFETCH(QJsonValue, id);
        QFETCH(QString, photo);
        QFETCH(bool, makeMain);
        QFETCH(QString, path);
        // The 12 given as second argument does not rescue a bad id: 12.5, the text "12" and 0 all
        // have to end without a path.
        const std::optional<QString> got =
            photoActionPath(photoItemId(QJsonObject{{"id", id}}, 12), photo, makeMain);
        // No path and an empty path compare alike here, which is how an empty column stands for
        // "nothing is sent".
        QCOMPARE(got.value_or(QString()), path);
    }

    void suggestionsPath() {
        // The name is trimmed first. In the query a blank becomes + and a typed plus becomes %2B,
        // so the two stay apart; in a photo's path a blank is %20.
        QCOMPARE(photoSuggestionsPath("  hair oil+ "),
                 QStringLiteral("/store/photo-suggestions?q=hair+oil%2B"));
        // The length is counted without the outer blanks: " ab " has four characters but only two
        // that count, one short of the three needed.
        QVERIFY(!readyPhotoNameUsable(" ab "));
        QVERIFY(readyPhotoNameUsable("abc"));
    }

    void flow_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("picked");
        QTest::addColumn<int>("answer");     // the crop question: -1 dismissed, 0 as they are
        QTest::addColumn<int>("cancelAt");   // the crop cancelled, -1 none
        QTest::addColumn<bool>("createOk");  // false: a new item without price
        QTest::addColumn<int>("failAt");     // the upload that fails, -1 none
        QTest::addColumn<QStringList>("uploaded");
        QTest::addColumn<int>("crops");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("message");
        // Five photos leave room for one of the three picked. With just one left the crop question
        // is skipped, so it is cropped although nobody was asked, and the message names how many
        // are taken.
        QTest::newRow("5 + 3: one is cropped and sent")
            << 5 << 3 << 1 << -1 << true << -1 << QStringList{"s0c"} << 1 << 0
            << "Only the first 1 photos are added (6 per item).";
        // The picker would have given two pictures here; the cap is reported with no crop and no
        // question.
        QTest::newRow("the cap reached: nothing is picked")
            << 6 << 2 << 1 << -1 << true << -1 << QStringList{} << 0 << 0
            << "Up to 6 photos per item";
        // Cancelling one crop drops that picture alone. The third is still offered for cropping
        // and sent, which makes three crops and two uploads.
        QTest::newRow("second crop of three cancelled")
            << 0 << 3 << 1 << 1 << true << -1 << QStringList{"s0c", "s2c"} << 3 << 1 << "";
        QTest::newRow("three as they are")
            << 0 << 3 << 0 << -1 << true << -1 << QStringList{"s0", "s1", "s2"} << 0 << 1 << "";
        // Dismissing the question sends nothing, whereas answering "as they are" sends all the
        // pictures uncropped.
        QTest::newRow("the question dismissed")
            << 0 << 2 << -1 << -1 << true << -1 << QStringList{} << 0 << 1 << "";
        QTest::newRow("one picked is cropped without asking")
            << 2 << 1 << -1 << -1 << true << -1 << QStringList{"s0c"} << 1 << 0 << "";
        QTest::newRow("the only crop cancelled")
            << 0 << 1 << -1 << 0 << true << -1 << QStringList{} << 1 << 0 << "";
        // Cropping comes before the item is created, so one crop is counted even though the
        // creation then says no and nothing is uploaded.
        QTest::newRow("a new item without price: cropped, not sent")
            << 0 << 1 << -1 << -1 << false << -1 << QStringList{} << 1 << 0 << "";
        // The log holds the failed attempt as well, so "s1" is listed although it was not stored,
        // and the flow returns 1.
        QTest::newRow("the second upload fails: the third is not sent")
            << 0 << 3 << 0 << -1 << true << 1 << QStringList{"s0", "s1"} << 0 << 1 << "";
        QTest::newRow("nothing picked")
            << 0 << 0 << 1 << -1 << true << -1 << QStringList{} << 0 << 0 << "";
    }
    void flow() {
        QFETCH(int, count);
        QFETCH(int, picked);
        QFETCH(int, answer);
        QFETCH(int, cancelAt);
        QFETCH(bool, createOk);
        QFETCH(int, failAt);
        QFETCH(QStringList, uploaded);
        QFETCH(int, crops);
        QFETCH(int, questions);
        QFETCH(QString, message);

        FlowLog log;
        ItemPhotoSteps steps;
        steps.open = [] { return true; };
        steps.photoCount = [count] { return count; };
        steps.showError = [&log](const QString& text) { log.messages << text; };
        // Errors and notes go into the same list, so a row checks the text shown and not which of
        // the two showed it.
        steps.showNote = steps.showError;
        steps.pickPictures = [picked] {
            QList<QByteArray> out;
            for (int i = 0; i < picked; ++i) out << QByteArray::number(i);
            return test::done(out);
        };
        steps.askCrop = [&log, answer](int) {
            ++log.questions;
            // A negative answer becomes no value at all, 1 becomes true for cropping, and 0
            // becomes false for sending the pictures as they are.
            return test::done(answer < 0 ? std::nullopt : std::optional<bool>(answer == 1));
        };
        // Each step leaves its mark on the bytes: picture 0 starts as "0", is "s0" once shrunk and
        // "s0c" once cropped. The expected uploads thus show which steps ran and in what order.
        steps.shrink = [](const QByteArray& bytes) { return "s" + bytes; };
        steps.crop = [&log, cancelAt](QByteArray bytes) {
            // The count before the increment is the index of this crop, so cancelAt 1 means the
            // second one, and -1 matches none.
            const bool cancel = log.crops++ == cancelAt;
            return test::done(cancel ? std::nullopt : std::optional<QByteArray>(bytes + "c"));
        };
        steps.create = [&log, createOk] {
            log.created = true;
            return test::done(createOk);
        };
        steps.upload = [&log, failAt](QByteArray bytes) {
            log.uploaded << QString::fromLatin1(bytes);
            // The attempt is logged first, so size minus one is its index: with failAt 1, the
            // second upload reports failure.
            return test::done(log.uploaded.size() - 1 != failAt);
        };
        steps.setBusy = [&log](bool busy) { log.busy << busy; };

        const int sent = QCoro::waitFor(addItemPhotos(std::move(steps)));
        QCOMPARE(log.uploaded, uploaded);
        // The returned number counts successful uploads, so the one failed attempt is taken off
        // the logged ones.
        QCOMPARE(sent, int(uploaded.size()) - (failAt >= 0 ? 1 : 0));
        QCOMPARE(log.crops, crops);
        QCOMPARE(log.questions, questions);
        // value(0) gives an empty text when nothing was shown, which matches the rows that expect
        // no message.
        QCOMPARE(log.messages.value(0), message);
        // Busy only around uploads, and cleared in every outcome.
        if (log.created && createOk)
            QCOMPARE(log.busy, (QList<bool>{true, false}));
        else
            QVERIFY(log.busy.isEmpty());
    }

    // The strip's widget states, by the working item's photos and the online switch.
    void strip_data() {
        QTest::addColumn<int>("photos");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("addText");  // empty: no add tile
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("ready");
        // The add tile warns only when the item is online without a photo; the same empty item
        // while hidden gets the plain tile.
        QTest::newRow("none, online: orange add tile") << 0 << true << "Add photo" << true << true;
        QTest::newRow("none, hidden") << 0 << false << "Add photo" << false << true;
        QTest::newRow("two") << 2 << true << "More photos" << false << false;
        QTest::newRow("six: no add tile") << 6 << true << "" << false << false;
    }
    void strip() {
        QFETCH(int, photos);
        QFETCH(bool, online);
        QFETCH(QString, addText);
        QFETCH(bool, warning);
        QFETCH(bool, ready);
        test::ItemsFixture f;
        QJsonObject item = itemWith(photos);
        item.insert("online", online);
        auto* page = new ItemEditorPage(item, {});
        f.nav->push(page);
        QCoreApplication::processEvents();
        // All six possible tiles are looked up, so a tile too many fails the row as well as a
        // missing one.
        for (int i = 0; i < 6; ++i) {
            auto* tile = page->findChild<QAbstractButton*>(QStringLiteral("itemPhoto%1").arg(i));
            QCOMPARE(tile != nullptr, i < photos);
        }
        const QList<TagChip*> tags = page->findChildren<TagChip*>("itemPhotoMainTag");
        // Exactly one tag is expected however many photos there are, and it must sit on the first
        // tile.
        QCOMPARE(tags.size(), photos > 0 ? 1 : 0);
        if (photos) QCOMPARE(tags[0]->parentWidget()->objectName(), QStringLiteral("itemPhoto0"));
        auto* add = page->findChild<QToolButton*>("itemAddPhoto");
        // The add tile exists even at six photos and is merely hidden, so it can be looked up in
        // every row.
        QCOMPARE(add->isVisible(), !addText.isEmpty());
        if (!addText.isEmpty()) QCOMPARE(add->text(), addText);
        QCOMPARE(add->property("warning").toBool(), warning);
        QCOMPARE(page->findChild<QPushButton*>("itemReadyPhoto")->isVisible(), ready);
    }

    // The main photo's sheet offers only "Delete photo"; another's makes it the main one, and
    // the reply is what the strip shows.
    void photoSheets() {
        test::ItemsFixture f;
        QJsonObject reordered = itemWith(2);
        reordered.insert("photos", QJsonArray{"/photos/p1.jpg", "/photos/p0.jpg"});
        f.server->on("POST", "/store/items/12/photos/p1.jpg/main", FakeReply::json(200, reordered));
        // The reply to deleting one of two photos has none at all. The strip can only end up empty
        // by taking over the reply, not by removing the tile itself.
        f.server->on("DELETE", "/store/items/12/photos/p0.jpg", FakeReply::json(200, itemWith(0)));
        auto* page = new ItemEditorPage(itemWith(2), {});
        f.nav->push(page);
        auto* section = page->findChild<ItemPhotoSection*>();

        // Starts as true so that the check below fails if the sheet was never looked at.
        bool offeredMain = true;
        QTimer::singleShot(0, [&offeredMain] {
            if (QDialog* sheet = shownDialog()) {
                offeredMain = sheet->findChild<QPushButton*>("photoMakeMain") != nullptr;
                sheet->reject();
            }
        });
        QCoro::waitFor(section->openPhotoActions("/photos/p0.jpg", true));
        QVERIFY(!offeredMain);

        answerNextDialog("photoMakeMain");
        QCoro::waitFor(section->openPhotoActions("/photos/p1.jpg", false));
        // The scripted reply lists p1 before p0, and the working item must now hold that order.
        QCOMPARE(itemPhotos(*page->state().item).value(0), QStringLiteral("/photos/p1.jpg"));

        answerNextDialog("photoDelete");
        QCoro::waitFor(section->openPhotoActions("/photos/p0.jpg", true));
        QCOMPARE(f.requests("DELETE", "/store/items/12/photos/p0.jpg").size(), 1);
        // The ready photo button shows only for an item without photos, so its return proves that
        // the empty reply was taken over.
        QVERIFY(page->findChild<QPushButton*>("itemReadyPhoto")->isVisible());
    }

    void readyPhoto_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("message");
        // The name is too short once trimmed, so the message appears without a request to the
        // server.
        QTest::newRow("2 letters") << " ab " << false << "Write the name first.";
        QTest::newRow("3 letters, nothing ready")
            << "abc" << true << "No ready photo for this name yet. Take your own photo.";
    }
    void readyPhoto() {
        QFETCH(QString, name);
        QFETCH(bool, asked);
        QFETCH(QString, message);
        test::ItemsFixture f;
        // An empty list is a successful reply, so the second row tests "nothing found" and not a
        // failed request.
        f.server->on("GET", "/store/photo-suggestions", FakeReply::json(200, QJsonArray{}));
        auto* page = new ItemEditorPage(itemWith(0, name), {});
        f.nav->push(page);
        QCoro::waitFor(page->findChild<ItemPhotoSection*>()->useReadyPhoto());
        QCOMPARE(f.requests("GET", "/store/photo-suggestions").size(), asked ? 1 : 0);
        QCOMPARE(f.barText(), message);
    }

    // A chosen ready photo on a new item creates it first, then takes the photo.
    void readyPhotoNewItem() {
        test::ItemsFixture f;
        f.server->on("GET", "/store/photo-suggestions",
                     FakeReply::json(200, QJsonArray{QJsonObject{{"photo_url", "/photos/r.jpg"},
                                                                 {"name", "Hair oil 250 ml"},
                                                                 {"photo", "hair-oil"}}}));
        f.server->on("POST", "/services", FakeReply::json(200, QJsonObject{{"id", 12}}));
        f.server->on("PATCH", "/store/items/12", FakeReply::json(200, itemWith(0)));
        f.server->on("POST", "/store/items/12/photos/use", FakeReply::json(200, itemWith(1)));
        auto* page = new ItemEditorPage(std::nullopt, {});
        f.nav->push(page);
        page->editorState().nameText = "Hair oil";
        // The price is needed because a new item without one is not created, and then there would
        // be no id to attach the photo to.
        page->editorState().priceText = "150";
        answerNextDialog("readyPhoto0");
        QCoro::waitFor(page->findChild<ItemPhotoSection*>()->useReadyPhoto());
        const QList<test::RecordedRequest> used = f.requests("POST", "/store/items/12/photos/use");
        QCOMPARE(used.size(), 1);
        // What is sent is the suggestion's "photo" value, not the "Hair oil 250 ml" that the sheet
        // shows as its name.
        QCOMPARE(used[0].json().toObject().value("name").toString(), QStringLiteral("hair-oil"));
        QCOMPARE(f.requests("GET", "/store/photo-suggestions")[0].query,
                 QStringLiteral("q=Hair+oil"));
        // The item started without photos, so this tile can only come from the one photo in the
        // last reply.
        QVERIFY(page->findChild<QAbstractButton*>("itemPhoto0"));
    }

    void shots_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }
    void shots() {
        QFETCH(QString, language);
        setAppLanguage(language);
        test::ItemsFixture f;
        // Repeated after the fixture is built, so the page gets this language whatever the
        // fixture's own setup leaves behind.
        setAppLanguage(language);
        auto* page = new ItemEditorPage(itemWith(3), {});
        f.nav->push(page);
        QCoreApplication::processEvents();
        auto* section = page->findChild<ItemPhotoSection*>();
        // A fixed width with the height the section asks for keeps the picture's size independent
        // of the window.
        section->resize(620, section->sizeHint().height());
        test::saveShot(section, "item-photo-strip-" + language);

        auto* empty = new ItemEditorPage(std::nullopt, {});
        // The first page stays below this one, and its section is used again for the sheets
        // further down.
        f.nav->push(empty);
        QCoreApplication::processEvents();
        auto* emptySection = empty->findChild<ItemPhotoSection*>();
        emptySection->resize(620, emptySection->sizeHint().height());
        test::saveShot(emptySection, "item-photo-strip-empty-" + language);

        // Like the function it calls, this only arms the picture, so it has to come before the
        // call that opens the sheet.
        const auto shootSheet = [&language](const QString& name) {
            shootNextDialog(name + "-" + language);
        };
        shootSheet("item-photo-actions");
        QCoro::waitFor(section->openPhotoActions("/photos/p1.jpg", false));
        f.server->on("GET", "/store/photo-suggestions",
                     FakeReply::json(200, QJsonArray{QJsonObject{{"photo_url", "/photos/r.jpg"},
                                                                 {"name", "Hair oil 250 ml"},
                                                                 {"photo", "a"}},
                                                     QJsonObject{{"photo_url", "/photos/s.jpg"},
                                                                 {"name", "Hair oil 1 L"},
                                                                 {"photo", "b"}}}));
        shootSheet("item-ready-photos");
        QCoro::waitFor(section->pickReadyPhoto("Hair oil"));

        auto picker = std::make_unique<FakeImagePicker>();
        // Two pictures are needed, because a single one goes straight to cropping without the
        // question. With the three photos already there they stay under the cap of six.
        picker->answer = {{"a.png", "a"}, {"b.png", "b"}};
        // Ownership passes to the platform layer here, so the answer has to be filled in before
        // the move.
        platform::setImagePicker(std::move(picker));
        shootSheet("item-photo-crop-question");
        QCoro::waitFor(section->addItemPhotos());
        // The sheet was closed unanswered, which counts as dismissing the question, so nothing may
        // be uploaded.
        QCOMPARE(f.requests("POST", "/store/items/12/photos").size(), 0);
    }
};

QTEST_MAIN(ItemPhotosTest)
#include "item_photos_test.moc"
