#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "items/item_record.h"
#include "items/items_list.h"

namespace zamo {
class HomeContext;
class HomeEvents;
}  // namespace zamo

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedLayout;

namespace zamo {

class FlowRow;
class ItemsListModel;
class ItemsListProxy;

// The owner's items: every item as the online store sees it, with its online switch, and the
// way to every catalogue tool. Created without arguments; the load starts at once.
class ItemsListPage : public QWidget {
    Q_OBJECT
public:
    // With the shell's context the list also leads to Profit & prices; without it (tests,
    // benchmarks) that button stays hidden.
    explicit ItemsListPage(HomeContext* home = nullptr, QWidget* parent = nullptr);

    QCoro::Task<> loadItemsList();
    QCoro::Task<> setItemOnline(qint64 id, bool online);
    QCoro::Task<> openItemEditor(std::optional<ItemRecord> item);

    // For tests and benchmarks.
    bool loaded() const { return items_.has_value(); }
    const QList<ItemRecord>& items() const;
    QStringList shownNames() const;
    ItemsListModel* model() const { return model_; }
    QListView* view() const { return view_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HomeContext* home_ = nullptr;
    // The shell's events live as long as the shell: while they are there, so is `home_`.
    QPointer<HomeEvents> homeAlive_;
    void render();
    void renderChips();
    void showNoMatch();
    QCoro::Task<> openAndReload(std::function<QCoro::Task<>()> open);
    QCoro::Task<> findPhoto(ItemRecord item);
    QCoro::Task<> sendOnline(qint64 id, bool online);
    void toggleAt(const QModelIndex& proxyIndex);

    std::optional<QList<ItemRecord>> items_;
    QStringList categories_;
    QString search_;
    std::optional<QString> filter_;
    int loadGeneration_ = 0;
    OnlineChanges onlineChanges_;

    QStackedLayout* stack_ = nullptr;
    QWidget* content_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* readyButton_ = nullptr;
    QPushButton* categoriesButton_ = nullptr;
    QPushButton* findPhotosButton_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QWidget* chips_ = nullptr;
    FlowRow* chipRow_ = nullptr;
    QStringList chipNames_;
    QWidget* emptyBox_ = nullptr;
    QLabel* noMatch_ = nullptr;
    QListView* view_ = nullptr;
    ItemsListModel* model_ = nullptr;
    ItemsListProxy* proxy_ = nullptr;
};

}  // namespace zamo
