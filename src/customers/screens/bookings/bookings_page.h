#pragma once

#include <QAbstractButton>
#include <QCoroTask>
#include <QDate>
#include <QDialog>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zamo {

class BusySpinner;
class HomeContext;

// The colour of a booking's status: orange to approve, blue booked, the palette's highlight
// arrived, the accent done, red missed, grey cancelled and anything else.
QColor bookingStatusColor(const QString& status);

// One day of the strip: the short weekday, the day of the month and a mark when it has active
// bookings; filled in the accent when it is the chosen day.
class DayStripChip : public QAbstractButton {
    Q_OBJECT
public:
    DayStripChip(QDate day, int activeCount, bool chosen, QWidget* parent = nullptr);
    QDate day() const { return day_; }
    int activeCount() const { return count_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QDate day_;
    int count_;
};

// One booking as a card: the times in the status colour, the customer, the person and
// services, the note, the status and where it came from.
class BookingCard : public QAbstractButton {
    Q_OBJECT
public:
    explicit BookingCard(QJsonObject booking, QWidget* parent = nullptr);
    const QJsonObject& booking() const { return booking_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QJsonObject booking_;
};

// The sheet of what can be done with one booking; closes with the entry's action word.
class BookingActionSheet : public QDialog {
    Q_OBJECT
public:
    explicit BookingActionSheet(const QJsonObject& booking, QWidget* parent = nullptr);
    const std::optional<QString>& action() const { return action_; }

private:
    std::optional<QString> action_;
};
QCoro::Task<std::optional<QString>> bookingActionSheet(QWidget* parent, QJsonObject booking);

// The bookings of the next fortnight, a day at a time, and what the till does with each.
class BookingsPage : public QWidget {
    Q_OBJECT
public:
    using StartSale = std::function<void(const QJsonObject&)>;
    BookingsPage(HomeContext& home, StartSale startSale, QWidget* parent = nullptr);

    // The fortnight's counts, then the chosen day's bookings, taken together.
    QCoro::Task<> loadBookings();
    QCoro::Task<> runBookingAction(QJsonObject booking);
    QCoro::Task<> pickBookingsDay();
    QCoro::Task<> newBookingFromList();
    void chooseDay(QDate day);
    void setShowFinished(bool on);

    QDate chosenDay() const { return day_; }
    bool isLoading() const { return loading_; }
    bool showsFinished() const { return showFinished_; }
    const QList<QJsonObject>& dayBookings() const { return bookings_; }
    const QHash<QString, int>& activeCounts() const { return counts_; }
    QList<BookingCard*> cards() const;
    QList<DayStripChip*> stripChips() const;
    QPushButton* finishedButton() const { return finished_; }
    QPushButton* newBookingButton() const { return newBooking_; }

Q_SIGNALS:
    void loadEnded();
    void actionEnded();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();

    HomeContext& home_;
    StartSale startSale_;
    QDate day_;
    bool loading_ = true;
    bool showFinished_ = false;
    QList<QJsonObject> bookings_;
    QHash<QString, int> counts_;
    QWidget* strip_;
    QLabel* title_;
    QPushButton* finished_;
    BusySpinner* spinner_;
    QWidget* empty_;
    QWidget* cardsHost_;
    QVBoxLayout* cardsColumn_;
    QPushButton* newBooking_;
};

}  // namespace zamo
