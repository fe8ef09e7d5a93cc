// The photo finder and "Find photos": the paths and texts of the finder's rules (no q, only
// spaces, source lines, which thumbnails load, a pasted link or picture), the finder on a
// scripted server (its first search, a failed one, a candidate chosen, a pasted picture), the
// walk through the items without a photo, and pictures in both languages.
#include "items/photo_finder.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/platform/clipboard.h"
#include "core/platform/platform.h"
#include "core/platform/url_opener.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/app_fonts.h"
#include "items/screens/find_photos_page.h"
#include "items/screens/photo_finder_page.h"
#include "items_fixture.h"
#include "support/ready_task.h"
#include "support/screenshot.h"

using namespace zamo;
using zamo::test::FakeReply;

namespace {

// The id 12 is part of every scripted path below. The capital in "Hair oil" matters too: the
// scripted replies say "hair oil", which tells the item's name from the server's query.
const QJsonObject kItem{{"id", 12}, {"name", "Hair oil"}};
// The 8 bytes of the PNG signature and 40 filler bytes, 48 in all. It cannot be drawn, but it
// passes the finder's check for a picture.
const QByteArray kPng = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x');

// One candidate from the library with a path on the server, and one from outside with a full https
// address and a licence. The query is echoed back, and the finder shows it in its search field.
QJsonObject candidates(const QString& query) {
    return {{"query", query},
            {"candidates", QJsonArray{QJsonObject{{"thumb_url", "/photos/a.png"},
                                                  {"source", "library"},
                                                  {"uses", 4},
                                                  {"choice", "library:1"}},
                                      QJsonObject{{"thumb_url", "https://img.example/b.jpg"},
                                                  {"source", "pexels"},
                                                  {"license", "CC0"},
                                                  {"choice", "pexels:9"}}}}};
}

// Answers the dialog that opens next over the window: presses the named button, after typing
// into its plain text field when given.
void answerNextDialog(const QString& button, const QString& typed = QString()) {
    // The timer only fires once the event loop runs, so call this before the step that opens the
    // dialog. It tries again on every turn of the loop until it finds the button, so each call
    // needs a dialog that really comes.
    QTimer::singleShot(0, [button, typed] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || !dialog->isVisible()) continue;
            auto* pressed = dialog->findChild<QPushButton*>(button);
            // Other dialogs may be open at the same time; one without the named button is passed
            // over.
            if (!pressed) continue;
            // A null string leaves the field as it was prefilled, whereas an empty but non-null
            // one would clear it.
            if (!typed.isNull())
                if (auto* field = dialog->findChild<QPlainTextEdit*>()) field->setPlainText(typed);
            // Stops at once after the click, which may close or delete the dialog and so change
            // the list of windows being walked.
            pressed->click();
            return;
        }
        answerNextDialog(button, typed);  // not shown yet
    });
}

// Gives an empty string when there is no host or no message yet, so that QTRY_COMPARE can keep
// asking until the message appears.
QString barOf(QWidget* widget) {
    MessageBarHost* host = MessageBarHost::existing(widget);
    return host && host->currentBar() ? host->currentBar()->text() : QString();
}

}  // namespace

class PhotoFinderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
    }
    // The expected texts below are in English, and pictures() changes the language, so each test
    // sets it again.
    void init() { setAppLanguage("en"); }

    // An empty path stands for "no path": candidatesPath returns nothing for an id it does not
    // accept.
    void paths_data() {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("path");
        QTest::newRow("no words, no q") << kItem << ""
                                        << "/services/12/photo-candidates";
        QTest::newRow("only spaces, no q") << kItem << "   "
                                           << "/services/12/photo-candidates";
        // The outer spaces go, the inner one becomes a plus, and the typed plus becomes %2B so
        // that it is not read as a space.
        QTest::newRow("words with a space and a plus")
            << kItem << " hair oil+ "
            << "/services/12/photo-candidates?q=hair+oil%2B";
        // The id is put into the path, so text such as "12/../1" must give no path at all rather
        // than one that leads to another item.
        QTest::newRow("an id that is no whole number")
            << QJsonObject{{"id", "12/../1"}, {"name", "x"}} << ""
            << "";
        QTest::newRow("an id of 0") << QJsonObject{{"id", 0}} << ""
                                    << "";
    }
    void paths() {
        QFETCH(QJsonObject, item);
        QFETCH(QString, words);
        QFETCH(QString, path);
        QCOMPARE(candidatesPath(item, words).value_or(QString()), path);
    }

    void sourceLines_data() {
        QTest::addColumn<QJsonObject>("candidate");
        QTest::addColumn<QString>("line");
        // A missing count is shown as 1, not 0.
        QTest::newRow("library without uses") << QJsonObject{{"source", "library"}}
                                              << "From the My Zamo photo library (used by 1 shops)";
        // The parts that are present are joined with dots, and the credit loses its outer spaces.
        QTest::newRow("pexels with licence and credit")
            << QJsonObject{{"source", "pexels"}, {"license", "CC0"}, {"credit", "  Ann B.  "}}
            << "Pexels · CC0 · Ann B.";
        // Any source the finder does not know by name, here "flickr", is shown as Openverse.
        QTest::newRow("another source") << QJsonObject{{"source", "flickr"}} << "Openverse";
    }
    void sourceLines() {
        QFETCH(QJsonObject, candidate);
        QFETCH(QString, line);
        QCOMPARE(candidateSourceLine(candidate), line);
    }

    void thumbnails_data() {
        QTest::addColumn<QString>("thumb");
        QTest::addColumn<QString>("address");  // empty: the missing-picture icon
        // A path on the server gets the base address in front and a "t" folder before the file
        // name: /photos/a.png becomes /photos/t/a.png.
        QTest::newRow("a server path") << "/photos/a.png"
                                       << "http://127.0.0.1:9/photos/t/a.png";
        QTest::newRow("https as it is") << "https://img.example/b.jpg"
                                        << "https://img.example/b.jpg";
        // Plain http is accepted for this machine, even on another port (5) than the server's (9);
        // the next row shows it refused for any other host.
        QTest::newRow("http to this machine") << "http://127.0.0.1:5/c.png"
                                              << "http://127.0.0.1:5/c.png";
        QTest::newRow("http elsewhere") << "http://img.example/c.png"
                                        << "";
        // The scheme begins with "http" but is neither http nor https, so a check of the first
        // letters alone would let it through.
        QTest::newRow("ftp") << "httpx://img.example/c.png"
                             << "";
    }
    void thumbnails() {
        QFETCH(QString, thumb);
        QFETCH(QString, address);
        // The sandbox has to live until the end of the test, and the base address is set after it,
        // since the first row is resolved against that address.
        auto sandbox = test::freshDevice();
        api().setBaseUrl("http://127.0.0.1:9");
        const std::optional<QUrl> url = candidateThumbnail(QJsonObject{{"thumb_url", thumb}});
        QCOMPARE(url ? url->toString() : QString(), address);
    }

    // Each row follows one paste: what the clipboard holds, what the field shows, what the person
    // types over it, what is sent, and whether that is refused.
    void pastedLinks_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");  // null: the field as it was prefilled
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("refused");
        // The prefix has 22 characters and left() keeps 1978 of the base64 text, 2000 together.
        // The rows below pad it with one "A" to 2001.
        const QString longPicture =
            "data:image/png;base64," +
            QString::fromLatin1((kPng + QByteArray(1500, 'y')).toBase64()).left(1978);
        QTest::newRow("2001 characters of picture")
            << longPicture.leftJustified(2001, 'A', true) << "(picture copied)" << QString()
            << longPicture.leftJustified(2001, 'A', true) << false;
        // 48 bytes make 64 base64 characters, 86 with the prefix, which is short enough for the
        // field to show as it is.
        QTest::newRow("a picture copied whole")
            << "data:image/png;base64," + QString::fromLatin1(kPng.toBase64())
            << "data:image/png;base64," + QString::fromLatin1(kPng.toBase64()) << QString()
            << "data:image/png;base64," + QString::fromLatin1(kPng.toBase64()) << false;
        QTest::newRow("typed over")
            << longPicture.leftJustified(2001, 'A', true) << "(picture copied)"
            << " https://x.example/a.jpg "
            << "https://x.example/a.jpg" << false;
        // Nothing is prefilled and nothing is sent, so the refused column plays no part in this
        // row.
        QTest::newRow("neither a link nor a picture") << "hello"
                                                      << "" << QString() << "" << false;
        // A file's address is not prefilled from the clipboard, and it is still refused when typed
        // by hand.
        QTest::newRow("a file") << "file:///etc/passwd"
                                << ""
                                << "file:///etc/passwd"
                                << "file:///etc/passwd" << true;
        // The prefix says PNG but the bytes are "hello". It is prefilled, and refused only by the
        // later check, which looks at the content and not just at the label.
        QTest::newRow("text said to be a picture")
            << "data:image/png;base64," + QString::fromLatin1(QByteArray("hello").toBase64())
            << "data:image/png;base64," + QString::fromLatin1(QByteArray("hello").toBase64())
            << QString()
            << "data:image/png;base64," + QString::fromLatin1(QByteArray("hello").toBase64())
            << true;
    }
    void pastedLinks() {
        QFETCH(QString, clipboard);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(bool, refused);
        const PastedLink pasted = pastePrefill(clipboard);
        QCOMPARE(pasted.field, field);
        const QString link = linkToSend(typed.isNull() ? pasted.field : typed, pasted);
        QCOMPARE(link, sent);
        // An empty link is never sent, so there is nothing to judge.
        if (!link.isEmpty()) QCOMPARE(pastedLinkProblem(link).has_value(), refused);
    }

    // With only spaces typed, the item's name is searched instead; otherwise the typed words are,
    // without their outer spaces.
    void imageSearch() {
        QCOMPARE(imageSearchUrl("  ", "Hair oil").toString(),
                 QString("https://www.google.com/search?tbm=isch&q=Hair+oil"));
        QCOMPARE(imageSearchUrl(" argan oil ", "Hair oil").toString(),
                 QString("https://www.google.com/search?tbm=isch&q=argan+oil"));
    }

    void finderSearchesChoosesAndPastes() {
        test::ItemsFixture f;
        auto clipboard = std::make_unique<FakeClipboard>();
        // The platform owns the clipboard after the move, so this pointer is kept to change what
        // is "copied" later in the test.
        FakeClipboard* board = clipboard.get();
        platform::setClipboard(std::move(clipboard));
        // The first search succeeds and the second fails. The second finder, further down, counts
        // on getting the failure again for its own first search.
        f.server->onSequence("GET", "/services/12/photo-candidates",
                             {FakeReply::json(200, candidates("hair oil")),
                              FakeReply::json(500, QJsonObject{{"detail", "Search is down"}})});
        f.server->on("POST", "/services/12/photo-from-search", FakeReply::json(200, kItem));
        f.server->on("POST", "/services/12/photo-from-link", FakeReply::json(200, kItem));

        // QPointer turns null if the finder is deleted elsewhere, which keeps the delete further
        // down harmless.
        QPointer finder = new PhotoFinderPage(kItem, f.window.get());
        finder->resize(600, 700);
        finder->show();
        // candidates() has no value until the first answer comes. After a failed search it has
        // one, an empty list.
        QTRY_VERIFY(finder->candidates().has_value());
        QCOMPARE(finder->candidates()->size(), 2);
        // The first search sends no q, which leaves the choice of words to the server.
        QVERIFY(f.requests("GET", "/services/12/photo-candidates").first().query.isEmpty());
        auto* search = finder->findChild<QLineEdit*>("photoFinderSearch");
        // The small h shows that the text came from the reply's query and not from the item's
        // name.
        QCOMPARE(search->text(), QString("hair oil"));

        // A failed search leaves the no-photos text and says why.
        search->setText("  ");
        finder->findChild<QPushButton*>("photoFinderGo")->click();
        QTRY_COMPARE(barOf(finder), QString("Search is down"));
        QCOMPARE(finder->candidates()->size(), 0);
        QCOMPARE(search->text(), QString("  "));
        // Only spaces were typed, so this search has no q either, and the field keeps the spaces
        // as they were.
        QVERIFY(f.requests("GET", "/services/12/photo-candidates").last().query.isEmpty());

        // A copied picture goes as it was copied, and the finder closes with a photo set.
        board->pasted = "data:image/png;base64," + QString::fromLatin1(kPng.toBase64());
        // Queued before pasteLink(), which opens the dialog. Nothing is typed, so the prefilled
        // picture is what gets confirmed.
        answerNextDialog("pasteLinkConfirm");
        finder->pasteLink();
        QTRY_VERIFY(!finder->isVisible());
        QCOMPARE(finder->result(), int(QDialog::Accepted));
        // The address sent must equal the clipboard's text to the last character.
        QCOMPARE(f.requests("POST", "/services/12/photo-from-link")
                     .first()
                     .json()
                     .toObject()["url"]
                     .toString(),
                 board->pasted);
        delete finder;

        // A file's address is refused with a message, sends nothing and opens the dialog again
        // on what was typed.
        QPointer again = new PhotoFinderPage(kItem);
        again->show();
        QTRY_VERIFY(again->candidates().has_value());
        board->pasted = "file:///etc/passwd";
        // The clipboard prefills nothing for a file, so the address is typed into the field here
        // to reach the refusal.
        answerNextDialog("pasteLinkConfirm", "file:///etc/passwd");
        again->pasteLink();
        // Its search failed as the last one did; the refusal waits behind that message.
        QTRY_COMPARE(barOf(again), QString("Search is down"));
        // One message is showing and one is waiting: the failed search holds the bar, with the
        // refusal behind it.
        QTRY_COMPARE(MessageBarHost::existing(again)->queuedCount(), 1);
        // The dialog has opened again after the refusal, and cancelling is what ends that round.
        // The next line waits until its text field is gone.
        answerNextDialog("pasteLinkCancel");
        QTRY_VERIFY(!again->findChild<QPlainTextEdit*>());
        // The one request is the first finder's picture; the refused address added none.
        QCOMPARE(f.requests("POST", "/services/12/photo-from-link").size(), 1);
        QVERIFY(again->isVisible());
        delete again;
    }

    // Checks when the walk asks before going on: not after an item that got its photo, but after
    // one that did not.
    void walkGoesOnAfterAPhotoAndAsksOtherwise() {
        test::ItemsFixture f;
        const QJsonObject missing{
            {"items", QJsonArray{QJsonObject{{"id", 1}, {"name", "Comb"}, {"in_library", true}},
                                 QJsonObject{{"id", 2}, {"name", "Towel"}},
                                 QJsonObject{{"id", 3}, {"name", "Soap"}}}},
            {"library_can_fill", 1}};
        f.server->on("GET", "/photo-finder/missing", FakeReply::json(200, missing));
        QStringList opened;
        // One answer for each item, in order: true means that the item got a photo. The opener
        // takes one from the front each time, so the list must be as long as the walk.
        QList<bool> answers{true, false, false};
        // Replaces the real finder, so that the walk can be followed through its order and its
        // questions alone.
        FindPhotosPage::setFinderOpener([&](QWidget*, QJsonObject item) {
            opened << item["name"].toString();
            return test::done(answers.takeFirst());
        });
        auto* page = new FindPhotosPage;
        f.nav->push(page);
        QTRY_VERIFY(page->loaded());
        QVERIFY(page->findChild<QPushButton*>("findPhotosFill"));
        // Comb got one, Towel did not: "Next item?" -> Next; Soap did not -> Stop.
        answerNextDialog("confirmOk");
        page->walkMissingPhotos();
        // Three openings prove that Next was pressed after Towel. Only then is the cancelling
        // answer queued; queued sooner, it could have hit that first question.
        QTRY_COMPARE(opened.size(), 3);
        answerNextDialog("confirmCancel");
        // The list is fetched a second time once the walk ends, even though it was stopped.
        QTRY_COMPARE(f.requests("GET", "/photo-finder/missing").size(), 2);
        QCOMPARE(opened, (QStringList{"Comb", "Towel", "Soap"}));
        // The opener refers to local variables of this test, so it has to be cleared before they
        // go out of scope.
        FindPhotosPage::setFinderOpener({});
    }

    void fillShowsHowManyAndReloads() {
        test::ItemsFixture f;
        // The first reply has an item and a library that can fill 3; the one after the filling has
        // neither, which must take both buttons away.
        f.server->onSequence(
            "GET", "/photo-finder/missing",
            {FakeReply::json(200, QJsonObject{{"items", QJsonArray{QJsonObject{{"id", 1}}}},
                                              {"library_can_fill", 3}}),
             FakeReply::json(200, QJsonObject{{"items", QJsonArray{}}})});
        f.server->on("POST", "/photo-finder/fill",
                     FakeReply::json(200, QJsonObject{{"filled", QJsonArray{1, 2, 3}}}));
        auto* page = new FindPhotosPage;
        f.nav->push(page);
        QTRY_VERIFY(page->loaded());
        page->findChild<QPushButton*>("findPhotosFill")->click();
        QTRY_COMPARE(f.barText(), QString("3 items got a photo from the My Zamo library"));
        // The walk button goes only when the reloaded list is in, so this wait covers the reload
        // and the next line can check at once.
        QTRY_VERIFY(!page->findChild<QPushButton*>("findPhotosWalk"));
        QVERIFY(!page->findChild<QPushButton*>("findPhotosFill"));
        // The request carries an empty JSON object: the page names no items and leaves the choice
        // to the server.
        QCOMPARE(f.requests("POST", "/photo-finder/fill").first().json().toObject(), QJsonObject{});
    }

    void pictures_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("am") << "am";
    }
    void pictures() {
        QFETCH(QString, language);
        // Declared before the two pages, so that it is destroyed after them and its server
        // outlives them.
        test::ItemsFixture f;
        setAppLanguage(language);
        f.server->on("GET", "/services/12/photo-candidates",
                     FakeReply::json(200, candidates("hair oil")));
        auto finder = std::make_unique<PhotoFinderPage>(kItem);
        finder->resize(560, 640);
        finder->show();
        QTRY_VERIFY(finder->candidates().has_value());
        // Gives the event loop 50 ms more after the candidates are in, before the picture is
        // taken.
        QTest::qWait(50);
        test::saveShot(finder.get(), "items-photo-finder-" + language, {"Hair oil", "hair oil"});
        // Scripted before the page is built. Comb has a category and is in the library, while
        // Towel has only a name, so the picture shows a full row and a bare one.
        f.server->on(
            "GET", "/photo-finder/missing",
            FakeReply::json(
                200, QJsonObject{{"items", QJsonArray{QJsonObject{{"id", 1},
                                                                  {"name", "Comb"},
                                                                  {"category", "Tools"},
                                                                  {"in_library", true}},
                                                      QJsonObject{{"id", 2}, {"name", "Towel"}}}},
                                 {"library_can_fill", 1}}));
        auto page = std::make_unique<FindPhotosPage>();
        page->resize(560, 420);
        page->show();
        QTRY_VERIFY(page->loaded());
        test::saveShot(page.get(), "items-find-photos-" + language, {"Comb", "Towel", "Tools"});
        setAppLanguage("en");
    }
};

QTEST_MAIN(PhotoFinderTest)
#include "photo_finder_test.moc"
