/*
 * Shows the full-page editor for a new or existing item and saves it to the server. The input
 * widgets write into state_, and render() draws the rest of the page from it, so most changes
 * follow the path widget, state_, render(). Optional sections come from the hooks in
 * itemEditorPanels(), and a hook that is not set leaves its section out or gives way to a plain
 * built-in one. Saving is a coroutine that first makes sure the item exists on the server, then
 * patches its service half and its store half. The page can be destroyed during a wait, so the
 * coroutines check a QPointer to it before they touch members again.
 */
#include "items/screens/item_editor_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"
#include "core/shell/navigator.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/choice_chips.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/form_field.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/price_input.h"
#include "core/ui/save_shortcut.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "items/screens/item_details_editor.h"
#include "items/screens/item_photo_section.h"
#include "items/screens/page_host.h"
#include "items/screens/service_editor.h"

namespace zamo {

namespace {

// Counted in QString units of 16 bits, so a character outside the basic plane, such as most emoji,
// uses two of the 1000.
constexpr int kMaxDescription = 1000;
constexpr int kMaxCategoryName = 40;
constexpr int kAuctionRefreshMs = 30000;

QColor neededColor() {
    return warningColor();
}

// The base must end in a slash: id 7 with "/services/" gives "/services/7".
QString itemPath(qint64 id, const char* base) {
    return QString::fromLatin1(base) + QString::number(id);
}

QJsonObject onlineBody(bool online) {
    return QJsonObject{{"online", online}};
}

QJsonObject marketSubBody(const QString& kind) {
    return QJsonObject{{"market_sub", kind}};
}

ThemeLabel* fieldLabel(const QString& name, const QString& text) {
    return themeLabel(name, text, mutedTextColor, 13, 600);
}

// A notice on a tint of its colour: the icon and the text.
AppCard* tintedNotice(const QString& name, const QString& iconName, const QColor& color,
                      const QString& text) {
    // The icon and the tint are made from the colour value passed in at this moment.
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    auto* glyph = new QLabel;
    glyph->setPixmap(iconPixmap(iconName, color, 22));
    row->addWidget(glyph, 0, Qt::AlignTop);
    row->addWidget(themeLabel(name + QStringLiteral("Text"), text, textColor, 14, 500), 1);
    auto* card = new AppCard(body);
    card->setObjectName(name);
    card->setBackground(colorWithOpacity(color, 0.14));
    return card;
}

// "New category": the trimmed name, or nothing when cancelled.
class NewCategoryDialog : public QDialog {
public:
    explicit NewCategoryDialog(QWidget* parent) : QDialog(parent) {
        setObjectName(QStringLiteral("newCategoryDialog"));
        QVBoxLayout* column =
            dialogColumn(this, QStringLiteral("newCategoryTitle"), zamo::tr("New category"));
        field_ = new QLineEdit;
        field_->setObjectName(QStringLiteral("newCategoryName"));
        field_->setAccessibleName(zamo::tr("New category"));
        field_->setPlaceholderText(zamo::tr("For example: Hair care"));
        field_->setMaxLength(kMaxCategoryName);
        column->addWidget(field_);
        const DialogAnswers answers =
            dialogAnswers(this, column, QStringLiteral("newCategory"), zamo::tr("Add"));
        connect(answers.confirm, &QPushButton::clicked, this, &QDialog::accept);
        field_->setFocus();
    }
    // A name of nothing but spaces comes back empty, and askNewCategory() then adds nothing.
    QString typed() const { return field_->text().trimmed(); }

private:
    QLineEdit* field_;
};

}  // namespace

// The order matters: build() makes the widgets, render() fills them from state_, and only then
// does the atOpen hook get a page it can use fully.
ItemEditorPage::ItemEditorPage(std::optional<ItemRecord> item, QStringList categoryNames,
                               QWidget* parent)
    : QWidget(parent),
      state_(itemEditorStateFor(item, categoryNames)),
      auctionTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("itemEditor"));
    build();
    // The navigator gives the page the keyboard when it opens; the name field takes it.
    setFocusProxy(name_);
    render();
    const ItemEditorPanels& panels = itemEditorPanels();
    if (panels.atOpen) panels.atOpen(*this);
    auctionTimer_->setInterval(kAuctionRefreshMs);
    connect(auctionTimer_, &QTimer::timeout, this, [this] {
        const ItemEditorPanels& p = itemEditorPanels();
        // The timer runs for all items and the check is made at each tick. An auction that starts
        // while the page is open is therefore picked up within about 30 seconds, without
        // restarting the timer.
        if (p.auctionTick && state_.item && itemAuctionRunning(*state_.item)) p.auctionTick(*this);
    });
    auctionTimer_->start();
}

ItemEditorPage::~ItemEditorPage() {
    disposeItemEditorState();
}

// Can run twice, from closeEditor() and again from the destructor; stopping a stopped timer does
// nothing.
void ItemEditorPage::disposeItemEditorState() {
    auctionTimer_->stop();
}

// Returns null for a hook that is not set, so callers test the result before adding it to a
// layout.
QWidget* ItemEditorPage::panel(const ItemEditorPanels::Panel& slot) {
    return slot ? slot(*this) : nullptr;
}

// Moves the keyboard to the name field only when the focus is nowhere in this page, so showing the
// page again does not pull the user out of another field.
void ItemEditorPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QWidget* focused = QApplication::focusWidget();
    if (!focused || (focused != this && !isAncestorOf(focused)))
        name_->setFocus(Qt::OtherFocusReason);
}

// Runs once, from the constructor. The hooks are called while the page is half made, from top to
// bottom, so a hook must not call render() or use widgets that are created further down. Text
// fields get their starting text through their constructors, before the signals are connected, so
// filling them does not trigger a render.
void ItemEditorPage::build() {
    const ItemEditorPanels& panels = itemEditorPanels();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget;
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(6, 6, 12, 6);
    auto* back = new IconButton(QStringLiteral("arrow_back"), zamo::tr("Back"));
    back->setObjectName(QStringLiteral("itemEditorBack"));
    back->setAccessibleName(zamo::tr("Back"));
    connect(back, &QAbstractButton::clicked, this, &ItemEditorPage::closeEditor);
    barRow->addWidget(back);
    title_ = themeLabel(QStringLiteral("itemEditorTitle"), QString(), textColor, 18, 800);
    barRow->addWidget(title_, 1);
    delete_ = new IconButton(QStringLiteral("delete"), zamo::tr("Delete"));
    delete_->setObjectName(QStringLiteral("itemEditorDelete"));
    delete_->setAccessibleName(zamo::tr("Delete"));
    delete_->setIconColor([] { return dangerColor(); });
    connect(delete_, &QAbstractButton::clicked, this, [this] { deleteItem(); });
    barRow->addWidget(delete_);
    layout->addWidget(bar);

    auto* scroller = new QWidget;
    QVBoxLayout* outer = scrollingColumn(scroller, 760, QMargins(16, 8, 16, 32));
    form_ = new QWidget;
    auto* column = new QVBoxLayout(form_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    outer->addWidget(form_);
    outer->addStretch();
    layout->addWidget(scroller, 1);

    photos_ = new ItemPhotoSection(*this);
    column->addWidget(photos_);
    checkNotice_ = tintedNotice(
        QStringLiteral("itemCheckNotice"), QStringLiteral("info"), warningColor(),
        zamo::tr("Copied from a template. Check the price and how many you have, then Save."));
    column->addWidget(checkNotice_);
    if (QWidget* w = panel(panels.pastePost)) column->addWidget(w);

    column->addWidget(fieldLabel(QStringLiteral("itemNameLabel"), zamo::tr("Name")));
    name_ = new QLineEdit(state_.nameText);
    name_->setObjectName(QStringLiteral("itemName"));
    name_->setAccessibleName(zamo::tr("Name"));
    // Renders at each keystroke so that the "Needed" mark comes and goes as the user types.
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
        state_.nameText = text;
        render();
    });
    column->addWidget(name_);
    nameNote_ = themeLabel(
        QStringLiteral("itemNameNote"), QString(),
        [this] { return itemNameNeeded(state_) ? warningColor() : mutedTextColor(); }, 12, 400);
    column->addWidget(nameNote_);

    priceLabel_ = fieldLabel(QStringLiteral("itemPriceLabel"), QString());
    column->addWidget(priceLabel_);
    auto* priceRow = new QHBoxLayout;
    price_ = new QLineEdit(state_.priceText);
    price_->setObjectName(QStringLiteral("itemPrice"));
    acceptBirrOnly(price_);
    connect(price_, &QLineEdit::textChanged, this, [this](const QString& text) {
        state_.priceText = text;
        render();
    });
    priceRow->addWidget(price_, 1);
    priceRow->addWidget(themeLabel(QString(), zamo::tr("Birr"), mutedTextColor, 14, 400));
    column->addLayout(priceRow);
    priceNote_ = themeLabel(QStringLiteral("itemPriceNote"), QString(), neededColor, 12, 600);
    column->addWidget(priceNote_);
    if (QWidget* w = panel(panels.priceGuide)) column->addWidget(w);

    column->addWidget(fieldLabel(QStringLiteral("itemCategoryLabel"), zamo::tr("Category")));
    auto* categoryRow = new QHBoxLayout;
    category_ = new QComboBox;
    category_->setObjectName(QStringLiteral("itemCategory"));
    category_->setAccessibleName(zamo::tr("Category"));
    // Row 0 is "No category", so the choices sit one row lower: row 2 is categoryChoices[1].
    // activated fires for the user's picks alone, so the refill in render() does not change the
    // category.
    connect(category_, &QComboBox::activated, this, [this](int index) {
        if (index <= 0)
            state_.category.reset();
        else
            state_.category = state_.categoryChoices.value(index - 1);
        render();
    });
    categoryRow->addWidget(category_, 1);
    auto* newCategory = new IconButton(QStringLiteral("add"), zamo::tr("New category"));
    newCategory->setObjectName(QStringLiteral("itemNewCategory"));
    newCategory->setAccessibleName(zamo::tr("New category"));
    connect(newCategory, &QAbstractButton::clicked, this, [this] { askNewCategory(); });
    categoryRow->addWidget(newCategory);
    column->addLayout(categoryRow);

    column->addWidget(fieldLabel(QStringLiteral("itemDescriptionLabel"), zamo::tr("Description")));
    description_ = new QPlainTextEdit(state_.descriptionText);
    description_->setObjectName(QStringLiteral("itemDescription"));
    description_->setAccessibleName(zamo::tr("Description"));
    description_->setPlaceholderText(zamo::tr("What it is good for, how to use it…"));
    description_->setTabChangesFocus(true);
    description_->setFixedHeight(96);
    // QPlainTextEdit has no length limit of its own, so long text is cut here. setPlainText fires
    // this signal again; the inner call finds 1000 units, stores them and stops, and the outer
    // call then stores the same text. The cursor goes to the end because replacing the text resets
    // it.
    connect(description_, &QPlainTextEdit::textChanged, this, [this] {
        QString text = description_->toPlainText();
        if (text.size() > kMaxDescription) {
            text.truncate(kMaxDescription);
            description_->setPlainText(text);
            description_->moveCursor(QTextCursor::End);
        }
        state_.descriptionText = text;
        descriptionCount_->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kMaxDescription));
    });
    column->addWidget(description_);
    descriptionCount_ =
        themeLabel(QStringLiteral("itemDescriptionCount"),
                   QStringLiteral("%1/%2").arg(state_.descriptionText.size()).arg(kMaxDescription),
                   mutedTextColor, 12, 400);
    descriptionCount_->setAlignment(Qt::AlignRight);
    column->addWidget(descriptionCount_);

    listingForms_ = panel(panels.listingForms);
    if (listingForms_) column->addWidget(listingForms_);
    listingActions_ = panel(panels.listingActions);
    if (listingActions_) column->addWidget(listingActions_);

    // The details card edits state_.specs in place, so a save finds the current values there
    // without asking the card.
    details_ = new ItemDetailsEditor(state_.specs, state_.marketDept);
    column->addWidget(details_);
    if (QWidget* w = panel(panels.choices)) column->addWidget(w);

    if (QWidget* w = panel(panels.sellOnline)) {
        column->addWidget(w);
    } else {
        // Until the market's section comes, the online switch and the stock stand alone.
        ownOnline_ = new QWidget;
        auto* box = new QVBoxLayout(ownOnline_);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(8);
        const auto flag = [this, box](const QString& name, const QString& text, bool* field) {
            auto* check = new QCheckBox(text);
            check->setObjectName(name);
            check->setAccessibleName(text);
            // render() calls setChecked, which can fire toggled and so render again. This ends
            // because the value written back equals the state, and a box that already has that
            // value fires nothing.
            connect(check, &QCheckBox::toggled, this, [this, field](bool on) {
                *field = on;
                render();
            });
            box->addWidget(check);
            return check;
        };
        online_ = flag(QStringLiteral("itemOnline"), zamo::tr("Show it in my online store"),
                       &state_.online);
        countStock_ = flag(QStringLiteral("itemCountStock"), zamo::tr("Count how many I have"),
                           &state_.countStock);
        stock_ = new QLineEdit(state_.stockText);
        stock_->setObjectName(QStringLiteral("itemStock"));
        stock_->setAccessibleName(zamo::tr("How many you have"));
        stock_->setPlaceholderText(zamo::tr("How many you have"));
        // Only a keyboard hint; the text is stored as typed and is not checked here.
        stock_->setInputMethodHints(Qt::ImhDigitsOnly);
        connect(stock_, &QLineEdit::textChanged, this,
                [this](const QString& text) { state_.stockText = text; });
        box->addWidget(stock_);
        column->addWidget(new AppCard(ownOnline_));
    }

    consignNotice_ = tintedNotice(
        QStringLiteral("itemConsignNotice"), QStringLiteral("hand"), infoColor(),
        zamo::tr("An item from a seller: you keep your share of each sale. See the Sellers tab."));
    column->addWidget(consignNotice_);
    sellInShop_ = panel(panels.sellInShop);
    if (sellInShop_) column->addWidget(sellInShop_);

    saleSection_ = new QWidget;
    auto* sale = new QVBoxLayout(saleSection_);
    sale->setContentsMargins(0, 0, 0, 0);
    sale->setSpacing(8);
    sale->addWidget(themeLabel(QStringLiteral("itemSaleHeading"), zamo::tr("How do you sell it?"),
                               textColor, 16, 700));
    QList<SegmentedControl::Segment> segments = {
        {QStringLiteral("saleModeFixed"), zamo::tr("Fixed price"), QStringLiteral("receipt")},
        {QStringLiteral("saleModeOffer"), zamo::tr("Offers"), QStringLiteral("quote")}};
    // Runs parallel to segments: position 1 is the "Offers" segment and the mode "offer". Add or
    // reorder entries in both lists together.
    saleModes_ = {QStringLiteral("fixed"), QStringLiteral("offer")};
    // The auction segment also appears without an auction panel when the item is already in that
    // mode. Without it render() would find no match and show the item as fixed price.
    if (panels.auctionPanel || state_.saleMode == QLatin1String("auction")) {
        segments.append(
            {QStringLiteral("saleModeAuction"), zamo::tr("Auction"), QStringLiteral("hand")});
        saleModes_ << QStringLiteral("auction");
    }
    saleMode_ = new SegmentedControl(QStringLiteral("itemSaleMode"), segments);
    connect(saleMode_, &SegmentedControl::chosenChanged, this,
            [this](int index) { setSaleModeChoice(saleModes_.value(index)); });
    sale->addWidget(saleMode_);
    saleNote_ = themeLabel(QStringLiteral("itemSaleNote"), QString(), mutedTextColor, 13, 400);
    sale->addWidget(saleNote_);
    offerBox_ = new QWidget;
    auto* offer = new QVBoxLayout(offerBox_);
    offer->setContentsMargins(0, 0, 0, 0);
    offer->addWidget(fieldLabel(QString(), zamo::tr("Lowest price you would take (optional)")));
    auto* offerRow = new QHBoxLayout;
    minOffer_ = new QLineEdit(state_.minOfferText);
    minOffer_->setObjectName(QStringLiteral("itemMinOffer"));
    minOffer_->setAccessibleName(zamo::tr("Lowest price you would take (optional)"));
    acceptBirrOnly(minOffer_);
    connect(minOffer_, &QLineEdit::textChanged, this,
            [this](const QString& text) { state_.minOfferText = text; });
    offerRow->addWidget(minOffer_, 1);
    offerRow->addWidget(themeLabel(QString(), zamo::tr("Birr"), mutedTextColor, 14, 400));
    offer->addLayout(offerRow);
    offer->addWidget(themeLabel(QString(),
                                zamo::tr("Offers below this are declined by themselves."),
                                mutedTextColor, 12, 400));
    sale->addWidget(offerBox_);
    auctionPanel_ = panel(panels.auctionPanel);
    if (auctionPanel_) sale->addWidget(auctionPanel_);
    column->addWidget(saleSection_);

    // The save bar is outside form_ and the scroll area. It stays in view, and turning the form
    // off during a save does not reach it, so render() handles its button and spinner separately.
    auto* saveBar = new QWidget;
    auto* saveRow = new QHBoxLayout(saveBar);
    saveRow->setContentsMargins(16, 8, 16, 12);
    save_ = styledButton(QStringLiteral("itemSave"), zamo::tr("Save"), "primary");
    save_->setMinimumHeight(52);
    save_->setIcon(icon(QStringLiteral("check"), Qt::white, 20));
    connect(save_, &QPushButton::clicked, this, [this] { saveItemEditor(true); });
    saveWithCtrlS(this, save_);
    saveRow->addWidget(save_, 1);
    saveSpinner_ = new BusySpinner(22);
    saveRow->addWidget(saveSpinner_);
    layout->addWidget(saveBar);
}

// Brings the page in line with state_ and is called after nearly every change, even per keystroke.
// It does not write the name, price, description, stock or lowest offer back into their fields,
// since that would disturb the cursor. Code that changes those texts in the state must update the
// field as well.
void ItemEditorPage::render() {
    const ItemEditorPanels& panels = itemEditorPanels();
    const bool classified = isClassifiedListing(state_);
    title_->setText(itemEditorTitle(state_));
    delete_->setVisible(!isNewItem(state_));
    delete_->setEnabled(!state_.busy);
    photos_->render();
    checkNotice_->setVisible(itemNeedsPriceCheck(state_));

    const bool nameNeeded = itemNameNeeded(state_);
    nameNote_->setText(
        nameNeeded ? zamo::tr("Needed")
                   : zamo::tr("Short and clear. Put size and flavour in Item details below."));
    nameNote_->setProperty("needed", nameNeeded);
    name_->setProperty("needed", nameNeeded);

    QString priceLabel = state_.saleMode == QLatin1String("auction") ? zamo::tr("Starting price")
                                                                     : zamo::tr("Price");
    // The hook may replace the label for this item; an empty answer keeps the default.
    if (panels.priceLabel)
        if (const QString own = panels.priceLabel(*this); !own.isEmpty()) priceLabel = own;
    priceLabel_->setText(priceLabel);
    price_->setAccessibleName(priceLabel);
    const bool priceNeeded = itemPriceNeeded(state_);
    price_->setProperty("needed", priceNeeded);
    priceNote_->setVisible(priceNeeded);
    priceNote_->setText(itemNeedsPriceCheck(state_) ? zamo::tr("Check this price")
                                                    : zamo::tr("Needed"));

    // The list is filled again each time because askNewCategory() can add to it. With the choices
    // Hair and Skin, Skin is found at 1 and shown at row 2. A category that is not in the list
    // shows as "No category", but the state keeps it.
    category_->clear();
    category_->addItem(zamo::tr("No category"));
    for (const QString& name : state_.categoryChoices) category_->addItem(name);
    const auto chosen = state_.category ? state_.categoryChoices.indexOf(*state_.category) : -1;
    category_->setCurrentIndex(chosen >= 0 ? int(chosen) + 1 : 0);

    details_->setVisible(!classified);
    details_->setDepartment(state_.marketDept);
    if (ownOnline_) {
        online_->setChecked(state_.online);
        countStock_->setChecked(state_.countStock);
        stock_->setVisible(!classified && (state_.countStock || state_.online));
    }
    consignNotice_->setVisible(state_.item && itemIsConsigned(*state_.item));
    if (sellInShop_)
        sellInShop_->setVisible(!isNewItem(state_) &&
                                api().signIn().vertical == QLatin1String("seller"));

    saleSection_->setVisible(!classified);
    const auto mode = saleModes_.indexOf(state_.saleMode);
    // A mode with no segment shows the first one; state_.saleMode itself is left as it was.
    saleMode_->setChosen(mode >= 0 ? int(mode) : 0);
    // The way of selling is locked while an auction runs, and during a save like the rest of the
    // form.
    saleMode_->setEnabled(!(state_.item && itemAuctionRunning(*state_.item)) && !state_.busy);
    offerBox_->setVisible(state_.saleMode == QLatin1String("offer"));
    saleNote_->setVisible(state_.saleMode != QLatin1String("auction"));
    saleNote_->setText(
        state_.saleMode == QLatin1String("offer")
            ? zamo::tr(
                  "Customers can buy at the price, or offer less. You accept, decline or reply with your price.")
            : zamo::tr("Customers pay the price you set."));
    if (auctionPanel_) auctionPanel_->setVisible(state_.saleMode == QLatin1String("auction"));

    // The Back button stays usable during a save, so the page can close while a request is still
    // on its way.
    form_->setEnabled(!state_.busy);
    save_->setEnabled(!state_.busy);
    save_->setIcon(state_.busy ? QIcon() : icon(QStringLiteral("check"), Qt::white, 20));
    saveSpinner_->setVisible(state_.busy);
}

void ItemEditorPage::setSaleModeChoice(const QString& mode) {
    // The zamo:: prefix is needed: inside the class the plain name finds this one-argument method
    // and not the free function that changes the state.
    zamo::setSaleModeChoice(state_, mode);
    render();
}

// Replaces the item record alone. Texts and choices already in the editor state stay as the user
// left them.
void ItemEditorPage::setWorkingItem(const ItemRecord& item) {
    state_.item = item;
    render();
}

void ItemEditorPage::setEditorBusy(bool busy) {
    state_.busy = busy;
    render();
}

// The page may be gone once closePageOf() has run, so callers must not use its members after this
// call.
void ItemEditorPage::closeEditor() {
    disposeItemEditorState();
    closePageOf(this);
}

// Gives a new item its server record in two steps: a POST that creates the service, then a PATCH
// that writes the store half. An item that already has an id returns true at once. False means
// that the input was incomplete or a request failed, which is shown to the user, or that the page
// has gone, which is silent.
QCoro::Task<bool> ItemEditorPage::createItemFromEditor() {
    QPointer self(this);
    if (state_.item && itemId(*state_.item)) co_return true;
    const std::optional<qint64> price = parsePriceSantim(state_.priceText);
    if (itemNameNeeded(state_) || !price) {
        showErrorSnack(this, zamo::tr("Write the name and the price first."));
        co_return false;
    }
    try {
        // Guards against making the item twice. If the POST returns id 41 and the PATCH then
        // fails, createdId stays 41, and the next try skips the POST and patches item 41.
        if (!state_.createdId) {
            const QJsonValue created =
                co_await api().apiPost(QStringLiteral("/services"), newServiceBody(state_, *price));
            const std::optional<qint64> id = wholeNumberOf(created.toObject().value("id"));
            if (!id || *id <= 0) throw DecodeError("the new item came back without an id");
            // Kept at once, page or no page: a second try only writes the store half.
            if (self) state_.createdId = id;
        }
        if (!self) co_return false;
        const qint64 id = *state_.createdId;
        const QJsonValue item =
            co_await api().apiPatch(itemPath(id, "/store/items/"), onlineBody(state_.online));
        if (!self) co_return false;
        // The item is set only when the store half has answered. Until then the state has just
        // createdId, so a retry comes through here again.
        state_.item = item.toObject();
        render();
        co_return true;
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
    co_return false;
}

// Saves in a fixed order: check the input, ask the hook, create the item if needed, patch the
// service, patch the store item. Returns true only when all of it went through. With close set the
// page closes on success; otherwise it stays open and can be used again.
QCoro::Task<bool> ItemEditorPage::saveItemEditor(bool close) {
    QPointer self(this);
    if (state_.busy) co_return false;
    const std::optional<qint64> price = parsePriceSantim(state_.priceText);
    if (itemNameNeeded(state_) || !price) {
        showErrorSnack(this, zamo::tr("Write the name and the price first."));
        co_return false;
    }
    const ItemEditorPanels& panels = itemEditorPanels();
    // Asked before busy is set, so a refusal can simply return with nothing to turn back on.
    if (state_.online && panels.beforeOnlineSave) {
        const bool goOn = co_await panels.beforeOnlineSave(*this);
        if (!self || !goOn) co_return false;
    }
    // Fields turn off while the save runs and Qt drops the focus they had: it
    // comes back to the same field once the editor stays open.
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (focused && !isAncestorOf(focused)) focused = nullptr;
    // Falls back to the name field if the old one is gone, hidden or turned off, and leaves the
    // focus alone when it is already in the page. Call it after render() has turned the form back
    // on, because a disabled field fails the isEnabled test.
    const auto refocus = [&] {
        QWidget* to =
            focused && focused->isEnabled() && focused->isVisible() ? focused.data() : name_;
        if (!isAncestorOf(QApplication::focusWidget())) to->setFocus(Qt::OtherFocusReason);
    };
    state_.busy = true;
    render();
    const bool created = co_await createItemFromEditor();
    if (!self) co_return false;
    // createItemFromEditor() has already shown the reason, so this only unlocks the page.
    if (!created) {
        state_.busy = false;
        render();
        refocus();
        co_return false;
    }
    // Relies on the true result above: from here on the item has an id.
    const qint64 id = *editedItemId(state_);
    const OrderedBody listing = panels.listingKeys ? panels.listingKeys(*this) : OrderedBody();
    try {
        // The two halves are separate requests. If the second one fails, the first stays written,
        // and the next Save sends both again from the state.
        co_await api().apiPatch(itemPath(id, "/services/"), savedServiceBody(state_, *price));
        if (!self) co_return false;
        QJsonValue reply = co_await api().apiPatch(itemPath(id, "/store/items/"),
                                                   toJsonObject(storeItemBody(state_, listing)));
        if (!self) co_return false;
        // Sends the market kind once more, on its own, when the reply shows that it is needed. The
        // dereference counts on marketSubNeedsResend() being true only when marketSub is set. The
        // second reply then takes the place of the first as the item to keep.
        if (marketSubNeedsResend(state_, reply.toObject())) {
            reply = co_await api().apiPatch(itemPath(id, "/store/items/"),
                                            marketSubBody(*state_.marketSub));
            if (!self) co_return false;
        }
        state_.item = reply.toObject();
        render();
    } catch (const std::exception& e) {
        // The page must be checked before the message, since the error may arrive after it was
        // closed.
        if (!self) co_return false;
        showErrorSnack(this, e);
        state_.busy = false;
        render();
        refocus();
        co_return false;
    }
    // busy stays set on this path, so a second Save cannot start while the page is closing. The
    // message comes first because it needs the page as its context.
    if (close) {
        showMessageBar(this, zamo::tr("Saved"));
        closeEditor();
        co_return true;
    }
    state_.busy = false;
    render();
    refocus();
    co_return true;
}

// Does nothing for an item without a record or during a save. The page closes only when
// deleteService() reports that the item was deleted; otherwise the editor stays as it was.
QCoro::Task<> ItemEditorPage::deleteItem() {
    QPointer self(this);
    if (!state_.item || state_.busy) co_return;
    const bool deleted = co_await deleteService(this, *state_.item);
    if (self && deleted) closeEditor();
}

QCoro::Task<> ItemEditorPage::askNewCategory() {
    QPointer self(this);
    // The dialog is a child of the page and is destroyed with it, so both are watched through
    // QPointers during the wait. The name must be read before the dialog is released.
    QPointer<NewCategoryDialog> dialog = new NewCategoryDialog(this);
    const int answer = co_await openAndWait(dialog);
    const QString typed = dialog ? dialog->typed() : QString();
    if (dialog) dialog->deleteLater();
    if (!self || answer != QDialog::Accepted || typed.isEmpty()) co_return;
    addCategoryChoice(state_, typed);
    render();
}

// Without a navigator above the context nothing opens, and the call returns as if the editor had
// been closed.
QCoro::Task<> openItemEditor(QWidget* context, std::optional<ItemRecord> item,
                             QStringList categoryNames) {
    Navigator* nav = context ? Navigator::of(context) : nullptr;
    if (!nav) co_return;
    co_await nav->pushAndWait(new ItemEditorPage(std::move(item), std::move(categoryNames)));
}

}  // namespace zamo
