// Renders core's screens in Amharic and English for a person to look at (as PNG files in
// ZAMO_SCREENSHOT_DIR when it is set): the welcome page, the owner's home shell at a phone's,
// a laptop's and a wide screen's width, its More menu and the business switcher. Each time it
// checks that the embedded fonts have a glyph for every Amharic text on the screen.
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_store.h"
#include "core/shell/home/business_switcher.h"
#include "core/shell/home/more_menu.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/shell/welcome_page.h"
#include "core/state/pending_sales.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/settings_sandbox.h"
#include "support/stand_in.h"

using namespace zamo;
using test::FakeReply;
using test::StandIn;

namespace {

// The shop's own words in the language of the screen, as an owner would have typed them.
struct ShopWords {
    // wordsFor() fills these by position, so their order has to match both of its lists.
    QString shop, cafe, market, address, owner;
};

// Any language other than "am" gets the English words.
ShopWords wordsFor(const QString& language) {
    if (language == QLatin1String("am"))
        return {"አበበ ፀጉር ቤት", "አበበ ካፌ", "አበበ ሱፐርማርኬት", "ቦሌ፣ አዲስ አበባ", "አበበ"};
    return {"Abebe Barbershop", "Abebe Café", "Abebe Supermarket", "Bole, Addis Ababa", "Abebe"};
}

}  // namespace

class ScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fonts, theme and the two static switches hold for the whole run, so they are set once,
    // before the first widget is built.
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();  // as the root window does, so the pictures show the app's look
        Navigator::setTransitionsEnabled(false);
        ShellPolling::setDefaultIntervals({});
    }

    void init() {
        sandbox_ = test::freshDevice();
        // The count is global and not part of the sandbox object, so it is reset separately for
        // each row.
        pendingSalesCount().set(0);
    }

    // QtTest calls this after a failed test too. The navigator goes first, because its pages talk
    // to the server and must not outlive it; the slots are emptied once no page is left.
    void cleanup() {
        nav_.reset();
        server_.reset();
        screens() = Screens{};
    }

    void welcomePage_data() { languages(); }
    void welcomePage() {
        QFETCH(QString, language);
        setAppLanguage(language);
        // Every way in, so the page shows all its buttons.
        auto standIn = [] { return new QWidget; };
        Screens& s = screens();
        s.signupWizard = s.tillSetup = s.sellerSignup = s.courierLogin = s.staffLogin = standIn;
        WelcomePage page;
        page.resize(1100, 760);
        page.show();
        // Lets the pending layout and paint events run, so that the picture shows the finished
        // page.
        QCoreApplication::processEvents();
        // An empty string means that nothing is missing; on a failure the comparison prints what
        // was found.
        QCOMPARE(test::missingGlyphs(&page), QString());
        test::saveShot(&page, "welcome-" + language);
    }

    // Below 900 the tabs are a bottom bar, from 900 a rail with the labels under the icons,
    // from 1200 beside them.
    void homeShell_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        // One width from each of the three layouts, in two languages, gives six rows named like
        // "am-800".
        for (const QString& language : {QStringLiteral("am"), QStringLiteral("en")})
            for (int width : {800, 1100, 1300})
                QTest::addRow("%s-%d", qPrintable(language), width) << language << width;
    }
    void homeShell() {
        QFETCH(QString, language);
        QFETCH(int, width);
        OwnerHome* home = openHome(language, width);
        // openHome() returns null when the shop's data does not arrive in time, and this check
        // then ends the test before the pointer is used.
        QVERIFY(home);
        QCOMPARE(test::missingGlyphs(nav_.get()), QString());
        test::saveShot(nav_.get(), QStringLiteral("home-%1-%2").arg(width).arg(language),
                       dataTexts(language));
    }

    // Four tiles a row at both widths; the second picture is the end of the list.
    void moreMenu_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        for (const char* language : {"am", "en"})
            for (int width : {800, 1300})
                QTest::addRow("%s-%d", language, width) << QString(language) << width;
    }
    void moreMenu() {
        QFETCH(QString, language);
        QFETCH(int, width);
        OwnerHome* home = openHome(language, width);
        QVERIFY(home);
        // The More menu is the last tab. Its index is worked out from the number of tabs, so it
        // stays right when tabs are added or removed.
        home->selectTab(int(home->tabs().size()) - 1);
        auto* menu = home->findChild<MoreMenu*>("moreMenu");
        QVERIFY(menu);
        // The menu may be visible before its tiles are there, so both are awaited; the support
        // tile stands for the filled menu.
        QTRY_VERIFY(menu->isVisible() && menu->findChild<QWidget*>("tile-support"));
        QCoreApplication::processEvents();
        QCOMPARE(test::missingGlyphs(nav_.get()), QString());
        const QString name = QStringLiteral("more-menu-%1-").arg(width);
        test::saveShot(nav_.get(), name + language, dataTexts(language));

        auto* scroll = menu->findChild<QScrollArea*>();
        QVERIFY(scroll);
        // The maximum depends on the laid-out height of the content, so it is read only after the
        // events above have run. The events after it let the new position take effect before the
        // second picture.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        test::saveShot(nav_.get(), name + "end-" + language, dataTexts(language));
    }

    void businessSwitcher_data() { languages(); }
    void businessSwitcher() {
        QFETCH(QString, language);
        OwnerHome* home = openHome(language, 800);
        QVERIFY(home);
        QTest::mouseClick(home->findChild<QAbstractButton*>("shopTitle"), Qt::LeftButton);
        BusinessSwitcherSheet* sheet = nullptr;
        // The click may open the sheet with a delay, so each round of polling looks it up again
        // and stores it in `sheet`. The inner parentheses assign first and then test, and
        // isVisible() is only called on a sheet that was found.
        QTRY_VERIFY((sheet = home->findChild<BusinessSwitcherSheet*>()) && sheet->isVisible());
        // Shop 3 is the last entry in the server's list, so its button shows that the list was
        // read to its end.
        QVERIFY(sheet->findChild<QAbstractButton*>("shop-3"));
        QCoreApplication::processEvents();
        QCOMPARE(test::missingGlyphs(sheet), QString());
        test::saveShot(sheet, "business-switcher-" + language, dataTexts(language));
        // Closes the sheet while its page and the server still exist, ahead of cleanup().
        sheet->reject();
    }

private:
    static void languages() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }

    static QStringList dataTexts(const QString& language) {
        const ShopWords w = wordsFor(language);
        return {w.shop,      w.cafe,  w.market,  w.address, w.owner,
                "dashboard", "inbox", "newSale", "store-0"};
    }

    // An owner's barbershop with a café and a supermarket besides; the tabs' own screens
    // are stand-ins named after their slots.
    OwnerHome* openHome(const QString& language, int width) {
        // The language comes first, because the tr("Owner") below and the widgets built later take
        // their texts from the language set at that moment.
        setAppLanguage(language);
        const ShopWords w = wordsFor(language);
        // Kept in a member because the home goes on asking it after this function has returned.
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::milliseconds(1500));
        test::setSignIn([](SignInState& s) { s.displayName = zamo::tr("Owner"); });
        server_->on("GET", "/shop",
                    FakeReply::json(200, QJsonObject{{"id", 1},
                                                     {"name", w.shop},
                                                     {"vertical", "barbershop"},
                                                     {"owner_name", w.owner}}));
        server_->on("GET", "/employees", FakeReply::json(200, QJsonArray{}));
        server_->on("GET", "/services", FakeReply::json(200, QJsonArray{}));
        // The answers follow the shape of each path: an array where a list is read, an object
        // where fields are read.
        for (const char* path : {"/inbox", "/accounts/unknown"})
            server_->on("GET", path, FakeReply::json(200, QJsonArray{}));
        for (const char* path : {"/inbox/hints", "/support/status", "/app/version"})
            server_->on("GET", path, FakeReply::json(200, QJsonObject{}));
        for (const char* path : {"/bookings/latest", "/orders/latest"})
            server_->on("GET", path, FakeReply::json(200, QJsonObject{{"latest_id", 0}}));
        server_->on("GET", "/notices/count", FakeReply::json(200, QJsonObject{{"unread", 2}}));
        // Shop 1 is the current one and matches the answer to /shop. The third has no address, so
        // the switcher is also pictured with an entry that lacks one.
        server_->on("GET", "/auth/owner/shops",
                    FakeReply::json(200, QJsonArray{QJsonObject{{"id", 1},
                                                                {"name", w.shop},
                                                                {"address", w.address},
                                                                {"vertical", "barbershop"},
                                                                {"current", true}},
                                                    QJsonObject{{"id", 2},
                                                                {"name", w.cafe},
                                                                {"address", w.address},
                                                                {"vertical", "cafe"},
                                                                {"current", false}},
                                                    QJsonObject{{"id", 3},
                                                                {"name", w.market},
                                                                {"vertical", "supermarket"},
                                                                {"current", false}}}));

        // All slots are filled before OwnerHome is created, so a tab or tile finds its builder
        // whenever the home asks for it.
        Screens& s = screens();
        s.tillLogin = [] { return new StandIn("tillLogin"); };
        s.dashboardTab = [](HomeContext&) { return new StandIn("dashboard"); };
        s.inboxTab = [](HomeContext&) { return new StandIn("inbox"); };
        s.newSaleTab = [](HomeContext&) { return new StandIn("newSale"); };
        s.todayTab = [](HomeContext&) { return new StandIn("today"); };
        s.storeTab = [](HomeContext&, int tab) {
            return new StandIn(QString("store-%1").arg(tab));
        };
        s.addBusinessWizard = [] { return new StandIn("wizard"); };
        s.businessSettings = [](HomeContext&) { return new StandIn("settings"); };
        s.supportRequests = [](HomeContext&) { return new StandIn("support"); };
        s.openAppearanceSheet = [](QWidget*) {};
        s.openNotifications = [](HomeContext&) -> QCoro::Task<QString> { co_return QString(); };
        for (const char* name :
             {"review", "staff", "services", "accounts", "schedule", "reports", "telegram",
              "expenses", "payroll", "customers", "bookings", "credit", "online", "tax"}) {
            const QString key = QString::fromLatin1(name);
            // The key is captured by value, since the loop variable is gone by the time the
            // builder runs. Each name has to be one that appSectionFromName() knows, because its
            // result is dereferenced at once.
            s.sections[*appSectionFromName(key)] = [key](HomeContext&) { return new StandIn(key); };
        }
        // These two sections have an opener that acts and returns nothing, in place of a builder
        // that returns a page.
        for (const char* name : {"smsPhone", "help"})
            s.sectionOpeners[*appSectionFromName(QString::fromLatin1(name))] = [](HomeContext&) {};

        nav_ = std::make_unique<Navigator>();
        nav_->resize(width, 720);
        auto* home = new OwnerHome;
        // The spy is attached before the page is pushed, so it is already listening if the push
        // starts the loading.
        QSignalSpy loaded(&home->events(), &HomeEvents::shopDataChanged);
        nav_->push(home);
        nav_->show();
        // Reports a timeout of 5 s as null instead of using QVERIFY, which returns without a value
        // and so does not fit a function that returns a pointer.
        if (!loaded.wait(5000)) return nullptr;
        QTest::qWait(50);  // the polls' first answers
        return home;
    }

    // Members are destroyed in reverse order, so here too the navigator goes before the server,
    // and the server before the sandbox.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<Navigator> nav_;
};

QTEST_MAIN(ScreenshotTest)
#include "screenshot_test.moc"
