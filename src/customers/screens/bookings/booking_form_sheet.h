#pragma once

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <optional>

#include "core/api/idempotent_post.h"
#include "customers/bookings/booking_rules.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QAbstractButton;

namespace zamo {

class HomeContext;

// What a caller opens the booking form with: at most one of them. Name the value in a
// statement of its own before awaiting openBookingForm with it.
struct BookingFormArgs {
    std::optional<QJsonObject> customer;  // id, name, phone: a new booking for them
    std::optional<QJsonObject> booking;   // a booking to change
    std::optional<QDate> day;             // a new booking on that day
};

// The booking form in a sheet over the shell; true when a booking was saved.
QCoro::Task<bool> openBookingForm(HomeContext& home, BookingFormArgs args = {});

// "Time already taken": the server's reason, "Change" (false) or "Book anyway" (true).
QCoro::Task<bool> bookingClashDialog(QWidget* parent, QString message);

class BookingFormSheet : public QDialog {
    Q_OBJECT
public:
    BookingFormSheet(HomeContext& home, const BookingFormArgs& args,
                     const QDateTime& now = QDateTime::currentDateTime(),
                     QWidget* parent = nullptr);
    ~BookingFormSheet() override;

    // The staff and services, from the server or the kept copy; a failure is shown.
    QCoro::Task<> loadBookingFormData();
    // POST or PATCH; a clash asks whether to book anyway and then sends again with force.
    QCoro::Task<> saveBooking(bool force = false);
    // The customer row: the picker, whose choice replaces the customer.
    QCoro::Task<> chooseCustomer();
    QCoro::Task<> pickBookingDate();
    QCoro::Task<> pickBookingTime();

    void choosePerson(std::optional<qint64> person);
    void toggleService(qint64 id);
    void chooseLength(int minutes);

    const BookingFormState& state() const { return state_; }
    BookingFormState& state() { return state_; }
    QPushButton* saveButton() const { return save_; }
    QAbstractButton* customerRow() const { return customerRow_; }
    QLineEdit* noteField() const { return note_; }

Q_SIGNALS:
    void dataLoaded();
    void saveEnded();

private:
    void render();
    void buildStaffChips();
    void buildServiceChips();

    HomeContext& home_;
    BookingFormState state_;
    QDateTime now_;
    // One key for this opening of the form: a lost reply and a second tap make one booking.
    QByteArray key_ = newIdempotencyKey();
    QLabel* title_;
    QAbstractButton* customerRow_;
    QLabel* customerName_;
    QWidget* customerAvatarHost_;
    QPushButton* date_;
    QPushButton* time_;
    QWidget* staffChips_;
    QWidget* serviceChips_;
    QList<QAbstractButton*> lengthChips_;
    QLineEdit* note_;
    QPushButton* save_;
};

}  // namespace zamo
