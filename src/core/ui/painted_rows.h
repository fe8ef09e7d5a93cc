#pragma once

#include <QAccessible>
#include <QHash>
#include <QList>
#include <QRect>
#include <QWidget>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPainter;

namespace zamo {

class PaintedRowsView;

// Where a row's ticks and fields sit, measured once for a width; `parts` are the rects the
// row's own painting needs (texts, frames), as its model numbers them.
struct PaintedRowLayout {
    int height = 0;
    QList<QRect> controls;  // in the order Tab reaches them
    QList<QRect> parts;
};

// What a long list of rows tells the view that paints it: how a row is laid out and painted
// besides its controls, what each control is and what a press or a keystroke does to it. A row
// is an id the owner gives to `PaintedRowsView::showRows`.
class PaintedRowsModel {
public:
    enum class Kind { Tick, Field };
    virtual ~PaintedRowsModel() = default;

    virtual PaintedRowLayout layOutRow(int row, int width) const = 0;
    // What the row shows besides its ticks and fields, painted under them; the painter is at
    // the row's top.
    virtual void paintRow(QPainter& p, int row, const PaintedRowLayout& layout) const = 0;
    virtual Kind controlKind(int row, int index) const = 0;
    virtual QString controlName(int row, int index) const = 0;
    virtual bool isControlEnabled(int row, int index) const = 0;
    // A tick's state and the label drawn beside its box (none by default).
    virtual bool isTicked(int row, int index) const = 0;
    virtual QString tickLabel(int row, int index) const;
    virtual void setTicked(int row, int index, bool ticked) = 0;
    // A field as it shows: its text, placeholder, alignment, read-only and colours. Called on the
    // field that paints the rows and on the one editor when it opens on the control.
    virtual void prepareField(QLineEdit& field, int row, int index) const = 0;
    virtual QString fieldText(int row, int index) const = 0;
    virtual void setFieldText(int row, int index, const QString& text) = 0;
    // The field the rows are painted with and typed into, styled as the screen's fields are.
    virtual QLineEdit* createField() const;
};

// A long list painted by one widget: only the rows in view are painted, each row's size comes
// from font metrics and is kept by width, and the one real editor sits on the field being
// typed. Tab and Shift+Tab go through the shown ticks and fields, Space turns a tick, and
// assistive technology meets each tick as a check box and each field as a text field.
class PaintedRowsView : public QWidget {
    Q_OBJECT
public:
    struct Control {
        int row = -1;
        int index = -1;
        bool operator==(const Control&) const = default;
    };

    explicit PaintedRowsView(QWidget* parent = nullptr);
    ~PaintedRowsView() override;
    // Once, before the view is used; a view may be its own model.
    void setModel(PaintedRowsModel* model, const QString& editorName);

    // The rows to show, in order.
    void showRows(const QList<int>& rows);
    const QList<int>& shownRows() const { return shown_; }
    // Rows measured again, after what sets their size changed.
    void relayOut();

    QList<Control> controls() const;
    QRect controlRect(const Control& control);
    QString controlName(const Control& control) const;
    bool isControlEnabled(const Control& control) const;
    bool isControlChecked(const Control& control) const;
    QString controlText(const Control& control) const;
    bool isField(const Control& control) const;
    std::optional<Control> focusedControl() const;
    // Acts as a click on the control: a tick turns, a field opens for typing.
    void press(const Control& control);
    QLineEdit* editor() const { return editor_; }

    // For a model measuring its rows: a tick's size with its label, a field's height.
    QSize tickSize(const QString& label) const;
    int fieldHeight() const;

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
    const PaintedRowLayout& layoutAt(int row, int width) const;
    const PaintedRowLayout& layoutOf(int row) const;
    void layOut();
    int topOf(int row);
    void setCurrent(const std::optional<Control>& control);
    void placeEditor();
    void focusSelf(Qt::FocusReason reason);
    std::optional<Control> controlAt(const QPoint& pos);
    void paintTick(QPainter& p, const Control& c, const QRect& rect, bool focused);

    PaintedRowsModel* model_ = nullptr;
    QList<int> shown_;
    QHash<int, int> topOfRow_;  // of the rows shown, at the present width
    bool laidOut_ = false;
    int laidOutWidth_ = -1;
    mutable QHash<int, QHash<int, PaintedRowLayout>> layouts_;  // by width, then by row
    mutable QHash<QString, QSize> tickSizes_;
    mutable int fieldHeight_ = -1;
    std::optional<Control> current_;
    bool movingFocus_ = false;
    QLineEdit* editor_ = nullptr;
    // Drawn in place of each row's own widgets, so the rows look as the app's ticks and fields do.
    QCheckBox* stampTick_;
    QLineEdit* stampField_ = nullptr;
    QHash<quint64, QAccessible::Id> accessibles_;
    friend class PaintedControlAccessible;
    friend class PaintedRowsAccessible;
};

}  // namespace zamo
