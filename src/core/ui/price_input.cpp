/*
 * Restricts a line edit to amounts by giving it a validator that it owns.
 */
#include "core/ui/price_input.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace zamo {

void acceptBirrOnly(QLineEdit* field) {
    // Compiled once for all fields. "1,250.50", ".5" and an empty field pass; "1.234" does not.
    static const QRegularExpression birr(
        QStringLiteral("\\s*[0-9][0-9,]*(\\.[0-9]{0,2})?\\s*|\\s*\\.[0-9]{0,2}\\s*|\\s*"));
    field->setValidator(new QRegularExpressionValidator(birr, field));
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

}  // namespace zamo
