/*
 * Animates a picture of a widget from an earlier place on screen to its present one. globalRectOf
 * gives the starting rectangle, and flySharedElement hides the target, waits for its layout, then
 * moves a label over the window and shows the target at the end. The label owns the animation, so
 * deleting the label also ends the flight.
 */
#include "core/ui/shared_element.h"

#include <QEasingCurve>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include "core/ui/page_transition.h"

namespace zamo {

QRect globalRectOf(const QWidget* widget) {
    // The empty rectangle makes flySharedElement do nothing.
    if (!widget || !widget->isVisible()) return {};
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

void flySharedElement(const QRect& fromGlobal, QWidget* to) {
    if (!to || fromGlobal.isEmpty() || !pageTransitionsEnabled()) return;
    QSizePolicy policy = to->sizePolicy();
    // Hiding would otherwise free the target's space, and the layout would give a wrong landing
    // place.
    policy.setRetainSizeWhenHidden(true);
    to->setSizePolicy(policy);
    to->hide();
    // The target has its place only once the pushed page has been laid out.
    QTimer::singleShot(0, to, [fromGlobal, target = QPointer<QWidget>(to)] {
        if (!target) return;
        QWidget* window = target->window();
        // Both ends are in the window's coordinates because the picture is a child of the window.
        const QRect end(target->mapTo(window, QPoint(0, 0)), target->size());
        const QRect start(window->mapFromGlobal(fromGlobal.topLeft()), fromGlobal.size());
        auto* picture = new QLabel(window);
        picture->setObjectName(QStringLiteral("sharedElementFlight"));
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->setScaledContents(true);
        // grab() renders the widget itself, so it works while the target is hidden.
        picture->setPixmap(target->grab());
        picture->setGeometry(start);
        // A child added to a window already on screen stays hidden until it is shown.
        picture->show();
        picture->raise();

        auto* flight = new QVariantAnimation(picture);
        flight->setDuration(pageTransitionMs);
        flight->setStartValue(0.0);
        flight->setEndValue(1.0);
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment({0.4, 0.0}, {0.2, 1.0}, {1, 1});
        flight->setEasingCurve(curve);
        QObject::connect(flight, &QVariantAnimation::valueChanged, picture,
                         [picture, start, end](const QVariant& v) {
                             // t is already eased. From x = 100 to 300, a t of 0.25 puts the
                             // picture at 150.
                             const qreal t = v.toReal();
                             const auto mix = [t](int a, int b) { return qRound(a + (b - a) * t); };
                             picture->setGeometry(mix(start.x(), end.x()), mix(start.y(), end.y()),
                                                  mix(start.width(), end.width()),
                                                  mix(start.height(), end.height()));
                         });
        QObject::connect(flight, &QVariantAnimation::finished, picture, [picture, target] {
            // The target is shown before the picture goes, so there is no moment with neither.
            if (target) target->show();
            picture->deleteLater();
        });
        // Should the page close mid-flight, the picture must not stay on the window.
        QObject::connect(target, &QObject::destroyed, picture, &QObject::deleteLater);
        flight->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

}  // namespace zamo
