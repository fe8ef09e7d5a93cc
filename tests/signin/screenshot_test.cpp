// Renders the sign-in screens in Amharic and English for a person to look at (as PNG files in
// ZAMO_SCREENSHOT_DIR when it is set), in a window of the app's first size, against a scripted
// server: the till set-up, "Who is on the till?" with its menu, the PIN pad with two digits
// and with a wrong PIN, the owner login and the forgotten password's steps. Each time it checks
// that the embedded fonts have a glyph for every Amharic text on the screen.
#include "support/screenshot.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

#include "core/settings/settings_keys.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/app_fonts.h"
#include "signin/screens/till/forgot_password_page.h"
#include "signin/screens/till/owner_login_dialog.h"
#include "signin/screens/till/pin_pad_sheet.h"
#include "signin/screens/till/till_login_page.h"
#include "signin/screens/till/till_setup_page.h"
#include "signin_fixture.h"

using namespace zamo;
using test::FakeReply;

namespace {

// People and the shop as the owner typed them, in the language of the screen; the last
// cashier has a long name.
struct TillWords {
    QString shop;
    QStringList cashiers;
};

TillWords wordsFor(const QString& language) {
    if (language == QLatin1String("am"))
        return {"አበበ ፀጉር ቤት", {"ሐና", "ሰላም ተስፋዬ", "መሰረት ገብረሚካኤል አለማየሁ"}};
    return {"Abebe Barbershop", {"Hanna", "Selam Tesfaye", "Meseret Gebremichael Alemayehu"}};
}

const QString kPhone = QStringLiteral("0911223344");
const QString kSupportPhone = QStringLiteral("+251116670000");

void click(QWidget* w) {
    QVERIFY2(w, "nothing to click");
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

}  // namespace

class SigninScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
        Navigator::setTransitionsEnabled(false);
    }

    void init() {
        f_ = std::make_unique<test::SigninFixture>();
        screens().homeShell = nullptr;
        screens().tillLogin = nullptr;
    }
    void cleanup() {
        nav_.reset();
        f_.reset();
    }

    void tillSetup_data() { languages(); }
    void tillSetup() {
        QFETCH(QString, language);
        openWindow(language);
        auto* page = new TillSetupPage;
        nav_->push(page);
        QCoreApplication::processEvents();
        shot("till-setup-" + language);
        // The server address opened, as an owner with a server of their own sees it.
        click(page->findChild<QToolButton*>("serverToggle"));
        QVERIFY(page->findChild<QLineEdit*>("serverAddress")->isVisible());
        shot("till-setup-server-" + language);
    }

    void tillLogin_data() { languages(); }
    void tillLogin() {
        QFETCH(QString, language);
        TillLoginPage* page = openTillLogin(language);
        QVERIFY(page);
        QCOMPARE(page->cashiers().size(), 3);
        shot("till-login-" + language);

        QMenu* menu = page->menu();
        menu->popup(page->mapToGlobal(QPoint(page->width() - 40, 40)));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(test::missingGlyphs(menu), QString());
        test::saveShot(menu, "till-menu-" + language);
        menu->hide();
    }

    void pinPad_data() { languages(); }
    void pinPad() {
        QFETCH(QString, language);
        f_->server->on("POST", "/auth/staff/login",
                       FakeReply::json(401, QJsonObject{{"detail", "Wrong PIN. Try again."}}));
        TillLoginPage* page = openTillLogin(language);
        QVERIFY(page);
        click(page->findChild<AppCard*>("cashier-3"));
        auto* pad = qobject_cast<PinPadSheet*>(nav_->current());
        QVERIFY(pad);
        QTest::keyClicks(pad, "48");
        QTest::qWait(PinDots::fillMs + 60);  // the dots have filled
        QCOMPARE(pad->dots()->filled(), 2);
        shot("pin-pad-two-digits-" + language);

        QTest::keyClicks(pad, "21");
        QTRY_VERIFY(pad->error());
        QTRY_COMPARE(pad->shakeAnimation()->state(), QAbstractAnimation::Stopped);
        QTest::qWait(PinDots::fillMs + 60);
        QVERIFY(pad->findChild<QLabel*>("pinError")->isVisible());
        shot("pin-pad-error-" + language);
    }

    void ownerLogin_data() { languages(); }
    void ownerLogin() {
        QFETCH(QString, language);
        TillLoginPage* page = openTillLogin(language);
        QVERIFY(page);
        click(page->findChild<AppCard*>("ownerCard"));
        OwnerLoginDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = page->findChild<OwnerLoginDialog*>()) && dialog->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(test::missingGlyphs(dialog), QString());
        test::saveShot(dialog, "owner-login-" + language, data(language));
        dialog->reject();
    }

    void forgotPassword_data() { languages(); }
    void forgotPassword() {
        QFETCH(QString, language);
        f_->server->on("POST", "/auth/owner/forgot",
                       FakeReply::json(200, QJsonObject{{"sent", true}, {"bot", "zamo_help_bot"}}));
        openWindow(language);
        auto* page = new ForgotPasswordPage(kPhone);
        nav_->push(page, QStringLiteral("forgotPassword"));
        QCoreApplication::processEvents();
        shot("forgot-phone-" + language);

        click(page->findChild<QPushButton*>("forgotMain"));
        QTRY_COMPARE(page->step(), int(ForgotPasswordPage::CodeSent));
        QCoreApplication::processEvents();
        shot("forgot-code-" + language);
    }

    // Without a connected Telegram there is no code: the way to support instead.
    void forgotPasswordWithoutTelegram_data() { languages(); }
    void forgotPasswordWithoutTelegram() {
        QFETCH(QString, language);
        f_->server->on("POST", "/auth/owner/forgot",
                       FakeReply::json(200, QJsonObject{{"sent", false},
                                                        {"bot", "zamo_help_bot"},
                                                        {"support_phone", kSupportPhone}}));
        openWindow(language);
        auto* page = new ForgotPasswordPage(kPhone);
        nav_->push(page, QStringLiteral("forgotPassword"));
        click(page->findChild<QPushButton*>("forgotMain"));
        QTRY_COMPARE(page->step(), int(ForgotPasswordPage::TelegramNotConnected));
        QCoreApplication::processEvents();
        shot("forgot-support-" + language);
    }

private:
    static void languages() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }

    static QStringList data(const QString& language) {
        const TillWords w = wordsFor(language);
        return QStringList{w.shop, kPhone, kSupportPhone} + w.cashiers;
    }

    // The window as the app opens it, with a first page under the one the test pushes.
    void openWindow(const QString& language) {
        setAppLanguage(language);
        nav_ = std::make_unique<Navigator>();
        nav_->resize(1100, 760);
        nav_->replaceAll(new QWidget);
        nav_->show();
    }

    TillLoginPage* openTillLogin(const QString& language) {
        setAppLanguage(language);
        const TillWords w = wordsFor(language);
        QJsonArray people;
        for (int i = 0; i < w.cashiers.size(); ++i)
            people << QJsonObject{{"id", i + 1},
                                  {"name", w.cashiers[i]},
                                  {"role", "cashier"},
                                  {"photo_url", QJsonValue()}};
        f_->server->on("GET", "/staff/login-list/5", FakeReply::json(200, people));
        SettingsStore::shared().setJson(keys::shopCache,
                                        QJsonObject{{"shop", QJsonObject{{"name", w.shop}}}});
        nav_ = std::make_unique<Navigator>();
        nav_->resize(1100, 760);
        auto* page = new TillLoginPage;
        QSignalSpy loaded(page, &TillLoginPage::loaded);
        nav_->replaceAll(page);
        nav_->show();
        if (!loaded.wait(5000)) return nullptr;
        QTest::qWait(20);  // the grid follows the viewport's width
        return page;
    }

    // The whole window, as the person sees it.
    void shot(const QString& name) {
        const QString language = name.section(u'-', -1);
        QCOMPARE(test::missingGlyphs(nav_.get()), QString());
        test::saveShot(nav_.get(), name, data(language));
    }

    std::unique_ptr<test::SigninFixture> f_;
    std::unique_ptr<Navigator> nav_;
};

QTEST_MAIN(SigninScreenshotTest)
#include "screenshot_test.moc"
