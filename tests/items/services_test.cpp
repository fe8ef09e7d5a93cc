// The services section, the service dialog and the ready list against a scripted server.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../till/panels_home.h"
#include "core/ui/app_card.h"
#include "core/ui/theme_label.h"
#include "items/screens/ready_list_page.h"
#include "items/screens/service_editor.h"
#include "items/screens/services_tab.h"
#include "items_fixture.h"

using namespace zamo;
using test::FakeReply;
using test::shown;

namespace {

// Drives the services section, its dialog and the ready list through a scripted server, checking
// both what the widgets show and the JSON they send. Tests get a new fixture that answers GET
// /services with the three records here, and script further replies before the action that needs
// them. Tests of the section open the tab and wait for its first row, then work in the dialog;
// tests of the ready list wait for the catalogue reply before touching rows. Requests and replies
// pass through the event loop, so a check on them follows a retrying wait.
const QJsonArray kServices{QJsonObject{{"id", 1},
                                       {"name", "Haircut"},
                                       {"category", "Haircuts"},
                                       {"price_santim", 15000},
                                       {"active", true},
                                       {"minutes", 30}},
                           QJsonObject{{"id", 2},
                                       {"name", "Shave"},
                                       {"category", " haircuts "},
                                       {"price_santim", 150050},
                                       {"active", false},
                                       {"minutes", 35}},
                           QJsonObject{{"id", 3},
                                       {"name", "Line up"},
                                       {"category", "Extras"},
                                       {"price_santim", 5000},
                                       {"active", true},
                                       {"needs_check", true}}};

// Only the chosen list and its categories vary. The offered lists stay the same, so a key outside
// them, such as "spa&salon", can still be answered, and an empty array stands for a list with
// nothing ready.
QJsonObject readyReply(const QString& vertical, QJsonArray categories) {
    return QJsonObject{{"vertical", vertical},
                       {"lists", QJsonArray{"barbershop", "supermarket", "car_dealer"}},
                       {"categories", categories}};
}

// The order fixes the row numbers the tests use: row 0 is already owned through "have", while rows
// 1 and 2 leave that key out and can be ticked. Prices are in santim, so 5000 is shown and typed
// as 50.
const QJsonArray kCategories{QJsonObject{
    {"key", "haircuts"},
    {"en", "Haircuts"},
    {"am", "የፀጉር ቁርጥ"},
    {"fasting", false},
    {"items",
     QJsonArray{QJsonObject{{"name_en", "Haircut"},
                            {"name_am", "ፀጉር ቁርጥ"},
                            {"price_santim", 15000},
                            {"have", true}},
                QJsonObject{{"name_en", "Line up"}, {"name_am", "ጠርዝ"}, {"price_santim", 5000}},
                QJsonObject{{"name_en", "Wash"}, {"name_am", "እጥበት"}, {"price_santim", 2500}}}}}};

}  // namespace

class ServicesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and each data row, so request counts start from zero and no scripted
    // reply carries over.
    void init() {
        f_ = std::make_unique<test::ItemsFixture>();
        f_->server->on("GET", "/services", FakeReply::json(200, kServices));
    }
    void cleanup() {
        // The tab was pushed on the fixture's navigator, so this pointer is dropped before the
        // fixture goes. home_ is left alone on purpose: the tab was built with a reference to it,
        // and it is replaced in the next openTab, after the old fixture has gone.
        tab_ = nullptr;
        f_.reset();
    }

    void groupsAndRows() {
        openTab();
        QStringList headers;
        for (auto* label : tab_->findChildren<ThemeLabel*>())
            if (label->isVisible()) headers << label->text();
        QVERIFY(headers.contains("HAIRCUTS"));
        QVERIFY(headers.contains("EXTRAS"));
        // Shave's category is stored as " haircuts "; a header made by upper-casing it unchanged
        // would be this padded text.
        QVERIFY(!headers.contains(" HAIRCUTS "));
        // 150050 santim reads as 1,500.50, with a thousands comma and both decimals, while the
        // 5000 of row 3 reads as plain 50.
        QCOMPARE(shown<QAbstractButton>(tab_, "serviceRow2")->accessibleName(),
                 QString("Shave, not offered, 1,500.50 ETB"));
        QCOMPARE(shown<QAbstractButton>(tab_, "serviceRow3")->accessibleName(),
                 QString("Line up, Check price: suggested, not yours yet, 50 ETB"));
    }

    // A refused price keeps the dialog open with what was typed, and so does a failed save;
    // the save that goes through reloads the section.
    void newServiceKeepsTheTyping() {
        // Replies are handed out in order: the first POST fails with 500, the second succeeds. The
        // refused price must send nothing, or it would use up the 500 meant for the next step.
        f_->server->onSequence("POST", "/services",
                               {FakeReply::json(500, QJsonObject{{"detail", "Server is busy"}}),
                                FakeReply::json(201, QJsonObject{{"id", 9}})});
        openTab();
        shown<QPushButton>(tab_, "servicesAdd")->click();
        ServiceDialog* dialog = openedDialog();
        QVERIFY(dialog);
        // findChild also finds hidden widgets, so null means that the box does not exist in the
        // dialog for a new service.
        QVERIFY(!dialog->findChild<QCheckBox*>("serviceOffered"));
        QTest::keyClicks(dialog->findChild<QLineEdit*>("serviceName"), "Braids");
        // The comma is what gets refused: the same amount typed as 1500 is accepted below.
        QTest::keyClicks(dialog->findChild<QLineEdit*>("servicePrice"), "1,500");
        dialog->findChild<QPushButton*>("serviceConfirm")->click();
        QCOMPARE(dialog->findChild<QLabel*>("serviceError")->text(),
                 QString("Enter a name and a price"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(f_->server->count("POST", "/services"), 0);

        // setText replaces the refused text, whereas more key clicks would add to the "1,500"
        // still in the field.
        dialog->findChild<QLineEdit*>("servicePrice")->setText("1500");
        dialog->findChild<QLineEdit*>("serviceGroup")->setText("  Styling ");
        dialog->findChild<QPushButton*>("serviceConfirm")->click();
        QTRY_COMPARE(dialog->findChild<QLabel*>("serviceError")->text(), QString("Server is busy"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QLineEdit*>("serviceName")->text(), QString("Braids"));

        // Counted before the click, so the load made when the tab opened is not taken for the
        // reload after saving.
        const int loads = f_->server->count("GET", "/services");
        dialog->findChild<QPushButton*>("serviceConfirm")->click();
        QTRY_COMPARE(f_->server->count("GET", "/services"), loads + 1);
        // 1500 birr becomes 150000 santim and "  Styling " loses its spaces. Comparing the whole
        // object also proves that no "active" or "minutes" key is sent for a new service; last()
        // picks the second POST, since the failed one was recorded too.
        QCOMPARE(
            f_->requests("POST", "/services").last().json().toObject(),
            QJsonObject({{"name", "Braids"}, {"price_santim", 150000}, {"category", "Styling"}}));
    }

    // Opens the service that is not offered, changes its offer and group, and expects the PATCH to
    // carry the untouched fields as well.
    void editAnExistingService() {
        f_->server->on("PATCH", "/services/2", FakeReply::json(200, kServices[1]));
        openTab();
        shown<QAbstractButton>(tab_, "serviceRow2")->click();
        ServiceDialog* dialog = openedDialog();
        QVERIFY(dialog);
        // The field leaves out the thousands comma that the row shows, because the dialog would
        // refuse it on saving.
        QCOMPARE(dialog->findChild<QLineEdit*>("servicePrice")->text(), QString("1500.50"));
        QCOMPARE(dialog->findChild<QComboBox*>("serviceMinutes")->currentText(), QString("35 min"));
        auto* offered = dialog->findChild<QCheckBox*>("serviceOffered");
        QVERIFY(!offered->isChecked());
        offered->setChecked(true);
        // A group chip fills the group.
        dialog->findChild<QPushButton*>("serviceGroup2")->click();
        QCOMPARE(dialog->findChild<QLineEdit*>("serviceGroup")->text(), QString("Extras"));
        dialog->findChild<QPushButton*>("serviceConfirm")->click();
        QTRY_COMPARE(f_->server->count("PATCH", "/services/2"), 1);
        // The price survives the round trip: 150050 is shown as "1500.50" and parsed back to
        // 150050. The 35 minutes come back as a number although the box shows "35 min".
        QCOMPARE(f_->requests("PATCH", "/services/2")[0].json().toObject(),
                 QJsonObject({{"name", "Shave"},
                              {"price_santim", 150050},
                              {"category", "Extras"},
                              {"minutes", 35},
                              {"active", true}}));
    }

    void deleteAsksFirst_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }
    // Runs once for each answer. The DELETE reply is scripted in both runs, so the cancelled one
    // is judged by the request count and not by a missing reply.
    void deleteAsksFirst() {
        QFETCH(bool, confirm);
        f_->server->on("DELETE", "/services/1", FakeReply::raw(204, {}));
        openTab();
        shown<QAbstractButton>(tab_, "serviceRow1")->click();
        ServiceDialog* dialog = openedDialog();
        QVERIFY(dialog);
        dialog->findChild<QPushButton*>("serviceDelete")->click();
        QPushButton* answer = nullptr;
        // The expression is evaluated again until a button appears, and the assignment inside
        // keeps the one found. The search starts at the window because the question need not be a
        // child of the service dialog.
        QTRY_VERIFY((answer = shown<QPushButton>(f_->window.get(),
                                                 confirm ? "confirmOk" : "confirmCancel")));
        const int loads = f_->server->count("GET", "/services");
        answer->click();
        if (confirm) {
            // Waiting for the reload comes first; by then the DELETE must have been counted, so a
            // plain comparison is enough.
            QTRY_COMPARE(f_->server->count("GET", "/services"), loads + 1);
            QCOMPARE(f_->server->count("DELETE", "/services/1"), 1);
        } else {
            // Waits until the question has closed before checking that nothing was sent; checking
            // straight after the click could miss a late request.
            QTRY_VERIFY(!shown<QPushButton>(f_->window.get(), "confirmCancel"));
            QCOMPARE(f_->server->count("DELETE", "/services/1"), 0);
        }
    }

    // Tick, price and add: the bulk body, the count, the page closes with it.
    void readyListAdds() {
        f_->server->on("GET", "/catalog/ready",
                       FakeReply::json(200, readyReply("barbershop", kCategories)));
        f_->server->on(
            "POST", "/services/bulk",
            FakeReply::json(201, QJsonArray{QJsonObject{{"id", 8}}, QJsonObject{{"id", 9}}}));
        std::optional<int> result;
        bool done = false;
        // The pointers are parameters, not captures: the lambda object dies at the end of this
        // statement while the coroutine is still suspended, and only parameters are copied into
        // the coroutine's frame. It writes through them when the page closes, so result and done
        // must live until then.
        [](std::optional<int>* out, bool* finished, QWidget* context) -> QCoro::Task<> {
            *out = co_await openReadyList(context);
            *finished = true;
        }(&result, &done, f_->nav->current());
        ReadyListPage* page = nullptr;
        QTRY_VERIFY((page = shown<ReadyListPage>(f_->window.get(), "readyList")));
        // The page is visible before its catalogue arrives, so the reply needs a wait of its own.
        QTRY_VERIFY(page->state().reply.has_value());
        QCOMPARE(shown<QPushButton>(page, "readyAdd")->text(), QString("Tick what you sell"));
        QVERIFY(!shown<QPushButton>(page, "readyAdd")->isEnabled());
        // Sections start closed: opening one builds its rows.
        shown<QPushButton>(page, "readySection0Toggle")->click();
        auto* rows = shown<ReadyRowsView>(page, "readySection0Rows");
        // In a Control the first value is the row, and the last is true for the price field and
        // false for the tick.
        QVERIFY(!rows->isControlEnabled({0, -1, false}));  // already in the list
        QTest::mouseClick(rows, Qt::LeftButton, {}, rows->controlRect({1, -1, true}).center());
        // Typing replaces the suggested 50, giving 6000 santim in the body, and also ticks row 1:
        // its tick is never clicked, yet the button below counts two items.
        QTest::keyClicks(shown<QLineEdit>(page, "readyPriceEditor"), "60");
        QTest::mouseClick(rows, Qt::LeftButton, {}, rows->controlRect({2, -1, false}).center());
        QCOMPARE(shown<QPushButton>(page, "readyAdd")->text(), QString("Add 2 items"));
        // The button offers "None" with two of three rows ticked, since the row already owned does
        // not count as one left to tick.
        QCOMPARE(shown<QPushButton>(page, "readySection0All")->text(), QString("None"));
        shown<QPushButton>(page, "readyAdd")->click();
        QTRY_VERIFY(done);
        QCOMPARE(result, std::optional<int>(2));
        QCOMPARE(f_->barText(), QString("2 added to your list."));
        const QJsonArray sent =
            f_->requests("POST", "/services/bulk")[0].json().toObject()["services"].toArray();
        QCOMPARE(sent.size(), 2);
        // The sent name joins both languages, and the category is the English one. There is no
        // "check" key here because the price was typed; row 2 keeps its suggested price and is
        // sent with "check" true.
        QCOMPARE(sent[0].toObject(), QJsonObject({{"name", "Line up (ጠርዝ)"},
                                                  {"price_santim", 6000},
                                                  {"category", "Haircuts"}}));
        QCOMPARE(sent[1].toObject()["check"].toBool(), true);
    }

    // The painted rows by keyboard and as a screen reader meets them: Tab passes the row already
    // in the list, Space ticks, a price is typed into the field Tab opens on it, and the last
    // control hands on to the next widget.
    void readyListByKeyboardAndScreenReader() {
        f_->server->on("GET", "/catalog/ready",
                       FakeReply::json(200, readyReply("barbershop", kCategories)));
        auto* page = new ReadyListPage;
        f_->nav->push(page);
        QTRY_VERIFY(page->state().reply.has_value());
        shown<QPushButton>(page, "readySection0Toggle")->click();
        auto* rows = shown<ReadyRowsView>(page, "readySection0Rows");
        // The Tab reason makes the view choose its first usable control, which is the tick of row
        // 1 because row 0 is disabled.
        rows->setFocus(Qt::TabFocusReason);
        QCOMPARE(rows->focusedControl(), std::optional<ReadyRowsView::Control>({1, -1, false}));
        QTest::keyClick(rows, Qt::Key_Space);
        QVERIFY(page->state().rows[1].ticked);
        QTest::keyClick(rows, Qt::Key_Tab);
        QLineEdit* editor = shown<QLineEdit>(page, "readyPriceEditor");
        QVERIFY(editor && editor->hasFocus());
        QCOMPARE(editor->geometry(), rows->controlRect({1, -1, true}));
        QTest::keyClicks(editor, "45");
        // The typed text reaches the page state while the editor is still open, without waiting
        // for focus to leave.
        QCOMPARE(page->state().rows[1].priceText, QString("45"));
        QTest::keyClick(editor, Qt::Key_Tab);
        // Leaving the editor hides it and returns focus to the view on the next control, the tick
        // of row 2, so the Space below brings the total to 2.
        QVERIFY(rows->hasFocus() && editor->isHidden());
        QTest::keyClick(rows, Qt::Key_Space);
        QCOMPARE(totalTickCount(page->state()), 2);
        QTest::keyClick(rows, Qt::Key_Tab);
        // The previous Tab opened the editor on row 2's price, so this key must go to whichever
        // widget now holds focus. It is the last control, and Tab leaves the view altogether.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!rows->hasFocus() && !editor->hasFocus());

        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(rows);
        // Children run row by row, tick before price: row 1's price is 1 × 2 + 1 = 3 and row 2's
        // tick is 2 × 2 = 4.
        QCOMPARE(list->childCount(), 6);  // a tick and a price for each of the three rows
        QAccessibleInterface* had = list->child(0);
        QCOMPARE(had->role(), QAccessible::CheckBox);
        QCOMPARE(had->text(QAccessible::Name),
                 readyItemName(page->state().rows[0].item, page->state().nameMode));
        QVERIFY(had->state().disabled);
        QVERIFY(had->actionInterface()->actionNames().isEmpty());
        QAccessibleInterface* price = list->child(3);
        QCOMPARE(price->role(), QAccessible::EditableText);
        QCOMPARE(price->text(QAccessible::Name), QString("Price (birr)"));
        QCOMPARE(price->text(QAccessible::Value), QString("45"));
        QAccessibleInterface* wash = list->child(4);
        QVERIFY(wash->state().checked);
        // Toggling through accessibility changes the same page state as the keyboard: row 2 loses
        // its tick and the total falls from 2 to 1.
        wash->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(!page->state().rows[2].ticked);
        QCOMPARE(list->indexOfChild(wash), 4);
        QCOMPARE(totalTickCount(page->state()), 1);
    }

    void readyListRefusesABadPrice() {
        f_->server->on("GET", "/catalog/ready",
                       FakeReply::json(200, readyReply("barbershop", kCategories)));
        auto* page = new ReadyListPage;
        f_->nav->push(page);
        QTRY_VERIFY(page->state().reply.has_value());
        // Setting a price ticks the row even when the price is unusable, which is why one tick is
        // counted at the end with none made by hand.
        page->setRowPrice(1, "0");
        // Waits for the whole task to finish, so the checks below need no retry.
        test::wait(page->addReadyListItems());
        QCOMPARE(f_->barText(), QString("Set a price for Line up (ጠርዝ)"));
        QCOMPARE(f_->server->count("POST", "/services/bulk"), 0);
        QCOMPARE(totalTickCount(page->state()), 1);
    }

    // Another list is asked for by its key, encoded; a list without categories says so.
    void otherListsAndNoList() {
        f_->server->on("GET", "/catalog/ready",
                       FakeReply::json(200, readyReply("barbershop", kCategories)));
        auto* page = new ReadyListPage;
        f_->nav->push(page);
        QTRY_VERIFY(page->state().reply.has_value());
        f_->server->on("GET", "/catalog/ready", FakeReply::json(200, readyReply("car_dealer", {})));
        page->chooseList("car_dealer");
        // Checked with no wait: choosing a list clears the old reply at once. Otherwise the next
        // wait would pass on the barbershop reply.
        QVERIFY(!page->state().reply);
        QTRY_VERIFY(page->state().reply.has_value());
        QCOMPARE(f_->requests("GET", "/catalog/ready").last().query,
                 QString("vertical=car_dealer"));
        QVERIFY(
            shown<ThemeLabel>(page, "readyNoList")->text().startsWith("Every car and every house"));
        QVERIFY(!shown<QPushButton>(page, "readyTickAll"));
        f_->server->on("GET", "/catalog/ready", FakeReply::json(200, readyReply("spa&salon", {})));
        page->chooseList("spa&salon");
        // Unencoded, the & would end the value at "spa" and begin a second parameter.
        QTRY_COMPARE(f_->requests("GET", "/catalog/ready").last().query,
                     QString("vertical=spa%26salon"));
        // The wait above ends with the request, perhaps before its reply, so the label is tested
        // for presence before its text is read.
        QTRY_VERIFY(shown<ThemeLabel>(page, "readyNoList") &&
                    shown<ThemeLabel>(page, "readyNoList")->text().startsWith("No ready list"));
    }

private:
    void openTab() {
        // Built before the tab, which takes a reference to it.
        home_ = std::make_unique<test::PanelsHome>();
        tab_ = new ServicesTab(*home_);
        f_->nav->push(tab_);
        QTRY_VERIFY(f_->server->count("GET", "/services") > 0);
        QTRY_VERIFY(shown<QAbstractButton>(tab_, "serviceRow1"));
    }
    ServiceDialog* openedDialog() {
        ServiceDialog* dialog = nullptr;
        // QTRY_VERIFY leaves its function with a bare return, which a function returning a pointer
        // cannot contain, so the wait sits in a void lambda. On timeout the result is null, and
        // callers check it.
        [&] { QTRY_VERIFY((dialog = shown<ServiceDialog>(f_->window.get(), "serviceDialog"))); }();
        return dialog;
    }

    // Members are destroyed in reverse order, home_ before f_, so cleanup must already have
    // emptied the fixture.
    std::unique_ptr<test::ItemsFixture> f_;
    std::unique_ptr<test::PanelsHome> home_;
    ServicesTab* tab_ = nullptr;
};

QTEST_MAIN(ServicesTest)
#include "services_test.moc"
