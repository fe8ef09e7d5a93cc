#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>
#include <QWidget>

class QAction;
class QToolButton;
class QLineEdit;

namespace zamo {

// Adds a factory of accessible interfaces, once however often it is called: a widget class
// that draws itself calls it in its constructor, before anything asks for its interface.
void useAccessibleFactory(QAccessible::InterfaceFactory factory);

// The interface of a widget that draws itself and acts when pressed: one press action, which
// does what a click does.
class PressableAccessible : public QAccessibleWidget {
public:
    PressableAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}
    QStringList actionNames() const override {
        return canPress() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        if (name == pressAction() && canPress()) press();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    virtual bool canPress() const { return widget()->isEnabled(); }
    virtual void press() = 0;
};

// Marks a widget as a picture only: assistive technology skips it, and it never takes focus.
// The texts and controls beside it carry what it means.
void markDecorative(QWidget* widget);

// A tool button that opens its menu, as a screen reader needs it: a menu button whose press and
// show-menu actions open the menu, with the open menu as its child.
void exposeMenuButton(QToolButton* button);

// The icon Qt draws for `action` in the field (as a tool button), made decorative.
void markFieldIconDecorative(QLineEdit* field, QAction* action);

}  // namespace zamo
