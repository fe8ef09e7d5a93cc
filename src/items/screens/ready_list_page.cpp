/*
 * Shows a list of ready items to tick and price, and posts the ticked ones in one request.
 * ReadyListPage owns the state; its sections and painted rows read it through the page. A tick or
 * a typed price goes from ReadyRowsView to a setter of the page, which changes the state and calls
 * refresh() to bring counts, labels and sections in line. A new list, name mode or open-all choice
 * goes through rebuild(), which makes new widgets. openReadyList pushes the page and returns the
 * number carried by its addedItems signal.
 */
#include "items/screens/ready_list_page.h"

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
#include "core/ui/price_input.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "items/screens/page_host.h"

namespace zamo {

namespace {

// The order here is the order in the names box, whose index is turned back into a mode through
// this list.
const QStringList& nameModes() {
    static const QStringList modes = {"both_am", "both_en", "am", "en"};
    return modes;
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

// Built on first use and shared by layOutRow and paintRow, so that a name is drawn in the font it
// was measured in.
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

// The rectangle is about a million pixels high, so only the width limits the text. A width of zero
// or less is raised to 1 to keep the rectangle valid.
int wrappedHeight(const QFont& font, const QString& text, int width) {
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, std::max(1, width), 1 << 20), Qt::TextWordWrap, text)
        .height();
}

}  // namespace

// The view is its own model. stampChip_ is one hidden frame that paintRow draws once for each
// variant, which saves a widget per variant. It is polished here so that its frame width is the
// style's own when layOutRow asks for it.
ReadyRowsView::ReadyRowsView(ReadyListPage* page, int category)
    : page_(page), category_(category), stampChip_(new QFrame(this)) {
    setModel(this, QStringLiteral("readyPriceEditor"));
    setObjectName(QStringLiteral("readySection%1Rows").arg(category));
    setAccessibleName(readyCategoryLabel(page->state().categories.value(category), appLanguage()));
    stampChip_->setFrameShape(QFrame::StyledPanel);
    stampChip_->setAttribute(Qt::WA_DontShowOnScreen);
    stampChip_->hide();
    stampChip_->ensurePolished();
}

ReadyRowsView::~ReadyRowsView() = default;

const ReadyListState& ReadyRowsView::state() const {
    return page_->state();
}

// Numbers the controls of a row: 0 is the row's tick and, without variants, 1 is its price.
// Variant v has its tick at 1 + 2v and its price at 2 + 2v, so variant 1 has 3 and 4. controlOf()
// is the inverse, and layOutRow() must add its control rectangles in this same order.
int ReadyRowsView::indexOf(const Control& c) {
    if (c.variant < 0) return c.price ? 1 : 0;
    return 1 + 2 * c.variant + (c.price ? 1 : 0);
}

// The row is needed because index 1 is the price in a row without variants but the first variant's
// tick in one with them. Index 4 gives (4 - 1) / 2 = variant 1, and the odd remainder makes it a
// price.
ReadyRowsView::Control ReadyRowsView::controlOf(int row, int index) const {
    if (index == 0) return {row, -1, false};
    if (state().rows[row].variants.isEmpty()) return {row, -1, true};
    return {row, (index - 1) / 2, (index - 1) % 2 == 1};
}

QRect ReadyRowsView::controlRect(const Control& c) {
    return PaintedRowsView::controlRect({c.row, indexOf(c)});
}

bool ReadyRowsView::isControlEnabled(const Control& c) const {
    return isControlEnabled(c.row, indexOf(c));
}

// Turns the base view's row and index into a Control, and passes on that nothing has the focus.
std::optional<ReadyRowsView::Control> ReadyRowsView::focusedControl() const {
    const auto c = PaintedRowsView::focusedControl();
    if (!c) return std::nullopt;
    return controlOf(c->row, c->index);
}

void ReadyRowsView::press(const Control& c) {
    PaintedRowsView::press({c.row, indexOf(c)});
}

PaintedRowsModel::Kind ReadyRowsView::controlKind(int row, int index) const {
    return controlOf(row, index).price ? Kind::Field : Kind::Tick;
}

// Every price field has the same name; a tick is named after its item or variant in the chosen
// name mode.
QString ReadyRowsView::controlName(int row, int index) const {
    const Control c = controlOf(row, index);
    if (c.price) return zamo::tr("Price (birr)");
    const ReadyRow& r = state().rows[row];
    return c.variant < 0 ? readyItemName(r.item, state().nameMode)
                         : readyVariantLabel(r.variants[c.variant].variant, state().nameMode);
}

// A row that cannot be selected disables all its controls, variants included. In a selectable row
// each variant still has its own say over both its tick and its price.
bool ReadyRowsView::isControlEnabled(int row, int index) const {
    const Control c = controlOf(row, index);
    const ReadyRow& r = state().rows[row];
    if (!isSelectable(r)) return false;
    return c.variant < 0 || isVariantSelectable(r.variants[c.variant]);
}

bool ReadyRowsView::isTicked(int row, int index) const {
    const Control c = controlOf(row, index);
    const ReadyRow& r = state().rows[row];
    // The zamo:: prefix is needed, because the member function of the same name hides the free one
    // here.
    return c.variant < 0 ? zamo::isTicked(r) : r.variants[c.variant].ticked;
}

QString ReadyRowsView::tickLabel(int row, int index) const {
    const Control c = controlOf(row, index);
    // The row's own tick has no label, since paintRow draws the item's name beside it, where it
    // can wrap. A variant's label belongs to its tick and counts in the tick's width.
    if (c.variant < 0) return {};
    return readyVariantLabel(state().rows[row].variants[c.variant].variant, state().nameMode);
}

// The view does not write to the state itself. The page's setter does, and then refreshes the
// counts and buttons that depend on the tick.
void ReadyRowsView::setTicked(int row, int index, bool ticked) {
    const Control c = controlOf(row, index);
    if (c.variant < 0)
        page_->setRowTicked(row, ticked);
    else
        page_->setVariantTicked(row, c.variant, ticked);
}

void ReadyRowsView::prepareField(QLineEdit& field, int row, int index) const {
    const Control c = controlOf(row, index);
    const ReadyRow& r = state().rows[row];
    // The price is stored in santim, a hundredth of a birr. JSON numbers are read as doubles, so
    // it is turned into a whole number here; a missing price gives 0.
    const qint64 suggested = c.variant < 0
                                 ? qint64(r.item.value(QStringLiteral("price_santim")).toDouble())
                                 : r.variants[c.variant].suggestedSantim;
    // Every field of the list is a price: the editor refuses letters as they are typed.
    if (!field.validator()) acceptBirrOnly(&field);
    // The suggested price is shown only as a placeholder, so an untouched field stays empty in the
    // state. The division drops the santim: 12050 shows as 120.
    field.setText(fieldText(row, index));
    field.setPlaceholderText(QString::number(suggested / 100));
    field.setAccessibleName(zamo::tr("Price (birr)"));
    field.setAlignment(Qt::AlignRight);
    field.setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

QString ReadyRowsView::fieldText(int row, int index) const {
    const Control c = controlOf(row, index);
    const ReadyRow& r = state().rows[row];
    return c.variant < 0 ? r.priceText : r.variants[c.variant].priceText;
}

// Takes the text as typed; the page stores it unchanged, and prices are checked only when the
// items are added.
void ReadyRowsView::setFieldText(int row, int index, const QString& text) {
    const Control c = controlOf(row, index);
    if (c.variant < 0)
        page_->setRowPrice(row, text);
    else
        page_->setVariantPrice(row, c.variant, text);
}

// Parts of a row's layout, after the controls: its texts and "Birr", then each variant's frame
// and "Birr".
enum ReadyPart { kNamePart, kDescriptionPart, kHavePart, kBirrPart, kFirstChipPart };

// Works out where everything in a row goes, for the given width; index counts in the state's rows,
// not in the section. paintRow() and the control numbering both rely on the order in which
// rectangles are put into parts and controls.
PaintedRowLayout ReadyRowsView::layOutRow(int index, int width) const {
    const ReadyRow& row = state().rows[index];
    const QString& mode = state().nameMode;
    // Measured once for each view, as these widths do not depend on the row. rebuild() makes new
    // views, which measure again.
    if (!metrics_) {
        Metrics m;
        {
            // As wide as the label the rows had, whose font the page's style gives.
            ThemeLabel* birr = themeLabel(QString(), zamo::tr("Birr"), mutedTextColor, 13, 400);
            birr->setWordWrap(false);
            // The label needs this view as its parent to take the page's style; the cast is there
            // because the method is const. The label is deleted as soon as it has been measured.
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
    const QSize tick = tickSize(QString());
    const int field = fieldHeight();
    const QFontMetrics birr(birrFont());
    const int birrWidth = metrics_->birrWidth;
    QRect tickRect(0, kRowPad, tick.width(), tick.height());
    QRect name, description, have, price, birrRect;
    int textRight = width;
    if (row.variants.isEmpty()) {
        // Set from the right edge inwards. With a width of 400 and "Birr" 24 wide, "Birr" starts
        // at 376, the price at 376 - 10 - 86 = 280, and the texts end at 270.
        birrRect = QRect(width - birrWidth, kRowPad, birrWidth, birr.height());
        price = QRect(birrRect.left() - kGap - kRowPrice, kRowPad, kRowPrice, field);
        textRight = price.left() - kGap;
    }
    // QRect::right() is the last pixel inside the rectangle, so 1 is added here and below to get
    // the edge after it.
    const int left = tickRect.right() + 1 + kGap;
    const int textWidth = std::max(1, textRight - left);
    int y = kRowPad;
    // A line that fits its width is one line high at any width: most names are measured once,
    // and a new width costs them no text layout.
    auto natural = natural_.find(index);
    // The widths are kept by row number and hold for one list and one name mode. Both change only
    // through rebuild(), whose new views start with an empty store. A description width of -1
    // means that there is no description.
    if (natural == natural_.end()) {
        const QString text = readyItemDescription(row.item, mode);
        natural = natural_.insert(
            index, {QFontMetrics(nameFont()).horizontalAdvance(readyItemName(row.item, mode)),
                    text.isEmpty() ? -1 : QFontMetrics(smallFont()).horizontalAdvance(text)});
    }
    // Places one line under the last, with a gap before each but the first. The text comes as a
    // function, so it is built only when the line is too wide and has to be wrapped.
    const auto line = [&](QRect& r, const QFont& font, int naturalWidth, const auto& text) {
        if (y > kRowPad) y += kTextGap;
        const int h = naturalWidth <= textWidth ? QFontMetrics(font).height()
                                                : wrappedHeight(font, text(), textWidth);
        r = QRect(left, y, textWidth, h);
        y += r.height();
    };
    line(name, nameFont(), natural->name, [&] { return readyItemName(row.item, mode); });
    if (natural->description >= 0)
        line(description, smallFont(), natural->description,
             [&] { return readyItemDescription(row.item, mode); });
    if (!isSelectable(row))
        line(have, smallFont(), metrics_->haveWidth,
             [] { return zamo::tr("Already in your list"); });
    PaintedRowLayout out;
    out.controls << tickRect;
    if (row.variants.isEmpty()) out.controls << price;
    QList<QRect> chips;
    // Variants stand side by side in one line under the texts, and the row's price and "Birr" at
    // the right are left out.
    if (!row.variants.isEmpty()) {
        y += kTextGap;
        int x = left;
        int chipHeight = 0;
        for (const ReadyVariantRow& v : row.variants) {
            const QSize t = tickSize(readyVariantLabel(v.variant, mode));
            // The tallest of the three sets the inner height, and each is centred in it: a tick 20
            // high in an inner height of 32 starts 6 lower.
            const int inner = std::max({t.height(), field, birr.height()});
            // The frame's own line comes on top of the padding, as in a framed layout.
            const int padX = kChipPadX + metrics_->chipFrame;
            const int padY = kChipPadY + metrics_->chipFrame;
            const QRect vTick(x + padX, y + padY + (inner - t.height()) / 2, t.width(), t.height());
            const QRect vPrice(vTick.right() + 1 + kChipSpace, y + padY + (inner - field) / 2,
                               kChipPrice, field);
            const QRect vBirr(vPrice.right() + 1 + kChipSpace,
                              y + padY + (inner - birr.height()) / 2, birrWidth, birr.height());
            // With a frame line of 1 the padding is 9, so a tick 80 wide and "Birr" 24 wide give 9
            // + 80 + 6 + 64 + 6 + 24 + 9 = 198.
            const QRect frame(x, y, vBirr.right() + 1 + padX - x, inner + 2 * padY);
            chipHeight = std::max(chipHeight, frame.height());
            x = frame.right() + 1 + kChipGap;
            out.controls << vTick << vPrice;
            chips << frame << vBirr;
        }
        y += chipHeight;
    }
    // The row must hold its tick and price field even when the texts are shorter. With variants
    // price is a null rectangle, whose bottom() is -1, so it adds 0 and does not count.
    const int bottom = std::max({y, tickRect.bottom() + 1, price.bottom() + 1});
    if (row.variants.isEmpty() && bottom > y) {
        // The lines share the height the price field leaves, as a column of labels would.
        QList<QRect*> lines = {&name};
        if (!description.isEmpty()) lines << &description;
        if (!have.isEmpty()) lines << &have;
        const int extra = bottom - y;
        int shift = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Taking the difference of two rounded-down totals spreads every pixel without loss.
            // An extra of 7 over two lines gives 7 / 2 = 3 and then 7 - 3 = 4, and each line moves
            // down by the shares before it.
            const int share = int(extra * (i + 1) / lines.size() - extra * i / lines.size());
            lines[i]->translate(0, shift);
            lines[i]->setHeight(lines[i]->height() + share);
            shift += share;
        }
    }
    // Empty rectangles go in as well, so that the fixed part numbers hold. From kFirstChipPart on,
    // each variant adds two: its frame and its "Birr".
    out.parts << name << description << have << birrRect << chips;
    out.height = bottom + kRowPad;
    return out;
}

// Draws only the texts, "Birr" and the variants' frames, from the rectangles of layOutRow(). An
// empty rectangle means that the row has no such line.
void ReadyRowsView::paintRow(QPainter& p, int index, const PaintedRowLayout& l) const {
    const ReadyRow& row = state().rows[index];
    const QString& mode = state().nameMode;
    p.setPen(textColor());
    p.setFont(nameFont());
    p.drawText(l.parts[kNamePart], Qt::TextWordWrap | Qt::AlignVCenter,
               readyItemName(row.item, mode));
    p.setFont(smallFont());
    p.setPen(mutedTextColor());
    if (!l.parts[kDescriptionPart].isEmpty())
        p.drawText(l.parts[kDescriptionPart], Qt::TextWordWrap | Qt::AlignVCenter,
                   readyItemDescription(row.item, mode));
    if (!l.parts[kHavePart].isEmpty())
        p.drawText(l.parts[kHavePart], Qt::TextWordWrap | Qt::AlignVCenter,
                   zamo::tr("Already in your list"));
    const auto birr = [&p](const QRect& r) {
        p.setFont(birrFont());
        p.setPen(mutedTextColor());
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, zamo::tr("Birr"));
    };
    if (row.variants.isEmpty()) birr(l.parts[kBirrPart]);
    const bool selectable = isSelectable(row);
    // Variant v has its frame at part 4 + 2v and its "Birr" at 5 + 2v. Two variants make eight
    // parts, so the loop runs for v = 0 and 1 and stops at 9 < 8; a row without variants skips it.
    for (qsizetype v = 0; kFirstChipPart + 2 * v + 1 < l.parts.size(); ++v) {
        const QRect frame = l.parts[kFirstChipPart + 2 * v];
        // The one frame is set to this row's state and this variant's size before each drawing, as
        // it still holds those of the last one.
        stampChip_->setEnabled(selectable);
        stampChip_->resize(frame.size());
        // Empty flags leave out the window background and the children, so just the frame as the
        // style draws it is painted.
        stampChip_->render(&p, frame.topLeft(), QRegion(), {});
        birr(l.parts[kFirstChipPart + 2 * v + 1]);
    }
}

// Showing or hiding a widget that already is so would still make its layout work again; a
// keystroke must leave the thousand rows alone.
static void showIf(QWidget* widget, bool shown) {
    // isHidden() tells the widget's own setting. isVisible() would also be false under a hidden
    // parent, as in the list before it is first shown.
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
    // open is only the starting state; after that the toggle decides, until rebuild() replaces the
    // section. The rows' view is left for refresh() to make.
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
        // Set before the toggled signal is connected, so that the starting state does not refresh
        // the page in the middle of building.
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
            // Setting the same search again changes nothing in the state, but it runs the page's
            // refresh(), which reaches refresh() below with the new open_.
            page_->setSearch(page_->state().search);  // builds and shows what is now open
        });
        QObject::connect(all_, &QPushButton::clicked, this,
                         [this] { page_->toggleCategory(category_); });
    }

    bool isOpen() const { return open_; }
    int category() const { return category_; }

    // matching holds the numbers of this category's rows that pass the search and the filter. A
    // section with none disappears as a whole, and its inner widgets are left as they were.
    void refresh(const ReadyListState& state, const QList<int>& matching) {
        showIf(this, !matching.isEmpty());
        if (matching.isEmpty()) return;
        int ticks = 0;
        // Only matching rows are counted, so a search can lower this number while the total on the
        // add button stays.
        for (int i : matching) ticks += tickCount(state.rows[i]);
        const auto n = qsizetype(matching.size());
        setTextIf(subtitle_, ticks == 0 ? zamo::tr("{n} items", {{"n", n}})
                                        : zamo::tr("{n} ticked", {{"n", ticks}}));
        bool selectable = false;
        for (int i : matching) selectable = selectable || isSelectable(state.rows[i]);
        // With nothing left to select the button would have no effect, so it is hidden.
        showIf(all_, selectable);
        setTextIf(all_, allSelectableTicked(state, matching) ? zamo::tr("None") : zamo::tr("All"));
        showIf(body_, open_);
        // A closed section stops here, which spares it the making of its rows. When it opens, the
        // toggle brings it back through the page's refresh().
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

// The add button stays outside the scrolling column, so it is in view at any scroll position. The
// list is hidden until a reply has come, while refresh() already gives the button its text and
// disables it.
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

// The path is made before the wait, from the business type of that moment. The page may be gone
// when the reply or the error arrives, so self is checked on both ways.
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

// Choosing the list already shown does nothing, which keeps its ticks and prices. Another list
// drops the rows, and with them all that was ticked or typed.
void ReadyListPage::chooseList(const QString& businessType) {
    if (state_.businessType == businessType) return;
    state_.businessType = businessType;
    // Without a reply rebuild() shows the spinner and hides the list until the new reply has come.
    state_.reply.reset();
    state_.rows.clear();
    state_.categories.clear();
    rebuild();
    loadReadyList();
}

// Needs state_.reply to be set, as the lists are read from it unchecked; rebuild() returns earlier
// when there is none. It also sets search_, openAll_ and tickAll_ for the new header.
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
    // A business type that is not among the lists gives -1, which leaves the box with nothing
    // chosen. The activated signal below comes only from the user, so setting the index does not
    // load anything.
    lists->setCurrentIndex(int(keys.indexOf(state_.businessType.value_or(QString()))));
    connect(lists, &QComboBox::activated, this,
            [this, lists](int index) { chooseList(lists->itemData(index).toString()); });
    labelled(lists, zamo::tr("List for"));
    auto* names = new QComboBox;
    names->setObjectName(QStringLiteral("readyNames"));
    // Each name mode is shown by example, on the first item of the list, or on a fixed dish when
    // the list has no rows.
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
    // A rebuild makes a new field, so the search is put back from the state. It is set before the
    // signal is connected, or it would call refresh() with the header half built. The fasting box
    // below follows the same order.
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
    // Both buttons exist only when there are categories; null tells refresh() to leave them out.
    openAll_ = nullptr;
    tickAll_ = nullptr;
    if (state_.categories.isEmpty()) {
        const BusinessType type = businessTypeFor(state_.businessType.value_or(QString()));
        // For these two business types the text explains why there is no list, instead of
        // suggesting another one.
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

// Makes the header and all sections anew from the state. It is for changes that refresh() cannot
// show on the present widgets, such as other rows, names or starting folds.
void ReadyListPage::rebuild() {
    // Forgets the old widgets first, so that the refresh() calls below do not work on content that
    // is being replaced.
    sections_.clear();
    search_ = nullptr;
    openAll_ = tickAll_ = nullptr;
    // No reply yet: the old content stays in place but hidden, so its row views are not painted
    // from rows that have been cleared.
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
    // The section keeps its category's position c, which is also the index that refresh() uses for
    // its matching rows.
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

// Brings the button texts, counts and sections in line with the state. It runs after every tick
// and keystroke, so it changes widgets only in place and can be called at any time, even before
// the first reply.
void ReadyListPage::refresh() {
    // Counts all ticked rows, also those the search hides, because this total is what the button
    // announces.
    const int ticks = totalTickCount(state_);
    setTextIf(add_, ticks > 0 ? zamo::tr("Add {n} items", {{"n", ticks}})
                              : zamo::tr("Tick what you sell"));
    add_->setAccessibleName(add_->text());
    add_->setEnabled(!state_.busy && ticks > 0);
    if (openAll_)
        openAll_->setText(state_.openAll.value_or(false) ? zamo::tr("Close all")
                                                         : zamo::tr("Open all"));
    if (tickAll_) {
        // The total must be above zero as well, so the button never offers to untick when nothing
        // is ticked.
        const bool untick = ticks > 0 && allSelectableTicked(state_, matchingRows(state_));
        tickAll_->setText(untick ? zamo::tr("Untick all") : zamo::tr("Tick all"));
    }
    // There are no sections before a reply or in a list without categories.
    if (sections_.isEmpty()) return;
    // One pass sorts the matching rows by category, in list order. A row's category must be an
    // index into state_.categories, as it is used unchecked.
    QList<QList<int>> matching(state_.categories.size());
    for (int i = 0; i < state_.rows.size(); ++i)
        if (rowMatches(state_, state_.rows[i])) matching[state_.rows[i].category] << i;
    for (ReadySection* section : sections_) section->refresh(state_, matching[section->category()]);
}

// Outer spaces are dropped, so " wot " searches for "wot". The field itself keeps what was typed.
void ReadyListPage::setSearch(const QString& typed) {
    state_.search = typed.trimmed();
    refresh();
}

void ReadyListPage::setFastingOnly(bool on) {
    state_.fastingOnly = on;
    refresh();
}

void ReadyListPage::setNameMode(const QString& mode) {
    // An unknown mode is ignored, and so is the empty string that value() gives for an index
    // outside the list. Keeping the same mode saves a rebuild.
    if (!nameModes().contains(mode) || mode == state_.nameMode) return;
    state_.nameMode = mode;
    rebuild();
}

// An unset openAll counts as false, so the first press opens everything. The sections must be made
// anew, since a section takes its starting state only in its constructor.
void ReadyListPage::toggleOpenAll() {
    state_.openAll = !state_.openAll.value_or(false);
    ++state_.generation;
    rebuild();
}

void ReadyListPage::pressTickAll() {
    // tickAll works on the state alone. If it raised the generation the sections have to be made
    // again; otherwise new counts and ticks are enough.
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
    // A variant that cannot be selected keeps its tick as it is, whoever calls this.
    if (variant < 0 || variant >= r.variants.size() || !isVariantSelectable(r.variants[variant]))
        return;
    r.variants[variant].ticked = value;
    refresh();
}

void ReadyListPage::setRowPrice(int row, const QString& text) {
    if (row < 0 || row >= state_.rows.size()) return;
    state_.rows[row].priceText = text;
    // Typing a price counts as choosing the item, so an unticked row is ticked. This holds for an
    // emptied field too, as the text is not looked at.
    if (!isTicked(state_.rows[row])) setRowTick(state_.rows[row], true);
    refresh();
}

void ReadyListPage::setVariantPrice(int row, int variant, const QString& text) {
    if (row < 0 || row >= state_.rows.size()) return;
    ReadyRow& r = state_.rows[row];
    if (variant < 0 || variant >= r.variants.size()) return;
    r.variants[variant].priceText = text;
    // The text is stored in any case, but only a selectable variant is ticked by it.
    if (isVariantSelectable(r.variants[variant])) r.variants[variant].ticked = true;
    refresh();
}

void ReadyListPage::toggleCategory(int category) {
    tickCategory(state_, category);
    refresh();
}

// Sends every ticked entry in one request. On success the page reports the number and closes; on
// failure it stays open with all ticks and prices, so the user can try again.
QCoro::Task<> ReadyListPage::addReadyListItems() {
    QPointer self(this);
    if (state_.busy) co_return;
    const ReadyEntries entries = readyEntries(state_, appLanguage());
    // One bad price stops everything before the request, so nothing is sent, and the message names
    // the item.
    if (entries.badPriceName) {
        showErrorSnack(this, badPriceText(*entries.badPriceName));
        co_return;
    }
    // Set before the request starts: refresh() disables the button, and the check at the top turns
    // away a second call during the wait.
    state_.busy = true;
    refresh();
    try {
        const QJsonValue reply =
            co_await api().apiPost(QStringLiteral("/services/bulk"), bulkBody(entries.services));
        if (!self) co_return;
        // The reply lists what was added, so its length is the number shown. A reply that is not
        // an array counts as 0.
        const int added = int(reply.toArray().size());
        result_ = added;
        state_.busy = false;
        showMessageBar(this, addedText(added));
        // Sent before the page closes, because openReadyList resumes on the closing and must find
        // the number already stored.
        Q_EMIT addedItems(added);
        closePageOf(this);
        co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    // Only a failure gets here; the button becomes usable again if anything is still ticked.
    state_.busy = false;
    refresh();
}

// Returns none when the page closes without adding, or at once when the context has no navigator,
// as the page is then deleted unseen.
QCoro::Task<std::optional<int>> openReadyList(QWidget* context) {
    // Shared by the coroutine and the handler, so the number stays valid whichever of the two ends
    // first. The handler goes away with the page.
    auto result = std::make_shared<std::optional<int>>();
    auto* page = new ReadyListPage;
    QObject::connect(page, &ReadyListPage::addedItems, page, [result](int n) { *result = n; });
    co_await pushTitledPage(context, ReadyListPage::title(), page);
    co_return *result;
}

}  // namespace zamo
