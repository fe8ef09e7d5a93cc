/*
 * Builds the form that edits the part of the booking link after "/b/". The text is not checked
 * here: Save accepts the dialog, and whoever opened it reads the field through typed().
 */
#include "customers/screens/booking_link/link_name_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/theme_label.h"

namespace zamo {

LinkNameDialog::LinkNameDialog(const QString& slug, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("linkNameDialog"));
    QVBoxLayout* column =
        dialogColumn(this, QStringLiteral("linkNameTitle"), zamo::tr("Link name"));
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* prefix = themeLabel(QStringLiteral("linkNamePrefix"), QStringLiteral("/b/"),
                              mutedTextColor, 15, 600);
    prefix->setWordWrap(false);
    markDecorative(prefix);
    row->addWidget(prefix);
    field_ = new QLineEdit(slug);
    field_->setObjectName(QStringLiteral("linkNameField"));
    field_->setAccessibleName(zamo::tr("Link name"));
    row->addWidget(field_, 1);
    column->addLayout(row);
    column->addWidget(themeLabel(
        QStringLiteral("linkNameHint"),
        zamo::tr(
            "Small English letters, numbers and - only. Old printed QR codes stop working if you change it."),
        mutedTextColor, 12, 400));
    const DialogAnswers answers =
        dialogAnswers(this, column, QStringLiteral("linkName"), zamo::tr("Save"));
    connect(answers.confirm, &QPushButton::clicked, this, &QDialog::accept);
    setFocusProxy(field_);
    // A zero timer asks for focus once the event loop runs again, after construction is over. With
    // the field as context object, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, field_, [field = field_] { field->setFocus(); });
}

// Returns the text exactly as entered, untrimmed and with its case kept: "My-Shop " comes back
// with both capitals and the trailing space.
QString LinkNameDialog::typed() const {
    return field_->text();
}

}  // namespace zamo
