#pragma once

#include <QAccessible>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QWidget>
#include <optional>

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

// The rows of one section, drawn by one widget: a row's tick, names, "Already in your list",
// its variants or its price. A thousand open rows are then a thousand entries of a list, not
// thousands of widgets; the one price field there is sits on the price being typed. Keyboard
// and assistive technology reach each tick and price as their own control.
class ReadyRowsView : public QWidget {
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

    // The rows a search and the filter leave, in order.
    void showRows(const QList<int>& shown);

    // The controls of the rows shown, in the order Tab reaches them.
    QList<Control> controls() const;
    QRect controlRect(const Control& control);
    QString controlName(const Control& control) const;
    bool isControlEnabled(const Control& control) const;
    bool isControlChecked(const Control& control) const;
    std::optional<Control> focusedControl() const;
    // Acts as a click on the control: a tick turns, a price opens for typing.
    void press(const Control& control);
    QLineEdit* editor() const { return editor_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Chip {
        QRect frame, tick, price, birr;
    };
    struct Geometry {
        int height = 0;
        QRect tick, name, description, have, price, birr;
        QList<Chip> chips;
    };
    const ReadyListState& state() const;
    Geometry measure(int row, int width) const;
    struct Metrics {
        QSize tick;
        int field = 0;
        int birrWidth = 0;
        int haveWidth = 0;
        int chipFrame = 0;
        QHash<QString, QSize> labelledTicks;
    };
    const Geometry& geometryAt(int row, int width) const;
    const Geometry& geometryOf(int row) const;
    void layOut();
    int topOf(int row);
    void setCurrent(const std::optional<Control>& control);
    void placeEditor();
    void closeEditor();
    void focusSelf(Qt::FocusReason reason);
    std::optional<Control> controlAt(const QPoint& pos);
    void paintRow(QPainter& p, int row, int top);
    void paintPrice(QPainter& p, const QRect& rect, const QString& text, qint64 suggested,
                    bool enabled);
    void paintTick(QPainter& p, const QRect& rect, const QString& label, bool checked, bool enabled,
                   bool focused);

    ReadyListPage* page_;
    int category_;
    QList<int> shown_;
    QHash<int, int> topOfRow_;  // of the rows shown, at the present width
    bool laidOut_ = false;
    int laidOutWidth_ = -1;
    mutable QHash<int, QHash<int, Geometry>> geometry_;  // by width, then by row
    mutable std::optional<Metrics> metrics_;
    struct Natural {
        int name = 0;
        int description = -1;  // none
    };
    mutable QHash<int, Natural> natural_;  // one-line widths of a row's texts
    std::optional<Control> current_;
    bool movingFocus_ = false;
    QLineEdit* editor_;
    // Drawn in place of a row's own widgets, so the rows look as the app's ticks and fields do.
    QCheckBox* stampTick_;
    QLineEdit* stampPrice_;
    QFrame* stampChip_;
    QHash<quint64, QAccessible::Id> accessibles_;
    friend class ReadyControlAccessible;
    friend class ReadyRowsAccessible;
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
