/*
 * Dialogs that each collect an edit and hand it back; none of them sends a request. SettingsDialog
 * builds a shared frame with a title, an empty body and two buttons, and its subclasses fill the
 * body in their constructors. Save ends in accept and Cancel in reject, so a caller tests the
 * result and reads the values through accessors while the dialog still exists. BusinessTypeSheet
 * stands apart: it has no buttons, and a tap on a row is the answer.
 */
#include "core/shell/settings/settings_dialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include "core/catalog/business_types.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/rules/password_rule.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/form_field.h"
#include "core/ui/icons.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/setting_row.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {}  // namespace

SettingsDialog::SettingsDialog(const QString& objectName, const QString& title,
                               const QString& saveText, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(title);
    setMinimumWidth(340);
    setMaximumWidth(480);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(12);
    auto* heading = new ThemeLabel(title, textColor);
    heading->setObjectName(objectName + QStringLiteral("Title"));
    heading->setTextStyle(18, 700);
    heading->setWordWrap(true);
    column->addWidget(heading);
    // The body is added between the heading and the buttons, so whatever a subclass adds later
    // lands there. It exists before a subclass constructor's own code runs, which is why that code
    // can call body() at once.
    body_ = new QVBoxLayout;
    body_->setSpacing(10);
    column->addLayout(body_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(zamo::tr("Cancel"));
    cancel->setObjectName(QStringLiteral("settingsCancel"));
    cancel->setProperty("kind", "text");
    save_ = new QPushButton(saveText);
    save_->setObjectName(QStringLiteral("settingsSave"));
    save_->setProperty("kind", "primary");
    for (QPushButton* b : {cancel, save_}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one
        // would take Enter for itself. With that off, Enter goes to Save, which is made the
        // default below.
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
        b->setAccessibleName(b->text());
        buttons->addWidget(b);
    }
    save_->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, &QDialog::accept);
    column->addLayout(buttons);
}

ShopTextDialog::ShopTextDialog(const QString& label, const QString& value, bool phone,
                               QWidget* parent)
    : SettingsDialog(QStringLiteral("shopTextDialog"), label, zamo::tr("Save"), parent) {
    field_ = formField(QStringLiteral("shopTextField"), label,
                       phone ? QStringLiteral("phone") : QStringLiteral("storefront"));
    field_->setText(value);
    // The hint steers an on-screen keyboard; it does not filter what a hardware keyboard types or
    // what is pasted.
    if (phone) field_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    body()->addWidget(field_);
    connect(field_, &QLineEdit::returnPressed, this, &QDialog::accept);
}

QString ShopTextDialog::text() const {
    return field_->text();
}

TipShareDialog::TipShareDialog(TipShare share, QWidget* parent)
    : SettingsDialog(QStringLiteral("tipShareDialog"), zamo::tr("Shop share of tips"),
                     zamo::tr("Save"), parent),
      share_(share) {
    value_ = themeLabel(QStringLiteral("tipShareValue"), {}, textColor, 32, 800);
    value_->setAlignment(Qt::AlignCenter);
    body()->addWidget(value_);
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setObjectName(QStringLiteral("tipShareSlider"));
    slider_->setAccessibleName(zamo::tr("Shop share of tips"));
    slider_->setRange(0, 10);  // stops of 5 %
    slider_->setPageStep(1);
    slider_->setTickPosition(QSlider::TicksBelow);
    // The slider counts stops, not per cent, so 35 sits at stop 7. The value must be set before
    // the signal is connected: otherwise this call could mark the share as moved, and a stored 80
    // would turn into the slider's 50 without the owner touching it.
    slider_->setValue(share_.slider / 5);
    connect(slider_, &QSlider::valueChanged, this, [this](int stop) {
        share_.slider = stop * 5;
        // The flag stays set once the slider has moved. A stored 37 starts at stop 7 and shows 37,
        // but moving away and back to stop 7 gives 35.
        share_.moved = true;
        render();
    });
    body()->addWidget(slider_);
    staff_ = themeLabel(QStringLiteral("tipShareStaff"), {}, mutedTextColor, 14, 400);
    staff_->setAlignment(Qt::AlignCenter);
    body()->addWidget(staff_);
    render();
}

// Needs both labels and the slider to exist, so the constructor calls it last; after that it runs
// on each slider change. With the slider moved to 40, the labels read 40% for the shop and 60% for
// staff.
void TipShareDialog::render() {
    value_->setText(QString::number(share_.shown()) + QStringLiteral("%"));
    staff_->setText(zamo::tr("{worker} keeps {n}% of every tip.",
                             {{"worker", staffWord()}, {"n", share_.staffShare()}}));
    slider_->setAccessibleDescription(value_->text());
}

BusinessTypeSheet::BusinessTypeSheet(const QString& current, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("businessTypeSheet"));
    setWindowTitle(zamo::tr("Type of business"));
    setMinimumWidth(360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 18, 8, 14);
    auto* heading = themeLabel(QStringLiteral("businessTypeHeading"), zamo::tr("Type of business"),
                               textColor, 18, 800);
    heading->setContentsMargins(16, 0, 16, 8);
    column->addWidget(heading);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const QList<BusinessType> types = businessTypesForPicker();
    for (const BusinessType& type : types) {
        auto* row = new SettingRow(QStringLiteral("type-") + type.key, {},
                                   isAmharic() ? type.nameAm : type.nameEn, localTypeBlurb(type));
        row->setGlyph(iconGlyph(type.icon), QColor::fromRgba(type.color));
        if (type.key == current) {
            auto* check = new IconView(QStringLiteral("check"), accentColor(), 22);
            // Clicks pass through the check mark to the row beneath, so tapping the mark chooses
            // the type like the rest of the row.
            check->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->setTrailing(check);
            row->setAccessibleDescription(
                zamo::joinList({zamo::tr("Current business"), row->subtitle()}));
        }
        // The handler runs long after the loop has ended, so it captures its own copy of the key
        // and not a reference to `type`.
        const QString key = type.key;
        row->setOnTap([this, key] {
            // The key is stored before accept, because the caller reads chosen() once the sheet
            // has closed.
            chosen_ = key;
            accept();
        });
        rows->addWidget(row);
    }
    addSheetList(this, column, list, 90 + 66 * int(types.size()));
}

void BusinessTypeSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), cardColor());
}

// Shows the password hint but does not apply the rule: Save accepts whatever was typed, and
// changeOwnerPassword runs passwordProblem on it before sending.
ChangePasswordDialog::ChangePasswordDialog(QWidget* parent)
    : SettingsDialog(QStringLiteral("changePasswordDialog"), zamo::tr("Change password"),
                     zamo::tr("Save"), parent) {
    current_ = formField(QStringLiteral("currentPassword"), zamo::tr("Current password"),
                         QStringLiteral("lock"), true);
    fresh_ = formField(QStringLiteral("newPassword"), zamo::tr("New password"),
                       QStringLiteral("key"), true);
    body()->addWidget(current_);
    body()->addWidget(fresh_);
    body()->addWidget(
        themeLabel(QStringLiteral("newPasswordHint"), passwordHint(), mutedTextColor, 13, 400));
}

QString ChangePasswordDialog::currentPassword() const {
    return current_->text();
}

QString ChangePasswordDialog::newPassword() const {
    return fresh_->text();
}

DeleteBusinessDialog::DeleteBusinessDialog(const QString& name, QWidget* parent)
    : SettingsDialog(QStringLiteral("deleteBusinessDialog"),
                     zamo::tr("Delete {name}?", {{"name", name}}), zamo::tr("Delete forever"),
                     parent) {
    auto* warning = new IconView(QStringLiteral("warning"), dangerColor(), 36);
    // The body is still empty here; index 0 keeps the icon above the text and the field that
    // follow.
    body()->insertWidget(0, warning, 0, Qt::AlignHCenter);
    // clang-format off
    body()->addWidget(themeLabel(QStringLiteral("deleteBusinessText"), zamo::tr("This deletes the business, all sales, staff, reports and the owner account. It cannot be undone."), textColor, 14, 400));
    // clang-format on
    body()->addSpacing(12);
    password_ = formField(QStringLiteral("deletePassword"), zamo::tr("Owner password"),
                          QStringLiteral("lock"), true);
    body()->addWidget(password_);
    saveButton()->setProperty("kind", "danger");
    // A stray Enter must not delete a business.
    saveButton()->setDefault(false);
}

QString DeleteBusinessDialog::password() const {
    return password_->text();
}

}  // namespace zamo
