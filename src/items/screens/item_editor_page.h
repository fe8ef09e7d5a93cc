#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "items/item_editor_state.h"
#include "items/screens/item_editor_panels.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;
class QTimer;

namespace zamo {

class BusySpinner;
class IconButton;
class ItemDetailsEditor;
class ItemPhotoSection;
class SegmentedControl;
class ThemeLabel;

// The page on which the owner creates an item or changes one, and saves both of its halves.
class ItemEditorPage : public QWidget, public ItemEditorHost {
    Q_OBJECT
public:
    ItemEditorPage(std::optional<ItemRecord> item, QStringList categoryNames,
                   QWidget* parent = nullptr);
    ~ItemEditorPage() override;

    const ItemEditorState& state() const { return state_; }

    // The whole item to both halves; with close on it says "Saved" and closes the page.
    QCoro::Task<bool> saveItemEditor(bool close = true);
    QCoro::Task<bool> createItemFromEditor() override;
    QCoro::Task<> deleteItem();
    QCoro::Task<> askNewCategory();
    void setSaleModeChoice(const QString& mode);
    // Stops the auction timer; the page calls it when it goes.
    void disposeItemEditorState();

    // ItemEditorHost
    ItemEditorState& editorState() override { return state_; }
    QWidget* editorPage() override { return this; }
    void redrawEditor() override { render(); }
    void setWorkingItem(const ItemRecord& item) override;
    void setEditorBusy(bool busy) override;
    void closeEditor() override;

protected:
    // Opened, the name field has the keyboard, so typing starts at once.
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void render();
    QWidget* panel(const ItemEditorPanels::Panel& slot);

    ItemEditorState state_;
    QTimer* auctionTimer_;
    ThemeLabel* title_ = nullptr;
    IconButton* delete_ = nullptr;
    QWidget* form_ = nullptr;
    ItemPhotoSection* photos_ = nullptr;
    QWidget* checkNotice_ = nullptr;
    QLineEdit* name_ = nullptr;
    ThemeLabel* nameNote_ = nullptr;
    ThemeLabel* priceLabel_ = nullptr;
    QLineEdit* price_ = nullptr;
    ThemeLabel* priceNote_ = nullptr;
    QComboBox* category_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    ThemeLabel* descriptionCount_ = nullptr;
    ItemDetailsEditor* details_ = nullptr;
    QWidget* ownOnline_ = nullptr;
    QCheckBox* online_ = nullptr;
    QCheckBox* countStock_ = nullptr;
    QLineEdit* stock_ = nullptr;
    QWidget* consignNotice_ = nullptr;
    QWidget* saleSection_ = nullptr;
    SegmentedControl* saleMode_ = nullptr;
    QList<QString> saleModes_;
    ThemeLabel* saleNote_ = nullptr;
    QWidget* offerBox_ = nullptr;
    QLineEdit* minOffer_ = nullptr;
    QWidget* auctionPanel_ = nullptr;
    QWidget* listingForms_ = nullptr;
    QWidget* listingActions_ = nullptr;
    QWidget* sellInShop_ = nullptr;
    QPushButton* save_ = nullptr;
    BusySpinner* saveSpinner_ = nullptr;
};

// Pushes the editor for an item (none: a new one) with the list's category names; completes
// when it has closed.
QCoro::Task<> openItemEditor(QWidget* context, std::optional<ItemRecord> item,
                             QStringList categoryNames);

}  // namespace zamo
