#include "core/ui/accessible.h"

#include <QAccessible>
#include <QAction>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QSet>
#include <QToolButton>
#include <QWidget>

namespace zamo {

namespace {

constexpr char kDecorative[] = "zamoDecorative";

// Only a picture: no name, no action, and reported invisible so a screen reader passes over it.
class DecorativeAccessible : public QAccessibleWidget {
public:
    explicit DecorativeAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Graphic) {}
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
    QStringList actionNames() const override { return {}; }
};

QAccessibleInterface* decorativeFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->property(kDecorative).toBool()) return new DecorativeAccessible(widget);
    return nullptr;
}

}  // namespace

void useAccessibleFactory(QAccessible::InterfaceFactory factory) {
    static QSet<QAccessible::InterfaceFactory> installed;
    if (installed.contains(factory)) return;
    installed.insert(factory);
    QAccessible::installFactory(factory);
}

void markDecorative(QWidget* widget) {
    useAccessibleFactory(decorativeFactory);
    widget->setProperty(kDecorative, true);
    widget->setFocusPolicy(Qt::NoFocus);
    // An interface made before the mark (the widget's texts were set while a screen reader was
    // listening) would keep reading it: drop it, so the next question gets the picture.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<DecorativeAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void markFieldIconDecorative(QLineEdit* field, QAction* action) {
    for (QToolButton* button : field->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (button->defaultAction() == action) markDecorative(button);
}

}  // namespace zamo
