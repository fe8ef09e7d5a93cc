// The staff hub, the editor, the papers and the feedback against a scripted server: the hub's
// three loads changing all its lists or none, the editor's saves for a new and an existing
// person (the PIN shown once, the photo sent under the new id, the reloads after a save and
// none after leaving), the delete's outcome, the papers' routes for the owner and the console,
// their refusal during a support visit and the add buttons while an upload runs, and the
// feedback sent with five stars unless chosen otherwise.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "../till/panels_home.h"
#include "../till/shown_widgets.h"
#include "core/api/api_error.h"
#include "core/i18n/translate.h"
#include "core/photos/photo_crop_page.h"
#include "core/platform/platform.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/ui/choice_chips.h"
#include "core/ui/message_bar.h"
#include "items/screens/registration.h"
#include "items/screens/services_tab.h"
#include "staff/screens/registration.h"
#include "staff/screens/team/staff_editor_page.h"
#include "staff/screens/team/staff_feedback_panel.h"
#include "staff/screens/team/staff_hub_page.h"
#include "staff/screens/team/staff_papers_panel.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"
#include "till/screens/registration.h"
#include "till/screens/review/payment_accounts_tab.h"

using namespace zamo;
using test::barText;
using test::FakeReply;
using test::shownChild;

namespace {

// The second person is inactive and has neither phone nor commission, so the hub has to cope with
// missing fields. Id 4 is the one used in the scripted routes below.
const QJsonArray kStaff{
    QJsonObject{{"id", 4},
                {"name", "Yonas"},
                {"role", "barber"},
                {"commission_pct", 30},
                {"active", true},
                {"phone", "0911"}},
    QJsonObject{{"id", 5}, {"name", "Selam"}, {"role", "cashier"}, {"active", false}}};
const QJsonArray kItems{QJsonObject{{"id", 1},
                                    {"name", "Haircut"},
                                    {"price_santim", 15000},
                                    {"active", true},
                                    {"category", "Hair"}}};
const QJsonArray kAccounts{QJsonObject{{"id", 1},
                                       {"provider", "telebirr"},
                                       {"holder_name", "Abebe"},
                                       {"last4", "3344"},
                                       {"active", true}},
                           QJsonObject{{"id", 2},
                                       {"provider", "cbe"},
                                       {"holder_name", "Old"},
                                       {"last4", "0001"},
                                       {"active", false}}};

// Wider than high and smaller than the crop's result, so the photo test can tell that the picture
// was really cut to a square and scaled.
QByteArray png() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

class TeamScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The replies are scripted before any page exists, because the pages load by themselves. They
    // are defaults: a test that calls on() again for the same route gets its own reply from then
    // on. Nothing here may leave a request in the server's record, since the hub test compares the
    // whole record without clearing it first.
    void init() {
        setAppLanguage("en");
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::milliseconds(1500));
        registerItemsScreens();
        registerTillScreens();
        server_->on("GET", "/employees", FakeReply::json(200, kStaff));
        server_->on("GET", "/services", FakeReply::json(200, kItems));
        server_->on("GET", "/accounts", FakeReply::json(200, kAccounts));
        server_->on("GET", "/employees/4/reviews", FakeReply::json(200, QJsonArray{}));
        server_->on("GET", "/employees/4/documents",
                    FakeReply::json(200, QJsonObject{{"documents", QJsonArray{}}}));
        nav_ = std::make_unique<Navigator>();
        nav_->resize(700, 900);
        nav_->show();
        // Without animations a pushed page is in place at once, and the tests can look for its
        // widgets after a turn of the event loop.
        Navigator::setTransitionsEnabled(false);
        auto picker = std::make_unique<FakeImagePicker>();
        // The platform takes ownership of the picker, so the plain pointer is taken before the
        // move. It serves only to set the answer, and is valid until cleanup() installs another
        // picker.
        picker_ = picker.get();
        platform::setImagePicker(std::move(picker));
        auto files = std::make_unique<FakeFilePicker>();
        files_ = files.get();
        platform::setFilePicker(std::move(files));
    }
    void cleanup() {
        // The pages go first, while the server they talk to still exists. The registered screens
        // and the pickers are global and outlive this object's tests, so they are put back to
        // empty, or the next test would start with them.
        nav_.reset();
        server_.reset();
        screens() = Screens{};
        platform::setImagePicker(nullptr);
        platform::setFilePicker(nullptr);
    }

    void theHubShowsThreeListsOnTheOpenersTab() {
        // Opened on the last tab on purpose: the staff and the items must be loaded as well,
        // although their tabs are not showing.
        StaffHubPage* hub = openHub("payments");
        QCOMPARE(hub->currentTab(), QString("payments"));
        QCOMPARE(hub->staff().size(), 2);
        QCOMPARE(hub->setup().items.size(), 1);
        QCOMPARE(hub->setup().accounts.size(), 1);  // the inactive account is not listed
        QVERIFY(shownChild<QWidget>(hub, "accountRow"));
        // The three loads, in order, once; the tabs load nothing of their own.
        QStringList paths;
        for (const test::RecordedRequest& r : server_->requests()) paths << r.path;
        QCOMPARE(paths, (QStringList{"/employees", "/services", "/accounts"}));
        // Changing the tab only shows lists the hub already has, so the record still holds three
        // requests at the end.
        hub->chooseTab("staff");
        QVERIFY(shownChild<QAbstractButton>(hub, "staffRow5"));
        QCOMPARE(shownChild<QAbstractButton>(hub, "staffRow5")->accessibleName(),
                 QString("Selam, Cashier · not working here"));
        QCOMPARE(server_->requests().size(), 3);
    }

    void aFailedLoadChangesNoList() {
        StaffHubPage* hub = openHub("staff");
        // The staff reply succeeds with an empty list and only the accounts fail. The hub must
        // still show two people, which proves that it waits for all three replies before it
        // changes any list.
        server_->on("GET", "/employees", FakeReply::json(200, QJsonArray{}));
        server_->on("GET", "/accounts", FakeReply::json(500, QJsonObject{{"detail", "Down"}}));
        QSignalSpy loaded(hub, &StaffHubPage::loaded);
        hub->loadTeamSetup();
        // The signal comes after a failed load too, which gives the test something to wait for.
        QVERIFY(loaded.wait(5000));
        QCOMPARE(hub->staff().size(), 2);
        QCOMPARE(hub->setup().items.size(), 1);
        QCOMPARE(barText(hub), QString("Down"));
    }

    // A new cashier: the PIN is shown once, the photo goes under the id of the reply, then the
    // hub reloads and after it the shell's shop data.
    void addingAPersonShowsThePinThenReloads() {
        int homeReloads = 0;
        StaffHubPage* hub = openHub("staff", &homeReloads);
        picker_->answer = {PickedImage{"face.png", png()}};
        // Id 9 is not in the scripted staff list, so the photo's path can only have been built
        // from this reply.
        server_->on("POST", "/employees",
                    FakeReply::json(200, QJsonObject{{"id", 9}, {"pin", "5820"}}));
        server_->on("POST", "/employees/9/photo", FakeReply::json(200, QJsonObject{{"id", 9}}));
        shownChild<QPushButton>(hub, "staffAdd")->click();
        StaffEditorPage* editor = nullptr;
        // The page may appear some turns of the event loop after the click. The assignment sits
        // inside the condition so that every retry searches again.
        QTRY_VERIFY((editor = nav_->findChild<StaffEditorPage*>()));
        QCOMPARE(editor->title(), QString("Add staff"));

        editor->pickEmployeePhoto();
        QPushButton* use = nullptr;
        QTRY_VERIFY((use = nav_->findChild<QPushButton*>("photoCropUse")));
        // Being found is not enough: the button has to be visible and enabled before the click, or
        // the click would do nothing.
        QTRY_VERIFY(use->isVisible() && use->isEnabled());
        use->click();
        QTRY_VERIFY(!editor->pickedPhoto().isEmpty());
        // The picked 40 by 30 picture comes back from the crop page as a square of 512 by 512.
        QCOMPARE(QImage::fromData(editor->pickedPhoto()).size(), QSize(512, 512));

        editor->findChild<QLineEdit*>("staffName")->setText("  Lidya ");
        // A commission is typed first and the role changed to cashier afterwards. The field then
        // disappears, and the body checked below must hold 0, not the 45 left in it.
        editor->findChild<QLineEdit*>("staffCommission")->setText("45");
        editor->findChild<SegmentedControl*>("staffRole")->segment(1)->click();
        QVERIFY(editor->findChild<QLineEdit*>("staffCommission")->isHidden() ||
                !editor->findChild<QLineEdit*>("staffCommission")->isVisibleTo(editor));
        server_->clearRequests();
        const QByteArray photo = editor->pickedPhoto();
        shownChild<QPushButton>(editor, "staffSave")->click();
        QDialog* pin = nullptr;
        QTRY_VERIFY((pin = nav_->findChild<QDialog*>("newPinDialog")));
        QTRY_VERIFY(pin->isVisible());
        QCOMPARE(pin->findChild<QLabel*>("newPinTitle")->text(), QString("PIN for Lidya"));
        QCOMPARE(pin->findChild<QLabel*>("newPinValue")->text(), QString("5820"));
        // By the time the PIN is visible both requests are out, the person first and then the
        // photo, which needs the new id.
        const QList<test::RecordedRequest> sent = server_->requests();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].path, QString("/employees"));
        // The whole object is compared, so an extra key would fail as well. A blank phone goes out
        // as null for a new person, while an edit sends "".
        QCOMPARE(sent[0].json().toObject(), (QJsonObject{{"name", "Lidya"},
                                                         {"phone", QJsonValue()},
                                                         {"role", "cashier"},
                                                         {"commission_pct", 0}}));
        // The header holds the editor's own key, by which the server can tell a repeated save from
        // a second person.
        QCOMPARE(sent[0].header("Idempotency-Key"), editor->idempotencyKey());
        QCOMPARE(sent[1].path, QString("/employees/9/photo"));
        QCOMPARE(QByteArray::fromBase64(sent[1].json()["image_base64"].toString().toLatin1()),
                 photo);
        QCOMPARE(homeReloads, 0);  // nothing reloads while the PIN is on screen
        pin->findChild<QPushButton*>("newPinWritten")->click();
        // The shell's reload comes last, so once it has been counted the hub's own load is over
        // and can be checked without waiting.
        QTRY_COMPARE(homeReloads, 1);
        QCOMPARE(server_->count("GET", "/employees"), 1);
        QCOMPARE(nav_->findChild<StaffEditorPage*>(), nullptr);
    }

    void leavingTheEditorReloadsNothing() {
        int homeReloads = 0;
        StaffHubPage* hub = openHub("staff", &homeReloads);
        shownChild<QAbstractButton>(hub, "staffRow4")->click();
        StaffEditorPage* editor = nullptr;
        QTRY_VERIFY((editor = nav_->findChild<StaffEditorPage*>()));
        QCOMPARE(editor->title(), QString("Edit Yonas"));
        // Cleared once the editor is open, so that the loads made on the way here do not count.
        server_->clearRequests();
        nav_->pop();
        QTRY_COMPARE(nav_->findChild<StaffEditorPage*>(), nullptr);
        // Gives a reload that was only queued the chance to run; without this turn the zero counts
        // below could pass too early.
        QCoreApplication::processEvents();
        QCOMPARE(server_->count("GET", "/employees"), 0);
        QCOMPARE(homeReloads, 0);
    }

    // Editing sends no role and no PIN when none was typed; a refusal keeps the editor open
    // and clears the busy state.
    void editingSendsTheChangesAndARefusalStays() {
        StaffEditorPage* editor = openEditor(kStaff[0].toObject());
        // The person has a phone, and a field with only a space clears it: the body must hold ""
        // and not leave the key out.
        editor->findChild<QLineEdit*>("staffPhone")->setText(" ");
        server_->on("PATCH", "/employees/4",
                    FakeReply::json(409, QJsonObject{{"detail", "PIN taken"}}));
        QSignalSpy done(editor, &StaffEditorPage::done);
        // Runs the save to its end, so the checks below see the editor after the refusal and not
        // in the middle of the request.
        test::wait(editor->saveEmployee());
        // Finishing is announced only on success. A done signal here would close the editor and
        // lose what was typed.
        QCOMPARE(done.count(), 0);
        QVERIFY(!editor->isSaving());
        QVERIFY(shownChild<QPushButton>(editor, "staffSave")->isEnabled());
        QCOMPARE(barText(editor), QString("PIN taken"));
        // Compared as a whole, so a role or a new_pin that slipped in would fail. The scripted
        // person has no staff_app, and true is what the editor sends in that case.
        QCOMPARE(server_->requests().last().json().toObject(), (QJsonObject{{"name", "Yonas"},
                                                                            {"phone", ""},
                                                                            {"commission_pct", 30},
                                                                            {"active", true},
                                                                            {"staff_app", true}}));
    }

    void aBadPinIsRefusedBeforeSending() {
        StaffEditorPage* editor = openEditor(kStaff[0].toObject());
        QLineEdit* pin = editor->findChild<QLineEdit*>("staffPin");
        QCOMPARE(pin->echoMode(), QLineEdit::Password);
        // Real key presses, so the field's own length limit is put to the test.
        QTest::keyClicks(pin, "12345");
        QCOMPARE(pin->text(), QString("1234"));  // no fifth character
        // Three digits, not an empty field: an empty PIN means no change, as in the edit above,
        // and would be sent without complaint.
        pin->setText("123");
        server_->clearRequests();
        test::wait(editor->saveEmployee());
        QCOMPARE(barText(editor), QString("PIN must be 4 digits"));
        QCOMPARE(server_->requests().size(), 0);
    }

    // The status is 200 in both rows; only the deleted flag in the reply decides which sentence is
    // shown.
    void aDeleteSaysWhatHappened_data() {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("bar");
        QTest::newRow("gone") << true << "Yonas was deleted";
        QTest::newRow("turned off")
            << false << "Yonas has sales, so they were turned off and kept in reports";
    }
    void aDeleteSaysWhatHappened() {
        QFETCH(bool, deleted);
        QFETCH(QString, bar);
        StaffEditorPage* editor = openEditor(kStaff[0].toObject());
        server_->on("DELETE", "/employees/4",
                    FakeReply::json(200, QJsonObject{{"deleted", deleted}}));
        QSignalSpy done(editor, &StaffEditorPage::done);
        editor->deleteEmployee();
        QDialog* ask = nullptr;
        QTRY_VERIFY((ask = shownChild<QDialog>(nav_.get(), "confirmDialog")));
        // Nothing is sent until the question is answered, so the test accepts the dialog before it
        // waits for done.
        ask->accept();
        QVERIFY(done.wait(5000));
        QCOMPARE(barText(nav_.get()), bar);
    }

    // The papers panel only for the owner outside a support visit; the feedback for everyone.
    void thePanelsOfAnExistingPerson_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("visit");
        QTest::addColumn<bool>("papers");
        QTest::newRow("owner") << "owner" << false << true;
        QTest::newRow("support visit") << "owner" << true << false;
        QTest::newRow("cashier") << "cashier" << false << false;
    }
    void thePanelsOfAnExistingPerson() {
        QFETCH(QString, role);
        QFETCH(bool, visit);
        QFETCH(bool, papers);
        // Set before the editor is built, because the panels are looked for as soon as it is open.
        test::setSignIn([&](SignInState& s) {
            s.role = role;
            // The role stays owner during a support visit, so a check of the role alone would
            // still show the papers.
            if (visit) s.supportGrant = QJsonObject{{"code", "S-1"}};
        });
        StaffEditorPage* editor = openEditor(kStaff[0].toObject());
        // findChild also finds hidden widgets, so a panel that was built and then merely hidden
        // would fail here.
        QCOMPARE(editor->findChild<StaffPapersPanel*>() != nullptr, papers);
        QVERIFY(editor->findChild<StaffFeedbackPanel*>());
        // A new person has no id yet, so there is nothing to load feedback for. The search starts
        // at the new editor, and the panel of the one opened before does not count.
        QVERIFY(!openEditor(std::nullopt)->findChild<StaffFeedbackPanel*>());
    }

    void papersGoToTheirOwnersOrTheConsole() {
        // The flag beside the path picks whose token is sent: false gives the shop's, true the
        // operator's.
        StaffPapersPanel owner(PapersBase{"/employees/4/documents", false});
        // The spy can only be attached once the constructor has returned, so this relies on the
        // first load ending later, in the event loop.
        QSignalSpy ownerLoaded(&owner, &StaffPapersPanel::loaded);
        QVERIFY(ownerLoaded.wait(5000));
        QCOMPARE(server_->requests().last().path, QString("/employees/4/documents"));
        QCOMPARE(server_->requests().last().header("Authorization"), QByteArray("Bearer t"));

        api().signInOperator("op", std::nullopt);
        const QJsonArray one{QJsonObject{{"id", 3},
                                         {"kind", "kebele_id"},
                                         {"mime", "image/png"},
                                         {"uploaded_at", "2026-01-02T10:00:00"},
                                         {"number", QJsonValue()},
                                         {"note", QJsonValue()}}};
        server_->on("GET", "/admin/api/agents/7/documents",
                    FakeReply::json(200, QJsonObject{{"documents", one}}));
        server_->on("GET", "/admin/api/agents/7/documents/3/file", FakeReply::raw(200, png()));
        auto* console = new StaffPapersPanel(PapersBase{"/admin/api/agents/7/documents", true});
        nav_->push(console);
        QSignalSpy consoleLoaded(console, &StaffPapersPanel::loaded);
        QVERIFY(consoleLoaded.wait(5000));
        QCOMPARE(console->papers()->size(), 1);
        QCOMPARE(server_->requests().last().header("Authorization"), QByteArray("Bearer op"));
        server_->clearRequests();
        console->openStaffPaper(one[0].toObject());
        QTRY_COMPARE(server_->count("GET", "/admin/api/agents/7/documents/3/file"), 1);
        // The file is fetched with the operator's token as well, not only the list.
        QCOMPARE(server_->requests().last().header("Authorization"), QByteArray("Bearer op"));
    }

    void papersAreRefusedDuringASupportVisit() {
        test::setSignIn([](SignInState& s) { s.supportGrant = QJsonObject{{"code", "S-1"}}; });
        server_->clearRequests();
        // Starts as false, so the test also fails when nothing is thrown at all.
        bool refused = false;
        try {
            test::wait(papersRequest(PapersBase{"/employees/4/documents", false}, "GET",
                                     "/employees/4/documents"));
        } catch (const ApiError& e) {
            refused = e.status == 403;
        }
        QVERIFY(refused);
        // The 403 is made on the device: the server never hears of the request.
        QCOMPARE(server_->requests().size(), 0);
    }

    // A guarantor paper from a PDF: no number is asked and "" is sent; while it uploads every
    // add button waits; a PDF over the cap is refused before it is read.
    void addingAGuarantorPaper() {
        QTemporaryDir dir;
        const QString path = dir.filePath("paper.pdf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 test");
        // Closed before the panel gets the path, so that the bytes are on disk when it reads them.
        file.close();
        files_->answer = PickedFile{"paper.pdf", path};
        auto* panel = new StaffPapersPanel(PapersBase{"/employees/4/documents", false});
        nav_->push(panel);
        QSignalSpy loaded(panel, &StaffPapersPanel::loaded);
        QVERIFY(loaded.wait(5000));
        QCOMPARE(panel->findChildren<QWidget*>(QRegularExpression("^paperNotAdded_")).size(), 3);
        const QJsonArray after{QJsonObject{{"id", 8},
                                           {"kind", "guarantor"},
                                           {"mime", "application/pdf"},
                                           {"uploaded_at", "2026-01-02T10:00:00"},
                                           {"number", QJsonValue()},
                                           {"note", "Abebe"}}};
        // The delay keeps the upload running long enough to see the panel busy and its buttons
        // disabled.
        server_->on("POST", "/employees/4/documents",
                    FakeReply::json(200, QJsonObject{{"documents", after}}).withDelay(300));
        QSignalSpy changed(panel, &StaffPapersPanel::changed);
        panel->addStaffPaper("guarantor");
        QDialog* sheet = nullptr;
        QTRY_VERIFY((sheet = shownChild<QDialog>(nav_.get(), "paperSourceSheet")));
        shownChild<QAbstractButton>(sheet, "paperFromPdf")->click();
        QDialog* details = nullptr;
        QTRY_VERIFY((details = shownChild<QDialog>(nav_.get(), "paperDetailsDialog")));
        QVERIFY(!details->findChild<QLineEdit*>("paperNumber"));
        details->findChild<QLineEdit*>("paperNote")->setText(" Abebe ");
        details->accept();
        QTRY_VERIFY(panel->isBusy());
        // Lets the panel bring its buttons in line with the busy state before they are checked;
        // the same is done after the upload below.
        QCoreApplication::processEvents();
        for (const QString& kind : staffPaperKinds())
            QVERIFY(
                !shownChild<QAbstractButton>(panel, qPrintable("paperAdd_" + kind))->isEnabled());
        QVERIFY(changed.wait(5000));
        const QJsonObject sent = server_->requests().last().json().toObject();
        QCOMPARE(sent["kind"].toString(), QString("guarantor"));
        QCOMPARE(sent["number"].toString(), QString(""));
        QCOMPARE(sent["note"].toString(), QString("Abebe"));
        QCOMPARE(QByteArray::fromBase64(sent["file_base64"].toString().toLatin1()),
                 QByteArray("%PDF-1.4 test"));
        // The scripted GET still returns an empty list, so this one paper can only have come from
        // the reply to the upload.
        QCOMPARE(panel->papers()->size(), 1);
        QCoreApplication::processEvents();
        QVERIFY(shownChild<QAbstractButton>(panel, "paperAdd_kebele_id")->isEnabled());

        const QString bigPath = dir.filePath("big.pdf");
        QFile big(bigPath);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Makes the file one byte too large without writing that much data. It has no PDF header
        // either, so the message about size shows that the size is looked at before the content.
        QVERIFY(big.resize(maxPaperBytes + 1));
        big.close();
        files_->answer = PickedFile{"big.pdf", bigPath};
        server_->clearRequests();
        panel->addStaffPaper("other");
        QTRY_VERIFY((sheet = shownChild<QDialog>(nav_.get(), "paperSourceSheet")));
        shownChild<QAbstractButton>(sheet, "paperFromPdf")->click();
        QTRY_COMPARE(barText(panel), QString("The file is too large (at most 10 MB)"));
        QCOMPARE(server_->requests().size(), 0);
    }

    void feedbackStartsAtFiveStars_data() {
        QTest::addColumn<int>("tap");  // 0: the stars untouched
        QTest::addColumn<QString>("note");
        QTest::addColumn<QJsonObject>("sent");
        QTest::newRow("untouched, blank note") << 0 << "   " << QJsonObject{{"stars", 5}};
        // The note is sent without its outer spaces, while in the row above a note of only spaces
        // is left out of the body altogether.
        QTest::newRow("three stars and a note")
            << 3 << " On time " << QJsonObject{{"stars", 3}, {"note", "On time"}};
    }
    void feedbackStartsAtFiveStars() {
        QFETCH(int, tap);
        QFETCH(QString, note);
        QFETCH(QJsonObject, sent);
        // The average is (5 + 4 + 4 + 3) / 4 = 4.0. Four ratings are one more than the panel
        // shows, so rows 0 to 2 exist and row 3 does not.
        const QJsonArray four{QJsonObject{{"stars", 5}, {"created_at", "2026-01-01T10:00:00Z"}},
                              QJsonObject{{"stars", 4}, {"created_at", "2026-01-01T10:00:00Z"}},
                              QJsonObject{{"stars", 4}, {"created_at", "2026-01-01T10:00:00Z"}},
                              QJsonObject{{"stars", 3}, {"created_at", "2026-01-01T10:00:00Z"}}};
        server_->on("GET", "/employees/4/reviews", FakeReply::json(200, four));
        server_->on("POST", "/employees/4/reviews",
                    FakeReply::json(200, QJsonObject{{"ok", true}}));
        auto* panel = new StaffFeedbackPanel(4, "Yonas");
        nav_->push(panel);
        QSignalSpy loaded(panel, &StaffFeedbackPanel::loaded);
        QVERIFY(loaded.wait(5000));
        QCoreApplication::processEvents();
        QCOMPARE(shownChild<QLabel>(panel, "feedbackAverage")->text(), QString("4.0"));
        QVERIFY(shownChild<QLabel>(panel, "feedbackRow2"));
        QVERIFY(!shownChild<QLabel>(panel, "feedbackRow3"));

        QSignalSpy sentSpy(panel, &StaffFeedbackPanel::sent);
        panel->sendStaffFeedback();
        FeedbackSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = shownChild<FeedbackSheet>(nav_.get(), "feedbackSheet")));
        QCOMPARE(sheet->stars(), 5);
        // For a tap of 3 the button is "feedbackStar3"; with 0 the sheet keeps the five stars it
        // opened with.
        if (tap)
            shownChild<QAbstractButton>(sheet, qPrintable(QString("feedbackStar%1").arg(tap)))
                ->click();
        sheet->findChild<QPlainTextEdit*>("feedbackNote")->setPlainText(note);
        shownChild<QPushButton>(sheet, "feedbackSend")->click();
        QVERIFY(sentSpy.wait(5000));
        QCOMPARE(server_->requests().last().path == "/employees/4/reviews" ||
                     server_->count("POST", "/employees/4/reviews") == 1,
                 true);
        // The reload after sending may already be the last request, so the POST is looked for in
        // the whole record.
        for (const test::RecordedRequest& r : server_->requests())
            if (r.method == "POST") QCOMPARE(r.json().toObject(), sent);
        // It loads again after a sent rating.
        QTRY_COMPARE(server_->count("GET", "/employees/4/reviews"), 2);
    }

    void theSectionsOpenTheHubOnTheirTab() {
        // Registered only here, because the other tests build the hub and the editor directly and
        // need no entry for the sections.
        registerStaffScreens();
        test::PanelsHome home;
        for (const auto& [section, tab] :
             {std::pair{AppSection::Staff, "staff"}, std::pair{AppSection::Services, "services"},
              std::pair{AppSection::Accounts, "payments"}}) {
            // The page belongs to this turn of the loop and is destroyed before the next section
            // is opened, while home outlives all of them.
            std::unique_ptr<QWidget> page(screens().sections.at(section)(home));
            auto* hub = qobject_cast<StaffHubPage*>(page.get());
            QVERIFY(hub);
            QCOMPARE(hub->currentTab(), QString(tab));
            // Waits for the load to end, so that no page is destroyed with its requests still
            // under way.
            QSignalSpy loaded(hub, &StaffHubPage::loaded);
            QVERIFY(loaded.wait(5000));
        }
    }

private:
    // Opens the hub and returns after its first load. The counter is reached through a pointer, so
    // it has to be alive whenever the hub reloads; without one the callback does nothing.
    StaffHubPage* openHub(const QString& tab, int* homeReloads = nullptr) {
        auto* hub = new StaffHubPage(home_, tab, [homeReloads] {
            if (homeReloads) ++*homeReloads;
        });
        QSignalSpy loaded(hub, &StaffHubPage::loaded);
        nav_->push(hub);
        // On failure QVERIFY returns without a value, which a function returning a pointer does
        // not allow, so it runs inside a lambda. A failed wait is recorded, but openHub() still
        // goes on and returns the hub.
        [&] { QVERIFY(loaded.wait(5000)); }();
        QCoreApplication::processEvents();
        return hub;
    }
    // With no person this is the editor for a new one. It does not wait for the loads of the
    // panels, so a test that needs their data has to wait itself.
    StaffEditorPage* openEditor(std::optional<QJsonObject> person) {
        auto* editor = new StaffEditorPage(std::move(person));
        nav_->push(editor);
        QCoreApplication::processEvents();
        return editor;
    }

    // Not reset in cleanup(): the sandbox stays until the next init() replaces it.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<Navigator> nav_;
    test::PanelsHome home_;
    FakeImagePicker* picker_ = nullptr;
    FakeFilePicker* files_ = nullptr;
};

// The tests show real widgets and click them, so they need the full application object and not the
// one without a GUI.
QTEST_MAIN(TeamScreensTest)
#include "team_screens_test.moc"
