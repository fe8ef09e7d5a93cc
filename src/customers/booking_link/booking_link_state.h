#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>

#include "customers/booking_link/booking_link_settings.h"

namespace zamo {

// What the booking link page shows and sends: the settings as the server last answered them
// (none until the first load has answered) and whether a change is being saved. Every change
// goes out at once, one key at a time, and the reply replaces the settings; a failure keeps
// them and is told through failed().
class BookingLinkState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<BookingLinkSettings>& settings() const { return settings_; }
    bool busy() const { return busy_; }
    // The settings with the change being saved laid over them, so a choice stays shown while
    // its answer is awaited; the settings themselves once it has come.
    std::optional<BookingLinkSettings> shown() const;

    // GET /booking-settings.
    QCoro::Task<> loadBookingLink();
    // PATCH /booking-settings with a body of exactly one key (mode, days or slug). Ignored
    // while another change is being saved, so a second tap never sends twice.
    QCoro::Task<> saveBookingLink(QJsonObject body);

Q_SIGNALS:
    void changed();  // the settings or the busy flag
    void failed(const QString& message);
    void loadEnded();
    void saveEnded();

private:
    std::optional<BookingLinkSettings> settings_;
    bool busy_ = false;
    QJsonObject pending_;
};

}  // namespace zamo
