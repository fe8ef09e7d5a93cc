#pragma once

#include <QRect>

class QWidget;

namespace zamo {

// Where a widget stands on screen now; taken before a push hides its page.
QRect globalRectOf(const QWidget* widget);

// Flies a picture of `to` from `fromGlobal` to where `to` stands, during the page
// transition, so that a photo seems to travel from a list into the page it opened.
// `to` keeps its place but stays hidden until the picture lands. Nothing happens
// while page transitions are off or when `to` is gone before its first layout.
void flySharedElement(const QRect& fromGlobal, QWidget* to);

}  // namespace zamo
