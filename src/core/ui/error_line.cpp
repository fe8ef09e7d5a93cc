/*
 * Builds a word-wrapped label that starts hidden, its error colour fixed when it is made, then
 * sets its text and visibility together, hiding it for both nullopt and an empty string.
 */
#include "core/ui/error_line.h"

#include <QLabel>

#include "core/theme/theme_controller.h"

namespace zamo {

QLabel* errorLine(const QString& objectName, QWidget* parent) {
    auto* line = new QLabel(parent);
    line->setObjectName(objectName);
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(errorColor().name()));
    line->hide();
    return line;
}

void setErrorLine(QLabel* line, const std::optional<QString>& text) {
    line->setText(text.value_or(QString()));
    line->setVisible(text.has_value() && !text->isEmpty());
}

}  // namespace zamo
