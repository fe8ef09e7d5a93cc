#include "core/shell/home/inbox_poll.h"

#include <QDateTime>
#include <QPointer>
#include <QSet>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/settings/latest_time_seen.h"

namespace zamo {

InboxPoller::InboxPoller(bool supportModeAtStart, QObject* parent)
    : QObject(parent), supportModeAtStart_(supportModeAtStart) {}

bool InboxPoller::modeMatches() const {
    return api().inSupportVisit() == supportModeAtStart_;
}

QCoro::Task<> InboxPoller::pollInbox(Trigger trigger) {
    if (inboxInFlight_) {
        if (trigger == Trigger::Request) inboxAgain_ = true;
        co_return;
    }
    QPointer self(this);
    inboxInFlight_ = true;
    do {
        inboxAgain_ = false;
        co_await pollInboxOnce();
        if (!self) co_return;
    } while (inboxAgain_ && inboxInFlight_);
    inboxInFlight_ = false;
}

QCoro::Task<> InboxPoller::pollInboxOnce() {
    if (!modeMatches()) co_return;
    QPointer self(this);
    std::optional<QList<QJsonObject>> reply;
    bool refused = false;
    try {
        const QJsonValue value = co_await api().apiGet(QStringLiteral("/inbox"));
        if (!self) co_return;
        reply = asMapList(value);
    } catch (const ApiError& e) {
        if (!self) co_return;
        refused = e.status == 401;
    } catch (const std::exception&) {
        // A reply of the wrong shape changes nothing, like an outage.
        if (!self) co_return;
    }
    if (refused) {
        // The shell ends the shift and is closed with it; stop before that.
        inboxInFlight_ = false;
        inboxAgain_ = false;
        Q_EMIT unauthorised();
        co_return;
    }
    if (!reply) co_return;
    // The server answered at this time; the offline login refuses a clock put back before it.
    // Every few seconds, but the mark is stored at most once a minute (latest_time_seen.h).
    noteTimeSeen(QDateTime::currentMSecsSinceEpoch());

    QSet<QString> known;
    for (const QJsonObject& p : payments_) known << textOf(p, QStringLiteral("id"));
    bool fresh = false;
    for (const QJsonObject& p : *reply)
        if (!known.contains(textOf(p, QStringLiteral("id")))) fresh = true;
    // The first reply only tells what already waited; after it every payment
    // that shows up is news, also one into an empty inbox.
    const bool alert = polledOnce_ && fresh;
    polledOnce_ = true;
    const bool countChanged = reply->size() != payments_.size();
    payments_ = std::move(*reply);
    if (alert) Q_EMIT newPaymentArrived();
    Q_EMIT paymentsChanged();
    if (!self) co_return;
    if (countChanged) pollInboxHints();
    if (!self) co_return;
    Q_EMIT inboxPolled();
}

QCoro::Task<> InboxPoller::pollInboxHints() {
    if (!modeMatches()) co_return;
    QPointer self(this);
    if (payments_.isEmpty()) {
        if (!hints_.isEmpty()) {
            hints_ = {};
            Q_EMIT hintsChanged();
        }
        co_return;
    }
    try {
        const QJsonValue value = co_await api().apiGet(QStringLiteral("/inbox/hints"));
        if (!self) co_return;
        if (!value.isObject()) co_return;
        hints_ = value.toObject();
        Q_EMIT hintsChanged();
    } catch (const std::exception&) {
        // The hints stay as they were.
    }
}

QCoro::Task<> InboxPoller::pollUnknownAccounts() {
    // Every caller (the timer, Refresh, an answered question) goes through here, so a shell
    // left from before a support visit asks nothing with the visit's token.
    if (!modeMatches() || api().signIn().role != QLatin1String("owner")) co_return;
    QPointer self(this);
    try {
        const QJsonValue value = co_await api().apiGet(QStringLiteral("/accounts/unknown"));
        if (!self) co_return;
        QList<QJsonObject> rows = asMapList(value);
        // Two empty answers in a row leave the screen alone.
        if (rows.size() == unknown_.size() && rows.isEmpty()) co_return;
        unknown_ = std::move(rows);
        Q_EMIT unknownAccountsChanged();
    } catch (const std::exception&) {
        // The list stays as it was.
    }
}

}  // namespace zamo
