#include "core/shell/home/banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "core/theme/theme_controller.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/theme_label.h"

namespace zamo {

Banner::Banner(const QString& icon, const QColor& iconColor, const QColor& background,
               const QString& text, QWidget* parent)
    : QWidget(parent), background_(background) {
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(14, 8, 10, 8);
    row_->setSpacing(10);
    auto* mark = new QLabel;
    mark->setPixmap(iconPixmap(icon, iconColor, 20, devicePixelRatioF()));
    mark->setFixedSize(20, 20);
    row_->addWidget(mark, 0, Qt::AlignVCenter);
    label_ = new ThemeLabel(text, textColor);
    label_->setObjectName(QStringLiteral("bannerText"));
    label_->setTextStyle(13, 600);
    label_->setWordWrap(true);
    row_->addWidget(label_, 1);
}

QPushButton* Banner::addButton(const QString& text, const QString& objectName) {
    auto* b = new QPushButton(text);
    b->setObjectName(objectName);
    b->setProperty("kind", QStringLiteral("secondary"));
    b->setCursor(Qt::PointingHandCursor);
    row_->addWidget(b, 0, Qt::AlignVCenter);
    return b;
}

QAbstractButton* Banner::addIconButton(const QString& icon, const QString& tooltip,
                                       const QString& objectName) {
    auto* b = new IconButton(icon, tooltip);
    b->setObjectName(objectName);
    b->setFixedSize(32, 32);
    row_->addWidget(b, 0, Qt::AlignVCenter);
    return b;
}

void Banner::setOnTap(std::function<void()> action) {
    tappable_ = true;
    setCursor(Qt::PointingHandCursor);
    connect(this, &Banner::tapped, this, std::move(action));
}

void Banner::setText(const QString& text) {
    label_->setText(text);
}
QString Banner::text() const {
    return label_->text();
}

void Banner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background_);
    p.setPen(colorWithOpacity(lineColor(), 0.8));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void Banner::mouseReleaseEvent(QMouseEvent* event) {
    if (tappable_ && event->button() == Qt::LeftButton && rect().contains(event->pos()))
        Q_EMIT tapped();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace zamo
