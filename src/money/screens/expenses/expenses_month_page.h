#pragma once

#include <QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

#include "money/expenses/expenses_month.h"

class QVBoxLayout;

namespace zamo {

class IconButton;
class ThemeLabel;

// The month's expenses as painted rows under their day headings: one widget however long the
// month, keyboard-driven (Up, Down, Enter) like a list.
class ExpenseDayList : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseDayList(QWidget* parent = nullptr);
    void setRows(QList<ExpenseListRow> rows);
    const QList<ExpenseListRow>& rows() const { return rows_; }
    QSize sizeHint() const override;
    // Where row `index` lies, for tests that press it.
    QRect rowRect(int index) const;

Q_SIGNALS:
    void opened(const QJsonObject& expense);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int rowAt(int y) const;
    void moveCurrent(int step);

    QList<ExpenseListRow> rows_;
    QList<int> tops_;
    int height_ = 0;
    int current_ = -1;
};

// One month of money going out: the money card against the month before, how the profit is
// worked out, the month by category (a filter), the monthly bills, and the expenses by day.
class ExpensesMonthPage : public QWidget {
    Q_OBJECT
public:
    explicit ExpensesMonthPage(QWidget* parent = nullptr);
    ~ExpensesMonthPage() override;

    QDate shownMonth() const { return month_; }
    const std::optional<QString>& categoryFilter() const { return filter_; }
    QCoro::Task<> loadExpensesMonth();
    void changeMonth(int delta);
    void setCategoryFilter(const std::optional<QString>& category);
    // The month as a reply gave it; for tests and benchmarks without a server.
    void showMonth(const QJsonObject& month, const QList<QJsonObject>& bills,
                   std::optional<qint64> previousOut);
    ExpenseDayList* dayList() const { return list_; }
    QCoro::Task<> editMonthlyBill(QJsonObject bill);

Q_SIGNALS:
    void loaded();

private:
    void render();
    QWidget* buildCategories();
    QWidget* buildBills();
    QCoro::Task<> addExpense();
    QCoro::Task<> openExpense(QJsonObject expense);

    QDate month_;
    std::optional<QJsonObject> data_;
    std::optional<qint64> previousOut_;
    QList<QJsonObject> bills_;
    std::optional<QString> filter_;
    bool profitOpen_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int generation_ = 0;

    IconButton* back_ = nullptr;
    IconButton* forward_ = nullptr;
    ThemeLabel* title_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    ExpenseDayList* list_ = nullptr;
};

}  // namespace zamo
