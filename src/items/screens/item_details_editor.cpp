/*
 * Builds the folding details card of the item editor and writes what the user types straight into
 * the ItemSpecs it was given by reference, so there is no separate apply step. The header and the
 * card last as long as the widget, while the body below the header is thrown away and made again
 * by build() when the fold, the department or the list of extra details changes. Typing in a field
 * updates the specs without a rebuild, which keeps the cursor where it is.
 */
#include "items/screens/item_details_editor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

// Ties the field to the string it edits: the lambda keeps a reference to text, so that string must
// stay at the same address for as long as the field can change. The starting text goes in through
// the constructor, before the connection, so creating a field writes nothing back.
QLineEdit* detailField(const QString& name, const QString& label, const QString& hint,
                       QString& text) {
    auto* field = new QLineEdit(text);
    field->setObjectName(name);
    field->setAccessibleName(label);
    field->setPlaceholderText(hint);
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [&text](const QString& t) { text = t; });
    return field;
}

// The cell has no parent yet; it gets one when the caller adds it to a layout.
QWidget* labelled(const QString& label, QWidget* field) {
    auto* cell = new QWidget;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(themeLabel(QString(), label, mutedTextColor, 12, 600));
    column->addWidget(field);
    return cell;
}

}  // namespace

// Keeps a reference to specs, so the owner of the specs must outlive this widget. The opening fold
// state is worked out once here; after that it changes through setOpen().
ItemDetailsEditor::ItemDetailsEditor(ItemSpecs& specs, std::optional<QString> department,
                                     QWidget* parent)
    : QWidget(parent),
      specs_(specs),
      department_(std::move(department)),
      open_(itemSpecsStartOpen(specs)) {
    setObjectName(QStringLiteral("itemDetails"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    header_ = new QToolButton;
    header_->setObjectName(QStringLiteral("itemDetailsHeader"));
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setAutoRaise(true);
    header_->setText(
        zamo::tr("Item details") + QLatin1Char('\n') +
        zamo::tr("Weight or volume, pack, size, colour, flavour. Buyers can search them."));
    header_->setAccessibleName(zamo::tr("Item details"));
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QFont f = header_->font();
    f.setBold(true);
    header_->setFont(f);
    connect(header_, &QToolButton::clicked, this, [this] { setOpen(!open_); });
    column->addWidget(header_);
    body_ = new QWidget;
    column->addWidget(body_);
    layout->addWidget(new AppCard(inner));
    // Runs last because build() swaps out body_ inside the header's layout, so both must already
    // be in place. The empty body_ made above is just the first thing to be replaced.
    build();
}

void ItemDetailsEditor::setOpen(bool open) {
    open_ = open;
    build();
}

// The page calls this on each of its renders, so an unchanged department must return early.
// Otherwise a render would rebuild the body and take the focus from the field being typed in.
void ItemDetailsEditor::setDepartment(std::optional<QString> department) {
    if (department == department_) return;
    department_ = std::move(department);
    build();
}

// Adds an empty pair and lets build() draw a row for it. At the limit it does nothing.
void ItemDetailsEditor::addDetail() {
    if (specs_.extra.size() >= kMaxExtraDetails) return;
    specs_.extra.append(QPair<QString, QString>());
    build();
}

// Later rows move down by one, and the rebuild gives their fields and delete buttons the new
// positions. With three rows, removing 0 turns the old rows 1 and 2 into 0 and 1.
void ItemDetailsEditor::removeDetail(int index) {
    if (index < 0 || index >= specs_.extra.size()) return;
    specs_.extra.removeAt(index);
    build();
}

// Makes a complete new body from specs_ and then puts it in the place of the old one. A closed
// card gets an empty, hidden body, and no text is lost because the specs hold it.
void ItemDetailsEditor::build() {
    header_->setArrowType(open_ ? Qt::UpArrow : Qt::DownArrow);
    auto* fresh = new QWidget;
    fresh->setObjectName(QStringLiteral("itemDetailsBody"));
    auto* column = new QVBoxLayout(fresh);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (open_) {
        auto* amountRow = new QHBoxLayout;
        amountRow->setSpacing(8);
        auto* amount = detailField(QStringLiteral("detailAmount"), zamo::tr("Amount in one piece"),
                                   QStringLiteral("500"), specs_.amount);
        // The hint suggests a number keyboard but does not check the input, so the amount can
        // still hold other text.
        amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        amountRow->addWidget(labelled(zamo::tr("Amount in one piece"), amount), 3);
        auto* unit = new QComboBox;
        unit->setObjectName(QStringLiteral("detailUnit"));
        unit->setAccessibleName(zamo::tr("Unit"));
        unit->addItems(itemUnits());
        // A stored unit outside the list shows as g and is kept until one is picked.
        unit->setCurrentIndex(std::max<int>(0, int(itemUnits().indexOf(specs_.unit))));
        // activated fires for the user's own picks and not for setCurrentIndex, which is why
        // showing a fallback unit leaves the stored one alone.
        connect(unit, &QComboBox::activated, this,
                [this](int index) { specs_.unit = itemUnits().value(index); });
        amountRow->addWidget(labelled(zamo::tr("Unit"), unit), 2);
        column->addLayout(amountRow);
        auto* pack = detailField(QStringLiteral("detailPack"), zamo::tr("How many in the pack"),
                                 zamo::tr("For example 6 (leave empty for one)"), specs_.pack);
        pack->setInputMethodHints(Qt::ImhDigitsOnly);
        column->addWidget(labelled(zamo::tr("How many in the pack"), pack));
        struct Text {
            QString name, label, hint;
            QString* text;
        };
        const Text size{QStringLiteral("detailSize"), zamo::tr("Size"), zamo::tr("M, XL, 42"),
                        &specs_.size};
        const Text color{QStringLiteral("detailColor"), zamo::tr("Colour"), zamo::tr("Black, Red"),
                         &specs_.color};
        const Text material{QStringLiteral("detailMaterial"), zamo::tr("Material"),
                            zamo::tr("Cotton, Leather"), &specs_.material};
        const Text variant{QStringLiteral("detailVariant"), zamo::tr("Flavour, scent or model"),
                           zamo::tr("Vanilla, Mint"), &specs_.variant};
        // The department changes just the order. The same four strings are edited either way, so a
        // change of department keeps what was typed.
        const QList<Text> order = isSizeFirstDepartment(department_)
                                      ? QList<Text>{size, color, material, variant}
                                      : QList<Text>{variant, color, size, material};
        for (const Text& t : order)
            column->addWidget(labelled(t.label, detailField(t.name, t.label, t.hint, *t.text)));
        column->addWidget(themeLabel(QString(), zamo::tr("More details"), textColor, 14, 700));
        // These fields refer to strings inside the extra list. Adding or removing an entry can
        // move them, so a change to the list must be followed by build().
        for (int i = 0; i < specs_.extra.size(); ++i) {
            auto* row = new QHBoxLayout;
            row->setSpacing(6);
            row->addWidget(detailField(QStringLiteral("detailLabel%1").arg(i), zamo::tr("Label"),
                                       zamo::tr("Screen"), specs_.extra[i].first),
                           2);
            row->addWidget(detailField(QStringLiteral("detailValue%1").arg(i), zamo::tr("Value"),
                                       QStringLiteral("6.5″"), specs_.extra[i].second),
                           3);
            auto* remove = new IconButton(QStringLiteral("close"), zamo::tr("Delete"));
            remove->setObjectName(QStringLiteral("detailRemove%1").arg(i));
            remove->setAccessibleName(zamo::tr("Delete"));
            connect(remove, &QAbstractButton::clicked, this, [this, i] { removeDetail(i); });
            row->addWidget(remove);
            column->addLayout(row);
        }
        if (specs_.extra.size() < kMaxExtraDetails) {
            auto* add = styledButton(QStringLiteral("detailAdd"), zamo::tr("Add a detail"), "text");
            setAccentIcon(add, QStringLiteral("add"), 18);
            connect(add, &QPushButton::clicked, this, &ItemDetailsEditor::addDetail);
            column->addWidget(add, 0, Qt::AlignLeft);
        }
    }
    // The header's parent is the inner widget made in the constructor, whose layout is the
    // QVBoxLayout the cast relies on.
    auto* card = static_cast<QVBoxLayout*>(header_->parentWidget()->layout());
    // replaceWidget hands back the old layout item, which the caller must delete; the old widget
    // itself is not deleted with it.
    delete card->replaceWidget(body_, fresh);
    // Deleted later, not at once, because build() can be running inside a click on a button that
    // belongs to this old body.
    body_->deleteLater();
    body_ = fresh;
    body_->setVisible(open_);
}

}  // namespace zamo
