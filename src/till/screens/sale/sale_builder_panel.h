#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "till/sale/person_sales.h"
#include "till/sale/sale_builder_model.h"

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace zamo {

class ItemGrid;
class ThemeLabel;

// Who served and what the customer had: a row of the staff and a grid of the items to tap
// into a cart. It keeps its own person and cart (a SaleBuilderModel) and tells its owner of
// every change.
class SaleBuilderPanel : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const std::optional<SaleSelection>&, qint64 bill)>;

    // What only the panel's owner knows: whether the person-sales hint and "Sales" button
    // show, where changes go, and how one person's sales open (none: double taps and second
    // gestures on a person open nothing).
    struct Hooks {
        bool showPersonSales = false;
        OnChanged onChanged;
        OpenPersonSales openPersonSales;
    };

    SaleBuilderPanel(SaleBuilderInputs inputs, Hooks hooks, QWidget* parent = nullptr);

    // A new identity from the owner: everything starts again from these inputs.
    void restart(SaleBuilderInputs inputs);
    // New staff and item lists from the owner; the person and cart stay.
    void setLists(QList<StaffMember> staff, QList<CatalogItem> items);
    // The item use counts once they are loaded: the grid follows their order.
    void setUsage(ItemUsage usage);
    // The clock of the double tap; tests turn it by hand.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    const SaleBuilderModel& model() const { return model_; }
    ItemGrid* grid() const { return grid_; }

private:
    void build();
    void buildPeople();
    void buildChips();
    void render();
    void renderPeople();
    void renderSuggestions();
    void renderItems();
    void report();
    void reportAfterFrame();
    void tapPerson(qint64 id);
    void openSales(const QJsonObject& person);
    void changeQuantity(qint64 id, int change);

    SaleBuilderModel model_;
    Hooks hooks_;
    std::function<QDateTime()> clock_;
    bool peopleBuiltFor_ = false;

    QWidget* peopleSection_ = nullptr;
    QLabel* staffTitle_ = nullptr;
    ThemeLabel* salesHint_ = nullptr;
    QScrollArea* peopleScroll_ = nullptr;
    QHBoxLayout* peopleRow_ = nullptr;
    QList<QAbstractButton*> personTiles_;
    QWidget* singlePerson_ = nullptr;
    QHBoxLayout* singlePersonRow_ = nullptr;
    QPushButton* salesButton_ = nullptr;
    QVBoxLayout* suggestions_ = nullptr;
    QLabel* itemsTitle_ = nullptr;
    QPushButton* clear_ = nullptr;
    QLineEdit* search_ = nullptr;
    QScrollArea* chipsScroll_ = nullptr;
    QHBoxLayout* chipsRow_ = nullptr;
    QList<QAbstractButton*> chips_;
    ItemGrid* grid_ = nullptr;
    ThemeLabel* empty_ = nullptr;
};

}  // namespace zamo
