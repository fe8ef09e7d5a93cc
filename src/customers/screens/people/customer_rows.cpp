/*
 * Shows customers as rows painted by a delegate, with no widget per row. The model holds the
 * records and a Look that says which extras a row has; the delegate reads both straight from the
 * model, while data() gives the same content as text. The view turns clicks and keys into
 * customerOpened or smsRequested. The SMS button is only painted, so its place comes from
 * smsButtonRect for drawing and for clicks alike, and its key focus is a flag in the view that the
 * delegate asks for.
 */
#include "customers/screens/people/customer_rows.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/icons.h"
#include "core/ui/initials_avatar.h"
#include "core/ui/tag_chip.h"

namespace zamo {
namespace {

constexpr int kRowHeight = 64;
constexpr int kAvatar = 40;
constexpr int kPadding = 12;
constexpr int kSmsWidth = 112;
constexpr int kSmsHeight = 34;

QString nameOf(const QJsonObject& customer) {
    return textOf(customer, QStringLiteral("name"));
}

qint64 owedOf(const QJsonObject& customer) {
    return intOf(customer, QStringLiteral("balance_santim"));
}

QString smsLabel() {
    return zamo::tr("Send SMS");
}

}  // namespace

CustomerRowsModel::CustomerRowsModel(Look look, QObject* parent)
    : QAbstractListModel(parent), look_(std::move(look)) {}

// A reset, since all rows may differ; references got earlier from customers() or customerAt() no
// longer hold.
void CustomerRowsModel::setCustomers(QList<QJsonObject> customers) {
    beginResetModel();
    customers_ = std::move(customers);
    endResetModel();
}

void CustomerRowsModel::setLook(Look look) {
    beginResetModel();
    look_ = std::move(look);
    endResetModel();
}

// The range check lets callers pass -1, as keyPressEvent does when no row is current.
bool CustomerRowsModel::hasSmsButton(int row) const {
    return look_.smsButton && row >= 0 && row < customers_.size() &&
           look_.smsButton(customers_.at(row));
}

int CustomerRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(customers_.size());
}

// Display and accessible text put the painted parts in words, in the order name, subtitle, amount
// owed, button, under the same conditions as paint().
QVariant CustomerRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= customers_.size()) return {};
    const QJsonObject& c = customers_.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        QStringList parts{nameOf(c)};
        if (look_.subtitle) parts << look_.subtitle(c);
        if (look_.owedTag && owedOf(c) > 0) parts << formatSantim(owedOf(c));
        if (hasSmsButton(index.row())) parts << smsLabel();
        return joinList(parts);
    }
    return {};
}

// Measured from the row's right edge: for a row at 0,0 of 400 by 64, right() is 399 and the centre
// y is 31, so the button starts at 275,14. paint() and mouseReleaseEvent must both use this, or
// clicks would miss the drawn button.
QRect CustomerRowDelegate::smsButtonRect(const QRect& row) {
    return {row.right() - kPadding - kSmsWidth, row.center().y() - kSmsHeight / 2, kSmsWidth,
            kSmsHeight};
}

void CustomerRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // The records come through this class and not through roles, so under a proxy model nothing
    // would be painted.
    const auto* model = qobject_cast<const CustomerRowsModel*>(index.model());
    if (!model) return;
    const QJsonObject& c = model->customerAt(index.row());
    const auto* view = qobject_cast<const CustomerRowsView*>(option.widget);
    const bool focused = option.state & QStyle::State_HasFocus;
    // Key focus is shown on the row or on its button, not on both.
    const bool smsFocused = focused && view && view->smsButtonFocused();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    if (option.state & QStyle::State_MouseOver || (focused && !smsFocused))
        p->fillRect(row, colorWithOpacity(accentColor(), focused ? 0.10 : 0.05));
    p->setPen(lineColor());
    // Starts 64 from the left, the same 12 + 40 + 12 at which the text begins.
    p->drawLine(row.bottomLeft() + QPoint(kPadding + kAvatar + 12, 0), row.bottomRight());

    const QRectF avatar(row.left() + kPadding, row.center().y() - kAvatar / 2.0, kAvatar, kAvatar);
    paintLetterCircle(*p, avatar, initialsOf(nameOf(c)), 0.7, accentColor(),
                      colorWithOpacity(accentColor(), 0.14));

    // The right edge still free. Button, then tag, then text are laid out from it: in a row 400
    // wide it is 387, and 267 once the button is drawn.
    int right = row.right() - kPadding;
    if (model->hasSmsButton(index.row())) {
        const QRect button = smsButtonRect(row);
        p->setPen(QPen(smsFocused ? accentColor() : lineColor(), smsFocused ? 2 : 1));
        p->setBrush(colorWithOpacity(infoColor(), smsFocused ? 0.18 : 0.08));
        p->drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 17, 17);
        const QRectF glyph(button.left() + 10, button.center().y() - 8, 16, 16);
        paintIcon(*p, glyph, QStringLiteral("sms"), infoColor());
        QFont f = option.font;
        f.setPixelSize(13);
        f.setWeight(QFont::DemiBold);
        p->setFont(f);
        p->setPen(infoColor());
        p->drawText(button.adjusted(30, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, smsLabel());
        right = button.left() - 8;
    }
    const qint64 owed = owedOf(c);
    // A balance of zero or below gets no tag, and the text keeps that room.
    if (model->look().owedTag && owed > 0) {
        const QString label = formatSantim(owed);
        const QFont tf = tagFont(option.font);
        const QIcon glyph = icon(QStringLiteral("book"), creditColor(), 14);
        const QSize size = tagSize(QFontMetrics(tf), label, true);
        const QRect box(right - size.width(), row.center().y() - size.height() / 2, size.width(),
                        size.height());
        p->setFont(tf);
        paintTag(*p, box, label, creditColor(), glyph, false, p->device()->devicePixelRatioF());
        right = box.left() - 8;
    }

    const int left = int(avatar.right()) + 12;
    // In a row 64 high this leaves 44, so name and subtitle get 22 each. They take the width left
    // over and are cut with an ellipsis.
    const QRect text(left, row.top() + 10, right - left, row.height() - 20);
    QFont name = option.font;
    name.setPixelSize(15);
    name.setWeight(model->look().boldName ? QFont::Bold : QFont::DemiBold);
    QFont small = option.font;
    small.setPixelSize(12);
    const int half = text.height() / 2;
    p->setFont(name);
    p->setPen(textColor());
    p->drawText(QRect(text.left(), text.top(), text.width(), half),
                Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(name).elidedText(nameOf(c), Qt::ElideRight, text.width()));
    const QString subtitle = model->look().subtitle ? model->look().subtitle(c) : QString();
    p->setFont(small);
    p->setPen(mutedTextColor());
    p->drawText(QRect(text.left(), text.top() + half, text.width(), half),
                Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(small).elidedText(subtitle, Qt::ElideRight, text.width()));
    p->restore();
}

// The same height for each row, which setUniformItemSizes in the view relies on.
QSize CustomerRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kRowHeight};
}

CustomerRowsView::CustomerRowsView(const QString& objectName, const QString& accessibleName,
                                   CustomerRowsModel::Look look, QWidget* parent)
    : QListView(parent), model_(new CustomerRowsModel(std::move(look), this)) {
    setObjectName(objectName);
    setAccessibleName(accessibleName);
    setModel(model_);
    setItemDelegate(new CustomerRowDelegate(this));
    setUniformItemSizes(true);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // Room under the last row, so a floating button never covers it.
    setViewportMargins(0, 0, 0, 88);
}

// The signal carries a reference into the model, so a receiver that replaces the rows must copy
// the record first.
void CustomerRowsView::pressRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    Q_EMIT customerOpened(model_->customerAt(row));
}

void CustomerRowsView::pressSms(int row) {
    if (!model_->hasSmsButton(row)) return;
    Q_EMIT smsRequested(model_->customerAt(row));
}

// A new current row starts with the focus on the row itself, not on its button.
void CustomerRowsView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    smsFocused_ = false;
    QListView::currentChanged(current, previous);
}

void CustomerRowsView::keyPressEvent(QKeyEvent* event) {
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (row < 0) break;
            if (smsFocused_)
                pressSms(row);
            else
                pressRow(row);
            return;
        case Qt::Key_Right:
            // Right is taken only when it moves to the button; otherwise QListView handles it. The
            // flag is not model data, so the repaint has to be asked for.
            if (model_->hasSmsButton(row) && !smsFocused_) {
                smsFocused_ = true;
                viewport()->update();
                return;
            }
            break;
        case Qt::Key_Left:
            if (smsFocused_) {
                smsFocused_ = false;
                viewport()->update();
                return;
            }
            break;
        default:
            break;
    }
    QListView::keyPressEvent(event);
}

// The row is looked up before QListView handles the release, and its signal is sent after.
void CustomerRowsView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    QListView::mouseReleaseEvent(event);
    if (!index.isValid() || event->button() != Qt::LeftButton) return;
    // visualRect and the event position are both in viewport coordinates, as is the rect given to
    // paint(), so the same button rect fits.
    if (model_->hasSmsButton(index.row()) &&
        CustomerRowDelegate::smsButtonRect(visualRect(index)).contains(event->position().toPoint()))
        pressSms(index.row());
    else
        pressRow(index.row());
}

}  // namespace zamo
