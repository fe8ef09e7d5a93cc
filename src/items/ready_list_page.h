#pragma once

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <optional>

#include "items/ready_list.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace zamo {

class ReadySection;

// "Ready list": the usual items of a business type to tick, price and add at once. The
// sections build their rows when they first open, so a list of a thousand items shows at
// once and a search keystroke only shows and hides what is built.
class ReadyListPage : public QWidget {
    Q_OBJECT
public:
    explicit ReadyListPage(QWidget* parent = nullptr);
    ~ReadyListPage() override;

    static QString title();
    const ReadyListState& state() const { return state_; }
    // The services created, once the add succeeded.
    std::optional<int> result() const { return result_; }

    QCoro::Task<> loadReadyList();
    // A reply of GET /catalog/ready on the page: fresh rows, the sections made again.
    void showReply(const QJsonObject& reply);
    QCoro::Task<> addReadyListItems();
    void chooseList(const QString& businessType);
    void setSearch(const QString& typed);
    void setFastingOnly(bool on);
    void setNameMode(const QString& mode);
    void toggleOpenAll();
    void pressTickAll();
    // A row's tick (from its box or a tap), a section's "All"/"None", a typed price.
    void setRowTicked(int row, bool value);
    void setVariantTicked(int row, int variant, bool value);
    void setRowPrice(int row, const QString& text);
    void setVariantPrice(int row, int variant, const QString& text);
    void toggleCategory(int category);

Q_SIGNALS:
    void addedItems(int count);

private:
    void rebuild();
    void refresh();
    QWidget* buildHeader();

    ReadyListState state_;
    std::optional<int> result_;
    QWidget* spinner_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* openAll_ = nullptr;
    QPushButton* tickAll_ = nullptr;
    QLineEdit* search_ = nullptr;
    QList<ReadySection*> sections_;
    int loads_ = 0;
};

// Pushes the page; completes with the count added, or nothing when it closed otherwise.
QCoro::Task<std::optional<int>> openReadyList(QWidget* context);

}  // namespace zamo
