// Renders the welcome page in Amharic and English to PNG files for a person to
// look at (in ZAMO_SCREENSHOT_DIR, else the test's working folder), and checks
// that the embedded fonts have a glyph for every Amharic text on the page.
#include <QAbstractButton>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include "core/i18n/translate.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/shell/welcome_page.h"
#include "core/startup/settings_store.h"
#include "core/ui/app_fonts.h"
#include "support/settings_sandbox.h"

using namespace zamo;

namespace {

QString missingGlyphs(QWidget* page) {
    QString missing;
    auto check = [&](QWidget* w, const QString& text) {
        const QFontMetrics metrics(w->font());
        for (QChar c : text) {
            if (c.unicode() >= 0x1200 && c.unicode() <= 0x139F && !metrics.inFont(c) &&
                !missing.contains(c))
                missing += c;
        }
    };
    for (auto* label : page->findChildren<QLabel*>()) check(label, label->text());
    for (auto* button : page->findChildren<QAbstractButton*>()) check(button, button->text());
    return missing;
}

}  // namespace

class ScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        loadAppFonts();
        Navigator::setTransitionsEnabled(false);
        // Every way in, so the page shows all its buttons.
        auto standIn = [] { return new QWidget; };
        Screens& s = screens();
        s.signupWizard = s.tillSetup = s.sellerSignup = s.courierLogin = s.staffLogin = standIn;
    }

    void welcomePage_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }
    void welcomePage() {
        QFETCH(QString, language);
        test::SettingsSandbox sandbox;
        SettingsStore::useFile(sandbox.settingsFile());
        setAppLanguage(language);
        WelcomePage page;
        page.resize(1100, 760);
        page.show();
        QCoreApplication::processEvents();
        QCOMPARE(missingGlyphs(&page), QString());

        QString dir = qEnvironmentVariable("ZAMO_SCREENSHOT_DIR");
        if (dir.isEmpty()) dir = QDir::currentPath() + "/screenshots";
        QDir().mkpath(dir);
        const QString file = dir + "/welcome-" + language + ".png";
        QVERIFY(page.grab().save(file));
        qInfo("wrote %s", qPrintable(file));
    }
};

QTEST_MAIN(ScreenshotTest)
#include "screenshot_test.moc"
