/*
 * Shows and runs the form that records, changes, copies or deletes an expense, and opens it on the
 * navigator. Every choice is kept in `state_`: handlers change that state and then mostly call
 * `render()`, which writes it back to the widgets that `build()` made once. Item cards hold no
 * figures of their own; they emit signals, and the page changes the line with the same id.
 * Loading, saving, deleting and date picking are coroutines that may outlive the page, so each
 * keeps a copy of `alive_` and tests it after every wait. `openExpenseForm()` waits for the page
 * to be popped and tells its caller whether something was saved or removed.
 */
#include "money/screens/expenses/expense_form_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/idempotent_post.h"
#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/shell/home/section_page.h"
#include "core/shell/navigator.h"
#include "core/theme/status_colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/choice_chips.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/day_picker.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/flow_row.h"
#include "core/ui/form_field.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"
#include "money/expenses/expense_categories.h"
#include "money/screens/expenses/expense_widgets.h"

namespace zamo {
namespace {

ThemeLabel* sectionLabel(const QString& name, const QString& text) {
    return themeLabel(name, text, textColor, 15, 800);
}

// The input hint only suggests a keyboard; it rejects nothing. The typed text is kept in the state
// as a string, and the line and total functions read numbers from it later, so a half-typed figure
// stays as it is.
QLineEdit* numberField(const QString& name, const QString& label) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

// `setText()` moves the cursor to the end, so equal text is left alone. This is what lets
// `render()` run on each key press: the state has just been filled from the field, the two match,
// and the cursor stays in the middle of a word.
void setTextKeepingCursor(QLineEdit* field, const QString& text) {
    if (field->text() != text) field->setText(text);
}

// Raises the first letter of each word and leaves the rest, so "addis ketema" becomes "Addis
// Ketema" and "EEU" is kept. Each character is replaced by one character, so the length is
// unchanged and a cursor position in the old text still fits the new one.
QString capitalisedWords(const QString& text) {
    QString out = text;
    for (int i = 0; i < out.size(); ++i)
        if (out.at(i).isLetter() && (i == 0 || out.at(i - 1).isSpace()))
            out[i] = out.at(i).toUpper();
    return out;
}

// Raises the first letter of the text and of each sentence after `.`, `!` or `?`. A digit or other
// sign uses up the start, so a unit after a number keeps its case: in "2 kg. red onions" the 2
// clears `start`, "kg" stays, the full stop sets it again, the space keeps it and "red" becomes
// "Red". In "1.5 l" the 5 clears it before the "l".
QString capitalisedSentence(const QString& text) {
    QString out = text;
    bool start = true;
    for (int i = 0; i < out.size(); ++i) {
        if (start && out.at(i).isLetter()) {
            out[i] = out.at(i).toUpper();
            start = false;
        } else if (out.at(i) == u'.' || out.at(i) == u'!' || out.at(i) == u'?') {
            start = true;
        } else if (!out.at(i).isSpace()) {
            start = false;
        }
    }
    return out;
}

// Upper-cases as the owner types, keeping the cursor where it was.
void upperCaseAsTyped(QLineEdit* field, QString (*rule)(const QString&)) {
    // `textEdited` fires for the user's typing and not for `setText()`, so the correction below
    // does not call this handler again. Slots run in the order they were connected, so a listener
    // that must read the corrected text from the field has to be connected after this one.
    QObject::connect(field, &QLineEdit::textEdited, field, [field, rule](const QString& text) {
        const QString fixed = rule(text);
        if (fixed == text) return;
        // The cursor must be read before `setText()`, which moves it to the end.
        const int at = field->cursorPosition();
        field->setText(fixed);
        field->setCursorPosition(at);
    });
}

}  // namespace

// --- A bought item's card ----------------------------------------------------------------------

ExpenseLineCard::ExpenseLineCard(const ExpenseLine& line, QWidget* parent)
    : QWidget(parent), id_(line.id) {
    // The id in the name tells the cards apart; the fields inside have the same names on each card
    // and are found through their card.
    setObjectName(QStringLiteral("expenseLine_%1").arg(line.id));
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* first = new QHBoxLayout;
    name_ = hintField(QStringLiteral("expenseLineName"), itemNameHint());
    name_->setAccessibleName(zamo::tr("Item"));
    name_->setText(line.name);
    upperCaseAsTyped(name_, capitalisedSentence);
    // The popup lists whatever the model holds, without filtering by the typed text, because
    // `show()` is already given the suggestions picked for that text. Model and completer are
    // owned by the card and go with it.
    completer_ = new QCompleter(new QStringListModel(this), this);
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    name_->setCompleter(completer_);
    // An entry is the name, a line break and the last price, as `show()` builds it. Only the part
    // before the break is sent on, since the page looks the suggestion up by its name.
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& shown) { Q_EMIT suggestionChosen(shown.section(u'\n', 0, 0)); });
    first->addWidget(name_, 1);
    auto* remove = new IconButton(QStringLiteral("close"), zamo::tr("Remove"));
    remove->setObjectName(QStringLiteral("expenseLineRemove"));
    connect(remove, &QAbstractButton::clicked, this, [this] { Q_EMIT removeRequested(); });
    first->addWidget(remove);
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    auto* stepper = new QFrame;
    stepper->setProperty("kind", "card");
    auto* steps = new QHBoxLayout(stepper);
    steps->setContentsMargins(2, 2, 2, 2);
    steps->setSpacing(0);
    auto* minus = new IconButton(QStringLiteral("remove"), zamo::tr("One less"));
    minus->setObjectName(QStringLiteral("expenseLineMinus"));
    // The buttons do not touch the quantity field. The page steps the quantity in its state and
    // the new text comes back through `show()`, so there is one place where a quantity is worked
    // out.
    connect(minus, &QAbstractButton::clicked, this, [this] { Q_EMIT stepRequested(-1); });
    quantity_ = numberField(QStringLiteral("expenseLineQuantity"), zamo::tr("How many"));
    quantity_->setFixedWidth(64);
    quantity_->setAlignment(Qt::AlignCenter);
    QFont bold = quantity_->font();
    bold.setPixelSize(16);
    bold.setWeight(QFont::ExtraBold);
    quantity_->setFont(bold);
    quantity_->setText(line.quantity);
    auto* plus = new IconButton(QStringLiteral("add"), zamo::tr("One more"));
    plus->setObjectName(QStringLiteral("expenseLinePlus"));
    connect(plus, &QAbstractButton::clicked, this, [this] { Q_EMIT stepRequested(1); });
    steps->addWidget(minus);
    steps->addWidget(quantity_);
    steps->addWidget(plus);
    second->addWidget(stepper);
    second->addWidget(themeLabel(QStringLiteral("expenseLineTimes"), QStringLiteral("×"),
                                 mutedTextColor, 16, 700));
    price_ = numberField(QStringLiteral("expenseLinePrice"), zamo::tr("Price each (birr)"));
    QFont priceFont = price_->font();
    priceFont.setPixelSize(16);
    priceFont.setWeight(QFont::Bold);
    price_->setFont(priceFont);
    price_->setText(line.price);
    second->addWidget(price_, 1);
    column->addLayout(second);

    auto* third = new QHBoxLayout;
    caption_ = themeLabel(QStringLiteral("expenseLineCaption"), {}, mutedTextColor, 13, 500);
    total_ = themeLabel(QStringLiteral("expenseLineTotal"), {}, textColor, 14, 800);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total_->setMinimumWidth(140);
    third->addWidget(caption_, 1);
    third->addWidget(total_);
    column->addLayout(third);

    // Connected after the upper-casing of the name, so that when the page answers `edited()` by
    // reading the three fields, the name is already corrected.
    for (QLineEdit* field : {name_, quantity_, price_})
        connect(field, &QLineEdit::textEdited, this, [this] { Q_EMIT edited(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* card = new AppCard(inside);
    layout->addWidget(card);
}

// Writes the page's line into the card. It runs on each render, also while the user types in this
// card, so fields and popup are touched only when their content differs. An empty suggestion list
// empties the popup's model.
void ExpenseLineCard::show(const ExpenseLine& line, const QList<QJsonObject>& suggestions) {
    setTextKeepingCursor(name_, line.name);
    setTextKeepingCursor(quantity_, line.quantity);
    setTextKeepingCursor(price_, line.price);
    const double q = lineQuantity(line);
    const double price = lineUnitPrice(line);
    const qint64 total = expenseLineTotal(line);
    if (q > 0 && price > 0) {
        // The price of one is worked out by giving a copy of the line the quantity "1" and using
        // the same total function, so it is rounded and formatted like the total. With 3 at 45
        // birr the caption shows 3 × the total for one, and the figure at the right the total for
        // three.
        ExpenseLine one = line;
        one.quantity = QStringLiteral("1");
        caption_->setText(birrInputText(q) + QStringLiteral(" × ") +
                          formatSantim(expenseLineTotal(one)));
    } else {
        caption_->setText(zamo::tr("How many × price each"));
    }
    // The sum appears from one santim upwards; a line without a usable quantity or price leaves
    // the place empty instead of showing a zero.
    total_->setText(total >= 1 ? QStringLiteral("= ") + formatSantim(total) : QString());
    QStringList offered;
    for (const QJsonObject& s : suggestions)
        offered << textOf(s, QStringLiteral("name")) + u'\n' +
                       formatSantim(intOf(s, QStringLiteral("last_unit_santim")));
    // The list is compared with the one last offered, so a render that changes nothing here does
    // not reopen a popup the user has closed. It opens by itself only under the field being typed
    // in, and not for an empty list.
    if (offered != offered_) {
        offered_ = offered;
        static_cast<QStringListModel*>(completer_->model())->setStringList(offered);
        if (name_->hasFocus() && !offered.isEmpty()) completer_->complete();
    }
}

// --- The page ------------------------------------------------------------------------------------

ExpenseFormPage::ExpenseFormPage(ExpenseFormSetup setup, QWidget* parent)
    : QWidget(parent),
      state_(initExpenseForm(setup, QDateTime::currentDateTime())),
      key_(newIdempotencyKey()) {
    // The order matters: `build()` reads `state_` to decide which widgets exist, and `render()`
    // uses those widgets without testing most of them. The key is made once per page, so a second
    // try at saving a new expense sends the same one.
    setObjectName(QStringLiteral("expenseFormPage"));
    build();
    render();
    // Only a new expense entered as one amount starts with the cursor in the amount. The call
    // waits for the event loop, as the page is not on screen while its constructor runs.
    if (!state_.itemsMode && !state_.expense)
        QTimer::singleShot(0, amount_, [field = QPointer(amount_)] {
            if (field) field->setFocus();
        });
    // The coroutine runs up to its first wait and then returns here, so the form can be used while
    // the lists are still on their way.
    loadExpenseFormData();
}

// Both buttons exist only when an existing expense is open, so the list is empty for a new one.
// They are created without a parent; the caller has to place them in its bar, which then owns
// them.
QList<QWidget*> ExpenseFormPage::barActions() const {
    QList<QWidget*> out;
    if (copy_) out << copy_;
    if (remove_) out << remove_;
    return out;
}

// Takes both answers into the state and draws again, so people, item and vendor suggestions turn
// up in a form that may already be partly filled in. The signal comes last, when the widgets show
// the new data.
void ExpenseFormPage::takeFormData(const QJsonValue& employees, const QJsonValue& suggest) {
    takeExpenseFormData(state_, employees, suggest);
    render();
    Q_EMIT dataLoaded();
}

ExpenseFormPage::~ExpenseFormPage() {
    *alive_ = false;
}

QCoro::Task<> ExpenseFormPage::loadExpenseFormData() {
    // The local copy keeps the flag itself in memory after the page is gone; the destructor sets
    // it to false. After each wait it must be read before any member is touched, because the page
    // may have been closed meanwhile. Nothing is put in the form until both answers have arrived.
    const std::shared_ptr<bool> alive = alive_;
    try {
        const QJsonValue employees = co_await api().apiGet(QStringLiteral("/employees"));
        if (!*alive) co_return;
        const QJsonValue suggest = co_await api().apiGet(QStringLiteral("/expenses/suggest"));
        if (!*alive) co_return;
        takeFormData(employees, suggest);
    } catch (const std::exception&) {
        // Suggestions help; without them everything is typed by hand.
        if (*alive) Q_EMIT dataLoaded();
    }
}

void ExpenseFormPage::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("expenseFormScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // Copying and removing need a saved expense. The handlers read `*state_.expense` without a
    // test, which holds because the buttons are made only in this branch.
    if (state_.expense) {
        copy_ = new IconButton(QStringLiteral("copy"), zamo::tr("Buy the same again"));
        copy_->setObjectName(QStringLiteral("expenseCopy"));
        connect(copy_, &QAbstractButton::clicked, this,
                [this] { Q_EMIT copyRequested(*state_.expense); });
        remove_ = new IconButton(QStringLiteral("delete"), zamo::tr("Remove"));
        remove_->setObjectName(QStringLiteral("expenseRemove"));
        remove_->setIconColor([] { return dangerColor(); });
        connect(remove_, &QAbstractButton::clicked, this, [this] { deleteExpense(); });
    }

    // 1. What kind of expense.
    column->addWidget(
        sectionLabel(QStringLiteral("expenseKindLabel"), zamo::tr("What kind of expense?")));
    auto* tilesScroll = new QScrollArea;
    tilesScroll->setObjectName(QStringLiteral("expenseCategories"));
    tilesScroll->setFrameShape(QFrame::NoFrame);
    tilesScroll->setFixedHeight(108);
    tilesScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tilesScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* tilesHost = new QWidget;
    auto* tiles = new QHBoxLayout(tilesHost);
    tiles->setContentsMargins(0, 0, 0, 4);
    tiles->setSpacing(8);
    // The tiles are made once from the state the form opened with. A click only changes the state;
    // `render()` then checks the tile whose key matches, which also puts back the mark on a chosen
    // tile that was clicked again.
    for (const QString& key : offeredCategoryKeys(state_)) {
        auto* tile = new CategoryTile(key);
        connect(tile, &QAbstractButton::clicked, this, [this, key] {
            selectExpenseCategory(state_, key);
            render();
        });
        tiles->addWidget(tile);
        tiles_ << tile;
    }
    tiles->addStretch();
    tilesScroll->setWidget(tilesHost);
    column->addWidget(tilesScroll);

    // 2. Who was paid, for a salary or an advance.
    whoBox_ = new QWidget;
    auto* who = new QVBoxLayout(whoBox_);
    who->setContentsMargins(0, 0, 0, 0);
    who->addWidget(sectionLabel(QStringLiteral("expenseWhoLabel"), zamo::tr("Who?")));
    auto* whoHost = new QWidget;
    whoRow_ = new FlowRow(whoHost, 8);
    who->addWidget(whoHost);
    column->addWidget(whoBox_);

    // 3. Items or one amount.
    auto* modeRow = new QHBoxLayout;
    modeLabel_ = sectionLabel(QStringLiteral("expenseModeLabel"), {});
    modeRow->addWidget(modeLabel_, 1);
    modes_ = new SegmentedControl(
        QStringLiteral("expenseMode"),
        {{QStringLiteral("expenseModeItems"), zamo::tr("Items"), QStringLiteral("list")},
         {QStringLiteral("expenseModeTotal"), zamo::tr("Total"), QStringLiteral("sum")}});
    // Index 0 is the items entry and 1 the single amount, in the order of the list above;
    // `render()` uses the same numbers when it sets the control.
    connect(modes_, &SegmentedControl::chosenChanged, this, [this](int index) {
        switchEntryMode(state_, index == 0);
        render();
    });
    modeRow->addWidget(modes_);
    column->addLayout(modeRow);

    amount_ = numberField(QStringLiteral("expenseAmount"), zamo::tr("Amount (birr)"));
    QFont big = amount_->font();
    big.setPixelSize(28);
    big.setWeight(QFont::ExtraBold);
    amount_->setFont(big);
    amount_->setText(state_.amount);
    connect(amount_, &QLineEdit::textEdited, this, [this](const QString& text) {
        state_.amount = text;
        render();
    });
    column->addWidget(amount_);

    linesBox_ = new QWidget;
    auto* lines = new QVBoxLayout(linesBox_);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    linesColumn_ = new QVBoxLayout;
    linesColumn_->setSpacing(8);
    lines->addLayout(linesColumn_);
    addLine_ = styledButton(QStringLiteral("expenseAddLine"), zamo::tr("Add another item"), "text");
    addLine_->setIcon(icon(QStringLiteral("add_circle"), accentColor(), 20));
    connect(addLine_, &QPushButton::clicked, this, [this] { addLine(std::nullopt); });
    lines->addWidget(addLine_, 0, Qt::AlignLeft);
    boughtBox_ = new QWidget;
    auto* bought = new QVBoxLayout(boughtBox_);
    bought->setContentsMargins(0, 0, 0, 0);
    bought->addWidget(themeLabel(QStringLiteral("expenseBoughtBefore"), zamo::tr("Bought before:"),
                                 mutedTextColor, 13, 600));
    auto* boughtHost = new QWidget;
    boughtRow_ = new FlowRow(boughtHost, 8);
    bought->addWidget(boughtHost);
    lines->addWidget(boughtBox_);
    column->addWidget(linesBox_);

    column->addWidget(buildDetails());
    column->addStretch();

    // The save bar.
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("expenseSaveBar"));
    bar->setProperty("kind", "card");
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 10, 16, 10);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(2);
    total_ = themeLabel(QStringLiteral("expenseTotal"), {}, textColor, 24, 800);
    totalCaption_ = themeLabel(QStringLiteral("expenseTotalCaption"), {}, mutedTextColor, 13, 500);
    figures->addWidget(total_);
    figures->addWidget(totalCaption_);
    barRow->addLayout(figures, 1);
    save_ = styledButton(QStringLiteral("expenseSave"), zamo::tr("Save"), "primary");
    save_->setIcon(icon(QStringLiteral("check"), Qt::white, 20));
    save_->setMinimumSize(140, 52);
    connect(save_, &QPushButton::clicked, this, [this] { saveExpense(); });
    barRow->addWidget(save_);
    outer->addWidget(bar);
}

// Builds the lower card in one of two shapes. The short form has a note about the till in place of
// the date and payment choices, and no repeat part. `dateRow_`, `drawerNote_` and the repeat
// widgets are then not created, and `render()` tests `dateRow_` and `repeat_` before using their
// groups.
QWidget* ExpenseFormPage::buildDetails() {
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (!state_.fullForm) {
        auto* row = new QHBoxLayout;
        row->addWidget(new IconView(QStringLiteral("point_of_sale"), accentColor(), 22));
        auto* text =
            themeLabel(QStringLiteral("expenseTillNote"),
                       zamo::tr("This is taken off the cash expected when you close the day."),
                       textColor, 14, 500);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addLayout(row);
    } else {
        dateRow_ = styledButton(QStringLiteral("expenseDate"), {}, "secondary");
        dateRow_->setIcon(icon(QStringLiteral("calendar_month"), accentColor(), 20));
        connect(dateRow_, &QPushButton::clicked, this, [this] { pickExpenseDate(); });
        column->addWidget(dateRow_, 0, Qt::AlignLeft);
        column->addWidget(themeLabel(QStringLiteral("expensePaidWithLabel"), zamo::tr("Paid with"),
                                     mutedTextColor, 13, 600));
        auto* chipsHost = new QWidget;
        auto* chips = new FlowRow(chipsHost, 8);
        // The chips are stored in the order of `paymentSources()`, and `render()` pairs the two by
        // index, so a source that is skipped or reordered here would mark the wrong chip.
        for (const PaymentSource& source : paymentSources()) {
            const QString key = QString::fromLatin1(source.key);
            auto* chip = new ChoiceChip(QStringLiteral("expensePaid_") + key, paidWithLabel(key));
            chip->setCheckable(true);
            connect(chip, &QAbstractButton::clicked, this, [this, key] {
                choosePaidWith(state_, key);
                render();
            });
            chips->addWidget(chip);
            paidChips_ << chip;
        }
        column->addWidget(chipsHost);
        drawerNote_ = themeLabel(QStringLiteral("expenseDrawerNote"),
                                 zamo::tr("Taken off the cash expected when the day is closed."),
                                 mutedTextColor, 13, 500);
        column->addWidget(drawerNote_);
    }
    vendorCaption_ =
        themeLabel(QStringLiteral("expenseVendorCaption"), {}, mutedTextColor, 13, 600);
    column->addWidget(vendorCaption_);
    vendor_ = hintField(QStringLiteral("expenseVendor"), zamo::tr("e.g. Merkato, EEU, landlord"));
    vendor_->setText(state_.vendor);
    upperCaseAsTyped(vendor_, capitalisedWords);
    vendorCompleter_ = new QCompleter(new QStringListModel(this), this);
    vendorCompleter_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    vendor_->setCompleter(vendorCompleter_);
    // The field is set here because `render()` does not write the vendor's text; code that changes
    // `state_.vendor` has to update the field itself.
    connect(vendorCompleter_, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& chosen) {
                state_.vendor = chosen;
                vendor_->setText(chosen);
                render();
            });
    connect(vendor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        state_.vendor = text;
        render();
    });
    column->addWidget(vendor_);
    note_ = formField(QStringLiteral("expenseNote"), zamo::tr("Note (optional)"),
                      QStringLiteral("notes"));
    note_->setText(state_.note);
    upperCaseAsTyped(note_, capitalisedSentence);
    connect(note_, &QLineEdit::textEdited, this,
            [this](const QString& text) { state_.note = text; });
    column->addWidget(note_);

    if (state_.fullForm) {
        repeat_ = new QCheckBox(zamo::tr("Repeat every month"));
        repeat_->setObjectName(QStringLiteral("expenseRepeat"));
        repeat_->setIcon(icon(QStringLiteral("repeat"), accentColor(), 18));
        repeat_->setAccessibleName(zamo::tr("Repeat every month"));
        // `render()` also sets this box, and `toggled` fires then too. The state already holds
        // that value, so the test ends the call there and `render()` is not entered a second time
        // from within itself.
        connect(repeat_, &QCheckBox::toggled, this, [this](bool on) {
            if (state_.repeatMonthly == on) return;
            state_.repeatMonthly = on;
            render();
        });
        column->addWidget(repeat_);
        repeatSubtitle_ =
            themeLabel(QStringLiteral("expenseRepeatSubtitle"), {}, mutedTextColor, 13, 500);
        repeatSubtitle_->setWordWrap(true);
        column->addWidget(repeatSubtitle_);
        repeatDayRow_ = new QWidget;
        auto* dayRow = new QHBoxLayout(repeatDayRow_);
        dayRow->setContentsMargins(0, 0, 0, 0);
        dayRow->addWidget(
            themeLabel(QStringLiteral("expenseRepeatOn"), zamo::tr("On day"), textColor, 14, 500));
        repeatDay_ = new QComboBox;
        repeatDay_->setObjectName(QStringLiteral("expenseRepeatDay"));
        repeatDay_->setAccessibleName(zamo::tr("On day"));
        // The list stops at 28, the last day that every month has, so a repeated expense always
        // has its day.
        for (int d = 1; d <= 28; ++d) repeatDay_->addItem(QString::number(d), d);
        connect(repeatDay_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
            // Days count from 1 and the box's indexes from 0: choosing the 15th gives index 14 and
            // stores 15, and `render()` turns 15 back into index 14.
            state_.repeatDay = index + 1;
            render();
        });
        dayRow->addWidget(repeatDay_);
        dayRow->addWidget(themeLabel(QStringLiteral("expenseRepeatOf"), zamo::tr("of each month"),
                                     textColor, 14, 500));
        dayRow->addStretch();
        column->addWidget(repeatDayRow_);
    }
    auto* card = new AppCard(inside);
    card->setObjectName(QStringLiteral("expenseDetails"));
    return card;
}

// The pointer leads into `state_.lines` and must not be kept once lines are added or removed. It
// is null when the line has gone, which the card handlers test, as a card can exist for a moment
// after its line.
ExpenseLine* ExpenseFormPage::lineById(int id) {
    for (ExpenseLine& line : state_.lines)
        if (line.id == id) return &line;
    return nullptr;
}

// A blank line asks for the focus through `focusLine_`, which must be set before `render()` since
// `renderLines()` makes the card and hands the focus over. A line from a suggestion already has
// its name, so the focus stays where it was.
void ExpenseFormPage::addLine(const std::optional<QJsonObject>& suggestion) {
    const int index = addExpenseLine(state_, suggestion);
    if (!suggestion) focusLine_ = state_.lines.at(index).id;
    render();
}

void ExpenseFormPage::renderLines() {
    QList<int> ids;
    for (const ExpenseLine& line : state_.lines) ids << line.id;
    QList<int> shown;
    for (ExpenseLineCard* card : cards_) shown << card->lineId();
    if (ids != shown) {
        QHash<int, ExpenseLineCard*> kept;
        for (ExpenseLineCard* card : cards_) kept.insert(card->lineId(), card);
        QList<ExpenseLineCard*> next;
        for (const ExpenseLine& line : state_.lines) {
            ExpenseLineCard* card = kept.take(line.id);
            if (!card) {
                card = new ExpenseLineCard(line);
                const int id = line.id;
                // The fields are copied to the state before `render()`, so when `show()` compares
                // them they are equal and the typing is not disturbed. The line is found by id on
                // each call, as its index shifts when an earlier line is removed.
                connect(card, &ExpenseLineCard::edited, this, [this, card, id] {
                    if (ExpenseLine* l = lineById(id)) {
                        l->name = card->nameField()->text();
                        l->quantity = card->quantityField()->text();
                        l->price = card->priceField()->text();
                    }
                    render();
                });
                connect(card, &ExpenseLineCard::removeRequested, this, [this, id] {
                    for (int i = 0; i < state_.lines.size(); ++i)
                        if (state_.lines.at(i).id == id) {
                            removeExpenseLine(state_, i);
                            break;
                        }
                    // Drawing waits until the click has returned, because it takes away the very
                    // card whose button is being clicked. Until then there is one card more than
                    // there are lines, which the lookups by id can stand.
                    QTimer::singleShot(0, this, [this] { render(); });
                });
                connect(card, &ExpenseLineCard::stepRequested, this, [this, id](int delta) {
                    if (ExpenseLine* l = lineById(id)) stepLineQuantity(*l, delta);
                    render();
                });
                // The completer itself puts the whole entry, price included, into the name field.
                // The render is therefore put off until that has happened; `show()` then finds the
                // field different from the line's name and writes the bare name. The first
                // suggestion with that name is taken.
                connect(card, &ExpenseLineCard::suggestionChosen, this,
                        [this, id](const QString& name) {
                            ExpenseLine* l = lineById(id);
                            if (!l) return;
                            for (const QJsonObject& s : state_.suggestions)
                                if (textOf(s, QStringLiteral("name")) == name) {
                                    chooseNameSuggestion(*l, s);
                                    break;
                                }
                            QTimer::singleShot(0, this, [this] { render(); });
                        });
            }
            next << card;
        }
        // `deleteLater()` leaves a card alive until control is back in the event loop, in case one
        // of its signals is still running. Hiding it at once keeps it from taking up space until
        // then.
        for (ExpenseLineCard* gone : kept) {
            gone->hide();
            gone->deleteLater();
        }
        // Inserting a widget that is already in the layout moves it to the new place, so this loop
        // also puts reused cards in the order of the lines.
        for (int i = 0; i < next.size(); ++i) linesColumn_->insertWidget(i, next.at(i));
        cards_ = next;
    }
    // From here card `i` belongs to line `i`. Only the card whose name is being edited is given
    // suggestions; the others get an empty list, which clears what they offered before.
    for (int i = 0; i < cards_.size(); ++i) {
        const ExpenseLine& line = state_.lines.at(i);
        ExpenseLineCard* card = cards_.at(i);
        card->show(line, card->nameField()->hasFocus() ? nameSuggestions(state_, line.name)
                                                       : QList<QJsonObject>{});
        // The request is cleared before the focus is given, so it works once and later renders do
        // not pull the cursor back. The value 0 means that no card is waiting.
        if (focusLine_ == line.id) {
            focusLine_ = 0;
            QTimer::singleShot(0, card, [field = QPointer(card->nameField())] {
                if (field) field->setFocus();
            });
        }
    }
}

void ExpenseFormPage::renderPeople() {
    QList<qint64> ids;
    for (const QJsonObject& p : state_.people) ids << intOf(p, QStringLiteral("id"));
    if (ids != shownPeople_) {
        // The old chips are deleted at once and not later. That holds because a click on a chip
        // changes only `personId`: the ids stay the same, this block is skipped, and no chip is
        // deleted during its own click.
        shownPeople_ = ids;
        while (QLayoutItem* item = whoRow_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const QJsonObject& person : state_.people) {
            auto* chip = new PersonChip(person);
            chip->setObjectName(QStringLiteral("expensePerson_%1").arg(intOf(person, "id")));
            chip->setCheckable(true);
            const qint64 id = intOf(person, QStringLiteral("id"));
            connect(chip, &QAbstractButton::clicked, this, [this, id] {
                state_.personId = id;
                render();
            });
            whoRow_->addWidget(chip);
            chip->show();
        }
    }
    // Chip `i` stands for `shownPeople_[i]`. A checkable button flips its own mark when clicked,
    // so setting all of them from the state also restores the mark when the chosen person is
    // clicked again, and leaves all unmarked while nobody is chosen.
    for (int i = 0; i < whoRow_->count(); ++i)
        if (auto* chip = qobject_cast<QAbstractButton*>(whoRow_->itemAt(i)->widget()))
            chip->setChecked(state_.personId && *state_.personId == shownPeople_.value(i));
}

void ExpenseFormPage::renderBoughtBefore() {
    const QList<QJsonObject> candidates = boughtBeforeCandidates(state_);
    QStringList names;
    for (const QJsonObject& s : candidates) names << textOf(s, QStringLiteral("name"));
    // Must come before the early return: on a first render without candidates both name lists are
    // empty, and the box would otherwise stay visible with nothing under its heading.
    boughtBox_->setVisible(!candidates.isEmpty());
    if (names == shownBought_) return;
    shownBought_ = names;
    while (QLayoutItem* item = boughtRow_->takeAt(0)) {
        // These chips are deleted later and not at once, unlike the people's chips, because adding
        // a line from a chip can change the candidates and so remove that chip. Its click is also
        // queued for the same reason.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (const QJsonObject& s : candidates) {
        const QString text = textOf(s, QStringLiteral("name")) + QStringLiteral(" · ") +
                             formatSantim(intOf(s, QStringLiteral("last_unit_santim")));
        auto* chip =
            new ChoiceChip(QStringLiteral("expenseBoughtChip"), QStringLiteral("+ ") + text);
        chip->setObjectName(QStringLiteral("expenseBoughtChip"));
        connect(chip, &QAbstractButton::clicked, this,
                [this, s] { QTimer::singleShot(0, this, [this, s] { addLine(s); }); });
        boughtRow_->addWidget(chip);
        chip->show();
    }
}

// The one way from state to screen, called after nearly every change. It reads the state and sets
// widgets, without deciding anything about the expense, so it may be called as often as needed. A
// new field in the form needs its part here as well as in `build()`.
void ExpenseFormPage::render() {
    const QString category = state_.category;
    for (QAbstractButton* tile : tiles_)
        tile->setChecked(static_cast<CategoryTile*>(tile)->key() == category);
    whoBox_->setVisible(needsPerson(state_));
    if (needsPerson(state_)) renderPeople();

    modeLabel_->setText(state_.itemsMode ? zamo::tr("What did you buy?") : zamo::tr("How much?"));
    modes_->setChosen(state_.itemsMode ? 0 : 1);
    amount_->setVisible(!state_.itemsMode);
    setTextKeepingCursor(amount_, state_.amount);
    linesBox_->setVisible(state_.itemsMode);
    // The cards are left as they are while one amount is entered; they catch up with the lines on
    // the first render after switching back to items.
    if (state_.itemsMode) {
        renderLines();
        renderBoughtBefore();
    }

    // `dateRow_` stands for the whole full-form group: the payment chips and the drawer note are
    // made together with it.
    if (dateRow_) {
        const QString label = expenseDateLabel(state_.date, QDateTime::currentDateTime());
        dateRow_->setText(labelled(zamo::tr("Date"), label));
        dateRow_->setAccessibleName(labelled(zamo::tr("Date"), label));
        for (int i = 0; i < paidChips_.size(); ++i)
            paidChips_.at(i)->setChecked(QLatin1String(paymentSources().at(i).key) ==
                                         state_.paidWith);
        drawerNote_->setVisible(state_.paidWith == QLatin1String("drawer"));
    }
    vendorCaption_->setText(vendorLabel(state_));
    vendor_->setAccessibleName(vendorLabel(state_));
    const QStringList vendors = vendorSuggestions(state_);
    auto* vendorModel = static_cast<QStringListModel*>(vendorCompleter_->model());
    // As on the item cards, the popup is refilled and opened only when the list has changed, and
    // opened only while the vendor field has the focus.
    if (vendorModel->stringList() != vendors) {
        vendorModel->setStringList(vendors);
        if (vendor_->hasFocus() && !vendors.isEmpty()) vendorCompleter_->complete();
    }
    if (repeat_) {
        const bool drawer = state_.paidWith == QLatin1String("drawer");
        // An expense paid from the drawer cannot be set to repeat, so the box is greyed for as
        // long as that source is chosen.
        repeat_->setEnabled(!drawer);
        repeat_->setChecked(state_.repeatMonthly);
        repeatSubtitle_->setText(repeatSubtitle(state_));
        repeatDayRow_->setVisible(state_.repeatMonthly);
        repeatDay_->setCurrentIndex(state_.repeatDay - 1);
    }

    total_->setText(formatSantim(expenseFormTotal(state_)));
    totalCaption_->setText(expenseTotalCaption(state_));
    save_->setText(state_.saving ? zamo::tr("Saving…") : zamo::tr("Save"));
    save_->setEnabled(!state_.saving);
    if (remove_) remove_->setEnabled(!state_.saving);
}

// The picker is given the range and starting day worked out from the expense's date and the
// present time. If it is closed without a choice, the date stays as it was.
QCoro::Task<> ExpenseFormPage::pickExpenseDate() {
    const std::shared_ptr<bool> alive = alive_;
    const DateWindow window = expenseDateWindow(state_.date, QDateTime::currentDateTime());
    const std::optional<QDate> picked =
        co_await pickDay(this, QStringLiteral("expenseDate"), zamo::tr("Date"), window.first,
                         window.last, window.selected);
    if (!*alive) co_return;
    // Only the day is replaced. An expense of the 3rd at 14:30 moved to the 5th stays at 14:30.
    if (picked) state_.date = QDateTime(*picked, state_.date.time());
    render();
}

// Checks first, then sends: a form with an error or an expense without a path shows a message and
// leaves without setting `saving`. The body is built before the wait, so typing during the request
// does not change what is sent.
QCoro::Task<> ExpenseFormPage::saveExpense() {
    if (state_.saving) co_return;
    const std::shared_ptr<bool> alive = alive_;
    const ExpenseSave save = expenseSaveBody(state_);
    if (!save.error.isEmpty()) {
        showErrorSnack(this, save.error);
        co_return;
    }
    std::optional<QString> path;
    if (state_.expense) {
        path = expensePath(*state_.expense);
        if (!path) {
            showErrorSnack(this, zamo::tr("This expense cannot be changed"));
            co_return;
        }
    }
    // Set before the first wait. The event loop runs while the request is under way, and a second
    // click then meets the test at the top and returns.
    state_.saving = true;
    render();
    bool saved = false;
    try {
        // Changing an expense goes to its own path. A new one is posted with the page's key, which
        // is the same at each try, so the server can tell a repeat after a lost answer from a
        // second expense.
        if (path)
            co_await api().apiPut(*path, save.body);
        else
            co_await postWithKey(QStringLiteral("/expenses"), save.body, key_);
        saved = true;
    } catch (const std::exception& e) {
        if (*alive) showErrorSnack(this, e);
    }
    if (!*alive) co_return;
    // Reached after success and failure alike, so the save button works again and a failed save
    // leaves the entries in place for another try.
    state_.saving = false;
    render();
    // Comes last, since the listener closes the page; nothing of the page is needed after it.
    if (saved) Q_EMIT done();
}

// Asks first and marks the page as busy only once the user has agreed. A refusal and a page closed
// during the question both end here without a request.
QCoro::Task<> ExpenseFormPage::deleteExpense() {
    if (state_.saving || !state_.expense) co_return;
    const std::shared_ptr<bool> alive = alive_;
    const bool sure = co_await confirmRemoveExpense(this, *state_.expense);
    if (!*alive || !sure) co_return;
    const std::optional<QString> path = expensePath(*state_.expense);
    if (!path) {
        showErrorSnack(this, zamo::tr("This expense cannot be changed"));
        co_return;
    }
    state_.saving = true;
    render();
    bool removed = false;
    try {
        co_await api().apiDelete(*path);
        removed = true;
    } catch (const std::exception& e) {
        if (*alive) showErrorSnack(this, e);
    }
    if (!*alive) co_return;
    state_.saving = false;
    render();
    if (removed) Q_EMIT done();
}

// The expense is taken by value, so the coroutine has its own copy while the dialog is open, even
// if the page that passed it in is closed.
QCoro::Task<bool> confirmRemoveExpense(QWidget* parent, QJsonObject expense) {
    co_return co_await confirmDialog(parent, zamo::tr("Remove this expense?"),
                                     removeExpenseText(expense), zamo::tr("Remove"),
                                     zamo::tr("Cancel"), ConfirmKind::Destructive);
}

namespace {

// Wraps a form page in a section with its title and bar buttons, and connects what happens when it
// is finished. `answer` is shared with the waiting caller, so it can still be read after the page
// has been deleted.
SectionPage* expenseSection(const ExpenseFormSetup& setup, std::shared_ptr<bool> answer) {
    auto* page = new ExpenseFormPage(setup);
    auto* section = new SectionPage(expenseFormTitle(page->state()), page);
    section->setObjectName(QStringLiteral("expenseFormSection"));
    for (QWidget* action : page->barActions()) section->addBarAction(action);
    QPointer<SectionPage> guard(section);
    // Queued: the page that asks is deleted by the pop, so it must have returned first.
    QObject::connect(
        page, &ExpenseFormPage::done, section,
        [guard, answer] {
            // A queued call can arrive after the section has gone, so the guarded pointer is
            // tested first. The answer is set before the pop, because the pop is what lets the
            // waiting caller go on and read it.
            if (!guard) return;
            *answer = true;
            if (Navigator* nav = Navigator::of(guard)) nav->popPage(guard);
        },
        Qt::QueuedConnection);
    const bool full = setup.fullForm;
    QObject::connect(
        page, &ExpenseFormPage::copyRequested, section,
        [guard, full](const QJsonObject& source) {
            if (!guard) return;
            // The navigator is looked up through the section and kept, as the section can no
            // longer be used for that after the pop. The next page is built before the pop from
            // the same form shape, with the source in the setup's third place, so it opens as a
            // new expense and not as a change of the old one.
            Navigator* nav = Navigator::of(guard);
            if (!nav) return;
            SectionPage* next = expenseSection({full, std::nullopt, source, std::nullopt},
                                               std::make_shared<bool>(false));
            nav->popPage(guard);
            nav->push(next);
        },
        Qt::QueuedConnection);
    return section;
}

}  // namespace

QCoro::Task<bool> openExpenseForm(QWidget* context, bool fullForm,
                                  std::optional<QJsonObject> expense,
                                  std::optional<QString> presetCategory) {
    Navigator* nav = Navigator::of(context);
    // Without a navigator around `context` nothing is opened, and the caller gets the same false
    // as when the user goes back without saving.
    if (!nav) co_return false;
    auto answer = std::make_shared<bool>(false);
    // Built in a statement of its own: GCC 12 destroys a braced temporary made inside an
    // awaited call's arguments twice.
    QWidget* page = expenseSection(
        {fullForm, std::move(expense), std::nullopt, std::move(presetCategory)}, answer);
    // Resumes when the page has left the navigator. The answer is still false unless the page
    // reported `done` on its way out.
    co_await nav->pushAndWait(page);
    co_return *answer;
}

QCoro::Task<bool> openNewExpenseForm(QWidget* context, bool fullForm,
                                     std::optional<QString> presetCategory) {
    co_return co_await openExpenseForm(context, fullForm, std::nullopt, std::move(presetCategory));
}

}  // namespace zamo
