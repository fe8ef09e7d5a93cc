// The sign-in screens driven as a person would: the till login with its PIN pad, the till
// set-up and the forgotten password, against a scripted server.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoroSignal>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>

#include "core/platform/sound.h"
#include "core/shell/home/shop_data.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/shell/welcome_page.h"
#include "core/ui/app_card.h"
#include "core/ui/message_bar.h"
#include "signin/screens/till/fingerprint_setup.h"
#include "signin/screens/till/forgot_password_page.h"
#include "signin/screens/till/new_password_dialog.h"
#include "signin/screens/till/owner_login_dialog.h"
#include "signin/screens/till/pin_pad_sheet.h"
#include "signin/screens/till/signed_in_page.h"
#include "signin/screens/till/till_login_page.h"
#include "signin/screens/till/till_setup_page.h"
#include "signin/till/owner_login.h"
#include "signin/till/staff_login.h"
#include "signin_fixture.h"

using namespace zamo;
using test::FakeReply;

namespace {

// A default QJsonValue is null, so photo_url is present in the object but empty, as for someone
// without a picture. The role defaults to cashier, so a test names it only when it matters.
QJsonObject person(qint64 id, const QString& name, const QString& role = "cashier") {
    return QJsonObject{{"id", id}, {"name", name}, {"role", role}, {"photo_url", QJsonValue()}};
}

// Two cashiers and a barber. The login page leaves the barber out, so tests that load this list
// expect Hanna and Selam, in this order unless usage counts change it.
const QJsonArray kList{person(1, "Hanna"), person(2, "Selam"), person(3, "Yonas", "barber")};

// Searches the whole tree below root by type and object name. A null root gives null, so a lookup
// on a page that was not found fails in the check after it and does not crash. The tests also use
// a null result to prove that something is not shown.
template <typename T>
T* child(QWidget* root, const QString& name) {
    return root ? root->findChild<T*>(name) : nullptr;
}

// QVERIFY2 returns from this helper and not from the test that called it: a missing widget marks
// the test as failed, but its following lines still run.
void click(QWidget* w) {
    QVERIFY2(w, "nothing to click");
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Keeps the page's order, because the tests compare the order of the tiles as well as who is on
// them.
QStringList cashierNames(const TillLoginPage* page) {
    QStringList names;
    for (const QJsonObject& p : page->cashiers()) names << p["name"].toString();
    return names;
}

// A check that takes a moment, as a server would.
class Pause : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // Emitted by the timer in slowAnswer; the coroutine that awaits it goes on from there.
    void over();
};

}  // namespace

// Each private slot is run as a test, with init before it and cleanup after it, once per row where
// a matching _data slot supplies rows. A test scripts the server's replies first, then opens a
// page in the navigator, works its widgets by object name and checks the page, the session, the
// settings and the requests the server received. Replies arrive through the event loop, so results
// that depend on one are polled with the QTRY macros or awaited with a spy.
class TillPagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Holds for the whole run, so page changes need no waiting for an animation. The photo test
    // turns transitions on for itself and off again.
    void initTestCase() { Navigator::setTransitionsEnabled(false); }

    // Builds everything afresh for each test and each data row, so no settings, requests or bars
    // carry over. The fixture comes first because the pages opened later talk to its server.
    void init() {
        f_ = std::make_unique<test::SigninFixture>();
        auto sound = std::make_unique<FakeAlertSound>();
        // The pointer is taken before the move below: the platform owns the sound from then on,
        // and the tests only read its counters.
        sound_ = sound.get();
        platform::setAlertSound(std::move(sound));
        // screens() is shared by the whole process, so both entries are cleared here and no test
        // depends on what ran before it.
        screens().homeShell = nullptr;
        screens().tillLogin = nullptr;
        // The usual login list, for shop 5, the shop the fixture's till belongs to. A test that
        // needs another reply registers the same path again, and the later one is used.
        f_->server->on("GET", "/staff/login-list/5", FakeReply::json(200, kList));
        nav_ = std::make_unique<Navigator>();
        // The tile layout depends on the room there is: showsOnlyCashiersMostUsedFirst expects
        // four columns in a window of this size.
        nav_->resize(1100, 720);
        nav_->show();
        bars_.clear();
        // The navigator is the parent, so the host goes when cleanup drops the navigator.
        auto* host = new MessageBarHost(nav_.get());
        host->setDurationMs(20);  // bars follow each other quickly
        // Collects the text of each bar when it appears, not when it is posted, so bars_ holds
        // what a person would have seen, in that order.
        connect(host, &MessageBarHost::barShown, this, [this](const QString& t) { bars_ << t; });
    }
    // Runs after a failed test too. The navigator goes first, and its pages with it, while the
    // sound and the server they work with still exist.
    void cleanup() {
        nav_.reset();
        platform::setAlertSound(nullptr);
        f_.reset();
    }

    // ---- the PIN pad

    void pinPadChecksFourDigitsAndIgnoresKeysMeanwhile() {
        // The check writes into this list through a pointer, so it has to live until the check has
        // ended. It shows how often a PIN was checked, and which.
        QStringList checked;
        // The pad gets its check as a function that answers with an error text, or with nullopt
        // when the PIN is right.
        auto* pad = new PinPadSheet(person(2, "Selam"), [&checked](QString pin) {
            return slowAnswer(&checked, pin, std::nullopt);
        });
        // Connected before the last digit is typed, so the signal cannot be missed.
        QSignalSpy loggedIn(pad, &PinPadSheet::loggedIn);
        nav_->replaceAll(new QWidget);  // the till login it opens over
        nav_->push(pad);
        pad->pressKey("<");  // nothing typed: nothing to remove
        // Traced: 4, 8, 3 gives 483, the delete leaves 48, and 2 and 1 below complete 4821.
        for (const char* d : {"4", "8", "3"}) pad->pressKey(d);
        pad->pressKey("<");
        QCOMPARE(pad->digits(), QStringLiteral("48"));
        QCOMPARE(pad->dots()->filled(), 2);
        QVERIFY(checked.isEmpty());
        pad->pressKey("2");
        pad->pressKey("1");
        // The fourth digit starts the check with no further key. No wait is needed: a QCoro task
        // runs at once up to its first suspension, and slowAnswer notes the PIN before it pauses.
        QCOMPARE(checked, QStringList{"4821"});
        QVERIFY(pad->isBusy());
        // While the check runs, neither a fifth digit nor delete does anything.
        click(child<PinKey>(pad, "pinKey-7"));
        pad->pressKey("<");
        QCOMPARE(pad->digits(), QStringLiteral("4821"));
        // The answer comes after 150 ms, so two seconds leave ample room on a slow machine.
        QVERIFY(loggedIn.wait(2000));
        QCOMPARE(checked.size(), 1);
        // Nine presses were made, and the count equals the digits taken in: 4, 8, 3, 2 and 1. The
        // delete on an empty pad and the two presses during the check added nothing.
        QCOMPARE(sound_->clicks, 5);
        QCOMPARE(sound_->successes, 1);
        QTRY_VERIFY(nav_->current() != pad);  // it closed itself
    }

    void pinPadKeysAreNamedFocusableButtonsAndTheDotsTellOnlyTheCount() {
        QStringList checked;
        auto* pad = new PinPadSheet(person(2, "Selam"), [&checked](QString pin) {
            return slowAnswer(&checked, pin, std::nullopt);
        });
        nav_->replaceAll(new QWidget);
        nav_->push(pad);
        const QList<PinKey*> keys = pad->findChildren<PinKey*>();
        // The ten digits and the delete key.
        QCOMPARE(keys.size(), 11);
        for (PinKey* key : keys) {
            // A bit test, so any policy that includes Tab passes, Qt::StrongFocus among them.
            QVERIFY2(key->focusPolicy() & Qt::TabFocus, qPrintable(key->objectName()));
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(key);
            QCOMPARE(element->role(), QAccessible::Button);
            QVERIFY(!element->text(QAccessible::Name).isEmpty());
        }
        // A focused key presses with Space, and a typed digit still reaches the pad.
        auto* seven = child<PinKey>(pad, "pinKey-7");
        seven->setFocus();
        // The two lines below take different ways. Space activates the focused key, which adds its
        // own 7. The 3 is also sent to that key, which has no use for it, and has to travel on to
        // the pad. Both arriving in order gives 73.
        QTest::keyClick(seven, Qt::Key_Space);
        QTest::keyClicks(seven, "3");
        QCOMPARE(pad->digits(), QStringLiteral("73"));
        const QString spoken =
            QAccessible::queryAccessibleInterface(pad->dots())->text(QAccessible::Name);
        QCOMPARE(spoken, QStringLiteral("2 of 4 digits"));
        // The typed digits must differ from the two numbers in the sentence itself, 2 and 4; with
        // those typed, this check would fail although nothing was given away.
        QVERIFY(!spoken.contains('7') && !spoken.contains('3'));
        // Two digits are half a PIN, so the check has not been called.
        QVERIFY(checked.isEmpty());
    }

    // The same pad driven from the keyboard instead of through pressKey, with a check that
    // refuses.
    void wrongPinClearsTheDotsShakesAndShowsWhy() {
        QStringList checked;
        auto* pad = new PinPadSheet(person(2, "Selam"), [&checked](QString pin) {
            return slowAnswer(&checked, pin, QStringLiteral("Wrong PIN. Try again."));
        });
        // Pushed with no page below it, since here the pad is expected to stay open.
        nav_->push(pad);
        QTest::keyClicks(pad, "48");
        // Backspace acts as the pad's delete: 48 becomes 4, and 821 then completes 4821.
        QTest::keyClick(pad, Qt::Key_Backspace);
        QTest::keyClicks(pad, "821");
        QCOMPARE(checked, QStringList{"4821"});
        // Busy ends when the refusal arrives, about 150 ms later. The digits, the error and the
        // shake are all expected to be settled by then.
        QTRY_VERIFY(!pad->isBusy());
        QCOMPARE(pad->digits(), QString());
        // Both sides of QCOMPARE need the same type, hence the optional around the expected text.
        QCOMPARE(pad->error(), std::optional<QString>("Wrong PIN. Try again."));
        auto* message = child<QLabel>(pad, "pinError");
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), QStringLiteral("Wrong PIN. Try again."));
        // Read straight after the refusal, before anything else waits: the shake is short, and a
        // later look could find it finished.
        QCOMPARE(pad->shakeAnimation()->state(), QAbstractAnimation::Running);
        QCOMPARE(sound_->wrongs, 1);
        QTRY_COMPARE(pad->shakeAnimation()->state(), QAbstractAnimation::Stopped);
        // QCOMPARE measures doubles relative to their size, so against 0.0 it accepts nothing but
        // zero: the dots must end exactly where they started.
        QCOMPARE(pad->dots()->shakeOffset(), 0.0);
        QCOMPARE(nav_->current(), pad);  // still there for the next try

        // The message stays until the next try begins, and the first digit of that try takes it
        // away.
        pad->pressKey("1");
        QVERIFY(!pad->error());
        QVERIFY(!message->isVisible());
    }

    // The rows fit 14 * sin(6 * pi * t) * (1 - t), with t running from 0 to 1: three full swings
    // under a height that falls evenly to nothing. At t = 1/12 the sine is 1 and 11/12 of the
    // height is left, about 12.83. At t = 0.25 the sine is -1 and three quarters are left, so
    // -10.5.
    void shakeIsThreeSwingsThatDieAway_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("offset");
        QTest::newRow("start") << 0.0 << 0.0;
        QTest::newRow("first swing") << 1.0 / 12 << 14.0 * 11 / 12;
        QTest::newRow("back through the middle") << 1.0 / 6 << 0.0;
        QTest::newRow("second swing, the other way") << 0.25 << -14.0 * 0.75;
        QTest::newRow("end") << 1.0 << 0.0;
    }
    void shakeIsThreeSwingsThatDieAway() {
        QFETCH(double, t);
        QFETCH(double, offset);
        // An absolute tolerance, because three rows expect zero: a sine at a multiple of pi comes
        // out as a tiny number instead of 0, which a relative comparison would refuse.
        QVERIFY(qAbs(PinPadSheet::shakeOffsetAt(t) - offset) < 1e-9);
    }

    // ---- the till login page

    void showsOnlyCashiersMostUsedFirst() {
        // Usage is stored by person id, written as a string. Three logins for id 2 put Selam ahead
        // of Hanna, who comes first in the server's list.
        SettingsStore::shared().setJson(keys::tillLoginUsage, QJsonObject{{"2", 3}});
        SettingsStore::shared().setJson(
            keys::shopCache, QJsonObject{{"shop", QJsonObject{{"name", "Abebe Barbers"}}}});
        TillLoginPage* page = openTillLogin();
        QCOMPARE(cashierNames(page), (QStringList{"Selam", "Hanna"}));
        QVERIFY(child<AppCard>(page, "cashier-2"));
        QVERIFY(!child<AppCard>(page, "cashier-3"));  // the barber
        QCOMPARE(child<QLabel>(page, "tillShopName")->text(), QStringLiteral("Abebe Barbers"));
        // The list loaded and has people in it, so neither the offline notice nor the empty-shop
        // notice belongs on the page.
        QVERIFY(!child<QWidget>(page, "offlineBanner"));
        QVERIFY(!child<QWidget>(page, "noCashiers"));
        QCOMPARE(page->columns(), 4);
        // No device key is stored in this test, so the owner card offers the password and the menu
        // below has no fingerprint entries.
        QCOMPARE(child<QLabel>(page, "ownerCardLine")->text(),
                 QStringLiteral("Phone and password"));
        QCOMPARE(menuEntries(page), (QStringList{"menuRefresh", "menuDisconnect"}));
    }

    // A screen reader opens the menu with the button's action and finds its entries under it.
    void theTillMenuOpensFromItsAccessibleAction() {
        TillLoginPage* page = openTillLogin();
        auto* button = child<QToolButton>(page, "tillMenu");
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(element->role(), QAccessible::ButtonMenu);
        QCOMPARE(element->text(QAccessible::Name), QStringLiteral("Menu"));
        QVERIFY(element->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::showMenuAction()));
        // While the menu is closed the button reports no children, so a screen reader does not
        // walk into entries that are not on screen.
        QCOMPARE(element->childCount(), 0);
        QVERIFY(!element->state().expanded);

        bool seen = false;
        QStringList entries;
        // aboutToShow is emitted before the menu is visible. The zero timer moves the look to the
        // next turn of the event loop, when the menu is open.
        connect(page->menu(), &QMenu::aboutToShow, this, [&] {
            QTimer::singleShot(0, this, [&] {
                QAccessibleInterface* open = QAccessible::queryAccessibleInterface(button);
                seen = open->state().expanded && open->childCount() == 1 &&
                       open->child(0)->object() == page->menu();
                // Checking seen in the loop condition keeps child(0) from being touched when the
                // button did not report its menu as a child.
                for (int i = 0; seen && i < open->child(0)->childCount(); ++i)
                    entries << open->child(0)->child(i)->text(QAccessible::Name);
                // QToolButton::showMenu returns only after its menu has closed, so the look at the
                // menu has to close it as well, or the action below could wait without end.
                page->menu()->close();
            });
        });
        element->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        // Passes whether the action came back after the menu closed or before the timer ran.
        QTRY_VERIFY(seen);
        QCOMPARE(entries, (QStringList{"Refresh", "Disconnect this till"}));
    }

    void aStoredDeviceKeyBringsTheFingerprintEntries() {
        // Written before the page opens, because the page looks for the key while it loads.
        test::wait(writeDeviceKey("device-key-abc"));
        TillLoginPage* page = openTillLogin();
        QVERIFY(page->deviceKeyFlag());
        QCOMPARE(child<QLabel>(page, "ownerCardLine")->text(),
                 QStringLiteral("Touch the fingerprint sensor"));
        QVERIFY(child<QWidget>(page, "ownerCardIcon-fingerprint"));
        // Besides turning the fingerprint off, the menu now offers the password, since the owner
        // card itself starts the fingerprint login.
        QCOMPARE(menuEntries(page), (QStringList{"menuRefresh", "menuOwnerPassword",
                                                 "menuTurnOffFingerprint", "menuDisconnect"}));
    }

    // A keychain that ran out of time answered "nothing": the page offers the password and
    // says why, once; the later loads (the keychain still hanging answers them at once, with
    // no new notice) say nothing more.
    void aKeychainThatDoesNotAnswerIsToldOnce() {
        class Unanswering : public MemorySecureStore {
        public:
            QCoro::Task<std::optional<QString>> read(QString) override {
                // The counter is compared before it is raised, so only the first read reports the
                // missing answer. The second returns nothing without a report, like a keychain
                // already known to hang.
                if (reads++ == 0) noteUnanswered();
                co_return std::nullopt;
            }
            int reads = 0;
        };
        auto store = std::make_unique<Unanswering>();
        // Kept to read the counter after the platform has taken over the store.
        Unanswering* keychain = store.get();
        // Replaces the fixture's store, and has to happen before the page opens and reads its key.
        platform::setSecureStore(std::move(store));
        TillLoginPage* page = openTillLogin();
        QVERIFY(!page->deviceKeyFlag());
        QCOMPARE(child<QLabel>(page, "ownerCardLine")->text(),
                 QStringLiteral("Phone and password"));
        const QString told =
            "The system keychain does not answer: logins saved on this computer cannot be used "
            "for now. Log in with your PIN or password.";
        QTRY_COMPARE(bars_, QStringList{told});
        page = openTillLogin();
        // One read for each of the two page loads. It proves that the second load did ask the
        // keychain, so its silence means something.
        QCOMPARE(keychain->reads, 2);
        // Bars show in turn: one the second load posted would come before this one.
        showMessageBar(page, "after the loads");
        QTRY_COMPARE(bars_, (QStringList{told, "after the loads"}));
    }

    void offlineTheDevicesCopyIsShownAndAPinStillWorks() {
        openTillLogin();  // online once: the copy is saved
        // Puts in place what an earlier online login would have left on the device: a record for
        // staff member 2 that PIN 4821 can be checked against.
        rememberOfflineLogin(staffLoginKey(2), "4821", QJsonObject{{"role", "cashier"}});
        f_->goOffline();
        TillLoginPage* page = openTillLogin();
        QVERIFY(child<QWidget>(page, "offlineBanner"));
        // Nobody has a usage count yet, so the order is still the server's.
        QCOMPARE(cashierNames(page), (QStringList{"Hanna", "Selam"}));

        click(child<AppCard>(page, "cashier-2"));
        // Opening the pad needs no reply, so it is the current page right after the click. A
        // different page gives null here and fails the next line.
        auto* pad = qobject_cast<PinPadSheet*>(nav_->current());
        QVERIFY(pad);
        QTest::keyClicks(pad, "4821");
        QTRY_VERIFY(qobject_cast<SignedInPage*>(nav_->current()));
        QVERIFY(api().signIn().offlineSignedIn);
        QVERIFY(api().signIn().pendingLogin);
        QCOMPARE(api().signIn().displayName, QStringLiteral("Selam"));
        // A login without the server is counted too, under the person's id. This is the count that
        // moves a frequent cashier to the front.
        QCOMPARE(loadTillLoginUsage(), (QJsonObject{{"2", 1}}));
    }

    // The photo travels from the tile to the pad and lands there; the pad's own
    // photo shows again, and no picture of it stays over the window, also when
    // the pad is closed in mid-flight.
    void thePhotoMovesFromTheTileToThePad() {
        TillLoginPage* page = openTillLogin();
        // Switched on after the login page has loaded, so the flight to the pad is the first
        // animation.
        Navigator::setTransitionsEnabled(true);
        // A failing QVERIFY returns from the test at once. The guard still turns transitions off
        // then, and the tests after this one are not slowed or upset.
        const auto restore = qScopeGuard([] { Navigator::setTransitionsEnabled(false); });
        click(child<AppCard>(page, "cashier-2"));
        auto* pad = qobject_cast<PinPadSheet*>(nav_->current());
        QVERIFY(pad);
        QWidget* photo = child<QWidget>(pad, "pinAvatar");
        // The pad hides its own photo at first; otherwise the same picture would be seen twice
        // during the flight.
        QVERIFY(!photo->isVisible());
        // The moving picture belongs to the window and not to the pad, which is why it could
        // outlive the pad and is looked for here.
        QTRY_VERIFY(nav_->window()->findChild<QLabel*>("sharedElementFlight"));
        QTRY_VERIFY(photo->isVisible());
        QTRY_VERIFY(!nav_->window()->findChild<QLabel*>("sharedElementFlight"));

        nav_->pop();
        click(child<AppCard>(page, "cashier-2"));
        // Waits until the picture is in the air, so that the pop below falls in the middle of the
        // flight.
        QTRY_VERIFY(nav_->window()->findChild<QLabel*>("sharedElementFlight"));
        nav_->pop();
        QTRY_VERIFY(!nav_->window()->findChild<QLabel*>("sharedElementFlight"));
    }

    void offlineWithoutACopyTheErrorOffersTryAgain() {
        // Offline before the first load, so there is no saved list to fall back on.
        f_->goOffline();
        TillLoginPage* page = openTillLogin();
        QCOMPARE(child<QLabel>(page, "loadErrorText")->text(),
                 QStringLiteral("Cannot reach the server. Check the internet connection."));
        // A list that could not be loaded must not look like a shop without cashiers.
        QVERIFY(!child<QWidget>(page, "noCashiers"));
        QVERIFY(page->cashiers().isEmpty());

        f_->goOnline();
        // The page was already loaded once, with an error. A spy made now counts only the load
        // that the button starts.
        QSignalSpy loaded(page, &TillLoginPage::loaded);
        click(child<QPushButton>(page, "tryAgain"));
        QVERIFY(loaded.wait(3000));
        QVERIFY(!page->error());
        QCOMPARE(cashierNames(page), (QStringList{"Hanna", "Selam"}));
    }

    void wrongPinOnlineShowsTheServersMessageUnderTheDots() {
        f_->server->on("POST", "/auth/staff/login",
                       FakeReply::json(401, QJsonObject{{"detail", "Wrong PIN. Try again."}}));
        TillLoginPage* page = openTillLogin();
        click(child<AppCard>(page, "cashier-1"));
        auto* pad = qobject_cast<PinPadSheet*>(nav_->current());
        QVERIFY(pad);
        QTest::keyClicks(pad, "1111");
        // Polled, because this refusal comes back from the server and not from a check inside the
        // test.
        QTRY_COMPARE(pad->error(), std::optional<QString>("Wrong PIN. Try again."));
        QCOMPARE(pad->shakeAnimation()->state(), QAbstractAnimation::Running);
        QCOMPARE(nav_->current(), pad);
        QVERIFY(!api().signIn().token);
        // The server answered, so its refusal stands: the till must not go on to try the PIN
        // against an offline record.
        QVERIFY(!api().signIn().offlineSignedIn);
    }

    void ownerLoginOffersFingerprintOnceAndOpensTheTill() {
        f_->server->on("POST", "/auth/owner/login",
                       FakeReply::json(200, QJsonObject{{"token", "owner-token"}, {"shop_id", 5}}));
        TillLoginPage* page = openTillLogin();
        click(child<AppCard>(page, "ownerCard"));
        OwnerLoginDialog* dialog = nullptr;
        // The assignment sits inside the condition, so each poll searches again until the dialog
        // exists and is shown. If the time runs out, the test ends here, before the pointer is
        // used.
        QTRY_VERIFY((dialog = page->findChild<OwnerLoginDialog*>()) && dialog->isVisible());
        QTest::keyClicks(child<QLineEdit>(dialog, "ownerLoginPhone"), "0911223344");
        QTest::keyClicks(child<QLineEdit>(dialog, "ownerLoginPassword"), "selam1999");
        click(child<QPushButton>(dialog, "ownerLoginSubmit"));

        FingerprintOfferDialog* offer = nullptr;
        QTRY_VERIFY((offer = page->findChild<FingerprintOfferDialog*>()) && offer->isVisible());
        // Already set while the offer is still open, so closing the app without an answer also
        // counts as having been asked.
        QVERIFY(SettingsStore::shared().flagOr(keys::fingerprintAsked, false));
        click(child<QPushButton>(offer, "fingerprintNotNow"));
        QTRY_VERIFY(qobject_cast<SignedInPage*>(nav_->current()));
        QCOMPARE(api().signIn().token, std::optional<QString>("owner-token"));
        // The owner is logged in, but declining leaves no key on the device.
        QVERIFY(!test::wait(hasDeviceKey()));

        // Declined is asked: the offer does not come again on this device.
        auto* again = new QWidget;
        // A fresh widget without any dialogs, so one found under it could come only from the call
        // below.
        nav_->push(again);
        test::wait(offerFingerprintLogin(again));
        QVERIFY(!again->findChild<FingerprintOfferDialog*>());
    }

    void turningFingerprintOnKeepsTheServersKey() {
        f_->server->on("POST", "/auth/owner/device-key",
                       FakeReply::json(200, QJsonObject{{"key", "issued-key"}}));
        auto* screen = new QWidget;
        nav_->push(screen);
        // Runs the event loop until the task has finished: the prompt, the request for a key and
        // the storing of it.
        QVERIFY(test::wait(enableFingerprintLogin(screen)));
        QCOMPARE(f_->deviceKey(), QStringLiteral("issued-key"));
        // One confirmation was enough, and it told the owner what it was for.
        QCOMPARE(f_->biometric->reasons, QStringList{"Confirm to turn on fingerprint login"});
        // The key belongs in the secure store alone; the settings are a file that can be read as
        // text.
        QVERIFY(!f_->settingsText().contains("issued-key"));

        // A store that cannot keep the key: no "it is on", and the server forgets it.
        test::wait(deleteDeviceKey());
        // The prompt and the server still work, so the failure comes at the last step, when the
        // server has already issued a key.
        f_->secure->available = false;
        bars_.clear();
        QVERIFY(!test::wait(enableFingerprintLogin(screen)));
        QTRY_COMPARE(bars_, QStringList{"Could not keep the fingerprint key on this phone."});
        // Without this request the server would go on accepting a key that no device holds.
        QCOMPARE(f_->server->count("POST", "/auth/owner/device-key/delete"), 1);

        // Without a biometric prompt nothing asks the server at all.
        f_->server->clearRequests();
        // With no prompt to pass, the function has to stop before the request; a key asked for
        // here could not be used.
        f_->biometric->isAvailable = false;
        QVERIFY(!test::wait(enableFingerprintLogin(screen)));
        QCOMPARE(f_->server->requests().size(), 0);
    }

    void aRefusedDeviceKeyIsDroppedFromTheTill() {
        test::wait(writeDeviceKey("old-key"));
        f_->server->on("POST", "/auth/owner/device-login",
                       FakeReply::json(401, QJsonObject{{"detail",
                                                         "This fingerprint login is no "
                                                         "longer valid."}}));
        TillLoginPage* page = openTillLogin();
        // With a key stored, the owner card starts the fingerprint login instead of opening the
        // password dialog.
        click(child<AppCard>(page, "ownerCard"));
        // The refusal takes the stored key away and the page follows. Otherwise the owner would be
        // led into the same refused login at each touch.
        QTRY_VERIFY(!page->deviceKeyFlag());
        QTRY_COMPARE(bars_, QStringList{"This fingerprint login is no longer valid."});
        // The prompt was passed once, before the server was asked.
        QCOMPARE(f_->biometric->reasons, QStringList{"Log in to Zamo"});
        QVERIFY(!test::wait(hasDeviceKey()));
        QCOMPARE(child<QLabel>(page, "ownerCardLine")->text(),
                 QStringLiteral("Phone and password"));
    }

    void disconnectAsksThenLeavesNothingBehind() {
        f_->server->on("POST", "/auth/owner/device-key/delete",
                       FakeReply::json(200, QJsonObject{{"ok", true}}));
        test::wait(writeDeviceKey("device-key-abc"));
        TillLoginPage* page = openTillLogin();
        triggerMenu(page, "menuDisconnect");
        QWidget* confirm = nullptr;
        // The disconnection waits for this dialog to be confirmed.
        QTRY_VERIFY((confirm = page->findChild<QWidget*>("confirmDialog")) && confirm->isVisible());
        click(child<QPushButton>(confirm, "confirmOk"));
        QTRY_VERIFY(qobject_cast<WelcomePage*>(nav_->current()));
        // The whole store is compared with an empty list, so a setting added later that survives a
        // disconnection fails here.
        QCOMPARE(SettingsStore::shared().keys(), QStringList());
        QVERIFY(!test::wait(hasDeviceKey()));
        // The last request still carries the key, so the server can drop it as well. The key
        // therefore has to be read before the device's copy is erased.
        QCOMPARE(f_->server->requests().last().json()["key"].toString(),
                 QStringLiteral("device-key-abc"));
    }

    // The owner is signed in before the key is asked for: a reply the till cannot read is
    // told, and the till opens all the same.
    void anUnreadableFingerprintKeyStillOpensTheTill() {
        f_->server->on("POST", "/auth/owner/login",
                       FakeReply::json(200, QJsonObject{{"token", "owner-token"}, {"shop_id", 5}}));
        // A success status with a body that is not JSON: the request worked, but no key can be
        // read from the reply.
        f_->server->on("POST", "/auth/owner/device-key", FakeReply::raw(200, "<html>busy</html>"));
        TillLoginPage* page = openTillLogin();
        logInThroughTheDialog(page);
        FingerprintOfferDialog* offer = nullptr;
        QTRY_VERIFY((offer = page->findChild<FingerprintOfferDialog*>()) && offer->isVisible());
        click(child<QPushButton>(offer, "fingerprintTurnOn"));
        QTRY_VERIFY(qobject_cast<SignedInPage*>(nav_->current()));
        QTRY_COMPARE(bars_, QStringList{"The server sent an answer this app cannot read. Try "
                                        "again in a moment."});
        // The failed key request has not touched the login made before it, and nothing was stored
        // as a key.
        QCOMPARE(api().signIn().token, std::optional<QString>("owner-token"));
        QVERIFY(!test::wait(hasDeviceKey()));
    }

    // A second tap on the owner card while the fingerprint prompt is up starts no second
    // prompt and no second login; a prompt that was not passed gives the card back.
    void theFingerprintPromptRunsOnceAtATime() {
        f_->server->on("POST", "/auth/owner/device-login",
                       FakeReply::json(200, QJsonObject{{"token", "owner-token"}, {"shop_id", 5}}));
        test::wait(writeDeviceKey("device-key-abc"));
        // Long enough for the second call to fall while the first prompt is still open.
        f_->biometric->promptMs = 150;
        f_->biometric->answer = test::FakeBiometricPrompt::Answer::fail;
        TillLoginPage* page = openTillLogin();
        click(child<AppCard>(page, "ownerCard"));
        page->ownerFingerprintLogin();  // what the second tap runs
        // The reasons list gets one entry for each prompt shown, so its size is the number of
        // prompts.
        QCOMPARE(f_->biometric->reasons.size(), 1);
        QVERIFY(page->isBusy());  // the card is gone while the prompt is up
        QTRY_VERIFY(!page->isBusy());
        QVERIFY(child<AppCard>(page, "ownerCard"));
        // A prompt that was not passed is no error to report.
        QVERIFY(bars_.isEmpty());

        f_->biometric->answer = test::FakeBiometricPrompt::Answer::pass;
        click(child<AppCard>(page, "ownerCard"));
        page->ownerFingerprintLogin();
        QTRY_VERIFY(qobject_cast<SignedInPage*>(nav_->current()));
        // The count runs over the whole test: one prompt failed earlier and one passed now. The
        // call in between added none.
        QCOMPARE(f_->biometric->reasons.size(), 2);
        // The failed prompt did not reach the server, so the passed one accounts for the single
        // login.
        QCOMPARE(f_->server->count("POST", "/auth/owner/device-login"), 1);
    }

    void aTemporaryPasswordGoesBeforeTheTillOpens_data() {
        QTest::addColumn<bool>("byFingerprint");
        QTest::newRow("phone and password") << false;
        QTest::newRow("fingerprint") << true;
    }

    // Either owner login with a temporary password asks for a new one before the till opens:
    // the password just typed is used unseen (and the offline check follows the new one); after
    // the fingerprint there is no typed password, so the temporary one is asked for.
    void aTemporaryPasswordGoesBeforeTheTillOpens() {
        QFETCH(bool, byFingerprint);
        SettingsStore::shared().setFlag(keys::fingerprintAsked, true);  // no offer in between
        // One reply for both ways in: must_change_password marks the login as made with a
        // temporary password.
        const QJsonObject temporary{
            {"token", "owner-token"}, {"shop_id", 5}, {"must_change_password", true}};
        f_->server->on("POST", "/auth/owner/login", FakeReply::json(200, temporary));
        f_->server->on("POST", "/auth/owner/device-login", FakeReply::json(200, temporary));
        f_->server->on("POST", "/auth/owner/password",
                       FakeReply::json(200, QJsonObject{{"ok", true}}));
        // The key decides what the owner card does, so it has to be there before the page loads.
        if (byFingerprint) test::wait(writeDeviceKey("device-key-abc"));
        TillLoginPage* page = openTillLogin();
        if (byFingerprint) {
            click(child<AppCard>(page, "ownerCard"));
        } else {
            logInThroughTheDialog(page);
        }

        NewPasswordDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = page->findChild<NewPasswordDialog*>()) && dialog->isVisible());
        auto* asked = child<QLineEdit>(dialog, "temporaryPassword");
        // The extra field appears only after the fingerprint login. In the other row asked is null
        // and the typing below is skipped.
        QCOMPARE(asked != nullptr, byFingerprint);
        if (asked) QTest::keyClicks(asked, "temp1234");
        QTest::keyClicks(child<QLineEdit>(dialog, "newPassword"), "abebe2024");
        QTest::keyClicks(child<QLineEdit>(dialog, "newPasswordAgain"), "abebe2024");
        click(child<QPushButton>(dialog, "saveNewPassword"));
        QTRY_VERIFY(qobject_cast<SignedInPage*>(nav_->current()));
        // The password change is the last request in both rows, and its old password comes from
        // the field or from the login just made.
        const QJsonValue body = f_->server->requests().last().json();
        QCOMPARE(body["old_password"].toString(), byFingerprint ? "temp1234" : "selam1999");
        QCOMPARE(body["new_password"].toString(), QStringLiteral("abebe2024"));
        QVERIFY(!api().signIn().mustChangePassword);
        if (!byFingerprint) {
            f_->goOffline();
            // Ends the session, so the login below has to succeed by itself, offline, with the new
            // password.
            api().resetSignIn();
            // failureOf gives the error a task ended with, or nothing, so a negated result means
            // the login worked.
            QVERIFY(!test::failureOf(ownerLogin("0911223344", "abebe2024")));
        }
    }

    // A refused login gives the page back, with the server's words, and opens nothing.
    void aRefusedOwnerLoginGivesThePageBack() {
        f_->server->on("POST", "/auth/owner/login",
                       FakeReply::json(401, QJsonObject{{"detail", "Wrong phone or password"}}));
        TillLoginPage* page = openTillLogin();
        logInThroughTheDialog(page);
        QTRY_COMPARE(bars_, QStringList{"Wrong phone or password"});
        // By the time the message is shown, the page has to be usable again for another try.
        QVERIFY(!page->isBusy());
        QVERIFY(child<AppCard>(page, "ownerCard"));
        QCOMPARE(nav_->current(), page);
        QVERIFY(!api().signIn().token);
    }

    void theMenuStartsNothingWhileTheTillIsBusy_data() {
        QTest::addColumn<bool>("duringLogin");
        QTest::newRow("while the cashiers load") << false;
        QTest::newRow("while the owner logs in") << true;
    }

    // Neither a refresh nor the disconnection runs under a load, which would write the login
    // list back into the cleared till, or under a login, which could start a second one or
    // sign someone in on a till that is no longer connected.
    void theMenuStartsNothingWhileTheTillIsBusy() {
        QFETCH(bool, duringLogin);
        SettingsStore::shared().setFlag(keys::fingerprintAsked, true);
        // The delay keeps the login under way long enough to try the menu during it.
        f_->server->on("POST", "/auth/owner/login",
                       FakeReply::json(200, QJsonObject{{"token", "owner-token"}, {"shop_id", 5}})
                           .withDelay(400));
        TillLoginPage* page = nullptr;
        if (duringLogin) {
            page = openTillLogin();
            logInThroughTheDialog(page);
            QTRY_VERIFY(page->isBusy());
        } else {
            // Registered again with a delay, in place of the immediate reply from init.
            f_->server->on("GET", "/staff/login-list/5",
                           FakeReply::json(200, kList).withDelay(400));
            // Opened by hand, because openTillLogin waits until the load is over, and this row
            // needs the page in the middle of it.
            page = new TillLoginPage;
            nav_->replaceAll(page);
        }
        QVERIFY(page->isBusy());
        // Triggers the actions directly, past the button. A disabled button alone would not pass:
        // the actions themselves must do nothing while the till is busy.
        triggerMenu(page, "menuRefresh");
        triggerMenu(page, "menuDisconnect");
        // Time for a dialog to come up if one was started, yet well inside the 400 ms for which
        // the reply is held back.
        QTest::qWait(50);
        QVERIFY(!page->findChild<QWidget*>("confirmDialog"));
        QVERIFY(!child<QToolButton>(page, "tillMenu")->isEnabled());
        if (duringLogin) {
            QTRY_VERIFY(qobject_cast<SignedInPage*>(nav_->current()));
            QCOMPARE(api().signIn().token, std::optional<QString>("owner-token"));
        } else {
            QTRY_VERIFY(!page->isBusy());
            QVERIFY(child<QToolButton>(page, "tillMenu")->isEnabled());
            QCOMPARE(cashierNames(page), (QStringList{"Hanna", "Selam"}));
        }
        // One request in either row: the page's own first load. A refresh that got through would
        // make it two.
        QCOMPARE(f_->server->count("GET", "/staff/login-list/5"), 1);
        QCOMPARE(api().signIn().shopId,
                 std::optional<qint64>(test::SigninFixture::kShop));  // connected
    }

    // ---- till set-up

    void setupRefusesPlainHttpToAnotherMachine() {
        // Starts the session again without the server address the fixture gave it, as on a till
        // that was not set up yet.
        ApiSession::resetInstance();
        auto* page = new TillSetupPage;
        nav_->replaceAll(page);
        auto* server = child<QLineEdit>(page, "serverAddress");
        server->setText("http://192.168.1.20:8765");
        QTest::keyClicks(child<QLineEdit>(page, "ownerPhone"), "0911223344");
        QTest::keyClicks(child<QLineEdit>(page, "ownerPassword"), "selam1999");
        click(child<QPushButton>(page, "connectButton"));
        // One bar and, below, no request at all: the address is judged before the phone and
        // password are sent anywhere.
        QTRY_COMPARE(bars_.size(), 1);
        QVERIFY(bars_[0].startsWith("Use a server address that starts with https://"));
        QCOMPARE(f_->server->requests().size(), 0);
        // The refused address must stay out of both the session and the settings, or the next
        // start would use it.
        QVERIFY(api().signIn().baseUrl.isEmpty());
        QVERIFY(!SettingsStore::shared().contains(keys::baseUrl));
        QVERIFY(child<QPushButton>(page, "connectButton")->isEnabled());
    }

    void setupSavesTheServerAndBusinessButNoToken() {
        // Held back for 300 ms so that the button can be looked at while the request is under way.
        f_->server->on("POST", "/auth/owner/login",
                       FakeReply::json(200, QJsonObject{{"token", "owner-token"}, {"shop_id", 5}})
                           .withDelay(300));
        ApiSession::resetInstance();
        auto* page = new TillSetupPage;
        nav_->replaceAll(page);
        // Blanks around the address and a slash at its end are taken off: the settings are
        // compared with the plain base address below.
        child<QLineEdit>(page, "serverAddress")->setText(" " + f_->server->baseUrl() + "/ ");
        QTest::keyClicks(child<QLineEdit>(page, "ownerPhone"), "0911223344");
        QTest::keyClicks(child<QLineEdit>(page, "ownerPassword"), "selam1999");
        auto* connectButton = child<QPushButton>(page, "connectButton");
        click(connectButton);
        QVERIFY(!connectButton->isEnabled());
        QCOMPARE(connectButton->text(), QStringLiteral("Connecting…"));
        click(connectButton);  // a second press while busy sends nothing

        QTRY_VERIFY(qobject_cast<TillLoginPage*>(nav_->current()));
        QCOMPARE(f_->server->count("POST", "/auth/owner/login"), 1);
        const auto& store = SettingsStore::shared();
        QCOMPARE(store.text(keys::baseUrl), std::optional<QString>(f_->server->baseUrl()));
        QCOMPARE(store.number(keys::shopId), std::optional<qint64>(5));
        // The owner's login served to learn which shop this is. The till then stands at its login
        // page with nobody signed in, and neither the token nor the password is on disk.
        QVERIFY(!api().signIn().token);
        for (const char* secret : {"owner-token", "selam1999"})
            QVERIFY(!f_->settingsText().contains(secret));
    }

    // A till just connected greets with its business's name, not the app's, though no home
    // shell has loaded the shop yet; without an answer it still connects.
    void setupGreetsWithTheBusinessItJustLearned_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("the business answers") << 200 << "Selam Barbershop";
        // The app's own name is the fallback when the request for the shop fails.
        QTest::newRow("it does not") << 500 << QString("My Zamo · ዛሞ ሲሰላ");
    }
    void setupGreetsWithTheBusinessItJustLearned() {
        QFETCH(int, status);
        QFETCH(QString, greeting);
        f_->server->on("POST", "/auth/owner/login",
                       FakeReply::json(200, QJsonObject{{"token", "owner-token"}, {"shop_id", 5}}));
        // Both rows send the same body and differ in the status, so the second also shows that the
        // name in a failed reply is not used.
        f_->server->on(
            "GET", "/shop",
            FakeReply::json(status, QJsonObject{{"id", 5}, {"name", "Selam Barbershop"}}));
        ApiSession::resetInstance();
        auto* page = new TillSetupPage;
        nav_->replaceAll(page);
        child<QLineEdit>(page, "serverAddress")->setText(f_->server->baseUrl());
        QTest::keyClicks(child<QLineEdit>(page, "ownerPhone"), "0911223344");
        QTest::keyClicks(child<QLineEdit>(page, "ownerPassword"), "selam1999");
        click(child<QPushButton>(page, "connectButton"));

        TillLoginPage* login = nullptr;
        QTRY_VERIFY((login = qobject_cast<TillLoginPage*>(nav_->current())));
        // The greeting is read after the login page has finished its own load.
        QTRY_VERIFY(!login->isBusy());
        QCOMPARE(child<QLabel>(login, "tillShopName")->text(), greeting);
        QVERIFY(!api().signIn().token);
        // Held in a variable because the search needs its begin and end from one and the same
        // list.
        const auto sent = f_->server->requests();
        auto shop =
            std::find_if(sent.begin(), sent.end(), [](const auto& r) { return r.path == "/shop"; });
        QVERIFY(shop != sent.end());
        // The shop was asked for with the owner's token, although the token is gone from the
        // session by the time the login page shows.
        QCOMPARE(shop->header("Authorization"), QByteArray("Bearer owner-token"));
        QVERIFY(!f_->settingsText().contains("owner-token"));
        // The record alone is no copy of the home shell's load, which would hide its outage.
        if (const auto cache = SettingsStore::shared().json(keys::shopCache))
            QVERIFY(!shopDataFromCache(*cache));
    }

    void setupWithATemporaryPasswordMakesTheOwnerChooseOne() {
        f_->server->on("POST", "/auth/owner/login",
                       FakeReply::json(200, QJsonObject{{"token", "owner-token"},
                                                        {"shop_id", 5},
                                                        {"must_change_password", true}}));
        f_->server->on("POST", "/auth/owner/password",
                       FakeReply::json(200, QJsonObject{{"ok", true}}));
        ApiSession::resetInstance();
        auto* page = new TillSetupPage;
        nav_->replaceAll(page);
        child<QLineEdit>(page, "serverAddress")->setText(f_->server->baseUrl());
        QTest::keyClicks(child<QLineEdit>(page, "ownerPhone"), "0911223344");
        QTest::keyClicks(child<QLineEdit>(page, "ownerPassword"), "temp1234");
        click(child<QPushButton>(page, "connectButton"));

        NewPasswordDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = page->findChild<NewPasswordDialog*>()) && dialog->isVisible());
        QVERIFY(!child<QLineEdit>(dialog, "temporaryPassword"));  // the typed one is used
        dialog->reject();  // Escape does not let the temporary password stay
        // The dialog's only way out is a new password that the server has accepted.
        QVERIFY(dialog->isVisible());
        QTest::keyClicks(child<QLineEdit>(dialog, "newPassword"), "abebe2024");
        QTest::keyClicks(child<QLineEdit>(dialog, "newPasswordAgain"), "abebe2024");
        click(child<QPushButton>(dialog, "saveNewPassword"));
        // With a new password chosen, the set-up ends with the owner signed in, unlike the plain
        // set-up, which ends at the login page.
        QTRY_VERIFY(qobject_cast<SignedInPage*>(nav_->current()));
        const QJsonValue body = f_->server->requests().last().json();
        QCOMPARE(body["old_password"].toString(), QStringLiteral("temp1234"));
        QCOMPARE(body["new_password"].toString(), QStringLiteral("abebe2024"));
        QVERIFY(!api().signIn().mustChangePassword);
        // Offline, the till now takes the new password and no longer the temporary one.
        f_->goOffline();
        api().resetSignIn();
        QVERIFY(!test::failureOf(ownerLogin("0911223344", "abebe2024")));
        // Clears the login that just worked, so the refusal below cannot be hidden by a session
        // still open.
        api().resetSignIn();
        QVERIFY(test::failureOf(ownerLogin("0911223344", "temp1234")));
    }

    // The dialog cannot be dismissed, so a reply it cannot read must leave Save usable.
    void aNewPasswordReplyItCannotReadCanBeTriedAgain() {
        f_->server->on("POST", "/auth/owner/password", FakeReply::raw(200, "<html>busy</html>"));
        // Sets the flag directly, as a login with a temporary password would have, so the dialog
        // can be tested without one.
        test::setSignIn([](SignInState& s) { s.mustChangePassword = true; });
        auto* screen = new QWidget;
        nav_->replaceAll(screen);
        // Shared with the coroutine: if a check fails and the test returns early, the coroutine
        // may still be waiting, and its copy keeps the flag alive.
        auto closed = std::make_shared<bool>(false);
        // The values are passed as parameters and not captured. Parameters are copied into the
        // coroutine's frame, while captures live in the lambda object, which is gone after this
        // statement, long before the dialog closes.
        [](QWidget* s, std::shared_ptr<bool> out) -> QCoro::Task<> {
            co_await askNewPassword(s, "temp1234");
            *out = true;
        }(screen, closed);
        NewPasswordDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = screen->findChild<NewPasswordDialog*>()) && dialog->isVisible());
        QTest::keyClicks(child<QLineEdit>(dialog, "newPassword"), "abebe2024");
        QTest::keyClicks(child<QLineEdit>(dialog, "newPasswordAgain"), "abebe2024");
        auto* save = child<QPushButton>(dialog, "saveNewPassword");
        click(save);
        QTRY_COMPARE(dialog->error(),
                     std::optional<QString>("The server sent an answer this app cannot read. Try "
                                            "again in a moment."));
        QVERIFY(save->isEnabled());
        QVERIFY(dialog->isVisible());
        // The reply could not be read, so the change does not count as done and the flag stays.
        QVERIFY(api().signIn().mustChangePassword);

        f_->server->on("POST", "/auth/owner/password",
                       FakeReply::json(200, QJsonObject{{"ok", true}}));
        // The fields still hold what was typed, so pressing Save again is enough.
        click(save);
        QTRY_VERIFY(*closed);
        QVERIFY(!api().signIn().mustChangePassword);
        // The unreadable reply and the good one: each press sent one request.
        QCOMPARE(f_->server->count("POST", "/auth/owner/password"), 2);
    }

    // ---- forgotten password

    void codeRequestLeadsToTheRightStep_data() {
        // Each row gives the server's reply and what the page makes of it: the step it goes to,
        // the text about the code, and whether the call and bot buttons show.
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("sentText");
        QTest::addColumn<bool>("call");
        QTest::addColumn<bool>("bot");
        // Step 1 is where the code is typed in. The bot is named in the text, so no button for it
        // is shown.
        QTest::newRow("sent, bot named")
            << QJsonObject{{"sent", true}, {"bot", "zamo_help_bot"}} << 1
            << "We sent a 6-digit code to your Telegram (@zamo_help_bot). It works for 15 minutes."
            << false << false;
        QTest::newRow("sent, no bot")
            << QJsonObject{{"sent", true}, {"bot", ""}} << 1
            << "We sent a 6-digit code to your Telegram. It works for 15 minutes." << false
            << false;
        // Step 2 is for an owner the server could not send a code to. Help is shown only where the
        // reply names it, so this row offers neither button.
        QTest::newRow("not connected, nothing to offer")
            << QJsonObject{{"sent", false}} << 2 << QString() << false << false;
        QTest::newRow("not connected, support and bot")
            << QJsonObject{{"sent", false},
                           {"bot", "zamo_help_bot"},
                           {"support_phone", "+251116670000"}}
            << 2 << QString() << true << true;
    }
    void codeRequestLeadsToTheRightStep() {
        QFETCH(QJsonObject, reply);
        QFETCH(int, step);
        QFETCH(QString, sentText);
        QFETCH(bool, call);
        QFETCH(bool, bot);
        f_->server->on("POST", "/auth/owner/forgot", FakeReply::json(200, reply));
        // The blanks around the number have to be gone in the request, as checked below.
        auto* page = new ForgotPasswordPage(" 0911223344 ");
        nav_->replaceAll(page);
        click(child<QPushButton>(page, "forgotMain"));
        QTRY_COMPARE(page->step(), step);
        QCOMPARE(f_->server->requests().last().json()["phone"].toString(),
                 QStringLiteral("0911223344"));
        if (step == 1) QCOMPARE(child<QLabel>(page, "codeSentText")->text(), sentText);
        QCOMPARE(child<QPushButton>(page, "callSupport")->isVisible(), call);
        QCOMPARE(child<QPushButton>(page, "openBot")->isVisible(), bot);
        // At step 2 there is no code to go on with, so the main button is hidden.
        QCOMPARE(child<QPushButton>(page, "forgotMain")->isVisible(), step != 2);
        if (call) {
            // The spoken name contains the number, so a screen reader tells whom the button would
            // call.
            QCOMPARE(child<QPushButton>(page, "callSupport")->accessibleName(),
                     QStringLiteral("Call +251116670000"));
        }
    }

    void newPasswordIsCheckedBeforeAnythingIsSent_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        // Both entries are the same four characters, so the length is the only thing to complain
        // about.
        QTest::newRow("too short") << "ab12"
                                   << "ab12"
                                   << "The password needs at least 8 characters";
        // Nine characters pass the length check. The blank at the end must count: if it were
        // trimmed, the owner would have typed something different from what is saved.
        QTest::newRow("differs by a trailing blank") << "abebe2024"
                                                     << "abebe2024 "
                                                     << "The two passwords are not the same";
    }
    void newPasswordIsCheckedBeforeAnythingIsSent() {
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, message);
        ForgotPasswordPage* page = pageAtCodeStep();
        // Reaching the code step already sent a request. With that one cleared, the zero below
        // speaks for the reset alone.
        f_->server->clearRequests();
        fillReset(page, "123456", password, again);
        click(child<QPushButton>(page, "forgotMain"));
        // Compared without waiting, since the page decides this by itself during the click.
        QCOMPARE(page->error(), std::optional<QString>(message));
        QCOMPARE(child<QLabel>(page, "forgotError")->text(), message);
        QCOMPARE(f_->server->requests().size(), 0);
    }

    void resetSignsTheOwnerInOnTheTillsOwnShop() {
        f_->server->on("POST", "/auth/owner/reset",
                       FakeReply::json(200, QJsonObject{{"token", "reset-token"}, {"shop_id", 5}}));
        auto* screen = new QWidget;
        nav_->replaceAll(screen);
        bool signedIn = false;
        // Started and left running: it finishes when the page closes and then writes its result.
        // As a QCoro task starts at once, the page is already open on the next line.
        [](QWidget* s, bool* out) -> QCoro::Task<> {
            *out = co_await openForgotPassword(s, "0911223344");
        }(screen, &signedIn);
        auto* page = qobject_cast<ForgotPasswordPage*>(nav_->current());
        QVERIFY(page);
        goToCodeStep(page);
        fillReset(page, " 123456 ", "abebe2024", "abebe2024");
        click(child<QPushButton>(page, "forgotMain"));
        QTRY_VERIFY(signedIn);
        // The page has closed itself and the screen that asked for it is current again.
        QCOMPARE(nav_->current(), screen);
        const QJsonValue body = f_->server->requests().last().json();
        QCOMPARE(body["code"].toString(), QStringLiteral("123456"));
        QCOMPARE(body["new_password"].toString(), QStringLiteral("abebe2024"));
        QCOMPARE(api().signIn().token, std::optional<QString>("reset-token"));
        QCOMPARE(api().signIn().role, QStringLiteral("owner"));
        // The reply's shop is the one this till is connected to, so the connection stays as it
        // was.
        QCOMPARE(SettingsStore::shared().number(keys::shopId), std::optional<qint64>(5));
        QVERIFY(!f_->settingsText().contains("reset-token"));
    }

    void resetOfAnotherShopsOwnerSignsNobodyIn() {
        // Shop 9, while the till is connected to shop 5. The code and password were accepted, yet
        // the token must not open this till.
        f_->server->on("POST", "/auth/owner/reset",
                       FakeReply::json(200, QJsonObject{{"token", "reset-token"}, {"shop_id", 9}}));
        ForgotPasswordPage* page = pageAtCodeStep();
        fillReset(page, "123456", "abebe2024", "abebe2024");
        click(child<QPushButton>(page, "forgotMain"));
        QTRY_COMPARE(page->error(),
                     std::optional<QString>("This owner account belongs to another shop"));
        QVERIFY(!api().signIn().token);
        // A foreign owner's reset must not move the till to the other shop either.
        QCOMPARE(api().signIn().shopId, std::optional<qint64>(5));
        QCOMPARE(nav_->current(), page);
    }

    // A reset is a new password: offline, the till takes it, and the forgotten one no more.
    void afterAResetTheTillTakesTheNewPasswordOffline() {
        // Stands for an owner who logged in here before: the phone and the old password together
        // form the secret of the offline record.
        rememberOfflineLogin(kOwnerLoginKey, ownerSecret("0911223344", "forgotten1"),
                             QJsonObject{{"role", "owner"}});
        f_->server->on("POST", "/auth/owner/reset",
                       FakeReply::json(200, QJsonObject{{"token", "reset-token"}, {"shop_id", 5}}));
        ForgotPasswordPage* page = pageAtCodeStep();
        QSignalSpy reset(page, &ForgotPasswordPage::passwordReset);
        fillReset(page, "123456", "abebe2024", "abebe2024");
        click(child<QPushButton>(page, "forgotMain"));
        // The offline record is expected to be replaced by the time this signal comes, so the
        // server can be switched off right after it.
        QVERIFY(reset.wait(3000));
        f_->goOffline();
        api().resetSignIn();
        QVERIFY(!test::failureOf(ownerLogin("0911223344", "abebe2024")));
        api().resetSignIn();
        QVERIFY(test::failureOf(ownerLogin("0911223344", "forgotten1")));
    }

    void forgotPasswordFromSetupChecksTheAddressToo() {
        auto* screen = new QWidget;
        nav_->replaceAll(screen);
        const QString before = api().signIn().baseUrl;
        // The task ends by itself with false: the plain http address is refused before a page
        // opens, so there is nothing to click.
        QVERIFY(!test::wait(openForgotPassword(screen, "0911223344", "http://api.myzamo.app")));
        QCOMPARE(api().signIn().baseUrl, before);
        QCOMPARE(nav_->current(), screen);
        QCOMPARE(bars_.size(), 1);
    }

private:
    // A coroutine whose arguments come by value, because a reference could be dead when it goes on
    // after the pause. The list is the exception: it is reached through a pointer and has to
    // outlive the check. The answer is the error to show, or nullopt for a right PIN.
    static QCoro::Task<std::optional<QString>> slowAnswer(QStringList* checked, QString pin,
                                                          std::optional<QString> answer) {
        *checked << pin;
        Pause pause;
        // pause is the timer's context object and lives in the coroutine's frame: if the frame is
        // destroyed early, the timer is dropped with it.
        QTimer::singleShot(150, &pause, &Pause::over);
        // The signal cannot come before this line waits for it, since the event loop does not run
        // in between.
        co_await qCoro(&pause, &Pause::over);
        co_return answer;
    }

    // Opens a fresh login page and comes back when its load has ended, with people or with an
    // error: the offline tests use it as well.
    TillLoginPage* openTillLogin() {
        auto* page = new TillLoginPage;
        // Made before the page is shown, so that a load that ends quickly is still counted.
        QSignalSpy loaded(page, &TillLoginPage::loaded);
        nav_->replaceAll(page);
        // A warning, because QVERIFY contains a plain return and does not compile in a function
        // that returns a value. The test goes on with the page as it is.
        if (!loaded.wait(5000)) qWarning("the till login did not load");
        return page;
    }

    // Phone and password into the owner login dialog, then "Log in".
    static void logInThroughTheDialog(TillLoginPage* page) {
        click(child<AppCard>(page, "ownerCard"));
        // The dialog is looked for below the page, and the helper comes back right after the
        // submit. Callers wait for the outcome themselves, as it differs from test to test.
        OwnerLoginDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = page->findChild<OwnerLoginDialog*>()) && dialog->isVisible());
        QTest::keyClicks(child<QLineEdit>(dialog, "ownerLoginPhone"), "0911223344");
        QTest::keyClicks(child<QLineEdit>(dialog, "ownerLoginPassword"), "selam1999");
        click(child<QPushButton>(dialog, "ownerLoginSubmit"));
    }

    // Object names instead of labels, so a change of wording does not break the tests.
    static QStringList menuEntries(TillLoginPage* page) {
        QStringList names;
        for (QAction* a : page->menu()->actions()) names << a->objectName();
        return names;
    }
    // A name that is not in the menu triggers nothing and reports nothing, so a misspelt one shows
    // up only in the checks that follow.
    static void triggerMenu(TillLoginPage* page, const QString& name) {
        // The menu is built afresh when the page renders, so nothing of it is read after.
        for (QAction* a : page->menu()->actions()) {
            if (a->objectName() == name) {
                a->trigger();
                return;
            }
        }
    }

    // Needs a page that is still at its first step, and replaces any earlier reply for the code
    // request. A failed check here ends this helper and not the calling test.
    void goToCodeStep(ForgotPasswordPage* page) {
        f_->server->on("POST", "/auth/owner/forgot",
                       FakeReply::json(200, QJsonObject{{"sent", true}, {"bot", "zamo_help_bot"}}));
        click(child<QPushButton>(page, "forgotMain"));
        QTRY_COMPARE(page->step(), 1);
    }
    // Opens the page directly, without openForgotPassword, so nothing waits for its result and a
    // test can look at the page itself.
    ForgotPasswordPage* pageAtCodeStep() {
        auto* page = new ForgotPasswordPage("0911223344");
        nav_->replaceAll(page);
        goToCodeStep(page);
        return page;
    }
    static void fillReset(ForgotPasswordPage* page, const QString& code, const QString& password,
                          const QString& again) {
        child<QLineEdit>(page, "resetCode")->setText(code.trimmed());
        child<QLineEdit>(page, "resetNewPassword")->setText(password);
        child<QLineEdit>(page, "resetNewPasswordAgain")->setText(again);
    }

    // Declared before nav_, so if cleanup has not run, the navigator is still destroyed first, the
    // same order cleanup uses.
    std::unique_ptr<test::SigninFixture> f_;
    std::unique_ptr<Navigator> nav_;
    // Not owned: the platform holds the sound set in init, and cleanup takes it away, so this may
    // be used only inside a test.
    FakeAlertSound* sound_ = nullptr;
    QStringList bars_;
};

// Creates the QApplication that widgets need and runs the slots. The include below brings in the
// generated code for the Q_OBJECT classes, which is needed because they are declared in a source
// file and not in a header.
QTEST_MAIN(TillPagesTest)
#include "till_pages_test.moc"
