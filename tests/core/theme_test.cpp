// The theme controller: mode and platform brightness, the colours screens read,
// saving and loading the choice, and the palette the application wears.
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/desktop/palette_brightness.h"
#include "core/i18n/translate.h"
#include "core/platform/brightness.h"
#include "core/platform/platform.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/startup/start_app.h"
#include "core/theme/theme_controller.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"

using namespace zamo;

// Lets Brightness be a test column and be taken out of the recorded signal arguments with
// value<Brightness>(). The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(zamo::Brightness)

namespace {

// A key that is not in the list ends the whole test program: qFatal does not return, so no
// fallback palette is needed after the loop.
const ColorPalette& paletteByKey(const QString& key) {
    for (const ColorPalette& p : themePalettes())
        if (p.key == key) return p;
    qFatal("no palette %s", qPrintable(key));
}

// Dark window behind white text. Setting these two roles is enough for PaletteBrightnessSource to
// report Dark when the test below installs this palette.
QPalette darkPlatformPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::WindowText, Qt::white);
    return p;
}

}  // namespace

// The controller holds palette key, mode and platform brightness as separate values, and
// isDarkTheme(), accentColor() and the other free functions work their answer out from them when
// called. Since the controller is one object for the whole process, the tests reset its values
// instead of making a new one.
class ThemeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        sandbox_ = std::make_unique<test::SettingsSandbox>();
        SettingsStore::useFile(sandbox_->settingsFile());
        auto source = std::make_unique<FakeBrightnessSource>();
        // Taken before the move, which empties source. The platform layer owns the object and the
        // tests steer it through this pointer.
        platform_ = source.get();
        platform::setBrightnessSource(std::move(source));
        ThemeController& theme = ThemeController::instance();
        // Resetting the values would otherwise send changed to listeners. The blocker lasts to the
        // end of init(), so a test starts without any signal from its own preparation.
        const QSignalBlocker quiet(theme);
        theme.setPaletteKey("green");
        theme.setMode("system");
        theme.setPlatformBrightness(Brightness::Light);
        setAppLanguage("en");
    }

    // In "system" mode a changed platform brightness changes the theme and is announced once.
    // followPlatformBrightness() makes the link between the source and the controller.
    void systemModeFollowsThePlatform() {
        ThemeController& theme = ThemeController::instance();
        followPlatformBrightness();
        // Made after the link is set up, so the counts cover only the reports that follow.
        QSignalSpy changed(&theme, &ThemeController::changed);

        platform_->set(Brightness::Dark);
        QVERIFY(isDarkTheme());
        QCOMPARE(changed.count(), 1);

        // A report equal to the stored brightness tells nobody.
        platform_->set(Brightness::Dark);
        QCOMPARE(changed.count(), 1);

        platform_->set(Brightness::Light);
        QVERIFY(!isDarkTheme());
        QCOMPARE(changed.count(), 2);
    }

    void fixedModesIgnoreThePlatformButKeepIt_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << "light" << false;
        QTest::newRow("dark") << "dark" << true;
    }
    // The brightness is stored even while a fixed mode ignores it. That is why switching to
    // "system" gives a dark theme at once, without the platform reporting again.
    void fixedModesIgnoreThePlatformButKeepIt() {
        QFETCH(QString, mode);
        QFETCH(bool, dark);
        ThemeController& theme = ThemeController::instance();
        theme.setMode(mode);
        QSignalSpy changed(&theme, &ThemeController::changed);

        theme.setPlatformBrightness(Brightness::Dark);
        // Nothing visible changed, so nobody is told, although the controller took the new
        // brightness in.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(isDarkTheme(), dark);
        QCOMPARE(theme.platformBrightness(), Brightness::Dark);

        // Back to following the platform: the stored brightness counts at once.
        test::wait(theme.saveTheme(std::nullopt, QStringLiteral("system")));
        QVERIFY(isDarkTheme());
    }

    // "dark" is dark on any platform and "system" follows the platform. Any other word, the empty
    // one included, gives light, so a damaged setting does not turn the theme dark.
    void darkDecision_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<Brightness>("platform");
        QTest::addColumn<bool>("dark");
        QTest::newRow("system, light platform") << "system" << Brightness::Light << false;
        QTest::newRow("system, dark platform") << "system" << Brightness::Dark << true;
        QTest::newRow("light, dark platform") << "light" << Brightness::Dark << false;
        QTest::newRow("dark, light platform") << "dark" << Brightness::Light << true;
        QTest::newRow("unknown word, dark platform") << "night" << Brightness::Dark << false;
        QTest::newRow("empty, dark platform") << "" << Brightness::Dark << false;
    }
    void darkDecision() {
        QFETCH(QString, mode);
        QFETCH(Brightness, platform);
        QFETCH(bool, dark);
        ThemeController& theme = ThemeController::instance();
        theme.setMode(mode);
        theme.setPlatformBrightness(platform);
        QCOMPARE(isDarkTheme(), dark);
        // Page and text colours must switch together, or dark text would stand on a dark page.
        QCOMPARE(pageColor(), dark ? QColor("#0F1513") : QColor("#F2F6F4"));
        QCOMPARE(textColor(), dark ? QColor("#E6EEEA") : QColor("#1F2A27"));
    }

    // In light mode the accent is the palette's own colour. In dark mode each channel goes 18 % of
    // the way to 255: a red of 27 becomes 27 + 228 * 0.18 = 68.04.
    void accentIsThePrimaryMovedTowardWhiteInTheDark() {
        ThemeController& theme = ThemeController::instance();
        for (const ColorPalette& p : themePalettes()) {
            theme.setPaletteKey(p.key);
            theme.setMode("light");
            QCOMPARE(accentColor(), p.primary);
            QCOMPARE(accentColor().rgba(), p.primary.rgba());

            theme.setMode("dark");
            const QColor a = accentColor();
            // Takes a channel from 0 to 255 and gives the unrounded fraction from 0 to 1, the
            // scale of redF().
            auto expected = [](int channel) { return (channel + (255 - channel) * 0.18) / 255.0; };
            // The tolerance is far below one 8-bit step, about 0.004. Rounding 68.04 to 68 would
            // already miss by 0.00016, so the accent must not be rounded to whole channels.
            QVERIFY2(qAbs(a.redF() - expected(p.primary.red())) < 1e-4, qPrintable(p.key));
            QVERIFY2(qAbs(a.greenF() - expected(p.primary.green())) < 1e-4, qPrintable(p.key));
            QVERIFY2(qAbs(a.blueF() - expected(p.primary.blue())) < 1e-4, qPrintable(p.key));
            QCOMPARE(a.alpha(), 255);
        }
    }

    void unknownPaletteGivesGreen() {
        ThemeController& theme = ThemeController::instance();
        theme.setPaletteKey("sunset");
        QCOMPARE(currentPalette().key, QString("green"));
        QCOMPARE(accentColor(), QColor("#1B6E5A"));
        // The fallback to green happens when the palette is read, not when the key is set. Saving
        // the theme afterwards must not be expected to hold "green" by itself.
        QCOMPARE(theme.paletteKey(), QString("sunset"));  // kept as stored, not repaired
    }

    // The order is part of the check, so adding or moving a palette means changing this list.
    void palettesAreTheSixInOrder() {
        QStringList keys;
        for (const ColorPalette& p : themePalettes()) keys << p.key;
        QCOMPARE(keys, QStringList({"green", "ocean", "royal", "coffee", "slate", "wine"}));
        QCOMPARE(paletteByKey("wine").deep, QColor("#561A27"));
        QCOMPARE(paletteByKey("ocean").highlight, QColor("#F2B33D"));
    }

    // Alpha is rounded, not cut off: 0.12 * 255 = 30.6 gives 31 and 0.14 * 255 = 35.7 gives 36.
    void opacity_data() {
        QTest::addColumn<double>("opacity");
        QTest::addColumn<int>("alpha");
        QTest::newRow("12 %") << 0.12 << 31;
        QTest::newRow("14 %") << 0.14 << 36;
        QTest::newRow("none") << 0.0 << 0;
        QTest::newRow("full") << 1.0 << 255;
    }
    void opacity() {
        QFETCH(double, opacity);
        QFETCH(int, alpha);
        const QColor c = colorWithOpacity(QColor("#C0392B"), opacity);
        QCOMPARE(c.alpha(), alpha);
        // rgb() leaves the transparency out, so this compares just the colour, which must not
        // change.
        QCOMPARE(c.rgb(), QColor("#C0392B").rgb());
    }

    // The name is chosen at the time of the call. The same palette object gives another name after
    // a language change, so a name kept by a caller goes stale.
    void paletteNameFollowsTheLanguage() {
        const ColorPalette& slate = paletteByKey("slate");
        QCOMPARE(paletteName(slate), QString("Graphite"));
        setAppLanguage("am");
        QCOMPARE(paletteName(slate), QString("ግራፋይት"));
        setAppLanguage("en");
        QCOMPARE(paletteName(slate), QString("Graphite"));
    }

    // The gradient runs across the diagonal of the rectangle: it starts at its top left corner
    // (10, 20) and ends at (10 + 100, 20 + 50) = (110, 70).
    void gradientRunsFromSoftToDeep() {
        ThemeController::instance().setPaletteKey("royal");
        const QLinearGradient g = brandGradient(QRectF(10, 20, 100, 50));
        QCOMPARE(g.start(), QPointF(10, 20));
        QCOMPARE(g.finalStop(), QPointF(110, 70));
        QCOMPARE(g.spread(), QGradient::PadSpread);
        QCOMPARE(g.stops().first().second, QColor("#7B4DB3"));
        QCOMPARE(g.stops().last().second, QColor("#3E2163"));
    }

    void saveTellsFirstThenWritesBothKeys() {
        ThemeController& theme = ThemeController::instance();
        // Starts as true so that the check below also fails when the signal never comes.
        bool storedWhenTold = true;
        // Looks into the store from inside the signal: the key must not be there yet, which shows
        // that listeners hear of the change before it is written.
        connect(&theme, &ThemeController::changed, this,
                [&] { storedWhenTold = SettingsStore::shared().contains(keys::themeMode); });
        test::wait(theme.saveTheme(std::nullopt, QStringLiteral("dark")));
        // The lambda refers to a local variable, so the connection must not outlive this function;
        // the next save would call it again.
        disconnect(&theme, &ThemeController::changed, this, nullptr);

        QVERIFY(!storedWhenTold);
        SettingsStore again(sandbox_->settingsFile());
        QCOMPARE(again.text(keys::themeMode), std::optional<QString>("dark"));
        // The palette was not passed, yet it is written with its current value from init(). One
        // save stores both keys.
        QCOMPARE(again.text(keys::themePalette), std::optional<QString>("green"));

        // The other way round: only the palette is passed, and the mode keeps the "dark" of the
        // first save.
        test::wait(theme.saveTheme(QStringLiteral("coffee"), std::nullopt));
        SettingsStore third(sandbox_->settingsFile());
        QCOMPARE(third.text(keys::themePalette), std::optional<QString>("coffee"));
        QCOMPARE(third.text(keys::themeMode), std::optional<QString>("dark"));
    }

    // Loading takes in palette, mode and platform brightness without sending changed, unlike
    // saveTheme(), so whoever loads must not wait for the signal.
    void loadReadsTheStoredChoiceQuietly() {
        SettingsStore::shared().setText(keys::themePalette, "ocean");
        SettingsStore::shared().setText(keys::themeMode, "light");
        platform_->set(Brightness::Dark);
        ThemeController& theme = ThemeController::instance();
        QSignalSpy changed(&theme, &ThemeController::changed);
        test::wait(loadThemeSettings(theme));
        QCOMPARE(theme.paletteKey(), QString("ocean"));
        QCOMPARE(theme.mode(), QString("light"));
        QCOMPARE(theme.platformBrightness(), Brightness::Dark);
        QCOMPARE(changed.count(), 0);
    }

    // The palette is read before the mode, and a value of another type ends the reading there. A
    // bad palette leaves both values from init(); a bad mode comes too late to undo the "wine"
    // already taken.
    void loadStopsAtAValueOfAnotherType_data() {
        QTest::addColumn<bool>("paletteBad");
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("mode");
        QTest::newRow("palette of another type") << true << "green"
                                                 << "system";
        QTest::newRow("mode of another type") << false << "wine"
                                              << "system";
    }
    void loadStopsAtAValueOfAnotherType() {
        QFETCH(bool, paletteBad);
        QFETCH(QString, palette);
        QFETCH(QString, mode);
        SettingsStore& store = SettingsStore::shared();
        if (paletteBad) {
            store.setNumber(keys::themePalette, 3);
            store.setText(keys::themeMode, "dark");  // never reached
        } else {
            store.setText(keys::themePalette, "wine");
            store.setFlag(keys::themeMode, true);
        }
        // The platform's brightness must arrive even when the reading of the settings stops. With
        // the mode still "system", the theme then comes out dark.
        platform_->set(Brightness::Dark);
        ThemeController& theme = ThemeController::instance();
        test::wait(loadThemeSettings(theme));
        QCOMPARE(theme.paletteKey(), palette);
        QCOMPARE(theme.mode(), mode);
        QCOMPARE(theme.platformBrightness(), Brightness::Dark);
        QVERIFY(isDarkTheme());
    }

    // The theme's palette must not hide the platform's own, or a dark theme
    // would read as a dark platform and stay dark for good.
    void appThemeLeavesThePlatformPaletteReadable() {
        // Kept for the end of the test: this palette is shared by the whole application and is
        // replaced below.
        const QPalette platformPalette = QGuiApplication::palette();
        PaletteBrightnessSource source;
        // Relies on the tests starting under a light palette; the later checks compare against
        // this state.
        QCOMPARE(source.current(), Brightness::Light);

        ThemeController::instance().setMode("dark");
        applyAppTheme();
        QWidget page;
        page.ensurePolished();  // as showing it would
        QCOMPARE(page.palette().color(QPalette::Window), QColor("#0F1513"));
        QCOMPARE(page.palette().color(QPalette::Text), QColor("#E6EEEA"));
        // The page is dark while the application-wide palette is unchanged. The theme must reach
        // widgets by another way than QGuiApplication::setPalette, which is what the source reads.
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window),
                 platformPalette.color(QPalette::Window));
        QCOMPARE(source.current(), Brightness::Light);

        // The platform turns dark: it is seen, and the theme's palette stays on.
        QSignalSpy reported(&source, &BrightnessSource::changed);
        // Plays the part of the platform, which changes the same application-wide palette when it
        // turns dark.
        QGuiApplication::setPalette(darkPlatformPalette());
        QCOMPARE(reported.count(), 1);
        QCOMPARE(reported.first().first().value<Brightness>(), Brightness::Dark);
        QCOMPARE(page.palette().color(QPalette::Window), QColor("#0F1513"));
        // A widget made after the platform's change has to get the theme's colours as well, not
        // the platform's.
        QWidget later;
        later.ensurePolished();
        QCOMPARE(later.palette().color(QPalette::Window), QColor("#0F1513"));

        ThemeController::instance().setMode("light");
        applyAppTheme();
        // A widget that already exists takes on the new colours from applyAppTheme() alone.
        QCOMPARE(page.palette().color(QPalette::Window), QColor("#F2F6F4"));
        // Without this the dark palette would stay for the tests that follow.
        QGuiApplication::setPalette(platformPalette);
    }

    void mainButtonWearsTheAccent() {
        ThemeController::instance().setPaletteKey("ocean");
        ThemeController::instance().setMode("light");
        applyAppTheme();
        QWidget page;
        page.resize(240, 80);
        // The page is the parent and deletes the button.
        auto* button = new QPushButton("Save", &page);
        // Marks the button as the main one, before grab() draws it.
        button->setProperty("kind", "primary");
        button->setGeometry(10, 10, 200, 52);
        // grab() draws the page and its children into a picture without showing a window.
        const QImage image = page.grab().toImage();
        // The button covers x 10 to 209 and y 10 to 61. This point lies 30 across and 8 down
        // inside it, clear of the rounded corner and of the label in the middle.
        QCOMPARE(image.pixelColor(40, 18), QColor("#1F5FAE"));
        // Rounded corners: the very corner shows the page, not the accent.
        QCOMPARE(image.pixelColor(10, 10), QColor("#F2F6F4"));
    }

private:
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    // Not owned, and set anew by init() for each test.
    FakeBrightnessSource* platform_ = nullptr;
};

// Widgets are made and drawn here, so this main with a full QApplication is needed instead of the
// guiless one.
QTEST_MAIN(ThemeTest)
#include "theme_test.moc"
