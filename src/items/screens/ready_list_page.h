#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QWidget>
#include <optional>

#include "core/ui/painted_rows.h"
#include "items/ready_list.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace zamo {

class ReadyListPage;
class ReadySection;

// The rows of one section, painted by one view: a row's tick, names, "Already in your list",
// its variants or its price. A thousand open rows are then a thousand entries of a list, not
// thousands of widgets; the one price field there is sits on the price being typed.
class ReadyRowsView : public PaintedRowsView, private PaintedRowsModel {
    Q_OBJECT
public:
    // A tick or a price field of a row, or of one of its variants.
    struct Control {
        int row = -1;
        int variant = -1;  // -1: the row's own
        bool price = false;
        bool operator==(const Control&) const = default;
    };

    ReadyRowsView(ReadyListPage* page, int category);
    ~ReadyRowsView() override;

    QRect controlRect(const Control& control);
    bool isControlEnabled(const Control& control) const;
    std::optional<Control> focusedControl() const;
    void press(const Control& control);

private:
    // The painted view numbers a row's controls in Tab order: its tick, then its price or each
    // variant's tick and price.
    static int indexOf(const Control& control);
    Control controlOf(int row, int index) const;
    const ReadyListState& state() const;

    PaintedRowLayout layOutRow(int row, int width) const override;
    void paintRow(QPainter& p, int row, const PaintedRowLayout& layout) const override;
    Kind controlKind(int row, int index) const override;
    QString controlName(int row, int index) const override;
    bool isControlEnabled(int row, int index) const override;
    bool isTicked(int row, int index) const override;
    QString tickLabel(int row, int index) const override;
    void setTicked(int row, int index, bool ticked) override;
    void prepareField(QLineEdit& field, int row, int index) const override;
    QString fieldText(int row, int index) const override;
    void setFieldText(int row, int index, const QString& text) override;

    ReadyListPage* page_;
    int category_;
    struct Metrics {
        int birrWidth = 0;
        int haveWidth = 0;
        int chipFrame = 0;
    };
    mutable std::optional<Metrics> metrics_;
    struct Natural {
        int name = 0;
        int description = -1;  // none
    };
    mutable QHash<int, Natural> natural_;  // one-line widths of a row's texts
    QFrame* stampChip_;
};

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
