/*
 * Changes what screen readers are told about two sorts of widget: pictures that only decorate, and
 * tool buttons that open a menu. Marking a widget installs the matching factory, sets a dynamic
 * property and drops an interface made earlier; when Qt next asks, the factory sees the property
 * and builds the special interface.
 */
#include "core/ui/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QSet>
#include <QToolButton>
#include <QWidget>

namespace zamo {

namespace {

constexpr char kDecorative[] = "zamoDecorative";
constexpr char kMenuButton[] = "zamoMenuButton";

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

// Qt offers every widget to the factory, marked or not. Returning null leaves an unmarked one to
// the other factories.
QAccessibleInterface* decorativeFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->property(kDecorative).toBool()) return new DecorativeAccessible(widget);
    return nullptr;
}

class MenuButtonAccessible : public PressableAccessible {
public:
    explicit MenuButtonAccessible(QToolButton* button)
        : PressableAccessible(button, QAccessible::ButtonMenu) {}
    QToolButton* button() const { return static_cast<QToolButton*>(widget()); }
    // A disabled button, or one without a menu, offers no actions; doAction() checks again, since
    // that may have changed after the names were read.
    QStringList actionNames() const override {
        return canPress() ? QStringList{showMenuAction(), pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        if ((name == showMenuAction() || name == pressAction()) && canPress()) press();
    }
    QAccessible::State state() const override {
        QAccessible::State s = PressableAccessible::state();
        s.hasPopup = true;
        s.expandable = true;
        s.expanded = openMenu() != nullptr;
        s.collapsed = !s.expanded;
        return s;
    }
    // The menu counts as a child only while it is open. childCount(), child() and indexOfChild()
    // all ask openMenu(), so they agree with one another and with the expanded state.
    int childCount() const override { return openMenu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && openMenu() ? QAccessible::queryAccessibleInterface(openMenu())
                                        : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && openMenu() && child->object() == openMenu() ? 0 : -1;
    }

protected:
    bool canPress() const override { return button()->isEnabled() && button()->menu(); }
    // Opening the menu runs until it closes: queued, so the caller gets its answer first.
    void press() override {
        QMetaObject::invokeMethod(button(), &QToolButton::showMenu, Qt::QueuedConnection);
    }

private:
    // Null both when the button has no menu and when its menu is closed.
    QMenu* openMenu() const {
        QMenu* menu = button()->menu();
        return menu && menu->isVisible() ? menu : nullptr;
    }
};

QAccessibleInterface* menuButtonFactory(const QString&, QObject* object) {
    auto* button = qobject_cast<QToolButton*>(object);
    if (button && button->property(kMenuButton).toBool()) return new MenuButtonAccessible(button);
    return nullptr;
}

// Drops an interface made before the widget was marked, so the next question gets the new one.
void forgetMadeInterface(QWidget* widget) {
    // The query makes an interface when there is none, so the factory and the property must be in
    // place before this runs; otherwise it would create and cache the ordinary kind. One that is
    // already of our kinds is kept.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<DecorativeAccessible*>(made) &&
        !dynamic_cast<MenuButtonAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

// Hands each factory to Qt once, so the marking functions can call this for every widget.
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
    // listening) would keep reading it.
    forgetMadeInterface(widget);
}

void exposeMenuButton(QToolButton* button) {
    useAccessibleFactory(menuButtonFactory);
    button->setProperty(kMenuButton, true);
    forgetMadeInterface(button);
}

void markFieldIconDecorative(QLineEdit* field, QAction* action) {
    // Matches the field's own button by its default action, so the action must already have been
    // added to the field; with no match nothing is marked.
    for (QToolButton* button : field->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (button->defaultAction() == action) markDecorative(button);
}

}  // namespace zamo
