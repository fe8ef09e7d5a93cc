#pragma once

#include <QColor>
#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

#include "core/shell/home/inbox_poll.h"
#include "core/state/app_section.h"

namespace zamo {

// The periods of the shell's polls. Tests shorten them.
struct PollIntervals {
    std::chrono::milliseconds fast{5000};         // the inbox, in the foreground
    std::chrono::milliseconds slow{20000};        // bookings, orders and the rest
    std::chrono::milliseconds background{30000};  // inbox and orders while paused or hidden
};

// The application's state as the shell sees it; on the desktop a minimised
// or hidden window is paused.
enum class AppLifecycle { Resumed, Inactive, Paused, Hidden, Detached };

// A bar that tells of something new on the server, with a button that opens
// where it is.
struct AlertBar {
    QString text;
    QColor background;
    int durationMs = 0;
    AppSection section = AppSection::Orders;
};

// The first-poll rule of the latest-id polls: an alert is due only when an id
// was recorded before and the new one is greater; the new id is kept always.
bool takeAlertDue(std::optional<qint64>& lastSeen, qint64 latestId);

// The bar texts of the three alerts; `now` is the clock the relative day
// ("Today", "Tomorrow") is counted from.
QString bookingAlertText(const QJsonObject& latest, const QDateTime& now);
QString orderAlertText(const QJsonObject& latest);
QString offerAlertText();

// What the home shell keeps polling while it is open: the inbox every 5 s and
// the rest every 20 s in the foreground, the inbox and orders every 30 s while
// the app is paused or hidden. Every poll runs only while the support-visit
// state is the one the shell opened with, and swallows its errors.
class ShellPolling : public QObject {
    Q_OBJECT
public:
    explicit ShellPolling(QObject* parent = nullptr);
    ~ShellPolling() override;

    static void setDefaultIntervals(PollIntervals intervals);
    static PollIntervals defaultIntervals();
    // The clock the alert texts count days from; tests fix it.
    static void setClock(std::function<QDateTime()> clock);
    static QDateTime now();

    // Every poll at once, then the foreground timers.
    void startPolling();
    void onAppLifecycle(AppLifecycle state);
    void stopTimers();

    bool supportModeAtStart() const { return supportModeAtStart_; }
    bool modeMatches() const;

    InboxPoller& inbox() { return *inbox_; }
    const InboxPoller& inbox() const { return *inbox_; }

    QCoro::Task<> pollBookings();
    QCoro::Task<> pollOrders();
    QCoro::Task<> pollNoticeCount();
    QCoro::Task<> pollSupportStatus();
    QCoro::Task<> checkForUpdate();

    // What the timers run on each tick; tests call them in place of waiting.
    void fastTick();
    void slowTick();
    void backgroundTick();

    const QTimer& fastTimer() const { return fastTimer_; }
    const QTimer& slowTimer() const { return slowTimer_; }
    bool paused() const { return paused_; }

    int ordersBadge() const { return ordersBadge_; }
    int unreadNotices() const { return unreadNotices_; }
    void setUnreadNotices(int count);
    const std::optional<QJsonObject>& supportStatus() const { return supportStatus_; }
    const std::optional<QJsonObject>& updateOffer() const { return updateOffer_; }
    void dismissUpdateOffer();

Q_SIGNALS:
    // A new booking, order or price offer: the sound, then the bar.
    void alert(const zamo::AlertBar& bar);
    void dashboardReloadWanted();
    void ordersBadgeChanged(int count);
    void unreadNoticesChanged(int count);
    void supportStatusChanged();
    void updateOfferChanged();

private:
    bool supportModeAtStart_;
    InboxPoller* inbox_;
    QTimer fastTimer_;
    QTimer slowTimer_;
    PollIntervals intervals_;
    bool paused_ = false;

    std::optional<qint64> lastBookingId_;
    std::optional<qint64> lastOrderId_;
    std::optional<qint64> lastOfferId_;
    int ordersBadge_ = 0;
    int unreadNotices_ = 0;
    std::optional<QJsonObject> supportStatus_;
    std::optional<QJsonObject> updateOffer_;
};

}  // namespace zamo

Q_DECLARE_METATYPE(zamo::AlertBar)
