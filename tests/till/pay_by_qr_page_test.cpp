// Pay by QR on a scripted server, its timers fired by hand: which payment it picks from each
// inbox read, the 3-2-1 and the one assignment, "Not this payment" and "Use it", a failed save,
// leaving the page, a failed first read of the inbox, polls that overlap, the return from My QR
// codes; what the page shows; and the sale form handing its sale over and getting the reply.
#include "till/screens/payqr/pay_by_qr_page.h"

#include <QBuffer>
#include <QJsonArray>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "core/i18n/translate.h"
#include "core/platform/clipboard.h"
#include "core/platform/platform.h"
#include "core/platform/sound.h"
#include "core/shell/home/section_page.h"
#include "core/shell/navigator.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"
#include "panels_home.h"
#include "shop_records.h"
#include "shown_widgets.h"
#include "support/fire_timer.h"
#include "support/screenshot.h"
#include "till/screens/payment_amount_panel.h"
#include "till/screens/sale/item_grid.h"
#include "till/screens/sale/sale_builder_panel.h"
#include "till/screens/sale/sale_form_page.h"
#include "till_fixture.h"

// Lets QTest columns and QFETCH carry a FakeReply. The macro has to stand outside any namespace,
// hence the full name.
Q_DECLARE_METATYPE(zamo::test::FakeReply)

using namespace zamo;
using test::FakeReply;

namespace {

// In santim: 150 ETB, which is two haircuts at the 7500 set in init().
constexpr qint64 kBill = 15000;

// A payment as GET /inbox lists it. All of them carry the same received_at, so the tests tell old
// payments from new by which read first held them, not by time.
QJsonObject payment(qint64 id, qint64 amount, const char* provider = "telebirr") {
    return {{"id", id},
            {"provider", provider},
            {"amount_santim", amount},
            {"payer_name", "Sara Bekele"},
            {"received_at", "2025-03-07T11:59:30"}};
}

// A delay keeps the read under way, so a test can act before the answer arrives.
FakeReply inbox(QJsonArray payments, int delayMs = 0) {
    return FakeReply::json(200, payments).withDelay(delayMs);
}

// Haircut twice for Meron (id 3).
PayByQrSale haircutSale() {
    // The bill isn't worked out from the lines here: it has to agree by hand with 2 × 7500. The
    // nullopt is the customer, which theCustomerGoesAlong fills in.
    return {kBill, SaleSelection{3, {{1, 2}}}, std::nullopt, {"Haircut ×2"}};
}

// The tests compare what the sale form receives with this object, so the page must pass the
// server's reply on unchanged. Its tip stays 0 even in rows that pay above the bill.
const QJsonObject kReply{{"status", "verified"}, {"tip_santim", 0}, {"employee_id", 3}};

}  // namespace

// Each row gets a fresh scripted server, home and platform fakes from init(), and most tests then
// call open() and step the page through its watch's two timers. The order matters throughout:
// replies are scripted before the page opens, because opening it already uses up the first inbox
// reply.
class PayByQrPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        applyAppTheme();
        Navigator::setTransitionsEnabled(false);
        // Long enough for a bar to be still on screen when a test reads its text.
        MessageBarHost::setDefaultDuration(std::chrono::milliseconds(5000));
    }
    void init() {
        till_ = std::make_unique<test::TillFixture>();
        home_ = std::make_unique<test::PanelsHome>(QList<QJsonObject>{test::person(3, "Meron")});
        home_->setServices({test::item(1, "Haircut", 7500)});
        auto sound = std::make_unique<FakeAlertSound>();
        // The platform takes ownership, so the plain pointer is saved before the move. It is good
        // until cleanup() takes the fake away; the same goes for the clipboard.
        sound_ = sound.get();
        platform::setAlertSound(std::move(sound));
        auto clipboard = std::make_unique<FakeClipboard>();
        clipboard_ = clipboard.get();
        platform::setClipboard(std::move(clipboard));
        server().on("GET", "/shop/pay-qr",
                    FakeReply::json(
                        200, QJsonObject{{"telebirr", QJsonObject{{"number", "0911223344"},
                                                                  {"name", "Abebe Shop"},
                                                                  {"photo_url", QJsonValue()}}}}));
        // Matches by the start of the path, so one reply serves /inbox/5/assign and
        // /inbox/9/assign alike. Tests that need another answer set it again before they save.
        server().onAny("POST", "/inbox/", FakeReply::json(200, kReply));
        // One test object serves all rows, so replies from the row before would otherwise be
        // counted again.
        delivered_.clear();
    }
    // The page goes first because it refers to the home and may still have requests at the server.
    // The server goes last.
    void cleanup() {
        page_.reset();
        platform::setAlertSound(nullptr);
        platform::setClipboard(nullptr);
        home_.reset();
        till_.reset();
    }

    // Steps: "tick" fires the poll and waits for its read, "tick-" fires it without waiting,
    // "count" fires the countdown, "wait" waits until nothing is read or saved, "reject" and
    // "save" press the picked payment's buttons, "use:N" presses "Use it" of payment N,
    // "codes" goes to My QR codes and back, "leave" closes the page.
    void picks_data() {
        QTest::addColumn<QList<FakeReply>>("reads");  // GET /inbox, the start's snapshot first
        QTest::addColumn<FakeReply>("assign");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<qint64>("picked");  // 0: none
        QTest::addColumn<QList<qint64>>("smaller");
        QTest::addColumn<QStringList>("assigned");  // POST paths, in order
        QTest::addColumn<int>("delivered");         // replies handed to the sale form
        QTest::addColumn<QString>("bar");

        const FakeReply ok = FakeReply::json(200, kReply);
        // Payment 4 matches the bill exactly, so its place in the first read is the one thing that
        // keeps it from being picked.
        QTest::newRow("a payment there at the start is never taken")
            << QList<FakeReply>{inbox({payment(4, 15000)})} << ok << QStringList{"tick", "tick"}
            << qint64(0) << QList<qint64>{} << QStringList{} << 0 << QString();
        // Two firings take the count from 3 to 1. No POST may have gone out yet, and the pick must
        // still stand.
        QTest::newRow("the bill exactly: picked, saved at the third second")
            << QList<FakeReply>{inbox({}), inbox({payment(5, 15000)})} << ok
            << QStringList{"tick", "count", "count", "wait"} << qint64(5) << QList<qint64>{}
            << QStringList{} << 0 << QString();
        QTest::newRow("the bill exactly, after 3-2-1")
            << QList<FakeReply>{inbox({}), inbox({payment(5, 15000)})} << ok
            << QStringList{"tick", "count", "count", "count", "wait"} << qint64(5)
            << QList<qint64>{} << QStringList{"/inbox/5/assign"} << 1 << QString();
        // The boundary from below: 14999 against 15000 goes to the smaller list, and the count
        // that follows has no pick to save.
        QTest::newRow("one santim less is offered, not taken")
            << QList<FakeReply>{inbox({}), inbox({payment(6, 14999)})} << ok
            << QStringList{"tick", "count"} << qint64(0) << QList<qint64>{6} << QStringList{} << 0
            << QString();
        // 18000 covers the bill with 3000 over. The button saves at once, without waiting for the
        // countdown.
        QTest::newRow("above the bill, with the tip")
            << QList<FakeReply>{inbox({}), inbox({payment(7, 18000)})} << ok
            << QStringList{"tick", "save", "wait"} << qint64(7) << QList<qint64>{}
            << QStringList{"/inbox/7/assign"} << 1 << QString();
        // Both cover the bill, and 8 wins by its place in the list although 9 matches exactly.
        // Once 8 is refused, it stays in the inbox replies but is passed over for 9.
        QTest::newRow("two covering: the first; after Not this payment the second")
            << QList<FakeReply>{inbox({}), inbox({payment(8, 20000), payment(9, 15000)})} << ok
            << QStringList{"tick", "reject", "tick", "count", "count", "count", "wait"} << qint64(9)
            << QList<qint64>{} << QStringList{"/inbox/9/assign"} << 1 << QString();
        // 14000 is too little, so it is picked by hand first. After the refusal the last tick
        // still reads payment 6, which must show up neither as the pick nor among the smaller
        // ones.
        QTest::newRow("a payment refused is neither picked nor offered again")
            << QList<FakeReply>{inbox({}), inbox({payment(6, 14000)})} << ok
            << QStringList{"tick", "use:6", "reject", "tick"} << qint64(0) << QList<qint64>{}
            << QStringList{} << 0 << QString();
        // A payment taken with "Use it" stays in the smaller list, which is why 6 is expected in
        // both columns.
        QTest::newRow("Use it: the same 3-2-1, then saved")
            << QList<FakeReply>{inbox({}), inbox({payment(6, 14999)})} << ok
            << QStringList{"tick", "use:6", "count", "count", "count", "wait"} << qint64(6)
            << QList<qint64>{6} << QStringList{"/inbox/6/assign"} << 1 << QString();
        // The 200 ms delay holds the first save open while a second press and three counts come
        // in. Exactly one POST may result.
        QTest::newRow("the button and the countdown save once")
            << QList<FakeReply>{inbox({}), inbox({payment(5, 15000)})} << ok.withDelay(200)
            << QStringList{"tick", "save", "save", "count", "count", "count", "wait"} << qint64(5)
            << QList<qint64>{} << QStringList{"/inbox/5/assign"} << 1 << QString();
        // The server's detail text is shown in the bar, and the final tick reads the inbox again
        // without dropping or replacing the pick.
        QTest::newRow("a failed save keeps the pick")
            << QList<FakeReply>{inbox({}), inbox({payment(5, 15000)})}
            << FakeReply::json(409, QJsonObject{{"detail", "This payment is no longer waiting"}})
            << QStringList{"tick", "count", "count", "count", "wait", "tick"} << qint64(5)
            << QList<qint64>{} << QStringList{"/inbox/5/assign"} << 0
            << QString("This payment is no longer waiting");
        // The page is gone at the end, so the picked and smaller columns aren't compared; what
        // counts is that no POST was sent.
        QTest::newRow("leaving during the countdown saves nothing")
            << QList<FakeReply>{inbox({}), inbox({payment(5, 15000)})} << ok
            << QStringList{"tick", "count", "leave"} << qint64(0) << QList<qint64>{}
            << QStringList{} << 0 << QString();
        // The POST is sent and the page destroyed before its reply comes 200 ms later. The reply
        // must still reach the callback, as the sale has been recorded by then.
        QTest::newRow("leaving during the save still hands the reply over")
            << QList<FakeReply>{inbox({}), inbox({payment(5, 15000)})} << ok.withDelay(200)
            << QStringList{"tick", "save", "leave"} << qint64(0) << QList<qint64>{}
            << QStringList{"/inbox/5/assign"} << 1 << QString();
        // The start gets a 500, so the first tick's read becomes the snapshot and makes payment 4
        // old although it equals the bill. The second tick brings 5 at 16000, the first payment
        // that counts as new.
        QTest::newRow("no snapshot: read again, nothing picked until it is there")
            << QList<FakeReply>{FakeReply::json(500, QJsonObject{{"detail", "down"}}),
                                inbox({payment(4, 15000)}),
                                inbox({payment(4, 15000), payment(5, 16000)})}
            << ok << QStringList{"tick", "tick"} << qint64(5) << QList<qint64>{} << QStringList{}
            << 0 << QString();
        // The third read is held for 200 ms and brings payment 5, which covers the bill. Payment 6
        // is chosen by hand in the meantime, and the late answer must not replace it.
        QTest::newRow("a pick made while a poll is read stays")
            << QList<FakeReply>{inbox({}), inbox({payment(6, 14000)}),
                                inbox({payment(6, 14000), payment(5, 15000)}, 200)}
            << ok << QStringList{"tick", "tick-", "use:6", "wait"} << qint64(6) << QList<qint64>{6}
            << QStringList{} << 0 << QString();
        // Coming back from the codes takes a new snapshot, which is the second reply here. Payment
        // 5 is therefore old by the time the tick reads it again.
        QTest::newRow("payments that came while My QR codes was open are old")
            << QList<FakeReply>{inbox({}), inbox({payment(5, 15000)})} << ok
            << QStringList{"codes", "tick"} << qint64(0) << QList<qint64>{} << QStringList{} << 0
            << QString();
    }
    void picks() {
        QFETCH(QList<FakeReply>, reads);
        QFETCH(FakeReply, assign);
        QFETCH(QStringList, steps);
        QFETCH(qint64, picked);
        QFETCH(QList<qint64>, smaller);
        QFETCH(QStringList, assigned);
        QFETCH(int, delivered);
        QFETCH(QString, bar);
        // An owner has the bar action that the "codes" step presses; a cashier has none.
        home_->roleName = "owner";
        server().onSequence("GET", "/inbox", reads);
        server().onAny("POST", "/inbox/", assign);
        open();
        // Turns null when the "leave" step destroys the page, which ends the loop and skips the
        // checks that need a page.
        QPointer<PayByQrPage> page(page_.get());
        for (const QString& step : steps) {
            PayByQrWatch& watch = page_->watch();
            if (step == "tick" || step == "tick-") {
                // Where the timer could not be fired there is no read to wait for.
                const bool fired = test::fireTimer(*watch.pollTimer());
                if (step == "tick" && fired) QTRY_VERIFY(!watch.isReading());
            } else if (step == "count") {
                test::fireTimer(*watch.countdownTimer());
            } else if (step == "wait") {
                // Covers both a read and a save, since either may still be under way after the
                // steps before.
                QTRY_VERIFY(!page || (!watch.isReading() && !watch.isSaving()));
            } else if (step == "reject" || step == "save") {
                button(step == "reject" ? "notThisPayment" : "savePickedPayment")->click();
            } else if (step.startsWith("use:")) {
                // "use:6" becomes the button name "useIt-6". The temporary byte array lives until
                // the end of the statement, long enough for the lookup.
                button(("useIt-" + step.mid(4)).toLatin1())->click();
            } else if (step == "codes") {
                // Set up before the click so that the signal can't slip by. The test home's
                // openSectionPage returns at once, so the page comes straight back and starts
                // again.
                QSignalSpy started(&watch, &PayByQrWatch::startEnded);
                button("addMyQrCodes", false);  // the codes exist: no empty state
                static_cast<QAbstractButton*>(page_->barAction())->click();
                QVERIFY(started.wait(5000));
            } else if (step == "leave") {
                // This leaves the watch reference dangling, so nothing may use it after this step;
                // the loop ends just below. The 400 ms wait outlasts the 200 ms reply delay.
                page_.reset();
                // A reply under way still arrives.
                QTest::qWait(400);
            }
            if (!page) break;
        }
        if (page) {
            PayByQrWatch& watch = page_->watch();
            const qint64 pickedId = watch.picked() ? watch.picked()->value("id").toInteger() : 0;
            // A saved sale closes the page; until then the pick is what is on screen.
            QCOMPARE(pickedId, picked);
            QList<qint64> smallerIds;
            for (const QJsonObject& p : watch.smaller()) smallerIds << p["id"].toInteger();
            QCOMPARE(smallerIds, smaller);
            QCOMPARE(test::barText(page_.get()), bar);
            // The poll goes on until the sale is saved.
            QCOMPARE(watch.pollTimer()->isActive(), !watch.result());
        }
        QStringList posts;
        for (const test::RecordedRequest& r : server().requests())
            if (r.method == "POST") {
                // The bodies are checked for every row that saves. The comparison is of whole
                // objects, so an extra key, such as a customer id when there is no customer, fails
                // too.
                posts << r.path;
                // The server takes the payment's own amount: none travels, nor a tip.
                QCOMPARE(r.json().toObject(),
                         (QJsonObject{
                             {"employee_id", 3},
                             {"lines", QJsonArray{QJsonObject{{"service_id", 1}, {"qty", 2}}}}}));
            }
        QCOMPARE(posts, assigned);
        QCOMPARE(delivered_.size(), delivered);
        if (delivered) {
            QCOMPARE(delivered_.first(), kReply);
            // A page that is still there must hold the result as well; after "leave" the callback
            // is the only sign of the save.
            QVERIFY(!page || page_->watch().result());
        }
    }

    // The poll and the countdown run side by side once a payment is picked. Both must stop on
    // request, and both must be deleted with the page so that neither can fire into it later.
    void leavingStopsBothTimers() {
        server().onSequence("GET", "/inbox", {inbox({}), inbox({payment(5, 15000)})});
        open();
        test::fireTimer(*page_->watch().pollTimer());
        QTRY_VERIFY(page_->watch().picked());
        QPointer<QTimer> poll(page_->watch().pollTimer());
        QPointer<QTimer> countdown(page_->watch().countdownTimer());
        QVERIFY(poll->isActive() && countdown->isActive());
        page_->watch().cancelTwoTimers();
        QVERIFY(!poll->isActive() && !countdown->isActive());
        page_.reset();
        QVERIFY(!poll && !countdown);
    }

    // A tick while the server is slow to answer the last poll sends nothing more.
    void aSlowPollIsNotOverlapped() {
        // The first poll's answer takes 300 ms. The third reply is there to be noticed: a second,
        // overlapping read would take it and raise the count to 3.
        server().onSequence(
            "GET", "/inbox",
            {inbox({}), inbox({payment(5, 15000)}, 300), inbox({payment(9, 20000)})});
        open();
        QVERIFY(test::fireTimer(*page_->watch().pollTimer()));
        // The timer can still be fired while the read is under way; the tick itself has to hold
        // back the request.
        QVERIFY(test::fireTimer(*page_->watch().pollTimer()));
        QTRY_VERIFY(page_->watch().picked());
        // One read for the snapshot and one for the two ticks together.
        QCOMPARE(server().count("GET", "/inbox"), 2);
        QCOMPARE(page_->watch().picked()->value("id").toInteger(), 5);
    }

    void myQrCodesLeavesOnePoll() {
        home_->roleName = "owner";
        server().on("GET", "/inbox", inbox({}));
        open();
        // Two trips, because a poll left running by each return would add up. One startEnded per
        // trip shows that the page starts once each time.
        for (int i = 0; i < 2; ++i) {
            QSignalSpy started(&page_->watch(), &PayByQrWatch::startEnded);
            QVERIFY(wait(page_->openMyQrCodes()));
            QCOMPARE(started.size(), 1);
        }
        const int reads = server().count("GET", "/inbox");
        // A single firing must lead to a single read, whatever the number of returns before it.
        QVERIFY(test::fireTimer(*page_->watch().pollTimer()));
        QTRY_VERIFY(!page_->watch().isReading());
        QCOMPARE(server().count("GET", "/inbox"), reads + 1);
    }

    void theCustomerGoesAlong() {
        server().onSequence("GET", "/inbox", {inbox({}), inbox({payment(5, 15000)})});
        PayByQrSale sale = haircutSale();
        sale.customerId = 42;
        open(sale);
        test::fireTimer(*page_->watch().pollTimer());
        QTRY_VERIFY(page_->watch().picked());
        QSignalSpy saved(&page_->watch(), &PayByQrWatch::saleSaved);
        button("savePickedPayment")->click();
        QVERIFY(saved.wait(5000));
        // The saleSaved signal comes after the POST has been answered, so the save is the last
        // request recorded.
        QCOMPARE(server().requests().last().json()["customer_id"].toInteger(), 42);
    }

    // What a person reads: the wait with a smaller payment, then the pick with its tip and the
    // payer's name through the countdown.
    void statusTexts() {
        // cleanup() doesn't put the language back, so tests that compare translated texts set it
        // themselves.
        setAppLanguage("en");
        // The smaller payment 6 stays in the third reply, so the page has to pick 7 with a smaller
        // one still waiting.
        server().onSequence("GET", "/inbox",
                            {inbox({}), inbox({payment(6, 9000)}),
                             inbox({payment(6, 9000), payment(7, 18000, "cbe")})});
        open();
        QCOMPARE(label("payQrBill"), QString("150 ETB"));
        QCOMPARE(label("payQrLines"), QString("Haircut ×2"));
        tick();
        QCOMPARE(label("smallerText-6"),
                 QString("90 ETB arrived from Sara Bekele: less than the bill"));
        QVERIFY(page_->findChild<QWidget*>("payQrWaiting")->isVisibleTo(page_.get()));
        tick();
        // One sound for the two ticks together, heard by the time the covering payment is picked.
        QCOMPARE(sound_->plays, 1);
        QVERIFY(!page_->findChild<QWidget*>("payQrWaiting")->isVisibleTo(page_.get()));
        QCOMPARE(label("payQrPaid"), QString("Paid 180 ETB"));
        // The label is read before each firing: 3, 2, 1, and the third firing saves. The tip is
        // 18000 − 15000 = 3000 santim, or 30 ETB, and must stay on screen all the while.
        for (const char* count : {"3", "2", "1"}) {
            QCOMPARE(button("savePickedPayment")->text(), QString("Save sale (%1)").arg(count));
            QCOMPARE(label("payQrPickedDetail"), QString("CBE · Sara Bekele · Tip 30 ETB"));
            test::fireTimer(*page_->watch().countdownTimer());
        }
        // Read right after the third firing, with the save under way, when the payment can no
        // longer be refused.
        QCOMPARE(button("savePickedPayment")->text(), QString("Saving…"));
        QVERIFY(!button("notThisPayment")->isEnabled());
    }

    void ownerAndCashier_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("codes");
        QTest::newRow("owner, no codes") << "owner" << false;
        QTest::newRow("cashier, no codes") << "cashier" << false;
        QTest::newRow("cashier, codes") << "cashier" << true;
    }
    void ownerAndCashier() {
        QFETCH(QString, role);
        QFETCH(bool, codes);
        const bool owner = role == "owner";
        home_->roleName = role;
        // An empty object stands for a shop without codes and replaces the Telebirr code from
        // init().
        if (!codes) server().on("GET", "/shop/pay-qr", FakeReply::json(200, QJsonObject{}));
        server().onSequence("GET", "/inbox", {inbox({}), inbox({payment(5, 15000)})});
        open();
        // findChild also finds hidden widgets, so these lines check which parts are built for the
        // role, not which are visible. That is why a cashier has payQrAskOwner even when there are
        // codes.
        QCOMPARE(bool(page_->barAction()), owner);
        QCOMPARE(bool(page_->findChild<QPushButton*>("addMyQrCodes")), owner);
        QCOMPARE(bool(page_->findChild<QWidget*>("payQrAskOwner")), !owner);
        QCOMPARE(page_->pageCount(), codes ? 1 : 0);
        // Without codes the page still waits and saves.
        tick();
        QVERIFY(page_->watch().picked());
    }

    void pagesDotsAndCopy() {
        setAppLanguage("en");
        // One code has no photo_url and the other a null one. Both still get a page, with Telebirr
        // at 0 and CBE at 1.
        server().on(
            "GET", "/shop/pay-qr",
            FakeReply::json(200, QJsonObject{{"telebirr", QJsonObject{{"number", "0911223344"}}},
                                             {"cbe", QJsonObject{{"number", "1000123456789"},
                                                                 {"photo_url", QJsonValue()}}}}));
        server().on("GET", "/inbox", inbox({}));
        open();
        QCOMPARE(page_->pageCount(), 2);
        QVERIFY(page_->findChild<QWidget*>("payQrDots")->isVisibleTo(page_.get()));
        QCOMPARE(page_->page(), 0);
        page_->findChild<QAbstractButton*>("payQrDot-cbe")->click();
        QCOMPARE(page_->page(), 1);
        QTest::keyClick(page_.get(), Qt::Key_Left);
        QCOMPARE(page_->page(), 0);
        page_->findChild<QAbstractButton*>("payQrNumber-telebirr")->click();
        QCOMPARE(clipboard_->copied, QStringList{"0911223344"});
        QCOMPARE(test::barText(page_.get()), QString("Copied"));
        // Nothing on the clipboard: no "Copied".
        clipboard_->answer = false;
        // The first "Copied" bar is still up, so its text would prove nothing here. A queue that
        // hasn't grown shows that the refused copy added no notice.
        MessageBarHost* bars = MessageBarHost::existing(page_.get());
        const int queued = bars->queuedCount();
        page_->findChild<QAbstractButton*>("payQrNumber-cbe")->click();
        QCOMPARE(bars->queuedCount(), queued);
    }

    // The sale form's QR button hands its sale over; the reply clears the form and shows the
    // saved notice, also when Pay by QR was left while the sale was saved.
    void theSaleFormGetsTheReply_data() {
        QTest::addColumn<bool>("leave");
        QTest::newRow("saved on the page") << false;
        QTest::newRow("left during the save") << true;
    }
    void theSaleFormGetsTheReply() {
        QFETCH(bool, leave);
        server().onSequence("GET", "/inbox", {inbox({}), inbox({payment(5, 15000)})});
        // With the 200 ms delay the pop below happens before the reply; without it the page is
        // still open and closes itself.
        server().onAny("POST", "/inbox/", FakeReply::json(200, kReply).withDelay(leave ? 200 : 0));
        Navigator nav;
        nav.resize(900, 700);
        auto* form = new SaleFormPage(*home_);
        nav.push(form);
        nav.show();
        PaymentAmountPanel* panel = form->paymentPanel();
        QVERIFY(panel->payByQrButton()->isHidden());  // nothing chosen yet
        // Two taps on the same tile make one line of two: 2 × 7500 = 15000, labelled "Haircut ×2"
        // when it is handed over.
        tapItem(form, 1);
        tapItem(form, 1);
        QCOMPARE(form->state().bill, 15000);
        QVERIFY(!panel->payByQrButton()->isHidden());
        panel->payByQrButton()->click();
        QTRY_COMPARE(nav.depth(), 2);
        auto* page = nav.current()->findChild<PayByQrPage*>();
        QVERIFY(page);
        QCOMPARE(page->watch().sale().bill, 15000);
        QCOMPARE(page->watch().sale().lineLabels, QStringList{"Haircut ×2"});
        // The timer starts after the snapshot, so payment 5 from the second reply counts as new.
        QTRY_VERIFY(page->watch().pollTimer()->isActive());
        test::fireTimer(*page->watch().pollTimer());
        QTRY_VERIFY(page->watch().picked());
        page->findChild<QPushButton*>("savePickedPayment")->click();
        // Leaves with the POST still unanswered. From here on the form has to get the reply
        // without the page.
        if (leave) nav.pop();
        QTRY_COMPARE(home_->bars.size(), 1);
        // Reached by the page closing itself or by the pop above. A further pop when the late
        // reply arrives would not leave the form where it is.
        QTRY_COMPARE(nav.depth(), 1);
        QVERIFY(!form->state().selection);  // cleared for the next customer
        QCOMPARE(form->state().bill, 0);
        QCOMPARE(server().count("POST", "/inbox/5/assign"), 1);
    }

    // Pictures in both languages (PNG files in ZAMO_SCREENSHOT_DIR when it is set): waiting with
    // a smaller payment, picked with a tip during the countdown, and a cashier's page without
    // codes. Each also passes the accessibility walk and the glyph check.
    void pictures_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("scene");
        for (const char* language : {"en", "am"})
            for (const char* scene : {"waiting", "picked", "empty"})
                QTest::newRow(qPrintable(QString("%1-%2").arg(scene, language)))
                    << QString(language) << QString(scene);
    }
    void pictures() {
        QFETCH(QString, language);
        QFETCH(QString, scene);
        loadAppFonts();
        setAppLanguage(language);
        const bool am = language == "am";
        const QString payer = am ? "ሣራ በቀለ" : "Sara Bekele";
        const QString shop = am ? "አበበ ፀጉር ቤት" : "Abebe Barbershop";
        // Takes its payment by value and returns it with the payer's name in the row's language.
        auto named = [&](QJsonObject p) {
            p["payer_name"] = payer;
            return p;
        };
        home_->roleName = scene == "empty" ? "cashier" : "owner";
        server().on("GET", "/photos/tb.png", FakeReply::raw(200, qrLookingPng()));
        server().on("GET", "/photos/cbe.png", FakeReply::raw(200, qrLookingPng()));
        server().on(
            "GET", "/shop/pay-qr",
            FakeReply::json(
                200, scene == "empty"
                         ? QJsonObject{}
                         : QJsonObject{{"telebirr", QJsonObject{{"number", "0911223344"},
                                                                {"name", shop},
                                                                {"photo_url", "/photos/tb.png"}}},
                                       {"cbe", QJsonObject{{"number", "1000123456789"},
                                                           {"name", shop},
                                                           {"photo_url", "/photos/cbe.png"}}}}));
        // The waiting scene stops after the second reply and the picked scene goes on to the
        // third. The empty scene doesn't tick, so it uses the snapshot alone.
        server().onSequence("GET", "/inbox",
                            {inbox({}), inbox({named(payment(6, 9000))}),
                             inbox({named(payment(6, 9000)), named(payment(7, 18000))})});
        PayByQrSale sale = haircutSale();
        sale.lineLabels = am ? QStringList{"ፀጉር ቆረጣ ×2"} : QStringList{"Haircut ×2"};
        // No callback for the reply, as no scene gets as far as a save.
        auto* content = new PayByQrPage(*home_, sale, nullptr);
        SectionPage section(PayByQrPage::title(), content);
        // A cashier's page has no bar action, so the empty scene adds none.
        if (content->barAction()) section.addBarAction(content->barAction());
        section.resize(720, 940);
        section.show();
        QTRY_VERIFY(content->watch().pollTimer()->isActive());
        if (scene != "empty") {
            // Photos load after the page is shown. Without this wait the picture could be taken
            // before the code's image is there.
            QTRY_VERIFY(content->findChild<QWidget*>("payQrPicture-telebirr")
                            ->property("showsPhoto")
                            .toBool());
            test::fireTimer(*content->watch().pollTimer());
            QTRY_VERIFY(!content->watch().isReading());
        }
        if (scene == "picked") {
            test::fireTimer(*content->watch().pollTimer());
            QTRY_VERIFY(content->watch().picked());
            // One firing, so the picture shows the countdown at 2 and not yet saving.
            test::fireTimer(*content->watch().countdownTimer());
        }
        QTest::qWait(50);
        // The picture is saved before the glyph check, so it can be looked at even when that check
        // fails.
        test::saveShot(&section, "payqr-" + scene + "-" + language,
                       {payer, shop, "0911223344", sale.lineLabels.first()});
        QCOMPARE(test::missingGlyphs(&section), QString());
    }

private:
    // A picture that looks like a QR code: three finder squares and a scatter of modules.
    static QByteArray qrLookingPng() {
        // Each side has 29 modules and a quiet border of 4 at both ends, 8 pixels per module: (29
        // + 8) × 8 = 296 pixels.
        constexpr int modules = 29, scale = 8, quiet = 4;
        QImage image((modules + 2 * quiet) * scale, (modules + 2 * quiet) * scale,
                     QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter p(&image);
        // Takes module coordinates without the border; the shift by the quiet zone happens here.
        auto module = [&](int x, int y) {
            p.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, Qt::black);
        };
        for (int y = 0; y < modules; ++y)
            for (int x = 0; x < modules; ++x) {
                // Eight modules and not seven at each finder corner, which leaves a light strip of
                // one between the finder and the scatter.
                const bool finderArea =
                    (x < 8 && y < 8) || (x >= modules - 8 && y < 8) || (x < 8 && y >= modules - 8);
                // Plain arithmetic instead of random numbers, so the picture is the same in every
                // run. In the top row, x = 9 gives 63, a multiple of 3, and is dark; x = 8 gives
                // 56 and stays light.
                if (!finderArea && (x * 7 + y * 13 + (x * y) % 5) % 3 == 0) module(x, y);
            }
        for (auto [fx, fy] : {std::pair{0, 0}, {modules - 7, 0}, {0, modules - 7}})
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 7; ++x) {
                    // Distance from the finder's centre, counted in square rings: 3 is the dark
                    // outer frame, 2 the light gap, and 1 and 0 the dark 3 × 3 core.
                    const int ring = std::max(std::abs(x - 3), std::abs(y - 3));
                    if (ring != 2) module(fx + x, fy + y);
                }
        // Painting has to be finished before the image is saved below.
        p.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    // Usable between init() and cleanup(), while till_ holds a fixture.
    test::FakeServer& server() { return *till_->server; }
    // Returns when the poll timer runs, that is, once the first inbox read has ended, even if it
    // failed. The next scripted reply is then the first poll's. The callback refers to the test
    // object and not to the page, so it can still be called after the page is destroyed.
    void open(PayByQrSale sale = haircutSale()) {
        page_ = std::make_unique<PayByQrPage>(
            *home_, std::move(sale), [this](const QJsonObject& reply) { delivered_ << reply; });
        page_->resize(700, 800);
        page_->show();
        QTRY_VERIFY(page_->watch().pollTimer()->isActive());
    }
    // Stricter than the "tick" step of picks(): here the timer must fire.
    void tick() {
        QVERIFY(test::fireTimer(*page_->watch().pollTimer()));
        QTRY_VERIFY(!page_->watch().isReading());
    }
    // With present set to false it checks that no such button is shown and returns null.
    QPushButton* button(const char* name, bool present = true) {
        QPushButton* found = nullptr;
        // A row added to a page on screen shows at the next turn of the event loop.
        if (present)
            [&] {
                // The macro contains a bare return, which a function returning a pointer can't
                // hold, so it sits in a lambda of its own.
                QTRY_VERIFY2((found = test::shownChild<QPushButton>(page_.get(), name)), name);
            }();
        else
            [&] { QVERIFY2(!test::shownChild<QPushButton>(page_.get(), name), name); }();
        return found;
    }
    // A missing label gives "(none)", so the comparison in the test fails with a readable text
    // instead of reading through a null pointer.
    QString label(const char* name) {
        auto* found = page_->findChild<ThemeLabel*>(name);
        return found ? found->text() : QStringLiteral("(none)");
    }
    // Returns true so that a finished task can stand inside QVERIFY.
    static bool wait(QCoro::Task<>&& task) {
        test::wait(std::move(task));
        return true;
    }
    // Sends a real mouse click to the tile's centre, so the tile's own mouse handling is tested
    // too.
    void tapItem(QWidget* root, qint64 id) {
        auto* tile = root->findChild<QWidget*>(QStringLiteral("itemTile-%1").arg(id));
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    }

    // Members are destroyed in reverse order, so the page goes before the home and the home before
    // the server, as in cleanup().
    std::unique_ptr<test::TillFixture> till_;
    std::unique_ptr<test::PanelsHome> home_;
    std::unique_ptr<PayByQrPage> page_;
    // Not owned: the platform holds both fakes, and init() sets these pointers anew for each row.
    FakeAlertSound* sound_ = nullptr;
    FakeClipboard* clipboard_ = nullptr;
    QList<QJsonObject> delivered_;
};

QTEST_MAIN(PayByQrPageTest)
#include "pay_by_qr_page_test.moc"
