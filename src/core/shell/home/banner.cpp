/*
 * Builds and paints a one-row strip whose icon and text come first and whose buttons are appended
 * to the right. Until setOnTap() is called it only informs; afterwards a left click, Space, Return
 * or Enter and a screen reader's press all emit the same tapped() signal. The accessible interface
 * reads the banner's state at each query, so its role follows a later setOnTap().
 */
#include "core/shell/home/banner.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

// A banner that acts when tapped is a button to a screen reader, named by its
// text, with a press that taps it; one that only tells stays a plain strip.
class BannerAccessible : public PressableAccessible {
public:
    explicit BannerAccessible(Banner* banner) : PressableAccessible(banner, QAccessible::Client) {}
    Banner* banner() const { return static_cast<Banner*>(widget()); }
    QAccessible::Role role() const override {
        return banner()->isTappable() ? QAccessible::Button : QAccessible::Client;
    }
    QString text(QAccessible::Text t) const override {
        // A name set explicitly wins; otherwise the visible text is read, so setText() changes the
        // spoken name too.
        if (t == QAccessible::Name && banner()->accessibleName().isEmpty()) return banner()->text();
        return PressableAccessible::text(t);
    }

protected:
    bool canPress() const override { return banner()->isTappable() && banner()->isEnabled(); }
    void press() override { Q_EMIT banner()->tapped(); }
};

QAccessibleInterface* bannerFactory(const QString&, QObject* object) {
    // Null for other objects lets Qt go on to the other installed factories.
    if (auto* banner = qobject_cast<Banner*>(object)) return new BannerAccessible(banner);
    return nullptr;
}

}  // namespace

Banner::Banner(const QString& icon, const QColor& iconColor, const QColor& background,
               const QString& text, QWidget* parent)
    : QWidget(parent), background_(background) {
    useAccessibleFactory(bannerFactory);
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
    // The stretch gives the text the spare width, which pushes later buttons to the end of the
    // strip.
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
    setFocusPolicy(Qt::StrongFocus);
    // Each call adds a connection, so a second call would run both actions on a tap, not replace
    // the first.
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
    if (tappable_ && hasFocus()) {
        p.setPen(QPen(accentColor(), 2));
        // The rectangle is inset to hold the 2 px pen: in a strip 100 px wide the outline runs
        // from x = 1 to x = 98.
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void Banner::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (tappable_ && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        Q_EMIT tapped();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Banner::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the strip cancels the tap, as on a normal button.
    if (tappable_ && event->button() == Qt::LeftButton && rect().contains(event->pos()))
        Q_EMIT tapped();
    // Runs after the slots of tapped(), so a slot must not delete the banner outright;
    // deleteLater() is the way to drop it from there.
    QWidget::mouseReleaseEvent(event);
}

}  // namespace zamo
