/*
 * Draws a whole list of credit rows in one widget, without a child widget per row. setRows fixes
 * the height from the row count, and rowRect gives the geometry that painting and mouse hits
 * share. Mouse and keyboard both end in press, which reports the row's record through activated().
 * current_ is the row the keyboard is on, or -1 for none.
 */
#include "customers/screens/credit/credit_rows.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/theme/theme_controller.h"
#include "core/ui/icons.h"
#include "core/ui/initials_avatar.h"

namespace zamo {
namespace {

constexpr int kRowHeight = 64;
constexpr int kGap = 8;

QFont fontOf(int px, int weight, bool struck = false) {
    QFont f;
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    f.setStrikeOut(struck);
    return f;
}

// Lets a row leave a colour unset and get the theme's text colour at paint time.
QColor orText(const QColor& colour) {
    return colour.isValid() ? colour : textColor();
}

}  // namespace

CreditRowList::CreditRowList(const QString& objectName, const QString& accessibleName,
                             QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CreditRowList::setRows(QList<CreditRow> rows) {
    rows_ = std::move(rows);
    // The old position may not exist among the new rows, so the keyboard starts afresh.
    current_ = -1;
    // The gap is counted after the last row too: 3 rows give 3 × 72 = 216 pixels.
    setFixedHeight(std::max(0, int(rows_.size()) * (kRowHeight + kGap)));
    updateGeometry();
    update();
}

QRect CreditRowList::rowRect(int index) const {
    if (index < 0 || index >= rows_.size()) return {};
    return QRect(0, index * (kRowHeight + kGap), width(), kRowHeight);
}

QSize CreditRowList::sizeHint() const {
    return {360, int(rows_.size()) * (kRowHeight + kGap)};
}

void CreditRowList::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Skips rows above the area to repaint: a top of 150 gives 150 / 72 = 2, and row 2 begins at
    // 144. The break below ends the loop past its bottom.
    const int first = std::max(0, event->rect().top() / (kRowHeight + kGap));
    for (int i = first; i < rows_.size(); ++i) {
        const QRect r = rowRect(i);
        if (r.top() > event->rect().bottom()) break;
        const CreditRow& row = rows_.at(i);
        p.setPen(hasFocus() && i == current_ ? QPen(accentColor(), 2) : QPen(lineColor(), 1));
        p.setBrush(cardColor());
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

        const QRectF badge(r.left() + 12, r.top() + (kRowHeight - 44) / 2.0, 44, 44);
        if (row.lead == CreditRow::Lead::Initials) {
            paintLetterCircle(p, badge, initialsOf(row.title), 0.7, row.leadColor,
                              colorWithOpacity(row.leadColor, 0.14));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(colorWithOpacity(row.leadColor, 0.14));
            p.drawEllipse(badge);
            paintIcon(p, badge.adjusted(12, 12, -12, -12),
                      row.lead == CreditRow::Lead::Take ? QStringLiteral("bag")
                                                        : QStringLiteral("banknotes"),
                      row.leadColor);
        }

        const int left = int(badge.right()) + 12;
        p.setFont(fontOf(16, 800, row.struck));
        // Measured after the amount's font is set, since the title's room depends on it.
        const int amountWidth = p.fontMetrics().horizontalAdvance(row.amount) + 8;
        p.setPen(orText(row.amountColor));
        p.drawText(QRect(r.right() - 12 - amountWidth, r.top(), amountWidth, r.height()),
                   Qt::AlignRight | Qt::AlignVCenter, row.amount);
        // The title and subtitle get what the amount leaves. In a list 360 wide with an amount
        // width of 88, that is 359 - 12 - 88 - 68 - 8 = 183 pixels; longer text is elided.
        const int width = r.right() - 12 - amountWidth - left - 8;
        p.setFont(fontOf(15, 700, row.struck));
        p.setPen(orText(row.titleColor));
        p.drawText(QRect(left, r.top() + 11, width, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(row.title, Qt::ElideRight, width));
        p.setFont(fontOf(13, 500));
        p.setPen(row.subtitleColor.isValid() ? row.subtitleColor : mutedTextColor());
        p.drawText(QRect(left, r.top() + 34, width, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(row.subtitle, Qt::ElideRight, width));
    }
}

void CreditRowList::press(int index) {
    // Also covers Enter with no current row, where the index is -1.
    if (index < 0 || index >= rows_.size() || !rows_.at(index).enabled) return;
    current_ = index;
    update();
    Q_EMIT activated(rows_.at(index).record);
}

void CreditRowList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int y = event->position().toPoint().y();
    const int index = y / (kRowHeight + kGap);
    // The division counts the gap as part of the row above it, so the rectangle is checked too: y
    // = 70 gives index 0, but row 0 ends at 63 and nothing is pressed.
    if (rowRect(index).contains(event->position().toPoint())) press(index);
}

void CreditRowList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Down:
            // From -1 the first Down selects row 0; at the last row it stays put.
            if (current_ + 1 < rows_.size()) ++current_;
            update();
            return;
        case Qt::Key_Up:
            if (current_ > 0) --current_;
            update();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            press(current_);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace zamo
