#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <utility>

#include "core/ui/flow_row.h"

class QPushButton;

namespace zamo {

// A small pill with an icon and a label; pressable unless it is plain.
class InboxChip : public QAbstractButton {
    Q_OBJECT
public:
    // An invalid colour: the theme's text colour.
    InboxChip(const QString& text, const QString& icon, const QColor& color, bool pressable,
              QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The size of a chip of this text, without making one.
    static QSize sizeFor(const QString& text);
    // Draws a chip; a card paints its chips this way until they are made.
    static void paintChip(QPainter& p, const QRectF& r, const QString& text, const QString& icon,
                          const QColor& tint, bool pressable, bool hot, bool focused);
    static QFont chipFont();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor tint() const;
    QString icon_;
    QColor color_;
};

// One waiting payment: the provider's mark, the amount, who paid and when and the "Assign"
// button, painted, with the chips below when there are any. The whole card is the Assign
// button: a press anywhere on it assigns, as the button does. Painted, since an inbox may
// hold thousands of payments.
class PaymentCard : public QAbstractButton {
    Q_OBJECT
public:
    PaymentCard(const QJsonObject& payment, QString subtitle, QWidget* parent = nullptr);

    // A chip under the payment. It is drawn at once and made a widget (to press, to reach by
    // Tab and by the screen reader) when the card first shows on screen: an inbox of
    // thousands then builds in a moment.
    struct Chip {
        QString objectName;
        QString text;
        QString icon;
        QColor color;
        std::function<void()> press;  // none: a plain chip
    };
    void addChip(Chip chip);
    int chipCount() const { return int(chipSpecs_.size()); }

    const QJsonObject& payment() const { return payment_; }
    // The chips as widgets; none until the card first showed.
    const QList<InboxChip*>& chips() const { return chips_; }
    QString subtitle() const { return subtitle_; }
    void setSubtitle(const QString& subtitle);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void describe();
    void makeChips();
    QList<QRect> chipRects(int width) const;
    QRectF pillRect() const;
    QList<Chip> chipSpecs_;
    QList<QSize> chipSizes_;
    mutable std::pair<int, int> heightFor_{-1, 0};
    bool chipsMade_ = false;
    bool makeQueued_ = false;
    QJsonObject payment_;
    QString amount_;
    QString subtitle_;
    QString letters_;
    QColor providerColor_;
    QString assign_;
    QFont pillFont_;
    QList<InboxChip*> chips_;
};

}  // namespace zamo
