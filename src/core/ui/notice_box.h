#pragma once

#include <QString>

class QFrame;
class QWidget;

namespace zamo {

// A rounded box tinted with the accent colour: an icon at the top left and `text` beside it.
QFrame* noticeBox(const QString& objectName, const QString& icon, QWidget* text);

}  // namespace zamo
