// Renders the sign-up wizard in Amharic and English for a person to look at (PNG files in
// ZAMO_SCREENSHOT_DIR when it is set): its six steps with what a newcomer typed, the coming-soon,
// welcome-back and restored dialogs; every Ethiopic letter shown must have a glyph.
#include <QDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "signin/screens/signup/signup_dialogs.h"
#include "signin/screens/signup/signup_wizard_page.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"
#include "support/stand_in.h"

using namespace zamo;
using test::FakeReply;

namespace {

// Builds one place as the server sends it: a key to store and compare, and the name in both
// languages, so either language can be drawn from the same reply.
QJsonObject place(const char* key, const char* en, const char* am) {
    return {{"key", key}, {"en", en}, {"am", am}};
}

// Builds one ready-list item. The price is in santim, a hundredth of a birr, so 15000 stands for
// 150.00 ETB. Items come ticked unless the last argument is false; only the hair dye passes false,
// so the pictures show both a ticked and an unticked row.
QJsonObject entry(const char* en, const char* am, qint64 santim, const char* catEn,
                  const char* catAm, bool selected = true) {
    return {{"name_en", en},        {"name_am", am},        {"price_santim", santim},
            {"category_en", catEn}, {"category_am", catAm}, {"selected", selected}};
}

}  // namespace

// Each test function runs once for each row of its _data function, with init and cleanup around
// every row. A picture therefore never depends on what an earlier row typed, chose or fetched.
class SignupScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
        // With transitions off, a pushed page stands in its final place at once, so a shot cannot
        // catch it half way through a slide.
        Navigator::setTransitionsEnabled(false);
    }
    void init() {
        sandbox_ = test::freshDevice();
        // Every row gets its own server. Its address is known only at run time, which is why it is
        // read from baseUrl() wherever it is needed.
        server_ = std::make_unique<test::FakeServer>();
        server_->on("GET", "/catalog/types",
                    FakeReply::json(
                        200, QJsonObject{{"off", QJsonArray{"salon"}}, {"bot", "zamo_wait_bot"}}));
        // Only the first city has subcities; the second has no entry at all in that object.
        server_->on(
            "GET", "/public/places",
            FakeReply::json(
                200, QJsonObject{
                         {"cities", QJsonArray{place("addis_ababa", "Addis Ababa", "አዲስ አበባ"),
                                               place("adama", "Adama", "አዳማ")}},
                         {"subcities",
                          QJsonObject{{"addis_ababa", QJsonArray{place("bole", "Bole", "ቦሌ")}}}}}));
        // The reply maps a business type's key to its items. Only the type that the steps choose
        // is listed, with four items in three categories.
        server_->on(
            "GET", "/catalog",
            FakeReply::json(
                200,
                QJsonObject{
                    {"barbershop",
                     QJsonArray{entry("Haircut", "የፀጉር ቁርጥ", 15000, "Hair", "ፀጉር"),
                                entry("Kids haircut", "የልጆች ፀጉር ቁርጥ", 10000, "Hair", "ፀጉር"),
                                entry("Beard trim", "ጢም ማስተካከል", 8000, "Beard", "ጢም"),
                                entry("Hair dye", "ፀጉር ቀለም", 30000, "Colour", "ቀለም", false)}}}));
        api().setBaseUrl(server_->baseUrl());
        // The hook becomes a coroutine that finishes at once and shows nothing. It lives in the
        // shared screens() object, beyond this test, so cleanup takes it out again.
        screens().connectShopPhone = [](QWidget*, QString) -> QCoro::Task<> { co_return; };
    }
    void cleanup() {
        screens().connectShopPhone = nullptr;
        server_.reset();
    }

    void steps_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("step");
        // Two languages by six steps give twelve rows, named like "step3-am".
        for (const char* language : {"en", "am"})
            for (int step = 0; step <= 5; ++step)
                QTest::newRow(qPrintable(QString("step%1-%2").arg(step).arg(language)))
                    << QString(language) << step;
    }
    void steps() {
        QFETCH(QString, language);
        QFETCH(int, step);
        setAppLanguage(language);
        // Applied directly, so the first step already knows the types on offer when the page is
        // built and does not hang on when the scripted reply arrives.
        applyBusinessTypeCatalog({{"off", QJsonArray{"salon"}}, {"bot", "zamo_wait_bot"}});
        Navigator nav;
        nav.resize(560, 1000);
        nav.push(new test::StandIn("welcome"));
        auto* page = new SignupWizardPage(false);
        nav.push(page, "signup");
        nav.show();
        const bool am = language == "am";
        // The details are written into the page's data before any step is entered, in place of
        // typing into fields. The tax number is a string because of its leading zeros.
        page->details().serverAddress = server_->baseUrl();
        page->details().businessName = am ? "አበበ ፀጉር ቤት" : "Abebe Barbershop";
        page->details().ownerName = am ? "አበበ ከበደ" : "Abebe Kebede";
        page->details().phone = "0911223344";
        page->details().tin = "0012345678";
        page->details().location.area = am ? "መገናኛ" : "Megenagna";
        // Choosing a type moves the page to step 1 by itself, but not necessarily within the call,
        // so the step is waited for.
        if (step >= 1) {
            page->chooseType(businessTypeFor("barbershop"));
            QTRY_COMPARE(page->step(), 1);
        }
        // The ready list comes over the network. Going to step 2 before its rows exist would
        // picture an empty list.
        if (step >= 2) {
            page->loadReadyItems();
            QTRY_VERIFY(!page->itemRows().isEmpty());
            page->goToStep(2);
        }
        // Steps 3 to 5 are entered by a jump: the test sends no create, and the server has no
        // reply scripted for one.
        if (step >= 3) page->goToStep(step);
        // Only step 1 has to wait for its area field, which may appear after step() already reads
        // 1. For every other step the first half is true and the check passes at once.
        QTRY_VERIFY(step != 1 || page->findChild<QLineEdit*>("signupArea"));
        QCoreApplication::processEvents();  // the layout requests of what was just built
        test::saveShot(&nav, QStringLiteral("signup-step%1-%2").arg(step).arg(language),
                       {"Abebe Barbershop", "Abebe Kebede", "0911223344", "0012345678", "Megenagna",
                        page->details().serverAddress, "ETB"});
        // The language is set for the whole process, so it goes back to English for whatever runs
        // next.
        setAppLanguage("en");
    }

    void dialogs_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("which");
        for (const char* language : {"en", "am"})
            for (const char* which : {"comingsoon", "welcomeback", "restored"})
                QTest::newRow(qPrintable(QString("%1-%2").arg(which, language)))
                    << QString(language) << QString(which);
    }
    void dialogs() {
        QFETCH(QString, language);
        QFETCH(QString, which);
        setAppLanguage(language);
        applyBusinessTypeCatalog({{"off", QJsonArray{"salon"}}, {"bot", "zamo_wait_bot"}});
        QWidget host;
        host.resize(560, 700);
        host.show();
        // Each name listed in dialogs_data needs a branch below, because the pointer is used
        // without a further check.
        QDialog* dialog = nullptr;
        if (which == "comingsoon") dialog = buildComingSoonDialog(&host, businessTypeFor("salon"));
        if (which == "welcomeback")
            dialog = buildWelcomeBackDialog(
                &host, {{"id", 1}, {"shop_name", "Selam Cafe"}, {"items", 6}, {"staff", 2}});
        // The PINs are strings: as a number, 0937 would lose its leading zero.
        if (which == "restored")
            dialog = buildRestoredDialog(
                &host,
                {{"items", 6},
                 {"staff", QJsonArray{QJsonObject{{"name", "Meron Alemu"}, {"pin", "4821"}},
                                      QJsonObject{{"name", "Kidus Haile"}, {"pin", "0937"}}}}});
        dialog->show();
        QCoreApplication::processEvents();
        test::saveShot(dialog, QStringLiteral("signup-dialog-%1-%2").arg(which, language),
                       {"Selam Cafe", "Meron Alemu: 4821", "Kidus Haile: 0937"});
        // The dialog is a child of host, which lives on the stack. Deleting it first takes it off
        // host's list of children, so it is destroyed just once.
        delete dialog;
        setAppLanguage("en");
    }

private:
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
};

QTEST_MAIN(SignupScreenshotTest)
#include "signup_screenshot_test.moc"
