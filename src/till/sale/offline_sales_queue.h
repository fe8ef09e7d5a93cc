#pragma once

#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zamo {

class ApiSession;
class SettingsStore;

// A sale the server refused when it was sent again, kept with its body until the person saw
// it and pressed OK.
struct RefusedSale {
    QString label;
    QString error;  // the server's message
    QString clientRef;
};

// A queued sale as the queue's dialog lists it.
struct WaitingSale {
    QString label;
    // Queued for another business or server than the till is connected to now: it waits
    // until the till is connected there again.
    bool otherBusiness = false;
};

// The sales the till kept because the server could not be reached, sent again later. Each
// entry holds the sale's body as it was first posted (with its client_ref, which the server
// de-duplicates), its label, and the business and server it was made for; it goes only
// there, and never during a support visit.
//
// The queue is read afresh from the store's file before every change (another copy of the app
// may have written it), so a sale queued while a
// resend runs stays, in its place. A resend notes each sale that left the queue as it goes
// (keys::offlineSalesDone, a small write, paced to the disk), so a till killed in the middle
// does not send them again; the whole queue is written once, at the end.
class OfflineSalesQueue {
public:
    // Null: the shared store and session, looked up at each use.
    explicit OfflineSalesQueue(SettingsStore* store = nullptr, ApiSession* session = nullptr);
    OfflineSalesQueue(const OfflineSalesQueue&) = delete;
    OfflineSalesQueue& operator=(const OfflineSalesQueue&) = delete;

    static OfflineSalesQueue& shared();

    // The list under a key; an absent key is an empty list. Text that is no list of records
    // reads as empty, and is first copied to keys::offlineQueueUnreadable, so no later write
    // loses it. offlineSales reads without the sales that already left it.
    QList<QJsonObject> readQueueList(const QString& key);
    // Stores the list; for offlineSales also publishes its length to pendingSalesCount().
    void writeQueueList(const QString& key, const QList<QJsonObject>& list);

    // Appends a sale for the till's business and server. During a support visit nothing is
    // stored: an ApiError of status 0 says the sale was not saved.
    void queueOfflineSale(const QJsonObject& body, const QString& label);
    // Reads the queue and publishes its length; returns it.
    int loadOfflineSalesCount();
    // How many sales wait, of every business.
    int count();

    // Sends this business's sales in order and returns how many the server accepted. A sale the
    // server refuses (a 4xx but 401 and 429) moves to the problems; an unreachable server, 401,
    // 429 or 5xx keeps it and every later one. Nothing happens while a resend runs, without a
    // token, or during a support visit. A failure that is no ApiError goes on to the caller.
    QCoro::Task<int> resendOfflineSales();
    bool sending() const { return sending_; }

    // The refused sales not yet acknowledged, oldest first.
    QList<RefusedSale> refusedSales();
    // The person saw this refused sale and pressed OK: it is forgotten.
    void acknowledgeProblem(const QString& clientRef);

    QList<WaitingSale> waitingSales();
    int otherBusinessCount();

    // True once after queue text could not be read and was kept aside: the screen tells the
    // person, once.
    bool takeUnreadableNotice();

private:
    SettingsStore& store() const;
    ApiSession& session() const;
    bool belongsHere(const QJsonObject& entry) const;
    bool mayResend() const;
    QList<QJsonObject> decodedList(const QString& key);
    void keepUnreadable(const QString& key, const QString& text);
    QSet<QString> doneRefs();
    void markDone(const QJsonObject& entry);
    void writeDoneMarks();
    void refuse(const QJsonObject& entry, const QString& error);

    SettingsStore* store_;
    ApiSession* session_;
    bool sending_ = false;
    bool unreadableNotice_ = false;
    // The last decoded offlineSales and the text it came from: a resend reads the queue after
    // every sale, and a thousand sales are a thousand reads.
    QString cachedText_;
    QList<QJsonObject> cachedList_;
    // Sales that left the queue in this resend whose marks are not written yet, and how long
    // the last write of the marks took.
    QStringList pendingDone_;
    qint64 lastMarkWriteNs_ = 0;
    QElapsedTimer sinceMarkWrite_;
};

}  // namespace zamo
