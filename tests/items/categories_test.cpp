// The store categories: the body of the one save from moves, renames, additions and
// deletions (rows kept apart by their own key, so a new A beside A shown as B stays a row of
// its own), and the page on a scripted server: the save, a refused save that keeps the edits,
// and pictures in both languages.
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "items/category_edits.h"
#include "items/screens/categories_page.h"
#include "items_fixture.h"
#include "support/screenshot.h"

using namespace zamo;
using zamo::test::FakeReply;

namespace {

// One edit of the rows: "move f t", "rename i name", "add name", "delete i".
void apply(CategoryEdits& edits, const QString& step) {
    // Splitting on single spaces keeps empty parts, so "rename 0 " gives "rename", "0" and "", and
    // the empty name really reaches rename().
    const QStringList words = step.split(u' ');
    if (words[0] == "move") edits.move(words[1].toInt(), words[2].toInt());
    // Joining the words from the third on puts back a name that holds spaces.
    if (words[0] == "rename") edits.rename(words[1].toInt(), words.mid(2).join(u' '));
    if (words[0] == "add") edits.add(words.mid(1).join(u' '));
    if (words[0] == "delete") edits.remove(words[1].toInt());
}

}  // namespace

// The bodies and the row keys are tested on CategoryEdits alone. The save and the pictures go
// through a CategoriesPage and the fixture's server.
class CategoriesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once, ahead of the first test, so the pages made later find the fonts and
    // the theme in place.
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
    }

    // Each row lists steps for the loaded rows A, B, C and the whole body they must give. "order"
    // and "delete" name a row by the name it was loaded or added with. The name now shown appears
    // only as a value in "rename".
    void bodies_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QJsonObject>("body");
        // Indexes count in the list as the earlier steps left it: the move gives C, A, B, so index
        // 2 is B and index 1 is A.
        QTest::newRow("C to the top, B renamed, A deleted")
            << QStringList{"move 2 0", "rename 2 Drinks", "delete 1"}
            << QJsonObject{{"order", QJsonArray{"C", "B"}},
                           {"rename", QJsonObject{{"B", "Drinks"}}},
                           {"delete", QJsonArray{"A"}}};
        // A rename is measured against the row's first name, not the one before it, so B to X to B
        // leaves "rename" empty.
        QTest::newRow("given back its name") << QStringList{"rename 1 X", "rename 1 B"}
                                             << QJsonObject{{"order", QJsonArray{"A", "B", "C"}},
                                                            {"rename", QJsonObject{}},
                                                            {"delete", QJsonArray{}}};
        QTest::newRow("an empty name changes nothing")
            << QStringList{"rename 0 "}
            << QJsonObject{{"order", QJsonArray{"A", "B", "C"}},
                           {"rename", QJsonObject{}},
                           {"delete", QJsonArray{}}};
        // Names are compared with their case: "B" is refused as a double, while "b" becomes a
        // fourth row.
        QTest::newRow("the same name is not added, another case is")
            << QStringList{"add B", "add b"}
            << QJsonObject{{"order", QJsonArray{"A", "B", "C", "b"}},
                           {"rename", QJsonObject{}},
                           {"delete", QJsonArray{}}};
        // D joins at index 3. Its deletion is still sent, though it was never loaded, and under D,
        // the name it was added with, not E.
        QTest::newRow("added, renamed, then deleted")
            << QStringList{"add D", "rename 3 E", "delete 3"}
            << QJsonObject{{"order", QJsonArray{"A", "B", "C"}},
                           {"rename", QJsonObject{}},
                           {"delete", QJsonArray{"D"}}};
        // A renamed new row is sent in two parts: D in "order", and D to E in "rename".
        QTest::newRow("added, then renamed")
            << QStringList{"add D", "rename 3 E"}
            << QJsonObject{{"order", QJsonArray{"A", "B", "C", "D"}},
                           {"rename", QJsonObject{{"D", "E"}}},
                           {"delete", QJsonArray{}}};
        // With B deleted, the first row may be shown as B, and A is then free for a new row.
        // "order" holds A twice: the first is the loaded row shown as B, the last is the new one.
        // B2 was a passing name and leaves no trace.
        QTest::newRow("a new A beside A shown as B")
            << QStringList{"rename 0 B2", "delete 1", "rename 0 B", "add A"}
            << QJsonObject{{"order", QJsonArray{"A", "C", "A"}},
                           {"rename", QJsonObject{{"A", "B"}}},
                           {"delete", QJsonArray{"B"}}};
        // The target is counted before the row is taken out, as beginMoveRows does it: from 0 to 2
        // means in front of C, which gives B, A, C and not B, C, A.
        QTest::newRow("one place down") << QStringList{"move 0 2"}
                                        << QJsonObject{{"order", QJsonArray{"B", "A", "C"}},
                                                       {"rename", QJsonObject{}},
                                                       {"delete", QJsonArray{}}};
    }
    void bodies() {
        QFETCH(QStringList, steps);
        QFETCH(QJsonObject, body);
        CategoryEdits edits;
        edits.load({"A", "B", "C"});
        for (const QString& step : steps) apply(edits, step);
        // The whole objects are compared, so an extra or missing key fails too, and the order
        // inside the arrays counts.
        QCOMPARE(edits.body(), body);
    }

    void theNewAKeepsItsOwnRow() {
        CategoryEdits edits;
        edits.load({"A"});
        edits.rename(0, "B");
        // A double is judged by the names shown. The loaded A is shown as B by now, so A is free.
        QVERIFY(edits.add("A"));
        QCOMPARE(edits.rows().size(), 2);
        // Both rows began as A, so the name alone could not tell them apart.
        QVERIFY(edits.rows()[0].key != edits.rows()[1].key);
        // Deleting the new row takes only it.
        edits.remove(1);
        QCOMPARE(edits.rows().size(), 1);
        QCOMPARE(edits.rows()[0].shownName, QString("B"));
    }

    void saveSendsTheEditsAndARefusalKeepsThem() {
        test::ItemsFixture f;
        f.server->on("GET", "/store-categories", FakeReply::json(200, QJsonArray{"A", "B", "C"}));
        // The two answers are given in turn: the first save is refused, the second accepted.
        f.server->onSequence("PUT", "/store-categories",
                             {FakeReply::json(422, QJsonObject{{"detail", "Not now"}}),
                              FakeReply::json(200, QJsonArray{"C", "B"})});
        auto* page = new CategoriesPage;
        f.nav->push(page);
        // The rows come with the answer to the GET, so the list is read only after the page says
        // it has loaded.
        QTRY_VERIFY(page->loaded());
        auto* list = page->findChild<QListWidget*>("categoriesList");
        QCOMPARE(list->count(), 3);
        page->moveCategory(2, 0);
        // After the move the rows are C, A, B, so index 2 is B.
        page->deleteCategory(2);
        QCOMPARE(list->item(0)->text(), QString("C"));
        // A spy records only what is emitted after it is made, so it has to stand before the first
        // click.
        QSignalSpy saved(page, &CategoriesPage::saved);
        auto* save = page->findChild<QPushButton*>("categoriesSave");
        save->click();
        // The refusal arrives later through the event loop. Once its text is in the bar, the
        // checks below can tell that Save works again, nothing was reported as saved and both rows
        // are still there.
        QTRY_COMPARE(f.barText(), QString("Not now"));
        QVERIFY(save->isEnabled());
        QCOMPARE(saved.count(), 0);
        QCOMPARE(list->count(), 2);
        save->click();
        QTRY_COMPARE(saved.count(), 1);
        // The last PUT is the second one. It carries the move and the deletion in full although
        // nothing was edited in between, so the refusal dropped neither.
        QCOMPARE(f.requests("PUT", "/store-categories").last().json().toObject(),
                 (QJsonObject{{"order", QJsonArray{"C", "A"}},
                              {"rename", QJsonObject{}},
                              {"delete", QJsonArray{"B"}}}));
    }

    void pictures_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("am") << "am";
    }
    void pictures() {
        QFETCH(QString, language);
        test::ItemsFixture f;
        // The language is set before the page is made, so the page is built in it.
        setAppLanguage(language);
        f.server->on(
            "GET", "/store-categories",
            FakeReply::json(200, QJsonArray{"Haircuts", "Beard & shave", "Care products"}));
        auto* page = new CategoriesPage;
        page->resize(600, 500);
        QTRY_VERIFY(page->loaded());
        // Care products goes to the top, so the picture shows a list with an edit not yet saved.
        page->moveCategory(2, 0);
        page->show();
        // Running the event loop for a moment lets the shown page be laid out and painted before
        // the picture is taken.
        QTest::qWait(20);
        test::saveShot(page, "items-categories-" + language,
                       {"Haircuts", "Beard & shave", "Care products"});
        // This page was never pushed and has no parent, so the test itself must delete it.
        delete page;
        // The language belongs to the whole program, so it is put back for whatever runs next.
        setAppLanguage("en");
    }
};

// The moc file is included below because the class with Q_OBJECT is declared in a source file, not
// a header.
QTEST_MAIN(CategoriesTest)
#include "categories_test.moc"
