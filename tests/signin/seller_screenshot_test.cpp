// Pictures of "Sell online" (empty, with the area's warm fill; filled in) and of the Telegram
// phone confirmation (waiting, confirmed, failed), in Amharic and English, written to
// ZAMO_SCREENSHOT_DIR when it is set. Each checks that every Amharic letter has a glyph.
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include "core/platform/platform.h"
#include "core/platform/url_opener.h"
#include "core/shell/navigator.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "signin/screens/entries/seller_signup_page.h"
#include "signin/screens/entries/telegram_confirm_dialog.h"
#include "signin_fixture.h"
#include "support/fire_timer.h"
#include "support/screenshot.h"

using namespace zamo;
using test::FakeReply;

namespace {

// Used both in the scripted "done" reply and in the words given with the confirmed picture, so the
// two cannot drift apart.
const QString kPhone = QStringLiteral("+251911223344");

struct SellerWords {
    QString name, store, area;
};

// Any language other than "am" gets the English words.
SellerWords wordsFor(const QString& language) {
    if (language == QLatin1String("am")) return {"መሮን አለሙ", "ሜዳ ሾፕ", "ቦሌ"};
    return {"Meron Alemu", "Meda Shop", "Bole"};
}

}  // namespace

class SellerScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // Fonts and theme go in once, before any page is built, so that the glyph check and the
        // pictures see the app's own letters.
        loadAppFonts();
        applyAppTheme();
        Navigator::setTransitionsEnabled(false);
    }
    void init() {
        f_ = std::make_unique<test::SigninFixture>();
        // The dialog opens a t.me link by itself. The fake opener keeps that from starting a
        // browser on the machine that runs the test.
        platform::setUrlOpener(std::make_unique<FakeUrlOpener>());
    }
    void cleanup() {
        // The navigator owns the pages and is the parent of the dialogs, so it goes before the
        // opener and the fake server they talk to.
        nav_.reset();
        platform::setUrlOpener(nullptr);
        f_.reset();
    }

    void sellerPage_data() { languages(); }
    void sellerPage() {
        QFETCH(QString, language);
        openWindow(language);
        auto* page = new SellerSignupPage;
        nav_->push(page);
        // Lets the pending layout and style events run, so the picture shows the settled page.
        QCoreApplication::processEvents();
        // The warm fill belongs to an empty area field, so it is checked before anything is typed.
        QVERIFY(page->findChild<QLineEdit*>("sellerArea")->property("warm").toBool());
        shot(nav_.get(), "seller-empty-" + language);

        const SellerWords w = wordsFor(language);
        page->findChild<QLineEdit*>("sellerName")->setText(w.name);
        page->findChild<QLineEdit*>("sellerStoreName")->setText(w.store);
        page->findChild<QLineEdit*>("sellerPhone")->setText("0911 22 33 44");
        page->findChild<QLineEdit*>("sellerPassword")->setText("selam1999");
        page->findChild<QLineEdit*>("sellerArea")->setText(w.area);
        QCoreApplication::processEvents();
        shot(nav_.get(), "seller-filled-" + language, {w.name, w.store, w.area, "0911 22 33 44"});
    }

    void confirmDialog_data() { languages(); }
    void confirmDialog() {
        QFETCH(QString, language);
        // The token "tok" returned here becomes the last part of the path polled below, so the two
        // must stay the same.
        f_->server->on(
            "POST", "/public/phone/tg/start",
            FakeReply::json(200, QJsonObject{{"token", "tok"},
                                             {"url", "https://t.me/zamo_phone_bot?start=tok"}}));
        // The first poll gets "pending" and the second gets "done", which is why the timer is
        // fired twice.
        f_->server->onSequence(
            "GET", "/public/phone/tg/tok",
            {FakeReply::json(200, QJsonObject{{"status", "pending"}}),
             FakeReply::json(200, QJsonObject{{"status", "done"}, {"phone", kPhone}})});
        openWindow(language);
        auto* d = new TelegramConfirmDialog(true, nav_.get());
        // An hour is far longer than the test, so polls happen only when the test fires the timer.
        // The same close delay keeps the confirmed dialog open long enough for its picture.
        d->pollInterval = std::chrono::hours(1);
        d->closeDelay = std::chrono::hours(1);
        d->open();
        // An active timer shows that the start request was answered, since polling needs its
        // token.
        QTRY_VERIFY(d->pollTimer()->isActive());
        shot(d, "telegram-waiting-" + language);
        QVERIFY(test::fireTimer(*d->pollTimer()));
        // The first poll must have reached the server before the timer is fired again, so that the
        // second one is answered with "done".
        QTRY_COMPARE(f_->server->count("GET", "/public/phone/tg/tok"), 1);
        QVERIFY(test::fireTimer(*d->pollTimer()));
        // Polling stops once the confirmation is read, which makes this the moment to take the
        // picture.
        QTRY_VERIFY(!d->pollTimer()->isActive());
        QCoreApplication::processEvents();
        shot(d, "telegram-confirmed-" + language, {kPhone});
        // The close delay is an hour, so the dialog has to be closed by hand.
        d->reject();
    }

    void confirmDialogFailed_data() { languages(); }
    void confirmDialogFailed() {
        QFETCH(QString, language);
        f_->server->on(
            "POST", "/public/phone/tg/start",
            FakeReply::json(200, QJsonObject{{"token", "tok"},
                                             {"url", "https://t.me/zamo_phone_bot?start=tok"}}));
        // One 404 is enough to end the polling, so the timer is fired once here and then expected
        // to stop.
        f_->server->on(
            "GET", "/public/phone/tg/tok",
            FakeReply::json(404, QJsonObject{{"detail", "Unknown or expired confirmation"}}));
        openWindow(language);
        auto* d = new TelegramConfirmDialog(false, nav_.get());
        d->pollInterval = std::chrono::hours(1);
        d->open();
        QTRY_VERIFY(d->pollTimer()->isActive());
        QVERIFY(test::fireTimer(*d->pollTimer()));
        QTRY_VERIFY(!d->pollTimer()->isActive());
        QCoreApplication::processEvents();
        shot(d, "telegram-failed-" + language);
        d->reject();
    }

private:
    // The rows shared by the three _data slots. The value picks the language and also ends the
    // picture's name, as in "seller-empty-am".
    static void languages() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }
    void openWindow(const QString& language) {
        // The language is set before any widget is made, so that the pages are built with the
        // right words.
        setAppLanguage(language);
        nav_ = std::make_unique<Navigator>();
        nav_->resize(560, 1060);
        nav_->replaceAll(new QWidget);
        nav_->show();
    }
    static void shot(QWidget* w, const QString& name, const QStringList& data = {}) {
        // missingGlyphs() must give an empty string. When it doesn't, the check returns from here
        // and no picture is saved.
        QCOMPARE(test::missingGlyphs(w), QString());
        test::saveShot(w, name, data);
    }

    std::unique_ptr<test::SigninFixture> f_;
    std::unique_ptr<Navigator> nav_;
};

QTEST_MAIN(SellerScreenshotTest)
#include "seller_screenshot_test.moc"
