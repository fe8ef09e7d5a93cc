/*
 * Stacks the two hidden fields and the hint, and leaves judging the pair to newPasswordProblem.
 */
#include "core/ui/new_password_fields.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/rules/password_rule.h"
#include "core/theme/theme_controller.h"
#include "core/ui/form_field.h"
#include "core/ui/theme_label.h"

namespace zamo {

NewPasswordFields::NewPasswordFields(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name + QStringLiteral("Fields"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    password_ = formField(name, zamo::tr("New password"), QStringLiteral("lock"), true);
    again_ = formField(name + QStringLiteral("Again"), zamo::tr("New password again"),
                       QStringLiteral("lock"), true);
    column->addWidget(password_);
    column->addWidget(again_);
    column->addWidget(
        themeLabel(name + QStringLiteral("Hint"), passwordHint(), mutedTextColor, 13, 400));
}

// The first field as typed, whether or not the pair passes, so problem() has to be asked first.
QString NewPasswordFields::password() const {
    return password_->text();
}

// Both fields are read afresh on each call; nothing is remembered between calls, so an answer
// holds only until the next keystroke.
std::optional<QString> NewPasswordFields::problem() const {
    return newPasswordProblem(password_->text(), again_->text());
}

}  // namespace zamo
