// Pictures of the owner's Settings and what opens from it, in Amharic and English (PNG files
// in ZAMO_SCREENSHOT_DIR when it is set): the page, the tip dialog, the business type sheet,
// the delete dialog, the Appearance sheet, the notifications (empty and filled) and the
// update dialog, each checked for glyphs and for what a screen reader needs.
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/shell/navigator.h"
#include "core/shell/notices/notifications_page.h"
#include "core/shell/screens.h"
#include "core/shell/settings/business_settings_page.h"
#include "core/shell/settings/settings_dialogs.h"
#include "core/shell/update/self_update.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "core/ui/appearance_sheet.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"
#include "support/stand_in.h"

using namespace zamo;
using test::FakeReply;

namespace {

// One source for the page's reply, the tip dialog and the name in the delete dialog, so the
// pictures of one language agree. Any language but "am" gets the English texts.
QJsonObject shopIn(const QString& language) {
    const bool am = language == QLatin1String("am");
    return {{"name", am ? "አበበ ፀጉር ቤት" : "Abebe Barbershop"},
            {"vertical", "barbershop"},
            {"address", am ? "ቦሌ መንገድ" : "Bole Road"},
            {"phone", "0911223344"},
            {"house_tip_pct", 10},
            {"owner_name", am ? "አበበ ከበደ" : "Abebe Kebede"},
            {"owner_phone", "0911000000"}};
}

// The three differ in more than their text: "read" is false, left out and true in turn, and the
// last has no "go", so the filled picture covers a notice without a target as well. The newest
// comes first.
QJsonArray noticesIn(const QString& language) {
    const bool am = language == QLatin1String("am");
    return {QJsonObject{{"kind", "order"},
                        {"text", am ? "ከሃና አዲስ የኦንላይን ትዕዛዝ፦ 2 ዕቃ፣ 450 ብር"
                                    : "New online order from Hana: 2 items, 450 birr"},
                        {"at", "2026-12-31T09:12:00Z"},
                        {"read", false},
                        {"go", "orders"}},
            QJsonObject{{"kind", "booking"},
                        {"text", am ? "ዳዊት ለነገ 10:00 የፀጉር ቀጠሮ ያዘ"
                                    : "Dawit booked a haircut for tomorrow 10:00"},
                        {"at", "2026-12-31T08:05:00Z"},
                        {"go", "bookings"}},
            QJsonObject{{"kind", "news"},
                        {"text", am ? "በማይ ዛሞ አዲስ፦ በየምሽቱ የቴሌግራም ሪፖርት"
                                    : "New in My Zamo: Telegram reports every evening"},
                        {"at", "2026-12-29T17:40:00Z"},
                        {"read", true}}};
}

}  // namespace

class SettingsScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
        // With transitions off, a pushed page is not caught halfway through its movement in a
        // picture.
        Navigator::setTransitionsEnabled(false);
    }
    void init() {
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::milliseconds(1500));
        screens() = Screens();
        screens().logOut = []() -> QCoro::Task<> { co_return; };
        screens().phoneChangePage = [] { return new test::StandIn("phoneChange"); };
        server_->on("POST", "/notices/read", FakeReply::json(200, QJsonObject{{"ok", true}}));
    }
    // The navigator goes first, so its pages are gone before the screens they might open are
    // reset. The language is global and would otherwise reach the next test.
    void cleanup() {
        nav_.reset();
        screens() = Screens();
        setAppLanguage("en");
    }

    void settings_data() { languages(); }
    void settings() {
        QFETCH(QString, language);
        setAppLanguage(language);
        // The reply has to be in place before show(), because the page may ask for the shop as
        // soon as it is up.
        server_->on("GET", "/shop", FakeReply::json(200, shopIn(language)));
        auto* page = new BusinessSettingsPage(nullptr, {});
        show(page, 900, 1500);
        // The shop is empty until the reply has been taken in; a picture made earlier would lack
        // its data. The qWait(0) after it lets events still queued, such as layout, be handled.
        QTRY_VERIFY(page->shop().has_value());
        QTest::qWait(0);
        test::saveShot(nav_.get(), "settings-" + language, {"0911223344", "0911000000"});

        // open() returns at once, so the picture can be taken while the dialog stands. Each dialog
        // is closed before the next opens, which keeps them from covering one another.
        auto* tip = new TipShareDialog(tipShareOf(shopIn(language)), page);
        tip->open();
        test::saveShot(tip, "settings-tip-" + language);
        tip->close();

        // Given the same type as the "vertical" in shopIn(), so the sheet matches the shop behind
        // it.
        auto* sheet = new BusinessTypeSheet("barbershop", page);
        sheet->open();
        test::saveShot(sheet, "settings-type-" + language);
        sheet->close();

        auto* remove = new DeleteBusinessDialog(shopIn(language)["name"].toString(), page);
        remove->open();
        test::saveShot(remove, "settings-delete-" + language);
        remove->close();
    }

    void appearance_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("mode");
        QTest::newRow("am") << "am"
                            << "system";
        QTest::newRow("en") << "en"
                            << "system";
        QTest::newRow("en-dark") << "en"
                                 << "dark";
    }
    void appearance() {
        QFETCH(QString, language);
        QFETCH(QString, mode);
        setAppLanguage(language);
        // The mode lives in a single controller that outlasts the test, so it is set back to
        // "system" at the end and the theme applied again; otherwise the rows after "en-dark"
        // would come out dark.
        ThemeController::instance().setMode(mode);
        applyAppTheme();
        auto* host = new QWidget;
        show(host, 700, 700);
        auto* sheet = new AppearanceSheet(host);
        sheet->open();
        QTest::qWait(0);
        // Named by the row and not by the language: "en" and "en-dark" share a language, and the
        // second would overwrite the first.
        test::saveShot(sheet, "appearance-" + QString(QTest::currentDataTag()));
        sheet->close();
        ThemeController::instance().setMode("system");
        applyAppTheme();
    }

    void notifications_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("filled");
        // Two languages by two fillings give four rows, from "am-empty" to "en-filled"; the names
        // also become the file names.
        for (const char* l : {"am", "en"}) {
            QTest::newRow(qPrintable(QString("%1-empty").arg(l))) << QString(l) << false;
            QTest::newRow(qPrintable(QString("%1-filled").arg(l))) << QString(l) << true;
        }
    }
    void notifications() {
        QFETCH(QString, language);
        QFETCH(bool, filled);
        setAppLanguage(language);
        // The empty case is still a proper reply with an empty list. notices() then holds a value
        // with nothing in it, so the wait below ends for both cases.
        server_->on("GET", "/notices",
                    FakeReply::json(
                        200, QJsonObject{{"items", filled ? noticesIn(language) : QJsonArray{}}}));
        auto* page = new NotificationsPage;
        show(page, 800, 640);
        QTRY_VERIFY(page->notices().has_value());
        QTest::qWait(0);
        test::saveShot(nav_.get(), "notifications-" + QString(QTest::currentDataTag()),
                       {"2026-12-31 09:12:00Z", "2026-12-31 08:05:00Z", "2026-12-29 17:40:00Z"});
    }

    void updateDialog_data() { languages(); }
    void updateDialog() {
        QFETCH(QString, language);
        setAppLanguage(language);
        auto* host = new QWidget;
        show(host, 700, 500);
        auto* dialog = new UpdateDialog(host);
        dialog->open();
        // No download runs here; the figures are fed in by hand, and 4200000 of 10000000 bytes
        // make the 42% named in the next line.
        dialog->showProgress(4'200'000, 10'000'000);
        test::saveShot(dialog, "update-" + language, {"42%"});
        dialog->close();
    }

private:
    void languages() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }
    // Makes a new navigator each time, and the assignment destroys the one before it. The size is
    // set before the page is pushed, so the page is laid out for the picture's size from the
    // start.
    void show(QWidget* page, int width, int height) {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(width, height);
        nav_->push(page);
        nav_->show();
    }

    // Members are destroyed from the last to the first: the navigator with its pages, then the
    // server they talk to, then the settings sandbox. Keep this order when adding one.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<Navigator> nav_;
};

QTEST_MAIN(SettingsScreenshotTest)
#include "settings_screenshot_test.moc"
