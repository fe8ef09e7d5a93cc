// The Inbox tab on a scripted server: what an owner and a cashier see, the account question,
// not a sale, and the payment-to-sale sheet's Confirm through its states.
#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"
#include "panels_home.h"
#include "shop_records.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/ready_task.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"
#include "till/sale/item_usage.h"
#include "till/screens/inbox/inbox_widgets.h"
#include "till/screens/inbox/not_sale_sheet.h"
#include "till/screens/inbox/payment_to_sale_sheet.h"
#include "till/screens/inbox/payments_inbox.h"
#include "till/screens/payment_amount_panel.h"
#include "till/screens/sale/item_grid.h"
#include "till/screens/sale/sale_builder_panel.h"

using namespace zamo;
using test::FakeReply;
using test::item;
using test::person;

namespace {

// Received 30 seconds before the fixed clock of 12:00, which the card shows as "just now".
const QJsonObject kSara{{"id", 11},
                        {"provider", "telebirr"},
                        {"amount_santim", 15000},
                        {"payer_name", "Sara Bekele"},
                        {"received_at", "2025-03-07T11:59:30"}};
// An hour before the fixed clock, so the card shows the time, 11:00, instead of "just now".
const QJsonObject kAbel{{"id", 12},
                        {"provider", "cbe"},
                        {"amount_santim", 27000},
                        {"payer_name", "Abel Girma"},
                        {"received_at", "2025-03-07T11:00:00"}};

// A null widget fails the test here instead of crashing in rect(). The check returns from click()
// alone, so the calling test still runs its next lines.
void click(QWidget* w) {
    QVERIFY2(w, "nothing to click");
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Waits for a visible top-level window of type T to open. It looks up to 200 times with 5 ms
// between, about a second in all, and qWait() runs the event loop so that the dialog can appear at
// all. Returns nullptr when none came, which the caller has to check.
template <class T>
T* waitForDialog() {
    T* found = nullptr;
    for (int i = 0; i < 200 && !found; ++i) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) found = d;
        if (!found) QTest::qWait(5);
    }
    return found;
}

}  // namespace

// The tests share the replies scripted in init(). A test that needs another answer calls on()
// again for the same path, before open() if the first load should get it.
class InboxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // The tests compare whole English sentences, so the language is fixed before any widget is
        // built.
        setAppLanguage("en");
        applyAppTheme();
        // Keeps message bars short-lived, so that one bar does not hold up a test for its usual
        // time.
        MessageBarHost::setDefaultDuration(std::chrono::milliseconds(50));
        PaymentsInbox::setClock([] { return QDateTime(QDate(2025, 3, 7), QTime(12, 0)); });
    }
    void init() {
        sandbox_ = test::freshDevice();
        // Use counts decide the order of the item grid, so counts left by an earlier test would
        // move the tiles.
        forgetItemUsage();
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::milliseconds(2000));
        // One staff member, id 3. The assign tests build their sheets with the same person.
        home_ = std::make_unique<test::PanelsHome>(QList<QJsonObject>{person(3, "Meron")});
        home_->roleName = "owner";
        server_->on("GET", "/inbox", FakeReply::json(200, QJsonArray{kSara, kAbel}));
        // The hint for 12 belongs to a card on screen; the one for 99 has no card and must draw
        // nothing.
        server_->on(
            "GET", "/inbox/hints",
            FakeReply::json(
                200,
                QJsonObject{{"12", QJsonArray{QJsonObject{
                                       {"kind", "customer"}, {"name", "Abel"}, {"visits", 3}}}},
                            // a payment no longer waiting
                            {"99", QJsonArray{QJsonObject{{"kind", "courier"}}}}}));
        server_->on(
            "GET", "/accounts/unknown",
            FakeReply::json(200, QJsonArray{QJsonObject{
                                     {"last4", "5521"}, {"count", 2}, {"total_santim", 45000}}}));
    }
    // The inbox is built on *home_, so it goes before the home, and both go before the server they
    // send to.
    void cleanup() {
        inbox_.reset();
        home_.reset();
        server_.reset();
        sandbox_.reset();
    }

    void ownerAndCashierSeeTheirOwn_data() {
        QTest::addColumn<QString>("role");
        QTest::newRow("owner") << "owner";
        QTest::newRow("cashier") << "cashier";
    }
    void ownerAndCashierSeeTheirOwn() {
        QFETCH(QString, role);
        const bool owner = role == "owner";
        // init() signed in an owner, so the cashier row changes the sign-in state as well as the
        // home's role, both before open() builds the inbox.
        if (!owner) test::setSignIn([](SignInState& s) { s.role = "cashier"; });
        home_->roleName = role;
        open();
        // A cashier's inbox must not even ask for unknown accounts; hiding the answer would not be
        // enough. For the owner, the one refresh in open() makes one request.
        QCOMPARE(server_->count("GET", "/accounts/unknown"), owner ? 1 : 0);
        QCOMPARE(bool(inbox_->findChild<QWidget*>("question-5521")), owner);
        QCOMPARE(bool(inbox_->findChild<QPushButton*>("notSaleHistory")), owner);
        // The chips on screen are buttons once the first frame is drawn.
        QTRY_COMPARE(inbox_->findChildren<InboxChip*>("notSale").size(), owner ? 2 : 0);

        // The cards stand in the order of the server's list, so [0] is Sara and [1] is Abel.
        const QList<PaymentCard*> cards = inbox_->cards();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards[0]->subtitle(), QString("Sara Bekele · just now"));
        QCOMPARE(cards[1]->subtitle(), QString("Abel Girma · 11:00"));
        // Sara has no hints: no chip row for a cashier, only "Not a sale" for an owner.
        QCOMPARE(cards[0]->chipCount(), owner ? 1 : 0);
        // Abel has one customer hint, and an owner gets "Not a sale" on top: 2 chips for the
        // owner, 1 for the cashier.
        QCOMPARE(cards[1]->chipCount(), owner ? 2 : 1);
        QTRY_VERIFY(cards[1]->findChild<InboxChip*>("hint-customer"));
        QVERIFY(inbox_->findChildren<InboxChip*>("hint-courier").isEmpty());
    }

    // A redraw on a poll that brought nothing new would replace widgets under the user's finger.
    // The count is read after open(), so the first builds do not matter: the same list adds 0, a
    // changed list exactly 1.
    void anUnchangedPollDrawsNothingNew() {
        open();
        const int builds = inbox_->buildCount();
        test::wait(home_->inbox().pollInbox());
        QCOMPARE(inbox_->buildCount(), builds);
        server_->on("GET", "/inbox", FakeReply::json(200, QJsonArray{kAbel}));
        test::wait(home_->inbox().pollInbox());
        QCOMPARE(inbox_->buildCount(), builds + 1);
        QCOMPARE(inbox_->cards().size(), 1);
    }

    void anEmptyInboxStillAsksTheOwner() {
        // Replaces the two payments from init(); the unknown account is still scripted, so the
        // question has to show without any card.
        server_->on("GET", "/inbox", FakeReply::json(200, QJsonArray{}));
        open();
        QVERIFY(inbox_->findChild<QWidget*>("inboxEmpty"));
        QVERIFY(inbox_->findChild<QWidget*>("question-5521"));
        QVERIFY(inbox_->findChild<QPushButton*>("notSaleHistory"));
    }

    void answeringAnAccount_data() {
        QTest::addColumn<bool>("mine");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("bar");
        // A reply without "released" must read as 0 payments, not as a failure or a gap in the
        // sentence.
        QTest::newRow("yes, without released")
            << true << QJsonObject{} << "Account …5521 added. 0 payments are in the inbox now.";
        QTest::newRow("yes") << true << QJsonObject{{"released", 2}}
                             << "Account …5521 added. 2 payments are in the inbox now.";
        QTest::newRow("no") << false << QJsonObject{{"ignored", 2}}
                            << "Payments to account …5521 will be ignored.";
    }
    void answeringAnAccount() {
        QFETCH(bool, mine);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, bar);
        open();
        // Scripted after open(), so that the question is on screen first. The account list is then
        // empty, which is why the question goes once the answer has been sent and the accounts are
        // asked for again.
        server_->on("POST", "/accounts/unknown", FakeReply::json(200, reply));
        server_->on("GET", "/accounts/unknown", FakeReply::json(200, QJsonArray{}));
        // Both spies are made before the click, so neither signal can slip by unseen.
        QSignalSpy shown(MessageBarHost::of(inbox_.get()), &MessageBarHost::barShown);
        QSignalSpy ended(inbox_.get(), &PaymentsInbox::actionEnded);
        click(inbox_->findChild<QPushButton*>(mine ? "accountYes-5521" : "accountNo-5521"));
        QVERIFY(ended.wait(5000));
        const auto posts = requests("POST", "/accounts/unknown");
        QCOMPARE(posts.size(), 1);
        // The extra brackets keep the macro from splitting its arguments at the commas inside the
        // braces.
        QCOMPARE(posts[0].json().toObject(), (QJsonObject{{"last4", "5521"}, {"mine", mine}}));
        // value(0) gives an empty value when no bar was shown, so the comparison fails instead of
        // reading past the end of the list.
        QCOMPARE(shown.value(0).value(0).toString(), bar);
        QTRY_VERIFY(!inbox_->findChild<QWidget*>("question-5521"));
    }

    // A shell opened before a support visit began asks nothing with the visit's token, from
    // Refresh or after an answered question.
    void aStaleShellAsksNothingDuringAVisit() {
        open();
        server_->on("POST", "/accounts/unknown", FakeReply::json(200, QJsonObject{}));
        // The visit starts after open(), so the inbox and its question were drawn with the owner's
        // sign-in and are still there to be clicked.
        api().enterSupportVisit(QJsonObject{{"token", "grant"}, {"shop_id", 9}});
        // The requests made by open() are counted first; the checks at the end ask that refresh,
        // answer and hint poll add none to these three.
        const int gets = server_->count("GET", "/accounts/unknown");
        const int inbox = server_->count("GET", "/inbox");
        const int hints = server_->count("GET", "/inbox/hints");
        test::wait(inbox_->refresh());
        QSignalSpy ended(inbox_.get(), &PaymentsInbox::actionEnded);
        // actionEnded has to come during the visit too, or the wait below fails.
        click(inbox_->findChild<QPushButton*>("accountYes-5521"));
        QVERIFY(ended.wait(5000));
        test::wait(home_->inbox().pollInboxHints());
        QCOMPARE(server_->count("GET", "/accounts/unknown"), gets);
        QCOMPARE(server_->count("GET", "/inbox"), inbox);
        QCOMPARE(server_->count("GET", "/inbox/hints"), hints);
    }

    void notASale() {
        open();
        server_->on("POST", "/inbox/11/not-sale", FakeReply::json(200, QJsonObject{}));
        QSignalSpy ended(inbox_.get(), &PaymentsInbox::actionEnded);
        const int polls = server_->count("GET", "/inbox");
        // The chip turns into a button some time after the card is built, so the test waits for it
        // before clicking.
        QTRY_VERIFY(inbox_->cards()[0]->findChild<InboxChip*>("notSale"));
        click(inbox_->cards()[0]->findChild<InboxChip*>("notSale"));
        NotSaleSheet* sheet = waitForDialog<NotSaleSheet>();
        QVERIFY(sheet);
        // A note of blanks must be sent as an empty one. The kind and "always" are left alone, so
        // the body checked below also shows what the sheet sends by default: "personal" and false.
        sheet->noteField()->setText("   ");
        click(sheet->findChild<QPushButton*>("notSaleConfirm"));
        QVERIFY(ended.wait(5000));
        const auto posts = requests("POST", "/inbox/11/not-sale");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].json().toObject(),
                 (QJsonObject{{"kind", "personal"}, {"note", ""}, {"always", false}}));
        // The inbox is asked for again once after the answer, so that the payment can leave the
        // list.
        QCOMPARE(server_->count("GET", "/inbox"), polls + 1);
    }

    void confirmStates() {
        // One person, chosen by the builder itself: one item makes a selection.
        PaymentToSaleSheet sheet(
            kSara, staffMembersOf({person(3, "Meron")}),
            catalogItemsOf({item(40, "Haircut", 12000), item(41, "Shave", 8000)}), home_->widget());
        sheet.show();
        QPushButton* confirm = sheet.amountPanel()->saveButton();
        // Nothing is selected yet, so Confirm is off and the status line asks for a tap.
        QVERIFY(!confirm->isEnabled());
        QVERIFY(sheet.amountPanel()->statusLine()->text().startsWith("Tap the "));

        click(sheet.builder()->grid()->tileFor(40));
        QTRY_VERIFY(sheet.selection());
        QVERIFY(confirm->isEnabled());
        QCOMPARE(confirm->text(), QString("Confirm"));
        // The tip is what the payment leaves over the price: 15000 - 12000 = 3000 santim, shown as
        // 30 ETB.
        QCOMPARE(sheet.amountPanel()->statusLine()->text(), QString("Tip 30 ETB"));

        // The 200 ms delay keeps the request open long enough to look at the saving state. It also
        // makes the spy below early enough, though it is created after the click.
        server_->on("POST", "/inbox/11/assign",
                    FakeReply::json(200, QJsonObject{{"id", 5},
                                                     {"status", "verified"},
                                                     {"kind", "sale"},
                                                     {"employee_id", 3},
                                                     {"tip_santim", 3000}})
                        .withDelay(200));
        click(confirm);
        // Text and buttons change within the click itself. With Confirm off, a second tap cannot
        // send the sale twice.
        QCOMPARE(confirm->text(), QString("Saving…"));
        QVERIFY(!confirm->isEnabled());
        QVERIFY(!sheet.tipButton()->isEnabled());
        QSignalSpy ended(&sheet, &PaymentToSaleSheet::assignEnded);
        QVERIFY(ended.wait(5000));
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QCOMPARE(sheet.reply()->value("id").toInt(), 5);
        const auto posts = requests("POST", "/inbox/11/assign");
        QCOMPARE(posts.size(), 1);
        // The lines carry item and quantity, without price or tip. Employee 3 is there although
        // the test chose nobody, as there is just one person to choose.
        QCOMPARE(posts[0].json().toObject(),
                 (QJsonObject{{"employee_id", 3},
                              {"lines", QJsonArray{QJsonObject{{"service_id", 40}, {"qty", 1}}}}}));
    }

    // A sale made from a payment counts toward item use, and the sheet's grid puts the
    // usual items first as the sale form does.
    void assignedSalesCountTowardItemUse() {
        // Shave, id 41, starts with 3 uses and Haircut with none.
        bumpItemUsage({{41, 3}});
        PaymentToSaleSheet sheet(
            kSara, staffMembersOf({person(3, "Meron")}),
            catalogItemsOf({item(40, "Haircut", 12000), item(41, "Shave", 8000)}), home_->widget());
        sheet.show();
        // shown() gives positions in the catalog, not ids: {1, 0} is Shave before Haircut.
        QCOMPARE(sheet.builder()->grid()->shown(), (QList<int>{1, 0}));
        click(sheet.builder()->grid()->tileFor(40));
        QTRY_VERIFY(sheet.selection());
        server_->on("POST", "/inbox/11/assign",
                    FakeReply::json(200, QJsonObject{{"id", 5}, {"status", "verified"}}));
        QSignalSpy ended(&sheet, &PaymentToSaleSheet::assignEnded);
        click(sheet.amountPanel()->saveButton());
        QVERIFY(ended.wait(5000));
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        // The sale adds one use for the item sold, 40, and leaves the 3 of item 41 as they were,
        // both in the counts and in the stored settings.
        QCOMPARE(itemUsageCounts().value("40"), 1);
        QCOMPARE(SettingsStore::shared().json(keys::svcUsage)->toObject().value("41"),
                 QJsonValue(3));
    }

    // The sheet's customer row opens the picker; the chosen customer goes with the sale, and
    // the row's clear button takes them off again.
    void theCustomerRowPicksTheSalesCustomer() {
        PaymentToSaleSheet sheet(kSara, staffMembersOf({person(3, "Meron")}),
                                 catalogItemsOf({item(40, "Haircut", 12000)}), home_->widget());
        // Called with no picker set, then again below once there is one: the row is decided when
        // setHome() runs, so setting the picker alone is not relied on to show it.
        sheet.setHome(home_.get());
        QVERIFY(!sheet.findChild<QWidget*>("customerRow"));  // no picker: no row
        QList<QString> titles;
        // Stands in for the picker screen and answers at once with a customer. It notes each title
        // it is called with, so the test can tell that it opened exactly once.
        screens().pickCustomer = [&titles](HomeContext&, QString title) {
            titles << title;
            return test::done(
                std::optional<QJsonObject>(QJsonObject{{"id", 7}, {"name", "Almaz"}}));
        };
        sheet.setHome(home_.get());
        sheet.show();
        QVERIFY(sheet.findChild<QWidget*>("customerRow"));
        test::wait(sheet.chooseAssignCustomer());
        QCOMPARE(titles, QList<QString>{QString()});
        QCOMPARE(sheet.customer()->value("id").toInt(), 7);
        click(sheet.builder()->grid()->tileFor(40));
        QTRY_VERIFY(sheet.selection());
        server_->on("POST", "/inbox/11/assign",
                    FakeReply::json(200, QJsonObject{{"id", 5}, {"status", "verified"}}));
        QSignalSpy ended(&sheet, &PaymentToSaleSheet::assignEnded);
        click(sheet.amountPanel()->saveButton());
        QVERIFY(ended.wait(5000));
        QCOMPARE(server_->requests().last().json().toObject()["customer_id"].toInt(), 7);
        // The picker is set outside this test's objects and refers to the local list of titles, so
        // it must not stay behind for the next test.
        screens().pickCustomer = {};
    }

    // After a refusal the sheet has no reply, stays open and turns Confirm back from "Saving…" to
    // its usual text, so the user can read the reason, change something or try again.
    void aFailedAssignKeepsTheSheet() {
        PaymentToSaleSheet sheet(kSara, staffMembersOf({person(3, "Meron")}),
                                 catalogItemsOf({item(40, "Haircut", 12000)}), home_->widget());
        sheet.show();
        click(sheet.builder()->grid()->tileFor(40));
        QTRY_VERIFY(sheet.selection());
        server_->on("POST", "/inbox/11/assign",
                    FakeReply::json(
                        409, QJsonObject{{"detail", "This payment is no longer in the inbox."}}));
        QSignalSpy ended(&sheet, &PaymentToSaleSheet::assignEnded);
        click(sheet.amountPanel()->saveButton());
        QVERIFY(ended.wait(5000));
        QVERIFY(!sheet.reply());
        QVERIFY(sheet.isVisible());
        QVERIFY(sheet.amountPanel()->saveButton()->isEnabled());
        QCOMPARE(sheet.amountPanel()->saveButton()->text(), QString("Confirm"));
    }

private:
    // Loads the payments before the hints, and waits for both, so a test starts with cards and
    // hints in place.
    void open() {
        inbox_ = std::make_unique<PaymentsInbox>(*home_);
        inbox_->resize(800, 700);
        inbox_->show();
        test::wait(inbox_->refresh());
        test::wait(home_->inbox().pollInboxHints());
    }
    // Picks the recorded requests by exact method and path, in the order they arrived. The sign-in
    // and the polls are recorded too, so a test cannot rely on the whole list.
    QList<test::RecordedRequest> requests(const QString& method, const QString& path) {
        QList<test::RecordedRequest> out;
        for (const auto& r : server_->requests())
            if (r.method == method && r.path == path) out << r;
        return out;
    }

    // Destruction runs backwards through these, inbox first and sandbox last, the same order as in
    // cleanup().
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<test::PanelsHome> home_;
    std::unique_ptr<PaymentsInbox> inbox_;
};

QTEST_MAIN(InboxTest)
#include "inbox_test.moc"
