#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QWidget>
#include <memory>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QVBoxLayout;

namespace zamo {

class ThemeLabel;

// The sales of one person as cards painted by one widget, so a month of a busy barber stays
// light: the method, time and bill, what was sold, who paid, the status and the tip pill.
// Up and Down move between the cards; Enter or Space on a card with an editable tip, or a
// press on its pill, asks for the correction.
class SaleCardList : public QWidget {
    Q_OBJECT
public:
    explicit SaleCardList(QWidget* parent = nullptr);
    void setSales(QList<QJsonObject> sales, int days, bool canEditTips);
    const QList<QJsonObject>& sales() const { return sales_; }
    // Where a card and its tip pill lie, for tests that press them.
    QRect cardRect(int index) const;
    QRect tipRect(int index) const;
    int currentIndex() const { return current_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void tipPressed(const QJsonObject& sale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int cardHeight(const QJsonObject& sale, int width) const;
    void layOut();
    void setCurrent(int index);
    int cardAt(int y) const;
    QString cardDescription(int index) const;

    QList<QJsonObject> sales_;
    int days_ = 1;
    bool canEditTips_ = false;
    QList<int> tops_;
    QList<int> heights_;
    int total_ = 0;
    int laidOutWidth_ = -1;
    // Heights by sale id at the width they were measured for: a new order measures nothing.
    mutable QHash<qint64, int> heightById_;
    mutable int measuredWidth_ = -1;
    int current_ = -1;
};

// One person's sales of today, the last 7 or 30 days: the person, the period's totals as the
// server counts them, the sales in one of four orders and, for the owner, the correction of a
// sale's tip with a reason the server keeps.
class StaffSalesPage : public QWidget {
    Q_OBJECT
public:
    explicit StaffSalesPage(QJsonObject person, QWidget* parent = nullptr);
    ~StaffSalesPage() override;

    int days() const { return days_; }
    QString sort() const { return sort_; }
    bool busy() const { return busy_; }
    const std::optional<QJsonObject>& data() const { return data_; }
    SaleCardList* cards() const { return cards_; }

    QCoro::Task<> loadStaffSales();
    void setDays(int days);
    void setSort(const QString& sort);
    QCoro::Task<> correctTip(QJsonObject sale);
    // A reply as the server gave it; for tests and benchmarks without a server.
    void showReply(const QJsonObject& reply);

Q_SIGNALS:
    void loaded();
    void tipSaved();

private:
    void render();
    QWidget* buildHeader();
    QWidget* buildTotals(const QJsonObject& totals);

    QJsonObject person_;
    int days_ = 1;
    QString sort_ = QStringLiteral("new");
    std::optional<QJsonObject> data_;
    bool busy_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    QVBoxLayout* headerSlot_ = nullptr;
    QWidget* header_ = nullptr;
    QList<QAbstractButton*> periodChips_;
    QVBoxLayout* totalsSlot_ = nullptr;
    QWidget* totals_ = nullptr;
    QList<QAbstractButton*> sortChips_;
    QWidget* busyBox_ = nullptr;
    ThemeLabel* empty_ = nullptr;
    SaleCardList* cards_ = nullptr;
};

// The correct-the-tip dialog: what the sale leaves room for, the tip in birr and why.
class TipCorrectionDialog : public QDialog {
    Q_OBJECT
public:
    TipCorrectionDialog(const QJsonObject& sale, QWidget* parent = nullptr);
    QLineEdit* tipField() const { return tip_; }
    QLineEdit* reasonField() const { return reason_; }

private:
    QLineEdit* tip_;
    QLineEdit* reason_;
};

// The sheet over the window that holds a person's sales: 85 % of the window's height at
// first, dragged by its handle between 25 % and 95 %.
class PersonSalesSheet : public QDialog {
    Q_OBJECT
public:
    PersonSalesSheet(const QJsonObject& person, QWidget* parent);
    StaffSalesPage* page() const { return page_; }
    // The height the handle asks for, held between the sheet's bounds.
    void dragTo(int height);
    int minimumSheetHeight() const;
    int maximumSheetHeight() const;

private:
    StaffSalesPage* page_;
};

// Opens the person's sales in the sheet and completes when it closes.
QCoro::Task<> showPersonSalesSheet(QWidget* context, QJsonObject person);

}  // namespace zamo
