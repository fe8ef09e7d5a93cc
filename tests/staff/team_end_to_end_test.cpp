// The owner's team against the real local server and its demo business: a cashier added in the
// editor logs in at the till with the PIN shown once, a changed PIN refuses the old one, a
// person with sales deleted stays turned off in the list, and a paper is uploaded, opened and
// removed through the panel.
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "../till/panels_home.h"
#include "../till/shown_widgets.h"
#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/settings/settings_store.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/ui/choice_chips.h"
#include "items/screens/registration.h"
#include "staff/screens/team/staff_editor_page.h"
#include "staff/screens/team/staff_hub_page.h"
#include "staff/screens/team/staff_papers_panel.h"
#include "support/local_server_fixture.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"
#include "till/screens/registration.h"

using namespace zamo;
using test::shownChild;

// Drives the real pages inside a Navigator window while a local server answers their requests. For
// each test, init starts the server, signs the demo owner in and registers the screens, and
// cleanup undoes this in the opposite direction. The tests act through the pages and their
// dialogs, then check the outcome through personNamed and tillLogin, which ask the server directly
// and so don't depend on what a page believes. Steps that wait on the server use signal spies or
// retrying checks, because replies arrive through the event loop.
class TeamEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function. Settings are pointed at the sandbox file before
    // the session is reset and the owner signs in, so those steps already work with the temporary
    // file.
    void init() {
        sandbox_ = std::make_unique<test::SettingsSandbox>();
        SettingsStore::useFile(sandbox_->settingsFile());
        ApiSession::resetInstance();
        setAppLanguage("en");
        QVERIFY2(server_.start({.demo = true, .listen = true}), qPrintable(server_.error()));
        // The shop's id is kept because tillLogin has to send it with every login.
        shop_ = test::signInDemoOwner(server_, {.connectTill = false});
        Navigator::setTransitionsEnabled(false);
        registerItemsScreens();
        registerTillScreens();
        nav_ = std::make_unique<Navigator>();
        nav_->resize(700, 1200);
        nav_->show();
    }
    // The window goes first, while the server is still running. The screens registry and the file
    // picker are global, so both are emptied here or they would leak into the next test.
    void cleanup() {
        nav_.reset();
        server_.stop();
        screens() = Screens{};
        platform::setFilePicker(nullptr);
    }

    void aCashierAddedLogsInWithTheShownPin() {
        auto* editor = new StaffEditorPage(std::nullopt);
        nav_->push(editor);
        editor->findChild<QLineEdit*>("staffName")->setText("Lidya Tadesse");
        editor->findChild<SegmentedControl*>("staffRole")->segment(1)->click();
        // The spy exists before the save, so no emission can be missed.
        QSignalSpy done(editor, &StaffEditorPage::done);
        editor->saveEmployee();
        QDialog* dialog = nullptr;
        // The assignment sits inside the condition, so each retry looks again and the last hit
        // stays in dialog. No PIN was typed, so the one shown is not the test's own.
        QTRY_VERIFY_WITH_TIMEOUT((dialog = shownChild<QDialog>(nav_.get(), "newPinDialog")), 15000);
        // Read before the click that dismisses the dialog; the test needs this PIN again later, to
        // see it refused.
        const QString pin = dialog->findChild<QLabel*>("newPinValue")->text();
        QCOMPARE(pin.size(), 4);
        dialog->findChild<QPushButton*>("newPinWritten")->click();
        // wait counts only emissions made while it runs, so done has to arrive after the click has
        // returned.
        QVERIFY(done.wait(5000));

        const QJsonObject person = personNamed("Lidya Tadesse");
        QCOMPARE(person["role"].toString(), QString("cashier"));
        const qint64 id = person["id"].toInteger();
        QVERIFY(tillLogin(id, pin));

        // A new PIN from the editor: the old one no longer opens the till.
        auto* edit = new StaffEditorPage(person);
        nav_->push(edit);
        // Guarantees a PIN that differs from the current one: 7391 normally, 7392 if the current
        // one happens to be 7391. Otherwise the refusal below could fail by chance.
        const QString next = pin == "7391" ? "7392" : "7391";
        edit->findChild<QLineEdit*>("staffPin")->setText(next);
        QSignalSpy edited(edit, &StaffEditorPage::done);
        edit->saveEmployee();
        QVERIFY(edited.wait(15000));
        QVERIFY(!tillLogin(id, pin));
        QVERIFY(tillLogin(id, next));
    }

    void aPersonWithSalesIsTurnedOffAndStaysListed() {
        const QJsonObject yonas = personNamed("Yonas Bekele");
        auto* editor = new StaffEditorPage(yonas);
        nav_->push(editor);
        QSignalSpy done(editor, &StaffEditorPage::done);
        // This must return before the question is answered, since the test itself accepts the
        // dialog a few lines down; a blocking exec would hang here.
        editor->deleteEmployee();
        QDialog* ask = nullptr;
        QTRY_VERIFY((ask = shownChild<QDialog>(nav_.get(), "confirmDialog")));
        ask->accept();
        QVERIFY(done.wait(15000));
        QCOMPARE(test::barText(nav_.get()),
                 QString("Yonas Bekele has sales, so they were turned off and kept in reports"));
        const QJsonObject after = personNamed("Yonas Bekele");
        QCOMPARE(after["active"].toBool(), false);

        test::PanelsHome home;
        auto* hub = new StaffHubPage(home, "staff", [] {});
        QSignalSpy loaded(hub, &StaffHubPage::loaded);
        nav_->push(hub);
        QVERIFY(loaded.wait(15000));
        QCoreApplication::processEvents();
        // Rows are found by employee id, so id 4 would be staffRow4. The accessible name ends with
        // the row's state, which is why only its end is compared.
        const QString row = shownChild<QAbstractButton>(
                                hub, qPrintable(QString("staffRow%1").arg(yonas["id"].toInteger())))
                                ->accessibleName();
        QVERIFY2(row.endsWith("not working here"), qPrintable(row));
    }

    void aPaperIsUploadedOpenedAndRemoved() {
        // The directory is deleted when this goes out of scope, so it has to live until the upload
        // has read the file.
        QTemporaryDir dir;
        const QString path = dir.filePath("letter.pdf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n1 0 obj<</Type/Catalog>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
        // Closing flushes the bytes to disk before anything opens the path.
        file.close();
        // Stands in for the system's file dialog and answers at once with the file above. The
        // platform takes ownership.
        auto picker = std::make_unique<FakeFilePicker>();
        picker->answer = PickedFile{"letter.pdf", path};
        platform::setFilePicker(std::move(picker));

        const qint64 id = personNamed("Selam Tesfaye")["id"].toInteger();
        const QString base = QString("/employees/%1/documents").arg(id);
        auto* panel = new StaffPapersPanel(PapersBase{base, false});
        nav_->push(panel);
        QSignalSpy loaded(panel, &StaffPapersPanel::loaded);
        QVERIFY(loaded.wait(15000));
        QCOMPARE(panel->papers()->size(), 0);

        QSignalSpy changed(panel, &StaffPapersPanel::changed);
        panel->addStaffPaper("guarantor");
        QDialog* sheet = nullptr;
        QTRY_VERIFY((sheet = shownChild<QDialog>(nav_.get(), "paperSourceSheet")));
        shownChild<QAbstractButton>(sheet, "paperFromPdf")->click();
        QDialog* details = nullptr;
        QTRY_VERIFY((details = shownChild<QDialog>(nav_.get(), "paperDetailsDialog")));
        details->findChild<QLineEdit*>("paperNote")->setText("Alemayehu, 0911 45 67 89");
        details->accept();
        QVERIFY(changed.wait(15000));
        QCOMPARE(panel->papers()->size(), 1);
        const StaffPaper paper = panel->papers()->first();
        // A guarantor's paper carries no number, and the server lists it as null.
        QVERIFY(paper["number"].isNull());
        QCOMPARE(paper["note"].toString(), QString("Alemayehu, 0911 45 67 89"));

        // Its link opens the same file without a token.
        const QJsonValue link = test::wait(
            api().apiPost(base + "/" + QString::number(paper["id"].toInteger()) + "/link"));
        QVERIFY(link["url"].toString().startsWith("/files/"));

        panel->removeStaffPaper(paper);
        QDialog* ask = nullptr;
        QTRY_VERIFY((ask = shownChild<QDialog>(nav_.get(), "confirmDialog")));
        ask->accept();
        // The same spy serves the upload and the removal, because wait looks for a new emission
        // and ignores earlier ones.
        QVERIFY(changed.wait(15000));
        QCOMPARE(panel->papers()->size(), 0);
    }

private:
    // Fetches the list anew on each call, so it shows the server's current state. The first exact
    // match wins; without one the object is empty and its id reads as 0.
    QJsonObject personNamed(const QString& name) {
        for (const QJsonValue& v : test::wait(api().apiGet("/employees")).toArray())
            if (v.toObject()["name"].toString() == name) return v.toObject();
        return {};
    }
    // Every ApiError counts as a refusal, as does a reply without a token. The tests therefore
    // pair a false result with a successful login for the same person.
    bool tillLogin(qint64 id, const QString& pin) {
        try {
            const QJsonValue reply = test::wait(
                api().apiPost("/auth/staff/login",
                              QJsonObject{{"shop_id", shop_}, {"employee_id", id}, {"pin", pin}}));
            return !reply["token"].toString().isEmpty();
        } catch (const ApiError&) {
            return false;
        }
    }

    // Members are destroyed in reverse order, so the sandbox outlives the server and the window.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    test::LocalServerFixture server_;
    std::unique_ptr<Navigator> nav_;
    qint64 shop_ = 0;
};

QTEST_MAIN(TeamEndToEndTest)
#include "team_end_to_end_test.moc"
