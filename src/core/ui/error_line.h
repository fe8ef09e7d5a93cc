#pragma once

#include <QString>
#include <optional>

class QLabel;
class QWidget;

namespace zamo {

// A label in the error colour for the line under a form; hidden while empty.
QLabel* errorLine(const QString& objectName, QWidget* parent = nullptr);
void setErrorLine(QLabel* line, const std::optional<QString>& text);

}  // namespace zamo
