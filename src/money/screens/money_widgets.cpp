/*
 * Small building blocks for forms and dialogs: number fields with a unit, a layout wrapped in a
 * widget, a dialog height fix and a button with a busy state. Both public field functions go
 * through labelledUnitField and differ only in the layout that receives the result.
 */
#include "money/screens/money_widgets.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/theme/theme_controller.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/form_field.h"
#include "core/ui/price_input.h"
#include "core/ui/theme_label.h"

namespace zamo {
namespace {

// Hands back two things: the layout as the result and the input through `field`. The layout has no
// parent yet, so the caller must add it to one of its own. An empty unit adds no label, and the
// field then fills the row.
QVBoxLayout* labelledUnitField(const QString& objectName, const QString& label, const QString& unit,
                               QLineEdit** field) {
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(
        themeLabel(objectName + QStringLiteral("Label"), label, mutedTextColor, 13, 600));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    *field = formField(objectName, label, QString());
    acceptBirrOnly(*field);
    row->addWidget(*field, 1);
    if (!unit.isEmpty())
        row->addWidget(
            themeLabel(objectName + QStringLiteral("Unit"), unit, mutedTextColor, 14, 600));
    column->addLayout(row);
    return column;
}

}  // namespace

QLineEdit* unitField(QVBoxLayout* column, const QString& objectName, const QString& label,
                     const QString& unit) {
    QLineEdit* field = nullptr;
    column->addLayout(labelledUnitField(objectName, label, unit, &field));
    return field;
}

QLineEdit* unitFieldIn(QHBoxLayout* row, int stretch, const QString& objectName,
                       const QString& label, const QString& unit) {
    QLineEdit* field = nullptr;
    row->addLayout(labelledUnitField(objectName, label, unit, &field), stretch);
    return field;
}

// The layout must not belong to another widget or layout yet, or Qt refuses to install it. The new
// widget has no parent until the caller places it.
QWidget* widgetOf(QLayout* layout) {
    auto* w = new QWidget;
    layout->setContentsMargins(0, 0, 0, 0);
    w->setLayout(layout);
    return w;
}

void fitDialogHeight(QWidget* dialog) {
    QLayout* layout = dialog->layout();
    if (!layout) return;
    // The sheet's column sits in a scroll area, whose layouts settle in posted requests: settled
    // now, the sheet is measured and drawn as it is.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    layout->activate();
    // An unshown dialog can still be narrower than its minimum; measuring at that width would
    // count too many wrapped lines. The dialog only grows: at 400 high it goes to 460 if needed,
    // but stays at 400 when 380 would do.
    const int needed =
        layout->totalHeightForWidth(std::max(dialog->width(), dialog->minimumWidth()));
    if (needed > dialog->height()) dialog->resize(dialog->width(), needed);
}

BusyButton::BusyButton(const QString& objectName, const QString& text, QWidget* parent)
    : QPushButton(text, parent), text_(text), spinner_(new BusySpinner(20, this)) {
    setObjectName(objectName);
    setAccessibleName(text);
    setProperty("kind", "primary");
    setMinimumHeight(44);
    spinner_->hide();
}

// Going idle restores the text given at construction and enables the button, whatever was set from
// outside in between. The accessible name isn't touched, so the button keeps its name while its
// text is empty.
void BusyButton::setBusy(bool busy) {
    busy_ = busy;
    setEnabled(!busy);
    setText(busy ? QString() : text_);
    spinner_->setVisible(busy);
}

void BusyButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    // The spinner is in no layout, so it is centred by hand, even while hidden, to be in place
    // when shown. A ring 20 wide in a button 200 wide lies at x = 90.
    spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
}

}  // namespace zamo
