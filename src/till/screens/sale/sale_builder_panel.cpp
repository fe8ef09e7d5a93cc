/*
 * Shows the sale builder and keeps its widgets in step with model_: input goes into the model
 * first, and the widgets are then set from what the model says. Changes to the person or the cart
 * pass through report(), which renders everything and then calls hooks_.onChanged; search and
 * category changes only run renderItems(). Tiles and chips are matched to the model's lists by
 * position, so new lists need buildPeople() and buildChips() before render(). The report that may
 * follow construction, restart() or setLists() is queued.
 */
#include "till/screens/sale/sale_builder_panel.h"

#include <QAbstractButton>
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

#include "core/api/json_fields.h"
#include "core/catalog/business_types.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/choice_chips.h"
#include "core/ui/form_field.h"
#include "core/ui/icons.h"
#include "core/ui/person_avatar.h"
#include "core/ui/theme_label.h"
#include "till/screens/sale/item_grid.h"
#include "till/screens/sale/second_gesture.h"

namespace zamo {

namespace {

const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("name");

constexpr int kPeopleRowHeight = 112;
constexpr int kPersonTileWidth = 92;
constexpr int kChipsRowHeight = 46;

QColor suggestionColor() {
    return calmSurfaceColor();
}

// A horizontal row that scrolls sideways, on the page's own background.
QScrollArea* sidewaysRow(const QString& objectName, int height, QHBoxLayout*& row) {
    // Hands the inner layout back through `row`, holding just a stretch. That stretch has to stay
    // last: it keeps a few tiles together at the start of the row, and clearRow() counts on it.
    // New entries are therefore inserted before it and not appended.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFixedHeight(height);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch();
    scroll->setWidget(content);
    return scroll;
}

// A person to choose: the avatar over the name (two lines at most); the chosen one on the
// accent's tint with an accent border.
class PersonTile : public QAbstractButton {
public:
    PersonTile(const QJsonObject& person, QWidget* parent = nullptr)
        : QAbstractButton(parent), name_(textOf(person, kName)), gesture_(new SecondGesture(this)) {
        setObjectName(QStringLiteral("personTile-") + QString::number(intOf(person, kId)));
        setAccessibleName(name_);
        setCheckable(false);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // The tile is 104 high. The avatar takes 12 to 42 and the name starts at 50, which leaves
        // 54 pixels for its two lines.
        setFixedSize(kPersonTileWidth, kPeopleRowHeight - 8);
        auto* avatar = new PersonAvatar(person, 15, this);
        // The avatar lies on top of the button, so it has to let presses through to the tile
        // beneath.
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        avatar->setFixedSize(30, 30);
        avatar->move((kPersonTileWidth - 30) / 2, 12);
    }
    SecondGesture* gesture() const { return gesture_; }
    void setChosen(bool chosen) {
        // renderPeople() calls this for every tile at each render, so an unchanged tile skips the
        // repaint.
        if (chosen == chosen_) return;
        chosen_ = chosen;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor accent = accentColor();
        // The frame is moved in by half the border's width, so the thicker border of a chosen tile
        // grows inward and is not cut off at the edge.
        const qreal border = chosen_ ? 2 : 1;
        const QRectF frame =
            QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        p.setPen(QPen(chosen_ ? accent : lineColor(), border));
        p.setBrush(chosen_ ? colorWithOpacity(accent, 0.14) : cardColor());
        p.drawRoundedRect(frame, 14, 14);
        if (hasFocus()) {
            p.setPen(QPen(accent, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(frame.adjusted(3, 3, -3, -3), 11, 11);
        }
        QFont f = font();
        f.setPixelSize(13);
        f.setWeight(chosen_ ? QFont::ExtraBold : QFont::Medium);
        p.setFont(f);
        p.setPen(textColor());
        const QFontMetrics fm(f);
        // Six pixels stay free on each side of the name, so a tile of 92 gives it 80.
        const int width = this->width() - 12;
        QTextLayout layout(name_, f);
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        while (lines.size() < 2) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(width);
            lines << name_.mid(line.textStart(), line.textLength());
            // When the second line doesn't reach the end of the name, it is replaced by all the
            // remaining text, cut to the width with an ellipsis. If a name breaks into 9, 8 and 4
            // characters, the second line is made from the last 12, so the cut shows instead of
            // the third line silently vanishing.
            if (lines.size() == 2 && line.textStart() + line.textLength() < name_.size())
                lines.last() = fm.elidedText(name_.mid(line.textStart()), Qt::ElideRight, width);
        }
        layout.endLayout();
        int y = 50;
        for (const QString& line : lines) {
            p.drawText(QRect(6, y, width, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                       line.trimmed());
            y += fm.height();
        }
    }

private:
    QString name_;
    SecondGesture* gesture_;
    bool chosen_ = false;
};

void clearRow(QHBoxLayout* row) {
    // Everything but the closing stretch.
    while (row->count() > 1) {
        // takeAt() hands over the layout item but leaves its widget alive, so both have to be
        // disposed of. The widget is hidden at once because deleteLater() waits for the event
        // loop, and until then the old tile would still show among the new ones.
        QLayoutItem* item = row->takeAt(0);
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

}  // namespace

SaleBuilderPanel::SaleBuilderPanel(SaleBuilderInputs inputs, Hooks hooks, QWidget* parent)
    : QWidget(parent),
      model_(std::move(inputs)),
      hooks_(std::move(hooks)),
      clock_([] { return QDateTime::currentDateTime(); }) {
    setObjectName(QStringLiteral("saleBuilder"));
    // build() comes first because the next two calls fill the rows it creates. render() comes last
    // because it marks the tiles and chips they made.
    build();
    buildPeople();
    buildChips();
    render();
    if (model_.reportsAtStart()) reportAfterFrame();
}

void SaleBuilderPanel::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    // The people: a header and a sideways row of tiles, or one compact row for a shop of one.
    peopleSection_ = new QWidget;
    auto* people = new QVBoxLayout(peopleSection_);
    people->setContentsMargins(0, 0, 0, 0);
    people->setSpacing(6);
    auto* header = new QHBoxLayout;
    staffTitle_ = new QLabel(staffWord());
    staffTitle_->setObjectName(QStringLiteral("staffTitle"));
    staffTitle_->setProperty("kind", "heading");
    salesHint_ = themeLabel(QStringLiteral("personSalesHint"),
                            zamo::tr("Double tap a name: their sales"), mutedTextColor, 12, 400);
    salesHint_->setWordWrap(false);
    header->addWidget(staffTitle_, 1);
    header->addWidget(salesHint_);
    people->addLayout(header);
    peopleScroll_ = sidewaysRow(QStringLiteral("peopleRow"), kPeopleRowHeight, peopleRow_);
    people->addWidget(peopleScroll_);
    column->addWidget(peopleSection_);

    singlePerson_ = new QWidget;
    singlePerson_->setObjectName(QStringLiteral("singlePerson"));
    singlePersonRow_ = new QHBoxLayout(singlePerson_);
    singlePersonRow_->setContentsMargins(0, 0, 0, 0);
    singlePersonRow_->setSpacing(10);
    salesButton_ = styledButton(QStringLiteral("personSalesButton"), zamo::tr("Sales"), "text");
    setAccentIcon(salesButton_, QStringLiteral("receipt"), 20);
    // The person is looked up at the click and not captured here, so the button follows later
    // changes of the list or the choice.
    connect(salesButton_, &QPushButton::clicked, this,
            [this] { openSales(model_.personRecord()); });
    column->addWidget(singlePerson_);

    suggestions_ = new QVBoxLayout;
    suggestions_->setSpacing(8);
    column->addLayout(suggestions_);

    auto* itemsHeader = new QHBoxLayout;
    itemsTitle_ = new QLabel;
    itemsTitle_->setObjectName(QStringLiteral("itemsTitle"));
    itemsTitle_->setProperty("kind", "heading");
    clear_ = styledButton(QStringLiteral("clearCart"), zamo::tr("Clear"), "text");
    connect(clear_, &QPushButton::clicked, this, [this] {
        model_.clearCart();
        report();
    });
    itemsHeader->addWidget(itemsTitle_, 1);
    itemsHeader->addWidget(clear_);
    column->addLayout(itemsHeader);

    search_ = formField(QStringLiteral("itemSearch"), zamo::tr("Search"), QStringLiteral("search"));
    // The magnifier in front is a button to assistive technology; it says what the field is.
    for (QAction* a : search_->actions()) a->setText(search_->placeholderText());
    // Typing draws just the item part again. The people and the suggestions stay as they are, and
    // onChanged is not called.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.setSearch(text);
        renderItems();
    });
    column->addWidget(search_);

    chipsScroll_ = sidewaysRow(QStringLiteral("categoryChips"), kChipsRowHeight, chipsRow_);
    column->addWidget(chipsScroll_);

    grid_ = new ItemGrid;
    // The grid gets the address of the model's list, not a copy, so restart() and setLists() pass
    // it again once the model has taken new items.
    grid_->setItems(&model_.items());
    connect(grid_, &ItemGrid::tapped, this, [this](qint64 id) { changeQuantity(id, 1); });
    connect(grid_, &ItemGrid::minusClicked, this, [this](qint64 id) { changeQuantity(id, -1); });
    // Removing is a change by minus the present quantity: with 3 in the cart the change is -3. The
    // quantity is read when the signal arrives, so it is the current one.
    connect(grid_, &ItemGrid::removeAsked, this,
            [this](qint64 id) { changeQuantity(id, -model_.quantity(id)); });
    column->addWidget(grid_);

    empty_ = themeLabel(QStringLiteral("noItems"), QString(), mutedTextColor, 14, 400);
    column->addWidget(empty_);
    column->addStretch();
}

// Makes one tile per staff member in the order of model_.staff(). renderPeople() depends on that
// match, since tile i stands for staff()[i]. No tile is marked as chosen here, so a render has to
// follow.
void SaleBuilderPanel::buildPeople() {
    clearRow(peopleRow_);
    personTiles_.clear();
    int at = 0;
    for (const StaffMember& person : model_.staff()) {
        auto* tile = new PersonTile(person.record);
        // The handlers keep the id and not a reference to the person, because the list can be
        // replaced; the record is looked up when the gesture comes.
        const qint64 id = person.id;
        connect(tile, &QAbstractButton::clicked, this, [this, id] { tapPerson(id); });
        connect(tile->gesture(), &SecondGesture::triggered, this,
                [this, id] { openSales(model_.staffRecord(id)); });
        peopleRow_->insertWidget(at++, tile);
        personTiles_ << tile;
    }

    // Unlike the scrolling rows this one has no closing stretch, so it is emptied completely.
    // salesButton_ is taken out of the layout but not deleted: it is made once in build() and goes
    // back in as the last entry below.
    while (singlePersonRow_->count() > 0) {
        QLayoutItem* item = singlePersonRow_->takeAt(0);
        QWidget* w = item->widget();
        if (w && w != salesButton_) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (model_.staff().size() == 1) {
        const StaffMember& only = model_.staff().first();
        auto* avatar = new PersonAvatar(only.record, 16);
        avatar->setFixedSize(32, 32);
        auto* name = themeLabel(QStringLiteral("singlePersonName"), only.name, textColor, 18, 800);
        singlePersonRow_->addWidget(avatar);
        singlePersonRow_->addWidget(name, 1);
    }
    singlePersonRow_->addWidget(salesButton_);
}

// Puts "All" at position 0 and the categories after it, so the chip at i stands for categories()[i
// - 1], which renderItems() relies on.
void SaleBuilderPanel::buildChips() {
    clearRow(chipsRow_);
    chips_.clear();
    // chips_ stays empty in this case, so the loop over it in renderItems() does nothing.
    if (!model_.showsCategories()) return;
    auto* all = new ChoiceChip(QStringLiteral("categoryChip-all"), zamo::tr("All"));
    connect(all, &QAbstractButton::clicked, this, [this] {
        model_.setCategory(std::nullopt);
        renderItems();
    });
    chipsRow_->insertWidget(0, all);
    chips_ << all;
    // Counting starts behind "All", and each insert lands before the closing stretch.
    int at = 1;
    for (const QString& spelling : model_.categories()) {
        auto* chip =
            new ChoiceChip(QStringLiteral("categoryChip-") + categoryKey(spelling), spelling);
        connect(chip, &QAbstractButton::clicked, this, [this, spelling] {
            model_.setCategory(spelling);
            renderItems();
        });
        chipsRow_->insertWidget(at++, chip);
        chips_ << chip;
    }
}

void SaleBuilderPanel::restart(SaleBuilderInputs inputs) {
    model_.restart(std::move(inputs));
    {
        // Clearing the field would otherwise run its textChanged handler, and with it
        // renderItems(), while the chips still belong to the old lists. With "All" and four old
        // chips against two new categories, the chip at 3 would read categories()[2], past the
        // end.
        const QSignalBlocker quiet(search_);
        search_->clear();
    }
    grid_->setItems(&model_.items());
    buildPeople();
    buildChips();
    render();
    if (model_.reportsAtStart()) reportAfterFrame();
}

// The text in the search field stays, unlike in restart(). The tiles and chips are made anew
// before render(), because it pairs them with the new lists by position.
void SaleBuilderPanel::setLists(QList<StaffMember> staff, QList<CatalogItem> items) {
    const bool chose = model_.setLists(std::move(staff), std::move(items));
    grid_->setItems(&model_.items());
    buildPeople();
    buildChips();
    render();
    // A true result from the model is passed on to onChanged through the queue; otherwise new
    // lists are shown without a report.
    if (chose) reportAfterFrame();
}

void SaleBuilderPanel::setUsage(ItemUsage usage) {
    model_.setUsage(std::move(usage));
    renderItems();
}

void SaleBuilderPanel::render() {
    renderPeople();
    renderSuggestions();
    renderItems();
}

void SaleBuilderPanel::renderPeople() {
    const bool single = model_.showsSinglePerson();
    peopleSection_->setVisible(!single);
    singlePerson_->setVisible(single);
    // The hint and the button need both the flag and a function to call; with either one absent
    // they are hidden.
    const bool offersSales = hooks_.showPersonSales && bool(hooks_.openPersonSales);
    salesHint_->setVisible(offersSales);
    salesButton_->setVisible(offersSales);
    const auto person = model_.person();
    // The cast holds because buildPeople() puts nothing but PersonTile objects in this list. With
    // no person chosen, every tile is set to not chosen.
    for (qsizetype i = 0; i < personTiles_.size(); ++i)
        static_cast<PersonTile*>(personTiles_[i])
            ->setChosen(person && model_.staff()[i].id == *person);
}

void SaleBuilderPanel::renderSuggestions() {
    // This layout has no stretch to keep, so it is emptied to zero and the cards are made anew at
    // each full render.
    while (suggestions_->count() > 0) {
        QLayoutItem* item = suggestions_->takeAt(0);
        // Later: a card may be the one whose tap is running now.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (int index : model_.priceMatchSuggestions()) {
        const CatalogItem& item = model_.items()[index];
        // Copied because the tap comes later, when the reference into the model's list may no
        // longer hold.
        const qint64 id = item.id;
        const QString priced = item.name + u' ' + formatAmount(item.priceSantim) + u' ' +
                               (isAmharic() ? QStringLiteral("ብር") : QStringLiteral("ETB"));
        const QString text = zamo::tr("Looks like {item} · tap to choose", {{"item", priced}});
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        line->addWidget(new IconView(QStringLiteral("sparkle"), accentColor(), 20));
        auto* label = themeLabel(QStringLiteral("priceMatchText"), text, textColor, 14, 600);
        line->addWidget(label, 1);
        auto* card = new AppCard(row);
        card->setObjectName(QStringLiteral("priceMatch-") + QString::number(id));
        card->setAccessibleName(text);
        card->setPadding(12);
        card->setBackground(suggestionColor());
        // A tap takes the same way as one in the grid: it adds one and reports, which rebuilds
        // these cards while the tapped one is still handling its tap.
        card->setOnTap([this, id] { changeQuantity(id, 1); });
        suggestions_->addWidget(card);
    }
}

void SaleBuilderPanel::renderItems() {
    itemsTitle_->setText(itemsWord());
    clear_->setVisible(!model_.cart().isEmpty());
    search_->setVisible(model_.showsSearch());
    chipsScroll_->setVisible(model_.showsCategories());
    const auto& chosen = model_.category();
    // With no category set only "All" is checked. Otherwise the chip at 3, say, is checked when
    // the category equals categories()[2].
    for (qsizetype i = 0; i < chips_.size(); ++i)
        chips_[i]->setChecked(i == 0 ? !chosen : chosen == model_.categories()[i - 1]);
    // The grid gets a function to ask for quantities, so it reads them from the model and no
    // second copy has to be kept in step.
    grid_->setShown(model_.shownItems(), [this](qint64 id) { return model_.quantity(id); });
    // There are three cases: no items at all, items of which none is shown, and a filled grid.
    // With 12 items and 0 shown, `none` is false and `noMatch` is true, so the text speaks of the
    // search and not of adding items.
    const bool none = model_.items().isEmpty();
    // A search or a category that leaves nothing says so rather than showing a blank grid.
    const bool noMatch = !none && model_.shownItems().isEmpty();
    grid_->setVisible(!none && !noMatch);
    empty_->setVisible(none || noMatch);
    if (none)
        empty_->setText(zamo::tr("No {items} yet. Add them in More → Staff & {items}.",
                                 {{"items", itemsWord()}}));
    else if (noMatch)
        empty_->setText(zamo::tr("Nothing matches your search."));
}

// The queued call runs once control is back in the event loop, so the code that constructs the
// panel or sets its lists finishes before onChanged is called. Qt drops the call if the panel is
// deleted before then.
void SaleBuilderPanel::reportAfterFrame() {
    QMetaObject::invokeMethod(this, &SaleBuilderPanel::report, Qt::QueuedConnection);
}

// Rendering comes first, so the widgets already match the model when the hook runs. The hook is
// outside code and may delete the panel, so nothing here touches a member after it.
void SaleBuilderPanel::report() {
    render();
    if (hooks_.onChanged) hooks_.onChanged(model_.selection(), model_.bill());
}

void SaleBuilderPanel::tapPerson(qint64 id) {
    // The model gets the time of the tap and answers whether it makes a double tap. Either way the
    // tap is reported first, and the sales open after that.
    const bool twice = model_.tapPerson(id, clock_());
    // report() runs the hook, which may delete this panel. The guard is then null, and the test
    // below stops before model_ is used.
    QPointer self(this);
    report();
    if (self && twice) openSales(model_.staffRecord(id));
}

void SaleBuilderPanel::openSales(const QJsonObject& person) {
    // An empty record or an unset hook makes this do nothing, so callers can pass on the result of
    // a lookup without testing it.
    if (!person.isEmpty() && hooks_.openPersonSales) hooks_.openPersonSales(person);
}

// The common way for every change of a quantity: plus one for a tap or a suggestion, minus one for
// the minus button, and the whole quantity for a removal. Going through report() keeps the
// suggestions, the grid and the hook's bill in step with the cart.
void SaleBuilderPanel::changeQuantity(qint64 id, int change) {
    model_.changeQuantity(id, change);
    report();
}

}  // namespace zamo
