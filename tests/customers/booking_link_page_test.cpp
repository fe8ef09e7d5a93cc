// The booking link page against a scripted server: what it shows for each state of the
// settings, the one-key changes with the reply taking over, refusals that keep what the page
// held, the link name dialog, the links it opens and copies, and its pictures in both languages.
#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/secure_store.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/app_fonts.h"
#include "core/ui/message_bar.h"
#include "customers/booking_link/booking_link_settings.h"
#include "customers/booking_link/booking_link_state.h"
#include "customers/screens/booking_link/booking_link_settings_page.h"
#include "customers/screens/booking_link/link_name_dialog.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"

using namespace zamo;
using test::FakeReply;

namespace {

// Runs the booking link page against a fake server that answers with scripted replies and records
// the requests it gets. A test usually changes a copy of the default settings, hands it to serve()
// and then calls open(), in that order, since the page asks for its settings as soon as it is
// built. Changes made on the page are checked twice, in the recorded PATCH requests and in what
// the widgets show after the reply. Links and copied texts end in a fake opener and a fake
// clipboard, where the tests read them back.
QByteArray qrPng() {
    QImage image(29, 29, QImage::Format_RGB32);
    image.fill(Qt::white);
    // A dotted diagonal from (0,0) to (28,28) is enough: the tests ask whether the box shows a
    // picture, not what it encodes.
    for (int i = 0; i < 29; i += 2) image.setPixel(i, i, qRgb(0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

// Each test gets its own sandbox, server, opener and clipboard from init(), along with default
// replies for the settings and the QR picture. The page is not built there, so a test can still
// change the replies first.
class BookingLinkPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fonts and theme belong to the whole application, so they are loaded once, before the first
    // page is built.
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
    }
    void init() {
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        setAppLanguage("en");
        api().attemptTimeout = test::slow(std::chrono::milliseconds(2000));
        api().setBaseUrl(server_->baseUrl());
        api().connectTill(5, false);
        api().signInOnline({.token = QStringLiteral("t"), .role = QStringLiteral("owner")});
        auto opener = std::make_unique<FakeUrlOpener>();
        // The platform layer takes ownership of the fake just below; this plain pointer is kept to
        // read what was opened. The clipboard is handled the same way.
        opener_ = opener.get();
        platform::setUrlOpener(std::move(opener));
        auto clipboard = std::make_unique<FakeClipboard>();
        clipboard_ = clipboard.get();
        platform::setClipboard(std::move(clipboard));
        server_->on("GET", "/qr/abebe.png", FakeReply::raw(200, qrPng()));
        // Needs server_ to be running already, because settings() puts the server's address into
        // the picture's link.
        serve(settings());
    }
    void cleanup() {
        page_.reset();
        server_.reset();
        sandbox_.reset();
    }

    void spinnerUntilTheFirstLoad() {
        // open() is not used here, as it would wait for the load. Until the event loop runs no
        // reply can be handled, so the next two checks see the page as it is before any settings.
        page_ = std::make_unique<BookingLinkSettingsPage>("Abebe & Sons");
        QVERIFY(!page_->state().settings());
        QVERIFY(!visible("bookingLinkHero"));
        waitLoaded();
        QVERIFY(visible("bookingLinkHero"));
        QCOMPARE(page_->findChild<QLabel*>("bookingLinkUrl")->text(), url());
        QCOMPARE(page_->findChild<QLabel*>("bookingLinkSlug")->text(), QString("/b/abebe"));
        QVERIFY(button("bookingMode-auto")->isChecked());
        QVERIFY(button("bookingDays-14")->isChecked());
    }

    // The warning depends on two values together: it shows when bookings are on, in either mode,
    // and there are no workers. So "off" with 0 workers stays quiet and "auto" with 0 warns. The
    // last row has 10 days, which matches no chip, so none may be checked.
    void whatTheSettingsShow_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("workers");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("telegram");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<int>("chosenChip");  // 0: none
        QTest::newRow("off never warns") << "off" << 0 << 7 << true << false << 7;
        QTest::newRow("auto without people") << "auto" << 0 << 14 << true << true << 14;
        QTest::newRow("approve without people") << "approve" << 0 << 30 << false << true << 30;
        QTest::newRow("auto with people") << "auto" << 2 << 14 << false << false << 14;
        QTest::newRow("approve with people") << "approve" << 1 << 14 << true << false << 14;
        QTest::newRow("off with people") << "off" << 3 << 14 << true << false << 14;
        QTest::newRow("days outside the chips") << "auto" << 1 << 10 << true << false << 0;
    }
    void whatTheSettingsShow() {
        QFETCH(QString, mode);
        QFETCH(int, workers);
        QFETCH(int, days);
        QFETCH(bool, telegram);
        QFETCH(bool, warning);
        QFETCH(int, chosenChip);
        QJsonObject s = settings();
        s["mode"] = mode;
        s["workers"] = workers;
        s["days"] = days;
        // Without a Telegram link the key is absent, not empty, and the page hides that part.
        if (!telegram) s.remove("telegram_url");
        serve(s);
        open();
        QCOMPARE(visible("bookingLinkStaffWarning"), warning);
        QCOMPARE(visible("bookingLinkTelegram"), telegram);
        // Goes through the choices the app itself offers; a choice without its chip ends the run
        // in button().
        for (const int n : bookingDayChoices())
            QCOMPARE(button(QString("bookingDays-%1").arg(n))->isChecked(), n == chosenChip);
        QVERIFY(button("bookingMode-" + mode)->isChecked());
    }

    // The two "already chosen" rows differ: clicking the mode in force sends nothing, while
    // clicking the chip in force sends its days again.
    void aChangeSendsOneKeyAndTakesTheReply_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QJsonObject>("sent");  // empty: nothing is sent
        QTest::newRow("a mode") << "bookingMode-approve" << QJsonObject{{"mode", "approve"}};
        QTest::newRow("the mode already chosen") << "bookingMode-auto" << QJsonObject{};
        QTest::newRow("a chip") << "bookingDays-30" << QJsonObject{{"days", 30}};
        QTest::newRow("the chip already chosen") << "bookingDays-14" << QJsonObject{{"days", 14}};
    }
    // The scripted reply differs from what is sent in each row that sends something. Choosing 30
    // days sends only the days, yet the page must then show approve and the new slug as well,
    // which it can only have from the reply.
    void aChangeSendsOneKeyAndTakesTheReply() {
        QFETCH(QString, control);
        QFETCH(QJsonObject, sent);
        // The reply is the server's word, whatever was sent: it replaces the settings whole.
        QJsonObject reply = settings();
        reply["mode"] = "approve";
        reply["days"] = 30;
        reply["slug"] = "abebe-new";
        server_->on("PATCH", "/booking-settings", FakeReply::json(200, reply));
        open();
        QSignalSpy ended(&page_->state(), &BookingLinkState::saveEnded);
        button(control)->click();
        const QList<test::RecordedRequest> patches = sentPatches();
        // No saveEnded follows when nothing is sent, so this row ends here and does not wait for
        // one.
        if (sent.isEmpty()) {
            QVERIFY(patches.isEmpty());
            QVERIFY(button("bookingMode-auto")->isChecked());
            return;
        }
        // Busy: every option and chip waits for the answer.
        for (const char* name : {"bookingMode-off", "bookingMode-approve", "bookingDays-7"})
            QVERIFY(!button(name)->isEnabled());
        button("bookingDays-7")->click();  // a second tap while busy sends nothing
        QVERIFY(ended.wait(5000));
        QCOMPARE(sentPatches().size(), 1);
        // The whole body is compared, so a second key sent along with the changed one fails the
        // test.
        QCOMPARE(sentPatches().first().json().toObject(), sent);
        QVERIFY(button("bookingMode-approve")->isChecked());
        QVERIFY(button("bookingDays-30")->isChecked());
        QCOMPARE(page_->findChild<QLabel*>("bookingLinkSlug")->text(), QString("/b/abebe-new"));
        QVERIFY(button("bookingMode-off")->isEnabled());
        QCOMPARE(count("GET", "/booking-settings"), 1);  // no reload after a change
    }

    void aRefusedChangeKeepsTheSettings() {
        server_->on("PATCH", "/booking-settings",
                    FakeReply::json(422, QJsonObject{{"detail", "Not now"}}));
        open();
        // The spy watches the page's own bar host and is made before the click, so the bar for the
        // refusal is counted.
        QSignalSpy bars(MessageBarHost::of(page_.get()), &MessageBarHost::barShown);
        QSignalSpy ended(&page_->state(), &BookingLinkState::saveEnded);
        button("bookingMode-off")->click();
        QVERIFY(ended.wait(5000));
        QVERIFY(button("bookingMode-auto")->isChecked());  // back to what the server holds
        QVERIFY(!button("bookingMode-off")->isChecked());
        QVERIFY(button("bookingMode-off")->isEnabled());
        QCOMPARE(bars.size(), 1);
        // The bar shows the server's own words, taken from "detail" in the reply.
        QCOMPARE(bars.first().first().toString(), QString("Not now"));
    }

    // The cancelled row has status 200 as well, but that reply is never fetched: the name stays
    // because nothing is sent.
    void theLinkNameIsSentTrimmedInSmallLetters_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("saved") << " My-Shop " << true << 200 << "/b/my-shop";
        QTest::newRow("refused by the server") << "ab" << true << 422 << "/b/abebe";
        QTest::newRow("cancelled") << "other" << false << 200 << "/b/abebe";
    }
    void theLinkNameIsSentTrimmedInSmallLetters() {
        QFETCH(QString, typed);
        QFETCH(bool, save);
        QFETCH(int, status);
        QFETCH(QString, shownAfter);
        QJsonObject renamed = settings();
        renamed["slug"] = "my-shop";
        server_->on("PATCH", "/booking-settings",
                    status == 200 ? FakeReply::json(200, renamed)
                                  : FakeReply::json(422, QJsonObject{{"detail", "Too short"}}));
        open();
        QSignalSpy bars(MessageBarHost::of(page_.get()), &MessageBarHost::barShown);
        static_cast<AppCard*>(page_->findChild<QWidget*>("bookingLinkNameCard"))->clicked();
        LinkNameDialog* dialog = nullptr;
        // The page opens the dialog as its child, so it is searched for there until it appears.
        QTRY_VERIFY((dialog = page_->findChild<LinkNameDialog*>()) != nullptr);
        auto* field = dialog->findChild<QLineEdit*>("linkNameField");
        QCOMPARE(field->text(), QString("abebe"));  // the current name to change
        field->setText(typed);
        QSignalSpy ended(&page_->state(), &BookingLinkState::saveEnded);
        dialog->findChild<QPushButton*>(save ? "linkNameConfirm" : "linkNameCancel")->click();
        // Cancelling starts no save, so there is no signal to wait for.
        if (save) QVERIFY(ended.wait(5000));
        // Lets whatever is still queued run before the requests and bars are counted, which
        // matters most for the cancelled row, where nothing was waited for.
        QCoreApplication::processEvents();
        const QList<test::RecordedRequest> patches = sentPatches();
        // One request for a save, even a refused one, and none for a cancel. The typed " My-Shop "
        // must travel as "my-shop".
        QCOMPARE(patches.size(), save ? 1 : 0);
        if (save)
            QCOMPARE(patches.first().json().toObject(),
                     QJsonObject({{"slug", typed.trimmed().toLower()}}));
        QCOMPARE(page_->findChild<QLabel*>("bookingLinkSlug")->text(), shownAfter);
        // Only the refusal puts up a bar; a saved name is confirmed by the slug on the page alone.
        QCOMPARE(bars.size(), status == 422 ? 1 : 0);
    }

    void theButtonsOpenAndCopyTheLinks() {
        open();
        QSignalSpy bars(MessageBarHost::of(page_.get()), &MessageBarHost::barShown);
        button("bookingLinkTry")->click();
        button("bookingLinkPoster")->click();
        // The share link carries the booking link twice, as url and at the end of text. The shop's
        // name needs its ampersand sent as %26, since a bare one would end the text value after
        // "Abebe ". The check below therefore compares the encoded form.
        button("bookingLinkShare")->click();
        QCOMPARE(opener_->opened.size(), 3);
        QCOMPARE(opener_->opened[0], QUrl(url()));
        QCOMPARE(opener_->opened[1], QUrl("https://zamo.example/poster/abebe.pdf"));
        // The shop's name comes from the shell's last load of the shop, not from the settings.
        QCOMPARE(opener_->opened[2].toEncoded(),
                 QByteArray("https://t.me/share/url?url=") + encodedUrl() +
                     "&text=Book%20your%20visit%20at%20Abebe%20%26%20Sons%20online%3A%20" +
                     encodedUrl());

        button("bookingLinkCopy")->click();
        static_cast<AppCard*>(page_->findChild<QWidget*>("bookingLinkTelegramCard"))->clicked();
        QCOMPARE(clipboard_->copied,
                 QStringList({url(), "https://t.me/zamo_bot?start=book-abebe"}));
        // Both copies post a bar, but the second may still be queued behind the first, so posted()
        // counts the two kinds together.
        QCOMPARE(posted(bars), 2);
        QCOMPARE(bars.first().first().toString(), QString("Link copied"));
        // A clipboard that did not take the text says nothing.
        clipboard_->answer = false;
        button("bookingLinkCopy")->click();
        QCOMPARE(posted(bars), 2);
    }

    void linksOfOtherKindsAreRefused() {
        QJsonObject s = settings();
        s["poster_url"] = "javascript:alert(1)";
        s["url"] = "file:///etc/passwd";
        s["qr_url"] = "http://192.0.2.1/qr.png";  // plain http away from this machine
        serve(s);
        open();
        QSignalSpy bars(MessageBarHost::of(page_.get()), &MessageBarHost::barShown);
        button("bookingLinkPoster")->click();
        button("bookingLinkTry")->click();
        // The refusal has to come before the opener is asked; a bar tells the user instead.
        QVERIFY(opener_->opened.isEmpty());
        QCOMPARE(posted(bars), 2);
        QCOMPARE(bars.first().first().toString(), QString("This link cannot be opened"));
        QVERIFY(!page_->findChild<QrBox*>()->showsPicture());
    }

    void theQrPictureOrItsIcon() {
        open();
        QVERIFY(page_->findChild<QrBox*>()->showsPicture());
        QJsonObject s = settings();
        // No reply is scripted for this path, so the page gets no picture and has to fall back to
        // the icon.
        s["qr_url"] = server_->baseUrl() + "/qr/missing.png";
        serve(s);
        open();
        QVERIFY(!page_->findChild<QrBox*>()->showsPicture());
    }

    // loadEnded also comes when a load fails, so it can be waited for here; the settings stay
    // empty and the page's content stays hidden.
    void aFailedFirstLoadKeepsTheSpinner() {
        server_->on("GET", "/booking-settings",
                    FakeReply::json(500, QJsonObject{{"detail", "down"}}));
        page_ = std::make_unique<BookingLinkSettingsPage>("Abebe & Sons");
        QSignalSpy loaded(&page_->state(), &BookingLinkState::loadEnded);
        QVERIFY(loaded.wait(5000));
        QVERIFY(!visible("bookingLinkHero"));
        // No reload is offered: F5 asks nothing more.
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        // Sent straight to the page, so the key is handled before this call returns and needs no
        // focus or shown window.
        QCoreApplication::sendEvent(page_.get(), &f5);
        QCoreApplication::processEvents();
        // The one request is the failed first load.
        QCOMPARE(count("GET", "/booking-settings"), 1);
    }

    // The counterpart of the failed load above: once settings are there, F5 asks again and the
    // page takes the new answer.
    void f5ReloadsOnceLoaded() {
        open();
        QJsonObject s = settings();
        s["mode"] = "off";
        // The new reply must be in place before the key is sent, or the reload would fetch the old
        // settings.
        serve(s);
        QSignalSpy loaded(&page_->state(), &BookingLinkState::loadEnded);
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QCoreApplication::sendEvent(page_.get(), &f5);
        QVERIFY(loaded.wait(5000));
        QVERIFY(button("bookingMode-off")->isChecked());
    }

    void screenshots_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("telegram");
        QTest::addColumn<int>("workers");
        QTest::newRow("am, warning") << "am"
                                     << "auto" << true << 0;
        QTest::newRow("en, warning") << "en"
                                     << "auto" << true << 0;
        QTest::newRow("am, approve") << "am"
                                     << "approve" << false << 2;
        QTest::newRow("en, approve") << "en"
                                     << "approve" << false << 2;
        QTest::newRow("am, off") << "am"
                                 << "off" << true << 0;
        QTest::newRow("en, off") << "en"
                                 << "off" << true << 0;
    }
    // Each row also checks that the fonts have all the characters shown and that the accessibility
    // check finds nothing, in both languages and for each mode.
    void screenshots() {
        QFETCH(QString, language);
        QFETCH(QString, mode);
        QFETCH(bool, telegram);
        QFETCH(int, workers);
        // Set before the page is built, so its texts are made in this language from the start.
        setAppLanguage(language);
        QJsonObject s = settings();
        s["mode"] = mode;
        s["workers"] = workers;
        if (!telegram) s.remove("telegram_url");
        serve(s);
        open();
        page_->resize(720, 1500);
        page_->show();
        QCoreApplication::processEvents();
        QCOMPARE(test::missingGlyphs(page_.get()), QString());
        const QStringList problems = test::accessibilityProblems(page_.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(" | ")));
        const QStringList data{url(), "/b/abebe", "https://t.me/zamo_bot?start=book-abebe"};
        // Mode and language make the file name, such as booking-link-auto-am, so the six rows
        // don't overwrite each other.
        test::saveShot(page_.get(), QString("booking-link-%1-%2").arg(mode, language), data);

        // Lives on the stack with the page as parent. It is gone when the test returns, before
        // cleanup() deletes the page, so the parent never tries to delete it.
        LinkNameDialog dialog("abebe", page_.get());
        dialog.resize(460, 260);
        dialog.show();
        QCoreApplication::processEvents();
        QCOMPARE(test::missingGlyphs(&dialog), QString());
        // The dialog looks the same in each mode, so it is saved only in the two auto rows, once
        // per language.
        if (mode == "auto") test::saveShot(&dialog, "booking-link-name-" + language, {"abebe"});
        // init() sets English too, so a row that stops at an earlier check does not leave the next
        // one in Amharic.
        setAppLanguage("en");
    }

private:
    // A fixed address, not the fake server's: the page shows, opens and copies it but never
    // fetches it. encodedUrl() is the same text with ":" as %3A and "/" as %2F, so the two have to
    // change together.
    QString url() const { return "http://127.0.0.1:8765/b/abebe"; }
    QByteArray encodedUrl() const { return "http%3A%2F%2F127.0.0.1%3A8765%2Fb%2Fabebe"; }
    // The defaults start without a warning (2 workers) and with the 14 chip checked. Only the QR
    // link points at the running server, because the page really loads that picture.
    QJsonObject settings() const {
        return {{"mode", "auto"},
                {"url", url()},
                {"telegram_url", "https://t.me/zamo_bot?start=book-abebe"},
                {"qr_url", server_->baseUrl() + "/qr/abebe.png"},
                {"poster_url", "https://zamo.example/poster/abebe.pdf"},
                {"workers", 2},
                {"days", 14},
                {"slug", "abebe"}};
    }
    // Replaces the answer for the next load; a page already open keeps what it has until it
    // reloads.
    void serve(const QJsonObject& s) {
        server_->on("GET", "/booking-settings", FakeReply::json(200, s));
    }
    void open() {
        // Without this the new page would be built while the old one still exists, as assignment
        // deletes the old one only afterwards.
        page_.reset();
        page_ = std::make_unique<BookingLinkSettingsPage>("Abebe & Sons");
        waitLoaded();
    }
    // Call it right after building the page, before anything runs the event loop, or the load
    // could end before the spies exist.
    void waitLoaded() {
        QSignalSpy qr(page_.get(), &BookingLinkSettingsPage::qrShown);
        QSignalSpy loaded(&page_->state(), &BookingLinkState::loadEnded);
        QVERIFY(loaded.wait(5000));
        // qrShown is expected also when the picture could not be had, so tests with a bad QR link
        // get through here. After a failed load there are no settings and no picture to wait for.
        if (page_->state().settings() && qr.isEmpty()) QVERIFY(qr.wait(5000));
    }
    // Bars shown and waiting their turn: one shows at a time.
    int posted(const QSignalSpy& shown) {
        return int(shown.size()) + MessageBarHost::of(page_.get())->queuedCount();
    }
    // Most tests never show the page, so isVisible() would be false throughout. isVisibleTo()
    // tells whether the widget would be seen if the page were. A widget that does not exist counts
    // as not visible.
    bool visible(const char* name) {
        QWidget* w = page_->findChild<QWidget*>(name);
        return w && w->isVisibleTo(page_.get());
    }
    // Searches by the common base class, so options, chips and push buttons are all found. A wrong
    // name stops the whole run with a message, so callers can use the result without a null check.
    QAbstractButton* button(const QString& name) {
        auto* b = page_->findChild<QAbstractButton*>(name);
        if (!b) qFatal("no button %s", qPrintable(name));
        return b;
    }
    // Picks by method alone, so a PATCH to any other path would be counted too and fail the tests
    // that expect one.
    QList<test::RecordedRequest> sentPatches() const {
        QList<test::RecordedRequest> found;
        for (const test::RecordedRequest& r : server_->requests())
            if (r.method == "PATCH") found << r;
        return found;
    }
    int count(const char* method, const char* path) const {
        int n = 0;
        for (const test::RecordedRequest& r : server_->requests())
            if (r.method == method && r.path == path) ++n;
        return n;
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<BookingLinkSettingsPage> page_;
    // Not owned: the platform layer holds both fakes, and init() points these at a new pair before
    // each test.
    FakeUrlOpener* opener_ = nullptr;
    FakeClipboard* clipboard_ = nullptr;
};

QTEST_MAIN(BookingLinkPageTest)
#include "booking_link_page_test.moc"
