// The owner's Settings page: what its rows say, which rows a role and a support visit get,
// and what each edit sends (or does not send) to a scripted server.
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/shell/settings/business_settings.h"
#include "core/shell/settings/business_settings_page.h"
#include "core/shell/settings/settings_dialogs.h"
#include "core/shell/settings/shop_location_page.h"
#include "core/shell/welcome_page.h"
#include "core/ui/input_guard.h"
#include "core/ui/message_bar.h"
#include "core/ui/setting_row.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/ready_task.h"
#include "support/stand_in.h"

using namespace zamo;
using test::FakeReply;

namespace {

// The record GET /shop answers with in these tests. Several expectations come from it: the 10% tip
// share, the owner's name and phone under the password row, and the null location that makes the
// address row ask for an address.
const QJsonObject kShop{{"name", "Abebe Cuts"},        {"vertical", "barbershop"},
                        {"address", "Bole"},           {"phone", "0911223344"},
                        {"house_tip_pct", 10},         {"owner_name", "Abebe"},
                        {"owner_phone", "0911000000"}, {"location", QJsonValue()}};

// Gives an empty string while there is no host or no current bar, so a QTRY_COMPARE on it can poll
// until the message appears.
QString barText(QWidget* widget) {
    MessageBarHost* host = MessageBarHost::existing(widget);
    return host && host->currentBar() ? host->currentBar()->text() : QString();
}

// Polls until a descendant of type T, and of that object name if one is given, exists under root.
// On a timeout the failure is already recorded and the result is null.
template <class T>
T* waitForChild(QWidget* root, const char* name = nullptr) {
    T* found = nullptr;
    // QTRY_VERIFY leaves its function with a bare return when it fails, which does not compile in
    // a function returning T*. The void lambda takes that return.
    [&] { QTRY_VERIFY((found = name ? root->findChild<T*>(name) : root->findChild<T*>())); }();
    return found;
}

}  // namespace

// Drives the real page against the fake server. init() prepares the device, the sign-in and the
// screen hooks, each page test may script further replies and then calls open(), and the results
// are read from the recorded requests, the message bar and the two counters.
class SettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test. With transitions off, a push or pop has no animation for
    // the tests to wait out.
    void initTestCase() {
        Navigator::setTransitionsEnabled(false);
        installInputGuard();  // as the app does at start
    }

    // Runs before each data row, not just each test, so rows share no requests or counts. The
    // server has to exist before the owner is signed in to it, and GET /shop has to be scripted
    // before open() waits for the record.
    void init() {
        sandbox_ = test::freshDevice();
        setAppLanguage("en");
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::milliseconds(1500));
        server_->on("GET", "/shop", FakeReply::json(200, kShop));
        // The hooks are global to the process, so they go back to their defaults before the ones
        // used here are set.
        Screens& s = screens();
        s = Screens();
        // Stands in for the real log-out: it counts the call and returns an already finished task,
        // so code waiting for it can go on to the welcome page.
        s.logOut = [this] {
            ++logOuts_;
            return test::done();
        };
        s.phoneChangePage = [] { return new test::StandIn("phoneChange"); };
        // The object name "fingerprint" is what rowsByRoleAndVisit looks up to tell whether the
        // page asked for this switch.
        s.fingerprintLoginSwitch = [] { return new test::StandIn("fingerprint"); };
        logOuts_ = 0;
        changed_ = 0;
    }
    // Takes things down in the reverse order of their creation: the pages go first, while the
    // hooks, server and device values they may use still exist. The logOut hook captures this test
    // object, so it must not stay behind in the global.
    void cleanup() {
        nav_.reset();
        screens() = Screens();
        server_.reset();
        sandbox_.reset();
    }

    // --- the rules behind the rows --------------------------------------------------

    void addressLine_data() {
        // An address line needs both a place in "location" and wording in "location_line". The
        // wording is either an object with one text per language or a single string already in the
        // right language.
        QTest::addColumn<QJsonObject>("shop");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("line");
        const QJsonObject place{{"city", "Addis Ababa"}};
        // The Amharic text is empty, so the second row shows that the English line is not used in
        // its place.
        const QJsonObject lines{{"en", "Bole, near Edna Mall"}, {"am", ""}};
        QTest::newRow("place and line")
            << QJsonObject{{"location", place}, {"location_line", lines}} << "en"
            << "Bole, near Edna Mall";
        QTest::newRow("no line in this language")
            << QJsonObject{{"location", place}, {"location_line", lines}} << "am"
            << "";
        // The English wording is there, but with a null location it must not be shown.
        QTest::newRow("a line without a place")
            << QJsonObject{{"location", QJsonValue()}, {"location_line", lines}} << "en"
            << "";
        QTest::newRow("neither") << QJsonObject{} << "en"
                                 << "";
        QTest::newRow("one line, worded for the request")
            << QJsonObject{{"location", place}, {"location_line", "ቦሌ፣ አዲስ አበባ"}} << "am"
            << "ቦሌ፣ አዲስ አበባ";
        // A line of blanks counts as no line at all.
        QTest::newRow("an empty line")
            << QJsonObject{{"location", place}, {"location_line", " "}} << "en"
            << "";
    }
    void addressLine() {
        QFETCH(QJsonObject, shop);
        QFETCH(QString, language);
        QFETCH(QString, line);
        setAppLanguage(language);
        // value_or folds an absent result into an empty string, so an expected "" accepts either
        // one.
        QCOMPARE(shopAddressLine(shop).value_or(QString()), line);
    }

    // All the columns are percentages, and staff is 100 less what is shown: with 35 shown, 65 is
    // left to the staff.
    void edits_data() {
        QTest::addColumn<QJsonObject>("shop");
        QTest::addColumn<int>("slider");  // -1: not moved
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("staff");
        QTest::addColumn<int>("sent");
        QTest::newRow("no share yet starts at 0") << QJsonObject{} << -1 << 0 << 100 << 0;
        QTest::newRow("moved to 35") << QJsonObject{} << 35 << 35 << 65 << 35;
        // Unlike a name or a type, an unchanged share still produces a change to send.
        QTest::newRow("35 unchanged is sent")
            << QJsonObject{{"house_tip_pct", 35}} << -1 << 35 << 65 << 35;
        // A stored share is shown and sent as it is until the slider moves. Then the slider's
        // value wins: 70 stored and 50 chosen gives 50 for the shop, 50 for the staff and 50 sent.
        QTest::newRow("70 kept stays 70")
            << QJsonObject{{"house_tip_pct", 70}} << -1 << 70 << 30 << 70;
        QTest::newRow("70, then the slider")
            << QJsonObject{{"house_tip_pct", 70}} << 50 << 50 << 50 << 50;
    }
    void edits() {
        QFETCH(QJsonObject, shop);
        QFETCH(int, slider);
        QFETCH(int, shown);
        QFETCH(int, staff);
        QFETCH(int, sent);
        TipShare share = tipShareOf(shop);
        // Both fields are set together: slider holds the new percentage and moved says it replaces
        // the stored one. With -1 the share stays as tipShareOf made it.
        if (slider >= 0) {
            share.slider = slider;
            share.moved = true;
        }
        QCOMPARE(share.shown(), shown);
        QCOMPARE(share.staffShare(), staff);
        QCOMPARE(tipShareChange(share), (QJsonObject{{"house_tip_pct", sent}}));
    }

    // An empty result means there is nothing to send. Text is trimmed first, so three blanks give
    // nothing and " 0911 " gives "0911"; a type equal to the shop's own gives nothing either.
    void textAndTypeChanges() {
        QVERIFY(!shopTextChange("name", "   "));
        QCOMPARE(*shopTextChange("phone", " 0911 "), (QJsonObject{{"phone", "0911"}}));
        QVERIFY(!businessTypeChange(kShop, "barbershop"));
        QCOMPARE(*businessTypeChange(kShop, "cafe"), (QJsonObject{{"vertical", "cafe"}}));
    }

    // --- the page ---------------------------------------------------------------------

    void rowsByRoleAndVisit_data() {
        QTest::addColumn<bool>("visit");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("owner") << false
                               << QStringList{"rowName",     "rowType",       "rowPhone",
                                              "rowTipShare", "rowAppearance", "fingerprint",
                                              "rowLanguage", "rowPassword",   "rowPhoneChange",
                                              "rowServer",   "rowDisconnect", "rowDelete"}
                               << QStringList{"rowTelegram", "rowHelp"};
        QTest::newRow("support visit")
            << true << QStringList{"rowName", "rowTipShare", "rowAppearance", "rowServer"}
            << QStringList{"fingerprint", "rowPassword", "rowPhoneChange", "rowDisconnect",
                           "rowDelete"};
    }
    void rowsByRoleAndVisit() {
        QFETCH(bool, visit);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        // The sign-in is changed before open(), so the page is built with the visit already in
        // force.
        if (visit)
            test::setSignIn([](SignInState& s) {
                // The role remains owner during the visit, so the rows that disappear do so
                // because of the grant and not because of a lesser role.
                s.supportGrant = SupportGrant{};
                s.role = QStringLiteral("owner");
            });
        BusinessSettingsPage* page = open();
        for (const QString& name : shown)
            QVERIFY2(page->findChild<QWidget*>(name), qPrintable(name));
        // findChild also finds widgets that are not visible, so these rows must not have been
        // created; hiding them would fail here.
        for (const QString& name : hidden)
            QVERIFY2(!page->findChild<QWidget*>(name), qPrintable(name));
        auto* tip = page->findChild<SettingRow*>("rowTipShare");
        QCOMPARE(tip->subtitle(), QString("10% to the shop, the rest to staff"));
        if (!visit)
            QCOMPARE(page->findChild<SettingRow*>("rowPassword")->subtitle(),
                     QString("Owner: Abebe · 0911000000"));
    }

    // The second row types "  New Cuts " and expects the trimmed "New Cuts" in the request.
    void blankNameSendsNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("patches");
        QTest::newRow("spaces only") << "   " << 0;
        QTest::newRow("a name, trimmed") << "  New Cuts " << 1;
    }
    void blankNameSendsNothing() {
        QFETCH(QString, typed);
        QFETCH(int, patches);
        QJsonObject renamed = kShop;
        renamed["name"] = "New Cuts";
        server_->on("PATCH", "/shop", FakeReply::json(200, renamed));
        BusinessSettingsPage* page = open();
        page->findChild<SettingRow*>("rowName")->click();
        auto* dialog = waitForChild<ShopTextDialog>(page);
        QCOMPARE(dialog->findChild<QLineEdit*>("shopTextField")->text(), QString("Abebe Cuts"));
        dialog->findChild<QLineEdit*>("shopTextField")->setText(typed);
        dialog->findChild<QPushButton*>("settingsSave")->click();
        if (patches == 0) {
            // Gives queued events a turn before checking that the click sent nothing.
            QTest::qWait(0);
            QCOMPARE(server_->count("PATCH", "/shop"), 0);
            QCOMPARE(changed_, 0);
            return;
        }
        // The changed callback marks the end of the save. Once it has run, the request, the page's
        // record and the bar can be compared without further waiting.
        QTRY_COMPARE(changed_, 1);
        QCOMPARE(server_->requests().last().json().toObject(), (QJsonObject{{"name", "New Cuts"}}));
        QCOMPARE(page->shop()->value("name").toString(), QString("New Cuts"));
        QCOMPARE(barText(page), QString("Saved"));
    }

    // Each text dialog opens with the keys in its field, not on Save.
    void dialogsOpenInTheirField_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("focused");
        QTest::newRow("name") << "rowName"
                              << "shopTextDialog"
                              << "shopTextField";
        QTest::newRow("phone") << "rowPhone"
                               << "shopTextDialog"
                               << "shopTextField";
        QTest::newRow("password") << "rowPassword"
                                  << "changePasswordDialog"
                                  << "currentPassword";
        QTest::newRow("tip share") << "rowTipShare"
                                   << "tipShareDialog"
                                   << "tipShareSlider";
    }
    void dialogsOpenInTheirField() {
        QFETCH(QString, row);
        QFETCH(QString, dialog);
        QFETCH(QString, focused);
        BusinessSettingsPage* page = open();
        page->findChild<SettingRow*>(row)->click();
        // The dialog is looked up by object name, because the name and phone rows open the same
        // kind of dialog.
        auto* shown = waitForChild<QDialog>(page, qPrintable(dialog));
        // The dialog can exist as a child before it is shown, so its focus is read once it is
        // visible.
        QTRY_VERIFY(shown->isVisible());
        QVERIFY(shown->focusWidget());
        // QWidget::focusWidget() gives the child that holds the focus within the dialog, whether
        // or not the window is the active one.
        QCOMPARE(shown->focusWidget()->objectName(), focused);
    }

    // A name with blanks is typed whole, and Enter saves it.
    void aTypedNameWithBlanksIsSaved() {
        QJsonObject renamed = kShop;
        renamed["name"] = "Abebe's Barbershop";
        server_->on("PATCH", "/shop", FakeReply::json(200, renamed));
        BusinessSettingsPage* page = open();
        page->findChild<SettingRow*>("rowName")->click();
        auto* dialog = waitForChild<ShopTextDialog>(page);
        QTRY_VERIFY(dialog->isVisible());
        auto* field = dialog->findChild<QLineEdit*>("shopTextField");
        // The dialog opens with "Abebe Cuts" in the field; with all of it selected, the typing
        // replaces it and does not add to it.
        field->selectAll();
        // The keys go to whatever has the focus, as a user's would. Sent straight to the field,
        // they would pass even if the focus were on a button.
        QTest::keyClicks(dialog->focusWidget(), "Abebe's Barbershop");
        // A blank presses a focused button, so a dialog that has closed by now means the blank in
        // the name was taken for a click.
        QVERIFY(dialog->isVisible());
        QCOMPARE(field->text(), QString("Abebe's Barbershop"));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(changed_, 1);
        // Return must save once: a key handled by both the field and the default button would show
        // up here as a second PATCH.
        QCOMPARE(server_->count("PATCH", "/shop"), 1);
        QCOMPARE(server_->requests().last().json().toObject(),
                 (QJsonObject{{"name", "Abebe's Barbershop"}}));
    }

    void tipDialogShowsAndSends() {
        server_->on("PATCH", "/shop", FakeReply::json(200, kShop));
        BusinessSettingsPage* page = open();
        page->findChild<SettingRow*>("rowTipShare")->click();
        auto* dialog = waitForChild<TipShareDialog>(page);
        // The slider widget counts in steps of five percent: step 7 is 7 × 5 = 35, which leaves 65
        // for the staff. The request carries the percentage, not the step.
        dialog->slider()->setValue(7);
        QCOMPARE(dialog->findChild<QLabel*>("tipShareValue")->text(), QString("35%"));
        QCOMPARE(dialog->findChild<QLabel*>("tipShareStaff")->text(),
                 QString("Barber keeps 65% of every tip."));
        dialog->findChild<QPushButton*>("settingsSave")->click();
        QTRY_COMPARE(server_->count("PATCH", "/shop"), 1);
        QCOMPARE(server_->requests().last().json().toObject(),
                 (QJsonObject{{"house_tip_pct", 35}}));
    }

    void businessType_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("patches");
        QTest::newRow("the same type") << "barbershop" << 0;
        QTest::newRow("another type") << "cafe" << 1;
    }
    void businessType() {
        QFETCH(QString, chosen);
        QFETCH(int, patches);
        QJsonObject cafe = kShop;
        cafe["vertical"] = "cafe";
        server_->on("PATCH", "/shop", FakeReply::json(200, cafe));
        BusinessSettingsPage* page = open();
        page->findChild<SettingRow*>("rowType")->click();
        auto* sheet = waitForChild<BusinessTypeSheet>(page);
        // The seller type is not offered as a choice in this sheet.
        QVERIFY(!sheet->findChild<SettingRow*>("type-seller"));
        sheet->findChild<SettingRow*>("type-" + chosen)->click();
        if (patches == 0) {
            QTest::qWait(0);
            QCOMPARE(server_->count("PATCH", "/shop"), 0);
            // Choosing the current type must leave the vertical in the sign-in as it was, besides
            // sending nothing.
            QCOMPARE(api().signIn().vertical, QString("barbershop"));
            return;
        }
        QTRY_COMPARE(changed_, 1);
        QCOMPARE(server_->requests().last().json().toObject(), (QJsonObject{{"vertical", "cafe"}}));
        // The type is kept in two places, the shop's record and the sign-in, and a saved change
        // has to reach the sign-in too.
        QCOMPARE(api().signIn().vertical, QString("cafe"));
    }

    void address_data() {
        QTest::addColumn<bool>("saved");
        QTest::newRow("a place saved") << true;
        QTest::newRow("back without one") << false;
    }
    void address() {
        QFETCH(bool, saved);
        server_->on("PATCH", "/store-settings", FakeReply::json(200, QJsonObject{{"ok", true}}));
        server_->on("GET", "/public/places", FakeReply::json(200, QJsonObject{}));
        BusinessSettingsPage* page = open();
        // The record's location is null, so the row shows the prompt in place of an address line.
        QCOMPARE(page->findChild<SettingRow*>("rowAddress")->subtitle(),
                 QString("Add it: city, sub city, area, a landmark and the GPS pin"));
        page->findChild<SettingRow*>("rowAddress")->click();
        ShopLocationPage* location = nullptr;
        // The cast gives null while another page is on top, so this waits until the location page
        // has been pushed.
        QTRY_VERIFY((location = qobject_cast<ShopLocationPage*>(nav_->current())));
        const QJsonObject place{{"city", "addis_ababa"},
                                {"subcity", "bole"},
                                {"lat", 9.0},
                                {"lng", 38.7}};  // the pin as a device gives it
        // Emits the page's own signal in place of filling in its form. Popping without it, as the
        // second row does, is the way back with nothing chosen.
        if (saved) Q_EMIT location->saved(place);
        nav_->popPage(location);
        if (!saved) {
            QTest::qWait(0);
            QCOMPARE(server_->count("PATCH", "/store-settings"), 0);
            return;
        }
        QTRY_COMPARE(changed_, 1);
        // The first GET is the load open() waits for, the second the reload after the save.
        QCOMPARE(server_->count("GET", "/shop"), 2);  // reloaded for the stored line
        // The reload comes after the PATCH, so the last request is not the one to check; the PATCH
        // is looked up by its method.
        bool sent = false;
        for (const auto& r : server_->requests())
            if (r.method == "PATCH") sent = r.json().toObject() == QJsonObject{{"location", place}};
        QVERIFY(sent);
        QCOMPARE(barText(page), QString("Saved"));
    }

    // On a 422 the server's own "detail" text goes to the bar, the record keeps its old phone
    // number and the changed callback is not called.
    void refusedSaveKeepsTheRecord() {
        server_->on("PATCH", "/shop", FakeReply::json(422, QJsonObject{{"detail", "No, thanks"}}));
        BusinessSettingsPage* page = open();
        page->findChild<SettingRow*>("rowPhone")->click();
        auto* dialog = waitForChild<ShopTextDialog>(page);
        dialog->findChild<QLineEdit*>("shopTextField")->setText("0922");
        dialog->findChild<QPushButton*>("settingsSave")->click();
        QTRY_COMPARE(barText(page), QString("No, thanks"));
        QCOMPARE(page->shop()->value("phone").toString(), QString("0911223344"));
        QCOMPARE(changed_, 0);
    }

    // Each refused row breaks one rule: "abc1234" has letters and digits but seven characters,
    // "abcdefghi" has nine but no digit. The last row starts with a blank that has to reach the
    // server.
    void password_data() {
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<int>("posts");
        QTest::addColumn<QString>("bar");
        QTest::newRow("seven characters")
            << "abc1234" << 0 << "The password needs at least 8 characters";
        QTest::newRow("no digit")
            << "abcdefghi" << 0 << "Use letters and numbers in the password, for example selam1999";
        QTest::newRow("good, sent as typed") << " selam1999" << 1 << "Password changed";
    }
    void password() {
        QFETCH(QString, fresh);
        QFETCH(int, posts);
        QFETCH(QString, bar);
        server_->on("POST", "/auth/owner/password",
                    FakeReply::json(200, QJsonObject{{"ok", true}}));
        BusinessSettingsPage* page = open();
        page->findChild<SettingRow*>("rowPassword")->click();
        auto* dialog = waitForChild<ChangePasswordDialog>(page);
        // The blanks around the current password must be sent too: passwords are not trimmed,
        // unlike the shop's name and phone.
        dialog->findChild<QLineEdit*>("currentPassword")->setText(" old pass ");
        dialog->findChild<QLineEdit*>("newPassword")->setText(fresh);
        dialog->findChild<QPushButton*>("settingsSave")->click();
        // Waiting for the bar first shows that the click has been handled, so a count of 0
        // afterwards means the password was refused without asking the server.
        QTRY_COMPARE(barText(page), bar);
        QCOMPARE(server_->count("POST", "/auth/owner/password"), posts);
        if (posts)
            QCOMPARE(server_->requests().last().json().toObject(),
                     (QJsonObject{{"old_password", " old pass "}, {"new_password", fresh}}));
    }

    void deleteBusiness_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("logOuts");
        QTest::newRow("refused: the page stays") << 400 << 0;
        QTest::newRow("deleted: only the welcome page") << 200 << 1;
    }
    void deleteBusiness() {
        QFETCH(int, status);
        QFETCH(int, logOuts);
        server_->on("POST", "/shop/delete",
                    FakeReply::json(
                        status, status == 200 ? QJsonObject{{"ok", true}}
                                              : QJsonObject{{"detail", "The password is wrong"}}));
        BusinessSettingsPage* page = open();
        // A QPointer turns null when its object is destroyed, so the test can tell that the page
        // is really gone without touching a dangling pointer.
        QPointer<BusinessSettingsPage> alive(page);
        page->findChild<SettingRow*>("rowDelete")->click();
        auto* dialog = waitForChild<DeleteBusinessDialog>(page);
        QCOMPARE(dialog->windowTitle(), QString("Delete Abebe Cuts?"));
        // An empty password is still sent; it is the server's answer that decides, here by the
        // scripted status.
        dialog->findChild<QPushButton*>("settingsSave")->click();  // the password left empty
        QTRY_COMPARE(server_->count("POST", "/shop/delete"), 1);
        QCOMPARE(server_->requests().last().json().toObject(), (QJsonObject{{"password", ""}}));
        if (status != 200) {
            QTRY_COMPARE(barText(page), QString("The password is wrong"));
            QCOMPARE(logOuts_, 0);
            // Two pages are left: the blank one open() pushed first and the settings page on top
            // of it.
            QCOMPARE(nav_->depth(), 2);
            return;
        }
        // After a successful delete the owner is logged out once, the settings page is destroyed
        // and the welcome page is the one page left, so there is no way back into the deleted
        // shop.
        QTRY_COMPARE(logOuts_, logOuts);
        QTRY_VERIFY(!alive);
        QCOMPARE(nav_->depth(), 1);
        QVERIFY(qobject_cast<WelcomePage*>(nav_->current()));
    }

    void disconnectAsksFirst() {
        BusinessSettingsPage* page = open();
        page->findChild<SettingRow*>("rowDisconnect")->click();
        QDialog* ask = waitForChild<QDialog>(page, "confirmDialog");
        ask->findChild<QPushButton*>("confirmCancel")->click();
        QTest::qWait(0);
        QCOMPARE(logOuts_, 0);
        page->findChild<SettingRow*>("rowDisconnect")->click();
        // Asks for visibility as well, so that the dialog cancelled above, if it still exists as a
        // hidden child, is not taken for the new one.
        QTRY_VERIFY((ask = page->findChild<QDialog*>("confirmDialog")) && ask->isVisible());
        ask->findChild<QPushButton*>("confirmOk")->click();
        QTRY_COMPARE(logOuts_, 1);
        QTRY_VERIFY(qobject_cast<WelcomePage*>(nav_->current()));
        QCOMPARE(nav_->depth(), 1);
    }

private:
    // Builds a new navigator with the settings page on top and returns once the shop's record has
    // loaded. Replies the load depends on must be scripted before the call.
    BusinessSettingsPage* open() {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(900, 800);
        // A blank page underneath gives the settings page something to go back to and makes the
        // starting depth 2.
        nav_->push(new QWidget);
        auto* page = new BusinessSettingsPage(nullptr, [this] { ++changed_; });
        nav_->push(page);
        nav_->show();
        // Rows and dialogs are read right after open(), so the record has to be there first. The
        // lambda takes the macro's bare return, as in waitForChild.
        [&] { QTRY_VERIFY(page->shop().has_value()); }();
        return page;
    }

    // Members are destroyed in reverse order of declaration, so this order also takes the
    // navigator down before the server, and the server before the sandbox.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<Navigator> nav_;
    // Calls of the logOut hook since init().
    int logOuts_ = 0;
    // Calls of the page's changed callback since init(): a save that went through adds one, a
    // refused or skipped one adds none.
    int changed_ = 0;
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
