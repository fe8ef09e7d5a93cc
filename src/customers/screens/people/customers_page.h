#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zamo {

class BusySpinner;
class CustomerRowsView;
class HomeContext;
class SegmentedControl;

// The customer's own page, opened from the list with the customer's id; completes when it has
// closed. Filled by the screen that shows one customer; while it is empty a row opens nothing.
using CustomerPageOpener = std::function<QCoro::Task<>(
    HomeContext&, qint64 customerId, std::function<void(const QJsonObject&)> startSale)>;
void setCustomerPageOpener(CustomerPageOpener opener);

// The customer book: four views, a search, and a "we miss you" SMS for those who stay away.
class CustomersPage : public QWidget {
    Q_OBJECT
public:
    using StartSale = std::function<void(const QJsonObject&)>;
    CustomersPage(HomeContext& home, StartSale startSale, QWidget* parent = nullptr);

    QCoro::Task<> loadCustomers();
    QCoro::Task<> openCustomerPage(QJsonObject customer);
    QCoro::Task<> newCustomerFromList();
    void setView(const QString& view);
    // Opens the messaging app to the customer's phone with the miss-you text.
    static void sendMissYouSms(const QJsonObject& customer);

    QString view() const { return view_; }
    bool isLoading() const { return loading_; }
    const QList<QJsonObject>& customers() const;
    const QTimer& searchDebounce() const { return debounce_; }
    QLineEdit* searchField() const { return search_; }
    CustomerRowsView* list() const { return list_; }
    QString emptyText() const;

Q_SIGNALS:
    void loadEnded();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();

    HomeContext& home_;
    StartSale startSale_;
    QString view_ = QStringLiteral("all");
    bool loading_ = true;
    int loadSerial_ = 0;
    QTimer debounce_;
    QLineEdit* search_;
    SegmentedControl* views_;
    QLabel* awayLine_;
    BusySpinner* spinner_;
    QWidget* empty_;
    QLabel* emptyText_;
    CustomerRowsView* list_;
    QPushButton* newCustomer_;
};

}  // namespace zamo
