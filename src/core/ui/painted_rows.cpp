/*
 * Draws rows of ticks and fields in one widget without a child widget per control: a hidden check
 * box and a hidden field take on each control's state in turn and are rendered into the row, while
 * one real editor lies over the field being typed in. The model supplies the content and takes the
 * changes; layouts are cached by width and row. Mouse, Space and assistive technology all end in
 * press, and setCurrent moves the choice between controls. setModel must come first, as the rest
 * relies on the model and the editor.
 */
#include "core/ui/painted_rows.h"

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"

namespace zamo {

QString PaintedRowsModel::tickLabel(int, int) const {
    return {};
}

// setModel calls this twice, for the painted field and for the editor, so an override must return
// a new widget each time; the view becomes its parent.
QLineEdit* PaintedRowsModel::createField() const {
    return new QLineEdit;
}

namespace {

// The row fills the high 32 bits and the index the low ones: row 2, index 1 gives 2 * 4294967296 +
// 1 = 8589934593. Going through quint32 first keeps a negative index from spreading its sign bits
// over the row.
quint64 controlKey(const PaintedRowsView::Control& c) {
    return (quint64(quint32(c.row)) << 32) | quint64(quint32(c.index));
}

}  // namespace

// A tick or a field of a painted row as assistive technology sees it: its name, its state, and
// the press that a click gives.
class PaintedControlAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PaintedControlAccessible(PaintedRowsView* view, PaintedRowsView::Control control)
        : view_(view), control_(control) {}
    bool isValid() const override { return view_ != nullptr; }
    // A painted control has no QObject of its own, so Qt cannot drop this interface along with
    // one; the view's destructor does it by id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!shown()) return {};
        if (t == QAccessible::Name) return view_->controlName(control_);
        if (t == QAccessible::Value && view_->isField(control_))
            return view_->controlText(control_);
        return {};
    }
    // Text is not taken here; typing goes through the editor, which is a child of the list with an
    // interface of its own.
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!shown()) return {};
        const QRect r = view_->controlRect(control_);
        return QRect(view_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        return view_ && shown() && view_->isField(control_) ? QAccessible::EditableText
                                                            : QAccessible::CheckBox;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!view_) return s;
        if (!shown()) {
            s.invisible = true;
            return s;
        }
        s.invisible = !view_->isVisible();
        s.disabled = !view_->isControlEnabled(control_);
        s.focusable = !s.disabled;
        s.focused = view_->focusedControl() == control_;
        if (view_->isField(control_)) {
            s.editable = true;
        } else {
            s.checkable = true;
            s.checked = view_->isControlChecked(control_);
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QStringList actionNames() const override {
        if (!shown() || !view_->isControlEnabled(control_)) return {};
        return {view_->isField(control_) ? setFocusAction() : toggleAction()};
    }
    // The list of names is empty for a control that is gone or disabled, so the one check refuses
    // those as well as names that do not fit the control's kind.
    void doAction(const QString& name) override {
        if (actionNames().contains(name)) view_->press(control_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // A control of a row no longer shown answers as gone rather than reading a stale row.
    bool shown() const { return view_ && view_->controls().contains(control_); }
    QPointer<PaintedRowsView> view_;
    PaintedRowsView::Control control_;
};

// The view's controls, then the editor while a field is being typed; the widgets it paints
// with are never on screen.
class PaintedRowsAccessible : public QAccessibleWidget {
public:
    explicit PaintedRowsAccessible(PaintedRowsView* view)
        : QAccessibleWidget(view, QAccessible::List), view_(view) {}
    // The editor counts as one more child after the controls, and only while visible: with 6
    // controls shown it is child 6 of 7. child() and indexOfChild() must keep to the same
    // numbering.
    int childCount() const override {
        return int(view_->controls().size()) + (view_->editor()->isVisible() ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override {
        const QList<PaintedRowsView::Control> controls = view_->controls();
        if (index < 0) return nullptr;
        if (index < controls.size()) return controlInterface(controls[index]);
        if (index == controls.size() && view_->editor()->isVisible())
            return QAccessible::queryAccessibleInterface(view_->editor());
        return nullptr;
    }
    // Comparing pointers works because controlInterface hands out the same interface for the same
    // control every time.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QList<PaintedRowsView::Control> controls = view_->controls();
        for (int i = 0; i < controls.size(); ++i)
            if (controlInterface(controls[i]) == child) return i;
        if (child && child->object() == view_->editor() && view_->editor()->isVisible())
            return int(controls.size());
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        if (view_->editor()->hasFocus())
            return QAccessible::queryAccessibleInterface(view_->editor());
        if (const auto c = view_->focusedControl()) return controlInterface(*c);
        return nullptr;
    }

private:
    // Makes a control's interface on first request and remembers its id in the view. Registering
    // gives the interface to Qt's accessibility cache, so it is not deleted here. The key is row
    // and index, so a row that is hidden and shown again gets its old interfaces back.
    QAccessibleInterface* controlInterface(const PaintedRowsView::Control& c) const {
        const quint64 key = controlKey(c);
        auto found = view_->accessibles_.constFind(key);
        if (found != view_->accessibles_.cend()) return QAccessible::accessibleInterface(*found);
        auto* iface = new PaintedControlAccessible(view_, c);
        const QAccessible::Id id = QAccessible::registerAccessibleInterface(iface);
        view_->accessibles_.insert(key, id);
        return iface;
    }
    PaintedRowsView* view_;
};

// Null for any other object leaves it to the other factories.
static QAccessibleInterface* paintedRowsFactory(const QString&, QObject* object) {
    if (auto* view = qobject_cast<PaintedRowsView*>(object)) return new PaintedRowsAccessible(view);
    return nullptr;
}

PaintedRowsView::PaintedRowsView(QWidget* parent)
    : QWidget(parent), stampTick_(new QCheckBox(this)) {
    useAccessibleFactory(paintedRowsFactory);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The box serves only as a stamp for painting and measuring. It is polished at once so that
    // the first size asked of it already follows the style.
    stampTick_->setAttribute(Qt::WA_DontShowOnScreen);
    stampTick_->hide();
    stampTick_->ensurePolished();
}

// Called once per view, before any rows are shown. The view does not delete the model, so whoever
// owns it must keep it alive as long as the view is in use.
void PaintedRowsView::setModel(PaintedRowsModel* model, const QString& editorName) {
    Q_ASSERT(!model_);
    model_ = model;
    stampField_ = model->createField();
    stampField_->setParent(this);
    // Both fields come from the same createField and may carry the same name; clearing this one
    // leaves the editor as the one to be found by name.
    stampField_->setObjectName(QString());
    stampField_->setAttribute(Qt::WA_DontShowOnScreen);
    stampField_->hide();
    stampField_->ensurePolished();
    editor_ = model->createField();
    editor_->setParent(this);
    editor_->setObjectName(editorName);
    editor_->hide();
    editor_->installEventFilter(this);
    // Any change of its text counts, also one made through the accessibility interface.
    connect(editor_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Text that changes while no field is current belongs to no row and is dropped. The stamp
        // field has no such connection, so filling it for painting never writes to the model.
        if (current_ && isField(*current_))
            model_->setFieldText(current_->row, current_->index, text);
    });
}

PaintedRowsView::~PaintedRowsView() {
    for (QAccessible::Id id : std::as_const(accessibles_))
        QAccessible::deleteAccessibleInterface(id);
}

// The same rows again only repaint, which is enough for a changed tick or text. Layouts stay
// cached by row number, so a row whose heights or control places have changed needs relayOut
// instead.
void PaintedRowsView::showRows(const QList<int>& rows) {
    if (rows != shown_) {
        shown_ = rows;
        laidOut_ = false;
        // A current control whose row has gone is let go before the editor is placed; if the
        // editor had the focus, setCurrent brings it back to the view.
        if (current_ && !shown_.contains(current_->row)) setCurrent(std::nullopt);
        updateGeometry();
    }
    placeEditor();
    update();
}

void PaintedRowsView::relayOut() {
    layouts_.clear();
    laidOut_ = false;
    updateGeometry();
    placeEditor();
    update();
}

QSize PaintedRowsView::tickSize(const QString& label) const {
    auto size = tickSizes_.constFind(label);
    if (size == tickSizes_.cend()) {
        // Few labels come back ("Small", "Large"...): each is measured once, as asking the
        // styled box for its size is the dear part of a row.
        stampTick_->setText(label);
        size = tickSizes_.insert(label, stampTick_->sizeHint());
        stampTick_->setText(QString());
    }
    return *size;
}

// Measured once, with -1 standing for not yet measured. The larger value wins: a hint of 36 with a
// minimum of 44 gives 44.
int PaintedRowsView::fieldHeight() const {
    if (fieldHeight_ < 0)
        fieldHeight_ = std::max(stampField_->sizeHint().height(), stampField_->minimumHeight());
    return fieldHeight_;
}

// Finds or makes the layout of a row at a width. When a new width comes while four or more are
// held, all but the view's own go: with 320, 360, 400 and 480 held and the view 400 wide, asking
// for 500 leaves 400 and 500. The reference points into the cache, so it must not be kept across
// relayOut, which empties it.
const PaintedRowLayout& PaintedRowsView::layoutAt(int row, int width) const {
    auto at = layouts_.find(width);
    if (at == layouts_.end()) {
        // A layout asks a few widths as it settles; the one on screen stays.
        if (layouts_.size() >= 4)
            for (auto it = layouts_.begin(); it != layouts_.end();)
                it = it.key() == this->width() ? std::next(it) : layouts_.erase(it);
        at = layouts_.insert(width, {});
    }
    auto found = at->find(row);
    if (found == at->end()) found = at->insert(row, model_->layOutRow(row, width));
    return *found;
}

const PaintedRowLayout& PaintedRowsView::layoutOf(int row) const {
    return layoutAt(row, width());
}

int PaintedRowsView::heightForWidth(int width) const {
    int h = 0;
    for (int row : shown_) h += layoutAt(row, width).height;
    return h;
}

QSize PaintedRowsView::sizeHint() const {
    return {400, heightForWidth(width() > 0 ? width() : 400)};
}

// Turns the row heights into tops, once per set of rows and width: heights 40, 56 and 48 give tops
// 0, 40 and 96. Whoever reads topOfRow_ directly has to call this first.
void PaintedRowsView::layOut() {
    if (laidOut_ && laidOutWidth_ == width()) return;
    laidOutWidth_ = width();
    topOfRow_.clear();
    int top = 0;
    for (int row : shown_) {
        topOfRow_.insert(row, top);
        top += layoutOf(row).height;
    }
    laidOut_ = true;
}

// Gives -1 for a row not shown. controlRect turns that into an empty rectangle, which placeEditor
// reads as a control that is gone.
int PaintedRowsView::topOf(int row) {
    layOut();
    return topOfRow_.value(row, -1);
}

// Rows can have other heights at the new width, so the tops are worked out again and an open
// editor follows its field.
void PaintedRowsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    laidOut_ = false;
    placeEditor();
}

// Rows in shown order, then controls by index: rows 5 and 2 with two and one controls give {5, 0},
// {5, 1}, {2, 0}. Tab and the accessible children both follow this order.
QList<PaintedRowsView::Control> PaintedRowsView::controls() const {
    QList<Control> out;
    for (int row : shown_) {
        const qsizetype n = layoutOf(row).controls.size();
        for (int i = 0; i < n; ++i) out << Control{row, i};
    }
    return out;
}

QRect PaintedRowsView::controlRect(const Control& c) {
    const int top = topOf(c.row);
    if (top < 0) return {};
    const PaintedRowLayout& l = layoutOf(c.row);
    if (c.index < 0 || c.index >= l.controls.size()) return {};
    return l.controls[c.index].translated(0, top);
}

QString PaintedRowsView::controlName(const Control& c) const {
    return model_->controlName(c.row, c.index);
}

bool PaintedRowsView::isControlEnabled(const Control& c) const {
    return model_->isControlEnabled(c.row, c.index);
}

// A field is never ticked, and the model is not asked about it.
bool PaintedRowsView::isControlChecked(const Control& c) const {
    return !isField(c) && model_->isTicked(c.row, c.index);
}

QString PaintedRowsView::controlText(const Control& c) const {
    return isField(c) ? model_->fieldText(c.row, c.index) : QString();
}

bool PaintedRowsView::isField(const Control& c) const {
    return model_->controlKind(c.row, c.index) == PaintedRowsModel::Kind::Field;
}

// A control can stay current while the focus is elsewhere, as when a popup takes it from the
// editor, so the focus is checked too.
std::optional<PaintedRowsView::Control> PaintedRowsView::focusedControl() const {
    if (!current_ || !(hasFocus() || editor_->hasFocus())) return std::nullopt;
    return current_;
}

// Does what a click does: a field opens for typing, a tick turns. A control that is disabled or no
// longer shown is ignored, so callers need not check first.
void PaintedRowsView::press(const Control& c) {
    if (!controls().contains(c) || !isControlEnabled(c)) return;
    if (isField(c)) {
        setCurrent(c);
        editor_->setFocus(Qt::MouseFocusReason);
        return;
    }
    const bool ticked = !isControlChecked(c);
    // The control is chosen before the view takes the focus; with the mouse as the reason,
    // focusInEvent then leaves the choice alone.
    setCurrent(c);
    if (!hasFocus() && !editor_->hasFocus()) setFocus(Qt::MouseFocusReason);
    model_->setTicked(c.row, c.index, ticked);
    update();
}

void PaintedRowsView::setCurrent(const std::optional<Control>& control) {
    if (current_ == control) return;
    const bool editing = editor_->hasFocus();
    // This must change before the editor is filled: if filling changes the text, textChanged
    // writes it to the current field, and with the old control still current it would land in the
    // wrong one.
    current_ = control;
    if (current_ && isField(*current_)) {
        model_->prepareField(*editor_, current_->row, current_->index);
        placeEditor();
        editor_->show();
        // The editor takes the focus only if the view or the editor already had it, so a choice
        // made from code does not pull the focus from another widget.
        if (editing || hasFocus()) editor_->setFocus(Qt::TabFocusReason);
    } else {
        // The focus moves first, since Qt passes the focus on by itself when a focused widget is
        // hidden.
        if (editing) focusSelf(Qt::TabFocusReason);
        editor_->hide();
    }
    if (current_) {
        const QRect r = controlRect(*current_);
        // The scroll column keeps the control in view as it would a focused widget.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
                if (auto* scroll = qobject_cast<QScrollArea*>(area)) {
                    const QPoint at = mapTo(scroll->widget(), r.center());
                    // The vertical margin counts from the control's centre: for a control 40 high,
                    // 20 reach its edge and 20 are left to spare. Only the nearest scroll area is
                    // moved.
                    scroll->ensureVisible(at.x(), at.y(), 50, r.height());
                }
                break;
            }
        if (hasFocus() || editor_->hasFocus()) {
            QAccessibleEvent event(this, QAccessible::Focus);
            // The index in controls() is also the child number that PaintedRowsAccessible uses.
            event.setChild(int(controls().indexOf(*current_)));
            QAccessible::updateAccessibility(&event);
        }
    }
    update();
}

void PaintedRowsView::placeEditor() {
    if (!current_ || !isField(*current_)) return;
    const QRect r = controlRect(*current_);
    if (r.isEmpty()) {
        // Read before hiding, because a hidden editor no longer has the focus.
        const bool editing = editor_->hasFocus();
        editor_->hide();
        current_.reset();
        if (editing) focusSelf(Qt::OtherFocusReason);
        update();
        return;
    }
    if (editor_->geometry() != r) editor_->setGeometry(r);
}

// Gives the control a tap at `pos` means. A row with top 40 and height 56 owns y from 40 to 95, so
// neighbours never share a line. Disabled ticks are found as well and then refused by press, so a
// tap beside a disabled first tick does not fall through to the next one.
std::optional<PaintedRowsView::Control> PaintedRowsView::controlAt(const QPoint& pos) {
    layOut();
    for (int row : shown_) {
        const int top = topOfRow_.value(row);
        const PaintedRowLayout& l = layoutOf(row);
        if (pos.y() < top || pos.y() >= top + l.height) continue;
        const QPoint at = pos - QPoint(0, top);
        // Searched from the last, so that where two controls overlap the later one, painted on
        // top, gets the tap.
        for (int i = int(l.controls.size()) - 1; i >= 0; --i)
            if (l.controls[i].contains(at)) return Control{row, i};
        // Elsewhere on the row: its first tick turns, as a tap on a check box's text does.
        for (int i = 0; i < l.controls.size(); ++i)
            if (!isField({row, i})) return Control{row, i};
        return std::nullopt;
    }
    return std::nullopt;
}

void PaintedRowsView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const auto c = controlAt(event->position().toPoint())) press(*c);
}

// Keys for a field reach the editor, which has the focus then; here only a current tick is turned,
// and other keys take QWidget's usual way.
void PaintedRowsView::keyPressEvent(QKeyEvent* event) {
    if (current_ && !isField(*current_) &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)) {
        press(*current_);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Takes the focus without a new choice. focusInEvent runs inside setFocus, and a Tab reason would
// otherwise send it back to the first or last control.
void PaintedRowsView::focusSelf(Qt::FocusReason reason) {
    movingFocus_ = true;
    setFocus(reason);
    movingFocus_ = false;
}

void PaintedRowsView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (movingFocus_) return;  // from its own editor, to the control already chosen
    // A click chooses its own control; Tab starts at the first or, backwards, the last.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        (!current_ && event->reason() != Qt::MouseFocusReason)) {
        const bool back = event->reason() == Qt::BacktabFocusReason;
        const QList<Control> all = controls();
        std::optional<Control> first;
        for (qsizetype i = 0; i < all.size(); ++i) {
            // With three controls, going backwards looks at 2, 1, 0. If none is enabled, `first`
            // stays empty and nothing is current.
            const Control& c = all[back ? all.size() - 1 - i : i];
            if (isControlEnabled(c)) {
                first = c;
                break;
            }
        }
        if (current_ != first) setCurrent(first);
    }
    update();
}

void PaintedRowsView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// Tab moves through the painted controls before it leaves the view. It arrives here from the
// editor too, as QWidget hands the request up to the parent. With a tick, a disabled tick and a
// field, Tab goes from the first to the third.
bool PaintedRowsView::focusNextPrevChild(bool next) {
    if (current_ && (hasFocus() || editor_->hasFocus())) {
        const QList<Control> all = controls();
        qsizetype i = all.indexOf(*current_);
        for (i += next ? 1 : -1; i >= 0 && i < all.size(); i += next ? 1 : -1) {
            if (!isControlEnabled(all[i])) continue;
            setCurrent(all[i]);
            // For a field, setCurrent has already put the focus in the editor; for a tick the view
            // itself must have it, to get the Space key.
            if (!isField(all[i])) focusSelf(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        // Past the last control: on to the next widget, from the view itself.
        if (editor_->hasFocus()) {
            editor_->hide();
            focusSelf(Qt::OtherFocusReason);
        }
        current_.reset();
    }
    return QWidget::focusNextPrevChild(next);
}

bool PaintedRowsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::FocusOut) {
        auto* focus = static_cast<QFocusEvent*>(event);
        // Elsewhere in the window: the field is painted again in its row. Another window or a
        // popup taking the focus for a while leaves the typing where it was.
        const Qt::FocusReason reason = focus->reason();
        // Tab moves are settled by focusNextPrevChild and setCurrent. The application's focus
        // widget is already the new one here, so a click on the view itself is left for press to
        // settle.
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            QApplication::focusWidget() != this) {
            editor_->hide();
            current_.reset();
            update();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PaintedRowsView::paintTick(QPainter& p, const Control& c, const QRect& rect, bool focused) {
    stampTick_->setText(model_->tickLabel(c.row, c.index));
    stampTick_->setChecked(model_->isTicked(c.row, c.index));
    stampTick_->setEnabled(isControlEnabled(c));
    stampTick_->resize(rect.size());
    // Rendered with no flags, so the box brings no window background and what paintRow drew shows
    // around it.
    stampTick_->render(&p, rect.topLeft(), QRegion(), {});
    if (focused) {
        p.save();
        p.setPen(QPen(accentColor(), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // The frame stands one pixel clear on every side: a control covering 10 to 29 gets lines
        // at 8 and 31.
        p.drawRect(rect.adjusted(-2, -2, 1, 1));
        p.restore();
    }
}

void PaintedRowsView::paintEvent(QPaintEvent* event) {
    layOut();
    QPainter p(this);
    const QRect dirty = event->rect();
    // Plain values rather than optionals: a row's controls are never {-1, -1}.
    const Control focused = focusedControl().value_or(Control{});
    const Control edited = editor_->isVisible() && current_ ? *current_ : Control{};
    for (int row : shown_) {
        const int top = topOfRow_.value(row);
        const PaintedRowLayout& l = layoutOf(row);
        // Tops only grow, so the first row below the dirty area ends the loop. bottom() is the
        // last line inside it, hence > here and <= for rows above.
        if (top > dirty.bottom()) break;
        if (top + l.height <= dirty.top()) continue;
        p.save();
        // Layout rectangles count from the row's own top, so the painter moves there, while the
        // test against the dirty area adds the top itself.
        p.translate(0, top);
        model_->paintRow(p, row, l);
        for (int i = 0; i < l.controls.size(); ++i) {
            const Control c{row, i};
            // A keystroke repaints only what lies under the editor: the row's other controls,
            // the dear part of a row, are left alone.
            if (!l.controls[i].translated(0, top).intersects(dirty)) continue;
            if (!isField(c)) {
                paintTick(p, c, l.controls[i], focused == c);
                continue;
            }
            if (edited == c) continue;  // the editor is there
            model_->prepareField(*stampField_, row, i);
            stampField_->setEnabled(isControlEnabled(c));
            stampField_->resize(l.controls[i].size());
            stampField_->render(&p, l.controls[i].topLeft(), QRegion(), {});
        }
        p.restore();
    }
}

}  // namespace zamo
