/*
 * Shows an item's choices as cards inside the item editor, edits them in a dialog, and turns the
 * item into several sibling items with their own prices. The choices live in the host's
 * editorState().options: render() parses them from there, and editItemChoice() writes them back
 * there without any request. makeItemVariants() does talk to the server: it makes sure the item
 * exists, collects labels and prices, posts them and hands the returned item to the host. Both
 * dialogs are awaited, so the panel and the dialog are checked before either is used again.
 */
#include "items/screens/item_choices_panel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/app_card.h"
#include "core/ui/app_fonts.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/flow_row.h"
#include "core/ui/form_field.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/price_input.h"
#include "core/ui/save_shortcut.h"
#include "core/ui/tag_chip.h"
#include "core/ui/theme_label.h"
#include "items/item_choices.h"
#include "items/item_record.h"
#include "items/screens/item_editor_panels.h"

namespace zamo {

namespace {

constexpr int kMaxChoiceName = 30;

QLabel* note(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

}  // namespace

ItemChoicesPanel::ItemChoicesPanel(ItemEditorHost& host, QWidget* parent)
    : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("itemChoicesPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(zamo::tr("Choices"), this);
    title->setFont(pixelFont(title->font(), 15, 700));
    head->addWidget(title, 1);
    QPushButton* add = styledButton(QStringLiteral("itemChoiceAdd"), zamo::tr("Add"), "text", this);
    setAccentIcon(add, QStringLiteral("add"), 18);
    // No position means a new choice; the cards pass their index instead.
    connect(add, &QPushButton::clicked, this, [this] { editItemChoice(std::nullopt); });
    head->addWidget(add);
    column->addLayout(head);
    cards_ = new QVBoxLayout;
    column->addLayout(cards_);
    variants_ =
        styledButton(QStringLiteral("itemVariants"),
                     zamo::tr("Other sizes, colours or kinds (own price)"), "secondary", this);
    setAccentIcon(variants_, QStringLiteral("apps"), 18);
    connect(variants_, &QPushButton::clicked, this, [this] { makeItemVariants(); });
    column->addWidget(variants_);
    // Needs cards_ and variants_, so it comes after both are made.
    render();
}

void ItemChoicesPanel::render() {
    while (QLayoutItem* old = cards_->takeAt(0)) {
        // The layout items are deleted at once, but the widgets only when control is back in the
        // event loop, so a card is not destroyed under a handler that is still running.
        if (QWidget* w = old->widget()) w->deleteLater();
        delete old;
    }
    const QList<ItemChoice> choices = choicesOf(host_.editorState().options);
    if (choices.isEmpty())
        cards_->addWidget(
            note(zamo::tr("For clothes, shoes or flavours: the customer picks one, like Size M."),
                 QStringLiteral("itemChoicesNote"), this));
    for (int i = 0; i < choices.size(); ++i) {
        auto* body = new QWidget;
        auto* line = new QHBoxLayout(body);
        line->setContentsMargins(0, 0, 0, 0);
        auto* texts = new QVBoxLayout;
        auto* name = new QLabel(choices[i].name, body);
        name->setFont(pixelFont(name->font(), 15, 700));
        texts->addWidget(name);
        auto* values = new QWidget(body);
        auto* flow = new FlowRow(values, 6);
        for (const QString& value : choices[i].values)
            flow->addWidget(new TagChip(value, mutedTextColor(), {}, false, values));
        texts->addWidget(values);
        line->addLayout(texts, 1);
        line->addWidget(
            new IconView(QStringLiteral("edit"), mutedTextColor(), 18, 0, Qt::transparent, body));
        auto* card = new AppCard(body);
        card->setObjectName(QStringLiteral("itemChoice%1").arg(i));
        card->setAccessibleName(zamo::labelled(choices[i].name, zamo::joinList(choices[i].values)));
        // The card remembers only its index in the parsed list. That stays right as long as the
        // cards are rebuilt after a change to the options, as editItemChoice() does.
        card->setOnTap([this, i] { editItemChoice(i); });
        cards_->addWidget(card);
    }
    // The busy flag is read only while drawing, so the button follows it at the next render().
    variants_->setEnabled(!host_.editorState().busy);
}

QCoro::Task<> ItemChoicesPanel::editItemChoice(std::optional<int> position) {
    QPointer self(this);
    // A working copy: the host's options change only when the copy is written back at the end, so
    // leaving early discards everything.
    QList<ItemChoice> choices = choicesOf(host_.editorState().options);
    // A missing position, or one past the end, starts from a blank choice.
    const ItemChoice current =
        position && *position < choices.size() ? choices[*position] : ItemChoice{};
    QPointer<QDialog> dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("itemChoiceDialog"));
    dialog->setMinimumWidth(380);
    QVBoxLayout* column =
        dialogColumn(dialog, QStringLiteral("itemChoiceTitle"),
                     position ? zamo::tr("Edit choice") : zamo::tr("Add a choice"));
    QLineEdit* name = formField(QStringLiteral("itemChoiceName"), zamo::tr("Name"), QString());
    name->setPlaceholderText(zamo::tr("Size, Colour, Flavour…"));
    name->setMaxLength(kMaxChoiceName);
    name->setText(current.name);
    column->addWidget(name);
    QLineEdit* values = formField(QStringLiteral("itemChoiceValues"),
                                  zamo::tr("Choices, separated by commas"), QString());
    values->setPlaceholderText(QStringLiteral("S, M, L, XL"));
    values->setText(zamo::joinList(current.values));
    column->addWidget(values);
    // Lives in the coroutine's frame, which is kept while the dialog is awaited, so the button's
    // lambda may hold a reference to it.
    bool deleted = false;
    if (position) {
        QPushButton* remove =
            styledButton(QStringLiteral("itemChoiceDelete"), zamo::tr("Delete"), "text", dialog);
        connect(remove, &QPushButton::clicked, dialog, [&deleted, dialog] {
            deleted = true;
            // Closes the dialog with the same answer as Cancel, so deleted is the only thing that
            // tells the two apart.
            dialog->reject();
        });
        column->addWidget(remove, 0, Qt::AlignLeft);
    }
    const DialogAnswers answers =
        dialogAnswers(dialog, column, QStringLiteral("itemChoice"), zamo::tr("Save"));
    saveWithCtrlS(dialog, answers.confirm);
    connect(answers.confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    if (!position) name->setFocus();
    const int answer = co_await openAndWait(dialog);
    if (!self || !dialog) co_return;
    // The fields belong to the dialog, so their texts are copied out before it is handed over for
    // deletion.
    const QString typedName = name->text();
    const QString typedValues = values->text();
    dialog->deleteLater();
    // Delete takes the choice out at once, without a question.
    if (deleted && position) {
        choices.removeAt(*position);
    } else if (answer != QDialog::Accepted ||
               !zamo::editItemChoice(choices, position, typedName, typedValues)) {
        co_return;
    }
    // Stored before the redraws, since render() reads the choices from here.
    host_.editorState().options = optionsOf(choices);
    render();
    host_.redrawEditor();
}

QCoro::Task<> ItemChoicesPanel::makeItemVariants() {
    QPointer self(this);
    // A new item is created first, so the siblings have an item to copy.
    const bool exists = co_await host_.createItemFromEditor();
    if (!self || !exists) co_return;
    // Read after the creation above, because an item that was new has no id until then.
    const std::optional<qint64> id = editedItemId(host_.editorState());
    if (!id) co_return;

    QPointer<QDialog> dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("itemVariantsDialog"));
    dialog->setMinimumWidth(480);
    QVBoxLayout* column = dialogColumn(dialog, QStringLiteral("itemVariantsTitle"),
                                       zamo::tr("Other sizes, colours or kinds"));
    column->addWidget(note(
        zamo::tr(
            "Each one becomes its own item with its own price, with this description, photos and details."),
        QStringLiteral("itemVariantsNote"), dialog));
    // Under a caption: the example hint would otherwise take the label's place.
    QLineEdit* thisLabel =
        hintField(QStringLiteral("itemVariantsThis"), zamo::tr("e.g. 0.5 L, Red, Small"));
    column->addWidget(captioned(zamo::tr("This one is (optional)"), thisLabel));
    auto* rowsBox = new QVBoxLayout;
    column->addLayout(rowsBox);
    // Holds plain pointers to fields owned by the dialog, in the order of the rows on screen. They
    // may be read only while the dialog is alive.
    QList<QPair<QLineEdit*, QLineEdit*>> rows;
    QPushButton* another = styledButton(QStringLiteral("itemVariantsAnother"),
                                        zamo::tr("Add another"), "text", dialog);
    setAccentIcon(another, QStringLiteral("add"), 18);
    // Captures rows by reference, so the copy kept by the button's connection adds to the same
    // list as the direct call below. The list sits in the coroutine's frame and lasts through the
    // wait.
    const auto addRow = [&rows, rowsBox, dialog, another] {
        auto* line = new QHBoxLayout;
        // Taken before the row is appended, so names count from 0: the first row has
        // itemVariantLabel0 and itemVariantPrice0, the second ends in 1.
        const int n = int(rows.size());
        QLineEdit* label = formField(QStringLiteral("itemVariantLabel%1").arg(n),
                                     zamo::tr("Size, colour or kind"), QString(), false, dialog);
        QLineEdit* price = formField(QStringLiteral("itemVariantPrice%1").arg(n), zamo::tr("Price"),
                                     QString(), false, dialog);
        acceptBirrOnly(price);
        line->addWidget(label, 3);
        line->addWidget(price, 2);
        line->addWidget(themeLabel(QString(), zamo::tr("Birr"), mutedTextColor, 14, 400));
        rowsBox->addLayout(line);
        rows.append(qMakePair(label, price));
        // The button disappears with the row that brings the count to kMaxVariantRows, which is
        // what keeps the list within that limit.
        another->setVisible(rows.size() < kMaxVariantRows);
    };
    // The dialog opens with one empty row, so there is something to fill in without pressing the
    // button.
    addRow();
    connect(another, &QPushButton::clicked, dialog, addRow);
    column->addWidget(another, 0, Qt::AlignLeft);
    const DialogAnswers answers =
        dialogAnswers(dialog, column, QStringLiteral("itemVariants"), zamo::tr("Make them"));
    connect(answers.confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    const int answer = co_await openAndWait(dialog);
    // If the dialog is gone, the pointers in rows and thisLabel are gone too, so this comes before
    // any text is read.
    if (!self || !dialog) co_return;
    QList<VariantRow> typed;
    for (const auto& row : rows) typed.append(VariantRow{row.first->text(), row.second->text()});
    const QString thisOne = thisLabel->text();
    dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return;
    const std::optional<QJsonObject> body = variantsBody(thisOne, typed);
    // When no body can be built from the typed rows, nothing is sent and the editor never becomes
    // busy.
    if (!body) co_return;

    host_.setEditorBusy(true);
    try {
        const QJsonValue reply =
            co_await api().apiPost(QStringLiteral("/store/items/%1/variants").arg(*id), *body);
        // host_ is reached through the panel, so when the panel is gone the busy flag is not
        // touched either.
        if (!self) co_return;
        const QJsonObject answerObject = reply.toObject();
        const ItemRecord item = answerObject.value(QStringLiteral("item")).toObject();
        // The name is taken from the server's item and put in both the state and the visible
        // field, so the two agree. An editor page without that field is passed over.
        host_.editorState().nameText = itemName(item);
        if (auto* field = host_.editorPage()->findChild<QLineEdit*>(QStringLiteral("itemName")))
            field->setText(itemName(item));
        host_.setWorkingItem(item);
        showMessageBar(
            window(),
            variantsMadeMessage(answerObject.value(QStringLiteral("created")).toArray().size(),
                                answerObject.value(QStringLiteral("already")).toArray().size()));
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    // Reached after success and after a reported error alike, so a failed request does not leave
    // the editor busy.
    if (self) host_.setEditorBusy(false);
}

}  // namespace zamo
