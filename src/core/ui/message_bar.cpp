#include "core/ui/message_bar.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "core/api/api_error.h"
#include "core/theme/theme_controller.h"

namespace zamo {

namespace {

constexpr int padX = 20;
constexpr int padY = 14;
constexpr int edge = 16;  // free space beside the bar on narrow windows
constexpr int bottomGap = 24;
constexpr int maxWidth = 600;
constexpr int minWidth = 280;

QFont barFont(const QFont& base) {
    QFont f = base;
    f.setPixelSize(14);
    f.setWeight(QFont::Medium);
    return f;
}

}  // namespace

MessageBar::MessageBar(const QString& text, MessageBarKind kind, QWidget* parent)
    : QWidget(parent), text_(text), kind_(kind) {
    setObjectName(QStringLiteral("messageBar"));
    setProperty("kind", kind == MessageBarKind::Error ? "error" : "plain");
    setFont(barFont(font()));
    setAccessibleName(text);
    setAttribute(Qt::WA_TranslucentBackground);
}

int MessageBar::heightForWidth(int width) const {
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, std::max(1, width - 2 * padX), 10000),
                                               Qt::TextWordWrap, text_);
    return r.height() + 2 * padY;
}

QSize MessageBar::sizeHint() const {
    const int w = fontMetrics().horizontalAdvance(text_) + 2 * padX + 1;
    return {w, heightForWidth(w)};
}

void MessageBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Plain bars take the inverse of the page, so they stand out in both themes.
    const bool error = kind_ == MessageBarKind::Error;
    const QColor background = error ? errorColor() : textColor();
    const QColor foreground = error ? QColor(Qt::white) : pageColor();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    p.fillPath(path, background);
    p.setPen(foreground);
    p.drawText(rect().adjusted(padX, padY, -padX, -padY),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text_);
}

MessageBarHost::MessageBarHost(QWidget* surface) : QObject(surface), surface_(surface) {
    setObjectName(QStringLiteral("messageBarHost"));
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &MessageBarHost::hideCurrent);
    surface->installEventFilter(this);
}

MessageBarHost* MessageBarHost::existing(QWidget* context) {
    for (QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* host = w->findChild<MessageBarHost*>(QString(), Qt::FindDirectChildrenOnly))
            return host;
        if (w->isWindow()) break;
    }
    return nullptr;
}

MessageBarHost* MessageBarHost::of(QWidget* context) {
    if (!context) return nullptr;
    if (MessageBarHost* host = existing(context)) return host;
    return new MessageBarHost(context->window());
}

void MessageBarHost::post(const QString& text, MessageBarKind kind) {
    queue_.append({text, kind});
    if (!bar_) showNext();
}

void MessageBarHost::showNext() {
    if (queue_.isEmpty() || !surface_) return;
    const Pending next = queue_.takeFirst();
    bar_ = new MessageBar(next.text, next.kind, surface_);
    place();
    bar_->show();
    bar_->raise();
    QAccessibleEvent alert(bar_.data(), QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    timer_.start(durationMs_);
    Q_EMIT barShown(next.text);
}

void MessageBarHost::hideCurrent() {
    if (!bar_) return;
    const QString text = bar_->text();
    bar_->hide();
    bar_->deleteLater();
    bar_ = nullptr;
    Q_EMIT barHidden(text);
    showNext();
}

void MessageBarHost::place() {
    if (!bar_ || !surface_) return;
    const QRect area = surface_->rect();
    const int room = std::max(1, area.width() - 2 * edge);
    const int width = std::min({room, maxWidth, std::max(minWidth, bar_->sizeHint().width())});
    const int height = bar_->heightForWidth(width);
    bar_->setGeometry(area.center().x() - width / 2, area.bottom() - bottomGap - height + 1, width,
                      height);
}

bool MessageBarHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == surface_ && bar_) {
        if (event->type() == QEvent::Resize) place();
        // Pages added after the bar would cover it.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::LayoutRequest)
            bar_->raise();
    }
    return QObject::eventFilter(watched, event);
}

void showMessageBar(QWidget* context, const QString& text) {
    if (MessageBarHost* host = MessageBarHost::of(context)) host->post(text, MessageBarKind::Plain);
}

void showErrorSnack(QWidget* context, const QString& text) {
    if (MessageBarHost* host = MessageBarHost::of(context)) host->post(text, MessageBarKind::Error);
}

void showErrorSnack(QWidget* context, const ApiError& error) {
    showErrorSnack(context, error.message);
}

void showErrorSnack(QWidget* context, const std::exception& error) {
    showErrorSnack(context, failureText(error));
}

}  // namespace zamo
