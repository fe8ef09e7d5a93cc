#pragma once

#include <QAbstractButton>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <functional>

class QToolButton;

#include "core/catalog/shop_catalog.h"

namespace zamo {

class SecondGesture;

// One item of the grid: its name (up to four lines), its price, and at its side an add sign,
// or, once in the cart, the quantity with a minus button under it. A tap adds one; the second
// gesture, on an item in the cart, takes it out.
class ItemTile : public QAbstractButton {
    Q_OBJECT
public:
    explicit ItemTile(QWidget* parent = nullptr);

    void showItem(const CatalogItem& item, int quantity);
    qint64 itemId() const { return id_; }
    int quantity() const { return quantity_; }
    QToolButton* minusButton() const { return minus_; }
    SecondGesture* secondGesture() const { return gesture_; }

    // The height a tile needs for a name of `lines` lines.
    static int heightFor(int lines);
    // How many lines (one to four) `name` takes in a tile `tileWidth` wide.
    static int nameLines(const QString& name, int tileWidth);

Q_SIGNALS:
    void minusClicked(qint64 id);
    void removeAsked(qint64 id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeMinus();

    qint64 id_ = 0;
    QString name_;
    QString price_;
    int quantity_ = 0;
    QToolButton* minus_;
    SecondGesture* gesture_;
};

// The grid of the shown items, in rows of two to four columns. Only the rows in view (and a
// screen's height around them) have tiles, which are reused as the view moves, so a shop of
// ten thousand items builds and filters without ten thousand widgets.
class ItemGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int gap = 8;

    explicit ItemGrid(QWidget* parent = nullptr);

    // The items by index, what the grid shows of them (indices, in order) and their
    // quantities in the cart.
    void setItems(const QList<CatalogItem>* items);
    void setShown(QList<int> shown, std::function<int(qint64)> quantity);

    int columns() const;
    int tileWidth() const;
    const QList<int>& shown() const { return shown_; }
    // The tile on screen for an item; none when it is not in view or not shown.
    ItemTile* tileFor(qint64 itemId) const;
    QList<ItemTile*> tilesInView() const;

    // As high as its rows at its present width; a new width lays the rows out again.
    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped(qint64 id);
    void minusClicked(qint64 id);
    void removeAsked(qint64 id);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        int top = 0;
        int height = 0;
    };
    QList<Row> rowsFor(int width) const;
    void relayout();
    void placeTiles();
    QRect inView() const;
    void watchAncestors();
    int linesOf(int index, int tileWidth) const;

    const QList<CatalogItem>* items_ = nullptr;
    QList<int> shown_;
    std::function<int(qint64)> quantity_;
    QList<Row> rows_;
    int laidOutWidth_ = -1;
    // Lines of each item's name at one tile width, measured once for every build.
    mutable QHash<int, int> lines_;
    mutable int linesWidth_ = -1;
    QList<ItemTile*> pool_;
    QList<QPointer<QWidget>> watched_;
    bool placing_ = false;
};

}  // namespace zamo
