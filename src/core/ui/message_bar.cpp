/*
 * Shows short messages near the bottom of a window, one at a time. A MessageBar draws and measures
 * a single message; a MessageBarHost, a child of the widget it covers, queues the messages, places
 * the current bar and takes it away when its timer ends or its button is clicked. The free
 * functions at the end find or create the host for a widget and post to it. The members `bar_` and
 * `currentAction_` always belong together: showNext() sets both and hideCurrent() clears both
 * before the next message is shown.
 */
#include "core/ui/message_bar.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <utility>

#include "core/api/api_error.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"

namespace zamo {

namespace {

constexpr int padX = 20;
constexpr int padY = 14;
constexpr int edge = 16;  // free space beside the bar on narrow windows
constexpr int gapAboveButton = 8;
constexpr int bottomGap = 24;
constexpr int maxWidth = 600;
constexpr int minWidth = 280;
constexpr int actionGap = 4;  // between the text and the button, and after the button

// Shared by the whole process and copied by each host as it is constructed, so a new default does
// not reach hosts that already exist.
std::chrono::milliseconds defaultDurationValue{messageBarDurationMs};

QFont barFont(const QFont& base) {
    QFont f = base;
    f.setPixelSize(14);
    f.setWeight(QFont::Medium);
    return f;
}

}  // namespace

QColor messageBarToneColor(MessageBarTone tone) {
    switch (tone) {
        case MessageBarTone::Success:
            return successColor();
        case MessageBarTone::Attention:
            return attentionColor();
        case MessageBarTone::Warning:
            return warningColor();
        case MessageBarTone::None:
            break;
    }
    // An invalid colour stands for "no tone"; the bar tests for it with isValid() and falls back
    // to the colour of its kind.
    return {};
}

// The colour is settled in order: a valid `background` wins over the tone, and if neither gives
// one, background() decides by kind. The kind property is set regardless, so an error bar with a
// tone still counts as an error.
MessageBar::MessageBar(const MessageBarItem& item, QWidget* parent, const QColor& background)
    : QWidget(parent),
      text_(item.text),
      kind_(item.kind),
      colour_(background.isValid() ? background : messageBarToneColor(item.tone)) {
    setObjectName(QStringLiteral("messageBar"));
    setProperty("kind", kind_ == MessageBarKind::Error ? "error" : "plain");
    setFont(barFont(font()));
    setAccessibleName(text_);
    setAttribute(Qt::WA_TranslucentBackground);
    if (!item.actionText.isEmpty()) {
        action_ = new QPushButton(item.actionText, this);
        action_->setObjectName(QStringLiteral("messageBarAction"));
        action_->setAccessibleName(item.actionText);
        action_->setCursor(Qt::PointingHandCursor);
        action_->setFlat(true);
        // White on whatever colour the bar has, like the text.
        action_->setStyleSheet(
            QStringLiteral("QPushButton { color: white; font-weight: 800; border: none; "
                           "background: transparent; padding: 6px 12px; }"));
        connect(action_, &QPushButton::clicked, this, &MessageBar::actionClicked);
    }
}

QColor MessageBar::background() const {
    if (colour_.isValid()) return colour_;
    // Plain bars take the inverse of the page, so they stand out in both themes.
    return kind_ == MessageBarKind::Error ? errorColor() : textColor();
}

// Both measuring and painting take their text width from here, so lines break at the same places
// in each. A bar 600 wide without a button leaves 560; a button 90 wide takes another 98, leaving
// 462.
int MessageBar::textWidth(int width) const {
    const int button = action_ ? action_->sizeHint().width() + 2 * actionGap : 0;
    return std::max(1, width - 2 * padX - button);
}

int MessageBar::heightForWidth(int width) const {
    // The tall rectangle only gives the text room to wrap downwards; the height used is the one
    // measured.
    const QRect r =
        fontMetrics().boundingRect(QRect(0, 0, textWidth(width), 10000), Qt::TextWordWrap, text_);
    const int text = r.height() + 2 * padY;
    return action_ ? std::max(text, action_->sizeHint().height() + 2 * actionGap) : text;
}

QSize MessageBar::sizeHint() const {
    const int button = action_ ? action_->sizeHint().width() + 2 * actionGap : 0;
    // Asks for the whole text on one line. The extra pixel is slack, so that the text does not
    // wrap at exactly its measured width.
    const int w = fontMetrics().horizontalAdvance(text_) + 2 * padX + button + 1;
    return {w, heightForWidth(w)};
}

void MessageBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!action_) return;
    const QSize hint = action_->sizeHint();
    action_->setGeometry(width() - actionGap - hint.width(), (height() - hint.height()) / 2,
                         hint.width(), hint.height());
}

void MessageBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool onColour = colour_.isValid() || kind_ == MessageBarKind::Error;
    // A plain bar is filled with the text colour, so its letters take the page colour to stay
    // readable in both themes.
    const QColor foreground = onColour ? QColor(Qt::white) : pageColor();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    p.fillPath(path, background());
    p.setPen(foreground);
    p.drawText(QRect(padX, padY, textWidth(width()), height() - 2 * padY),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text_);
}

void MessageBarHost::setDefaultDuration(std::chrono::milliseconds duration) {
    defaultDurationValue = duration;
}

std::chrono::milliseconds MessageBarHost::defaultDuration() {
    return defaultDurationValue;
}

// The host is a child of the surface and goes away with it. The event filter lets it follow the
// surface's size and content without the surface knowing about it.
MessageBarHost::MessageBarHost(QWidget* surface)
    : QObject(surface),
      surface_(surface),
      durationMs_(int(defaultDurationValue.count())),
      bottomGap_(bottomGap) {
    setObjectName(QStringLiteral("messageBarHost"));
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &MessageBarHost::hideCurrent);
    surface->installEventFilter(this);
}

// Walks from the widget up to its window, the window included, and takes the nearest host. Only
// direct children are searched, so a host deeper inside a sibling is not picked up by mistake.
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
    // Attached to the window, where existing() finds it on the next call, so messages from
    // anywhere in that window share one queue.
    return new MessageBarHost(context->window());
}

void MessageBarHost::post(const QString& text, MessageBarKind kind) {
    post(MessageBarItem{text, kind, MessageBarTone::None, 0, {}, {}});
}

void MessageBarHost::post(MessageBarItem item) {
    post(std::move(item), QColor());
}

void MessageBarHost::post(MessageBarItem item, const QColor& background) {
    // Shown at once only if no bar is up; otherwise it waits its turn. Of three messages posted in
    // a row the first appears and the other two follow, each for its full time.
    queue_.append({std::move(item), background});
    if (!bar_) showNext();
}

void MessageBarHost::setBottomGap(int px) {
    bottomGap_ = px;
    place();
}

void MessageBarHost::showNext() {
    if (queue_.isEmpty() || !surface_) return;
    const Queued queued = queue_.takeFirst();
    const MessageBarItem& next = queued.item;
    // The surface reports the new child while `bar_` is still null, so the event filter ignores
    // that report and the bar is first placed below, before it is shown.
    bar_ = new MessageBar(next, surface_, queued.background);
    currentAction_ = next.action;
    connect(bar_, &MessageBar::actionClicked, this, &MessageBarHost::runAction);
    place();
    bar_->show();
    bar_->raise();
    // Tells assistive technology about the message, since the bar appears without taking the
    // focus.
    QAccessibleEvent alert(bar_.data(), QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    // A duration of zero or less means the host's own.
    timer_.start(next.durationMs > 0 ? next.durationMs : durationMs_);
    Q_EMIT barShown(next.text);
}

void MessageBarHost::runAction() {
    // The bar goes first: the action may open a page that a bar would cover.
    const std::function<void()> action = std::exchange(currentAction_, nullptr);
    // Has to come before hideCurrent(), which may start the timer for the next message; stopping
    // it afterwards would leave that bar up with nothing to end it.
    timer_.stop();
    hideCurrent();
    if (action) action();
}

void MessageBarHost::hideCurrent() {
    if (!bar_) return;
    const QString text = bar_->text();
    bar_->hide();
    // Deleted later and not at once, because a click on the bar's own button leads here and that
    // button is still handling it.
    bar_->deleteLater();
    bar_ = nullptr;
    currentAction_ = nullptr;
    Q_EMIT barHidden(text);
    showNext();
}

void MessageBarHost::place() {
    if (!bar_ || !surface_) return;
    const QRect area = surface_->rect();
    const int room = std::max(1, area.width() - 2 * edge);
    // The hint is kept between 280 and 600, but the room has the last word: on a surface 1000 wide
    // a hint of 200 gives 280, and on one 250 wide any bar gets 218.
    const int width = std::min({room, maxWidth, std::max(minWidth, bar_->sizeHint().width())});
    const int height = bar_->heightForWidth(width);
    // QRect's bottom is the last row inside it, hence the + 1. On a surface 800 high with a gap of
    // 24, a bar 45 high starts at 731 and ends at 775, leaving rows 776 to 799 free.
    QRect wanted(area.center().x() - width / 2, area.bottom() - bottomGap_ - height + 1, width,
                 height);
    // A refusal must not hide the button that caused it: the bar moves up above
    // every main button it would cover.
    const QList<QAbstractButton*> buttons = surface_->findChildren<QAbstractButton*>();
    // Moving above one button can put the bar on top of another, so the buttons are gone through
    // again until none is hit, for at most eight rounds. With a button starting at 740, the bar
    // that ended at 775 now ends at 732.
    bool moved = true;
    for (int round = 0; moved && round < 8; ++round) {
        moved = false;
        for (QAbstractButton* b : buttons) {
            // Only visible buttons whose "kind" is "primary" count, and the bar's own button never
            // does.
            if (b->property("kind").toString() != QLatin1String("primary") ||
                !b->isVisibleTo(surface_) || bar_->isAncestorOf(b))
                continue;
            const QRect button(b->mapTo(surface_.data(), QPoint(0, 0)), b->size());
            if (!button.intersects(wanted)) continue;
            wanted.moveBottom(button.top() - gapAboveButton);
            moved = true;
        }
    }
    // With no room left above the buttons, the bar stays in view at the top edge even if it then
    // covers one of them.
    if (wanted.top() < area.top() + edge) wanted.moveTop(area.top() + edge);
    bar_->setGeometry(wanted);
}

bool MessageBarHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == surface_ && bar_) {
        if (event->type() == QEvent::Resize) place();
        // Pages added after the bar would cover it.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::LayoutRequest) {
            // A changed layout may also have moved the main buttons, so the place is worked out
            // again along with the order. The event itself still goes on to the surface.
            bar_->raise();
            place();
        }
    }
    return QObject::eventFilter(watched, event);
}

// Without a context there is no host and the message is dropped silently; the error variants below
// do the same.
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
