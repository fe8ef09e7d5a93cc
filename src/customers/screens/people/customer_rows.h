#pragma once

#include <QAbstractListModel>
#include <QJsonObject>
#include <QList>
#include <QListView>
#include <QStyledItemDelegate>
#include <functional>

namespace zamo {

// Customers as one painted list, so thousands of them build at once: the initials, the name
// and a line under it, and, where the screen asks, the amount owed as a tag and a "Send SMS"
// button.
class CustomerRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Look {
        std::function<QString(const QJsonObject&)> subtitle;
        bool boldName = false;
        bool owedTag = false;                               // an orange tag with the amount owed
        std::function<bool(const QJsonObject&)> smsButton;  // none: no button on any row
    };
    explicit CustomerRowsModel(Look look, QObject* parent = nullptr);

    void setCustomers(QList<QJsonObject> customers);
    void setLook(Look look);
    const QList<QJsonObject>& customers() const { return customers_; }
    const QJsonObject& customerAt(int row) const { return customers_.at(row); }
    const Look& look() const { return look_; }
    bool hasSmsButton(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    Look look_;
    QList<QJsonObject> customers_;
};

class CustomerRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where a row's "Send SMS" button sits in the row's rect.
    static QRect smsButtonRect(const QRect& row);
};

// The list itself. A click, Enter or Space opens a row; on a row with the SMS button, Right
// moves to the button (Enter or Space then sends) and Left back to the row.
class CustomerRowsView : public QListView {
    Q_OBJECT
public:
    CustomerRowsView(const QString& objectName, const QString& accessibleName,
                     CustomerRowsModel::Look look, QWidget* parent = nullptr);
    CustomerRowsModel& rows() { return *model_; }
    bool smsButtonFocused() const { return smsFocused_; }
    // What a press on a row and on its button do.
    void pressRow(int row);
    void pressSms(int row);

Q_SIGNALS:
    void customerOpened(const QJsonObject& customer);
    void smsRequested(const QJsonObject& customer);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    CustomerRowsModel* model_;
    bool smsFocused_ = false;
};

}  // namespace zamo
