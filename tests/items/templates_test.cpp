// Shop templates: the order of the list, the apply body, the messages, and the two pages on a
// scripted server: everything ticked at first, All and None, and an apply that closes both
// pages; pictures in both languages.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/app_fonts.h"
#include "core/ui/check_toggle.h"
#include "items/screens/template_list_page.h"
#include "items/store_templates.h"
#include "items_fixture.h"
#include "support/screenshot.h"

using namespace zamo;
using zamo::test::FakeReply;

namespace {

// Checks the template helpers by direct calls, then runs the list and preview pages on scripted
// replies, and last saves pictures of both in two languages. The records here feed the ordering
// test and the list page, while the detail below answers for template 2. In the page test a tap on
// the list opens the preview, whose ticks decide the body of the apply request, and a successful
// apply takes both pages off the navigator.
const QJsonArray kTemplates{
    QJsonObject{{"id", 1}, {"name", "A"}, {"fits", false}, {"count", 3}, {"preview", QJsonArray{}}},
    QJsonObject{{"id", 2},
                {"name", "B"},
                {"fits", true},
                {"count", 5},
                {"preview", QJsonArray{"/photos/x.png", "/photos/y.png"}}},
    QJsonObject{{"id", 3}, {"name", "C"}, {"fits", "yes"}, {"count", 1}, {"preview", QJsonArray{}}},
    QJsonObject{{"id", 4}, {"name", "D"}, {"fits", true}, {"count", 2}, {"preview", QJsonArray{}}}};

// The indexes 7, 2 and 5 are neither sorted nor equal to the row positions, so a body built from
// positions or in display order would fail. The null photo and null spec line cover items that
// lack them.
const QJsonObject kDetail{{"items", QJsonArray{QJsonObject{{"index", 7},
                                                           {"name", "Comb"},
                                                           {"price_santim", 5000},
                                                           {"photo_url", "/photos/c.png"},
                                                           {"spec_line", QJsonValue()}},
                                               QJsonObject{{"index", 2},
                                                           {"name", "Towel"},
                                                           {"price_santim", 20000},
                                                           {"photo_url", QJsonValue()},
                                                           {"spec_line", "Cotton, 50 × 90 cm"}},
                                               QJsonObject{{"index", 5},
                                                           {"name", "Hair clipper"},
                                                           {"price_santim", 250000},
                                                           {"photo_url", "/photos/h.png"},
                                                           {"spec_line", "Cordless"}}}}};

}  // namespace

class TemplatesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fonts and theme belong to the whole application, so they are loaded once, before any page is
    // built.
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
    }

    // B and D move ahead, and both groups keep the order they were served in. C has the string
    // "yes" for "fits", which is not a JSON true, so it stays behind A.
    void fittingTemplatesComeFirst() {
        QList<QJsonObject> list;
        for (const QJsonValue& v : kTemplates) list << v.toObject();
        QStringList names;
        for (const QJsonObject& t : orderTemplates(list)) names << t["name"].toString();
        QCOMPARE(names, (QStringList{"B", "D", "A", "C"}));
    }

    void applyBodyAndMessages() {
        setAppLanguage("en");
        // The ticked indexes go out in ascending order whatever order they are given in. The extra
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(templateApplyBody({7, 2, 5}), (QJsonObject{{"items", QJsonArray{2, 5, 7}}}));
        QCOMPARE(templateAddedMessage(0), QString("You already have these items."));
        QCOMPARE(templateAddedMessage(12),
                 QString("12 items added. Check each price and how many you have."));
    }

    void previewTicksAndApplyClosesBoth() {
        test::ItemsFixture f;
        f.server->on("GET", "/store/templates", FakeReply::json(200, kTemplates));
        f.server->on("GET", "/store/templates/2", FakeReply::json(200, kDetail));
        f.server->onSequence("POST", "/store/templates/2/apply",
                             {FakeReply::json(500, QJsonObject{{"detail", "Try again"}}),
                              FakeReply::json(200, QJsonObject{{"added", 0}})});
        // A QPointer turns null when its page is deleted, which lets the end of the test wait for
        // the list to be gone.
        QPointer list = new TemplateListPage;
        f.nav->push(list);
        QTRY_VERIFY(list->loaded());
        // "For your business" on B and D only.
        int fitting = 0;
        for (QWidget* w : list->findChildren<QWidget*>())
            if (w->accessibleName() == "For your business") ++fitting;
        QCOMPARE(fitting, 2);
        // Emits the card's signal directly, so the tap depends on neither layout nor mouse
        // position.
        list->findChild<AppCard*>("template2")->clicked();
        // Three levels: the fixture's own page, the list and the preview. After a successful apply
        // only the first is left.
        QTRY_COMPARE(f.nav->depth(), 3);
        // findChild does not match the object it is called on, so the preview has to sit inside
        // the current page.
        auto* preview = f.nav->current()->findChild<TemplatePreviewPage*>();
        QVERIFY(preview);
        QTRY_VERIFY(preview->loaded());
        auto* allOrNone = preview->findChild<QPushButton*>("templateAllOrNone");
        auto* add = preview->findChild<QPushButton*>("templateAdd");
        QCOMPARE(allOrNone->text(), QString("None"));
        QCOMPARE(add->text(), QString("Add 3 items"));
        // Tick names carry the item's index, so this is Towel, the second row. With two of three
        // ticked, the button changes from "None" to "All".
        preview->findChild<CheckToggle*>("templateTick2")->click();
        QCOMPARE(allOrNone->text(), QString("All"));
        allOrNone->click();
        QCOMPARE(preview->ticked().size(), 3);
        allOrNone->click();
        QVERIFY(!add->isEnabled());
        // Ticked again in served order 7, 2, 5, while the body checked at the end is 2, 5, 7.
        for (const char* name : {"templateTick7", "templateTick2", "templateTick5"})
            preview->findChild<CheckToggle*>(name)->click();
        add->click();
        QTRY_COMPARE(f.barText(), QString("Try again"));
        // After the 500 the button works again and the three ticks remain, so the same choice can
        // be sent once more.
        QVERIFY(add->isEnabled());
        QCOMPARE(preview->ticked().size(), 3);
        add->click();
        // The second reply says that 0 items were added, and that still counts as success and
        // closes both pages.
        QTRY_VERIFY(!list);
        QCOMPARE(f.nav->depth(), 1);
        QCOMPARE(f.requests("POST", "/store/templates/2/apply").last().json().toObject(),
                 (QJsonObject{{"items", QJsonArray{2, 5, 7}}}));
    }

    void pictures_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("am") << "am";
    }
    void pictures() {
        QFETCH(QString, language);
        test::ItemsFixture f;
        setAppLanguage(language);
        f.server->on("GET", "/store/templates", FakeReply::json(200, kTemplates));
        f.server->on("GET", "/store/templates/2", FakeReply::json(200, kDetail));
        // The pages stand alone without the navigator. Being declared after the fixture, they are
        // destroyed before it.
        auto list = std::make_unique<TemplateListPage>();
        list->resize(600, 560);
        list->show();
        QTRY_VERIFY(list->loaded());
        // loaded() tells that the data has arrived, so the event loop gets a moment more before
        // the picture is taken.
        QTest::qWait(50);
        test::saveShot(list.get(), "items-templates-" + language, {"A", "B", "C", "D"});
        auto preview = std::make_unique<TemplatePreviewPage>(2, "B");
        preview->resize(600, 420);
        preview->show();
        QTRY_VERIFY(preview->loaded());
        QTest::qWait(50);
        test::saveShot(preview.get(), "items-template-preview-" + language,
                       {"Comb", "Towel", "Hair clipper", "Cotton, 50 × 90 cm", "Cordless"});
        // The language is shared by the whole application, so it is put back to English for
        // whatever runs next.
        setAppLanguage("en");
    }
};

QTEST_MAIN(TemplatesTest)
#include "templates_test.moc"
