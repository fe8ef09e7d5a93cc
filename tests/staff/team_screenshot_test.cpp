// Renders the team's screens in Amharic and English for a person to look at (as PNG files in
// ZAMO_SCREENSHOT_DIR when it is set), against a scripted server: the hub on each of its tabs,
// the editor adding and editing, the PIN shown once, the papers empty and full, and the
// feedback sheet. Each picture also passes the accessibility walk and the glyph check.
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "../till/panels_home.h"
#include "../till/shown_widgets.h"
#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"
#include "core/shell/home/section_page.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "items/screens/registration.h"
#include "staff/screens/team/staff_editor_page.h"
#include "staff/screens/team/staff_feedback_panel.h"
#include "staff/screens/team/staff_hub_page.h"
#include "staff/screens/team/staff_papers_panel.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"
#include "support/settings_sandbox.h"
#include "till/screens/registration.h"

using namespace zamo;
using test::FakeReply;
using test::shownChild;

namespace {

// What the shop typed, in the language of the screen.
struct Words {
    // Callers pick names by position: 0 and 1 are the active barber and cashier, while 2 is both
    // the inactive barber and the new person in the add and PIN pictures.
    QStringList people;
    QStringList items;
    QString category;
    QString holder;
    // Notes 0 and 1 go on the two papers, note 2 on a review.
    QStringList notes;
};

// Any language other than "am" falls back to English. Both branches must keep the same number of
// entries in each list, because the builders below index them without checking.
Words wordsFor(const QString& language) {
    if (language == QLatin1String("am"))
        return {{"ዮናስ በቀለ", "ሰላም ተስፋዬ", "ሐና ግርማ"},
                {"የወንዶች ፀጉር ቆረጣ", "ጺም ማስተካከል"},
                "ፀጉር",
                "አበበ ከበደ",
                {"የፊት ገጽ", "አለማየሁ በቀለ፣ 0911 45 67 89", "ደንበኞች በስምዎ ይጠይቃሉ"}};
    return {{"Yonas Bekele", "Selam Tesfaye", "Hanna Girma"},
            {"Men's haircut", "Beard trim"},
            "Hair",
            "Abebe Kebede",
            {"front side", "Alemayehu Bekele, 0911 45 67 89", "Customers ask for you by name"}};
}

// The first person must keep id 4: the editor is opened on entry 0, and script() answers papers
// and reviews only under /employees/4. The three entries differ in role, commission, phone and
// active state so that one list shows several kinds of row.
QJsonArray staffFor(const Words& w) {
    return {QJsonObject{{"id", 4},
                        {"name", w.people[0]},
                        {"role", "barber"},
                        {"commission_pct", 30},
                        {"active", true},
                        {"phone", "0911223344"}},
            QJsonObject{{"id", 5}, {"name", w.people[1]}, {"role", "cashier"}, {"active", true}},
            QJsonObject{{"id", 6},
                        {"name", w.people[2]},
                        {"role", "barber"},
                        {"commission_pct", 0},
                        {"active", false}}};
}

// One paper is an image with a number, the other a PDF whose number is null, so the full picture
// covers both forms.
QJsonArray papersFor(const Words& w) {
    return {QJsonObject{{"id", 1},
                        {"kind", "kebele_id"},
                        {"number", "AA-0412-7781"},
                        {"note", w.notes[0]},
                        {"mime", "image/png"},
                        {"uploaded_at", "2025-12-11T09:30:00"}},
            QJsonObject{{"id", 2},
                        {"kind", "guarantor"},
                        {"number", QJsonValue()},
                        {"note", w.notes[1]},
                        {"mime", "application/pdf"},
                        {"uploaded_at", "2025-12-11T09:32:00"}}};
}

}  // namespace

class TeamScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
        // With transitions on, a picture taken soon after a push could catch the page still
        // moving.
        Navigator::setTransitionsEnabled(false);
    }
    // Qt Test runs this before each data row, so every picture starts from a new device, server
    // and sign-in. The server has to exist before signInOwner, which is handed a reference to it.
    void init() {
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::milliseconds(1500));
        registerItemsScreens();
        registerTillScreens();
    }
    // The navigator goes first, so its pages are gone before the server they load from. Resetting
    // screens() drops what init() registered, and the next row registers it again.
    void cleanup() {
        nav_.reset();
        server_.reset();
        screens() = Screens{};
    }

    // Two languages by three tabs give six rows, named like "am staff".
    void hub_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("tab");
        for (const char* language : {"am", "en"})
            for (const char* tab : {"staff", "services", "payments"})
                QTest::newRow(qPrintable(QString("%1 %2").arg(language, tab))) << language << tab;
    }
    void hub() {
        QFETCH(QString, language);
        QFETCH(QString, tab);
        script(language, true);
        // The language is set before the page and its title are built. show() sets it again, but
        // by then the title passed to it has already been translated.
        setAppLanguage(language);
        auto* hub = new StaffHubPage(home_, tab, [] {});
        QSignalSpy loaded(hub, &StaffHubPage::loaded);
        show(new SectionPage(zamo::tr("Staff & {items}", {{"items", itemsWord()}}), hub), language);
        // wait() counts only emissions that come after it starts. Running the event loop between
        // show() and this line could let the signal pass early, and the wait would then time out
        // after 5 seconds.
        QVERIFY(loaded.wait(5000));
        QCoreApplication::processEvents();
        shot(nav_.get(), "staff-hub-" + tab + "-" + language);
    }

    void editor_data() { languages(); }
    // Opens the active barber with id 4, the one person who has scripted papers and reviews.
    void editor() {
        QFETCH(QString, language);
        script(language, true);
        const Words w = wordsFor(language);
        openEditor(staffFor(w)[0].toObject(), language);
        shot(nav_.get(), "staff-editor-edit-" + language);
    }

    void editorAdd_data() { languages(); }
    void editorAdd() {
        QFETCH(QString, language);
        script(language, true);
        // No person means the editor adds a new one. The name is typed in afterwards so that the
        // picture shows a form in use.
        StaffEditorPage* editor = openEditor(std::nullopt, language);
        editor->findChild<QLineEdit*>("staffName")->setText(wordsFor(language).people[2]);
        QCoreApplication::processEvents();
        shot(nav_.get(), "staff-editor-add-" + language);
    }

    void pin_data() { languages(); }
    void pin() {
        QFETCH(QString, language);
        script(language, true);
        StaffEditorPage* editor = openEditor(std::nullopt, language);
        newPinDialog(editor, wordsFor(language).people[2], "5820");
        QDialog* dialog = nullptr;
        // The macro evaluates its expression again and again until it holds or the time runs out,
        // so each try looks the dialog up afresh and the pointer is set once it is on screen.
        QTRY_VERIFY((dialog = shownChild<QDialog>(nav_.get(), "newPinDialog")));
        QCoreApplication::processEvents();
        shot(dialog, "staff-pin-" + language);
        dialog->accept();
    }

    void papers_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("full");
        for (const char* language : {"am", "en"}) {
            QTest::newRow(qPrintable(QString("%1 empty").arg(language))) << language << false;
            QTest::newRow(qPrintable(QString("%1 full").arg(language))) << language << true;
        }
    }
    // The panel stands alone here, without the editor around it. Its path must equal the documents
    // route in script(), where the "full" flag chooses between two papers and an empty list.
    void papers() {
        QFETCH(QString, language);
        QFETCH(bool, full);
        script(language, full);
        setAppLanguage(language);
        auto* panel = new StaffPapersPanel(PapersBase{"/employees/4/documents", false});
        QSignalSpy loaded(panel, &StaffPapersPanel::loaded);
        auto* page = new QWidget;
        auto* box = new QVBoxLayout(page);
        box->setContentsMargins(20, 16, 20, 16);
        box->addWidget(panel);
        // The stretch takes the spare height of the 1000 pixel window, so the panel stays at the
        // top.
        box->addStretch();
        show(page, language);
        QVERIFY(loaded.wait(5000));
        QCoreApplication::processEvents();
        shot(nav_.get(), QString("staff-papers-%1-%2").arg(full ? "full" : "empty", language));
    }

    void feedback_data() { languages(); }
    // The sheet is a dialog, so it gets a bare navigator as its parent instead of a page pushed by
    // show(). open() returns at once, unlike exec(), which leaves the test free to take the
    // picture and then close the sheet.
    void feedback() {
        QFETCH(QString, language);
        script(language, true);
        const Words w = wordsFor(language);
        setAppLanguage(language);
        nav_ = std::make_unique<Navigator>();
        nav_->resize(600, 700);
        nav_->show();
        auto* sheet = new FeedbackSheet(w.people[0], nav_.get());
        sheet->chooseStars(4);
        sheet->open();
        QCoreApplication::processEvents();
        shot(sheet, "staff-feedback-" + language);
        sheet->accept();
    }

private:
    // Must run before a page is shown, since pages may ask for their data as soon as they appear.
    // Scripting a route again replaces its earlier reply. Only the documents reply depends on
    // "full".
    void script(const QString& language, bool full) {
        const Words w = wordsFor(language);
        server_->on("GET", "/employees", FakeReply::json(200, staffFor(w)));
        // Prices are in santim, a hundredth of a birr: 25000 is 250 birr and 10000 is 100 birr.
        // Only the second service carries needs_check, so the tab shows a row with the flag and
        // one without.
        server_->on("GET", "/services",
                    FakeReply::json(200, QJsonArray{QJsonObject{{"id", 1},
                                                                {"name", w.items[0]},
                                                                {"price_santim", 25000},
                                                                {"category", w.category},
                                                                {"active", true}},
                                                    QJsonObject{{"id", 2},
                                                                {"name", w.items[1]},
                                                                {"price_santim", 10000},
                                                                {"category", w.category},
                                                                {"active", true},
                                                                {"needs_check", true}}}));
        server_->on("GET", "/accounts",
                    FakeReply::json(200, QJsonArray{QJsonObject{{"id", 1},
                                                                {"provider", "telebirr"},
                                                                {"holder_name", w.holder},
                                                                {"last4", "3344"},
                                                                {"active", true}}}));
        server_->on(
            "GET", "/employees/4/documents",
            FakeReply::json(200, QJsonObject{{"documents", full ? papersFor(w) : QJsonArray{}}}));
        // Counted back from the current time, so the reviews are a day old whenever the test runs.
        const QString yesterday = QDateTime::currentDateTimeUtc().addDays(-1).toString(Qt::ISODate);
        server_->on(
            "GET", "/employees/4/reviews",
            FakeReply::json(
                200,
                QJsonArray{
                    QJsonObject{{"stars", 5}, {"note", w.notes[2]}, {"created_at", yesterday}},
                    QJsonObject{{"stars", 4}, {"note", QJsonValue()}, {"created_at", yesterday}}}));
    }

    // Replacing nav_ destroys the previous navigator. A spy on the page's loading has to be in
    // place before this call or be paired with a check of what has already loaded.
    void show(QWidget* page, const QString& language) {
        setAppLanguage(language);
        nav_ = std::make_unique<Navigator>();
        nav_->resize(600, 1000);
        nav_->show();
        nav_->push(page);
    }

    // Returns the editor once the panels it holds have their data. Without a papers or feedback
    // panel findChild gives null and that wait is skipped.
    StaffEditorPage* openEditor(std::optional<QJsonObject> person, const QString& language) {
        setAppLanguage(language);
        auto* editor = new StaffEditorPage(std::move(person));
        auto* section = new SectionPage(editor->title(), editor);
        for (QWidget* action : editor->barActions()) section->addBarAction(action);
        show(section, language);
        if (auto* papers = editor->findChild<StaffPapersPanel*>()) {
            QSignalSpy loaded(papers, &StaffPapersPanel::loaded);
            // The papers may have arrived before the spy existed, and waiting for a second signal
            // would time out, so the data is checked first. QVERIFY expands to a bare return,
            // which a function returning a pointer cannot contain; the lambda gives it a void
            // function to leave.
            if (!papers->papers()) [&] { QVERIFY(loaded.wait(5000)); }();
        }
        if (auto* feedback = editor->findChild<StaffFeedbackPanel*>()) {
            QSignalSpy loaded(feedback, &StaffFeedbackPanel::loaded);
            // The check matters even more here, because the wait for the papers runs the event
            // loop and the reviews can arrive during it.
            if (!feedback->reviews()) [&] { QVERIFY(loaded.wait(5000)); }();
        }
        // The window grows to 1500 pixels to give the long form more room in the picture.
        nav_->resize(600, 1500);
        QCoreApplication::processEvents();
        return editor;
    }

    // Shared by the data functions of the tests that vary only by language. It is not a slot, so
    // Qt Test does not run it as a test.
    static void languages() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }

    // The name must end in "-" and the language: "staff-editor-add-am" gives "am", which selects
    // the sample words. A failed check leaves only this function, so the calling test still runs
    // its remaining lines.
    void shot(QWidget* widget, const QString& name) {
        QVERIFY(widget);
        const QString language = name.section(u'-', -1);
        QCOMPARE(test::missingGlyphs(widget), QString());
        const Words w = wordsFor(language);
        test::saveShot(widget, name,
                       w.people + w.items + w.notes +
                           QStringList{w.category, w.holder, "AA-0412-7781", "0911223344", "5820"});
    }

    // Members are destroyed in reverse order, so the navigator would go before the server and the
    // server before the sandbox.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<Navigator> nav_;
    test::PanelsHome home_;
};

QTEST_MAIN(TeamScreenshotTest)
#include "team_screenshot_test.moc"
