#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace zamo {

class HomeContext;

// The till's business day: the day's verified sales with their total and tips, the cash
// taken out of the drawer, every sale of the day in the server's order, and "Close day",
// which records the counted cash and shows how it compares with what the server expects.
// The cashier's Today tab, and the owner's "Today" page.
class TodayPage : public QWidget {
    Q_OBJECT
public:
    explicit TodayPage(HomeContext& home, QWidget* parent = nullptr);
    ~TodayPage() override;

    // The clock that picks the business day; tests turn it by hand. Empty: the system clock.
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);

    // GET /sales, then the drawer's expenses of the business day. A failure is shown and
    // keeps what had not been replaced yet. Runs when the page opens, on "Refresh" and after
    // the expense form saved.
    QCoro::Task<> loadToday();
    // Asks for the counted cash, POSTs it to /cash-close and shows the reply.
    QCoro::Task<> closeDay();

    bool isLoading() const { return loading_; }
    const QList<QJsonObject>& sales() const { return sales_; }
    const QList<QJsonObject>& drawerExpenses() const { return drawer_; }

Q_SIGNALS:
    // After each loadToday, in every outcome.
    void loaded();
    // After the close-day result was shown, or the attempt ended without one.
    void closeDayEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    QWidget* buildDayCard();
    QCoro::Task<> openExpense(std::optional<QJsonObject> expense);

    HomeContext& home_;
    // False from the start of the destructor. The page's dialogs are its children, and their
    // end resumes a waiting call while the page is still being taken apart, when a QPointer
    // to it is not cleared yet.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool loading_ = true;
    bool fetching_ = false;
    bool closing_ = false;
    QList<QJsonObject> sales_;
    QList<QJsonObject> drawer_;

    QWidget* spinnerBox_;
    QWidget* listHost_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
};

}  // namespace zamo
