#include "items/screens/ready_list_page.h"

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "core/api/api_session.h"
#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/form_field.h"
#include "core/ui/icons.h"
#include "core/ui/loading_column.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "items/screens/page_host.h"
#include "core/ui/price_input.h"

namespace zamo {

namespace {

const QStringList& nameModes() {
    static const QStringList modes = {"both_am", "both_en", "am", "en"};
    return modes;
}

QLineEdit* priceField(const QString& name, qint64 suggestedSantim, int width) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setAccessibleName(zamo::tr("Price (birr)"));
    field->setPlaceholderText(QString::number(suggestedSantim / 100));
    field->setAlignment(Qt::AlignRight);
    acceptBirrOnly(field);
    field->setFixedWidth(width);
    return field;
}

// Filled outside the coroutines: GCC 12 cannot build a braced list of pairs with a string
// literal inside one.
QString badPriceText(const QString& name) {
    return zamo::tr("Set a price for {name}", {{"name", name}});
}

QString addedText(int n) {
    return zamo::tr("{n} added to your list.", {{"n", n}});
}

QJsonObject bulkBody(const QJsonArray& services) {
    return QJsonObject{{"services", services}};
}

constexpr int kRowPad = 6;     // above and below a row
constexpr int kGap = 10;       // between a row's tick, texts, price and "Birr"
constexpr int kTextGap = 2;    // between a row's lines
constexpr int kChipGap = 6;    // between variants
constexpr int kChipPadX = 8;   // inside a variant, left and right
constexpr int kChipPadY = 4;   // inside a variant, above and below
constexpr int kChipSpace = 6;  // between a variant's tick, price and "Birr"
constexpr int kRowPrice = 86;
constexpr int kChipPrice = 64;

QFont textFont(int px, int weight) {
    QFont f;
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    return f;
}

const QFont& nameFont() {
    static const QFont f = textFont(15, 700);
    return f;
}

const QFont& smallFont() {
    static const QFont f = textFont(12, 400);
    return f;
}

const QFont& birrFont() {
    static const QFont f = textFont(13, 400);
    return f;
}

int wrappedHeight(const QFont& font, const QString& text, int width) {
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, std::max(1, width), 1 << 20), Qt::TextWordWrap, text)
        .height();
}

quint64 controlKey(const ReadyRowsView::Control& c) {
    return (quint64(quint32(c.row)) << 32) | (quint64(quint32(c.variant + 1)) << 1) |
           (c.price ? 1 : 0);
}

}  // namespace

// A tick or price of a painted row as assistive technology sees it: the row's name or the
// variant's label, its state, and the press that a click gives.
class ReadyControlAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ReadyControlAccessible(ReadyRowsView* view, ReadyRowsView::Control control)
        : view_(view), control_(control) {}
    bool isValid() const override { return view_ != nullptr; }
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
        if (!view_) return {};
        if (t == QAccessible::Name) return view_->controlName(control_);
        if (t == QAccessible::Value && control_.price) return priceText();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!view_ || !view_->controls().contains(control_)) return {};
        const QRect r = view_->controlRect(control_);
        return QRect(view_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        return control_.price ? QAccessible::EditableText : QAccessible::CheckBox;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!view_) return s;
        const bool shown = view_->isVisible() && view_->controls().contains(control_);
        s.invisible = !shown;
        s.disabled = !view_->isControlEnabled(control_);
        s.focusable = !s.disabled;
        s.focused = view_->focusedControl() == control_;
        if (control_.price) {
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
        if (!view_ || !view_->isControlEnabled(control_)) return {};
        return {control_.price ? setFocusAction() : toggleAction()};
    }
    void doAction(const QString& name) override {
        if (view_ && actionNames().contains(name)) view_->press(control_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QString priceText() const {
        const ReadyRow& row = view_->state().rows[control_.row];
        return control_.variant < 0 ? row.priceText : row.variants[control_.variant].priceText;
    }
    QPointer<ReadyRowsView> view_;
    ReadyRowsView::Control control_;
};

// The view's controls, then the price field while one is being typed; the widgets it draws
// with are never on screen.
class ReadyRowsAccessible : public QAccessibleWidget {
public:
    explicit ReadyRowsAccessible(ReadyRowsView* view)
        : QAccessibleWidget(view, QAccessible::List), view_(view) {}
    int childCount() const override {
        return int(view_->controls().size()) + (view_->editor()->isVisible() ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override {
        const QList<ReadyRowsView::Control> controls = view_->controls();
        if (index < 0) return nullptr;
        if (index < controls.size()) return controlInterface(controls[index]);
        if (index == controls.size() && view_->editor()->isVisible())
            return QAccessible::queryAccessibleInterface(view_->editor());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QList<ReadyRowsView::Control> controls = view_->controls();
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
    QAccessibleInterface* controlInterface(const ReadyRowsView::Control& c) const {
        const quint64 key = controlKey(c);
        auto found = view_->accessibles_.constFind(key);
        if (found != view_->accessibles_.cend()) return QAccessible::accessibleInterface(*found);
        auto* iface = new ReadyControlAccessible(view_, c);
        const QAccessible::Id id = QAccessible::registerAccessibleInterface(iface);
        view_->accessibles_.insert(key, id);
        return iface;
    }
    ReadyRowsView* view_;
};

static QAccessibleInterface* readyRowsFactory(const QString&, QObject* object) {
    if (auto* view = qobject_cast<ReadyRowsView*>(object)) return new ReadyRowsAccessible(view);
    return nullptr;
}

ReadyRowsView::ReadyRowsView(ReadyListPage* page, int category)
    : page_(page),
      category_(category),
      editor_(priceField(QStringLiteral("readyPriceEditor"), 0, kRowPrice)),
      stampTick_(new QCheckBox(this)),
      stampPrice_(new QLineEdit(this)),
      stampChip_(new QFrame(this)) {
    useAccessibleFactory(readyRowsFactory);
    setObjectName(QStringLiteral("readySection%1Rows").arg(category));
    setAccessibleName(readyCategoryLabel(page->state().categories.value(category), appLanguage()));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    stampChip_->setFrameShape(QFrame::StyledPanel);
    stampPrice_->setAlignment(Qt::AlignRight);
    for (QWidget* stamp : {static_cast<QWidget*>(stampTick_), static_cast<QWidget*>(stampPrice_),
                           static_cast<QWidget*>(stampChip_)}) {
        stamp->setAttribute(Qt::WA_DontShowOnScreen);
        stamp->hide();
        stamp->ensurePolished();
    }
    editor_->setParent(this);
    editor_->hide();
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!current_ || !current_->price) return;
        if (current_->variant < 0)
            page_->setRowPrice(current_->row, text);
        else
            page_->setVariantPrice(current_->row, current_->variant, text);
    });
}

ReadyRowsView::~ReadyRowsView() {
    for (QAccessible::Id id : std::as_const(accessibles_))
        QAccessible::deleteAccessibleInterface(id);
}

const ReadyListState& ReadyRowsView::state() const {
    return page_->state();
}

void ReadyRowsView::showRows(const QList<int>& shown) {
    if (shown != shown_) {
        shown_ = shown;
        laidOut_ = false;
        if (current_ && !shown_.contains(current_->row)) setCurrent(std::nullopt);
        updateGeometry();
    }
    placeEditor();
    update();
}

ReadyRowsView::Geometry ReadyRowsView::measure(int index, int width) const {
    const ReadyRow& row = state().rows[index];
    const QString& mode = state().nameMode;
    Geometry g;
    if (!metrics_) {
        // Measured once: asking the styled widgets for their size is the dear part of a row.
        Metrics m;
        m.tick = stampTick_->sizeHint();
        m.field = stampPrice_->sizeHint().height();
        {
            // As wide as the label the rows had, whose font the page's style gives.
            ThemeLabel* birr = themeLabel(QString(), zamo::tr("Birr"), mutedTextColor, 13, 400);
            birr->setWordWrap(false);
            birr->setParent(const_cast<ReadyRowsView*>(this));
            birr->hide();
            birr->ensurePolished();
            m.birrWidth = birr->sizeHint().width();
            delete birr;
        }
        m.chipFrame = stampChip_->frameWidth();
        m.haveWidth = QFontMetrics(smallFont()).horizontalAdvance(zamo::tr("Already in your list"));
        metrics_ = m;
    }
    const QSize tick = metrics_->tick;
    const int field = metrics_->field;
    const QFontMetrics birr(birrFont());
    const int birrWidth = metrics_->birrWidth;
    g.tick = QRect(0, kRowPad, tick.width(), tick.height());
    int textRight = width;
    if (row.variants.isEmpty()) {
        g.birr = QRect(width - birrWidth, kRowPad, birrWidth, birr.height());
        g.price = QRect(g.birr.left() - kGap - kRowPrice, kRowPad, kRowPrice, field);
        textRight = g.price.left() - kGap;
    }
    const int left = g.tick.right() + 1 + kGap;
    const int textWidth = std::max(1, textRight - left);
    int y = kRowPad;
    // A line that fits its width is one line high at any width: most names are measured once,
    // and a new width costs them no text layout.
    auto natural = natural_.find(index);
    if (natural == natural_.end()) {
        const QString description = readyItemDescription(row.item, mode);
        natural = natural_.insert(
            index,
            {QFontMetrics(nameFont()).horizontalAdvance(readyItemName(row.item, mode)),
             description.isEmpty() ? -1
                                   : QFontMetrics(smallFont()).horizontalAdvance(description)});
    }
    const auto line = [&](QRect& r, const QFont& font, int naturalWidth, const auto& text) {
        if (y > kRowPad) y += kTextGap;
        const int h = naturalWidth <= textWidth ? QFontMetrics(font).height()
                                                : wrappedHeight(font, text(), textWidth);
        r = QRect(left, y, textWidth, h);
        y += r.height();
    };
    line(g.name, nameFont(), natural->name, [&] { return readyItemName(row.item, mode); });
    if (natural->description >= 0)
        line(g.description, smallFont(), natural->description,
             [&] { return readyItemDescription(row.item, mode); });
    if (!isSelectable(row))
        line(g.have, smallFont(), metrics_->haveWidth,
             [] { return zamo::tr("Already in your list"); });
    if (!row.variants.isEmpty()) {
        y += kTextGap;
        int x = left;
        int chipHeight = 0;
        for (const ReadyVariantRow& v : row.variants) {
            const QString label = readyVariantLabel(v.variant, mode);
            auto size = metrics_->labelledTicks.constFind(label);
            if (size == metrics_->labelledTicks.cend()) {
                // Few labels come back ("Small", "Large"...): each is measured once.
                stampTick_->setText(label);
                size = metrics_->labelledTicks.insert(label, stampTick_->sizeHint());
                stampTick_->setText(QString());
            }
            const QSize t = *size;
            const int inner = std::max({t.height(), field, birr.height()});
            Chip c;
            // The frame's own line comes on top of the padding, as in a framed layout.
            const int padX = kChipPadX + metrics_->chipFrame;
            const int padY = kChipPadY + metrics_->chipFrame;
            c.tick = QRect(x + padX, y + padY + (inner - t.height()) / 2, t.width(), t.height());
            c.price = QRect(c.tick.right() + 1 + kChipSpace, y + padY + (inner - field) / 2,
                            kChipPrice, field);
            c.birr = QRect(c.price.right() + 1 + kChipSpace, y + padY + (inner - birr.height()) / 2,
                           birrWidth, birr.height());
            c.frame = QRect(x, y, c.birr.right() + 1 + padX - x, inner + 2 * padY);
            chipHeight = std::max(chipHeight, c.frame.height());
            x = c.frame.right() + 1 + kChipGap;
            g.chips << c;
        }
        y += chipHeight;
    }
    const int bottom = std::max({y, g.tick.bottom() + 1, g.price.bottom() + 1});
    if (row.variants.isEmpty() && bottom > y) {
        // The lines share the height the price field leaves, as a column of labels would.
        QList<QRect*> lines = {&g.name};
        if (!g.description.isEmpty()) lines << &g.description;
        if (!g.have.isEmpty()) lines << &g.have;
        const int extra = bottom - y;
        int shift = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const int share = int(extra * (i + 1) / lines.size() - extra * i / lines.size());
            lines[i]->translate(0, shift);
            lines[i]->setHeight(lines[i]->height() + share);
            shift += share;
        }
    }
    g.height = bottom + kRowPad;
    return g;
}

const ReadyRowsView::Geometry& ReadyRowsView::geometryAt(int row, int width) const {
    auto at = geometry_.find(width);
    if (at == geometry_.end()) {
        // A layout asks a few widths as it settles; the one on screen stays.
        if (geometry_.size() >= 4)
            for (auto it = geometry_.begin(); it != geometry_.end();)
                it = it.key() == this->width() ? std::next(it) : geometry_.erase(it);
        at = geometry_.insert(width, {});
    }
    auto found = at->find(row);
    if (found == at->end()) found = at->insert(row, measure(row, width));
    return *found;
}

const ReadyRowsView::Geometry& ReadyRowsView::geometryOf(int row) const {
    return geometryAt(row, width());
}

int ReadyRowsView::heightForWidth(int width) const {
    int h = 0;
    for (int row : shown_) h += geometryAt(row, width).height;
    return h;
}

QSize ReadyRowsView::sizeHint() const {
    return {400, heightForWidth(width() > 0 ? width() : 400)};
}

void ReadyRowsView::layOut() {
    if (laidOut_ && laidOutWidth_ == width()) return;
    laidOutWidth_ = width();
    topOfRow_.clear();
    int top = 0;
    for (int row : shown_) {
        topOfRow_.insert(row, top);
        top += geometryOf(row).height;
    }
    laidOut_ = true;
}

int ReadyRowsView::topOf(int row) {
    layOut();
    return topOfRow_.value(row, -1);
}

void ReadyRowsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    laidOut_ = false;
    placeEditor();
}

QList<ReadyRowsView::Control> ReadyRowsView::controls() const {
    QList<Control> out;
    for (int i : shown_) {
        const ReadyRow& row = state().rows[i];
        out << Control{i, -1, false};
        if (row.variants.isEmpty()) {
            out << Control{i, -1, true};
            continue;
        }
        for (int v = 0; v < row.variants.size(); ++v)
            out << Control{i, v, false} << Control{i, v, true};
    }
    return out;
}

QRect ReadyRowsView::controlRect(const Control& c) {
    const int top = topOf(c.row);
    if (top < 0) return {};
    const Geometry g = geometryOf(c.row);
    QRect r;
    if (c.variant < 0)
        r = c.price ? g.price : g.tick;
    else if (c.variant < g.chips.size())
        r = c.price ? g.chips[c.variant].price : g.chips[c.variant].tick;
    return r.translated(0, top);
}

QString ReadyRowsView::controlName(const Control& c) const {
    if (c.price) return zamo::tr("Price (birr)");
    const ReadyRow& row = state().rows[c.row];
    return c.variant < 0 ? readyItemName(row.item, state().nameMode)
                         : readyVariantLabel(row.variants[c.variant].variant, state().nameMode);
}

bool ReadyRowsView::isControlEnabled(const Control& c) const {
    const ReadyRow& row = state().rows[c.row];
    if (!isSelectable(row)) return false;
    return c.variant < 0 || isVariantSelectable(row.variants[c.variant]);
}

bool ReadyRowsView::isControlChecked(const Control& c) const {
    const ReadyRow& row = state().rows[c.row];
    return c.variant < 0 ? isTicked(row) : row.variants[c.variant].ticked;
}

std::optional<ReadyRowsView::Control> ReadyRowsView::focusedControl() const {
    if (!current_ || !(hasFocus() || editor_->hasFocus())) return std::nullopt;
    return current_;
}

void ReadyRowsView::press(const Control& c) {
    if (!isControlEnabled(c)) return;
    if (c.price) {
        setCurrent(c);
        editor_->setFocus(Qt::MouseFocusReason);
        return;
    }
    const bool ticked = !isControlChecked(c);
    setCurrent(c);
    if (!hasFocus() && !editor_->hasFocus()) setFocus(Qt::MouseFocusReason);
    if (c.variant < 0)
        page_->setRowTicked(c.row, ticked);
    else
        page_->setVariantTicked(c.row, c.variant, ticked);
}

void ReadyRowsView::setCurrent(const std::optional<Control>& control) {
    if (current_ == control) return;
    const bool editing = editor_->hasFocus();
    current_ = control;
    if (current_ && current_->price) {
        const ReadyRow& row = state().rows[current_->row];
        const bool own = current_->variant < 0;
        editor_->setText(own ? row.priceText : row.variants[current_->variant].priceText);
        const qint64 suggested =
            own ? qint64(row.item.value(QStringLiteral("price_santim")).toDouble())
                : row.variants[current_->variant].suggestedSantim;
        editor_->setPlaceholderText(QString::number(suggested / 100));
        placeEditor();
        editor_->show();
        if (editing || hasFocus()) editor_->setFocus(Qt::TabFocusReason);
    } else {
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
                    scroll->ensureVisible(at.x(), at.y(), 50, r.height());
                }
                break;
            }
        if (hasFocus() || editor_->hasFocus()) {
            QAccessibleEvent event(this, QAccessible::Focus);
            event.setChild(int(controls().indexOf(*current_)));
            QAccessible::updateAccessibility(&event);
        }
    }
    update();
}

void ReadyRowsView::placeEditor() {
    if (!current_ || !current_->price) return;
    const QRect r = controlRect(*current_);
    if (r.isEmpty()) {
        closeEditor();
        return;
    }
    if (editor_->geometry() != r) editor_->setGeometry(r);
}

void ReadyRowsView::closeEditor() {
    const bool editing = editor_->hasFocus();
    editor_->hide();
    current_.reset();
    if (editing) focusSelf(Qt::OtherFocusReason);
    update();
}

std::optional<ReadyRowsView::Control> ReadyRowsView::controlAt(const QPoint& pos) {
    layOut();
    for (int row : shown_) {
        const int top = topOfRow_.value(row);
        const Geometry g = geometryOf(row);
        if (pos.y() < top || pos.y() >= top + g.height) continue;
        const QPoint at = pos - QPoint(0, top);
        for (int v = 0; v < g.chips.size(); ++v) {
            if (g.chips[v].price.contains(at)) return Control{row, v, true};
            // The variant's label is part of its tick, as a check box's text is.
            if (g.chips[v].tick.contains(at)) return Control{row, v, false};
        }
        if (!g.price.isEmpty() && g.price.contains(at)) return Control{row, -1, true};
        return Control{row, -1, false};  // a tap on the row turns its tick
    }
    return std::nullopt;
}

void ReadyRowsView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const auto c = controlAt(event->position().toPoint())) press(*c);
}

void ReadyRowsView::keyPressEvent(QKeyEvent* event) {
    if (current_ && !current_->price &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)) {
        press(*current_);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReadyRowsView::focusSelf(Qt::FocusReason reason) {
    movingFocus_ = true;
    setFocus(reason);
    movingFocus_ = false;
}

void ReadyRowsView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (movingFocus_) return;  // from its own price field, to the control already chosen
    // A click chooses its own control; Tab starts at the first or, backwards, the last.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        (!current_ && event->reason() != Qt::MouseFocusReason)) {
        const bool back = event->reason() == Qt::BacktabFocusReason;
        const QList<Control> all = controls();
        std::optional<Control> first;
        for (qsizetype i = 0; i < all.size(); ++i) {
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

void ReadyRowsView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

bool ReadyRowsView::focusNextPrevChild(bool next) {
    if (current_ && (hasFocus() || editor_->hasFocus())) {
        const QList<Control> all = controls();
        qsizetype i = all.indexOf(*current_);
        for (i += next ? 1 : -1; i >= 0 && i < all.size(); i += next ? 1 : -1) {
            if (!isControlEnabled(all[i])) continue;
            setCurrent(all[i]);
            if (!all[i].price) focusSelf(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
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

bool ReadyRowsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::FocusOut) {
        auto* focus = static_cast<QFocusEvent*>(event);
        // Elsewhere: the price is drawn again in its row.
        if (focus->reason() != Qt::TabFocusReason && focus->reason() != Qt::BacktabFocusReason &&
            QApplication::focusWidget() != this) {
            editor_->hide();
            current_.reset();
            update();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReadyRowsView::paintEvent(QPaintEvent* event) {
    layOut();
    QPainter p(this);
    const QRect dirty = event->rect();
    for (int row : shown_) {
        const int top = topOfRow_.value(row);
        const Geometry g = geometryOf(row);
        if (top > dirty.bottom()) break;
        if (top + g.height <= dirty.top()) continue;
        paintRow(p, row, top);
    }
}

void ReadyRowsView::paintTick(QPainter& p, const QRect& rect, const QString& label, bool checked,
                              bool enabled, bool focused) {
    stampTick_->setText(label);
    stampTick_->setChecked(checked);
    stampTick_->setEnabled(enabled);
    stampTick_->resize(rect.size());
    stampTick_->render(&p, rect.topLeft(), QRegion(), {});
    if (focused) {
        p.save();
        p.setPen(QPen(accentColor(), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.adjusted(-2, -2, 1, 1));
        p.restore();
    }
}

void ReadyRowsView::paintPrice(QPainter& p, const QRect& rect, const QString& text,
                               qint64 suggested, bool enabled) {
    stampPrice_->setText(text);
    stampPrice_->setPlaceholderText(QString::number(suggested / 100));
    stampPrice_->setEnabled(enabled);
    stampPrice_->resize(rect.size());
    stampPrice_->render(&p, rect.topLeft(), QRegion(), {});
}

void ReadyRowsView::paintRow(QPainter& p, int index, int top) {
    const ReadyRow& row = state().rows[index];
    const QString& mode = state().nameMode;
    const Geometry g = geometryOf(index);
    const bool selectable = isSelectable(row);
    const std::optional<Control> focused = focusedControl();
    const bool editing = editor_->isVisible() && current_;
    p.save();
    p.translate(0, top);
    paintTick(p, g.tick, QString(), isTicked(row), selectable,
              focused == Control{index, -1, false});
    p.setPen(textColor());
    p.setFont(nameFont());
    p.drawText(g.name, Qt::TextWordWrap | Qt::AlignVCenter, readyItemName(row.item, mode));
    p.setFont(smallFont());
    p.setPen(mutedTextColor());
    if (!g.description.isEmpty())
        p.drawText(g.description, Qt::TextWordWrap | Qt::AlignVCenter,
                   readyItemDescription(row.item, mode));
    if (!g.have.isEmpty())
        p.drawText(g.have, Qt::TextWordWrap | Qt::AlignVCenter, zamo::tr("Already in your list"));
    const auto birr = [&p](const QRect& r) {
        p.setFont(birrFont());
        p.setPen(mutedTextColor());
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, zamo::tr("Birr"));
    };
    if (row.variants.isEmpty()) {
        if (!(editing && *current_ == Control{index, -1, true}))
            paintPrice(p, g.price, row.priceText,
                       qint64(row.item.value(QStringLiteral("price_santim")).toDouble()),
                       selectable);
        birr(g.birr);
    }
    for (int v = 0; v < g.chips.size() && v < row.variants.size(); ++v) {
        const Chip& c = g.chips[v];
        const ReadyVariantRow& variant = row.variants[v];
        const bool enabled = selectable && isVariantSelectable(variant);
        stampChip_->setEnabled(selectable);
        stampChip_->resize(c.frame.size());
        stampChip_->render(&p, c.frame.topLeft(), QRegion(), {});
        paintTick(p, c.tick, readyVariantLabel(variant.variant, mode), variant.ticked, enabled,
                  focused == Control{index, v, false});
        if (!(editing && *current_ == Control{index, v, true}))
            paintPrice(p, c.price, variant.priceText, variant.suggestedSantim, enabled);
        birr(c.birr);
    }
    p.restore();
}

// Showing or hiding a widget that already is so would still make its layout work again; a
// keystroke must leave the thousand rows alone.
static void showIf(QWidget* widget, bool shown) {
    if (widget->isHidden() == shown) widget->setVisible(shown);
}

static void setTextIf(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

static void setTextIf(QAbstractButton* button, const QString& text) {
    if (button->text() != text) button->setText(text);
}

// A folding section of one category; its rows are laid out when it first opens.
class ReadySection : public QWidget {
public:
    ReadySection(ReadyListPage* page, int category, const QString& label, bool open)
        : page_(page), category_(category), open_(open) {
        setObjectName(QStringLiteral("readySection%1").arg(category));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* header = new QHBoxLayout;
        toggle_ = new QPushButton;
        toggle_->setObjectName(objectName() + QStringLiteral("Toggle"));
        toggle_->setProperty("kind", "text");
        toggle_->setCheckable(true);
        toggle_->setChecked(open);
        toggle_->setAccessibleName(label);
        QFont bold = toggle_->font();
        bold.setBold(true);
        bold.setPixelSize(16);
        toggle_->setFont(bold);
        toggle_->setText(label);
        header->addWidget(toggle_);
        subtitle_ = themeLabel(objectName() + QStringLiteral("Subtitle"), QString(), mutedTextColor,
                               13, 400);
        subtitle_->setWordWrap(false);
        header->addWidget(subtitle_, 1);
        all_ = styledButton(objectName() + QStringLiteral("All"), zamo::tr("All"), "text");
        header->addWidget(all_);
        layout->addLayout(header);
        body_ = new QWidget;
        rows_ = new QVBoxLayout(body_);
        rows_->setContentsMargins(28, 0, 0, 8);
        rows_->setSpacing(0);
        layout->addWidget(body_);
        body_->setVisible(open);
        QObject::connect(toggle_, &QPushButton::toggled, this, [this](bool on) {
            open_ = on;
            page_->setSearch(page_->state().search);  // builds and shows what is now open
        });
        QObject::connect(all_, &QPushButton::clicked, this,
                         [this] { page_->toggleCategory(category_); });
    }

    bool isOpen() const { return open_; }
    int category() const { return category_; }

    void refresh(const ReadyListState& state, const QList<int>& matching) {
        showIf(this, !matching.isEmpty());
        if (matching.isEmpty()) return;
        int ticks = 0;
        for (int i : matching) ticks += tickCount(state.rows[i]);
        const auto n = qsizetype(matching.size());
        setTextIf(subtitle_, ticks == 0 ? zamo::tr("{n} items", {{"n", n}})
                                        : zamo::tr("{n} ticked", {{"n", ticks}}));
        bool selectable = false;
        for (int i : matching) selectable = selectable || isSelectable(state.rows[i]);
        showIf(all_, selectable);
        setTextIf(all_, allSelectableTicked(state, matching) ? zamo::tr("None") : zamo::tr("All"));
        showIf(body_, open_);
        if (!open_) return;
        if (!rowsView_) {
            rowsView_ = new ReadyRowsView(page_, category_);
            rows_->addWidget(rowsView_);
            rowsView_->show();  // at once, not at the next turn of the event loop
        }
        rowsView_->showRows(matching);
    }

private:
    ReadyListPage* page_;
    int category_;
    bool open_;
    QPushButton* toggle_;
    ThemeLabel* subtitle_;
    QPushButton* all_;
    QWidget* body_;
    QVBoxLayout* rows_;
    ReadyRowsView* rowsView_ = nullptr;
};

ReadyListPage::ReadyListPage(QWidget* parent)
    : QWidget(parent), state_(readyListStateForLanguage(appLanguage())) {
    setObjectName(QStringLiteral("readyList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* body = new QWidget;
    const LoadingColumn parts = addLoadingColumn(body);
    spinner_ = parts.spinner;
    list_ = parts.list;
    column_ = parts.column;
    layout->addWidget(body, 1);
    auto* bar = new QWidget;
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 8, 16, 12);
    add_ = styledButton(QStringLiteral("readyAdd"), QString(), "primary");
    add_->setMinimumHeight(52);
    add_->setIcon(icon(QStringLiteral("add"), Qt::white, 20));
    connect(add_, &QPushButton::clicked, this, [this] { addReadyListItems(); });
    barLayout->addWidget(add_);
    layout->addWidget(bar);
    list_->hide();
    refresh();
    loadReadyList();
}

ReadyListPage::~ReadyListPage() = default;

QString ReadyListPage::title() {
    return zamo::tr("Ready list");
}

QCoro::Task<> ReadyListPage::loadReadyList() {
    QPointer self(this);
    const QString path = readyListPath(state_.businessType);
    try {
        const QJsonValue reply = co_await api().apiGet(path);
        if (!self) co_return;
        showReply(reply.toObject());
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
}

void ReadyListPage::showReply(const QJsonObject& reply) {
    applyReadyReply(state_, reply);
    rebuild();
}

void ReadyListPage::chooseList(const QString& businessType) {
    if (state_.businessType == businessType) return;
    state_.businessType = businessType;
    state_.reply.reset();
    state_.rows.clear();
    state_.categories.clear();
    rebuild();
    loadReadyList();
}

QWidget* ReadyListPage::buildHeader() {
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(themeLabel(
        QStringLiteral("readyHint"),
        zamo::tr(
            "Tick what you sell. Type your price, or leave it empty: the item gets the suggested price and a “Check price” reminder."),
        mutedTextColor, 14, 400));

    auto* choosers = new QHBoxLayout;
    const auto labelled = [&choosers](QComboBox* box, const QString& label) {
        auto* cell = new QVBoxLayout;
        cell->addWidget(themeLabel(QString(), label, mutedTextColor, 12, 600));
        box->setAccessibleName(label);
        cell->addWidget(box);
        choosers->addLayout(cell, 1);
    };
    auto* lists = new QComboBox;
    lists->setObjectName(QStringLiteral("readyListFor"));
    const QStringList keys = [this] {
        QStringList out;
        for (const QJsonValue& v : state_.reply->value(QStringLiteral("lists")).toArray())
            out << v.toString();
        return out;
    }();
    for (const QString& key : keys) lists->addItem(localTypeName(businessTypeFor(key)), key);
    lists->setCurrentIndex(int(keys.indexOf(state_.businessType.value_or(QString()))));
    connect(lists, &QComboBox::activated, this,
            [this, lists](int index) { chooseList(lists->itemData(index).toString()); });
    labelled(lists, zamo::tr("List for"));
    auto* names = new QComboBox;
    names->setObjectName(QStringLiteral("readyNames"));
    const QJsonObject example = state_.rows.isEmpty()
                                    ? QJsonObject{{"name_am", QStringLiteral("ዶሮ ወጥ")},
                                                  {"name_en", QStringLiteral("Doro Wot")}}
                                    : state_.rows.first().item;
    for (const QString& mode : nameModes()) names->addItem(readyItemName(example, mode), mode);
    names->setCurrentIndex(int(nameModes().indexOf(state_.nameMode)));
    connect(names, &QComboBox::activated, this,
            [this](int index) { setNameMode(nameModes().value(index)); });
    labelled(names, zamo::tr("Names"));
    column->addLayout(choosers);

    search_ =
        formField(QStringLiteral("readySearch"), zamo::tr("Search"), QStringLiteral("search"));
    search_->setText(state_.search);
    connect(search_, &QLineEdit::textChanged, this, &ReadyListPage::setSearch);
    column->addWidget(search_);

    if (hasFastingCategory(state_)) {
        auto* fasting = new QCheckBox(zamo::tr("Fasting (ጾም) only"));
        fasting->setObjectName(QStringLiteral("readyFasting"));
        fasting->setAccessibleName(fasting->text());
        fasting->setChecked(state_.fastingOnly);
        connect(fasting, &QCheckBox::toggled, this, &ReadyListPage::setFastingOnly);
        column->addWidget(fasting);
    }
    openAll_ = nullptr;
    tickAll_ = nullptr;
    if (state_.categories.isEmpty()) {
        const BusinessType type = businessTypeFor(state_.businessType.value_or(QString()));
        const bool classified =
            type.key == QLatin1String("car_dealer") || type.key == QLatin1String("real_estate");
        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        auto* glyph = new QLabel(iconGlyph(type.icon));
        glyph->setAccessibleName(QString());
        QFont f = glyph->font();
        f.setPixelSize(30);
        glyph->setFont(f);
        QPalette p = glyph->palette();
        p.setColor(QPalette::WindowText, QColor::fromRgba(type.color));
        glyph->setPalette(p);
        row->addWidget(glyph, 0, Qt::AlignTop);
        row->addWidget(
            themeLabel(
                QStringLiteral("readyNoList"),
                classified
                    ? zamo::tr(
                          "Every car and every house is different, so there is no ready list. Add each one with Add item: tap “Paste your Telegram post” to fill it in from what you already wrote, then add the photos.")
                    : zamo::tr(
                          "No ready list for this kind of business yet. Choose another list above, or add your items by hand."),
                textColor, 14, 400),
            1);
        column->addWidget(new AppCard(body));
    } else {
        auto* buttons = new QHBoxLayout;
        openAll_ = styledButton(QStringLiteral("readyOpenAll"), QString(), "secondary");
        connect(openAll_, &QPushButton::clicked, this, &ReadyListPage::toggleOpenAll);
        tickAll_ = styledButton(QStringLiteral("readyTickAll"), QString(), "secondary");
        connect(tickAll_, &QPushButton::clicked, this, &ReadyListPage::pressTickAll);
        buttons->addWidget(openAll_, 1);
        buttons->addWidget(tickAll_, 1);
        column->addLayout(buttons);
    }
    return header;
}

void ReadyListPage::rebuild() {
    sections_.clear();
    search_ = nullptr;
    openAll_ = tickAll_ = nullptr;
    if (!state_.reply) {
        spinner_->show();
        list_->hide();
        refresh();
        return;
    }
    auto* fresh = new QWidget;
    auto* column = new QVBoxLayout(fresh);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(buildHeader());
    // The sections in a box of their own, without a height for each width: a keystroke that
    // shows and hides rows then costs one plain layout of the box.
    auto* sectionsBox = new QWidget;
    auto* sectionsColumn = new QVBoxLayout(sectionsBox);
    sectionsColumn->setContentsMargins(0, 0, 0, 0);
    sectionsColumn->setSpacing(10);
    column->addWidget(sectionsBox);
    for (int c = 0; c < state_.categories.size(); ++c) {
        auto* section =
            new ReadySection(this, c, readyCategoryLabel(state_.categories[c], appLanguage()),
                             sectionStartsOpen(state_, c));
        sectionsColumn->addWidget(section);
        sections_ << section;
    }
    column->addStretch();
    refresh();  // the open sections build their rows before the list goes on screen
    replaceColumnContent(column_, content_, fresh);
    spinner_->hide();
    list_->show();
}

void ReadyListPage::refresh() {
    const int ticks = totalTickCount(state_);
    setTextIf(add_, ticks > 0 ? zamo::tr("Add {n} items", {{"n", ticks}})
                              : zamo::tr("Tick what you sell"));
    add_->setAccessibleName(add_->text());
    add_->setEnabled(!state_.busy && ticks > 0);
    if (openAll_)
        openAll_->setText(state_.openAll.value_or(false) ? zamo::tr("Close all")
                                                         : zamo::tr("Open all"));
    if (tickAll_) {
        const bool untick = ticks > 0 && allSelectableTicked(state_, matchingRows(state_));
        tickAll_->setText(untick ? zamo::tr("Untick all") : zamo::tr("Tick all"));
    }
    if (sections_.isEmpty()) return;
    QList<QList<int>> matching(state_.categories.size());
    for (int i = 0; i < state_.rows.size(); ++i)
        if (rowMatches(state_, state_.rows[i])) matching[state_.rows[i].category] << i;
    for (ReadySection* section : sections_) section->refresh(state_, matching[section->category()]);
}

void ReadyListPage::setSearch(const QString& typed) {
    state_.search = typed.trimmed();
    refresh();
}

void ReadyListPage::setFastingOnly(bool on) {
    state_.fastingOnly = on;
    refresh();
}

void ReadyListPage::setNameMode(const QString& mode) {
    if (!nameModes().contains(mode) || mode == state_.nameMode) return;
    state_.nameMode = mode;
    rebuild();
}

void ReadyListPage::toggleOpenAll() {
    state_.openAll = !state_.openAll.value_or(false);
    ++state_.generation;
    rebuild();
}

void ReadyListPage::pressTickAll() {
    const int generation = state_.generation;
    tickAll(state_);
    if (state_.generation != generation)
        rebuild();
    else
        refresh();
}

void ReadyListPage::setRowTicked(int row, bool value) {
    if (row < 0 || row >= state_.rows.size()) return;
    setRowTick(state_.rows[row], value);
    refresh();
}

void ReadyListPage::setVariantTicked(int row, int variant, bool value) {
    if (row < 0 || row >= state_.rows.size()) return;
    ReadyRow& r = state_.rows[row];
    if (variant < 0 || variant >= r.variants.size() || !isVariantSelectable(r.variants[variant]))
        return;
    r.variants[variant].ticked = value;
    refresh();
}

void ReadyListPage::setRowPrice(int row, const QString& text) {
    if (row < 0 || row >= state_.rows.size()) return;
    state_.rows[row].priceText = text;
    if (!isTicked(state_.rows[row])) setRowTick(state_.rows[row], true);
    refresh();
}

void ReadyListPage::setVariantPrice(int row, int variant, const QString& text) {
    if (row < 0 || row >= state_.rows.size()) return;
    ReadyRow& r = state_.rows[row];
    if (variant < 0 || variant >= r.variants.size()) return;
    r.variants[variant].priceText = text;
    if (isVariantSelectable(r.variants[variant])) r.variants[variant].ticked = true;
    refresh();
}

void ReadyListPage::toggleCategory(int category) {
    tickCategory(state_, category);
    refresh();
}

QCoro::Task<> ReadyListPage::addReadyListItems() {
    QPointer self(this);
    if (state_.busy) co_return;
    const ReadyEntries entries = readyEntries(state_, appLanguage());
    if (entries.badPriceName) {
        showErrorSnack(this, badPriceText(*entries.badPriceName));
        co_return;
    }
    state_.busy = true;
    refresh();
    try {
        const QJsonValue reply =
            co_await api().apiPost(QStringLiteral("/services/bulk"), bulkBody(entries.services));
        if (!self) co_return;
        const int added = int(reply.toArray().size());
        result_ = added;
        state_.busy = false;
        showMessageBar(this, addedText(added));
        Q_EMIT addedItems(added);
        closePageOf(this);
        co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    state_.busy = false;
    refresh();
}

QCoro::Task<std::optional<int>> openReadyList(QWidget* context) {
    auto result = std::make_shared<std::optional<int>>();
    auto* page = new ReadyListPage;
    QObject::connect(page, &ReadyListPage::addedItems, page, [result](int n) { *result = n; });
    co_await pushTitledPage(context, ReadyListPage::title(), page);
    co_return *result;
}

}  // namespace zamo
