#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <optional>

#include "items/item_record.h"
#include "items/items_list.h"

namespace zamo {

// The colour a tag of this tone is drawn in.
QColor tagToneColor(TagTone tone);

// The items list as model and view: every item in one model, a proxy that filters and sorts
// them, and a delegate that paints each tile; no widget per row, so ten thousand items cost
// a model's memory and only the rows on screen are drawn (and their thumbnails fetched).
class ItemsListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RecordRole = Qt::UserRole + 1, OnlineShownRole };

    explicit ItemsListModel(QObject* parent = nullptr);

    void setItems(QList<ItemRecord> items, const QStringList& categories);
    const QList<ItemRecord>& items() const { return items_; }
    const ItemRecord& item(int row) const { return items_[row]; }
    // The row of an item id; -1 when it is not listed.
    int rowOf(qint64 id) const;
    // Merges a reply into the item's record, as the server sent it.
    void mergeInto(int row, const QJsonObject& reply);
    // What the switch of a row shows while changes of it are on their way.
    void setOnlineShown(int row, std::optional<bool> shown);
    // Whether an item without a photo offers "Find" in its square; a screen reader hears it
    // with the row.
    void setFindOffered(bool offered) { findOffered_ = offered; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Sort and filter keys kept beside each record, so the proxy reads no JSON.
    struct Keys {
        QString name;
        std::optional<QString> category;
        bool online = false;
        int categoryPosition = 0;
        std::optional<bool> onlineShown;
    };
    const Keys& keys(int row) const { return keys_[row]; }

private:
    Keys keysOf(const ItemRecord& item) const;

    QList<ItemRecord> items_;
    QList<Keys> keys_;
    CategoryPositions positions_;
    bool findOffered_ = false;
};

class ItemsListProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ItemsListProxy(ItemsListModel* source, QObject* parent = nullptr);
    void setFilter(const QString& search, const std::optional<QString>& category);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    ItemsListModel* source_;
    QString search_;
    std::optional<QString> category_;
};

// Paints a tile: the photo square (or "Find"), name, price and category, the tags, and the
// online switch with its word. Presses on the switch or on "Find" are told apart from a
// press on the tile.
class ItemTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kTileHeight = 124;
    static constexpr int kPhotoSide = 72;

    explicit ItemTileDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    // The painted "Find" says what it does when the pointer rests on it.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Whether an item without a photo offers "Find" in its square.
    void setFindOffered(bool offered) { findOffered_ = offered; }

    static QRect photoRect(const QRect& tile);
    static QRect switchRect(const QRect& tile);

Q_SIGNALS:
    void tilePressed(const QModelIndex& index);
    void switchPressed(const QModelIndex& index);
    void findPressed(const QModelIndex& index);

private:
    bool findOffered_ = false;
};

}  // namespace zamo
