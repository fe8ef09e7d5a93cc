// The item's choices and variants: the values typed, a choice edited or left as it was, and
// the variants' body and message; in the editor, the choices saved and variants made.
#include "items/item_choices.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/i18n/translate.h"
#include "core/shell/screens.h"
#include "core/ui/app_card.h"
#include "items/screens/item_choices_panel.h"
#include "items/screens/item_editor_page.h"
#include "items/screens/registration.h"
#include "items_fixture.h"
#include "support/screenshot.h"
#include "support/wait.h"

using namespace zamo;
using zamo::test::FakeReply;

namespace {

// Both the item the editor opens with and the server's answer to a save. It has one choice, Size
// with S and M, and its price is 450, kept in santim.
const QJsonObject kStored{
    {"id", 41},
    {"name", "T-shirt"},
    {"price_santim", 45000},
    {"online", true},
    {"sale_mode", "fixed"},
    {"options", QJsonArray{QJsonObject{{"name", "Size"}, {"values", QJsonArray{"S", "M"}}}}}};

// Fills the named fields of the dialog that opens next and presses its button.
void answerNextDialog(const QString& button, QList<QPair<QString, QString>> fields = {}) {
    // The timer fires only when an event loop runs, so this must be called before the dialog is
    // opened. The lambda holds its own copies, as the caller's arguments are gone by then.
    QTimer::singleShot(0, [button, fields] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            // Passes over widgets that are not dialogs, hidden dialogs, and dialogs without the
            // wanted button.
            if (!dialog || !dialog->isVisible() || !dialog->findChild<QPushButton*>(button))
                continue;
            for (const auto& [name, text] : fields)
                dialog->findChild<QLineEdit*>(name)->setText(text);
            // The fields are filled before the press, since the press is what makes the dialog
            // read them. Returning at once ends the search, so one call answers one dialog.
            dialog->findChild<QPushButton*>(button)->click();
            return;
        }
        // No such dialog is open yet, so the search is queued again for the next turn of the event
        // loop.
        answerNextDialog(button, fields);
    });
}

}  // namespace

// The first three tests call the choice and variant functions directly. The last two open an
// ItemEditorPage and work through its ItemChoicesPanel and dialogs.
class ItemChoicesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The messages are compared as English text, so the language is fixed first.
    void initTestCase() { setAppLanguage("en"); }

    void values_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("values");
        // Values are trimmed, empty ones dropped and repeats left out. The case counts, so m stays
        // beside M while the second M goes.
        QTest::newRow("S, M, , m, M") << " S, M, , m , M" << QStringList{"S", "M", "m"};
        QTest::newRow("nothing") << " , ," << QStringList{};
        // The Ethiopic comma parts values just as the Latin one does, and the repeated third value
        // is dropped.
        QTest::newRow("Amharic comma") << "ቀይ፣ ሰማያዊ፣ቀይ" << QStringList{"ቀይ", "ሰማያዊ"};
        QTest::newRow("both commas") << "S፣ M, L" << QStringList{"S", "M", "L"};
    }
    void values() {
        QFETCH(QString, typed);
        QFETCH(QStringList, values);
        QCOMPARE(choiceValues(typed), values);
    }

    void editingKeepsTheOldChoiceWhenEmptied() {
        QList<ItemChoice> choices =
            choicesOf(QJsonArray{QJsonObject{{"name", "Size"}, {"values", QJsonArray{"S", "M"}}}});
        // " , " holds no value, so the edit is refused with false and the list is left as it was.
        // A blank name is refused in the same way below.
        QVERIFY(!editItemChoice(choices, 0, "Size", " , "));
        QVERIFY(!editItemChoice(choices, 0, "  ", "L"));
        QCOMPARE(choices[0].values, (QStringList{"S", "M"}));
        // Without an index the choice is added at the end, its name trimmed.
        QVERIFY(editItemChoice(choices, std::nullopt, " Colour ", "Red, Blue"));
        QCOMPARE(optionsOf(choices).last().toObject(),
                 (QJsonObject{{"name", "Colour"}, {"values", QJsonArray{"Red", "Blue"}}}));
        // Keeping its own name is no clash, and the new values replace S and M rather than joining
        // them.
        QVERIFY(editItemChoice(choices, 0, "Size", "XL"));
        QCOMPARE(choices[0].values, QStringList{"XL"});
    }

    void variantRows() {
        // Three kinds of row: Red with a price, 250 becoming 25000 santim; Blue without one, which
        // sends no price key at all; and a row with a blank label, which is dropped even though it
        // has a price.
        const std::optional<QJsonObject> body =
            variantsBody(" 0.5 L ", {{"Red", "250"}, {" Blue ", ""}, {"  ", "300"}});
        QVERIFY(body);
        QCOMPARE(*body,
                 (QJsonObject{
                     {"this_label", "0.5 L"},
                     {"variants", QJsonArray{QJsonObject{{"label", "Red"}, {"price_santim", 25000}},
                                             QJsonObject{{"label", "Blue"}}}}}));
        // No row has a label, so there is nothing to make and no body comes back.
        QVERIFY(!variantsBody("x", {{" ", "5"}}));
        // The second sentence appears only when some variants were there already.
        QCOMPARE(variantsMadeMessage(3, 0), QString("3 items made."));
        QCOMPARE(variantsMadeMessage(3, 1), QString("3 items made. 1 were already in your list."));
    }

    void theEditorSavesTheEditedChoicesAndMakesVariants() {
        test::ItemsFixture f;
        // This comes before the editor is made, because the test then looks for the choices panel
        // inside it.
        registerItemsScreens();
        f.server->on("PATCH", "/services/41", FakeReply::json(200, kStored));
        f.server->on("PATCH", "/store/items/41", FakeReply::json(200, kStored));
        // The variants' answer carries the item under a new name, so the name field can later
        // prove that the editor took the answer in.
        QJsonObject renamed = kStored;
        renamed["name"] = "T-shirt Small";
        // Two ids made and one already there give the counts in the message checked below.
        f.server->on("POST", "/store/items/41/variants",
                     FakeReply::json(200, QJsonObject{{"item", renamed},
                                                      {"created", QJsonArray{1, 2}},
                                                      {"already", QJsonArray{3}}}));
        auto* page = new ItemEditorPage(kStored, {});
        f.nav->push(page);
        auto* panel = page->findChild<ItemChoicesPanel*>();
        QVERIFY(panel);
        // Emptied values keep the old choice; then a new one is added.
        answerNextDialog("itemChoiceConfirm", {{"itemChoiceValues", " , "}});
        test::wait(panel->editItemChoice(0));
        // The answer is queued before the dialog is opened, because the wait on the next call
        // lasts until the dialog is done. Red is typed twice and must be kept once.
        answerNextDialog("itemChoiceConfirm",
                         {{"itemChoiceName", "Colour"}, {"itemChoiceValues", "Red, Blue, Red"}});
        test::wait(panel->editItemChoice(std::nullopt));
        // Cards are numbered from 0, so itemChoice1 is the new Colour beside Size.
        QVERIFY(page->findChild<AppCard*>("itemChoice1"));
        // False leaves the editor open after the save, as the variants are made from the same
        // page.
        QVERIFY(test::wait(page->saveItemEditor(false)));
        QCOMPARE(f.requests("PATCH", "/store/items/41").last().json().toObject()["options"],
                 QJsonValue(QJsonArray{
                     QJsonObject{{"name", "Size"}, {"values", QJsonArray{"S", "M"}}},
                     QJsonObject{{"name", "Colour"}, {"values", QJsonArray{"Red", "Blue"}}}}));

        // "Small" labels the item being edited, and row 0 becomes a new variant, its 500 sent as
        // 50000 santim.
        answerNextDialog("itemVariantsConfirm", {{"itemVariantsThis", "Small"},
                                                 {"itemVariantLabel0", "Large"},
                                                 {"itemVariantPrice0", "500"}});
        test::wait(panel->makeItemVariants());
        QCOMPARE(f.requests("POST", "/store/items/41/variants").first().json().toObject(),
                 (QJsonObject{{"this_label", "Small"},
                              {"variants", QJsonArray{QJsonObject{{"label", "Large"},
                                                                  {"price_santim", 50000}}}}}));
        QCOMPARE(page->findChild<QLineEdit*>("itemName")->text(), QString("T-shirt Small"));
        QTRY_COMPARE(f.barText(), QString("2 items made. 1 were already in your list."));
        test::saveShot(page, "items-editor-choices-en",
                       {"T-shirt", "T-shirt Small", "Size", "S", "M", "Colour", "Red", "Blue"});
        // Both registries outlive the test, so they are emptied for the next one, which registers
        // again.
        screens() = Screens{};
        itemEditorPanels() = ItemEditorPanels{};
    }

    // The choice and variants dialogs as a person sees them, in both languages.
    void dialogShots_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }
    void dialogShots() {
        QFETCH(QString, language);
        test::ItemsFixture f;
        setAppLanguage(language);
        registerItemsScreens();
        auto* page = new ItemEditorPage(kStored, {});
        f.nav->push(page);
        auto* panel = page->findChild<ItemChoicesPanel*>();
        QVERIFY(panel);
        // Unlike answerNextDialog this looks just once, so the dialog must be visible by the time
        // the timer fires. It has to be called before the dialog is opened.
        const auto shootNextDialog = [](const QString& name) {
            QTimer::singleShot(0, [name] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    auto* dialog = qobject_cast<QDialog*>(w);
                    if (!dialog || !dialog->isVisible()) continue;
                    // Lets waiting layout and paint events run, so the picture shows the finished
                    // dialog.
                    QCoreApplication::processEvents();
                    test::saveShot(dialog, name, {"T-shirt", "Size", "S, M", "0.5 L, Red, Small"});
                    // Closing the dialog lets the waited call end; without it the test would stay
                    // in the dialog.
                    dialog->reject();
                    return;
                }
            });
        };
        shootNextDialog("items-choice-dialog-" + language);
        test::wait(panel->editItemChoice(0));
        shootNextDialog("items-variants-dialog-" + language);
        test::wait(panel->makeItemVariants());
        setAppLanguage("en");
        screens() = Screens{};
        itemEditorPanels() = ItemEditorPanels{};
    }
};

QTEST_MAIN(ItemChoicesTest)
#include "item_choices_test.moc"
