// The sign-up wizard against the local server in-process, with its demo: a newcomer's business
// with items, two accounts, a cashier and a worker, held once by the server; after a restart the
// till logs the new cashier in by the PIN the wizard showed; the demo owner's added business
// becomes the current one; a create sent again with its key makes nothing.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/catalog/business_types.h"
#include "core/shell/navigator.h"
#include "core/startup/start_app.h"
#include "server/local_server.h"
#include "signin/screens/signup/signup_wizard_page.h"
#include "signin/signup/signup_session.h"
#include "signin/till/owner_login.h"
#include "signin/till/staff_login.h"
#include "signin/till/till_connection.h"
#include "signin_fixture.h"
#include "support/local_server_fixture.h"
#include "support/stand_in.h"

using namespace zamo;

namespace {

// Runs the query on the server's own database, so a test checks what was stored and not what the
// page believes. A result that is no number reads as 0, so a mistyped query can look like an empty
// table.
int count(local::LocalServer& s, const QString& sql, const QVariantList& args = {}) {
    return s.db().scalar(sql, args).toInt();
}

}  // namespace

class SignupEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Navigator::setTransitionsEnabled(false); }
    void init() {
        // Made first: the fixture swaps in its own settings file, secure store and session, and
        // points that session at its scripted server. Each test then has to lead the till to
        // server_ by address.
        till_ = std::make_unique<test::SigninFixture>();
        setAppLanguage("en");
        QVERIFY2(server_.start({.demo = true, .listen = true}), qPrintable(server_.error()));
        nav_ = std::make_unique<Navigator>();
        nav_->resize(520, 900);
        nav_->push(new test::StandIn("welcome"));
        nav_->show();
    }
    void cleanup() {
        // Taken down in the reverse order of init(): the pages go before the server they talk to,
        // and the settings and stores they use go last.
        nav_.reset();
        server_.stop();
        till_.reset();
    }

    void newcomerSignsUpAndTheCashiersPinWorksAfterARestart() {
        // The demo brings shops of its own, so the test compares with this number plus one and not
        // with 1.
        const int shopsBefore = count(*server_, "SELECT COUNT(*) FROM shops");
        auto* page = new SignupWizardPage(false);
        nav_->push(page, "signup");
        // Without this the wizard would not know the demo server, since no step of the test types
        // an address on the screen.
        page->details().serverAddress = server_.baseUrl();
        page->chooseType(businessTypeFor("barbershop"));
        QTRY_COMPARE(page->step(), 1);
        // Reaching step 1 is not enough: the area field is waited for separately, because type()
        // looks a field up once and does not wait.
        QTRY_VERIFY(page->findChild<QLineEdit*>("signupArea"));
        type(page, "signupBusinessName", "Kebede Cuts");
        type(page, "signupTin", "0012345678");
        type(page, "signupOwnerName", "Kebede Alemu");
        type(page, "signupPhone", "0955667788");
        type(page, "signupPassword", "kebede2024");
        // A landmark alone fills the place here; the other test types an area instead, so both
        // ways are covered.
        type(page, "signupLandmark", "Edna Mall");
        click(page, "detailsNext");
        QTRY_COMPARE(page->step(), 2);
        const int ticked = tickedCount(page->itemRows());
        // Without a ticked row the item count further down would pass as 0 equals 0.
        QVERIFY(ticked > 0);
        click(page, "itemsCreate");
        QTRY_COMPARE(page->step(), 3);
        const qint64 shop = api().signIn().shopId.value_or(0);
        QVERIFY(shop > 0);
        QCOMPARE(count(*server_, "SELECT COUNT(*) FROM items WHERE shop_id = ?", {shop}), ticked);

        // Telebirr from the login phone, CBE typed.
        page->findChild<QCheckBox*>("accountCbe")->setChecked(true);
        // The number is typed with spaces and ends in 4556, while the login phone ends in 7788, so
        // the query on last4 finds the CBE account alone.
        type(page, "accountCbeNumber", "1000 2233 44556");
        click(page, "accountsSave");
        QTRY_COMPARE(page->step(), 4);
        QCOMPARE(page->createdAccounts().size(), 2);
        QCOMPARE(count(*server_,
                       "SELECT COUNT(*) FROM payment_accounts WHERE shop_id = ? AND last4 = '4556'",
                       {shop}),
                 1);

        click(page, "teamRoleCashier");
        type(page, "teamName", "Selam Worku");
        click(page, "teamAdd");
        // Waiting for the first answer before the second add keeps the order of createdStaff():
        // entry 0 is the cashier whose PIN is read below.
        QTRY_COMPARE(page->createdStaff().size(), 1);
        click(page, "teamRoleWorker");
        type(page, "teamName", "Dawit Bekele");
        click(page, "teamAdd");
        QTRY_COMPARE(page->createdStaff().size(), 2);
        const QString pin = page->createdStaff()[0]["pin"].toString();
        QCOMPARE(count(*server_, "SELECT COUNT(*) FROM employees WHERE shop_id = ?", {shop}), 2);
        QCOMPARE(count(*server_, "SELECT COUNT(*) FROM shops"), shopsBefore + 1);
        click(page, "teamFinish");
        QTRY_COMPARE(page->step(), 5);

        // The next start: a till of the new business, whose cashier logs in by the PIN shown.
        nav_.reset();
        // Drops the session held in memory while the fixture's settings file and secure store
        // stay, so restoreSignIn() has only stored values to work from.
        ApiSession::resetInstance();
        test::wait(restoreSignIn(api()));
        QCOMPARE(api().signIn().shopId.value_or(0), shop);
        // The till remembers its business but nobody is logged in; the token must come from the
        // PIN login below.
        QVERIFY(!api().signIn().token);
        qint64 selam = 0;
        for (const QJsonObject& p : test::wait(loadCashierList()))
            if (p["name"].toString() == "Selam Worku") selam = p["id"].toInteger();
        QVERIFY(selam != 0);
        test::wait(staffPinLogin(selam, "Selam Worku", pin));
        QVERIFY(api().signIn().token);
    }

    void anAddedBusinessBecomesCurrentAndAKeySentAgainMakesNothing() {
        const QString phone = "0911223344", password = "selam1999";
        // There is no WHERE, so every owner gets this password. The server hashes it itself, which
        // makes the stored value one its login can check.
        server_->db().exec("UPDATE owners SET password_hash = ?", {server_->hashSecret(password)});
        test::wait(connectThisPhone(server_.baseUrl(), phone, password));
        test::wait(ownerLogin(phone, password));
        const qint64 before = api().signIn().shopId.value_or(0);
        // True adds a business to the owner logged in above, so no TIN, owner name, phone or
        // password is typed.
        auto* page = new SignupWizardPage(true);
        nav_->push(page, "signup");
        page->chooseType(businessTypeFor("cafe"));
        QTRY_COMPARE(page->step(), 1);
        QTRY_VERIFY(page->findChild<QLineEdit*>("signupArea"));
        type(page, "signupBusinessName", "Second Café");
        type(page, "signupArea", "Bole");
        click(page, "detailsNext");
        QTRY_COMPARE(page->step(), 2);
        click(page, "itemsCreate");
        QTRY_COMPARE(page->step(), 3);
        const qint64 added = api().signIn().shopId.value_or(0);
        // Both halves are needed: a lost shop id reads as 0, which also differs from the earlier
        // one.
        QVERIFY(added != before && added > 0);
        // The stored shop id must change along with the session's, or the next start would open
        // the earlier business.
        QCOMPARE(SettingsStore::shared().number(keys::shopId), std::optional<qint64>(added));
        QCOMPARE(server_->db().scalar("SELECT name FROM shops WHERE id = ?", {added}).toString(),
                 QString("Second Café"));

        const int shops = count(*server_, "SELECT COUNT(*) FROM shops");
        // One key serves both posts; a new key for the second would make it a new request.
        const QByteArray key = newIdempotencyKey();
        const QJsonObject body{
            {"shop_name", "Third"}, {"vertical", "shop"}, {"services", QJsonArray{}}};
        const QJsonValue first = test::wait(postWithKey("/auth/owner/businesses", body, key));
        const QJsonValue again = test::wait(postWithKey("/auth/owner/businesses", body, key));
        // Two answers without a shop_id would also compare equal, so the shop count is checked as
        // well.
        QCOMPARE(again["shop_id"], first["shop_id"]);
        QCOMPARE(count(*server_, "SELECT COUNT(*) FROM shops"), shops + 1);
    }

private:
    // QVERIFY2 returns only from this helper: a missing field marks the test failed, but the
    // caller goes on with its next line.
    static void type(QWidget* page, const char* name, const QString& text) {
        auto* f = page->findChild<QLineEdit*>(name);
        QVERIFY2(f, name);
        f->setText(text);
    }
    static void click(QWidget* page, const char* name) {
        auto* b = page->findChild<QPushButton*>(name);
        // A button that is still disabled fails here under its own name, instead of as a step that
        // never comes.
        QVERIFY2(b && b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    std::unique_ptr<test::SigninFixture> till_;
    test::LocalServerFixture server_;
    std::unique_ptr<Navigator> nav_;
};

QTEST_MAIN(SignupEndToEndTest)
#include "signup_end_to_end_test.moc"
