/*
 * Keeps the measured height for each width asked, valid for one text and one look. A differing
 * text empties the store at the next question, a changed look as soon as its event arrives.
 */
#include "core/ui/wrapped_label.h"

#include <QEvent>

namespace zamo {

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
}

int WrappedLabel::heightForWidth(int width) const {
    // setText is not virtual: a changed text is noticed here instead.
    if (text() != measuredText_) {
        heights_.clear();
        measuredText_ = text();
    }
    const auto known = heights_.constFind(width);
    if (known != heights_.constEnd()) return *known;
    const int height = QLabel::heightForWidth(width);
    heights_.insert(width, height);
    return height;
}

void WrappedLabel::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::ContentsRectChange:
            // Emptied before QLabel handles the event, so a height asked for meanwhile is measured
            // anew.
            heights_.clear();
            break;
        default:
            break;
    }
    QLabel::changeEvent(event);
}

}  // namespace zamo
