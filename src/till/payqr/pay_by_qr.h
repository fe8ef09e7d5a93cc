#pragma once

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "till/payqr/pay_qr_codes.h"
#include "till/sale/sale_builder_model.h"

class QTimer;

namespace zamo {

// The ids of the payments an inbox read lists: Pay by QR's snapshot of what was there before
// the customer paid.
QSet<qint64> paymentIdsOf(const QJsonArray& inbox);

// What one inbox read brings Pay by QR: the payments not in the snapshot, in the server's
// order, split by the bill. The first that covers it is taken; the smaller ones are offered.
struct NewPayments {
    QList<QJsonObject> smaller;
    std::optional<QJsonObject> covering;
};
NewPayments newPaymentsFor(const QJsonArray& inbox, const QSet<qint64>& knownIds,
                           qint64 billSantim);

// The sale Pay by QR saves from a payment, as the sale form hands it over.
struct PayByQrSale {
    qint64 bill = 0;
    SaleSelection selection;  // the person and the cart; the lines come from it
    std::optional<qint64> customerId;
    QStringList lineLabels;
};

// One label per cart line: the item's name ("?" when it is not in the list), with " ×" and
// the quantity above 1.
QStringList payByQrLineLabels(const SaleSelection& selection, const QList<CatalogItem>& items);

// The providers Pay by QR shows, in the fixed order: those whose entry has a picture or a
// number.
QStringList shownPayQrProviders(const PayQrCodes& codes);

// The part of a payment above the bill; 0 when it covers the bill exactly or less.
qint64 payByQrTip(const QJsonObject& payment, qint64 billSantim);

// Pay by QR without its screen: the shop's QR codes, the snapshot of the inbox, the 3-second
// poll for a new payment that covers the bill, the 3-2-1 countdown and the assignment that
// turns the payment into the sale. Its timers are its children, so whoever owns it stops
// them by deleting it.
class PayByQrWatch : public QObject {
    Q_OBJECT
public:
    // Gets the server's reply once the sale exists, also when the watch is gone by then: the
    // sale is saved either way, and whoever handed it over must hear of it.
    using Delivery = std::function<void(const QJsonObject& reply)>;

    static constexpr int pollMs = 3000;
    static constexpr int countdownFrom = 3;

    PayByQrWatch(PayByQrSale sale, Delivery saved, QObject* parent = nullptr);
    ~PayByQrWatch() override;

    // Loads the codes, takes the snapshot of the inbox and (re)starts the one poll timer.
    QCoro::Task<> startPayByQrWatch();
    // One poll: a new payment that covers the bill is picked. Does nothing while a payment is
    // picked or saved, while another read is under way, or between pause and start; without
    // a snapshot it reads the snapshot again instead, and picks nothing.
    QCoro::Task<> checkForNewPayment();
    // Offers this payment for the sale: the alert, then 3, 2, 1 and the save.
    void pickPayment(const QJsonObject& payment);
    // "Not this payment": never offered again on this page.
    void rejectPickedPayment();
    // POST /inbox/{id}/assign for the picked payment; once, however often it is asked.
    QCoro::Task<> assignPickedPayment();
    void cancelTwoTimers();
    // No poll until the next start, and a read under way is dropped (My QR codes is open).
    void pause();

    const PayByQrSale& sale() const { return sale_; }
    const std::optional<PayQrCodes>& qrCodes() const { return qrCodes_; }
    bool hasSnapshot() const { return snapshot_.has_value(); }
    QSet<qint64> knownIds() const;
    const std::optional<QJsonObject>& picked() const { return picked_; }
    const QList<QJsonObject>& smaller() const { return smaller_; }
    int countdown() const { return countdown_; }
    bool isSaving() const { return saving_; }
    // A snapshot or a poll is under way.
    bool isReading() const { return reading_; }
    const std::optional<QJsonObject>& result() const { return result_; }
    QTimer* pollTimer() const { return pollTimer_; }
    QTimer* countdownTimer() const { return countdownTimer_; }

Q_SIGNALS:
    void changed();
    void codesChanged();
    // The sale is saved and the watch still there: its page closes.
    void saleSaved(QJsonObject reply);
    void saveFailed(QString message);
    void startEnded();
    void pollEnded();

private:
    QCoro::Task<> takeSnapshot(int generation);
    void countdownTick();

    PayByQrSale sale_;
    Delivery saved_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Raised by every start and pause: a reply for an earlier one changes nothing.
    int generation_ = 0;
    bool reading_ = false;
    std::optional<PayQrCodes> qrCodes_;
    std::optional<QSet<qint64>> snapshot_;
    QSet<qint64> refused_;
    std::optional<QJsonObject> picked_;
    QList<QJsonObject> smaller_;
    int countdown_ = 0;
    bool saving_ = false;
    std::optional<QJsonObject> result_;
    QTimer* pollTimer_;
    QTimer* countdownTimer_;
};

}  // namespace zamo
