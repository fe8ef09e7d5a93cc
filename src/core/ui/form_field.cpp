/*
 * Builds the app's one-line inputs, captions them and toggles their warm look; the field builders
 * hand back plain QLineEdits, so captioned and markFieldWarm can be applied afterwards.
 */
#include "core/ui/form_field.h"

#include <QAction>
#include <QLineEdit>

#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"

namespace zamo {

QLineEdit* formField(const QString& objectName, const QString& label, const QString& icon,
                     bool secret, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setMinimumHeight(48);
    if (!icon.isEmpty()) {
        // Qualified because the parameter icon hides the function of that name.
        QAction* action =
            field->addAction(zamo::icon(icon, mutedTextColor(), 20), QLineEdit::LeadingPosition);
        markFieldIconDecorative(field, action);
    }
    if (secret) {
        field->setEchoMode(QLineEdit::Password);
        // Nothing typed here is offered to other programs or kept by the input method.
        field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                   Qt::ImhNoPredictiveText);
    }
    return field;
}

}  // namespace zamo

#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/theme_label.h"

namespace zamo {

QLineEdit* hintField(const QString& objectName, const QString& hint) {
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    field->setMinimumHeight(48);
    return field;
}

void markFieldWarm(QLineEdit* field, bool warm) {
    // Skips the restyle when nothing changes; an unset property reads as false.
    if (field->property("warm").toBool() == warm) return;
    field->setProperty("warm", warm);
    // A style sheet rule that tests a property is not matched again when the property changes, so
    // the field is unpolished and polished to apply it.
    field->style()->unpolish(field);
    field->style()->polish(field);
}

QWidget* captioned(const QString& caption, QWidget* field) {
    auto* box = new QWidget;
    // Names derive from the field's object name, so that must be set first: price gives priceBox
    // and priceCaption.
    box->setObjectName(field->objectName() + QStringLiteral("Box"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* label = themeLabel(field->objectName() + QStringLiteral("Caption"), caption,
                             mutedTextColor, 13, 600);
    label->setBuddy(field);
    column->addWidget(label);
    // Adding the field to the layout reparents it to box, which then owns it.
    column->addWidget(field);
    field->setAccessibleName(caption);
    return box;
}

}  // namespace zamo
