/*
 * Loads and saves the settings and tells the page through signals. A save holds its one key in
 * pending_ until the reply comes, and shown() merges it over the last answer. After each wait the
 * coroutines check that this object still exists before touching it.
 */
#include "customers/booking_link/booking_link_state.h"

#include <QPointer>

#include "core/api/api_error.h"
#include "core/api/api_session.h"

namespace zamo {

namespace {
const QString kPath = QStringLiteral("/booking-settings");
}

std::optional<BookingLinkSettings> BookingLinkState::shown() const {
    if (!settings_) return std::nullopt;
    BookingLinkSettings shown = *settings_;
    // insert() replaces an existing key: with days 14 stored and 30 pending, 30 is shown.
    for (auto it = pending_.begin(); it != pending_.end(); ++it) shown.insert(it.key(), it.value());
    return shown;
}

QCoro::Task<> BookingLinkState::loadBookingLink() {
    QPointer self(this);
    try {
        const QJsonValue reply = co_await api().apiGet(kPath);
        if (!self) co_return;
        if (!reply.isObject()) throw DecodeError("the booking settings are not an object");
        settings_ = reply.toObject();
        Q_EMIT changed();
    } catch (const std::exception& e) {
        if (!self) co_return;
        Q_EMIT failed(failureText(e));
    }
    Q_EMIT loadEnded();
}

QCoro::Task<> BookingLinkState::saveBookingLink(QJsonObject body) {
    // A refused call emits nothing, not even saveEnded().
    if (busy_ || body.size() != 1) co_return;
    QPointer self(this);
    busy_ = true;
    pending_ = body;
    Q_EMIT changed();
    try {
        const QJsonValue reply = co_await api().apiPatch(kPath, body);
        if (!self) co_return;
        if (!reply.isObject()) throw DecodeError("the booking settings are not an object");
        settings_ = reply.toObject();
    } catch (const std::exception& e) {
        if (!self) co_return;
        Q_EMIT failed(failureText(e));
    }
    busy_ = false;
    // Cleared after a failure too, so shown() falls back to the last answered settings.
    pending_ = {};
    Q_EMIT changed();
    Q_EMIT saveEnded();
}

}  // namespace zamo
