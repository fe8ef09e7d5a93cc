/*
 * Polls the server for what the home shell badges and alerts about, and reports changes as
 * signals. In the foreground a fast timer polls the inbox and a slow one bookings and orders, with
 * support status and notices riding on the bookings poll; in the background the fast timer alone
 * carries inbox and orders. Alerts come from comparing the newest id with the last one seen, so
 * the first successful reply just sets the mark. A failed request changes nothing and waits for
 * the next poll. Since the object can go away during a request or inside a slot, the coroutines
 * check a QPointer before going on.
 */
#include "core/shell/home/shell_polling.h"

#include <QJsonArray>
#include <QPointer>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/api/update_download.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"

namespace zamo {

namespace {

// Copied into a ShellPolling when it is built, so a change reaches only those built afterwards.
PollIntervals defaultPollIntervals;
std::function<QDateTime()> shellClock;

constexpr int kBookingBarMs = 8000;
constexpr int kOrderBarMs = 10000;

// QJsonObject::value gives Undefined for a missing key, so this covers a field left out as well as
// an explicit null.
bool present(const QJsonValue& v) {
    return !v.isUndefined() && !v.isNull();
}

// Amharic joins a label to its value with its own colon, so the join is a text
// of the tables rather than a Latin ": " in the code.
QString labelledValue(const QString& label, const QString& value) {
    return zamo::tr("{label}: {value}", {{"label", label}, {"value", value}});
}

}  // namespace

// Says whether latestId is newer than the mark, then moves the mark to it in every case. With no
// mark, id 41 gives false and is stored; 41 again gives false, and 42 gives true. The mark follows
// a lower id down too.
bool takeAlertDue(std::optional<qint64>& lastSeen, qint64 latestId) {
    const bool due = lastSeen.has_value() && latestId > *lastSeen;
    lastSeen = latestId;
    return due;
}

QString bookingAlertText(const QJsonObject& latest, const QDateTime& now) {
    const QString kind = textOf(latest, QStringLiteral("status")) == QLatin1String("requested")
                             ? zamo::tr("Booking request")
                             : zamo::tr("New online booking");
    QString text = labelledValue(kind, textOf(latest, QStringLiteral("name")));
    const QDateTime start =
        QDateTime::fromString(textOf(latest, QStringLiteral("start")), Qt::ISODate);
    // A missing or malformed start parses to an invalid QDateTime, and the alert then goes out
    // without a time.
    if (start.isValid())
        text +=
            QStringLiteral(" · ") + formatRelativeDay(start, now) + u' ' + formatTimeOfDay(start);
    if (present(latest.value(QLatin1String("with"))))
        text += QStringLiteral(" · ") + textOf(latest, QStringLiteral("with"));
    return text;
}

QString orderAlertText(const QJsonObject& latest) {
    qint64 count = 0;
    // Adds up quantities, not lines: two entries with qty 2 and 3 count as 5, and a missing list
    // counts as 0.
    for (const QJsonValue& item : latest.value(QLatin1String("items")).toArray())
        count += intOf(item.toObject(), QStringLiteral("qty"));
    QString text =
        labelledValue(zamo::tr("New online order"), textOf(latest, QStringLiteral("name"))) +
        QStringLiteral(" · ") + zamo::tr("{n} items", {{"n", count}}) + QStringLiteral(" · ") +
        formatSantim(intOf(latest, QStringLiteral("total_santim")));
    if (textOf(latest, QStringLiteral("fulfilment")) == QLatin1String("delivery"))
        text += QStringLiteral(" · ") + zamo::tr("Delivery");
    return text;
}

QString offerAlertText() {
    return zamo::tr("A customer offered a price. Answer it in Online orders.");
}

void ShellPolling::setDefaultIntervals(PollIntervals intervals) {
    defaultPollIntervals = intervals;
}
PollIntervals ShellPolling::defaultIntervals() {
    return defaultPollIntervals;
}

void ShellPolling::setClock(std::function<QDateTime()> clock) {
    shellClock = std::move(clock);
}
QDateTime ShellPolling::now() {
    return shellClock ? shellClock() : QDateTime::currentDateTime();
}

ShellPolling::ShellPolling(QObject* parent)
    : QObject(parent),
      supportModeAtStart_(api().inSupportVisit()),
      inbox_(new InboxPoller(supportModeAtStart_, this)),
      intervals_(defaultPollIntervals) {
    // One timer serves foreground and background; paused_ is read when it fires, so it must be set
    // before the timer is started for either.
    connect(&fastTimer_, &QTimer::timeout, this,
            [this] { paused_ ? backgroundTick() : fastTick(); });
    connect(&slowTimer_, &QTimer::timeout, this, &ShellPolling::slowTick);
}

ShellPolling::~ShellPolling() = default;

// A poller belongs to the mode it was built in. Once the session enters or leaves a support visit,
// the polls that check this end before sending a request.
bool ShellPolling::modeMatches() const {
    return api().inSupportVisit() == supportModeAtStart_;
}

// Polls at once and then on the intervals, so a return to the foreground doesn't wait for a tick.
// Calling it again restarts both periods.
void ShellPolling::startPolling() {
    stopTimers();
    paused_ = false;
    inbox_->pollInbox(InboxPoller::Trigger::Timer);
    fastTimer_.start(intervals_.fast);
    pollBookings();
    pollOrders();
    slowTimer_.start(intervals_.slow);
}

void ShellPolling::onAppLifecycle(AppLifecycle state) {
    switch (state) {
        case AppLifecycle::Resumed:
            startPolling();
            break;
        case AppLifecycle::Paused:
        case AppLifecycle::Hidden:
            // Stops the slow timer too, so bookings, notices and support status rest in the
            // background, while orders go on through backgroundTick.
            stopTimers();
            paused_ = true;
            // The first background poll comes one whole period later.
            fastTimer_.start(intervals_.background);
            break;
        // These states leave the timers alone, so whichever pace is running carries on.
        case AppLifecycle::Inactive:
        case AppLifecycle::Detached:
            break;
    }
}

void ShellPolling::stopTimers() {
    fastTimer_.stop();
    slowTimer_.stop();
}

void ShellPolling::fastTick() {
    inbox_->pollInbox(InboxPoller::Trigger::Timer);
}

void ShellPolling::slowTick() {
    pollBookings();
    pollOrders();
}

void ShellPolling::backgroundTick() {
    inbox_->pollInbox(InboxPoller::Trigger::Timer);
    pollOrders();
}

QCoro::Task<> ShellPolling::pollBookings() {
    if (!modeMatches()) co_return;
    QPointer self(this);
    // Both run beside the booking request without being awaited, and catch their own errors, so a
    // failure in one doesn't stop the others.
    pollSupportStatus();
    pollNoticeCount();
    try {
        const QJsonValue value = co_await api().apiGet(QStringLiteral("/bookings/latest"));
        if (!self) co_return;
        const QJsonObject reply = value.toObject();
        // The mark moves even if the reply has no booking object, so that id raises no alert on a
        // later poll.
        const bool due = takeAlertDue(lastBookingId_, intOf(reply, QStringLiteral("latest_id")));
        const QJsonValue latest = reply.value(QLatin1String("latest"));
        if (!due || !latest.isObject()) co_return;
        Q_EMIT alert(AlertBar{bookingAlertText(latest.toObject(), now()), bookingColor(),
                              kBookingBarMs, AppSection::Bookings});
        // A slot connected to alert may have destroyed this object, and the next signal needs it
        // alive.
        if (!self) co_return;
        Q_EMIT dashboardReloadWanted();
    } catch (const std::exception&) {
        // Background polls say nothing.
    }
}

QCoro::Task<> ShellPolling::pollOrders() {
    if (!modeMatches()) co_return;
    QPointer self(this);
    // These inbox polls keep the pace of the orders poll, in the background as well.
    inbox_->pollUnknownAccounts();
    inbox_->pollInboxHints();
    try {
        const QJsonValue value = co_await api().apiGet(QStringLiteral("/orders/latest"));
        if (!self) co_return;
        const QJsonObject reply = value.toObject();
        // New orders and offers share one badge: 3 new and 2 offers show 5. After a failed request
        // the last number stays.
        const int badge = static_cast<int>(intOf(reply, QStringLiteral("new")) +
                                           intOf(reply, QStringLiteral("offers")));
        if (badge != ordersBadge_) {
            ordersBadge_ = badge;
            Q_EMIT ordersBadgeChanged(badge);
            if (!self) co_return;
        }
        // Offers and orders keep separate marks, so one reply can raise both alerts, the offer
        // first.
        if (takeAlertDue(lastOfferId_, intOf(reply, QStringLiteral("latest_offer_id")))) {
            Q_EMIT alert(AlertBar{offerAlertText(), infoColor(), kOrderBarMs, AppSection::Orders});
            if (!self) co_return;
        }
        const bool orderDue = takeAlertDue(lastOrderId_, intOf(reply, QStringLiteral("latest_id")));
        const QJsonValue latest = reply.value(QLatin1String("latest"));
        if (orderDue && latest.isObject()) {
            Q_EMIT alert(AlertBar{orderAlertText(latest.toObject()), hueColor(Hue::Purple),
                                  kOrderBarMs, AppSection::Orders});
            if (!self) co_return;
            Q_EMIT dashboardReloadWanted();
        }
    } catch (const std::exception&) {
        // Background polls say nothing.
    }
}

QCoro::Task<> ShellPolling::pollNoticeCount() {
    // modeMatches alone would let through a poller built during a support visit, so the visit is
    // ruled out separately.
    if (!modeMatches() || api().inSupportVisit()) co_return;
    QPointer self(this);
    try {
        const QJsonValue value = co_await api().apiGet(QStringLiteral("/notices/count"));
        if (!self) co_return;
        const int unread = static_cast<int>(intOf(value.toObject(), QStringLiteral("unread")));
        if (unread != unreadNotices_) setUnreadNotices(unread);
    } catch (const std::exception&) {
    }
}

QCoro::Task<> ShellPolling::pollSupportStatus() {
    if (!modeMatches() || api().inSupportVisit() || api().signIn().role != QLatin1String("owner"))
        co_return;
    QPointer self(this);
    try {
        const QJsonValue value = co_await api().apiGet(QStringLiteral("/support/status"));
        if (!self) co_return;
        // A reply that is not an object, such as null, keeps the last known status.
        if (!value.isObject()) co_return;
        supportStatus_ = value.toObject();
        // Sent after each usable reply, even when the status is the same as before.
        Q_EMIT supportStatusChanged();
    } catch (const std::exception&) {
    }
}

// Neither timer runs this. A reply without a usable offer leaves an earlier one standing until
// dismissUpdateOffer clears it.
QCoro::Task<> ShellPolling::checkForUpdate() {
    if (!modeMatches()) co_return;
    QPointer self(this);
    try {
        const QJsonValue value = co_await api().apiGet(QStringLiteral("/app/version"));
        if (!self) co_return;
        const QJsonObject reply = value.toObject();
        // An offer without a well-formed checksum could not be checked once downloaded.
        if (!updateOfferFrom(reply, ZAMO_BUILD_NUMBER)) co_return;
        updateOffer_ = reply;
        Q_EMIT updateOfferChanged();
    } catch (const std::exception&) {
        // No offer, and nothing said.
    }
}

void ShellPolling::setUnreadNotices(int count) {
    if (count == unreadNotices_) return;
    // Stored before the signal, so a slot that reads the count back gets the new one.
    unreadNotices_ = count;
    Q_EMIT unreadNoticesChanged(count);
}

// The dismissal isn't remembered, so a later checkForUpdate can bring the same offer back.
void ShellPolling::dismissUpdateOffer() {
    if (!updateOffer_) return;
    updateOffer_.reset();
    Q_EMIT updateOfferChanged();
}

}  // namespace zamo
