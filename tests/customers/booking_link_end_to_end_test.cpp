// The booking link page against the local server with its demo business, and the public page
// used as a customer's browser would: a booking made there waits for approval in approve mode,
// the page refuses when booking is off, and a renamed link leaves the old one unknown.
#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/secure_store.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "customers/booking_link/booking_link_state.h"
#include "customers/screens/booking_link/booking_link_settings_page.h"
#include "customers/screens/booking_link/link_name_dialog.h"
#include "routes/bookings.h"
#include "server/demo_data.h"
#include "support/fresh_device.h"
#include "support/local_server_fixture.h"
#include "support/wait_reply.h"

using namespace zamo;

// Drives the settings page and the public booking page together, with the real local server and
// its database between them. Each test starts from a fresh device and server, opens the page
// signed in as the shop's owner, and takes the public link from the label the page shows. Customer
// requests go out through a separate network manager, so they carry nothing of the owner's
// session. Results are read from the HTTP answers, from the bookings table and from the page
// itself.
class BookingLinkEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        sandbox_ = test::freshDevice();
        QVERIFY2(server_.start({.listen = true, .copiedDemo = true}), qPrintable(server_.error()));
        shop_ = local::demoShopId(*server_);
        // The token issued below has to name the shop's real owner, so the id is read from the
        // database and not assumed.
        const qint64 owner =
            server_->db().scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}).toLongLong();
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        setAppLanguage("en");
        api().attemptTimeout = test::slow(std::chrono::milliseconds(5000));
        api().setBaseUrl(server_.baseUrl());
        api().connectTill(shop_, false);
        api().signInOnline({.token = server_->issueToken("owner", owner, shop_, "owner"),
                            .role = QStringLiteral("owner")});
        // The tests look for exactly this number in the refusal and on the closed page, so it is
        // set here and not left to the demo data.
        server_->db().exec("UPDATE shops SET phone = '0911000222' WHERE id = ?", {shop_});
        // The lowest id among the active items gives the same service on each run; book() sends it
        // as service_id.
        service_ =
            server_->db()
                .scalar("SELECT MIN(id) FROM items WHERE shop_id = ? AND active = 1", {shop_})
                .toLongLong();
    }
    // The page goes before the server it talks to, and the sandbox that was made first goes last.
    void cleanup() {
        page_.reset();
        server_.stop();
        sandbox_.reset();
    }

    // One page and one link go through approve, auto and off in turn. Each booking takes its own
    // hour (11, 12, 13), so the refusal at 13 comes from the mode and not from a slot that an
    // earlier booking holds.
    void bookThroughTheLinkInEachMode() {
        open();
        // The demo already takes requests for approval; its code is the server's picture.
        QVERIFY(page_->findChild<QRadioButton*>("bookingMode-approve")->isChecked());
        QVERIFY(page_->findChild<QrBox*>()->showsPicture());
        const QString link = page_->findChild<QLabel*>("bookingLinkUrl")->text();
        // The link must lead to the local server, because the requests below are sent to it as it
        // stands.
        QVERIFY(link.startsWith(server_.baseUrl() + "/b/"));

        const test::HttpOutcome page = test::sendAndWait(nam_, "GET", link);
        QCOMPARE(page.status.toInt(), 200);
        QVERIFY(page.body.contains("<form"));
        const test::HttpOutcome booked = book(link, 11);
        QCOMPARE(booked.status.toInt(), 201);
        QCOMPARE(booked.json()["status"].toString(), QString("requested"));
        // Looking up by name is enough here, as this is the first web booking under it. After the
        // next one two rows share the name, so that check goes by start time instead.
        QCOMPARE(statusOf("Hanna Girma"), QString("requested"));

        choose("bookingMode-auto");
        QCOMPARE(book(link, 12).status.toInt(), 201);
        QCOMPARE(server_->db()
                     .scalar("SELECT status FROM bookings WHERE shop_id = ? AND start_at = ? AND "
                             "source = 'web'",
                             {shop_, local::bookingMinuteOf(QDateTime::fromString(
                                         day() + "T12:00", "yyyy-MM-ddTHH:mm"))})
                     .toString(),
                 QString("booked"));

        // The shop's phone must appear both in the refused booking's answer and on the page, which
        // no longer has a form.
        choose("bookingMode-off");
        const test::HttpOutcome refused = book(link, 13);
        QCOMPARE(refused.status.toInt(), 403);
        QVERIFY(refused.json()["detail"].toString().contains("0911000222"));
        const test::HttpOutcome offPage = test::sendAndWait(nam_, "GET", link);
        QVERIFY(!offPage.body.contains("<form"));
        QVERIFY(offPage.body.contains("0911000222"));
    }

    void renamedLinkAndEscapedNames() {
        // The name holds a tag and an ampersand, to show below that the public page escapes both.
        // It is set before open(), and the app itself plays no part in the change.
        server_->db().exec("UPDATE shops SET name = '<i>Abebe</i> & Co' WHERE id = ?", {shop_});
        open();
        const QString old = page_->findChild<QLabel*>("bookingLinkUrl")->text();
        static_cast<AppCard*>(page_->findChild<QWidget*>("bookingLinkNameCard"))->clicked();
        LinkNameDialog* dialog = nullptr;
        // The dialog is looked up again until it turns up as a child of the page; the assignment
        // inside the check leaves the found pointer in dialog for the lines after.
        QTRY_VERIFY((dialog = page_->findChild<LinkNameDialog*>()) != nullptr);
        // Spaces at both ends and capitals are typed on purpose: "  Abebe-Online " has to end as
        // /b/abebe-online.
        dialog->findChild<QLineEdit*>("linkNameField")->setText("  Abebe-Online ");
        QSignalSpy saved(&page_->state(), &BookingLinkState::saveEnded);
        dialog->findChild<QPushButton*>("linkNameConfirm")->click();
        QVERIFY(saved.wait(10000));
        QCOMPARE(page_->findChild<QLabel*>("bookingLinkSlug")->text(), QString("/b/abebe-online"));
        const QString renamed = page_->findChild<QLabel*>("bookingLinkUrl")->text();
        QCOMPARE(renamed, server_.baseUrl() + "/b/abebe-online");
        // The old address is neither kept nor redirected after the rename.
        QCOMPARE(test::sendAndWait(nam_, "GET", old).status.toInt(), 404);
        const test::HttpOutcome page = test::sendAndWait(nam_, "GET", renamed);
        QCOMPARE(page.status.toInt(), 200);
        QVERIFY(page.body.contains("&lt;i&gt;Abebe&lt;/i&gt; &amp; Co"));
        // The check above finds one escaped copy; this one rules out a raw copy elsewhere on the
        // page.
        QVERIFY(!page.body.contains("<i>Abebe"));
        // The new code on the page is the new link's.
        QSignalSpy qr(page_.get(), &BookingLinkSettingsPage::qrShown);
        // The new picture may have come during the requests above, before this spy existed. In
        // that case no signal follows and the second half of the condition decides.
        QVERIFY(qr.wait(10000) || page_->findChild<QrBox*>()->showsPicture());
        QVERIFY(page_->findChild<QrBox*>()->showsPicture());
    }

private:
    // Tomorrow, so that the hours the tests book lie ahead whatever the time of the run.
    QString day() const { return QDate::currentDate().addDays(1).toString(Qt::ISODate); }
    // The spies can be made after the page because its answers arrive only once the event loop
    // runs, which first happens in wait().
    void open() {
        page_ = std::make_unique<BookingLinkSettingsPage>("Demo Barbershop");
        QSignalSpy qr(page_.get(), &BookingLinkSettingsPage::qrShown);
        QSignalSpy loaded(&page_->state(), &BookingLinkState::loadEnded);
        QVERIFY(loaded.wait(10000));
        QVERIFY(page_->state().settings());
        // wait() counts only signals that come after it is called, so it is skipped when the
        // picture arrived during the wait for the settings.
        if (qr.isEmpty()) QVERIFY(qr.wait(10000));
    }
    // The save is over when saveEnded comes, but a refused change ends with the same signal, so
    // the option is checked afterwards to see that it held.
    void choose(const char* mode) {
        QSignalSpy saved(&page_->state(), &BookingLinkState::saveEnded);
        page_->findChild<QRadioButton*>(mode)->click();
        QVERIFY(saved.wait(10000));
        QVERIFY(page_->findChild<QRadioButton*>(mode)->isChecked());
    }
    // Sends what the public form's booking needs and returns the answer whatever its status, so
    // callers can test refusals too. The hour is padded to two digits: 9 would give "T09:00", 11
    // gives "T11:00".
    test::HttpOutcome book(const QString& link, int hour) {
        const QJsonObject body{
            {"name", "Hanna Girma"},
            {"phone", "0944556677"},
            {"service_id", service_},
            {"start", QString("%1T%2:00").arg(day()).arg(hour, 2, 10, QChar('0'))}};
        return test::sendAndWait(nam_, "POST", link + "/bookings",
                                 QJsonDocument(body).toJson(QJsonDocument::Compact),
                                 {{"Content-Type", "application/json"}});
    }
    QString statusOf(const QString& name) {
        return server_->db()
            .scalar("SELECT status FROM bookings WHERE shop_id = ? AND name = ? AND source = 'web'",
                    {shop_, name})
            .toString();
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    test::LocalServerFixture server_;
    std::unique_ptr<BookingLinkSettingsPage> page_;
    QNetworkAccessManager nam_;
    qint64 shop_ = 0;
    qint64 service_ = 0;
};

QTEST_MAIN(BookingLinkEndToEndTest)
#include "booking_link_end_to_end_test.moc"
