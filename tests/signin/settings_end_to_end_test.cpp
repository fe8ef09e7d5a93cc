// The owner's Settings against the real local server with its demo business: rename, type,
// tip share, address with a pin, password, then deleting the business down to the welcome
// page; the login phone change asked, cancelled, asked again and carried out by support's
// stand-in; an offered release downloaded, checked and honestly not installed on this build.
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/process_starter.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/shell/settings/business_settings_page.h"
#include "core/shell/settings/settings_dialogs.h"
#include "core/shell/settings/settings_registration.h"
#include "core/shell/settings/shop_location_page.h"
#include "core/shell/update/self_update.h"
#include "core/shell/welcome_page.h"
#include "core/ui/message_bar.h"
#include "core/ui/setting_row.h"
#include "routes/settings.h"
#include "server/demo_data.h"
#include "signin/screens/account/phone_change_page.h"
#include "signin/screens/registration.h"
#include "signin_fixture.h"
#include "support/local_server_fixture.h"

using namespace zamo;

namespace {

// init() stores this password's hash for the demo owner, so the tests can type it where the
// current password is asked.
const QString kPassword = QStringLiteral("abebe1234");

// Gives an empty string when there is no bar host or no bar at the moment, so it can be called
// again and again inside QTRY_COMPARE.
QString barText(QWidget* widget) {
    MessageBarHost* host = MessageBarHost::existing(widget);
    return host && host->currentBar() ? host->currentBar()->text() : QString();
}

template <class T>
T* dialogOf(QWidget* page) {
    T* found = nullptr;
    // The QTRY macros return without a value on failure, which a function returning a pointer
    // cannot do, so the check sits in a lambda of its own. After a timeout the failure is
    // recorded, and found may be null or still hidden.
    [&] { QTRY_VERIFY((found = page->findChild<T*>()) && found->isVisible()); }();
    return found;
}

}  // namespace

class SettingsEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Navigator::setTransitionsEnabled(false);
        // Bars leave after 300 ms, which is still long enough for QTRY_COMPARE to read the text of
        // one.
        MessageBarHost::setDefaultDuration(std::chrono::milliseconds(300));
    }

    void init() {
        f_ = std::make_unique<test::SigninFixture>();
        // Starts from an empty table, so that only the screens registered below are there and
        // nothing from another test remains.
        screens() = Screens{};
        registerSigninScreens();
        registerSettingsScreens();
        // Has to come after the registrations, which might otherwise fill it in again.
        screens().tillLogin = nullptr;  // the shell then ends on the welcome page
        QVERIFY2(server_.start({.demo = true, .listen = true}), qPrintable(server_.error()));
        shop_ = local::demoShopId(*server_);
        owner_ =
            server_->db().scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}).toLongLong();
        // The demo owner is given a known password, hashed by the server itself so that its own
        // check accepts it.
        server_->db().exec("UPDATE owners SET password_hash = ? WHERE id = ?",
                           {server_->hashSecret(kPassword), owner_});
        api().setBaseUrl(server_.baseUrl());
        // The till is tied to the shop first and the owner signed in on top. The token comes
        // straight from the server object, so no login page is needed.
        api().connectTill(shop_, false);
        api().signInOnline({.token = server_->issueToken("owner", owner_, shop_, "owner"),
                            .role = QStringLiteral("owner"),
                            .shopId = shop_});
    }
    void cleanup() {
        // The pages go before the server, so nothing is left to call an address that no longer
        // answers.
        nav_.reset();
        server_.stop();
        screens() = Screens{};
        f_.reset();
    }

    void theOwnersSettingsThenDeletion() {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(900, 900);
        auto* home = new OwnerHome;
        nav_->push(home);
        nav_->show();
        // The shell shows the shop's name once the server has sent it, so this also waits for the
        // first load.
        QTRY_COMPARE(home->shopName(), QString("Demo Barbershop"));
        home->openSectionPage(zamo::tr("Settings"), screens().businessSettings(*home));
        BusinessSettingsPage* page = nullptr;
        // The page exists before its data does. Its rows are used only after shop() is filled.
        QTRY_VERIFY((page = nav_->current()->findChild<BusinessSettingsPage*>()) && page->shop());

        // Renamed: the shell's title follows.
        row(page, "rowName")->click();
        // The dialog is looked for as a child of the page and waited for until it is visible.
        auto* text = dialogOf<ShopTextDialog>(page);
        text->findChild<QLineEdit*>()->setText("Abebe Cuts");
        text->findChild<QPushButton*>("settingsSave")->click();
        QTRY_COMPARE(home->shopName(), QString("Abebe Cuts"));

        // Another type of business.
        row(page, "rowType")->click();
        auto* sheet = dialogOf<BusinessTypeSheet>(page);
        row(sheet, "type-cafe")->click();
        QTRY_COMPARE(column("vertical").toString(), QString("cafe"));
        // The server stores it before the reply reaches the session: wait for that too.
        QTRY_COMPARE(api().signIn().vertical, QString("cafe"));

        // The shop's share of tips.
        QTRY_VERIFY(!page->findChild<BusinessTypeSheet*>());
        // The type sheet must be gone before the next row is pressed, which is what the wait above
        // is for.
        row(page, "rowTipShare")->click();
        auto* tip = dialogOf<TipShareDialog>(page);
        // The slider moves in steps of five percent: position 7 is stored as 7 x 5 = 35.
        tip->slider()->setValue(7);
        tip->findChild<QPushButton*>("settingsSave")->click();
        QTRY_COMPARE(column("house_tip_pct").toInt(), 35);

        // The address, with a pin as the device would give it.
        row(page, "rowAddress")->click();
        ShopLocationPage* location = nullptr;
        // The location page is a page of its own on the navigator, so it is looked for there and
        // not among the settings page's children.
        QTRY_VERIFY((location = qobject_cast<ShopLocationPage*>(nav_->current())));
        const QJsonObject place{{"city", "addis_ababa"},
                                {"subcity", "bole"},
                                {"landmark", "Edna Mall"},
                                {"lat", 8.995},
                                {"lng", 38.789}};
        // The test sends the page's signal itself, with a ready place, so neither the form nor a
        // real position is needed. It then takes the page off the stack by hand.
        Q_EMIT location->saved(place);
        nav_->popPage(location);
        QTRY_VERIFY(!column("location").isNull());
        // The server having the address is not enough: the row must also stop asking for one,
        // which shows that the page took up the change.
        QTRY_VERIFY(!row(page, "rowAddress")->subtitle().startsWith("Add it"));

        // The password.
        row(page, "rowPassword")->click();
        auto* password = dialogOf<ChangePasswordDialog>(page);
        password->findChild<QLineEdit*>("currentPassword")->setText(kPassword);
        password->findChild<QLineEdit*>("newPassword")->setText("selam1999");
        password->findChild<QPushButton*>("settingsSave")->click();
        QTRY_COMPARE(barText(page), QString("Password changed"));
        // The hash in the database is checked against the new password, so the message in the bar
        // is not taken on its word.
        QVERIFY(server_->verifySecret(
            "selam1999", server_->db()
                             .scalar("SELECT password_hash FROM owners WHERE id = ?", {owner_})
                             .toString()));

        // Deleted: the business is gone at the server and only the welcome page is left.
        row(page, "rowDelete")->click();
        auto* remove = dialogOf<DeleteBusinessDialog>(page);
        // Deleting asks for the password of the moment, which is the one just set and no longer
        // kPassword.
        remove->findChild<QLineEdit*>("deletePassword")->setText("selam1999");
        remove->findChild<QPushButton*>("settingsSave")->click();
        QTRY_VERIFY(qobject_cast<WelcomePage*>(nav_->current()));
        // The till login was set to null in init(), so the shell falls back to the welcome page,
        // alone on the stack.
        QCOMPARE(nav_->depth(), 1);
        QVERIFY(!server_->db().one("SELECT id FROM shops WHERE id = ?", {shop_}));
        QVERIFY(!api().signIn().token);
    }

    void thePhoneChangeThatSupportCarriesOut() {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(700, 900);
        auto* page = new PhoneChangePage;
        nav_->push(page);
        nav_->show();
        // The form is filled in only after the page has loaded the state of any earlier request.
        QTRY_VERIFY(page->status());
        // Fills in all three fields every time, because the second request must not depend on what
        // the page kept after the first was cancelled.
        auto ask = [&] {
            page->findChild<QLineEdit*>("phoneChangeNewPhone")->setText("0922334455");
            page->findChild<QLineEdit*>("phoneChangePassword")->setText(kPassword);
            page->findChild<QLineEdit*>("phoneChangeReference")->setText("TX123");
            page->findChild<QPushButton*>("phoneChangeAsk")->click();
        };
        auto waiting = [&] {
            // isVisibleTo(page) asks whether the part is shown within the page, whatever the state
            // of the window around it.
            return page->findChild<QWidget*>("phoneChangeWaiting")->isVisibleTo(page);
        };
        ask();
        QTRY_VERIFY(waiting());
        page->findChild<QPushButton*>("phoneChangeCancel")->click();
        QTRY_VERIFY(!waiting());
        ask();
        QTRY_VERIFY(waiting());
        // An empty string means that it worked; otherwise the comparison prints the reason. The
        // owner is found by the old number, 0911223344.
        QCOMPARE(local::completePhoneChange(server_->db(), "0911223344"), QString());
        // The change was made directly in the database, so the page is told to load again before
        // its words are read.
        test::wait(page->loadPhoneChange());
        QVERIFY(!waiting());
        QCOMPARE(page->findChild<QLabel*>("phoneChangeDone")->text(),
                 QString("Done: your login phone is 0922334455."));
        QCOMPARE(server_->db().scalar("SELECT phone FROM owners WHERE id = ?", {owner_}).toString(),
                 QString("0922334455"));
    }

    void anOfferedReleaseIsCheckedButNotInstalledHere() {
        QTemporaryDir dir;
        const QString file = dir.filePath("zamo-setup.exe");
        {
            // The inner block closes the file, so all 400,000 bytes are on disk before the server
            // reads it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(400'000, 's'));
        }
        // An empty string again means success, and any other text is the reason for the failure.
        QCOMPARE(local::offerUpdate(server_->db(), file, 62, "0.9.52"), QString());
        const QJsonObject offer = test::wait(api().apiGet("/app/version")).toObject();
        platform::setProcessStarter(std::make_unique<QtProcessStarter>());  // this build's own
        QWidget screen;
        screen.show();
        // The offer is passed on just as the server gave it, so the download and the check run
        // against the real reply.
        test::wait(runSelfUpdate(&screen, offer));
        QCOMPARE(barText(&screen),
                 QString("The update is downloaded and checked, but it installs only on Windows."));
        // The refused update must leave no download folder behind. The whole temp folder is
        // searched, so a zamo-update-* folder left there by another run would fail this too.
        QCOMPARE(QDir::temp().entryList({"zamo-update-*"}, QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList());
        platform::setProcessStarter(nullptr);
    }

private:
    SettingRow* row(QWidget* root, const char* name) {
        SettingRow* r = root->findChild<SettingRow*>(name);
        // Wrapped in a lambda for the same reason as in dialogOf(). A missing row is reported by
        // its name before the null pointer is returned.
        [&] { QVERIFY2(r, name); }();
        return r;
    }
    QVariant column(const char* name) {
        // A column name cannot be bound like a value, so it is put into the text. It must
        // therefore be a fixed name from this test, while the shop id is bound as usual.
        return server_->db().scalar(QString("SELECT %1 FROM shops WHERE id = ?").arg(name),
                                    {shop_});
    }

    std::unique_ptr<test::SigninFixture> f_;
    test::LocalServerFixture server_;
    std::unique_ptr<Navigator> nav_;
    // Both ids are read from the demo data in init(), after the server has started, and are used
    // in the queries of the tests.
    qint64 shop_ = 0;
    qint64 owner_ = 0;
};

QTEST_MAIN(SettingsEndToEndTest)
#include "settings_end_to_end_test.moc"
