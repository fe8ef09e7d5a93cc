// The sign-up wizard on a scripted server, driven as a newcomer and an owner use it: the ready
// list fetched once, the sign-up and add bodies key by key, one key for every try of a create
// that timed out, no saved-business offer when adding, "Coming soon" never chosen, no way back
// from the accounts, the location field's warm fill, "Finish" only with a person.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/shell/navigator.h"
#include "core/ui/message_bar.h"
#include "core/ui/painted_rows.h"
#include "signin/screens/entries/telegram_confirm_dialog.h"
#include "signin/screens/signup/business_type_card.h"
#include "signin/screens/signup/signup_wizard_page.h"
#include "support/fire_timer.h"
#include "support/fresh_device.h"
#include "support/stand_in.h"

using namespace zamo;
using test::FakeReply;

namespace {

// An item's painted tick, found by the name a screen reader reads; its name and price fields
// follow it in the row.
PaintedRowsView::Control tickNamed(PaintedRowsView* rows, const QString& name) {
    // Fields are passed over even when their name matches, so the result is a tick and its row
    // number can be used to reach the name (1) and the price (2) beside it.
    for (const PaintedRowsView::Control& c : rows->controls())
        if (!rows->isField(c) && rows->controlName(c) == name) return c;
    // No match gives a default Control and not a failure, so the name asked for has to be exactly
    // what the row reads out.
    return {};
}

}  // namespace

namespace {

// The English name also fills the Amharic one: these tests run in English and read neither.
QJsonObject place(const char* key, const char* en) {
    return {{"key", key}, {"en", en}, {"am", en}};
}

// Gives the text of the message bar now shown for the widget, or an empty string when there is no
// host or no bar. A check for non-empty text therefore also proves that a bar is up.
QString barText(QWidget* widget) {
    MessageBarHost* host = MessageBarHost::existing(widget);
    return host && host->currentBar() ? host->currentBar()->text() : QString();
}

}  // namespace

// The replies scripted in init are the ordinary case. A test that needs another answer scripts the
// same method and path again before it gets to that request, as the saved-business and timed-out
// create tests do. Steps are reached either by the fields and buttons or by calling the page
// directly, and the server's record of requests then shows what was sent.
class SignupWizardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Navigator::setTransitionsEnabled(false); }
    void init() {
        setAppLanguage("en");
        // Bars are given a short life here, so a test that reads one does so right after the
        // action that raised it.
        MessageBarHost::setDefaultDuration(std::chrono::milliseconds(50));
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        server_->on("GET", "/catalog/types",
                    FakeReply::json(
                        200, QJsonObject{{"off", QJsonArray{"salon"}}, {"bot", "zamo_wait_bot"}}));
        server_->on(
            "GET", "/public/places",
            FakeReply::json(200,
                            QJsonObject{{"cities", QJsonArray{place("addis_ababa", "Addis Ababa")}},
                                        {"subcities", QJsonObject{}}}));
        // The two items differ on purpose. Haircut has a category and no "selected", and starts
        // ticked; Shave has no category and "selected" false, and starts unticked. No other
        // business type has an entry, so choosing a cafe gives an empty list.
        server_->on(
            "GET", "/catalog",
            FakeReply::json(
                200, QJsonObject{{"barbershop", QJsonArray{QJsonObject{{"name_en", "Haircut"},
                                                                       {"price_santim", 15000},
                                                                       {"category_en", "Hair"}},
                                                           QJsonObject{{"name_en", "Shave"},
                                                                       {"price_santim", 8000},
                                                                       {"selected", false}}}}}));
        server_->on("POST", "/auth/owner/signup",
                    FakeReply::json(200, QJsonObject{{"token", "new-token"},
                                                     {"shop_id", 7},
                                                     {"added_to_account", false}}));
        server_->on("POST", "/auth/owner/businesses",
                    FakeReply::json(200, QJsonObject{{"token", "added-token"},
                                                     {"shop_id", 8},
                                                     {"vertical", "barbershop"}}));
        // A null body means that no business is kept for this phone, so the ordinary create goes
        // on without an offer.
        server_->on("GET", "/store/saved-business", FakeReply::json(200, QJsonValue()));
        // When a business is added, the form has no owner name to type; this reply holds the name
        // that the accounts step is expected to show.
        server_->on("GET", "/shop",
                    FakeReply::json(200, QJsonObject{{"owner_name", "Abebe Kebede"},
                                                     {"owner_phone", "0911223344"}}));
        api().setBaseUrl(server_->baseUrl());
        // Set again for every test because one of them shortens it. Should that test stop early,
        // the next still starts with two seconds.
        api().attemptTimeout = std::chrono::milliseconds(2000);
        // The type catalog is shared by the whole process. Emptying it keeps one test from
        // starting with the types that an earlier reply switched off.
        applyBusinessTypeCatalog({});
        nav_ = std::make_unique<Navigator>();
        nav_->resize(520, 900);
        // A page under the wizard gives it somewhere to go back to: after leaving, the depth is 1
        // again.
        nav_->push(new test::StandIn("welcome"));
        nav_->show();
    }
    void cleanup() {
        // The navigator goes before the server, so the pages are gone while the server they talk
        // to still exists.
        nav_.reset();
        server_.reset();
    }

    // Three arrivals at the items step share one fetch: the barbershop, the cafe, then the
    // barbershop again. The second half edits the list, creates the business and compares the
    // request that went out.
    void readyListIsFetchedOnceAndTheSignupBodyIsComplete() {
        auto* page = openWizard(false);
        chooseAndFill(page);
        QTRY_COMPARE(page->step(), 2);
        QCOMPARE(page->itemRows().size(), 2);
        // Back to the type, another type, Next: the list is not asked for again.
        page->goToStep(0);
        // The cafe is missing from the fetched catalog, so it gives zero rows. That is not a
        // reason to ask the server again, and the step is still reached.
        page->chooseType(businessTypeFor("cafe"));
        QTRY_COMPARE(page->step(), 1);
        // The details typed the first time are still there, so the check passes with nothing
        // filled in again.
        page->checkDetailsAndContinue();
        QTRY_COMPARE(page->step(), 2);
        QCOMPARE(page->itemRows().size(), 0);
        page->goToStep(0);
        page->chooseType(businessTypeFor("barbershop"));
        QTRY_COMPARE(page->step(), 1);
        page->checkDetailsAndContinue();
        QTRY_COMPARE(page->step(), 2);
        QCOMPARE(server_->count("GET", "/catalog"), 1);

        // The rows are painted: a price is typed into the editor its field opens, and a tick is
        // pressed as a screen reader's user would.
        auto* rows = page->findChild<PaintedRowsView*>("itemRows");
        QVERIFY(rows);
        const PaintedRowsView::Control haircut = tickNamed(rows, "Haircut");
        const PaintedRowsView::Control shave = tickNamed(rows, "Shave");
        // In a row, control 0 is the tick, 1 the name and 2 the price. Pressing the price brings
        // the one shared editor onto it and gives it the focus.
        rows->press({haircut.row, 2});
        QVERIFY(rows->editor()->hasFocus());
        QCOMPARE(rows->controlName({haircut.row, 2}), QString("Price"));
        // Selecting everything makes the typed text replace the old price; otherwise it would be
        // added to it.
        rows->editor()->selectAll();
        QTest::keyClicks(rows->editor(), "1,200.50");
        QVERIFY(!rows->isControlChecked(shave));
        // The press both turns the tick and leaves the price field. Nothing else commits the typed
        // price, and the request checked below must still carry it.
        rows->press(shave);
        QVERIFY(page->itemRows()[1].ticked);
        // The number on the button is the count of ticked items: Haircut from the start and Shave
        // just now.
        QCOMPARE(page->findChild<QPushButton*>("itemsCreate")->text(),
                 QString("Create my business · 2"));
        QTest::mouseClick(page->findChild<QPushButton*>("itemsCreate"), Qt::LeftButton);
        QTRY_COMPARE(page->step(), 3);
        const auto signups = requests("POST", "/auth/owner/signup");
        QCOMPARE(signups.size(), 1);
        const QJsonObject body = signups[0].json().toObject();
        // QJsonObject gives its keys in alphabetical order, so one comparison catches a missing
        // key as well as an extra one.
        QCOMPARE(body.keys(), (QStringList{"location", "name", "password", "phone", "services",
                                           "shop_name", "tin", "vertical"}));
        QCOMPARE(body["shop_name"].toString(), QString("Abebe Barbershop"));
        // The phone was typed with spaces and is sent without them.
        QCOMPARE(body["phone"].toString(), QString("0911223344"));
        QCOMPARE(body["vertical"].toString(), QString("barbershop"));
        // The whole object is compared. No landmark was typed and no pin set, so neither may
        // appear, not even as an empty value.
        QCOMPARE(body["location"].toObject(),
                 (QJsonObject{{"city", "addis_ababa"}, {"area", "Megenagna"}}));
        // The price typed as 1,200.50 loses its comma and becomes santim: 1200.50 times 100 is
        // 120050.
        QCOMPARE(body["services"].toArray()[0].toObject()["price_santim"].toInteger(),
                 qint64(120050));
        // An item without a category must send the key with null. A key left out would read as
        // undefined, which does not equal the null that a default QJsonValue holds.
        QCOMPARE(body["services"].toArray()[1].toObject()["category"], QJsonValue());
        QVERIFY(!signups[0].header("Idempotency-Key").isEmpty());
        // The token and the shop number come from the sign-up reply, so creating a business also
        // signs its owner in.
        QCOMPARE(api().signIn().token.value_or(""), QString("new-token"));
        QCOMPARE(api().signIn().shopId.value_or(0), 7);
        // The question about a kept business is asked once for the create, even though the answer
        // here is that there is none.
        QCOMPARE(server_->count("GET", "/store/saved-business"), 1);
        // The accounts step starts from what step 1 gave.
        QCOMPARE(page->findChild<QLineEdit*>("accountHolder")->text(), QString("Abebe Kebede"));
    }

    // The items step's painted rows by keyboard and as a screen reader meets them: Tab goes
    // tick, name, price and on to the next row; Space turns a tick; an unticked row's fields
    // are read-only; one editor serves every field.
    void itemRowsByKeyboardAndScreenReader() {
        auto* page = openWizard(false);
        chooseAndFill(page);
        QTRY_COMPARE(page->step(), 2);
        auto* rows = page->findChild<PaintedRowsView*>("itemRows");
        QVERIFY(rows);
        // Two rows have four fields between them, yet there are only two line edits; the number
        // does not grow with the rows.
        QCOMPARE(rows->findChildren<QLineEdit*>().size(), 2);  // the editor and its stamp
        const PaintedRowsView::Control haircut = tickNamed(rows, "Haircut");
        const PaintedRowsView::Control shave = tickNamed(rows, "Shave");
        // Focus that arrives by Tab lands on the first row's tick, where the walk through the
        // controls starts.
        rows->setFocus(Qt::TabFocusReason);
        QCOMPARE(rows->focusedControl(), std::optional(haircut));
        QTest::keyClick(rows, Qt::Key_Tab);
        QLineEdit* editor = rows->editor();
        QVERIFY(editor->hasFocus() && !editor->isReadOnly());
        // The editor lies exactly over the painted field it stands for; if it were off, the text
        // would seem to jump when the field gets the focus.
        QCOMPARE(editor->geometry(), rows->controlRect({haircut.row, 1}));
        QCOMPARE(editor->text(), QString("Haircut"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(rows->focusedControl(), std::optional(PaintedRowsView::Control{haircut.row, 2}));
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(rows->focusedControl(), std::optional(shave));
        // A tick needs no editor, so the focus returns to the rows themselves and the editor is
        // hidden until the next field.
        QVERIFY(rows->hasFocus() && editor->isHidden());
        QTest::keyClick(rows, Qt::Key_Tab);
        QVERIFY(editor->isReadOnly());  // Shave is not ticked
        // Shift+Tab goes from the read-only name back to its own tick, so Space turns Shave and
        // not the first row.
        QTest::keyClick(editor, Qt::Key_Backtab);
        QTest::keyClick(rows, Qt::Key_Space);
        QVERIFY(page->itemRows()[1].ticked);
        QCOMPARE(page->findChild<QPushButton*>("itemsCreate")->text(),
                 QString("Create my business · 2"));

        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(rows);
        // The children are numbered row by row: 0 to 2 are the first item's tick, name and price,
        // and 3 to 5 the second's.
        QCOMPARE(list->childCount(), 6);  // a tick, a name and a price for each row
        QAccessibleInterface* tick = list->child(0);
        QCOMPARE(tick->role(), QAccessible::CheckBox);
        QCOMPARE(tick->text(QAccessible::Name), QString("Haircut"));
        QVERIFY(tick->state().checked);
        QAccessibleInterface* price = list->child(2);
        QCOMPARE(price->role(), QAccessible::EditableText);
        QCOMPARE(price->text(QAccessible::Name), QString("Price"));
        // The value read out is compared with the page's own row, so what is spoken and what would
        // be sent cannot drift apart.
        QCOMPARE(price->text(QAccessible::Value), page->itemRows()[0].price);
        // A screen reader toggles through this action and not by mouse or key. It has to change
        // the page's data and the button too: Haircut goes off, Shave stays on, and the count
        // falls from 2 to 1.
        tick->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(!page->itemRows()[0].ticked);
        QCOMPARE(page->findChild<QPushButton*>("itemsCreate")->text(),
                 QString("Create my business · 1"));
    }

    // A business kept for the typed phone is named and offered only after the phone is
    // confirmed through Telegram; cancelling the confirmation offers nothing.
    void aSavedBusinessWaitsForThePhoneConfirmation_data() {
        QTest::addColumn<bool>("confirms");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void aSavedBusinessWaitsForThePhoneConfirmation() {
        QFETCH(bool, confirms);
        // Replaces the null reply from init. This one says only that something is kept and that
        // the phone must be confirmed; it gives no name of the business yet.
        server_->on("GET", "/store/saved-business",
                    FakeReply::json(200, QJsonObject{{"confirm_phone", true}}));
        server_->on(
            "POST", "/public/phone/tg/start",
            FakeReply::json(200, QJsonObject{{"token", "tg-1"}, {"url", "https://t.me/x"}}));
        // The last part of the path is the token from the start reply, so the two must be changed
        // together.
        server_->on(
            "GET", "/public/phone/tg/tg-1",
            FakeReply::json(200, QJsonObject{{"status", "done"}, {"phone", "+251911223344"}}));
        // The business is described only in this reply. Its id, 5, is the one in the restore path
        // checked at the end.
        server_->on(
            "POST", "/store/saved-business/confirm",
            FakeReply::json(
                200,
                QJsonObject{{"id", 5}, {"shop_name", "Selam Cafe"}, {"items", 3}, {"staff", 2}}));
        auto* page = openWizard(false);
        chooseAndFill(page);
        QTRY_COMPARE(page->step(), 2);
        QTest::mouseClick(page->findChild<QPushButton*>("itemsCreate"), Qt::LeftButton);
        TelegramConfirmDialog* dialog = nullptr;
        // The assignment is inside the condition on purpose: it runs again at every try, so the
        // pointer is set as soon as the dialog exists.
        QTRY_VERIFY((dialog = page->findChild<TelegramConfirmDialog*>()) != nullptr);
        // The poll timer runs only once the start reply has come. Before that there is nothing to
        // fire.
        QTRY_VERIFY(dialog->pollTimer()->isActive());
        if (confirms) {
            // Set before the poll is fired, so that the "done" answer closes the dialog without
            // the usual pause.
            dialog->closeDelay = std::chrono::milliseconds(0);
            QVERIFY(test::fireTimer(*dialog->pollTimer()));
            QTRY_COMPARE(requests("POST", "/store/saved-business/confirm").size(), 1);
            // Only the confirmation token is sent, without the phone number that the poll
            // reported.
            QCOMPARE(requests("POST", "/store/saved-business/confirm")[0].json().toObject(),
                     (QJsonObject{{"tg", "tg-1"}}));
        } else {
            // Cancelling does not stop the sign-up: the wizard goes on to create the new business
            // and reaches the accounts, without having asked what was kept.
            dialog->reject();
            QTRY_COMPARE(page->step(), 3);
            QCOMPARE(requests("POST", "/store/saved-business/confirm").size(), 0);
        }
        // Neither row restores anything. Even after the confirmation the kept business is only on
        // offer until the person accepts it.
        QCOMPARE(requests("POST", "/store/saved-business/5/restore").size(), 0);
    }

    // The first answer is held back 800 ms against a limit of 200 ms, so that create fails for the
    // wizard although the server did receive it. The second answer comes at once.
    void createThatTimedOutIsSentAgainWithTheSameKey() {
        server_->onSequence(
            "POST", "/auth/owner/signup",
            {FakeReply::json(200, QJsonObject{{"token", "t"}, {"shop_id", 7}}).withDelay(800),
             FakeReply::json(200, QJsonObject{{"token", "t"}, {"shop_id", 7}})});
        auto* page = openWizard(false);
        chooseAndFill(page);
        QTRY_COMPARE(page->step(), 2);
        // Only the first create runs out of time: the server holds its answer back longer
        // than the attempt may last, whatever the load (both timers share this event loop).
        // The steps before and the second create keep the ordinary limit, so a busy machine
        // cannot make them run out too.
        const auto ordinary = api().attemptTimeout;
        api().attemptTimeout = std::chrono::milliseconds(200);
        page->createBusiness();
        QTRY_VERIFY(!page->isBusy());
        // Put back before the second create, which has to finish within the ordinary two seconds.
        api().attemptTimeout = ordinary;
        // A create that failed leaves the person on the items step with a message, so the same
        // button can be used again.
        QCOMPARE(page->step(), 2);
        QVERIFY(!barText(page).isEmpty());
        page->createBusiness();
        QTRY_COMPARE(page->step(), 3);
        QTRY_COMPARE(requests("POST", "/auth/owner/signup").size(), 2);
        const auto sent = requests("POST", "/auth/owner/signup");
        // The same key lets a server see that both requests are one create. A new key at the
        // second try could leave the owner with two businesses.
        QCOMPARE(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
    }

    void addingABusinessSendsItsBodyAndOffersNothing() {
        // Adding needs an owner who is already signed in, so this comes before the wizard is
        // opened.
        test::signInOwner(*server_, std::chrono::milliseconds(2000));
        auto* page = openWizard(true);
        page->chooseType(businessTypeFor("barbershop"));
        QTRY_COMPARE(page->step(), 1);
        // The phone and the server belong to the sign-in that exists, so step 1 does not ask for
        // them when adding.
        QVERIFY(!page->findChild<QLineEdit*>("signupPhone"));
        QVERIFY(!page->findChild<QLineEdit*>("signupServer"));
        QTRY_VERIFY(page->findChild<QLineEdit*>("signupArea"));
        page->findChild<QLineEdit*>("signupBusinessName")->setText("Branch two");
        // The landmark alone is enough of a location here; the area stays empty and the details
        // still pass.
        page->findChild<QLineEdit*>("signupLandmark")->setText("Edna Mall");
        page->checkDetailsAndContinue();
        QTRY_COMPARE(page->step(), 2);
        page->createBusiness();
        QTRY_COMPARE(page->step(), 3);
        QCOMPARE(requests("POST", "/auth/owner/signup").size(), 0);
        const auto added = requests("POST", "/auth/owner/businesses");
        QCOMPARE(added.size(), 1);
        // The sign-up's name, password, phone and tax number are absent: the account exists
        // already, and only the business is described.
        QCOMPARE(added[0].json().toObject().keys(),
                 (QStringList{"location", "services", "shop_name", "vertical"}));
        QCOMPARE(server_->count("GET", "/store/saved-business"), 0);
        // The reply's token takes the place of the one the owner came with, so what follows is
        // about the added business.
        QCOMPARE(api().signIn().token.value_or(""), QString("added-token"));
        QCOMPARE(page->findChild<QLineEdit*>("accountHolder")->text(), QString("Abebe Kebede"));
    }

    void comingSoonNeverSelects() {
        auto* page = openWizard(false);
        // init emptied the catalog, so "salon" can become hidden only through the server's reply.
        // Clicking before it arrives would test an ordinary card.
        QTRY_VERIFY(isHidden("salon"));
        QTRY_VERIFY(page->findChild<BusinessTypeCard*>("typeCard_salon"));
        auto* card = page->findChild<BusinessTypeCard*>("typeCard_salon");
        QVERIFY(card->isComingSoon());
        QTest::mouseClick(card, Qt::LeftButton);
        QTRY_VERIFY(page->findChild<QDialog*>("comingSoonDialog"));
        QVERIFY(!page->chosenType());
        // One more turn of the event loop, so that a step change left in the queue by the click
        // would show itself before the step is checked.
        QTest::qWait(0);
        QCOMPARE(page->step(), 0);
        QVERIFY(page->findChild<QPushButton*>("comingSoonTelegram"));
    }

    void noWayBackFromTheAccounts() {
        auto* page = openWizard(false);
        // The jump creates no business; the rule about going back is tied to the step itself.
        page->goToStep(3);
        QVERIFY(!page->findChild<QAbstractButton*>("wizardBack")->isVisible());
        QTest::keyClick(page, Qt::Key_Escape);
        QCOMPARE(page->step(), 3);
        // From step 1, Escape goes back one step at a time, and from step 0 it leaves the wizard,
        // so only the welcome page is left.
        page->goToStep(1);
        QTest::keyClick(page, Qt::Key_Escape);
        QCOMPARE(page->step(), 0);
        QTest::keyClick(page, Qt::Key_Escape);
        QTRY_COMPARE(nav_->depth(), 1);
    }

    // The "warm" property marks the location as still missing. The area field's mark goes when any
    // one of three is given: an area, a landmark or a pin. It comes back when the last of them is
    // taken away.
    void warmFillMarksWhatIsMissing() {
        auto* page = openWizard(false);
        page->details().serverAddress = server_->baseUrl();
        page->chooseType(businessTypeFor("barbershop"));
        QTRY_COMPARE(page->step(), 1);
        QTRY_VERIFY(page->findChild<QLineEdit*>("signupArea"));
        auto* area = page->findChild<QLineEdit*>("signupArea");
        auto* landmark = page->findChild<QLineEdit*>("signupLandmark");
        QVERIFY(area->property("warm").toBool());
        QVERIFY(landmark->property("warm").toBool());
        // Spaces alone count as nothing typed.
        area->setText("  ");
        QVERIFY(area->property("warm").toBool());
        // A landmark clears the mark on the area field too, because the two answer the same
        // question.
        landmark->setText("Edna");
        QVERIFY(!area->property("warm").toBool());
        landmark->clear();
        auto fake = std::make_unique<FakeLocationSource>();
        // The source is kept for the whole process, so the test takes it out again in its last
        // line.
        platform::setLocationSource(std::move(fake));
        QTest::mouseClick(page->findChild<QPushButton*>("signupLocate"), Qt::LeftButton);
        QTRY_VERIFY(page->details().location.hasPin());
        QVERIFY(!area->property("warm").toBool());
        // With both text fields blank the pin was all there was, so removing it makes the location
        // missing again.
        QTest::mouseClick(page->findChild<QPushButton*>("signupRemovePin"), Qt::LeftButton);
        QVERIFY(area->property("warm").toBool());
        // Other city: "Which city?" is warm until something is typed.
        auto* city = page->findChild<QComboBox*>("signupCity");
        const int other = city->findData("__other");
        city->setCurrentIndex(other);
        // QComboBox sends activated only when a person picks an entry, not from setCurrentIndex,
        // so the test sends it itself.
        Q_EMIT city->activated(other);
        auto* which = page->findChild<QLineEdit*>("signupOtherCity");
        QVERIFY(which->isVisible());
        QVERIFY(which->property("warm").toBool());
        which->setText("Debre Birhan");
        QVERIFY(!which->property("warm").toBool());
        platform::setLocationSource(nullptr);
    }

    void finishNeedsAPerson() {
        server_->on(
            "POST", "/employees",
            FakeReply::json(
                200,
                QJsonObject{{"id", 3}, {"name", "Selam"}, {"role", "cashier"}, {"pin", "4821"}}));
        auto* page = openWizard(false);
        // Goes straight to the team step, with nobody created yet: "Finish" is off, while "Later"
        // lets the person go on.
        page->goToStep(4);
        QVERIFY(!page->findChild<QPushButton*>("teamFinish")->isEnabled());
        QVERIFY(page->findChild<QPushButton*>("teamLater")->isEnabled());
        // An empty name is stopped on the page with a message, so no request reaches the server.
        QTest::mouseClick(page->findChild<QPushButton*>("teamAdd"), Qt::LeftButton);
        QCOMPARE(barText(page), QString("Enter a name"));
        QCOMPARE(server_->count("POST", "/employees"), 0);
        QTest::mouseClick(page->findChild<QPushButton*>("teamRoleCashier"), Qt::LeftButton);
        auto* name = page->findChild<QLineEdit*>("teamName");
        name->setText(" Selam ");
        // Return in the name field does the same as the add button. The spaces around the name are
        // typed on purpose and must be gone from the body.
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_COMPARE(page->createdStaff().size(), 1);
        QCOMPARE(requests("POST", "/employees")[0].json().toObject(),
                 (QJsonObject{{"name", "Selam"}, {"role", "cashier"}}));
        QTRY_VERIFY(page->findChild<QPushButton*>("teamFinish")->isEnabled());
        // After a person is added, the name is cleared and the role stays chosen, ready for the
        // next one of the same role.
        QCOMPARE(page->findChild<QLineEdit*>("teamName")->text(), QString());
        QVERIFY(page->findChild<QPushButton*>("teamRoleCashier")->isChecked());
        // The PIN shown is the one the server gave in its reply; the page did not send one.
        QCOMPARE(page->findChild<QLabel*>("staffPin0")->text(), QString("4821"));
    }

private:
    SignupWizardPage* openWizard(bool adding) {
        auto* page = new SignupWizardPage(adding);
        nav_->push(page, "signup");
        return page;
    }
    // Fills step 1 for a new sign-up and presses Next, without waiting for what follows. A failed
    // check in here leaves only this helper, so each caller waits for step 2 itself.
    void chooseAndFill(SignupWizardPage* page) {
        // The create goes to the address in the details, so it has to be the scripted server's
        // before the type is chosen.
        page->details().serverAddress = server_->baseUrl();
        page->chooseType(businessTypeFor("barbershop"));
        QTRY_COMPARE(page->step(), 1);
        // The fields are filled only once the area field is there; looking it up earlier could
        // give null.
        QTRY_VERIFY(page->findChild<QLineEdit*>("signupArea"));
        page->findChild<QLineEdit*>("signupBusinessName")->setText("Abebe Barbershop");
        page->findChild<QLineEdit*>("signupTin")->setText("0012345678");
        page->findChild<QLineEdit*>("signupOwnerName")->setText("Abebe Kebede");
        page->findChild<QLineEdit*>("signupPhone")->setText("0911 22 33 44");
        page->findChild<QLineEdit*>("signupPassword")->setText("selam1999");
        page->findChild<QLineEdit*>("signupArea")->setText("Megenagna");
        QTest::mouseClick(page->findChild<QPushButton*>("detailsNext"), Qt::LeftButton);
    }
    // Collects the matching requests in the order the server recorded them, so the first one sent
    // is at index 0. Use it where the body or headers matter; the server's count is enough for a
    // number.
    QList<test::RecordedRequest> requests(const QString& method, const QString& path) {
        QList<test::RecordedRequest> out;
        for (const auto& r : server_->requests())
            if (r.method == method && r.path == path) out << r;
        return out;
    }

    // Members are destroyed in reverse order, so the navigator would go first here too, as it does
    // in cleanup.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<Navigator> nav_;
};

QTEST_MAIN(SignupWizardTest)
#include "signup_wizard_test.moc"
