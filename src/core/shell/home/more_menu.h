#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/state/app_section.h"

class QGridLayout;
class QVBoxLayout;

namespace zamo {

class OwnerHome;

// What a tile of the More menu does.
enum class MoreAction {
    Section,          // openSection with the tile's section
    Today,            // the owner's Today page
    SupportRequests,  // the owner's support requests
    Appearance,       // the Appearance sheet
    Settings,         // the business settings
    Market,           // the shared market, in the browser
};

struct MoreTile {
    QString id;     // "customers", "support", ...: the tile's object name is "tile-" + id
    QString label;  // translated, with its count where it has one
    QString icon;
    QColor color;
    MoreAction action = MoreAction::Section;
    AppSection section = AppSection::Customers;
};

struct MoreGroup {
    QString title;  // translated
    QList<MoreTile> tiles;
};

// What the menu is drawn for.
struct MoreMenuContext {
    QString role;
    QString vertical;
    bool supportVisit = false;
    int ordersBadge = 0;
    int supportUnread = 0;
    QString itemsWord;
    QColor accent;
    QColor highlight;
    QColor muted;
    // Whether the tile's screen exists; a tile without one is left out, and a
    // group left without tiles goes with it.
    std::function<bool(const MoreTile&)> available;
};

// The groups of tiles for the user and business type, in order.
QList<MoreGroup> moreMenuGroups(const MoreMenuContext& context);
// Rows of 4 on a page wider than 520, else 3.
int moreMenuColumns(int pageWidth);

// The More tab: a heading per group, then its tiles in rows.
class MoreMenu : public QWidget {
    Q_OBJECT
public:
    explicit MoreMenu(OwnerHome& home, QWidget* parent = nullptr);
    int columns() const { return columns_; }
    QList<MoreGroup> groups() const { return groups_; }
    void rebuild();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run(const MoreTile& tile);
    void layoutTiles();
    OwnerHome& home_;
    QVBoxLayout* column_;
    QList<MoreGroup> groups_;
    QList<QGridLayout*> grids_;
    int columns_ = 3;
};

}  // namespace zamo
