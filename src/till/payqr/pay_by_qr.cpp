/*
 * Turns a customer's payment into a sale: a start reads the QR codes and snapshots the inbox, then
 * each poll compares the inbox with the snapshot and the refused ids. A covering payment is
 * picked, counted down and posted. The coroutines work on the watch's own members, so after an
 * await they test a copy of the alive flag before touching any of them, and the reads also test
 * the generation they began with. The reading flag keeps polls from overlapping, and the saving
 * flag holds the pick still during the post.
 */
#include "till/payqr/pay_by_qr.h"

#include <QHash>
#include <QTimer>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "till/inbox/payment_decisions.h"

namespace zamo {

QSet<qint64> paymentIdsOf(const QJsonArray& inbox) {
    QSet<qint64> ids;
    for (const QJsonValue& payment : inbox)
        ids.insert(intOf(payment.toObject(), QStringLiteral("id")));
    return ids;
}

NewPayments newPaymentsFor(const QJsonArray& inbox, const QSet<qint64>& knownIds,
                           qint64 billSantim) {
    NewPayments found;
    for (const QJsonValue& value : inbox) {
        const QJsonObject payment = value.toObject();
        if (knownIds.contains(intOf(payment, QStringLiteral("id")))) continue;
        // A second covering payment goes in neither place; while it stays in the inbox and
        // unknown, a later read brings it up again.
        if (intOf(payment, QStringLiteral("amount_santim")) < billSantim)
            found.smaller << payment;
        else if (!found.covering)
            found.covering = payment;
    }
    return found;
}

QStringList payByQrLineLabels(const SaleSelection& selection, const QList<CatalogItem>& items) {
    QHash<qint64, QString> names;
    for (const CatalogItem& item : items) names.insert(item.id, item.name);
    QStringList labels;
    for (const CartEntry& entry : selection.cart) {
        // Entries with a quantity of 0 or less get no label, so the labels can be fewer than the
        // cart's entries.
        if (entry.quantity <= 0) continue;
        QString label = names.value(entry.itemId, QStringLiteral("?"));
        if (entry.quantity > 1) label += QStringLiteral(" ×") + QString::number(entry.quantity);
        labels << label;
    }
    return labels;
}

QStringList shownPayQrProviders(const PayQrCodes& codes) {
    QStringList shown;
    for (const QString& kind : payQrProviders())
        if (payQrPhotoPath(codes, kind) ||
            !payQrText(codes, kind, QStringLiteral("number")).isEmpty())
            shown << kind;
    return shown;
}

// A payment of 5200 for a bill of 5000 gives 200; one of 4800 gives 0, not -200.
qint64 payByQrTip(const QJsonObject& payment, qint64 billSantim) {
    return std::max<qint64>(0, intOf(payment, QStringLiteral("amount_santim")) - billSantim);
}

PayByQrWatch::PayByQrWatch(PayByQrSale sale, Delivery saved, QObject* parent)
    : QObject(parent),
      sale_(std::move(sale)),
      saved_(std::move(saved)),
      pollTimer_(new QTimer(this)),
      countdownTimer_(new QTimer(this)) {
    pollTimer_->setInterval(pollMs);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(pollTimer_, &QTimer::timeout, this, [this] { checkForNewPayment(); });
    countdownTimer_->setInterval(1000);
    connect(countdownTimer_, &QTimer::timeout, this, &PayByQrWatch::countdownTick);
}

// The flag is shared with the coroutines still waiting for a reply; their copies outlive the watch
// and tell them to stop.
PayByQrWatch::~PayByQrWatch() {
    *alive_ = false;
    cancelTwoTimers();
}

// Refused ids are kept apart from the snapshot, so they still count when a start resets it.
QSet<qint64> PayByQrWatch::knownIds() const {
    return snapshot_ ? *snapshot_ + refused_ : refused_;
}

void PayByQrWatch::cancelTwoTimers() {
    pollTimer_->stop();
    countdownTimer_->stop();
}

void PayByQrWatch::pause() {
    ++generation_;
    // A read dropped by the new generation returns without clearing this flag, so it is cleared
    // here; otherwise later polls would be skipped.
    reading_ = false;
    pollTimer_->stop();
}

QCoro::Task<> PayByQrWatch::startPayByQrWatch() {
    const std::shared_ptr<bool> alive = alive_;
    pause();
    // Taken after pause() has raised it, so this start holds the current number and any later
    // start or pause outdates it.
    const int generation = generation_;
    // Payments that came while the watch was paused count as old: a new snapshot is taken.
    snapshot_.reset();
    try {
        const QJsonValue codes = co_await api().apiGet(QStringLiteral("/shop/pay-qr"));
        // The order matters: the generation is a member and may be read only once the watch is
        // known to exist.
        if (!*alive || generation != generation_) co_return;
        qrCodes_ = codes.toObject();
    } catch (const std::exception&) {
        if (!*alive || generation != generation_) co_return;
        // No codes to show; the poll still finds a payment made to the shop's number.
        qrCodes_ = PayQrCodes{};
    }
    Q_EMIT codesChanged();
    Q_EMIT changed();
    co_await takeSnapshot(generation);
    if (!*alive || generation != generation_) co_return;
    // Started even when the snapshot failed, since the poll is what tries it again.
    pollTimer_->start();
    Q_EMIT startEnded();
}

QCoro::Task<> PayByQrWatch::takeSnapshot(int generation) {
    const std::shared_ptr<bool> alive = alive_;
    reading_ = true;
    std::optional<QSet<qint64>> ids;
    try {
        const QJsonValue inbox = co_await api().apiGet(QStringLiteral("/inbox"));
        ids = paymentIdsOf(inbox.toArray());
    } catch (const std::exception&) {
        // Without a snapshot every old payment would look new: the next tick reads it again.
    }
    // An outdated read leaves the reading flag alone: it may belong to a newer read by now.
    if (!*alive || generation != generation_) co_return;
    reading_ = false;
    if (ids) snapshot_ = std::move(*ids);
}

QCoro::Task<> PayByQrWatch::checkForNewPayment() {
    if (picked_ || saving_ || reading_) co_return;
    const std::shared_ptr<bool> alive = alive_;
    const int generation = generation_;
    if (!snapshot_) {
        co_await takeSnapshot(generation);
        if (!*alive || generation != generation_) co_return;
        Q_EMIT pollEnded();
        co_return;
    }
    reading_ = true;
    std::optional<QJsonArray> inbox;
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/inbox"));
        inbox = reply.toArray();
    } catch (const std::exception&) {
        // The next tick tries again.
    }
    if (!*alive || generation != generation_) co_return;
    reading_ = false;
    // "Use it" may have picked a payment while this read was under way: that pick stays.
    if (inbox && !picked_ && !saving_) {
        NewPayments found = newPaymentsFor(*inbox, knownIds(), sale_.bill);
        // Replaced, not appended: polls do not add to the snapshot, so each read lists the smaller
        // payments afresh.
        smaller_ = std::move(found.smaller);
        if (found.covering)
            pickPayment(*found.covering);
        else
            Q_EMIT changed();
    }
    Q_EMIT pollEnded();
}

void PayByQrWatch::pickPayment(const QJsonObject& payment) {
    if (saving_) return;
    platform::alertSound().play();
    picked_ = payment;
    // Picking another payment during a countdown replaces the first and counts from 3 again.
    countdown_ = countdownFrom;
    countdownTimer_->start();
    Q_EMIT changed();
}

void PayByQrWatch::countdownTick() {
    // The ticks go 3 to 2, 2 to 1, then save: the post starts about three seconds after the pick,
    // and 0 is not shown.
    if (countdown_ > 1) {
        --countdown_;
        Q_EMIT changed();
        return;
    }
    countdownTimer_->stop();
    assignPickedPayment();
}

void PayByQrWatch::rejectPickedPayment() {
    if (!picked_ || saving_) return;
    countdownTimer_->stop();
    const qint64 id = intOf(*picked_, QStringLiteral("id"));
    refused_.insert(id);
    // Taken out at once, so the list is right before the next poll rebuilds it.
    smaller_.removeIf(
        [id](const QJsonObject& payment) { return intOf(payment, QStringLiteral("id")) == id; });
    picked_.reset();
    Q_EMIT changed();
}

QCoro::Task<> PayByQrWatch::assignPickedPayment() {
    if (!picked_ || saving_) co_return;
    countdownTimer_->stop();
    const std::optional<QString> path = paymentPath(*picked_, QStringLiteral("assign"));
    if (!path) {
        // The payment stays picked with its countdown stopped, and nothing has been sent.
        Q_EMIT changed();
        Q_EMIT saveFailed(zamo::tr("This payment cannot be assigned"));
        co_return;
    }
    const std::shared_ptr<bool> alive = alive_;
    // Left while the server records it, the sale is saved all the same: it must not look
    // unsaved, or it would be recorded a second time.
    const Delivery saved = saved_;
    // Set before the await: until the reply comes, a second save, a new pick, a refusal and a poll
    // all return early.
    saving_ = true;
    Q_EMIT changed();
    std::optional<QJsonObject> sale;
    QString failure;
    try {
        const QJsonValue reply =
            co_await api().apiPost(*path, assignSaleBody(sale_.selection, sale_.customerId));
        sale = reply.toObject();
    } catch (const std::exception& e) {
        failure = failureText(e);
    }
    if (sale) {
        // Runs before the alive test and through the local copy, because the member is gone if the
        // watch was deleted during the post. The test after it also covers a callback that deletes
        // the watch.
        if (saved) saved(*sale);
        if (!*alive) co_return;
        result_ = sale;
        saving_ = false;
        cancelTwoTimers();
        // Emitted last, with the state already settled, as a listener may close the page that owns
        // the watch.
        Q_EMIT saleSaved(*sale);
        co_return;
    }
    if (!*alive) co_return;
    // The pick stays, the countdown stopped where it was: the save button or "Not this
    // payment" is the person's choice now.
    saving_ = false;
    Q_EMIT changed();
    Q_EMIT saveFailed(failure);
}

}  // namespace zamo
