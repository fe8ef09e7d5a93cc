// The shop's receiving accounts against a scripted server: what the list shows of GET
// /accounts, what the add dialog sends of what was typed (and what it refuses to send),
// removing with its question, and that only a success reloads the list.
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/i18n/translate.h"
#include "core/shell/screens.h"
#include "core/ui/message_bar.h"
#include "panels_home.h"
#include "shown_widgets.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/settings_sandbox.h"
#include "till/screens/provider_badge.h"
#include "till/screens/registration.h"
#include "till/screens/review/payment_account_dialogs.h"
#include "till/screens/review/payment_accounts_tab.h"

// Runs the payment accounts tab against a scripted server, drives it by widget names, clicks and
// keys, and reads back rows, bar text and recorded requests. The replies a test needs first have
// to be set before open(), which shows the tab and waits for its first load. After that the tab's
// two signals set the pace: loaded ends a load and actionEnded ends an add or a remove, and the
// checks on the outcome follow them. init() and cleanup() give each data row its own server and
// tab, so request counts start over. The declaration here lets a scripted reply be a column of a
// data table.
Q_DECLARE_METATYPE(zamo::test::FakeReply)

using namespace zamo;
using test::barText;
using test::FakeReply;
using test::shownChild;

namespace {

// Builds one entry in the shape GET /accounts returns; the POST replies reuse it. active is true
// unless given, so an account that was removed has to be asked for with false.
QJsonObject account(qint64 id, const char* provider, const char* holder, const char* last4,
                    bool active = true) {
    return {{"id", id},
            {"provider", provider},
            {"holder_name", holder},
            {"last4", last4},
            {"active", active}};
}

// Two active entries and a third that is inactive. The tab must leave the third out, so tests
// using this list expect two rows, not three.
const QJsonArray kTwoAccounts{account(1, "telebirr", "Abebe Kebede", "3344"),
                              account(2, "cbe", "Abebe Kebede", "7812"),
                              account(3, "cbe", "Old Account", "0001", false)};

// The list on the tab now: a reload builds a new one and lets the old one go a moment later.
QWidget* shownList(QWidget* tab) {
    // findChildren searches all descendants, so just after a reload it can return both lists under
    // the same name. isHidden() looks at the widget's own state, which tells the replaced list
    // from the current one.
    for (QWidget* list : tab->findChildren<QWidget*>("accountsContent"))
        if (!list->isHidden()) return list;
    // Falling back to the tab keeps the result non-null, so callers can search below it without a
    // check.
    return tab;
}

}  // namespace

class PaymentAccountsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest runs this before every data row, not once per test function, so no row sees another's
    // requests or replies.
    void init() {
        setAppLanguage("en");
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::milliseconds(1500));
        // The default list. A test that needs another one scripts the same method and path again
        // before open().
        server_->on("GET", "/accounts", FakeReply::json(200, kTwoAccounts));
    }
    void cleanup() {
        // The tab goes first, while the server it talks to still exists.
        tab_.reset();
        server_.reset();
        // The screen registry is shared by the whole process. Emptying it keeps what
        // registerTillScreens() added in one test out of the next.
        screens() = Screens{};
    }

    void listsTheActiveAccounts_data() {
        QTest::addColumn<QJsonArray>("reply");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("intro");
        const QString income = "Payments to these accounts count as shop income.";
        const QString none =
            "No payment accounts yet. Add the shop's Telebirr and CBE accounts so payments can "
            "be verified.";
        // Each expected row is what rowTexts() joins with blanks: badge letters "TB", holder
        // "Abebe Kebede", subtitle "Telebirr · …3344". The inactive account ending in 0001 has no
        // row.
        QTest::newRow("two active, one removed")
            << kTwoAccounts
            << QStringList{"TB Abebe Kebede Telebirr · …3344", "CBE Abebe Kebede CBE · …7812"}
            << income;
        QTest::newRow("none") << QJsonArray{} << QStringList{} << none;
        // The reply has an entry but nothing to show, so the intro must depend on the active
        // accounts and not on the length of the reply.
        QTest::newRow("only a removed one")
            << QJsonArray{account(3, "cbe", "Old Account", "0001", false)} << QStringList{} << none;
    }
    void listsTheActiveAccounts() {
        QFETCH(QJsonArray, reply);
        QFETCH(QStringList, rows);
        QFETCH(QString, intro);
        // Takes the place of the list init() scripted, so it has to come before open() sends the
        // request.
        server_->on("GET", "/accounts", FakeReply::json(200, reply));
        PaymentAccountsTab* tab = open();
        QCOMPARE(rowTexts(tab), rows);
        QCOMPARE(shownList(tab)->findChild<QLabel*>("accountsIntro")->text(), intro);
        // Runs once per shown row, so the tooltip is checked in the first case only; the other two
        // have no rows.
        for (QAbstractButton* remove :
             shownList(tab)->findChildren<QAbstractButton*>("accountRemove"))
            QCOMPARE(remove->toolTip(), QString("Remove"));
    }

    void theSectionOpensTheTab() {
        registerTillScreens();
        const auto factory = screens().sections.at(AppSection::Accounts);
        test::PanelsHome home;
        // The factory hands over a bare pointer, owned here. page is declared after home and so
        // destroyed before it, while the home it was built with is still alive.
        std::unique_ptr<QWidget> page(factory(home));
        QVERIFY(qobject_cast<PaymentAccountsTab*>(page.get()));
    }

    void addingAnAccount_data() {
        QTest::addColumn<QStringList>("segments");  // pressed in order
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("save");
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<QJsonObject>("sent");  // empty: nothing sent
        QTest::addColumn<QString>("bar");
        const FakeReply ok = FakeReply::json(200, account(9, "telebirr", "Abebe Kebede", "3344"));
        const QString tooShort = "Enter the name and a number with at least 4 digits";
        // The number is long enough, so the single word in the name is the sole ground for
        // refusing.
        QTest::newRow("a one-word name") << QStringList{} << "Abebe"
                                         << "0911223344" << true << ok << QJsonObject{} << tooShort;
        // Blanks around the name are cut but the three inside stay. The number keeps its digits
        // only: "091 122-33 44" becomes 0911223344.
        QTest::newRow("two words with blanks, a phone in groups")
            << QStringList{} << "  Abebe   Kebede "
            << "091 122-33 44" << true << ok
            << QJsonObject{{"provider", "telebirr"},
                           {"holder_name", "Abebe   Kebede"},
                           {"number", "0911223344"}}
            << "";
        // Seven characters, but only the digits 1, 2 and 3 count, one short of the minimum of
        // four.
        QTest::newRow("three digits among signs")
            << QStringList{} << "Abebe Kebede"
            << "#1-2 3." << true << ok << QJsonObject{} << tooShort;
        QTest::newRow("CBE") << QStringList{"accountCbe"} << "Abebe Kebede"
                             << "1000123456789" << true << ok
                             << QJsonObject{{"provider", "cbe"},
                                            {"holder_name", "Abebe Kebede"},
                                            {"number", "1000123456789"}}
                             << "";
        // The segments exclude each other and the last one pressed decides, so going back to
        // Telebirr must leave no trace of CBE.
        QTest::newRow("CBE, then Telebirr")
            << QStringList{"accountCbe", "accountTelebirr"} << "Abebe Kebede"
            << "0911223344" << true << ok
            << QJsonObject{{"provider", "telebirr"},
                           {"holder_name", "Abebe Kebede"},
                           {"number", "0911223344"}}
            << "";
        // Name and number are valid here, so it is the Cancel button alone that keeps the request
        // from being sent.
        QTest::newRow("Cancel") << QStringList{} << "Abebe Kebede"
                                << "0911223344" << false << ok << QJsonObject{} << "";
        // The request goes out, but a 500 is no success: the list is not reloaded and the bar
        // shows the server's own detail text.
        QTest::newRow("the server refuses")
            << QStringList{} << "Abebe Kebede"
            << "0911223344" << true
            << FakeReply::json(500, QJsonObject{{"detail", "The accounts are down"}})
            << QJsonObject{{"provider", "telebirr"},
                           {"holder_name", "Abebe Kebede"},
                           {"number", "0911223344"}}
            << "The accounts are down";
    }
    void addingAnAccount() {
        QFETCH(QStringList, segments);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(bool, save);
        QFETCH(FakeReply, answer);
        QFETCH(QJsonObject, sent);
        QFETCH(QString, bar);
        server_->on("POST", "/accounts", answer);
        PaymentAccountsTab* tab = open();
        auto* dialog = startAdding(tab);
        QVERIFY(dialog);
        // The value and the pressed segment are checked apart, since a dialog could report
        // Telebirr while showing no segment as chosen.
        QCOMPARE(dialog->provider(), QString("telebirr"));
        QVERIFY(dialog->findChild<QAbstractButton*>("accountTelebirr")->isChecked());
        for (const QString& segment : segments)
            QTest::mouseClick(dialog->findChild<QAbstractButton*>(segment), Qt::LeftButton);
        QTest::keyClicks(dialog->findChild<QLineEdit*>("accountHolderName"), name);
        QTest::keyClicks(dialog->findChild<QLineEdit*>("accountNumber"), number);

        // The spy has to exist before the click, or a signal sent early would be lost.
        QSignalSpy ended(tab, &PaymentAccountsTab::actionEnded);
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(save ? "addAccountConfirm" : "addAccountCancel"),
            Qt::LeftButton);
        // wait() counts only signals that arrive after it is called, so actionEnded must come from
        // the event loop, not from inside the click. That holds for Cancel and for refused input
        // too, as all rows wait here.
        QVERIFY(ended.wait(5000));

        QList<test::RecordedRequest> posts;
        // Filters by method alone, so a POST to a wrong path would also be counted and fail the
        // size check.
        for (const auto& r : server_->requests())
            if (r.method == "POST") posts << r;
        QCOMPARE(posts.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty()) QCOMPARE(posts[0].json().toObject(), sent);
        // Only a saved account reloads the list.
        const bool saved = !sent.isEmpty() && answer.status == 200;
        // One GET is the load from open(), the second the reload after saving. The count is read
        // right after actionEnded, so by then the reload must already have reached the server.
        QCOMPARE(server_->count("GET", "/accounts"), saved ? 2 : 1);
        QCOMPARE(barText(tab), bar);
        // The next dialog starts afresh.
        auto* again = startAdding(tab);
        // The old dialog may be gone by now, so its pointer is only compared and not followed.
        QVERIFY(again && again != dialog);
        QCOMPARE(again->provider(), QString("telebirr"));
        QCOMPARE(again->typedName(), QString());
    }

    void addIsOneAtATime() {
        // The reply is held back for 300 ms, which leaves time to look at the tab while the
        // request is still under way.
        server_->on("POST", "/accounts",
                    FakeReply::json(200, account(9, "telebirr", "A B", "3344")).withDelay(300));
        PaymentAccountsTab* tab = open();
        auto* dialog = startAdding(tab);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->findChild<QLineEdit*>("accountHolderName"), "Abebe Kebede");
        QTest::keyClicks(dialog->findChild<QLineEdit*>("accountNumber"), "0911223344");
        QSignalSpy ended(tab, &PaymentAccountsTab::actionEnded);
        QTest::mouseClick(dialog->findChild<QPushButton*>("addAccountConfirm"), Qt::LeftButton);
        // Waits until the server has seen the request, so the checks below do run during the save
        // and not before it.
        QTRY_COMPARE(server_->count("POST", "/accounts"), 1);
        auto* add = shownChild<QPushButton>(tab, "addAccount");
        QVERIFY(add && !add->isEnabled());
        // Called directly because a disabled button swallows clicks; the tab itself must also
        // refuse a second add while the first is running.
        tab->addAccount();  // as a second tap would, were the button live
        QVERIFY(ended.wait(5000));
        QCOMPARE(server_->count("POST", "/accounts"), 1);
        // Looked up again rather than reusing add, since the reload after a save may have replaced
        // widgets.
        QVERIFY(shownChild<QPushButton>(tab, "addAccount")->isEnabled());
    }

    void removingAnAccount_data() {
        // A JSON value and not an integer, so that rows can carry ids as text or with a fraction.
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("deleted");  // the path sent, or empty
        QTest::addColumn<bool>("reloaded");
        QTest::addColumn<QString>("bar");
        QTest::newRow("confirmed") << QJsonValue(2) << true << 200 << "/accounts/2" << true << "";
        QTest::newRow("Cancel") << QJsonValue(2) << false << 200 << "" << false << "";
        QTest::newRow("refused") << QJsonValue(2) << true << 404 << "/accounts/2" << false
                                 << "Account not found";
        const QString noId = "This entry has no valid number. Refresh and try again.";
        // Pasted into the path this would give /accounts/2/../../shop, which resolves to /shop.
        // Status 200 means a request sent by mistake would succeed and show up in deletes.
        QTest::newRow("an id in words")
            << QJsonValue("2/../../shop") << true << 200 << "" << false << noId;
        // Cutting 2.5 down to 2 would remove a different account, so it has to be refused as a
        // whole.
        QTest::newRow("a fraction") << QJsonValue(2.5) << true << 200 << "" << false << noId;
    }
    void removingAnAccount() {
        QFETCH(QJsonValue, id);
        QFETCH(bool, confirm);
        QFETCH(int, status);
        QFETCH(QString, deleted);
        QFETCH(bool, reloaded);
        QFETCH(QString, bar);
        QJsonObject cbe = account(2, "cbe", "Abebe Kebede", "7812");
        cbe["id"] = id;
        server_->on("GET", "/accounts", FakeReply::json(200, QJsonArray{cbe}));
        // Answers for whatever follows /accounts/, so the path actually sent can be checked
        // afterwards instead of being fixed here.
        server_->onAny(
            "DELETE", "/accounts/",
            FakeReply::json(status, status == 200 ? QJsonObject{{"ok", true}}
                                                  : QJsonObject{{"detail", "Account not found"}}));
        PaymentAccountsTab* tab = open();
        QSignalSpy ended(tab, &PaymentAccountsTab::actionEnded);
        auto* remove = shownChild<QAbstractButton>(tab, "accountRemove");
        QVERIFY(remove);
        remove->click();
        // No event loop runs between the click and this line, so the button must be off as soon as
        // the click returns, before the question appears.
        QVERIFY(!shownChild<QAbstractButton>(tab, "accountRemove")->isEnabled());
        QPushButton* answer = nullptr;
        // The assignment inside the condition is meant: the lookup is repeated until the
        // question's button is shown, and answer keeps it.
        QTRY_VERIFY(
            (answer = shownChild<QPushButton>(tab, confirm ? "confirmOk" : "confirmCancel")));
        QCOMPARE(shownChild<QLabel>(tab, "confirmTitle")->text(), QString("Remove this account?"));
        // Holder and last digits tell the owner which account the question is about.
        QCOMPARE(shownChild<QLabel>(tab, "confirmMessage")->text(),
                 QString("Abebe Kebede · …7812"));
        QCOMPARE(answer->text(), QString(confirm ? "Remove" : "Cancel"));
        answer->click();
        QVERIFY(ended.wait(5000));

        QStringList deletes;
        for (const auto& r : server_->requests())
            if (r.method == "DELETE") deletes << r.path;
        // Comparing whole lists checks the number of requests and their path at once.
        QCOMPARE(deletes, deleted.isEmpty() ? QStringList{} : QStringList{deleted});
        QCOMPARE(server_->count("GET", "/accounts"), reloaded ? 2 : 1);
        QCOMPARE(barText(tab), bar);
        // Holds for each outcome. After a confirmed removal the row is still there too, because
        // the scripted list still contains the account when it is reloaded.
        QVERIFY(shownChild<QAbstractButton>(tab, "accountRemove")->isEnabled());
    }

    void aFailedReloadKeepsTheList() {
        PaymentAccountsTab* tab = open();
        // Set after open(), so the first load succeeds with two rows and only the F5 reload fails.
        server_->on("GET", "/accounts", FakeReply::json(500, QJsonObject{{"detail", "Down"}}));
        QSignalSpy loaded(tab, &PaymentAccountsTab::loaded);
        QTest::keyClick(tab, Qt::Key_F5);
        // loaded is awaited for a failed load as well, so it means the attempt is over, not that
        // it worked.
        QVERIFY(loaded.wait(5000));
        QCOMPARE(rowTexts(tab).size(), 2);
        QCOMPARE(barText(tab), QString("Down"));
    }

private:
    // Shows a new tab and returns once its first load has ended. tab_ keeps ownership, so the
    // pointer is good until cleanup() or another open().
    PaymentAccountsTab* open() {
        tab_ = std::make_unique<PaymentAccountsTab>();
        tab_->resize(480, 700);
        tab_->show();
        QSignalSpy loaded(tab_.get(), &PaymentAccountsTab::loaded);
        // QVERIFY returns without a value when it fails, which would not compile in a function
        // returning a pointer, hence the lambda. A timeout is recorded as a failure, but the tab
        // is still returned.
        [&] { QVERIFY(loaded.wait(5000)); }();
        return tab_.get();
    }

    // Presses the add button and waits for the dialog. A disabled button ignores click(), so the
    // wait then times out and null comes back; callers check for that.
    static AddPaymentAccountDialog* startAdding(PaymentAccountsTab* tab) {
        shownChild<QPushButton>(tab, "addAccount")->click();
        AddPaymentAccountDialog* dialog = nullptr;
        [&] {
            QTRY_VERIFY((dialog = shownChild<AddPaymentAccountDialog>(tab, "addAccountDialog")));
        }();
        return dialog;
    }

    static QStringList rowTexts(QWidget* tab) {
        QStringList out;
        for (QWidget* row : shownList(tab)->findChildren<QWidget*>("accountRow")) {
            // The badge is found by its type, the two labels by name. A row lacking one of them
            // would crash here rather than fail a comparison.
            out << row->findChild<ProviderBadge*>()->letters() + " " +
                       row->findChild<QLabel*>("accountHolder")->text() + " " +
                       row->findChild<QLabel*>("accountSubtitle")->text();
        }
        return out;
    }

    // Kept as a member so the fresh device lasts through the whole test; init() replaces it for
    // the next one.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<PaymentAccountsTab> tab_;
};

// Widgets need a QApplication, which this main creates. The moc include below is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(PaymentAccountsTest)
#include "payment_accounts_test.moc"
