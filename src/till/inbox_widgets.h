#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QJsonObject>
#include <QLayout>
#include <QList>
#include <QString>

class QPushButton;

namespace zamo {

// Lays its items out left to right and wraps them onto new rows, as chips under a payment.
class FlowRow : public QLayout {
public:
    explicit FlowRow(QWidget* parent = nullptr, int spacing = 8);
    ~FlowRow() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize minimumSize() const override;
    QSize sizeHint() const override { return minimumSize(); }
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool place) const;
    QList<QLayoutItem*> items_;
    int gap_;
};

// A small pill with an icon and a label; pressable unless it is plain.
class InboxChip : public QAbstractButton {
    Q_OBJECT
public:
    // An invalid colour: the theme's text colour.
    InboxChip(const QString& text, const QString& icon, const QColor& color, bool pressable,
              QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor tint() const;
    QString icon_;
    QColor color_;
};

// One waiting payment: the provider's mark, the amount, who paid and when, painted; the
// "Assign" button, and the chips below when there are any. A press anywhere on it assigns.
class PaymentCard : public QAbstractButton {
    Q_OBJECT
public:
    PaymentCard(const QJsonObject& payment, QString subtitle, QWidget* parent = nullptr);

    const QJsonObject& payment() const { return payment_; }
    QPushButton* assignButton() const { return assign_; }
    // The chips go in this row; empty, it takes no room.
    FlowRow* chips() const { return chips_; }
    QString subtitle() const { return subtitle_; }
    void setSubtitle(const QString& subtitle);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();
    QJsonObject payment_;
    QString amount_;
    QString subtitle_;
    QString letters_;
    QColor providerColor_;
    QPushButton* assign_;
    FlowRow* chips_;
};

}  // namespace zamo
