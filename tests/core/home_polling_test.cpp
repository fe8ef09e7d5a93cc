// The home shell's polls against a scripted server: the inbox and its alerts,
// hints and held-back accounts, the latest-id alerts of bookings, orders and
// offers, the timers of the foreground and the background, and the rule that
// a shell opened under another support-visit state stays quiet.
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/settings/latest_time_seen.h"
#include "core/settings/settings_store.h"
#include "core/shell/home/inbox_poll.h"
#include "core/shell/home/shell_polling.h"
#include "support/fake_server.h"
#include "support/fire_timer.h"
#include "support/fresh_device.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"

using namespace zamo;
using test::FakeReply;

namespace {

// One inbox row as the server would send it. Tests vary the id and leave the other fields alike,
// so two lists built from it differ by their ids. Amounts are in santim: 15000 is 150 ETB.
QJsonObject payment(int id, qint64 santim = 15000) {
    return {{"id", id},
            {"provider", "telebirr"},
            {"amount_santim", santim},
            {"payer_name", "Abebe"},
            {"received_at", "2025-03-01T09:00:00Z"}};
}

// Builds a whole inbox reply from ids, in the order given. payments({}) is an empty array, which
// the tests use for an inbox with nothing waiting.
QJsonArray payments(std::initializer_list<int> ids) {
    QJsonArray out;
    for (int id : ids) out.append(payment(id));
    return out;
}

// Keeps the order of the list, so a comparison with its result checks the order as well as the
// ids. A row without a numeric id would show up as 0.
QList<int> idsOf(const QList<QJsonObject>& list) {
    QList<int> out;
    for (const QJsonObject& o : list) out << o["id"].toInt();
    return out;
}

}  // namespace

// Qt Test calls init() before and cleanup() after each run of a test, and each data row counts as
// a run of its own. No row therefore sees the requests, replies or marks of the row before it.
// Tests poll by hand and wait for the result, except where the timers themselves are under test.
class HomePollingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Brings each run to the same start: an owner signed in and a server on which nothing is
    // waiting. The server must exist before signInOwner, which is handed it.
    void init() {
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::milliseconds(2000));
        // The Amharic tests leave the language switched, so it is set back here rather than at
        // their end.
        setAppLanguage("en");
        // Intervals and clock are static and outlive a ShellPolling object. Without this reset the
        // long periods of the paused test would reach startPollingAsksEverythingAtOnce, which
        // expects 5 and 20 seconds.
        ShellPolling::setDefaultIntervals({});
        ShellPolling::setClock({});
        // Quiet replies for the paths that the polls ask. A test replaces the ones it cares about
        // by calling on() again for the same path.
        server_->on("GET", "/inbox", FakeReply::json(200, QJsonArray{}));
        server_->on("GET", "/inbox/hints", FakeReply::json(200, QJsonObject{}));
        server_->on("GET", "/accounts/unknown", FakeReply::json(200, QJsonArray{}));
        server_->on("GET", "/bookings/latest", FakeReply::json(200, QJsonObject{{"latest_id", 0}}));
        server_->on("GET", "/orders/latest", FakeReply::json(200, QJsonObject{{"latest_id", 0}}));
        server_->on("GET", "/notices/count", FakeReply::json(200, QJsonObject{{"unread", 0}}));
        server_->on("GET", "/support/status", FakeReply::json(200, QJsonObject{{"unread", 0}}));
    }
    void cleanup() { server_.reset(); }

    // --- rules without a server -------------------------------------------------

    void alertDueOnlyAfterARecordedSmallerId_data() {
        // Each row feeds its ids, one after another, to a single mark. The two lists run in
        // parallel: due[i] is the answer expected for ids[i], so they must have the same length.
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QList<bool>>("due");
        QTest::newRow("first reply only records") << QList<qint64>{7} << QList<bool>{false};
        QTest::newRow("a bigger id alerts") << QList<qint64>{7, 8} << QList<bool>{false, true};
        QTest::newRow("same id is quiet") << QList<qint64>{7, 7} << QList<bool>{false, false};
        // The mark follows the last reply and not the highest id. After 7 comes 3, which is quiet
        // but is recorded, so 5 alerts although it is smaller than 7.
        QTest::newRow("a smaller id is quiet and becomes the mark")
            << QList<qint64>{7, 3, 5} << QList<bool>{false, false, true};
        // A recorded 0 is a real mark, different from having none. The first 0 is recorded, the
        // second is equal and quiet, and 1 is bigger than 0 and alerts.
        QTest::newRow("missing ids count as 0")
            << QList<qint64>{0, 0, 1} << QList<bool>{false, false, true};
    }
    void alertDueOnlyAfterARecordedSmallerId() {
        QFETCH(QList<qint64>, ids);
        QFETCH(QList<bool>, due);
        // Empty means that no reply has been seen yet. takeAlertDue both answers and moves this
        // mark, so one variable has to live through the whole loop.
        std::optional<qint64> last;
        for (int i = 0; i < ids.size(); ++i) QCOMPARE(takeAlertDue(last, ids[i]), due[i]);
    }

    void alertTexts_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("latest");
        QTest::addColumn<QString>("text");
        // The start falls on the same date as the fixed time in the test body, so it reads Today.
        // The person under "with" adds a last part.
        QTest::newRow("requested booking, with time and person")
            << "booking"
            << QJsonObject{{"status", "requested"},
                           {"name", "Sara"},
                           {"start", "2025-03-01T14:30:00"},
                           {"with", "Yonas"}}
            << "Booking request: Sara · Today 14:30 · Yonas";
        // The start is one day after the fixed date, hence Tomorrow. Any status that asks for
        // nothing gets the other label, and without "with" the text ends at the time.
        QTest::newRow("confirmed booking tomorrow") << "booking"
                                                    << QJsonObject{{"status", "confirmed"},
                                                                   {"name", "Sara"},
                                                                   {"start", "2025-03-02T09:05:00"}}
                                                    << "New online booking: Sara · Tomorrow 09:05";
        // An unreadable start drops out together with its separator, and a missing name leaves the
        // bare label with its trailing space. A booking without a status is worded as a new one,
        // not as a request.
        QTest::newRow("booking without a readable start or a name")
            << "booking" << QJsonObject{{"start", "soon"}} << "New online booking: ";
        // Items are counted by quantity, 2 + 3 = 5, although there are two rows. 125050 santim
        // becomes 1,250.50 ETB.
        QTest::newRow("delivery order sums the quantities")
            << "order"
            << QJsonObject{{"name", "Hanna"},
                           {"items", QJsonArray{QJsonObject{{"qty", 2}}, QJsonObject{{"qty", 3}}}},
                           {"total_santim", 125050},
                           {"fulfilment", "delivery"}}
            << "New online order: Hanna · 5 items · 1,250.50 ETB · Delivery";
        // Whole amounts lose their decimals: 5000 santim is 50 ETB. Pickup adds no word at the
        // end, and a missing item list counts as 0 items.
        QTest::newRow("pickup order without items")
            << "order"
            << QJsonObject{{"name", "Hanna"}, {"total_santim", 5000}, {"fulfilment", "pickup"}}
            << "New online order: Hanna · 0 items · 50 ETB";
    }
    void alertTexts() {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, latest);
        QFETCH(QString, text);
        // The present is passed in, so Today and Tomorrow do not depend on the day the test runs.
        // The order text has no date in it and takes no time.
        const QDateTime now(QDate(2025, 3, 1), QTime(8, 0));
        QCOMPARE(kind == "booking" ? bookingAlertText(latest, now) : orderAlertText(latest), text);
    }

    // In Amharic the label meets its value with ፦, and one item reads «1 ዕቃ».
    void alertTextsInAmharic_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("latest");
        QTest::addColumn<QString>("text");
        QTest::newRow("booking request") << "booking"
                                         << QJsonObject{{"status", "requested"},
                                                        {"name", "Sara"},
                                                        {"start", "2025-03-01T14:30:00"}}
                                         << QStringLiteral("የቀጠሮ ጥያቄ፦ Sara · ዛሬ 14:30");
        // An order that names no fulfilment ends at the amount, as a pickup order does.
        QTest::newRow("order of one item")
            << "order"
            << QJsonObject{{"name", "Hanna"},
                           {"items", QJsonArray{QJsonObject{{"qty", 1}}}},
                           {"total_santim", 5000}}
            << QStringLiteral("አዲስ የኦንላይን ትዕዛዝ፦ Hanna · 1 ዕቃ · 50 ብር");
        // One row with quantity 2 reads as 2 items, which again shows that quantities are added up
        // and not rows.
        QTest::newRow("delivery order of two items")
            << "order"
            << QJsonObject{{"name", "Hanna"},
                           {"items", QJsonArray{QJsonObject{{"qty", 2}}}},
                           {"total_santim", 5000},
                           {"fulfilment", "delivery"}}
            << QStringLiteral("አዲስ የኦንላይን ትዕዛዝ፦ Hanna · 2 ዕቃ · 50 ብር · ዴሊቨሪ");
    }
    void alertTextsInAmharic() {
        // alertTexts can be called from here because QFETCH reads the row now running, and both
        // data functions declare the same three columns. The language must be set before the texts
        // are built.
        setAppLanguage("am");
        alertTexts();
    }

    // --- the inbox ----------------------------------------------------------------

    void newPaymentAlerts_data() {
        // The replies are served one to a poll. Alerts and hint requests are totals over all the
        // polls of a row, not figures for the last one.
        QTest::addColumn<QList<QJsonArray>>("replies");
        QTest::addColumn<int>("alerts");
        QTest::addColumn<int>("hintRequests");
        QTest::newRow("first poll with three payments: no alert, hints asked")
            << QList<QJsonArray>{payments({1, 2, 3})} << 0 << 1;
        // The first poll asks for hints on one payment, the second for two, hence 2 requests.
        // Payment 2 was not in the first list and raises the alert.
        QTest::newRow("one waiting, one more arrives")
            << QList<QJsonArray>{payments({1}), payments({1, 2})} << 1 << 2;
        // The first poll only records; after it a payment into an empty inbox is news.
        QTest::newRow("empty inbox, then a payment")
            << QList<QJsonArray>{payments({}), payments({5})} << 1 << 1;
        // Alerts follow the ids and hint requests follow the number of payments. Id 3 is new and
        // alerts, but the list still holds two, so the hints of the first poll are not asked for
        // again.
        QTest::newRow("same count, one replaced: alert, no hints")
            << QList<QJsonArray>{payments({1, 2}), payments({1, 3})} << 1 << 1;
        // The count falls from 2 to 1, so hints are asked a second time, while no id is new and
        // nothing alerts.
        QTest::newRow("payments that leave raise nothing")
            << QList<QJsonArray>{payments({1, 2}), payments({2})} << 0 << 2;
        QTest::newRow("the same list again")
            << QList<QJsonArray>{payments({1}), payments({1})} << 0 << 1;
    }
    void newPaymentAlerts() {
        QFETCH(QList<QJsonArray>, replies);
        QFETCH(int, alerts);
        QFETCH(int, hintRequests);
        InboxPoller poller(false);
        // The spy is in place before the first poll, so an alert wrongly raised by that poll would
        // be counted.
        QSignalSpy alerted(&poller, &InboxPoller::newPaymentArrived);
        for (const QJsonArray& reply : replies) {
            // The reply is exchanged before the poll that is to read it, and wait() lets that poll
            // end before the loop goes on. Otherwise a poll could meet the next row's list.
            server_->on("GET", "/inbox", FakeReply::json(200, reply));
            test::wait(poller.pollInbox());
        }
        QCOMPARE(alerted.count(), alerts);
        QCOMPARE(poller.waitingPayments().size(), replies.last().size());
        // The hint request may still be on its way when the inbox poll has ended, so this
        // comparison is given time.
        QTRY_COMPARE(server_->count("GET", "/inbox/hints"), hintRequests);
    }

    // With nothing waiting there is nothing to ask hints about. The old ones must go all the same,
    // or they would stay attached to payments that have left.
    void emptyInboxClearsHintsWithoutAsking() {
        InboxPoller poller(false);
        server_->on("GET", "/inbox", FakeReply::json(200, payments({1})));
        server_->on(
            "GET", "/inbox/hints",
            FakeReply::json(200, QJsonObject{{"1", QJsonArray{QJsonObject{{"kind", "credit"}}}}}));
        test::wait(poller.pollInbox());
        // The hints must have arrived before the inbox is emptied. Otherwise the check for empty
        // hints below would pass without anything having been cleared.
        QTRY_COMPARE(poller.inboxHints().size(), 1);
        server_->on("GET", "/inbox", FakeReply::json(200, payments({})));
        test::wait(poller.pollInbox());
        QVERIFY(poller.inboxHints().isEmpty());
        QCOMPARE(server_->count("GET", "/inbox/hints"), 1);
    }

    void failuresKeepTheList_data() {
        // A status of 0 is not sent as a reply: the test body takes it to mean a server that has
        // stopped listening.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("signsOut");
        QTest::newRow("401 ends the shift") << 401 << true;
        QTest::newRow("500 changes nothing") << 500 << false;
        QTest::newRow("unreachable changes nothing") << 0 << false;
    }
    // The list from the first, good poll is the one that must survive the failed second poll.
    void failuresKeepTheList() {
        QFETCH(int, status);
        QFETCH(bool, signsOut);
        InboxPoller poller(false);
        server_->on("GET", "/inbox", FakeReply::json(200, payments({1, 2})));
        test::wait(poller.pollInbox());
        // The spies are set up after the good poll, so its signals are not counted and the zeros
        // below speak of the failed poll alone.
        QSignalSpy out(&poller, &InboxPoller::unauthorised);
        QSignalSpy polled(&poller, &InboxPoller::inboxPolled);
        QSignalSpy changed(&poller, &InboxPoller::paymentsChanged);
        if (status == 0) {
            server_->stopListening();
        } else {
            server_->on("GET", "/inbox", FakeReply::json(status, QJsonObject{{"detail", "x"}}));
        }
        test::wait(poller.pollInbox());
        // Only the 401 means that the sign-in is no longer accepted. A 500 or a lost connection
        // can pass, so the person stays signed in.
        QCOMPARE(out.count(), signsOut ? 1 : 0);
        QCOMPARE(polled.count(), 0);  // the offline queue goes only after a good poll
        QCOMPARE(changed.count(), 0);
        QCOMPARE(idsOf(poller.waitingPayments()), QList<int>({1, 2}));
    }

    // The offline login refuses a clock put back before the time of the last good poll. Polls
    // come every few seconds; the mark is written only once it is a minute behind.
    void aGoodPollNotesTheTimeAtMostOnceAMinute() {
        InboxPoller poller(false);
        // A failed poll must leave the mark at 0, its value on a fresh device.
        server_->on("GET", "/inbox", FakeReply::json(500, QJsonObject{{"detail", "x"}}));
        test::wait(poller.pollInbox());
        QCOMPARE(latestTimeSeen(), 0);

        server_->on("GET", "/inbox", FakeReply::json(200, payments({})));
        // The time noted is the device's own, so the mark must lie between a reading taken before
        // the poll and one taken after it.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        test::wait(poller.pollInbox());
        const qint64 seen = latestTimeSeen();
        QVERIFY(seen >= before && seen <= QDateTime::currentMSecsSinceEpoch());

        // Counting the writes shows more than an unchanged mark does: the second good poll,
        // seconds after the first at most, writes nothing to the settings at all.
        const int writes = SettingsStore::shared().writeCount();
        test::wait(poller.pollInbox());
        QCOMPARE(latestTimeSeen(), seen);
        QCOMPARE(SettingsStore::shared().writeCount(), writes);

        // Moves the mark back by 60,000 ms, so that it is at least a minute behind at the next
        // poll and gets written again. This stands in for waiting a minute.
        SettingsStore::shared().setNumber("latestTimeSeen", seen - 60'000);
        test::wait(poller.pollInbox());
        // Not strictly greater, because the new poll may fall in the same millisecond as the one
        // that set the old mark.
        QVERIFY(latestTimeSeen() >= seen);
    }

    // The reply takes 300 ms, and the two further ticks come well inside that time. They are
    // dropped and not saved up, so one request is all the server sees.
    void aTickDuringASlowPollStartsNoSecondOne() {
        InboxPoller poller(false);
        server_->on("GET", "/inbox", FakeReply::json(200, payments({1})).withDelay(300));
        poller.pollInbox(InboxPoller::Trigger::Timer);
        QVERIFY(poller.inboxPollRunning());
        poller.pollInbox(InboxPoller::Trigger::Timer);
        poller.pollInbox(InboxPoller::Trigger::Timer);
        QTRY_VERIFY(!poller.inboxPollRunning());
        QCOMPARE(server_->count("GET", "/inbox"), 1);
    }

    void anOlderReplyNeverOverwritesANewerOne() {
        // The first request is slow and answers with the older state; an action
        // asks for a poll meanwhile, and the server then has the newer one.
        InboxPoller poller(false);
        // The replies are handed out in the order of the requests: the first gets the older list
        // after 400 ms, the second gets the newer one without a delay.
        server_->onSequence("GET", "/inbox",
                            {FakeReply::json(200, payments({1, 2})).withDelay(400),
                             FakeReply::json(200, payments({2}))});
        poller.pollInbox(InboxPoller::Trigger::Timer);
        // A request made by an action is not dropped as a timer tick is. It leads to a second
        // question to the server, because the first may have been answered before the action took
        // effect.
        poller.pollInbox(InboxPoller::Trigger::Request);
        QTRY_VERIFY(!poller.inboxPollRunning());
        // 500 ms is longer than the 400 ms by which the older reply is held back, so a late
        // overwrite would have happened by the time of the checks.
        QTest::qWait(500);  // long enough for any reply still on its way
        QCOMPARE(server_->count("GET", "/inbox"), 2);
        QCOMPARE(idsOf(poller.waitingPayments()), QList<int>({2}));
    }

    void unknownAccounts_data() {
        // Requests and changes are totals for the row. The two differ where a reply arrives but
        // leaves an empty list empty.
        QTest::addColumn<QString>("role");
        QTest::addColumn<QList<QJsonArray>>("replies");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("changes");
        const QJsonArray one{QJsonObject{{"last4", "7812"}, {"count", 2}, {"total_santim", 500}}};
        // The role is checked before anything is sent, so the row waiting on the server stays
        // unread and the poller's list stays empty.
        QTest::newRow("a cashier never asks") << "cashier" << QList<QJsonArray>{one} << 0 << 0;
        QTest::newRow("two empty answers change nothing")
            << "owner" << QList<QJsonArray>{{}, {}} << 2 << 0;
        // The second reply equals the first and is announced all the same. The third empties a
        // list that had a row, which makes three signals.
        QTest::newRow("rows replace, and rows again still do")
            << "owner" << QList<QJsonArray>{one, one, {}} << 3 << 3;
    }
    void unknownAccounts() {
        QFETCH(QString, role);
        QFETCH(QList<QJsonArray>, replies);
        QFETCH(int, requests);
        QFETCH(int, changes);
        test::setSignIn([&](SignInState& s) { s.role = role; });
        InboxPoller poller(false);
        QSignalSpy changed(&poller, &InboxPoller::unknownAccountsChanged);
        for (const QJsonArray& reply : replies) {
            server_->on("GET", "/accounts/unknown", FakeReply::json(200, reply));
            test::wait(poller.pollUnknownAccounts());
        }
        QCOMPARE(server_->count("GET", "/accounts/unknown"), requests);
        QCOMPARE(changed.count(), changes);
        // Without a request there is no reply to compare with, so the list must be empty.
        QCOMPARE(poller.unknownAccounts().size(), requests ? replies.last().size() : 0);
    }

    // Both directions are covered. What silences the shell is the difference between its state at
    // opening and the state now, not the visit as such.
    void aShellOpenedInAnotherModeStaysQuiet_data() {
        QTest::addColumn<bool>("visitAtStart");
        QTest::newRow("visit began after opening") << false;
        QTest::newRow("visit ended after opening") << true;
    }
    void aShellOpenedInAnotherModeStaysQuiet() {
        QFETCH(bool, visitAtStart);
        // The visit has to be there before ShellPolling is built, since the state at opening is
        // what later polls are held against.
        if (visitAtStart)
            test::setSignIn([](SignInState& s) { s.supportGrant = QJsonObject{{"code", "S-1"}}; });
        ShellPolling polling;
        if (visitAtStart) {
            test::setSignIn([](SignInState& s) { s.supportGrant.reset(); });
        } else {
            test::setSignIn([](SignInState& s) { s.supportGrant = QJsonObject{{"code", "S-1"}}; });
        }
        // Drops what the server has counted up to the change of state, so the 0 below speaks of
        // the polls that follow.
        server_->clearRequests();
        test::wait(polling.inbox().pollInbox());
        test::wait(polling.pollBookings());
        test::wait(polling.pollOrders());
        test::wait(polling.checkForUpdate());
        // Leaves time for a request sent on the side, which waiting for the four polls would not
        // cover.
        QTest::qWait(50);
        QCOMPARE(server_->requests().size(), 0);
    }

    // Here the shell opens inside the visit and the state does not change afterwards, so bookings
    // are polled as usual. Notices and support messages stay unasked.
    void aVisitAsksNeitherNoticesNorSupport() {
        test::setSignIn([](SignInState& s) { s.supportGrant = QJsonObject{{"code", "S-1"}}; });
        ShellPolling polling;
        test::wait(polling.pollBookings());
        QTest::qWait(50);
        QCOMPARE(server_->count("GET", "/bookings/latest"), 1);
        QCOMPARE(server_->count("GET", "/notices/count"), 0);
        QCOMPARE(server_->count("GET", "/support/status"), 0);
    }

    // The role is looked up at each poll. The same object that sent nothing for a cashier asks as
    // soon as the role is owner, without being built again.
    void supportStatusIsAnOwnersOnly() {
        test::setSignIn([](SignInState& s) { s.role = QStringLiteral("cashier"); });
        ShellPolling polling;
        test::wait(polling.pollSupportStatus());
        QCOMPARE(server_->count("GET", "/support/status"), 0);
        test::setSignIn([](SignInState& s) { s.role = QStringLiteral("owner"); });
        server_->on("GET", "/support/status", FakeReply::json(200, QJsonObject{{"unread", 2}}));
        test::wait(polling.pollSupportStatus());
        QCOMPARE((*polling.supportStatus())["unread"].toInt(), 2);
    }

    // --- bookings, orders and offers --------------------------------------------

    void bookingAlerts_data() {
        QTest::addColumn<QList<QJsonObject>>("replies");
        QTest::addColumn<QStringList>("bars");
        // Has no start, so the alert text ends after the name.
        const QJsonObject latest{{"status", "requested"}, {"name", "Sara"}};
        QTest::newRow("an existing booking never alerts")
            << QList<QJsonObject>{{{"latest_id", 4}, {"latest", latest}}} << QStringList{};
        // The first reply records 4 and shows nothing, the second brings 5 and raises one bar.
        QTest::newRow("the next bigger id alerts")
            << QList<QJsonObject>{{{"latest_id", 4}, {"latest", latest}},
                                  {{"latest_id", 5}, {"latest", latest}}}
            << QStringList{"Booking request: Sara"};
        // The second reply moves the mark from 4 to 5 even though it carries no booking to show.
        // When the booking comes with the third reply its id equals the mark, and the alert is not
        // made up for.
        QTest::newRow("a new id without the booking records it and shows nothing")
            << QList<QJsonObject>{{{"latest_id", 4}},
                                  {{"latest_id", 5}},
                                  {{"latest_id", 5}, {"latest", latest}}}
            << QStringList{};
    }
    void bookingAlerts() {
        QFETCH(QList<QJsonObject>, replies);
        QFETCH(QStringList, bars);
        ShellPolling polling;
        QSignalSpy alerts(&polling, &ShellPolling::alert);
        QSignalSpy reloads(&polling, &ShellPolling::dashboardReloadWanted);
        for (const QJsonObject& reply : replies) {
            server_->on("GET", "/bookings/latest", FakeReply::json(200, reply));
            test::wait(polling.pollBookings());
        }
        QStringList shown;
        // Each entry holds the arguments of one signal, and the bar is the first of them.
        for (const auto& call : alerts) {
            const auto bar = call[0].value<AlertBar>();
            shown << bar.text;
            QCOMPARE(bar.background, QColor("#229ED9"));
            QCOMPARE(bar.durationMs, 8000);
            QCOMPARE(bar.section, AppSection::Bookings);
        }
        QCOMPARE(shown, bars);
        // The dashboard is asked to load again once for each bar, not once for each poll.
        QCOMPARE(reloads.count(), bars.size());
    }

    // Goes through three polls: the first records both ids and sets the badge, the second repeats
    // the same reply, and the third raises both ids at once.
    void ordersPollSetsTheBadgeAndAlertsOfferThenOrder() {
        ShellPolling polling;
        QSignalSpy badge(&polling, &ShellPolling::ordersBadgeChanged);
        QSignalSpy alerts(&polling, &ShellPolling::alert);
        const QJsonObject order{{"name", "Hanna"}, {"total_santim", 5000}};
        server_->on("GET", "/orders/latest",
                    FakeReply::json(200, QJsonObject{{"latest_id", 10},
                                                     {"new", 2},
                                                     {"offers", 1},
                                                     {"latest_offer_id", 3},
                                                     {"latest", order}}));
        test::wait(polling.pollOrders());
        // New orders and open offers are added together: 2 + 1 = 3.
        QCOMPARE(polling.ordersBadge(), 3);
        test::wait(polling.pollOrders());
        QCOMPARE(badge.count(), 1);  // unchanged badge, no second rebuild
        QCOMPARE(alerts.count(), 0);
        server_->on("GET", "/orders/latest",
                    FakeReply::json(200, QJsonObject{{"latest_id", 11},
                                                     {"new", 3},
                                                     {"offers", 1},
                                                     {"latest_offer_id", 4},
                                                     {"latest", order}}));
        test::wait(polling.pollOrders());
        // Orders and offers keep separate marks. 11 is bigger than 10 and 4 is bigger than 3, so
        // one reply raises two bars, the offer first.
        QCOMPARE(alerts.count(), 2);
        const auto offer = alerts[0][0].value<AlertBar>();
        const auto fresh = alerts[1][0].value<AlertBar>();
        QCOMPARE(offer.text, QString("A customer offered a price. Answer it in Online orders."));
        QCOMPARE(offer.background, QColor("#2F6FDE"));
        QCOMPARE(fresh.background, QColor("#7B3FA0"));
        QCOMPARE(fresh.durationMs, 10000);
        QCOMPARE(fresh.section, AppSection::Orders);
        // Compares just the beginning, since the count and the amount that follow are covered by
        // alertTexts.
        QVERIFY(fresh.text.startsWith("New online order: Hanna"));
        // Each orders poll also leads to a question about unknown accounts, so three polls make at
        // least three of them. They are not part of the awaited poll, hence the waiting check.
        QTRY_VERIFY(server_->count("GET", "/accounts/unknown") >= 3);
    }

    void updateOffer_data() {
        // An offer needs all of these together: a build above 61 given as a number, a download
        // address and a well-formed checksum. The refused rows each miss at least one of them.
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("offered");
        const QString url = "https://example.com/zamo-setup.exe";
        QTest::newRow("build 61 is this one")
            << QJsonObject{{"windows_build", 61}, {"zamo_windows", url}} << false;
        // A SHA-256 checksum written in hex has 64 digits, and 'a' is a valid one.
        const QString sha(64, 'a');
        QTest::newRow("build 62 is newer") << QJsonObject{{"windows_build", 62},
                                                          {"zamo_windows", url},
                                                          {"version", "0.9.52"},
                                                          {"zamo_windows_sha256", sha}}
                                           << true;
        QTest::newRow("no checksum, no offer")
            << QJsonObject{{"windows_build", 62}, {"zamo_windows", url}} << false;
        // 63 digits: the length has to match exactly, not just the kind of character.
        QTest::newRow("a checksum one digit short")
            << QJsonObject{{"windows_build", 62},
                           {"zamo_windows", url},
                           {"zamo_windows_sha256", sha.left(63)}}
            << false;
        // The right length, but g lies outside the hex digits 0 to f.
        QTest::newRow("a checksum that is no hex")
            << QJsonObject{{"windows_build", 62},
                           {"zamo_windows", url},
                           {"zamo_windows_sha256", QString(64, 'g')}}
            << false;
        QTest::newRow("no download, no offer") << QJsonObject{{"windows_build", 90}} << false;
        // The key is present with a null value, which must count the same as a missing address.
        QTest::newRow("a null download")
            << QJsonObject{{"windows_build", 90}, {"zamo_windows", QJsonValue()}} << false;
        // The text "90" is not converted to a number, although 90 would be newer than 61.
        QTest::newRow("a build number as text")
            << QJsonObject{{"windows_build", "90"}, {"zamo_windows", url}} << false;
    }
    void updateOffer() {
        QFETCH(QJsonObject, reply);
        QFETCH(bool, offered);
        server_->on("GET", "/app/version", FakeReply::json(200, reply));
        ShellPolling polling;
        test::wait(polling.checkForUpdate());
        QCOMPARE(polling.updateOffer().has_value(), offered);
    }

    // --- timers -----------------------------------------------------------------

    void startPollingAsksEverythingAtOnce() {
        // The first round does not wait for a timer: the six paths are each asked once, well
        // within the 5 seconds of the faster timer.
        ShellPolling polling;
        polling.startPolling();
        for (const char* path : {"/inbox", "/bookings/latest", "/orders/latest", "/notices/count",
                                 "/support/status", "/accounts/unknown"})
            QTRY_COMPARE_WITH_TIMEOUT(server_->count("GET", path), 1, 3000);
        QCOMPARE(polling.fastTimer().interval(), 5000);
        QCOMPARE(polling.slowTimer().interval(), 20000);
        QVERIFY(polling.fastTimer().isActive() && polling.slowTimer().isActive());
    }

    void pausedPollsOnlyInboxAndOrdersEveryBackgroundPeriod() {
        // Periods no test outlasts: the test fires the timers in their place.
        ShellPolling::setDefaultIntervals({std::chrono::milliseconds(60000),
                                           std::chrono::milliseconds(60000),
                                           std::chrono::milliseconds(120000)});
        ShellPolling polling;
        // The background period of 120 s differs from the 60 s of the other two, so the interval
        // of the fast timer shows below which mode the polling is in.
        polling.startPolling();
        // The first round has to be complete before the requests are cleared. A late one would
        // otherwise be taken for a background poll.
        for (const char* path : {"/inbox", "/bookings/latest", "/orders/latest", "/notices/count",
                                 "/support/status", "/accounts/unknown"})
            QTRY_COMPARE(server_->count("GET", path), 1);
        QTRY_VERIFY(!polling.inbox().inboxPollRunning());
        server_->clearRequests();

        polling.onAppLifecycle(AppLifecycle::Paused);
        QVERIFY(polling.paused());
        // In the background one timer does the work: the slow one stops and the fast one goes on
        // with the longer period.
        QVERIFY(!polling.slowTimer().isActive());
        QCOMPARE(polling.fastTimer().interval(), 120000);
        // The first background poll waits a whole period: pausing starts none.
        QVERIFY(polling.fastTimer().isActive());
        QVERIFY(!polling.inbox().inboxPollRunning());
        QCOMPARE(server_->count("GET", "/inbox"), 0);
        for (int period = 0; period < 2; ++period) {
            QVERIFY(test::fireTimer(polling.fastTimer()));
            // Waits for the poll to end before the next firing, because a tick during a running
            // poll starts no second one and the count would fall short.
            QTRY_VERIFY(!polling.inbox().inboxPollRunning());
        }
        QTRY_VERIFY(server_->count("GET", "/inbox") >= 2);
        QTRY_VERIFY(server_->count("GET", "/orders/latest") >= 2);
        QCOMPARE(server_->count("GET", "/bookings/latest"), 0);
        QCOMPARE(server_->count("GET", "/notices/count"), 0);

        // Inactive (another window took the focus) changes nothing.
        polling.onAppLifecycle(AppLifecycle::Inactive);
        QVERIFY(polling.paused());

        // A background poll still under way would stand for the resumed one.
        QTRY_VERIFY(!polling.inbox().inboxPollRunning());
        server_->clearRequests();
        // Resuming asks again at once, including the bookings and notices left out while paused,
        // and does not wait for the 60 s period to pass.
        polling.onAppLifecycle(AppLifecycle::Resumed);
        QVERIFY(!polling.paused());
        QTRY_COMPARE(server_->count("GET", "/bookings/latest"), 1);
        QTRY_COMPARE(server_->count("GET", "/notices/count"), 1);
        QTRY_COMPARE(server_->count("GET", "/inbox"), 1);
        QCOMPARE(polling.fastTimer().interval(), 60000);
        QVERIFY(polling.slowTimer().isActive());
    }

private:
    // Declared before the server, so it is destroyed after it and the settings outlast whatever
    // still uses them.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
};

// The class with Q_OBJECT stands in a .cpp file, so the generated .moc file has to be included
// after it.
QTEST_MAIN(HomePollingTest)
#include "home_polling_test.moc"
