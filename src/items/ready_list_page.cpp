/*
 * Shows the ready list of a business type and sends what the owner ticked to the server. The page
 * keeps everything the owner did in one ReadyListState; the widgets hold row and variant indexes
 * into it and report clicks and typing to the page. Each such change ends in refresh, which brings
 * existing widgets in line with the state, or in rebuild, which makes the header and sections
 * again when names, lists or open sections change. Sections make their rows on first opening and
 * from then on only show, hide and re-tick them. Loading and adding are coroutines that check that
 * the page still exists after waiting.
 */
#include "items/ready_list_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <memory>

#include "core/api/api_session.h"
#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/form_field.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "items/page_host.h"
#include "till/loading_column.h"

namespace zamo {

namespace {

// The order here is the order of the "Names" box, so a box index is also an index into this list:
// 0 is both_am, 3 is en. setNameMode accepts no mode outside it.
const QStringList& nameModes() {
    static const QStringList modes = {"both_am", "both_en", "am", "en"};
    return modes;
}

// The suggestion is a placeholder and not text, so a field nobody touched stays empty and no price
// counts as typed. The division shows whole birr: 12000 santim appear as 120. The input hint only
// picks a keyboard and rejects nothing; a bad price is caught in readyEntries when the owner
// presses the add button.
QLineEdit* priceField(const QString& name, qint64 suggestedSantim, int width) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setAccessibleName(zamo::tr("Price (birr)"));
    field->setPlaceholderText(QString::number(suggestedSantim / 100));
    field->setAlignment(Qt::AlignRight);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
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

QLabel* birrSuffix() {
    ThemeLabel* label = themeLabel(QString(), zamo::tr("Birr"), mutedTextColor, 13, 400);
    label->setWordWrap(false);
    return label;
}

}  // namespace

// One variant of a row: its tick with the label, and its own price.
class ReadyVariantChip : public QFrame {
public:
    // Row and variant are indexes into the page's state, and they also name the widgets: row 3,
    // variant 1 gives readyVariant3_1, with readyVariant3_1Tick and readyVariant3_1Price inside
    // it. The chip keeps no data of its own, so it must be made again whenever the rows are
    // replaced.
    ReadyVariantChip(ReadyListPage* page, int row, int variant, const ReadyVariantRow& v,
                     const QString& label)
        : page_(page), row_(row), variant_(variant) {
        setObjectName(QStringLiteral("readyVariant%1_%2").arg(row).arg(variant));
        setFrameShape(QFrame::StyledPanel);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 4, 8, 4);
        tick_ = new QCheckBox(label);
        tick_->setObjectName(objectName() + QStringLiteral("Tick"));
        tick_->setAccessibleName(label);
        layout->addWidget(tick_);
        price_ = priceField(objectName() + QStringLiteral("Price"), v.suggestedSantim, 64);
        // Puts back what was typed before a rebuild, since the old field goes away with its row.
        // setText does not emit textEdited, so this neither reports a price nor ticks the variant.
        price_->setText(v.priceText);
        layout->addWidget(price_);
        layout->addWidget(birrSuffix());
        const bool selectable = isVariantSelectable(v);
        for (QWidget* w : {static_cast<QWidget*>(tick_), static_cast<QWidget*>(price_)})
            w->setEnabled(selectable);
        // clicked comes only from the user, while toggled would also fire when refresh calls
        // setChecked, and the page would then be told of its own change.
        QObject::connect(tick_, &QCheckBox::clicked, this,
                         [this](bool on) { page_->setVariantTicked(row_, variant_, on); });
        QObject::connect(price_, &QLineEdit::textEdited, this, [this](const QString& text) {
            page_->setVariantPrice(row_, variant_, text);
        });
    }
    // Only the tick is brought in line. The price text travels one way, from field to state, so
    // typing never has its text or cursor reset by the refresh that each keystroke sets off.
    void refresh(const ReadyVariantRow& v) {
        if (tick_->isChecked() != v.ticked) tick_->setChecked(v.ticked);
    }

private:
    ReadyListPage* page_;
    int row_;
    int variant_;
    QCheckBox* tick_;
    QLineEdit* price_;
};

// One item: its tick, names, "Already in your list", its variants or its price.
class ReadyRowWidget : public QWidget {
public:
    // Builds the row once from the state as it is now. Name, description, "Already in your list"
    // and the enabled state are fixed from here on, and refresh later changes nothing but ticks; a
    // change to the others needs a new row widget.
    ReadyRowWidget(ReadyListPage* page, int index, const ReadyRow& row, const QString& nameMode)
        : page_(page), index_(index) {
        setObjectName(QStringLiteral("readyRow%1").arg(index));
        const QString name = readyItemName(row.item, nameMode);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 6, 0, 6);
        layout->setSpacing(10);
        tick_ = new QCheckBox;
        tick_->setObjectName(objectName() + QStringLiteral("Tick"));
        tick_->setAccessibleName(name);
        layout->addWidget(tick_, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(themeLabel(QString(), name, textColor, 15, 700));
        const QString description = readyItemDescription(row.item, nameMode);
        if (!description.isEmpty())
            texts->addWidget(themeLabel(QString(), description, mutedTextColor, 12, 400));
        const bool selectable = isSelectable(row);
        if (!selectable)
            texts->addWidget(themeLabel(objectName() + QStringLiteral("Have"),
                                        zamo::tr("Already in your list"), mutedTextColor, 12, 400));
        if (!row.variants.isEmpty()) {
            auto* chips = new QWidget;
            auto* flow = new QHBoxLayout(chips);
            flow->setContentsMargins(0, 0, 0, 0);
            flow->setSpacing(6);
            // Chips are appended in variant order, so chips_[v] belongs to row.variants[v];
            // refresh pairs them by position.
            for (int v = 0; v < row.variants.size(); ++v) {
                auto* chip =
                    new ReadyVariantChip(page, index, v, row.variants[v],
                                         readyVariantLabel(row.variants[v].variant, nameMode));
                // Disabling the chip covers everything inside it. Enabling it does not wake a tick
                // or price that the chip disabled itself, so a variant that cannot be selected
                // stays off in a row that can.
                chip->setEnabled(selectable);
                flow->addWidget(chip);
                chips_ << chip;
            }
            flow->addStretch();
            texts->addWidget(chips);
        }
        layout->addLayout(texts, 1);
        if (row.variants.isEmpty()) {
            // Only an item without variants has a price of its own; otherwise price_ stays null.
            // The price is read as a double because toInt would give 0 for a value outside the
            // range of int. A missing price becomes 0 and shows as the placeholder 0.
            price_ =
                priceField(objectName() + QStringLiteral("Price"),
                           qint64(row.item.value(QStringLiteral("price_santim")).toDouble()), 86);
            price_->setText(row.priceText);
            layout->addWidget(price_, 0, Qt::AlignTop);
            layout->addWidget(birrSuffix(), 0, Qt::AlignTop);
            QObject::connect(price_, &QLineEdit::textEdited, this,
                             [this](const QString& text) { page_->setRowPrice(index_, text); });
            price_->setEnabled(selectable);
        }
        tick_->setEnabled(selectable);
        selectable_ = selectable;
        QObject::connect(tick_, &QCheckBox::clicked, this,
                         [this](bool on) { page_->setRowTicked(index_, on); });
    }
    // For an item with variants the row's box is derived from the state by isTicked, so ticking a
    // chip can change it too. The row given must be the one the widget was built from, with at
    // least as many variants as there are chips.
    void refresh(const ReadyRow& row) {
        const bool ticked = isTicked(row);
        if (tick_->isChecked() != ticked) tick_->setChecked(ticked);
        for (int v = 0; v < chips_.size(); ++v) chips_[v]->refresh(row.variants[v]);
    }

protected:
    // A tap anywhere on the row works like its box: labels leave mouse events unhandled, so these
    // arrive here, while the boxes and price fields take their own. The box has not flipped by
    // itself in this case, hence the negation. Children being disabled does not stop events on the
    // row itself, so selectable_ is checked here.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (selectable_ && event->button() == Qt::LeftButton)
            page_->setRowTicked(index_, !tick_->isChecked());
    }

private:
    ReadyListPage* page_;
    int index_;
    bool selectable_ = true;
    QCheckBox* tick_;
    QLineEdit* price_ = nullptr;
    QList<ReadyVariantChip*> chips_;
};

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

// A folding section of one category; its rows are built when it first opens.
class ReadySection : public QWidget {
public:
    // The checked state is set before toggled is connected, so making a section open does not call
    // back into a page that is still being rebuilt. No rows are made here; that waits for refresh.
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
            // The page's refresh is private, so the current search is set once more to reach it.
            // It is already trimmed and stays the same; the refresh that follows builds this
            // section's rows if needed.
            page_->setSearch(page_->state().search);  // builds and shows what is now open
        });
        QObject::connect(all_, &QPushButton::clicked, this,
                         [this] { page_->toggleCategory(category_); });
    }

    bool isOpen() const { return open_; }
    int category() const { return category_; }

    // Takes the indexes into state.rows that belong to this category and pass the search and the
    // filter. With none, the whole section disappears and the rest is skipped, which leaves its
    // rows as they were until something matches again.
    void refresh(const ReadyListState& state, const QList<int>& matching) {
        showIf(this, !matching.isEmpty());
        if (matching.isEmpty()) return;
        int ticks = 0;
        // Counts ticks among the matching rows only, so the subtitle follows the search: with 12
        // matching rows it reads "12 items" while none is ticked, and "3 ticked" once their ticks
        // add up to 3.
        for (int i : matching) ticks += tickCount(state.rows[i]);
        const auto n = qsizetype(matching.size());
        setTextIf(subtitle_, ticks == 0 ? zamo::tr("{n} items", {{"n", n}})
                                        : zamo::tr("{n} ticked", {{"n", ticks}}));
        bool selectable = false;
        for (int i : matching) selectable = selectable || isSelectable(state.rows[i]);
        // A section whose matching rows are all in the owner's list already has nothing to tick,
        // so its button goes away instead of doing nothing.
        showIf(all_, selectable);
        setTextIf(all_, allSelectableTicked(state, matching) ? zamo::tr("None") : zamo::tr("All"));
        showIf(body_, open_);
        if (!open_) return;
        // Runs once per section. Every row of the category is made, also those the search hides
        // just now, because later searches only show and hide what is in built_. With only the
        // matching rows made, the others could never appear.
        if (built_.isEmpty()) {
            // Built away from the screen and put in at once, so the column is laid out once.
            auto* box = new QWidget;
            auto* column = new QVBoxLayout(box);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            for (int i = 0; i < state.rows.size(); ++i) {
                if (state.rows[i].category != category_) continue;
                auto* row = new ReadyRowWidget(page_, i, state.rows[i], state.nameMode);
                column->addWidget(row);
                built_.insert(i, row);
            }
            rows_->addWidget(box);
            box->show();  // at once, not at the next turn of the event loop
        }
        // A set keeps the test quick for each built row. Hidden rows are not refreshed and may
        // hold an old tick; they are brought in line in the same pass that shows them again.
        const QSet<int> shownRows(matching.cbegin(), matching.cend());
        for (auto it = built_.cbegin(); it != built_.cend(); ++it) {
            const bool shown = shownRows.contains(it.key());
            showIf(it.value(), shown);
            if (shown) it.value()->refresh(state.rows[it.key()]);
        }
    }

private:
    ReadyListPage* page_;
    int category_;
    // Lives in the widget and not in the page's state, so a rebuild forgets what was folded by
    // hand and asks sectionStartsOpen again.
    bool open_;
    QPushButton* toggle_;
    ThemeLabel* subtitle_;
    QPushButton* all_;
    QWidget* body_;
    QVBoxLayout* rows_;
    // Keyed by index into the state's rows. Empty means that the section has not been opened since
    // it was made.
    QMap<int, ReadyRowWidget*> built_;
};

// The add button sits below the scrolling part and outlives every rebuild, unlike the header and
// the sections. refresh needs add_ and must come after it is made; the load starts last, when all
// the widgets that a reply touches exist.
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

// Callers do not wait for it. The page can be closed while the request runs, so self is checked
// before any member is used, both after a reply and after an error.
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

// The old rows go at once, with their ticks and typed prices, so the add button is disabled during
// the load. With the reply gone, rebuild shows the spinner. Choosing the current list again
// returns early and loses nothing.
void ReadyListPage::chooseList(const QString& businessType) {
    if (state_.businessType == businessType) return;
    state_.businessType = businessType;
    state_.reply.reset();
    state_.rows.clear();
    state_.categories.clear();
    rebuild();
    loadReadyList();
}

// Needs a reply, since the list keys are read from it; rebuild returns before this call when there
// is none. It also sets search_, openAll_ and tickAll_, which point into the header just made.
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
    // indexOf gives -1 for a type that is not among the lists, and the box then shows no choice.
    lists->setCurrentIndex(int(keys.indexOf(state_.businessType.value_or(QString()))));
    // activated fires only when the user picks an entry, so setting the index above starts no
    // load.
    connect(lists, &QComboBox::activated, this,
            [this, lists](int index) { chooseList(lists->itemData(index).toString()); });
    labelled(lists, zamo::tr("List for"));
    auto* names = new QComboBox;
    names->setObjectName(QStringLiteral("readyNames"));
    // Each mode is shown by example, with the names of the first item in the list, or a built-in
    // dish when there are no rows.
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
    connect(search_, &QLineEdit::textEdited, this, &ReadyListPage::setSearch);
    column->addWidget(search_);

    if (hasFastingCategory(state_)) {
        auto* fasting = new QCheckBox(zamo::tr("Fasting (ጾም) only"));
        fasting->setObjectName(QStringLiteral("readyFasting"));
        fasting->setAccessibleName(fasting->text());
        fasting->setChecked(state_.fastingOnly);
        connect(fasting, &QCheckBox::toggled, this, &ReadyListPage::setFastingOnly);
        column->addWidget(fasting);
    }
    // Both buttons exist only when there are categories; refresh tests the pointers before using
    // them.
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

// Needed when something changes that widgets fix at construction: names, categories or which
// sections start open. Ticks, prices, search and filter survive because they live in the state.
// The pointers to the old header and sections are dropped first, so that no refresh reaches
// widgets about to be replaced.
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

// The single place where state becomes visible; every change of state_ that needs no new widgets
// ends here. It must also work while loading, when there are neither header buttons nor sections.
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
        // Follows the rows that match the search and filter, as "Tick all" does, so the label
        // tells what a press would do to what is on screen.
        const bool untick = ticks > 0 && allSelectableTicked(state_, matchingRows(state_));
        tickAll_->setText(untick ? zamo::tr("Untick all") : zamo::tr("Tick all"));
    }
    if (sections_.isEmpty()) return;
    // One pass sorts the matching rows by category. With rows of categories 0, 0 and 1, where the
    // second does not match, the result is [0] and [2]. Each row's category must be a valid index
    // into categories, or this reaches past the end.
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

// Names are fixed when the row widgets are made, so a new mode needs a rebuild. The box that calls
// this is part of the header being replaced, so nothing after rebuild may rely on it.
void ReadyListPage::setNameMode(const QString& mode) {
    if (!nameModes().contains(mode) || mode == state_.nameMode) return;
    state_.nameMode = mode;
    rebuild();
}

void ReadyListPage::toggleOpenAll() {
    // No setting yet counts as closed, so the first press opens all and the second closes all.
    state_.openAll = !state_.openAll.value_or(false);
    ++state_.generation;
    rebuild();
}

// tickAll changes the generation when it wants the sections opened afresh, and only then are they
// made again. A plain untick keeps the widgets and what the owner folded.
void ReadyListPage::pressTickAll() {
    const int generation = state_.generation;
    tickAll(state_);
    if (state_.generation != generation)
        rebuild();
    else
        refresh();
}

// The index is checked because the old row widgets still exist for a while after chooseList has
// cleared the rows. The refresh also writes the state back into the clicked box, so the two agree
// even if the tick was not taken.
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

// Typing a price ticks the item. Clearing the field does not untick it: an empty price on a ticked
// item stands for the suggested one, as the hint at the top says.
void ReadyListPage::setRowPrice(int row, const QString& text) {
    if (row < 0 || row >= state_.rows.size()) return;
    state_.rows[row].priceText = text;
    if (!isTicked(state_.rows[row])) setRowTick(state_.rows[row], true);
    refresh();
}

// The price is stored in any case, but the tick is set only on a variant that can be selected, the
// same rule as in setVariantTicked.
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

// Prices are checked before busy is set, so a bad one leaves the page ready for correction. busy
// stops a second press from sending the same items twice while the request runs. After a failure
// the code falls through to the end, which enables the button again with ticks and prices kept.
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
        // The count comes from the services in the reply and not from the ticks.
        const int added = int(reply.toArray().size());
        result_ = added;
        state_.busy = false;
        showMessageBar(this, addedText(added));
        // Sent before the page closes, because openReadyList takes the count from this signal and
        // returns it once the page is gone.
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
    // Shared between this coroutine and the slot, so it stays valid whichever of them ends first,
    // and the count can be read without touching the page after it closed. It stays empty when the
    // page closes without an add.
    auto result = std::make_shared<std::optional<int>>();
    auto* page = new ReadyListPage;
    QObject::connect(page, &ReadyListPage::addedItems, page, [result](int n) { *result = n; });
    co_await pushTitledPage(context, ReadyListPage::title(), page);
    co_return *result;
}

}  // namespace zamo
