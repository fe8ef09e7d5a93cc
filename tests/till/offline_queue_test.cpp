// The offline sales queue against a scripted server: what goes, what stays, in which order,
// and what a restart finds on the device.
#include <QTest>

#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/message_bar.h"
#include "panels_home.h"
#include "signin/till/till_connection.h"
#include "support/ready_task.h"
#include "till/sale/offline_sales_queue.h"
#include "till/screens/sale/offline_queue_notice.h"
#include "till_fixture.h"

using namespace zamo;
using test::FakeReply;

// Lets a FakeReply be the type of a test data column. The macro has to stand outside any
// namespace, with the full name, and before the first use of the type in addColumn().
Q_DECLARE_METATYPE(zamo::test::FakeReply)

namespace {

// The body differs in client_ref alone. With a fixed recorded_at, two calls with the same ref give
// equal bodies, so a test can compare what was stored or sent with a new call.
QJsonObject saleBodyFor(const QString& ref) {
    return QJsonObject{{"employee_id", 1},
                       {"lines", QJsonArray{}},
                       {"method", "cash"},
                       {"client_ref", ref},
                       {"recorded_at", "2025-03-07T09:05:41"}};
}

FakeReply ok() {
    return FakeReply::json(200, QJsonObject{{"status", "verified"}});
}

// The text in "detail" is what later shows up as the error of a refused sale.
FakeReply refusal(int status, const QString& detail = QStringLiteral("refused")) {
    return FakeReply::json(status, QJsonObject{{"detail", detail}});
}

QStringList textsOf(const QList<MessageBarItem>& bars) {
    QStringList out;
    for (const MessageBarItem& b : bars) out << b.text;
    return out;
}

QStringList labelsOf(const QList<QJsonObject>& entries) {
    QStringList out;
    for (const QJsonObject& e : entries) out << e["label"].toString();
    return out;
}

// Three sales queued as A, B, C, each labelled (and referenced) by its letter.
void queueThree(OfflineSalesQueue& queue) {
    // Label and client_ref are the same letter, so the stored labels and the posted refs can be
    // compared with the same lists.
    for (const QString s : {"A", "B", "C"}) queue.queueOfflineSale(saleBodyFor(s), s);
}

}  // namespace

class OfflineQueueTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_ = std::make_unique<test::TillFixture>(); }
    void cleanup() {
        // The presenter is set outside the fixture, and the tests' lambdas refer to their own
        // locals, so it is cleared after each test.
        setRefusedSalesPresenter({});
        f_.reset();
    }

    // A stored entry wraps the body, unchanged, and adds the shop and the server address of the
    // moment. These two decide later whether the sale may be sent from here.
    void queueingKeepsTheBodyAndNamesTheBusiness() {
        OfflineSalesQueue queue;
        queue.queueOfflineSale(saleBodyFor("A"), "A");
        const auto stored = queue.readQueueList(keys::offlineSales);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0]["body"].toObject(), saleBodyFor("A"));
        QCOMPARE(stored[0]["shop_id"].toInteger(), test::TillFixture::kShop);
        QCOMPARE(stored[0]["base_url"].toString(), f_->server->baseUrl());
        QCOMPARE(pendingSalesCount().value(), 1);
    }

    // Two copies of the app on one device, each with its own store on the one file: neither
    // writes over a sale the other queued, whether it queues or resends.
    void twoCopiesKeepEachOthersSales() {
        // A second store object on the same file as the shared one, as another running copy would
        // have it. The default queue uses the shared store.
        SettingsStore otherStore(SettingsStore::shared().filePath());
        OfflineSalesQueue first;
        OfflineSalesQueue second(&otherStore);
        first.queueOfflineSale(saleBodyFor("A"), "A");
        second.queueOfflineSale(saleBodyFor("B"), "B");
        first.queueOfflineSale(saleBodyFor("C"), "C");
        // C was written by the first copy after B by the second, so A, B, C is found only if both
        // read the file again before they write.
        QCOMPARE(labelsOf(second.readQueueList(keys::offlineSales)), (QStringList{"A", "B", "C"}));
        second.queueOfflineSale(saleBodyFor("D"), "D");

        f_->server->on("POST", "/sales", ok());
        // D was queued by the other copy, yet the first one sends it: 4 in all, and the second
        // copy then counts 0.
        QCOMPARE(test::wait(first.resendOfflineSales()), 4);
        QCOMPARE(second.count(), 0);
        QStringList sent;
        for (const auto& r : f_->server->requests())
            if (r.method == "POST") sent << r.json().toObject()["client_ref"].toString();
        QCOMPARE(sent, (QStringList{"A", "B", "C", "D"}));
        // What the first copy's store holds on the file is what a restart finds.
        SettingsStore restarted(SettingsStore::shared().filePath());
        QCOMPARE(OfflineSalesQueue(&restarted).count(), 0);
    }

    void aSupportVisitQueuesNothing() {
        // During a visit the till acts for another shop, so a sale must be turned away with an
        // error, not kept for later.
        api().enterSupportVisit(QJsonObject{{"token", "grant"}, {"shop_id", 9}});
        OfflineSalesQueue queue;
        try {
            queue.queueOfflineSale(saleBodyFor("A"), "A");
            QFAIL("queued during a support visit");
        } catch (const ApiError& e) {
            // Status 0 is no HTTP status: this error was raised on the device, not answered by a
            // server.
            QCOMPARE(e.status, 0);
            QCOMPARE(
                e.message,
                QStringLiteral("No internet: the sale was not saved. Try again when it is back."));
        }
        // The key must not exist at all, not even with an empty list.
        QVERIFY(!SettingsStore::shared().contains(keys::offlineSales));
    }

    // What the server answers to B decides what stays; A and C are accepted when they are sent.
    void answersToTheSecondSale_data() {
        // "sent" counts accepted sales alone. A 422 or 409 concerns the one sale, so B moves to
        // the refused and C still goes: 2 sent. With no answer, 401, 429 or 503 the trouble is not
        // the sale's own, so the resend stops there: 1 sent, B and C stay in order.
        QTest::addColumn<FakeReply>("answerToB");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("422 refuses B")
            << refusal(422, "bad body") << 2 << QStringList() << QStringList{"B: bad body"};
        QTest::newRow("409 refuses B")
            << refusal(409, "receipt used") << 2 << QStringList() << QStringList{"B: receipt used"};
        QTest::newRow("unreachable keeps B and C")
            << FakeReply::dropped() << 1 << QStringList{"B", "C"} << QStringList();
        QTest::newRow("401 keeps B and C")
            << refusal(401) << 1 << QStringList{"B", "C"} << QStringList();
        QTest::newRow("429 keeps B and C")
            << refusal(429) << 1 << QStringList{"B", "C"} << QStringList();
        QTest::newRow("503 keeps B and C")
            << refusal(503) << 1 << QStringList{"B", "C"} << QStringList();
    }
    void answersToTheSecondSale() {
        QFETCH(FakeReply, answerToB);
        QFETCH(int, sent);
        QFETCH(QStringList, left);
        QFETCH(QStringList, refused);
        // One answer per request in this order. The last one is used in the rows where the resend
        // goes on to C.
        f_->server->onSequence("POST", "/sales", {ok(), answerToB, ok()});
        OfflineSalesQueue queue;
        queueThree(queue);

        QCOMPARE(test::wait(queue.resendOfflineSales()), sent);
        QCOMPARE(labelsOf(queue.readQueueList(keys::offlineSales)), left);
        // The pending count follows the queue; a refused sale is no longer pending.
        QCOMPARE(pendingSalesCount().value(), int(left.size()));
        QStringList problems;
        for (const RefusedSale& r : queue.refusedSales()) problems << r.label + ": " + r.error;
        QCOMPARE(problems, refused);
        // Every sale went with its body as queued, and none went after a sale that stays.
        const QStringList expected =
            left.isEmpty() ? QStringList{"A", "B", "C"} : QStringList{"A", "B"};
        QCOMPARE(f_->postedRefs(), expected);
        QCOMPARE(f_->server->requests().last().json().toObject(), saleBodyFor(expected.last()));
    }

    // A refused sale moves from the queue to the problems with its whole body, so it can still be
    // entered again by hand. It stays there, however often it is read, until acknowledgeProblem()
    // takes it out.
    void aRefusedSaleKeepsItsBodyUntilItsOk() {
        f_->server->onSequence("POST", "/sales", {refusal(409, "receipt used")});
        OfflineSalesQueue queue;
        queue.queueOfflineSale(saleBodyFor("A"), "A");
        test::wait(queue.resendOfflineSales());
        const auto stored = queue.readQueueList(keys::offlineProblems);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0]["body"].toObject(), saleBodyFor("A"));
        QCOMPARE(queue.refusedSales().size(), 1);  // reading forgets nothing
        queue.acknowledgeProblem("A");
        QVERIFY(queue.refusedSales().isEmpty());
    }

    void emptyQueueSendsNothing() {
        OfflineSalesQueue queue;
        // An old problem, stored without a body, must not be taken for a sale to send. With
        // nothing sent there is no bar either.
        SettingsStore::shared().setJson(keys::offlineProblems,
                                        QJsonArray{QJsonObject{{"label", "old"}, {"error", "x"}}});
        QCOMPARE(test::wait(queue.resendOfflineSales()), 0);
        test::PanelsHome home;
        test::wait(sendOfflineQueueNotice(home, &queue));
        QVERIFY(f_->server->requests().isEmpty());
        QVERIFY(home.bars.isEmpty());
    }

    void noTokenOrASupportVisitSendsNothing_data() {
        QTest::addColumn<bool>("supportVisit");
        QTest::newRow("no token") << false;
        QTest::newRow("support visit") << true;
    }
    void noTokenOrASupportVisitSendsNothing() {
        QFETCH(bool, supportVisit);
        // The server would accept the sales, so an empty request list shows that the queue itself
        // held them back.
        f_->server->on("POST", "/sales", ok());
        OfflineSalesQueue queue;
        queueThree(queue);
        if (supportVisit)
            api().enterSupportVisit(QJsonObject{{"token", "grant"}, {"shop_id", 9}});
        else
            api().resetSignIn();
        // Returns 0 and leaves all three in the queue for a later sign-in.
        QCOMPARE(test::wait(queue.resendOfflineSales()), 0);
        QVERIFY(f_->server->requests().isEmpty());
        QCOMPARE(queue.count(), 3);
    }

    // D is queued while C is on its way, when the marks of A and B may not be on disk yet.
    void aSaleQueuedDuringAResendStaysInOrder() {
        f_->server->on("POST", "/sales", ok());
        OfflineSalesQueue queue;
        queueThree(queue);
        // The signal comes while resendOfflineSales() waits for the answer to C, so D is written
        // in the middle of the resend. When the resend then removes what it sent, it must not
        // write back the list it read at the start, or D would be lost.
        connect(f_->server.get(), &test::FakeServer::requestArrived, this,
                [&](const test::RecordedRequest& r) {
                    // The server cannot be reached from the form while the resend waits for it.
                    if (r.json()["client_ref"].toString() == "C")
                        queue.queueOfflineSale(saleBodyFor("D"), "D");
                });
        // D does not join the running resend: 3 are sent and D waits for the next call.
        QCOMPARE(test::wait(queue.resendOfflineSales()), 3);
        QCOMPARE(labelsOf(queue.readQueueList(keys::offlineSales)), QStringList{"D"});
        QCOMPARE(pendingSalesCount().value(), 1);
        // A new store on the same file shows that D is on disk, not just in memory.
        SettingsStore reopened(SettingsStore::shared().filePath());
        QCOMPARE(labelsOf(OfflineSalesQueue(&reopened).readQueueList(keys::offlineSales)),
                 QStringList{"D"});
        test::wait(queue.resendOfflineSales());
        QCOMPARE(f_->postedRefs(), (QStringList{"A", "B", "C", "D"}));
    }

    void aSecondCallWhileOneRunsSendsNothing() {
        f_->server->on("POST", "/sales", ok());
        OfflineSalesQueue queue;
        queueThree(queue);
        // -1 means that the inner call has not finished yet, which tells it apart from the 0 it
        // should return.
        int during = -1;
        connect(f_->server.get(), &test::FakeServer::requestArrived, this, [&] {
            // Calls the resend again from inside the first one. Without the guard, A would still
            // be in the queue and be sent twice.
            if (during < 0) during = test::wait(queue.resendOfflineSales());
        });
        QCOMPARE(test::wait(queue.resendOfflineSales()), 3);
        QCOMPARE(during, 0);
        QCOMPARE(f_->postedRefs(), (QStringList{"A", "B", "C"}));
    }

    // The till dies while B is on its way, after the server took A: the next start, a queue on
    // the same file, sends A no more.
    void aRestartAfterAnAcceptedSaleSendsItNoMore() {
        // A is accepted and B gets no answer, which ends the first resend. The restarted queue
        // then sends B and C, and the test counts on the last reply serving both.
        f_->server->onSequence("POST", "/sales", {ok(), FakeReply::dropped(), ok()});
        OfflineSalesQueue queue;
        queueThree(queue);
        std::unique_ptr<SettingsStore> afterKill;
        connect(f_->server.get(), &test::FakeServer::requestArrived, this,
                [&](const test::RecordedRequest& r) {
                    // Opens the file anew at the moment B arrives, so this store sees what a till
                    // killed right then would leave behind.
                    if (r.json()["client_ref"].toString() == "B" && !afterKill)
                        afterKill =
                            std::make_unique<SettingsStore>(SettingsStore::shared().filePath());
                });
        test::wait(queue.resendOfflineSales());
        QVERIFY(afterKill);
        OfflineSalesQueue restarted(afterKill.get());
        // A must already be marked as sent on disk before B goes out: 2 are left, not 3.
        QCOMPARE(restarted.count(), 2);
        // Forgets the A and B of the first resend, so the refs below are those of the restarted
        // queue alone.
        f_->server->clearRequests();
        QCOMPARE(test::wait(restarted.resendOfflineSales()), 2);
        QCOMPARE(f_->postedRefs(), (QStringList{"B", "C"}));
        QCOMPARE(restarted.count(), 0);
        SettingsStore again(afterKill->filePath());
        QCOMPARE(OfflineSalesQueue(&again).count(), 0);
        // Once the queue is empty, the record of sales already sent has no use and must be gone as
        // well.
        QVERIFY(!again.contains(keys::offlineSalesDone));
    }

    void anotherBusinessesSalesStay_data() {
        // An empty server text means the till's own server. One row changes just the shop and the
        // other just the address, so either difference alone has to keep a sale back.
        QTest::addColumn<qint64>("shop");
        QTest::addColumn<QString>("server");
        QTest::newRow("another shop") << qint64(6) << QString();
        QTest::newRow("another server")
            << test::TillFixture::kShop << QStringLiteral("https://other.example");
    }
    void anotherBusinessesSalesStay() {
        QFETCH(qint64, shop);
        QFETCH(QString, server);
        f_->server->on("POST", "/sales", ok());
        OfflineSalesQueue queue;
        queue.queueOfflineSale(saleBodyFor("A"), "A");
        // Queued while the till was connected elsewhere.
        const QString here = api().signIn().baseUrl;
        // The till is moved before X is queued, because an entry takes its shop and address at the
        // time of queueing. It is moved back before C.
        api().setBaseUrl(server.isEmpty() ? here : server);
        api().connectTill(shop, false);
        queue.queueOfflineSale(saleBodyFor("X"), "X");
        api().setBaseUrl(here);
        api().connectTill(test::TillFixture::kShop, false);
        queue.queueOfflineSale(saleBodyFor("C"), "C");

        // X stands between A and C but does not stop the resend: it is passed over and C still
        // goes.
        QCOMPARE(test::wait(queue.resendOfflineSales()), 2);
        QCOMPARE(f_->postedRefs(), (QStringList{"A", "C"}));
        QCOMPARE(labelsOf(queue.readQueueList(keys::offlineSales)), QStringList{"X"});
        // The sale of the other business still counts as pending, and is also counted apart, so a
        // screen can say why it does not go.
        QCOMPARE(pendingSalesCount().value(), 1);
        QCOMPARE(queue.otherBusinessCount(), 1);
        QVERIFY(queue.waitingSales().first().otherBusiness);
    }

    void unreadableQueueTextIsKeptBeforeAnyWrite_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("queue") << QString(keys::offlineSales);
        QTest::newRow("problems") << QString(keys::offlineProblems);
    }
    void unreadableQueueTextIsKeptBeforeAnyWrite() {
        QFETCH(QString, key);
        // Refusing B makes the queue write to the problems list as well, so the row with
        // unreadable problems also meets a write.
        f_->server->on("POST", "/sales", refusal(422, "bad"));
        auto& store = SettingsStore::shared();
        // Text where a list belongs, as an older file may hold it.
        store.setText(key, "[{\"label\": \"A\", broken");
        OfflineSalesQueue queue;
        queue.queueOfflineSale(saleBodyFor("B"), "B");
        test::wait(queue.resendOfflineSales());
        // One copy, with the key it came from and the text letter for letter, though the key was
        // read several times on the way.
        const QJsonArray kept = store.json(keys::offlineQueueUnreadable)->toArray();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0]["key"].toString(), key);
        QCOMPARE(kept[0]["text"].toString(), QStringLiteral("[{\"label\": \"A\", broken"));
        // Taking the notice clears it, so the user is told once.
        QVERIFY(queue.takeUnreadableNotice());
        QVERIFY(!queue.takeUnreadableNotice());
        // Read again after the writes: the copy is still the one.
        queue.readQueueList(key);
        QCOMPARE(store.json(keys::offlineQueueUnreadable)->toArray().size(), 1);
    }

    void theNoticeTellsWhatWasSentAndShowsTheRefusedOnce() {
        // A and C are accepted and B is refused, hence "2 saved sales" in the bar and one sale for
        // the presenter.
        f_->server->onSequence("POST", "/sales", {ok(), refusal(422, "bad body"), ok()});
        OfflineSalesQueue queue;
        queueThree(queue);
        QList<RefusedSale> shown;
        // Answering true stands for the user's OK, and that is what removes B from the refused
        // sales at the end.
        setRefusedSalesPresenter([&](HomeContext&, QList<RefusedSale> refused) {
            shown = refused;
            return test::done(true);
        });
        test::PanelsHome home;
        test::wait(sendOfflineQueueNotice(home, &queue));
        QCOMPARE(textsOf(home.bars), QStringList{"Internet is back: 2 saved sales sent"});
        QCOMPARE(messageBarToneColor(home.bars[0].tone), successColor());
        QCOMPARE(home.bars[0].durationMs, 4000);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].label, QStringLiteral("B"));
        QCOMPARE(shown[0].error, QStringLiteral("bad body"));
        QVERIFY(queue.refusedSales().isEmpty());
    }

    void aRefusedSaleNotAcknowledgedIsShownAgain() {
        // A is refused on the first call. B gets no answer on either call, so nothing counts as
        // sent.
        f_->server->onSequence("POST", "/sales", {refusal(409, "used"), FakeReply::dropped()});
        OfflineSalesQueue queue;
        queue.queueOfflineSale(saleBodyFor("A"), "A");
        queue.queueOfflineSale(saleBodyFor("B"), "B");
        int shows = 0;
        setRefusedSalesPresenter([&](HomeContext&, QList<RefusedSale>) {
            ++shows;
            // With false the sale is not acknowledged, so the second call shows it again though it
            // was not refused anew.
            return test::done(false);  // closed without its OK
        });
        test::PanelsHome home;
        test::wait(sendOfflineQueueNotice(home, &queue));
        test::wait(sendOfflineQueueNotice(home, &queue));
        QCOMPARE(shows, 2);
        QCOMPARE(queue.refusedSales().size(), 1);
        QVERIFY(home.bars.isEmpty());  // nothing was sent
    }

    void logOutKeepsTheQueue() {
        // No sale can reach the server while logging out, so the three must still be on the device
        // afterwards.
        f_->server->on("POST", "/sales", FakeReply::dropped());
        f_->server->on("POST", "/auth/owner/device-key/delete", ok());
        OfflineSalesQueue queue;
        queueThree(queue);
        test::wait(logOut());
        // Reads from the file through a new store, as the next start would, so a queue kept just
        // in memory would not pass.
        SettingsStore reopened(SettingsStore::shared().filePath());
        OfflineSalesQueue restarted(&reopened);
        QCOMPARE(labelsOf(restarted.readQueueList(keys::offlineSales)),
                 (QStringList{"A", "B", "C"}));
        // Connected to the same business again, the sales go.
        f_->server->on("POST", "/sales", ok());
        // Address and shop have to match those stored with the sales, or they would count as
        // another business's and stay. The token comes last; without one the resend sends nothing.
        api().setBaseUrl(f_->server->baseUrl());
        api().connectTill(test::TillFixture::kShop, false);
        api().signInOnline({.token = QStringLiteral("t"), .role = QStringLiteral("cashier")});
        QCOMPARE(test::wait(restarted.resendOfflineSales()), 3);
    }

private:
    // Holds the server and the sign-in; made anew for each test and data row, so no queue is
    // carried over.
    std::unique_ptr<test::TillFixture> f_;
};

QTEST_MAIN(OfflineQueueTest)
#include "offline_queue_test.moc"
