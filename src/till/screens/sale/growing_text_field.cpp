/*
 * Keeps a plain text editor exactly as tall as its wrapped text, between one line and maxLines_,
 * and can turn Enter into a signal. The height is worked out again after each text change and each
 * resize, since a new width wraps the text differently.
 */
#include "till/screens/sale/growing_text_field.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

namespace zamo {

GrowingTextField::GrowingTextField(const QString& objectName, const QString& label, int maxLines,
                                   bool submitOnEnter, QWidget* parent)
    : QPlainTextEdit(parent), maxLines_(maxLines), submitOnEnter_(submitOnEnter) {
    setObjectName(objectName);
    setPlaceholderText(label);
    setAccessibleName(label);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextField::fitHeight);
    fitHeight();
}

void GrowingTextField::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Covers the main and the keypad Enter; returning without the base call keeps the line break
    // out of the text.
    if (enter && submitOnEnter_ && !(event->modifiers() & Qt::ShiftModifier)) {
        Q_EMIT submitted();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void GrowingTextField::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    fitHeight();
}

void GrowingTextField::fitHeight() {
    // Lines as laid out at the current width, wrapped ones included.
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    // Beyond maxLines_ the height stops growing and the vertical scroll bar takes over.
    lines = std::clamp(lines, 1, maxLines_);
    const int lineHeight = fontMetrics().lineSpacing();
    const QMargins m = contentsMargins();
    // With 18 px lines, a document margin of 4 and contents margins of 1, three lines give 54 + 8
    // + 2 + 12 = 76; one line gives 40, raised to 48.
    const int height =
        lines * lineHeight + int(document()->documentMargin() * 2) + m.top() + m.bottom() + 12;
    setFixedHeight(std::max(48, height));
}

}  // namespace zamo
