/*
 * Draws expenses in three shapes: a category badge, a checkable category tile and a full expense
 * row. The free functions paint into a caller's QPainter and restore its state before returning,
 * so a list can call them repeatedly between its own drawing. ExpenseRowButton fills a card and
 * then hands over to paintExpenseRow, and expenseRow wraps that button around a callback. Texts
 * and colours are worked out anew at each paint from the stored JSON or key, so no cached layout
 * has to be kept in step.
 */
#include "money/screens/expenses/expense_widgets.h"

#include <QPainter>
#include <QPainterPath>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/text_joins.h"
#include "core/theme/status_colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "core/ui/icons.h"
#include "money/expenses/expense_categories.h"
#include "money/expenses/expenses_month.h"

namespace zamo {
namespace {

QFont fontOf(int px, int weight) {
    QFont f;
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    return f;
}

}  // namespace

void paintCategoryBadge(QPainter& p, const QRect& box, const QString& category) {
    // The colour is asked for with the key of the entry the lookup returned, not with the raw
    // argument, so colour and icon come from the same entry even for a category the lookup maps
    // elsewhere.
    const QColor colour = expenseCategoryColor(expenseCategoryByKey(category).key);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colorWithOpacity(colour, 0.14));
    p.drawRoundedRect(box, 10, 10);
    // The icon scales with the badge in whole pixels: a 42 px box gets 42 * 11 / 21 = 22, a 40 px
    // box gets 20.
    const int icon = box.width() * 11 / 21;
    paintIcon(p,
              QRectF(box.center().x() - icon / 2.0 + 0.5, box.center().y() - icon / 2.0 + 0.5, icon,
                     icon),
              QString::fromLatin1(expenseCategoryByKey(category).icon), colour);
    p.restore();
}

CategoryTile::CategoryTile(const QString& key, QWidget* parent)
    : QAbstractButton(parent), key_(key) {
    setObjectName(QStringLiteral("expenseCategory_") + key);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const QString label = expenseCategoryLabel(expenseCategoryByKey(key));
    setText(label);
    setAccessibleName(label);
    // Inside a constructor the virtual call resolves to this class's sizeHint(), so the tile is
    // fixed at 96 by 88 even if a subclass overrides it.
    setFixedSize(sizeHint());
}

void CategoryTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = expenseCategoryColor(key_);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (isChecked()) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
    } else {
        p.setPen(QPen(hasFocus() ? accentColor() : lineColor(), hasFocus() ? 2 : 1));
        p.setBrush(cardColor());
    }
    p.drawRoundedRect(box, 14, 14);
    const QColor ink = isChecked() ? QColor(Qt::white) : colour;
    paintIcon(p, QRectF(width() / 2.0 - 14, 10, 28, 28),
              QString::fromLatin1(expenseCategoryByKey(key_).icon), ink);
    p.setPen(isChecked() ? QColor(Qt::white) : textColor());
    p.setFont(fontOf(12, 700));
    // At 96 by 88 the label gets 84 by 42 px, starting below the icon, which ends at y 38.
    const QRect textBox(6, 42, width() - 12, height() - 46);
    // The label may wrap onto two lines, so it is elided against twice the box width less 8 px of
    // slack for the wrap: 84 * 2 - 8 = 160 px.
    const QString shown =
        p.fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width() * 2 - 8);
    p.drawText(textBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, shown);
    // A chosen tile is painted without an outline, so focus needs this separate ring inside the
    // filled shape.
    if (hasFocus() && isChecked()) {
        p.setPen(QPen(textColor(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(2, 2, -2, -2), 12, 12);
    }
}

// Lays the row out from both ends: the badge at the left, then the amount column measured from its
// texts, and the title and subtitle get the width left between them.
void paintExpenseRow(QPainter& p, const QRect& rect, const QJsonObject& expense, bool focused) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (focused) {
        p.setPen(QPen(accentColor(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 12, 12);
    }
    const QRect badge(rect.left() + 10, rect.center().y() - 21, 42, 42);
    paintCategoryBadge(p, badge, textOf(expense, QStringLiteral("category")));

    const QString amount = formatSantim(intOf(expense, QStringLiteral("amount_santim")));
    const QString paid = paidWithLabel(textOf(expense, QStringLiteral("paid_with")));
    p.setFont(fontOf(15, 800));
    const int amountWidth = p.fontMetrics().horizontalAdvance(amount);
    p.setFont(fontOf(12, 500));
    // The 40 px beside the payment text hold two 14 px icons, each placed 18 px further left,
    // which takes 36. They are reserved even when the repeat icon is absent.
    const int rightWidth = std::max(amountWidth, p.fontMetrics().horizontalAdvance(paid) + 40);
    const QRect right(rect.right() - 10 - rightWidth, rect.top() + 8, rightWidth,
                      rect.height() - 16);

    p.setPen(textColor());
    p.setFont(fontOf(15, 800));
    p.drawText(right, Qt::AlignRight | Qt::AlignTop, amount);
    p.setFont(fontOf(12, 500));
    p.setPen(mutedTextColor());
    const int textWidth = p.fontMetrics().horizontalAdvance(paid);
    const QRect paidBox(right.right() - textWidth, right.bottom() - 16, textWidth, 16);
    p.drawText(paidBox, Qt::AlignRight | Qt::AlignVCenter, paid);
    int iconAt = paidBox.left() - 18;
    paintIcon(p, QRectF(iconAt, paidBox.top() + 1, 14, 14),
              paidWithIcon(textOf(expense, QStringLiteral("paid_with"))), mutedTextColor());
    // A missing or non-boolean field counts as not repeating.
    if (expense.value(QStringLiteral("repeat_active")).toBool(false))
        paintIcon(p, QRectF(iconAt - 18, paidBox.top() + 1, 14, 14), QStringLiteral("repeat"),
                  accentColor());

    const int left = badge.right() + 12;
    // With a 320 px wide row at x 0 and a 100 px amount column, the texts start at 63 and the
    // column at 209, which leaves 209 - 10 - 63 = 136 px before eliding.
    const QRect texts(left, rect.top() + 10, right.left() - 10 - left, rect.height() - 20);
    p.setPen(textColor());
    p.setFont(fontOf(15, 700));
    p.drawText(QRect(texts.left(), texts.top(), texts.width(), 22),
               Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(expenseTitle(expense), Qt::ElideRight, texts.width()));
    p.setPen(mutedTextColor());
    p.setFont(fontOf(12, 500));
    p.drawText(QRect(texts.left(), texts.top() + 24, texts.width(), 18),
               Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(expenseSubtitle(expense), Qt::ElideRight, texts.width()));
    p.restore();
}

ExpenseRowButton::ExpenseRowButton(const QJsonObject& expense, QWidget* parent)
    : QAbstractButton(parent), expense_(expense) {
    setObjectName(QStringLiteral("expenseRow"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(64);
    // The texts are painted, not child labels, so assistive tools learn the title and amount only
    // from this name.
    setAccessibleName(joinList(
        {expenseTitle(expense), formatSantim(intOf(expense, QStringLiteral("amount_santim")))}));
}

void ExpenseRowButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(cardColor());
    // The card goes first because paintExpenseRow fills no background and its focus ring has to
    // lie on top.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    paintExpenseRow(p, rect(), expense_, hasFocus());
}

QWidget* expenseRow(const QJsonObject& expense, std::function<void()> open) {
    // Created without a parent, so the caller must put it into a layout or otherwise take
    // ownership.
    auto* row = new ExpenseRowButton(expense);
    QObject::connect(row, &QAbstractButton::clicked, row, [open] {
        // An empty function is allowed and makes the click do nothing.
        if (open) open();
    });
    return row;
}

}  // namespace zamo
