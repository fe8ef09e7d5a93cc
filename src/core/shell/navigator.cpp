/*
 * Keeps a stack of pages, each wrapped in a RouteFrame that places it and paints what lies behind
 * it. Pushing appends a frame and closing goes through removeFrame; showTop then brings the last
 * frame forward, optionally with an animation. The list of frames decides the order, and the
 * stacked widget just displays the top one, so both must be updated together. Frames are deleted
 * later through the event loop, which lets a page close itself from its own code.
 */
#include "core/shell/navigator.h"

#include <QCoroSignal>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

#include "core/theme/theme_controller.h"
#include "core/ui/page_transition.h"

namespace zamo {

namespace {
constexpr int cardMargin = 12;
constexpr qreal cardRadius = 18;
}  // namespace

// --- RouteFrame --------------------------------------------------------------

RouteFrame::RouteFrame(QString routeName, bool first, QWidget* parent)
    : QWidget(parent), routeName_(std::move(routeName)), first_(first) {}

// A page built with this frame as its parent skips the reparenting. The explicit show is needed
// because setParent hides a widget.
void RouteFrame::setPage(QWidget* page) {
    page_ = page;
    if (page->parentWidget() != this) page->setParent(this);
    page->show();
}

QRect RouteFrame::pageRect() const {
    if (!card_) return rect();
    const int w = std::min(width(), Navigator::cardMaxWidth);
    // In a frame of 1200 x 800 the card is 980 wide at x = 110, and 776 high at y = 12.
    return QRect((width() - w) / 2, cardMargin, w, height() - 2 * cardMargin);
}

void RouteFrame::layoutPage() {
    // Decided again on every resize, so a page can switch between card and full window. It must be
    // set before pageRect is called, which depends on it.
    card_ = !first_ && !routeName_.startsWith(QLatin1String("wide")) &&
            width() >= Navigator::cardFromWidth;
    if (page_) page_->setGeometry(pageRect());
    update();
}

void RouteFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPage();
}

void RouteFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor page = pageColor();
    if (!card_) {
        p.fillRect(rect(), page);
        return;
    }
    // The backdrop is the page colour darkened; the card floats on it.
    const qreal black = isDarkTheme() ? 0.35 : 0.07;
    QColor backdrop = QColor::fromRgbF(page.redF() * (1 - black), page.greenF() * (1 - black),
                                       page.blueF() * (1 - black));
    p.fillRect(rect(), backdrop);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = pageRect();
    // Draws from the largest shape inwards. The faint layers overlap, so the shadow grows darker
    // towards the card, and the shift of 3 makes it reach further below than above.
    for (int i = 6; i > 0; --i) {  // a soft shadow of elevation 6
        p.setPen(Qt::NoPen);
        p.setBrush(colorWithOpacity(Qt::black, 6 / 255.0));
        p.drawRoundedRect(card.adjusted(-i, -i + 3, i, i + 3), cardRadius + i, cardRadius + i);
    }
    p.setBrush(page);
    p.drawRoundedRect(card, cardRadius, cardRadius);
}

// --- Navigator ---------------------------------------------------------------

Navigator::Navigator(QWidget* parent) : QWidget(parent), stack_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("navigator"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);
}

Navigator::~Navigator() = default;

void Navigator::setTransitionsEnabled(bool enabled) {
    setPageTransitionsEnabled(enabled);
}

bool Navigator::transitionsEnabled() {
    return pageTransitionsEnabled();
}

Navigator* Navigator::of(const QWidget* widget) {
    // The search starts at the parent, so a navigator passed in does not find itself.
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* nav = qobject_cast<Navigator*>(w)) return nav;
    }
    return nullptr;
}

void Navigator::push(QWidget* page, const QString& routeName) {
    pushBuilt([page](QWidget*) { return page; }, routeName);
}

void Navigator::pushBuilt(const PageBuilder& build, const QString& routeName) {
    // The first screen is there in the window's first frame; every later page fades in, a fresh
    // stack after a sign-in included.
    const bool animate = started_;
    started_ = true;
    // An empty list makes this the first frame, which never becomes a card. That holds again after
    // replaceAll, unlike `started_`, which stays true.
    auto* frame = new RouteFrame(routeName, frames_.isEmpty(), stack_);
    frame->setPage(build(frame));
    // Must be appended before showTop, which shows the last frame in the list.
    frames_ << frame;
    stack_->addWidget(frame);
    showTop(animate);
    Q_EMIT changed();
}

QCoro::Task<> Navigator::pushAndWait(QWidget* page, const QString& routeName) {
    // Woken by a queued signal once the page is gone: awaiting the page's own
    // destroyed signal would resume inside its destructor.
    PageCloseWaiter waiter;
    // The waiter is the context object, so the connection ends with it if the coroutine is
    // destroyed first.
    connect(page, &QObject::destroyed, &waiter, [&waiter] {
        QMetaObject::invokeMethod(&waiter, &PageCloseWaiter::closed, Qt::QueuedConnection);
    });
    push(page, routeName);
    co_await qCoro(&waiter, &PageCloseWaiter::closed);
}

void Navigator::removeFrame(RouteFrame* frame) {
    frames_.removeOne(frame);
    stack_->removeWidget(frame);
    QWidget* page = frame->page();
    frame->hide();
    // Sent when the page has left the list but still exists, so receivers can still use the
    // pointer during the signal. The page is deleted with its frame.
    if (page) Q_EMIT pageClosed(page);
    frame->deleteLater();
}

void Navigator::pop() {
    if (frames_.size() <= 1) return;
    removeFrame(frames_.last());
    showTop(false);
    Q_EMIT changed();
}

void Navigator::popPage(QWidget* page) {
    // A page closed twice (its leave ran again before it was deleted) is no longer on the
    // stack; the loop below would then close every page above the first.
    const bool onStack = std::any_of(frames_.cbegin(), frames_.cend(),
                                     [page](const RouteFrame* f) { return f->page() == page; });
    if (!onStack) return;
    // Stops at index 1, so the bottom page stays even when it is the one asked for. With A, B, C,
    // D on the stack, popPage(B) closes D, C and B; popPage(A) closes D, C and B too.
    for (int i = frames_.size() - 1; i >= 1; --i) {
        const bool found = frames_[i]->page() == page;
        removeFrame(frames_[i]);
        if (found) break;
    }
    showTop(false);
    Q_EMIT changed();
}

void Navigator::replaceAll(QWidget* page, const QString& routeName) {
    while (!frames_.isEmpty()) removeFrame(frames_.last());
    // With the list emptied first, the new page becomes the bottom one, and `changed` is emitted
    // once, by the push.
    push(page, routeName);
}

QWidget* Navigator::current() const {
    return frames_.isEmpty() ? nullptr : frames_.last()->page();
}

QString Navigator::currentRoute() const {
    return frames_.isEmpty() ? QString() : frames_.last()->routeName();
}

QWidget* Navigator::pageAt(int index) const {
    return index >= 0 && index < frames_.size() ? frames_[index]->page() : nullptr;
}

void Navigator::showTop(bool animate) {
    if (frames_.isEmpty()) return;
    RouteFrame* top = frames_.last();
    stack_->setCurrentWidget(top);
    if (QWidget* page = top->page()) page->setFocus();
    if (!animate || !pageTransitionsEnabled()) return;

    // Fade in while sliding up from 2 % of the height below its place.
    auto* effect = new QGraphicsOpacityEffect(top);
    // Set before the animation starts, so the page does not flash up fully visible.
    effect->setOpacity(0);
    top->setGraphicsEffect(effect);
    auto* anim = new QVariantAnimation(top);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(transitionMs);
    QPointer<RouteFrame> frame(top);
    const QEasingCurve fade = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment({0, 0}, {0.58, 1}, {1, 1});
        return c;
    }();
    const QEasingCurve slide = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment({0.215, 0.61}, {0.355, 1}, {1, 1});
        return c;
    }();
    connect(anim, &QVariantAnimation::valueChanged, top,
            [frame, effect, fade, slide](const QVariant& v) {
                if (!frame) return;
                const qreal t = v.toReal();
                effect->setOpacity(fade.valueForProgress(t));
                if (QWidget* page = frame->page()) {
                    // Asked anew at each step, so a resize during the transition is followed. A
                    // page 800 high starts 16 px too low and ends at its place.
                    QRect r = frame->pageRect();
                    r.translate(0, qRound(r.height() * 0.02 * (1 - slide.valueForProgress(t))));
                    page->setGeometry(r);
                }
            });
    connect(anim, &QVariantAnimation::finished, top, [frame] {
        if (!frame) return;
        // Removing the effect also deletes it. The step handler above holds a bare pointer to it,
        // so this has to wait until the last step is done.
        frame->setGraphicsEffect(nullptr);
        // Puts the page exactly in its place, without the slide's offset.
        if (QWidget* page = frame->page()) page->setGeometry(frame->pageRect());
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace zamo
