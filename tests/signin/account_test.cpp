// The owner's login phone change (the waiting card, the done line, the fee box, what is sent)
// and the fingerprint login switch (when it shows, turning it on and off), with pictures of
// the phone change in both languages.
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "core/platform/platform.h"
#include "core/settings/settings_keys.h"
#include "core/shell/navigator.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "core/ui/message_bar.h"
#include "core/ui/setting_row.h"
#include "signin/account/phone_change.h"
#include "signin/screens/account/fingerprint_login_switch.h"
#include "signin/screens/account/phone_change_page.h"
#include "signin_fixture.h"
#include "support/screenshot.h"

using namespace zamo;
using test::FakeReply;

namespace {

// A null request means that no change has been asked for, so the page offers the form together
// with the fee.
const QJsonObject kFee{
    {"request", QJsonValue()},
    {"fee_birr", 150},
    {"pay_to", QJsonObject{{"number", "0911000111"}, {"name", "Zamo Technologies"}}}};
const QJsonObject kWaiting{
    {"request",
     QJsonObject{{"status", "asked"}, {"old_phone", "0911223344"}, {"new_phone", "0922334455"}}},
    {"fee_birr", 0}};
// There is no fee_birr here, so this state also covers a reply without that field.
const QJsonObject kDone{
    {"request",
     QJsonObject{{"status", "done"}, {"old_phone", "0911223344"}, {"new_phone", "0922334455"}}}};

// The text of the message now on display, or an empty string when there is no host or no bar.
// Comparing with QString() therefore checks that nothing was said.
QString barText(QWidget* widget) {
    MessageBarHost* host = MessageBarHost::existing(widget);
    return host && host->currentBar() ? host->currentBar()->text() : QString();
}

// isVisibleTo() asks whether the widget would show if the page did, so the answer does not depend
// on the window really being on screen. A widget hidden through one of its parents counts as not
// shown, and so does a name that is not found, so the hidden lists also accept a widget the page
// never built.
bool shown(QWidget* page, const char* name) {
    QWidget* w = page->findChild<QWidget*>(name);
    return w && w->isVisibleTo(page);
}

}  // namespace

// The tests drive the real widgets inside a Navigator by object name, with a scripted server, a
// fake clipboard, a fake secure store and a fake fingerprint prompt behind them. open() and
// openSwitch() build the window and return only after the first load was waited for. Expected
// texts are in English, apart from the picture rows, which switch the language themselves.
class AccountTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
        Navigator::setTransitionsEnabled(false);
    }
    void init() {
        f_ = std::make_unique<test::SigninFixture>();
        api().signInOnline({.token = QStringLiteral("t"), .role = QStringLiteral("owner")});
        auto clipboard = std::make_unique<FakeClipboard>();
        // The platform takes ownership of the clipboard in the next step, so a plain pointer is
        // kept for reading what was copied. It must not be used after cleanup() has replaced the
        // clipboard.
        clipboard_ = clipboard.get();
        platform::setClipboard(std::move(clipboard));
    }
    void cleanup() {
        // The window is destroyed before the fixture, so no page is left using the fixture's
        // server or stores.
        window_.reset();
        platform::setClipboard(nullptr);
        f_.reset();
        // The picture rows may leave the app in Amharic, which would break the English comparisons
        // in the tests that follow.
        setAppLanguage("en");
    }

    void bodies_data() {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("no fee reference")
            << "  " << QJsonObject{{"new_phone", "0922"}, {"password", " pw "}};
        QTest::newRow("a reference, trimmed")
            << " TX9 "
            << QJsonObject{{"new_phone", "0922"}, {"password", " pw "}, {"reference", "TX9"}};
    }
    // The phone and the reference are trimmed, but the password keeps its spaces, because they may
    // be part of it. A reference of only spaces leaves the key out instead of sending an empty
    // one: "  " gives two fields and " TX9 " gives three, with "TX9" as the last. The objects are
    // compared whole, so an extra key fails too.
    void bodies() {
        QFETCH(QString, reference);
        QFETCH(QJsonObject, body);
        QCOMPARE(phoneChangeBody(" 0922 ", " pw ", reference), body);
    }

    void statesOfThePage_data() {
        QTest::addColumn<QJsonObject>("status");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("no fee") << QJsonObject{{"request", QJsonValue()}}
                                << QStringList{"phoneChangeForm", "phoneChangeAsk"}
                                << QStringList{"phoneChangeFeeBox", "phoneChangeReference",
                                               "phoneChangeWaiting", "phoneChangeDone"};
        QTest::newRow("a fee") << kFee
                               << QStringList{"phoneChangeFeeBox", "phoneChangeReference",
                                              "phoneChangeCopy"}
                               << QStringList{"phoneChangeWaiting", "phoneChangeDone"};
        // The fee is still shown without a number to pay to, but there is nothing to copy, so the
        // button has to be hidden.
        QTest::newRow("a fee without a number")
            << QJsonObject{{"fee_birr", 50}, {"pay_to", QJsonObject{{"name", "Zamo"}}}}
            << QStringList{"phoneChangeFeeBox"} << QStringList{"phoneChangeCopy"};
        QTest::newRow("waiting") << kWaiting << QStringList{"phoneChangeWaiting"}
                                 << QStringList{"phoneChangeForm"};
        // A finished change leaves the form open for another one, while a waiting request hides
        // it.
        QTest::newRow("done") << kDone << QStringList{"phoneChangeDone", "phoneChangeForm"}
                              << QStringList{"phoneChangeWaiting"};
    }
    void statesOfThePage() {
        QFETCH(QJsonObject, status);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, hidden);
        PhoneChangePage* page = open(status);
        // The widget's name is passed as the failure message, as the row's name alone would not
        // tell which one was wrong.
        for (const QString& n : visible) QVERIFY2(shown(page, qPrintable(n)), qPrintable(n));
        for (const QString& n : hidden) QVERIFY2(!shown(page, qPrintable(n)), qPrintable(n));
    }

    void feeBoxTextsAndCopy() {
        PhoneChangePage* page = open(kFee);
        QCOMPARE(page->findChild<QLabel*>("phoneChangeFee")->text(), QString("Fee: 150 ETB"));
        QCOMPARE(page->findChild<QLabel*>("phoneChangePayTo")->text(),
                 QString("Send it by Telebirr to 0911000111 (Zamo Technologies), then type the "
                         "transaction number from the SMS."));
        page->findChild<QPushButton*>("phoneChangeCopy")->click();
        // The whole list is compared, so this also checks that one click copies once, and only the
        // number without the name.
        QCOMPARE(clipboard_->copied, QStringList{"0911000111"});
        QCOMPARE(barText(page), QString("Copied"));
    }

    void askThenCancel() {
        // The three status replies are used in order: the first load, the reload after asking and
        // the reload after cancelling. Both POST replies say only ok, so the waiting card can get
        // its phone numbers from nowhere but the second GET. A further status request by the page
        // would shift this order.
        f_->server->onSequence("GET", "/account/phone-change",
                               {FakeReply::json(200, kFee), FakeReply::json(200, kWaiting),
                                FakeReply::json(200, kFee)});
        f_->server->on("POST", "/account/phone-change",
                       FakeReply::json(200, QJsonObject{{"ok", true}}));
        f_->server->on("POST", "/account/phone-change/cancel",
                       FakeReply::json(200, QJsonObject{{"ok", true}}));
        // No status is passed, because open() would then script the same GET route again on top of
        // the sequence.
        PhoneChangePage* page = open();
        page->findChild<QLineEdit*>("phoneChangeNewPhone")->setText(" 0922334455 ");
        page->findChild<QLineEdit*>("phoneChangePassword")->setText("abebe1234");
        page->findChild<QLineEdit*>("phoneChangeReference")->setText(" TX77 ");
        page->findChild<QPushButton*>("phoneChangeAsk")->click();
        QTRY_VERIFY(shown(page, "phoneChangeWaiting"));
        // Request 0 is the first status load, so request 1 must be the POST. The spaces typed
        // around the phone and the reference are gone from it. The extra parentheses keep the
        // commas inside the braces from being read as further macro arguments.
        QCOMPARE(
            f_->server->requests().at(1).json().toObject(),
            (QJsonObject{
                {"new_phone", "0922334455"}, {"password", "abebe1234"}, {"reference", "TX77"}}));
        QCOMPARE(page->findChild<QLabel*>("phoneChangeAsked")->text(),
                 QString("Asked: 0911223344 → 0922334455"));
        page->findChild<QPushButton*>("phoneChangeCancel")->click();
        QTRY_VERIFY(shown(page, "phoneChangeForm"));
        QCOMPARE(f_->server->count("POST", "/account/phone-change/cancel"), 1);
        // After a cancel the owner can ask again, so the button must not stay disabled from the
        // first request.
        QVERIFY(page->findChild<QPushButton*>("phoneChangeAsk")->isEnabled());
    }

    // The server's own detail text must reach the message bar, and the typed phone must survive so
    // that the owner can correct the rest and retry. The password is left empty here and the
    // request is still sent, so it is the server that refuses it.
    void refusalKeepsTheForm() {
        f_->server->on("GET", "/account/phone-change", FakeReply::json(200, kFee));
        f_->server->on("POST", "/account/phone-change",
                       FakeReply::json(400, QJsonObject{{"detail", "The password is wrong"}}));
        PhoneChangePage* page = open();
        page->findChild<QLineEdit*>("phoneChangeNewPhone")->setText("0922334455");
        page->findChild<QPushButton*>("phoneChangeAsk")->click();
        QTRY_COMPARE(barText(page), QString("The password is wrong"));
        QCOMPARE(page->findChild<QLineEdit*>("phoneChangeNewPhone")->text(), QString("0922334455"));
        QVERIFY(page->findChild<QPushButton*>("phoneChangeAsk")->isEnabled());
    }

    void pictures_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("state");
        // Six rows, tagged with the state and then the language, such as "fee-am". The tag also
        // becomes part of the picture's file name.
        for (const char* l : {"am", "en"})
            for (const char* s : {"fee", "waiting", "done"})
                QTest::newRow(qPrintable(QString("%1-%2").arg(s, l))) << QString(l) << QString(s);
    }
    void pictures() {
        QFETCH(QString, language);
        QFETCH(QString, state);
        setAppLanguage(language);
        const QJsonObject status = state == "fee" ? kFee : state == "waiting" ? kWaiting : kDone;
        open(status);
        // Lets the events still pending after the load run before the picture is taken.
        QTest::qWait(0);
        test::saveShot(window_.get(), "phone-change-" + QString(QTest::currentDataTag()),
                       {"0911000111", "0911223344 → 0922334455", "09…"});
    }

    // --- the fingerprint switch ----------------------------------------------------

    void fingerprintShows_data() {
        QTest::addColumn<bool>("key");
        QTest::addColumn<bool>("biometrics");
        QTest::addColumn<bool>("visible");
        QTest::newRow("no key, no prompt: nothing") << false << false << false;
        QTest::newRow("a key kept, no prompt: on, to turn off") << true << false << true;
        QTest::newRow("a prompt, no key: off") << false << true << true;
    }
    // The row is on exactly when a key is stored, whether or not the prompt is available. It is
    // visible when there is a key or a prompt, so a key left on a device without a working prompt
    // can still be turned off.
    void fingerprintShows() {
        QFETCH(bool, key);
        QFETCH(bool, biometrics);
        QFETCH(bool, visible);
        // The key and the prompt are set before the switch is built, because openSwitch() waits
        // for it to read them.
        if (key) f_->secure->values.insert(QString::fromLatin1(keys::secureOwnerDeviceKey), "k1");
        f_->biometric->isAvailable = biometrics;
        auto* row = openSwitch();
        QCOMPARE(row->isVisibleTo(window_.get()), visible);
        QCOMPARE(row->isOn(), key);
    }

    void turningOffWhileUnreachable() {
        f_->secure->values.insert(QString::fromLatin1(keys::secureOwnerDeviceKey), "k1");
        f_->biometric->isAvailable = false;
        auto* row = openSwitch();
        // The connection is cut only after the switch has loaded. Turning it off must then remove
        // the key from the device without help from the server and without an error message.
        f_->goOffline();
        row->findChild<SettingRow*>("rowFingerprint")->click();
        // keyStored() is empty until the store has been read, so the comparison is with a definite
        // false and not just with no value.
        QTRY_COMPARE(row->keyStored(), std::optional<bool>(false));
        QVERIFY(f_->deviceKey().isEmpty());
        QVERIFY(!row->isVisibleTo(window_.get()));  // nothing left to switch on here
        QCOMPARE(barText(row), QString());
    }

    void turningOnOfflineSaysSo() {
        f_->biometric->isAvailable = true;
        test::setSignIn([](SignInState& s) { s.offlineSignedIn = true; });
        auto* row = openSwitch();
        row->findChild<SettingRow*>("rowFingerprint")->click();
        QTRY_COMPARE(barText(row), QString("Connect to the internet to turn this on."));
        QVERIFY(!row->isOn());
        // The fake notes a reason for each prompt, so zero entries mean that the finger was not
        // asked for when the switch could not be turned on anyway.
        QCOMPARE(f_->biometric->reasons.size(), 0);
    }

    void turningOnAsksThePrompt() {
        f_->biometric->isAvailable = true;
        // The key comes from the server and must end up in the device's secure store, after
        // exactly one prompt.
        f_->server->on("POST", "/auth/owner/device-key",
                       FakeReply::json(200, QJsonObject{{"key", "new-key"}}));
        auto* row = openSwitch();
        row->findChild<SettingRow*>("rowFingerprint")->click();
        QTRY_VERIFY(row->isOn());
        QCOMPARE(f_->biometric->reasons.size(), 1);
        QCOMPARE(f_->deviceKey(), QString("new-key"));
    }

private:
    // Opens the page in a new window, replacing an earlier one. Pass a status to script the GET
    // reply, or leave it out when the test has scripted the route itself.
    PhoneChangePage* open(std::optional<QJsonObject> status = std::nullopt) {
        if (status) f_->server->on("GET", "/account/phone-change", FakeReply::json(200, *status));
        window_ = std::make_unique<Navigator>();
        window_->resize(700, 900);
        auto* page = new PhoneChangePage;
        window_->push(page);
        window_->show();
        // QTRY_VERIFY returns without a value when it fails, which does not compile in a function
        // that returns a pointer, so it sits in a lambda. A timeout marks the test as failed, but
        // the caller still gets the page and carries on.
        [&] { QTRY_VERIFY(page->status().has_value()); }();
        return page;
    }
    FingerprintLoginSwitch* openSwitch() {
        window_ = std::make_unique<Navigator>();
        // The switch sits inside a plain holder because it can hide itself. The holder stays
        // visible, so isVisibleTo() on the window reflects the switch's own state.
        auto* holder = new QWidget;
        auto* box = new QVBoxLayout(holder);
        auto* row = new FingerprintLoginSwitch;
        box->addWidget(row);
        window_->push(holder);
        window_->show();
        // Waits for the stored key to be read and not for the row to appear, since in some rows it
        // is meant to stay hidden.
        [&] { QTRY_VERIFY(row->keyStored().has_value()); }();
        return row;
    }

    // Declared before the window, so the fixture also outlives it when the members are destroyed
    // in reverse order.
    std::unique_ptr<test::SigninFixture> f_;
    std::unique_ptr<Navigator> window_;
    FakeClipboard* clipboard_ = nullptr;
};

QTEST_MAIN(AccountTest)
#include "account_test.moc"
