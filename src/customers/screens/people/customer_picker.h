#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTimer>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zamo {

class BusySpinner;
class CustomerRowsView;
class HomeContext;

// The one way of choosing a customer: a sheet with a search by name or phone, the matches, and
// a row that adds the typed one. Gives the chosen customer's record (at least id and name), or
// nothing when the sheet is closed without a choice.
QCoro::Task<std::optional<QJsonObject>> pickCustomer(HomeContext& home, QString title = {});
// The same over any window, for sheets that pick a customer over themselves.
QCoro::Task<std::optional<QJsonObject>> pickCustomerOver(QWidget* parent, QString title = {});

// The "New customer" dialog, prefilled, then POST /customers with the dialog's own idempotency
// key; the created customer (the server's reply), or nothing when cancelled or refused (the
// refusal shown over `context`, while it is there).
QCoro::Task<std::optional<QJsonObject>> createCustomer(QWidget* context, QString name = {},
                                                       QString phone = {});

// The dialog alone: name, phone and note; it checks nothing, the server does.
class NewCustomerDialog : public QDialog {
    Q_OBJECT
public:
    NewCustomerDialog(const QString& name, const QString& phone, QWidget* parent = nullptr);
    QJsonObject body() const;
    QLineEdit* nameField() const { return name_; }
    QLineEdit* phoneField() const { return phone_; }
    QLineEdit* noteField() const { return note_; }

private:
    QLineEdit* name_;
    QLineEdit* phone_;
    QLineEdit* note_;
};

class CustomerPickerPage : public QDialog {
    Q_OBJECT
public:
    explicit CustomerPickerPage(QString title = {}, QWidget* parent = nullptr);
    ~CustomerPickerPage() override;

    // GET /customers?q= with the search as it now reads; the first 60 matches.
    QCoro::Task<> searchCustomers();
    // The add row: the new-customer dialog prefilled from the search; a created customer is
    // also the choice.
    QCoro::Task<> newCustomerPrefill();

    const std::optional<QJsonObject>& chosen() const { return chosen_; }
    const QList<QJsonObject>& results() const;
    bool isLoading() const { return loading_; }
    const QTimer& searchDebounce() const { return debounce_; }
    QLineEdit* searchField() const { return search_; }
    QPushButton* addRow() const { return add_; }
    CustomerRowsView* list() const { return list_; }

Q_SIGNALS:
    // After each search, in every outcome, while the picker is open.
    void searchEnded();

protected:
    void done(int result) override;

private:
    void choose(const QJsonObject& customer);
    void render();

    QLineEdit* search_;
    QPushButton* add_;
    BusySpinner* spinner_;
    CustomerRowsView* list_;
    QTimer debounce_;
    bool loading_ = true;
    int searchSerial_ = 0;
    std::optional<QJsonObject> chosen_;
};

}  // namespace zamo
