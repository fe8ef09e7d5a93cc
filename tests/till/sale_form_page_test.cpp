// The sale form as a cashier uses it, against a scripted server: Save and what it says in
// each state, the checks that keep what was typed, saved and queued sales and the form after
// them, the receipt dialog and its check, the modes, the optional rows, and a reply that comes
// after the form was replaced.
#include "till/screens/sale/sale_form_page.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "panels_home.h"
#include "shop_records.h"
#include "support/accessibility_walk.h"
#include "support/ready_task.h"
#include "till/screens/payment_amount_panel.h"
#include "till/screens/sale/growing_text_field.h"
#include "till/screens/sale/receipt_dialog.h"
#include "till/screens/sale/refused_sales_dialog.h"
#include "till/screens/sale/sale_builder_panel.h"
#include "till_fixture.h"

using namespace zamo;
using test::FakeReply;
using test::item;
using test::person;

namespace {

// A booking of Abebe for a coffee: the form starts with a selection.
QJsonObject booking() {
    // Employee 1 and service 10 both exist in the lists init() sets up, so a form opened on this
    // starts with person 1, one of item 10 and a bill of 15000. Save is on without a single tap.
    return {{"id", 40},
            {"start", "2025-03-07T10:00:00"},
            {"customer_id", 7},
            {"name", "Almaz"},
            {"phone", "+251911"},
            {"employee_id", 1},
            {"services", QJsonArray{QJsonObject{{"id", 10}}}}};
}

// A null widget is recorded as a failure and ends this helper; the calling test still goes on to
// its next line, because QVERIFY2 returns from the function it stands in.
void click(QWidget* w) {
    QVERIFY2(w, "nothing to click");
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

}  // namespace

// Lets the PayMethod column of the toggle table pass through QTest's data storage, which keeps
// values by metatype.
Q_DECLARE_METATYPE(zamo::PayMethod)

class SaleFormPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { applyAppTheme(); }

    // Runs before each test and again before each data row, so requests, message bars and a
    // prefill never carry over. The ids and prices here are what the tests count on: people 1 and
    // 2, item 10 at 15000, item 11 at 5000.
    void init() {
        f_ = std::make_unique<test::TillFixture>();
        home_ = std::make_unique<test::PanelsHome>(
            QList<QJsonObject>{person(1, "Abebe"), person(2, "Sara")});
        home_->setServices({item(10, "Coffee", 15000), item(11, "Tea", 5000)});
    }
    // The page was built on a reference to the home, so it goes first. The screen slots are
    // global: one left set would give the next test rows it does not expect, and pickCustomer may
    // hold a reference to a local of the test that has just ended.
    void cleanup() {
        page_.reset();
        home_.reset();
        f_.reset();
        screens().pickCustomer = {};
        screens().showPersonSales = {};
    }

    // One walk through the button's life: nothing chosen, prefilled, saving, cleared after the
    // save, tip mode, then a used receipt seen under both modes and under cash.
    void saveStates() {
        make();
        QPushButton* save = page_->paymentPanel()->saveButton();
        QVERIFY(!save->isEnabled());
        QCOMPARE(save->text(), QStringLiteral("Save sale"));

        // The prefill has to be in the home before the page is built, so the empty page is dropped
        // and a second one made.
        page_.reset();
        home_->prefill = booking();
        make();
        // The old button died with its page. The assignment inside the check fetches the new one
        // and fails the test if it is null.
        QVERIFY(save = page_->paymentPanel()->saveButton());
        QVERIFY(save->isEnabled());

        // While the server thinks: off, and saying so.
        f_->server->on("POST", "/sales",
                       FakeReply::json(200, QJsonObject{{"status", "verified"}, {"employee_id", 1}})
                           .withDelay(30));
        // save() runs up to its first wait before it returns, so the button has already changed on
        // the next line. The 30 ms delay keeps the reply out until test::wait() lets events run.
        auto saving = page_->save();
        QVERIFY(!save->isEnabled());
        QCOMPARE(save->text(), QStringLiteral("Saving…"));
        test::wait(std::move(saving));
        QVERIFY(!save->isEnabled());  // the fresh form has nothing chosen
        QCOMPARE(save->text(), QStringLiteral("Save sale"));

        // A tip can be pressed for with no receiver and no amount. Those are asked for after the
        // press, as checksKeepTheInput() shows.
        click(page_->findChild<QAbstractButton*>("saleModeTip"));
        QVERIFY(save->isEnabled());
        QCOMPARE(save->text(), QStringLiteral("Save tip"));

        // A receipt that paid for another sale blocks Save in both modes.
        f_->server->on("POST", "/scan/preview",
                       FakeReply::json(200, QJsonObject{{"status", "used"}, {"sale_id", 3}}));
        // The receipt is checked while the form is on Type, so the switch to Scan QR below arrives
        // with a receipt already scanned.
        page_->setMethod(PayMethod::Type);
        test::wait(page_->previewReceipt("FT1234567890"));
        page_->setMethod(PayMethod::Qr);
        // The form is still in tip mode here; the next click goes back to a sale and the same
        // receipt must block that too.
        QVERIFY(!save->isEnabled());
        click(page_->findChild<QAbstractButton*>("saleModeSale"));
        QVERIFY(!save->isEnabled());
        QVERIFY(page_->findChild<QWidget*>("previewCard"));
        // The used receipt stands in the way while it is the means of payment. Cash does not pay
        // with it, so the block lifts although the receipt is still in the state.
        click(page_->findChild<QAbstractButton*>("methodCash"));
        // The receipt stays scanned: Save is on, and a press asks who served.
        QVERIFY(save->isEnabled());
    }

    // Each check says what is missing and leaves everything as it was typed.
    void checksKeepTheInput_data() {
        QTest::addColumn<bool>("tipOnly");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<bool>("chooseReceiver");
        QTest::addColumn<QString>("message");
        // A comma makes the whole text invalid. It must not be read as 1 or as 1000, since either
        // guess could record a wrong amount.
        QTest::newRow("cash with a comma") << false << "methodCash"
                                           << "1,000" << false << "Cash amount is not a number";
        // Here the cash column is empty, so no key is sent and the reference field stays blank
        // too.
        QTest::newRow("nothing typed") << false << "methodType"
                                       << "" << false << "Paste the receipt link, SMS or number";
        // The amount is good and the receiver is missing; the next row is the reverse, so each of
        // the two tip checks is seen alone.
        QTest::newRow("tip for nobody") << true << "methodCash"
                                        << "20" << false << "Choose who gets the tip.";
        QTest::newRow("tip of nothing") << true << "methodCash"
                                        << "0" << true << "Enter the tip amount";
    }
    // Each row builds the form from the booking, sets the mode, receiver, method and cash in that
    // order, then saves. What follows proves the refusal: one error bar, nothing sent, and the
    // state as the cashier left it.
    void checksKeepTheInput() {
        QFETCH(bool, tipOnly);
        QFETCH(QString, method);
        QFETCH(QString, cash);
        QFETCH(bool, chooseReceiver);
        home_->prefill = booking();
        make();
        if (tipOnly) click(page_->findChild<QAbstractButton*>("saleModeTip"));
        // Tip tiles are named after the person's id, so this picks Sara.
        if (chooseReceiver) click(page_->findChild<QAbstractButton*>("tipPerson-2"));
        click(page_->findChild<QAbstractButton*>(method));
        auto* field = page_->findChild<QLineEdit*>("cashField");
        QTest::keyClicks(field, cash);
        test::wait(page_->save());
        QCOMPARE(home_->bars.size(), 1);
        QTEST(home_->bars.last().text, "message");
        QCOMPARE(home_->bars.last().kind, MessageBarKind::Error);
        // The check comes before any request: a sale that lacks something must not reach the
        // server.
        QVERIFY(f_->server->requests().isEmpty());
        QCOMPARE(field->text(), cash);
        QCOMPARE(page_->state().cashText, cash);
        QCOMPARE(page_->state().tipOnly, tipOnly);
        // The booking stays with the form in tip mode as well, although a tip is sent without it.
        QCOMPARE(page_->state().bookingId, std::optional<qint64>(40));
        // Compared for the sale rows alone, where the booking's person and item must have outlived
        // the refused save.
        if (!tipOnly) QCOMPARE(page_->state().selection, (SaleSelection{1, Cart{{10, 1}}}));
    }

    // With the preview request dropped the receipt is kept unchecked. No person or item is chosen,
    // so the receipt alone turns Save on, and the press then explains what is missing instead of
    // sending.
    void aScannedReceiptWithoutASelectionAsksWhoServed() {
        f_->server->on("POST", "/scan/preview", FakeReply::dropped());
        make();
        page_->setMethod(PayMethod::Type);
        test::wait(page_->previewReceipt("FT1234567890"));
        page_->setMethod(PayMethod::Qr);
        QVERIFY(page_->paymentPanel()->saveButton()->isEnabled());
        test::wait(page_->save());
        QCOMPARE(home_->bars.last().text,
                 QStringLiteral(
                     "Choose who served the customer and what they bought (tap +), then Save."));
        // The refusal must not cost the cashier the scan: the same receipt is still there for the
        // next press.
        QCOMPARE(page_->state().scanned, std::optional<QString>("FT1234567890"));
    }

    void aSavedSaleClearsAllButTheMethod() {
        f_->server->on(
            "POST", "/sales",
            FakeReply::json(200, QJsonObject{{"status", "verified"}, {"employee_id", 1}}));
        home_->prefill = booking();
        make();
        click(page_->findChild<QAbstractButton*>("methodType"));
        // The spaces are typed on purpose: the body below must carry the trimmed reference.
        QTest::keyClicks(page_->findChild<GrowingTextField*>("typedField"), "  CHK12 ");
        test::wait(page_->save());

        // A typed reference goes out under the method "scan", the text in "scan", and the booking
        // brings both its own id and its customer's.
        const QJsonObject body = f_->server->requests().last().json().toObject();
        QCOMPARE(body["method"].toString(), QStringLiteral("scan"));
        QCOMPARE(body["scan"].toString(), QStringLiteral("CHK12"));
        QCOMPARE(body["booking_id"].toInteger(), 40);
        QCOMPARE(body["customer_id"].toInteger(), 7);
        QCOMPARE(home_->bars.last().text, QStringLiteral("Saved for Abebe"));
        // Comparing the whole state with a new one that differs in the method alone catches any
        // field the reset forgets, which a list of single checks would not.
        SaleFormState fresh;
        fresh.method = PayMethod::Type;
        QCOMPARE(page_->state(), fresh);
        QVERIFY(page_->findChild<GrowingTextField*>("typedField")->text().isEmpty());
        QVERIFY(!page_->findChild<QWidget*>("fromBookingTag")->isVisible());
    }

    // A dropped connection counts as a sale kept for later, not as a failure: it is queued, the
    // cashier is told, and the form is cleared as after a normal save so the same sale is not
    // entered twice.
    void anUnreachableServerQueuesTheSale() {
        f_->server->on("POST", "/sales", FakeReply::dropped());
        home_->prefill = booking();
        make();
        QTest::keyClicks(page_->findChild<QLineEdit*>("cashField"), "200");
        test::wait(page_->save());
        // Exactly one, which also relies on the queue being empty when the test starts.
        QCOMPARE(pendingSalesCount().value(), 1);
        QCOMPARE(home_->bars.last().text,
                 QStringLiteral(
                     "No internet: sale saved on this phone. It is sent automatically later."));
        QCOMPARE(home_->bars.last().durationMs, 6000);
        QVERIFY(page_->findChild<QLineEdit*>("cashField")->text().isEmpty());
        QVERIFY(!page_->state().selection);
    }

    // The cashier moved on (a new prefill, the end of the shift) while the server thought:
    // the sale it saved is still announced in the shell.
    void aReplyAfterTheFormWasReplacedStillShows() {
        // The delay makes sure the reply is still outstanding when the page is destroyed below.
        f_->server->on("POST", "/sales",
                       FakeReply::json(200, QJsonObject{{"status", "verified"}, {"employee_id", 1}})
                           .withDelay(30));
        home_->prefill = booking();
        make();
        auto saving = page_->save();
        // The save goes on after its page is gone, so whatever runs after the reply must work
        // through the home, which outlives the page, and not touch the form.
        page_.reset();
        test::wait(std::move(saving));
        QCOMPARE(home_->bars.size(), 1);
        QCOMPARE(home_->bars.last().text, QStringLiteral("Saved for Abebe"));
    }

    // Sale → Tip only → Sale: the builder starts again, and the form sends what it shows.
    void backToSaleSendsWhatTheBuilderShows() {
        home_->prefill = booking();
        make();
        // Adds a Tea to the booking's Coffee, so the selection now differs from the prefill and a
        // restart of the builder can be told from one that kept its cart.
        click(page_->findChild<QAbstractButton*>("itemTile-11"));
        QCOMPARE(page_->state().selection, (SaleSelection{1, Cart{{10, 1}, {11, 1}}}));
        click(page_->findChild<QAbstractButton*>("saleModeTip"));
        click(page_->findChild<QAbstractButton*>("saleModeSale"));
        // Lets queued events run, so the state is compared once the form has settled after the two
        // switches.
        QCoreApplication::processEvents();
        QCOMPARE(page_->state().selection, (SaleSelection{1, Cart{{10, 1}}}));
        // The bill follows the restarted cart: 15000 for the Coffee, not the 20000 it was with the
        // Tea.
        QCOMPARE(page_->state().bill, 15000);
        // The builder's model and the form's state hold the selection separately. If they drifted
        // apart, the cashier would see one cart and send another.
        QCOMPARE(page_->builder()->model().selection(), page_->state().selection);
    }

    // Each row gives the server's answer and three results: the receipt kept or dropped, the
    // status of the preview, and the text of a message bar, where an empty text means that nothing
    // was said.
    void receiptChecks_data() {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<std::optional<QString>>("scanned");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("bar");
        QTest::newRow("waiting for its SMS")
            << FakeReply::json(200,
                               QJsonObject{{"status", "waiting_sms"}, {"amount_santim", 20000}})
            << std::optional<QString>("FT1234567890") << "waiting_sms"
            << "";
        QTest::newRow("no internet: kept, checked at the save")
            << FakeReply::dropped() << std::optional<QString>("FT1234567890") << "offline"
            << "";
        // A refusal is the one row that loses the receipt: the server has read it and said no, and
        // its "detail" text is shown to the cashier as it came.
        QTest::newRow("refused: dropped, said")
            << FakeReply::json(422, QJsonObject{{"detail", "Not a receipt"}})
            << std::optional<QString>() << ""
            << "Not a receipt";
        // A reply of 200 that is not JSON says nothing about the receipt, so it is kept with no
        // preview status and no message.
        QTest::newRow("unreadable: kept without a check")
            << FakeReply::raw(200, "<html>") << std::optional<QString>("FT1234567890") << ""
            << "";
    }
    void receiptChecks() {
        QFETCH(FakeReply, reply);
        f_->server->on("POST", "/scan/preview", reply);
        make();
        page_->setMethod(PayMethod::Type);
        test::wait(page_->previewReceipt("FT1234567890"));
        QCOMPARE(f_->server->requests().last().json()["scan"].toString(),
                 QStringLiteral("FT1234567890"));
        QTEST(page_->state().scanned, "scanned");
        // An unset preview and one without a status both read as an empty text here.
        QTEST(page_->state().preview.value_or(QJsonObject())["status"].toString(), "status");
        // The reading mark must be cleared on each path, the failed ones included, or the form
        // would go on showing a check that has ended.
        QVERIFY(!page_->state().reading);
        QFETCH(QString, bar);
        QCOMPARE(home_->bars.isEmpty() ? QString() : home_->bars.last().text, bar);
    }

    void aCheckOfAReplacedReceiptIsDropped() {
        // Replies are handed out in the order of the requests: the first check gets "used" after
        // 40 ms, the second gets "in_inbox" at once, so the older answer arrives last.
        f_->server->onSequence(
            "POST", "/scan/preview",
            {FakeReply::json(200, QJsonObject{{"status", "used"}, {"sale_id", 3}}).withDelay(40),
             FakeReply::json(200, QJsonObject{{"status", "in_inbox"}})});
        make();
        auto first = page_->previewReceipt("first");
        auto second = page_->previewReceipt("second");
        test::wait(std::move(second));
        // The late answer has to be waited for, or the test would pass without it ever having
        // come. It must not put "used", which blocks Save, on the second receipt.
        test::wait(std::move(first));
        QCOMPARE(page_->state().scanned, std::optional<QString>("second"));
        QCOMPARE(page_->state().preview->value("status").toString(), QStringLiteral("in_inbox"));
    }

    // "Scan next": the form opens on Scan QR with the dialog up, its field ready for the
    // scanner, whose Enter checks the trimmed code.
    void scanNextOpensTheReceiptDialog() {
        f_->server->on("POST", "/scan/preview",
                       FakeReply::json(200, QJsonObject{{"status", "waiting_sms"}}));
        // Set before make(), since the page takes it up as it opens.
        home_->openScanner = true;
        make();
        QCoreApplication::processEvents();
        auto* dialog = page_->findChild<ReceiptDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(page_->state().method, PayMethod::Qr);
        // A scanner types like a keyboard, so the code is lost unless the field has the focus the
        // moment the dialog is up.
        QCOMPARE(dialog->focusWidget(), dialog->field());
        QVERIFY(test::accessibilityProblems(dialog).isEmpty());

        QTest::keyClick(dialog->field(), Qt::Key_Return);  // nothing typed: stays open
        QVERIFY(dialog->isVisible());
        QTest::keyClicks(dialog->field(), "  FT1234567890 ");
        // The spy is made before Enter is pressed, so an answer that comes quickly is not missed.
        QSignalSpy ended(page_.get(), &SaleFormPage::previewEnded);
        QTest::keyClick(dialog->field(), Qt::Key_Return);
        QVERIFY(ended.wait(2000));
        QCOMPARE(page_->state().scanned, std::optional<QString>("FT1234567890"));
        // FT followed by ten signs marks the receipt as one of CBE; the rule is tried case by case
        // in the receiptKind() test of the form's state.
        QCOMPARE(page_->findChild<QLabel*>("receiptCardTitle")->text(),
                 QStringLiteral("CBE receipt"));
    }

    // With an empty slot the customer row is not made at all, while the sales hint exists but
    // stays hidden, hence the two different checks. Once the slots are filled, a newly built page
    // shows both.
    void optionalRowsFollowTheirSlots() {
        make();
        QVERIFY(!page_->findChild<QWidget*>("customerRow"));
        QVERIFY(!page_->findChild<QWidget*>("personSalesHint")->isVisible());
        page_.reset();

        std::optional<QJsonObject> picked = QJsonObject{{"id", 9}, {"name", "Almaz Bekele"}};
        // Captures picked by reference, so changing the local below changes what the next choice
        // returns without filling the slot again.
        screens().pickCustomer = [&picked](HomeContext&, QString) { return test::done(picked); };
        screens().showPersonSales = [](HomeContext&, QJsonObject) -> QCoro::Task<> { co_return; };
        make();
        QVERIFY(page_->findChild<QWidget*>("personSalesHint")->isVisible());
        QVERIFY(page_->findChild<QWidget*>("customerRow")->isVisible());
        test::wait(page_->chooseCustomer());
        QCOMPARE(page_->state().customer, picked);
        QCOMPARE(page_->findChild<QLabel*>("customerName")->text(), QStringLiteral("Almaz Bekele"));
        click(page_->findChild<QAbstractButton*>("customerClear"));
        QVERIFY(!page_->state().customer);
        picked.reset();  // closed without a choice: nothing changes
        test::wait(page_->chooseCustomer());
        QVERIFY(!page_->state().customer);
        QVERIFY(test::accessibilityProblems(page_.get()).isEmpty());
    }

    // A screen reader sets the text of a field without typing it; the form takes it all the
    // same, and the price field takes no letter from the keyboard.
    void theCashFieldTakesTextFromAnySource() {
        home_->prefill = booking();
        make();
        auto* field = page_->findChild<QLineEdit*>("cashField");
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(field);
        QVERIFY(spoken && spoken->editableTextInterface());
        // Text set by a program makes QLineEdit emit textChanged but not textEdited. A form that
        // listened for edits alone would show 200 and save an empty amount.
        spoken->setText(QAccessible::Value, QStringLiteral("200"));
        QCOMPARE(page_->state().cashText, QStringLiteral("200"));
        field->clear();
        // The two letters are dropped key by key and the rest is kept, so 2x0.5y0 becomes 20.50.
        QTest::keyClicks(field, "2x0.5y0");
        QCOMPARE(field->text(), QStringLiteral("20.50"));
        QCOMPARE(page_->state().cashText, QStringLiteral("20.50"));
    }

    // Switching to a tip hides the line under the cash field; the label over the field keeps
    // its own height in the very next layout, not the room the line left (it once showed a gap
    // until something else moved).
    void theTipFormClosesUpAtOnce() {
        make();
        auto* label = page_->findChild<QWidget*>("cashLabel");
        auto* field = page_->findChild<QWidget*>("cashField");
        QVERIFY(label && field);
        // Measured the same way before and after the switch, so the exact meaning of bottom()
        // cancels out and only a change of the gap can fail the test.
        const int gap = field->y() - label->geometry().bottom();
        page_->setTipOnly(true);
        // One round of events is all the layout gets; a gap that needs a later event to close must
        // show up as a failure.
        QCoreApplication::processEvents();
        // The label's height depends on its width, so the right height is asked of the label
        // itself and not written down as a number.
        QCOMPARE(label->height(), label->heightForWidth(label->width()));
        QCOMPARE(field->y() - label->geometry().bottom(), gap);
    }

    // Tab walks the form as it is read: the people, the item tiles, then the payment and
    // Save; the tiles, made when the list arrives, no longer come after Save.
    void tabFollowsTheScreen() {
        home_->prefill = booking();  // Save takes focus only when it can save
        make();
        // Focus moves only within an active window, so without this and the wait below the Tab
        // keys would lead nowhere.
        QApplication::setActiveWindow(page_.get());
        QVERIFY(QTest::qWaitForWindowActive(page_.get()));
        QWidget* person = page_->findChild<QWidget*>("personTile-2");
        QWidget* save = page_->paymentPanel()->saveButton();
        QVERIFY(person && save);
        person->setFocus(Qt::TabFocusReason);
        QStringList walked;
        // The limit of 40 steps ends the walk if the focus goes round without ever meeting Save.
        for (int i = 0; i < 40 && QApplication::focusWidget() != save; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        QVERIFY2(QApplication::focusWidget() == save, qPrintable(walked.join(", ")));
        // indexOf() gives -1 for a widget never reached. Asking for tiles >= 0 < next < cash in
        // turn thus rules out a missing stop as well as a wrong order.
        const qsizetype tiles = walked.indexOf("itemTile-10"), cash = walked.indexOf("cashField");
        const qsizetype next = walked.indexOf("itemTile-11");
        QVERIFY2(tiles >= 0 && next > tiles && cash > next, qPrintable(walked.join(", ")));
        // And back: from Save the walk meets the tiles again before the people.
        QStringList back;
        // Starts from Save, where the first walk ended, and must get back to the very tile it set
        // out from.
        for (int i = 0; i < 40 && QApplication::focusWidget() != person; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            back << QApplication::focusWidget()->objectName();
        }
        QVERIFY2(QApplication::focusWidget() == person && back.contains("itemTile-10"),
                 qPrintable(back.join(", ")));
    }

    void ctrlSSavesTheForm() {
        f_->server->on("POST", "/sales", FakeReply::dropped());
        make();
        QApplication::setActiveWindow(page_.get());
        QVERIFY(QTest::qWaitForWindowActive(page_.get()));
        // The focus is put in a text field on purpose: the shortcut has to work while the cashier
        // is still typing the amount.
        page_->findChild<QLineEdit*>("cashField")->setFocus();
        QSignalSpy ended(page_.get(), &SaleFormPage::saveEnded);
        QTest::keyClick(page_->findChild<QLineEdit*>("cashField"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ended.count(), 0);  // nothing chosen yet: Save is off, and so is Ctrl+S
        QVERIFY(!page_->state().saving);
        // The first page had no selection and so tested the refusal; a prefilled one is needed to
        // see the shortcut work.
        page_.reset();
        home_->prefill = booking();
        make();
        QApplication::setActiveWindow(page_.get());
        QVERIFY(QTest::qWaitForWindowActive(page_.get()));
        page_->findChild<QLineEdit*>("cashField")->setFocus();
        QTest::keyClick(page_->findChild<QLineEdit*>("cashField"), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(page_->state().saving);  // the save is on its way, as after a press of Save
    }

    void refusedSalesAreAcknowledgedWithOk() {
        // The third value of each sale does not appear in the expected text: the body is built
        // from the first two.
        QList<RefusedSale> refused{{"09:05 · Abebe · 150 ETB", "Receipt already used", "till-1"},
                                   {"09:10 · Sara · Tip only", "Unknown person", "till-2"}};
        // A child of a hidden window is never visible, so the home must be shown for the dialog's
        // isVisible() to mean anything.
        home_->widget()->show();
        // The dialog is up as soon as the call returns; the task itself ends when the dialog is
        // closed, and its result says whether OK was pressed.
        auto shown = presentRefusedSales(*home_, refused);
        auto* dialog = home_->widget()->findChild<RefusedSalesDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->findChild<QLabel*>("refusedSalesBody")->text(),
                 QStringLiteral("• 09:05 · Abebe · 150 ETB: Receipt already used\n"
                                "• 09:10 · Sara · Tip only: Unknown person"));
        click(dialog->findChild<QPushButton*>("refusedSalesOk"));
        QVERIFY(test::wait(std::move(shown)));
    }

    // An assistive tool's toggle on a payment method moves the form to it, as a click does:
    // the segment shown chosen and the form's mode never disagree.
    void anAccessibleToggleChangesTheMethod_data() {
        QTest::addColumn<QString>("segment");
        QTest::addColumn<PayMethod>("method");
        QTest::newRow("Scan QR") << "methodQr" << PayMethod::Qr;
        QTest::newRow("Type") << "methodType" << PayMethod::Type;
    }
    // Goes through the accessibility interface and sends no mouse event, so a form that reacted to
    // clicks alone would check the segment but keep the old method.
    void anAccessibleToggleChangesTheMethod() {
        QFETCH(QString, segment);
        QFETCH(PayMethod, method);
        make();
        auto* button = page_->findChild<QAbstractButton*>(segment);
        QVERIFY(button);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        QVERIFY(face && face->actionInterface());
        face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(button->isChecked());
        QCOMPARE(page_->state().method, method);
        // isVisibleTo() asks whether the field is hidden within the page, whatever the state of
        // the window around it.
        QVERIFY(!page_->findChild<QLineEdit*>("cashField")->isVisibleTo(page_.get()));

        // And back to cash the same way.
        auto* cash = page_->findChild<QAbstractButton*>("methodCash");
        QAccessible::queryAccessibleInterface(cash)->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
        QCOMPARE(page_->state().method, PayMethod::Cash);
        QVERIFY(page_->findChild<QLineEdit*>("cashField")->isVisibleTo(page_.get()));
    }

private:
    // Prefill, scanner flag and screen slots must be set before this call. A test that needs a
    // second page resets the first, because the assignment would otherwise build the new page
    // while the old one still lives. Exposure is waited for, then events are run, so the tests
    // meet a form that is shown and laid out.
    void make() {
        page_ = std::make_unique<SaleFormPage>(*home_);
        page_->resize(800, 1400);
        page_->show();
        QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
        QCoreApplication::processEvents();
    }

    // Declared in the order of dependence: members are destroyed in reverse, so the page goes
    // before the home and the home before the fixture, as in cleanup().
    std::unique_ptr<test::TillFixture> f_;
    std::unique_ptr<test::PanelsHome> home_;
    std::unique_ptr<SaleFormPage> page_;
};

// Widgets need a QApplication, which this main creates. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SaleFormPageTest)
#include "sale_form_page_test.moc"
