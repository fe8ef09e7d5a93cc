// Renders the items' screens in Amharic and English for a person to look at (as PNG files in
// ZAMO_SCREENSHOT_DIR when it is set), against a scripted server: the item editor new and
// existing (details open, a price to check), the service dialog, the services section and the
// ready list. Each picture also passes the accessibility walk and the glyph check.
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "../till/panels_home.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "items/screens/item_details_editor.h"
#include "items/screens/item_editor_page.h"
#include "items/screens/ready_list_page.h"
#include "items/screens/service_editor.h"
#include "items/screens/services_tab.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"

using namespace zamo;
using test::FakeReply;

namespace {

// What the shop typed, in the language of the screen.
struct Words {
    // Each is data the shop would have entered, so it stays in one language while the app's own
    // labels change. storedItem uses details and hair together as the two halves of its one extra
    // detail.
    QString shampoo, care, hair, cut, shave, lineUp, extras, details, description;
};

// Any language but "am" gets the English words. Both lists fill Words by position, so a field
// added or moved in the struct must move in both; a mix-up would still compile, as they are all
// strings.
Words wordsFor(const QString& language) {
    if (language == QLatin1String("am"))
        return {"ሻምፑ",         "የፀጉር እንክብካቤ", "ፀጉር", "ፀጉር ቁርጥ",  "መላጨት",
                "የጠርዝ ማስተካከያ", "ተጨማሪ",        "ሽታ",  "ለደረቅ ፀጉር።"};
    return {"Shampoo", "Care products", "Hair",  "Haircut",      "Shave",
            "Line up", "Extras",        "Scent", "For dry hair."};
}

// Prices are in santim, so 22000 is 220 birr and the lowest offer of 18000 is 180 birr.
// editorExisting expects the details section to be open for this item, so keep specs filled.
QJsonObject storedItem(const Words& w) {
    return {{"id", 41},
            {"name", w.shampoo},
            {"price_santim", 22000},
            {"category", w.care},
            {"description", w.description},
            {"online", true},
            {"stock", 2},
            {"sale_mode", "offer"},
            {"min_offer_santim", 18000},
            {"needs_check", true},
            {"specs", QJsonObject{{"amount", 250.0},
                                  {"unit", "ml"},
                                  {"pack", 6},
                                  {"extra", QJsonArray{QJsonArray{w.details, w.hair}}}}}};
}

// The order matters: serviceDialog takes index 1, the one service that is inactive and has
// minutes. The other two are active, and the last is marked for a check.
QJsonArray servicesFor(const Words& w) {
    return {QJsonObject{{"id", 1},
                        {"name", w.cut},
                        {"category", w.hair},
                        {"price_santim", 15000},
                        {"active", true}},
            QJsonObject{{"id", 2},
                        {"name", w.shave},
                        {"category", w.hair},
                        {"price_santim", 8000},
                        {"active", false},
                        {"minutes", 35}},
            QJsonObject{{"id", 3},
                        {"name", w.lineUp},
                        {"category", w.extras},
                        {"price_santim", 5000},
                        {"active", true},
                        {"needs_check", true}}};
}

// readyList addresses rows by number, counted from 0 across the items: 0 is the haircut the shop
// already has, 1 the line up, 2 the hair gel, 3 the shiro. Adding or moving an item here shifts
// those numbers.
QJsonObject readyReply() {
    const auto item = [](const char* en, const char* am, qint64 price, bool have = false) {
        return QJsonObject{{"name_en", en},
                           {"name_am", QString::fromUtf8(am)},
                           {"price_santim", price},
                           {"have", have}};
    };
    QJsonObject gel = item("Hair gel", "የፀጉር ጄል", 18000);
    // Small has no price of its own, while Large has 30000, so both kinds of variant are drawn.
    // This has to be set before the return below, because the array there takes a copy of gel.
    gel["variants"] =
        QJsonArray{QJsonObject{{"en", "Small"}, {"am", "ትንሽ"}},
                   QJsonObject{{"en", "Large"}, {"am", "ትልቅ"}, {"price_santim", 30000}}};
    return {
        {"vertical", "barbershop"},
        {"lists", QJsonArray{"barbershop", "cafe", "supermarket"}},
        {"categories",
         QJsonArray{QJsonObject{{"key", "haircuts"},
                                {"en", "Haircuts"},
                                {"am", "የፀጉር ቁርጥ"},
                                {"fasting", false},
                                {"items", QJsonArray{item("Haircut", "ፀጉር ቁርጥ", 15000, true),
                                                     item("Line up", "የጠርዝ ማስተካከያ", 5000), gel}}},
                    QJsonObject{{"key", "food"},
                                {"en", "Fasting food"},
                                {"am", "የጾም ምግብ"},
                                {"fasting", true},
                                {"items", QJsonArray{item("Shiro", "ሽሮ", 12000)}}}}}};
}

}  // namespace

class ItemsScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any widget exists, so that every screen is laid out and checked for glyphs
    // with the app's own fonts and theme.
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
    }
    // Qt Test runs this before each row of each test, so the Amharic and English pictures both
    // start from a new device and a server without earlier replies.
    void init() {
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::milliseconds(1500));
    }
    // Runs after failed tests too. The page goes first, so that no widget is left alive when the
    // server it talks to is destroyed.
    void cleanup() {
        page_.reset();
        server_.reset();
    }

    void editorNew_data() { languages(); }
    void editorNew() {
        QFETCH(QString, language);
        setAppLanguage(language);
        // No item means a new one; the list holds the single category offered.
        show(new ItemEditorPage(std::nullopt, {wordsFor(language).care}), 620, 1500);
        shot(page_.get(), "item-editor-new-" + language);
    }

    void editorExisting_data() { languages(); }
    void editorExisting() {
        QFETCH(QString, language);
        setAppLanguage(language);
        auto* page = new ItemEditorPage(storedItem(wordsFor(language)), {});
        show(page, 620, 2100);
        // The picture is meant to show the open details, so a closed section fails here and no
        // picture is taken.
        QVERIFY(page->findChild<ItemDetailsEditor*>()->isOpen());
        shot(page_.get(), "item-editor-existing-" + language);
    }

    void serviceDialog_data() { languages(); }
    void serviceDialog() {
        QFETCH(QString, language);
        setAppLanguage(language);
        const Words w = wordsFor(language);
        auto* dialog = new ServiceDialog(servicesFor(w)[1].toObject(), {w.hair, w.extras});
        // A height of 0 makes show() use the dialog's own size hint.
        show(dialog, 460, 0);
        shot(dialog, "service-dialog-" + language);
    }

    void servicesTab_data() { languages(); }
    void servicesTab() {
        QFETCH(QString, language);
        setAppLanguage(language);
        // The reply is scripted before the tab is built, so its request finds an answer whenever
        // it is sent.
        server_->on("GET", "/services", FakeReply::json(200, servicesFor(wordsFor(language))));
        auto* tab = new ServicesTab(home_);
        QSignalSpy loaded(tab, &ServicesTab::loaded);
        show(tab, 560, 560);
        // Fails if the services have not loaded within 5 seconds, rather than saving a picture of
        // an empty tab.
        QVERIFY(loaded.wait(5000));
        QCoreApplication::processEvents();
        shot(tab, "services-tab-" + language);
    }

    void readyList_data() { languages(); }
    void readyList() {
        QFETCH(QString, language);
        setAppLanguage(language);
        server_->on("GET", "/catalog/ready", FakeReply::json(200, readyReply()));
        auto* page = new ReadyListPage;
        show(page, 620, 1100);
        // The rows come from the reply, so ticking and pricing them has to wait for it.
        QTRY_VERIFY(page->state().reply.has_value());
        page->setRowTicked(1, true);
        // Row 2 is the hair gel and variant 1 is Large. The price is typed as text in birr: "320"
        // replaces the listed 30000 santim, which is 300 birr.
        page->setVariantPrice(2, 1, "320");
        page->toggleOpenAll();
        QCoreApplication::processEvents();
        shot(page, "ready-list-" + language);
    }

private:
    // The rows shared by all the tests. The value also ends each picture's name, where shot()
    // reads it back.
    static void languages() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }
    // Takes ownership of the widget and deletes the one shown before. Callers may keep their raw
    // pointer until cleanup().
    void show(QWidget* widget, int width, int height) {
        page_.reset(widget);
        widget->resize(width, height ? height : widget->sizeHint().height());
        widget->show();
        QCoreApplication::processEvents();
    }
    // A failed glyph check returns from this helper only: the test is marked as failed and no
    // picture is saved, but the caller runs on. Keep shot() as the last step of a test.
    void shot(QWidget* widget, const QString& name) {
        QCOMPARE(test::missingGlyphs(widget), QString());
        // The part after the last dash is the language: "item-editor-new-am" gives "am". A name
        // that ends in anything else would get the English words.
        const Words w = wordsFor(name.section(u'-', -1));
        test::saveShot(widget, name,
                       {w.shampoo, w.care, w.hair, w.cut, w.shave, w.lineUp, w.extras, w.details,
                        w.description, "ml", "g", "Telebirr"});
    }

    // Members are destroyed from the last to the first, so the page goes before home_, the server
    // and the sandbox.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    test::PanelsHome home_;
    std::unique_ptr<QWidget> page_;
};

QTEST_MAIN(ItemsScreenshotTest)
#include "items_screenshot_test.moc"
