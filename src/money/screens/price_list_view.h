#pragma once

#include <QAbstractListModel>
#include <QJsonObject>
#include <QList>
#include <QListView>
#include <QStyledItemDelegate>
#include <functional>

namespace zamo {

// The Prices tab's items as one list of painted cards, so a shop of thousands of items builds
// at once and a search keystroke only picks rows again.
class PriceListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    // The whole list, then the rows that pass the search and filter.
    void setItems(QList<QJsonObject> items);
    void setFilter(const QString& search, const QString& filter);
    const QJsonObject& itemAt(int row) const { return items_.at(shown_.at(row)); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void pick();

    QList<QJsonObject> items_;
    QList<int> shown_;
    QString search_;
    QString filter_ = QStringLiteral("all");
};

// One item's card: name and cost on the left, price and profit on the right, a chevron.
class PriceCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The list itself; a click, Enter or Space on a card opens it.
class PriceListView : public QListView {
    Q_OBJECT
public:
    explicit PriceListView(QWidget* parent = nullptr);
    PriceListModel& priceModel() { return *model_; }

Q_SIGNALS:
    void itemOpened(const QJsonObject& item);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PriceListModel* model_;
};

// The texts of one card, for painting and for assistive technology.
struct PriceCardTexts {
    QString name;
    QString costLine;  // "Cost not set" or "Cost 90 birr · Markup 20%"
    bool noCost = false;
    QString price;
    QString profitLine;  // empty without a profit
    QColor profitColor;
};
PriceCardTexts priceCardTexts(const QJsonObject& item);

}  // namespace zamo
