#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

namespace zamo {

// The line icons of the home shell, its tabs and its tiles, drawn from small
// vector outlines in any colour: "inbox", "storefront", "bell", "logout", ...
// An unknown name draws nothing.
bool hasHomeIcon(const QString& name);
void paintHomeIcon(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color);
QPixmap homeIconPixmap(const QString& name, const QColor& color, int size,
                       qreal devicePixelRatio = 1.0);
QIcon homeIcon(const QString& name, const QColor& color, int size = 24);

}  // namespace zamo
