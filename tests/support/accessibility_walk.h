#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QCursor>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

namespace zamo::test {

// What a screen reader meets on a screen, and what it cannot use: every element that
// takes input must have a name and an action (or be a text field), and an element that
// shows a picture or a text only must not take focus. Each problem names the widget.
inline bool isInteractiveRole(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::PageTab:
        case QAccessible::MenuItem:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::Link:
        case QAccessible::Slider:
        case QAccessible::SpinBox:
        case QAccessible::EditableText:
            return true;
        default:
            return false;
    }
}

inline bool isDecorativeRole(QAccessible::Role role) {
    return role == QAccessible::StaticText || role == QAccessible::Graphic;
}

inline QString describe(QAccessibleInterface* element) {
    QObject* object = element->object();
    QString name = object ? object->objectName() : QString();
    if (name.isEmpty() && object) name = QString::fromLatin1(object->metaObject()->className());
    return name + QStringLiteral(" (role ") + QString::number(int(element->role())) +
           QStringLiteral(")");
}

inline void walkAccessibility(QAccessibleInterface* element, QStringList& problems,
                              QSet<QAccessibleInterface*>& seen) {
    if (!element || !element->isValid() || seen.contains(element)) return;
    seen.insert(element);
    const QAccessible::State state = element->state();
    if (state.invisible || state.offscreen) return;
    auto* widget = qobject_cast<QWidget*>(element->object());
    if (widget && !widget->isVisible()) return;

    const QAccessible::Role role = element->role();
    if (isInteractiveRole(role) && !state.disabled) {
        if (element->text(QAccessible::Name).trimmed().isEmpty())
            problems << describe(element) + QStringLiteral(": no accessible name");
        if (role != QAccessible::EditableText && role != QAccessible::ComboBox &&
            role != QAccessible::Slider && role != QAccessible::SpinBox) {
            QAccessibleActionInterface* actions = element->actionInterface();
            if (!actions || actions->actionNames().isEmpty())
                problems << describe(element) + QStringLiteral(": no action");
        }
    }
    // A lone "&" on a button the style draws is read as a shortcut marker and drawn as an
    // underline under the next letter (painted controls draw their text as it is).
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button && (qobject_cast<QPushButton*>(widget) || qobject_cast<QToolButton*>(widget) ||
                   qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget))) {
        static const QRegularExpression loneAmpersand(QStringLiteral("(^|[^&])&(&&)*([^&]|$)"));
        if (button->text().contains(loneAmpersand))
            problems << describe(element) + QStringLiteral(": \"&\" not escaped in \"") +
                            button->text() + QStringLiteral("\"");
    }
    // A widget that shows the hand and takes clicks acts as a button: it must be exposed as one.
    if (widget && widget->cursor().shape() == Qt::PointingHandCursor &&
        widget->testAttribute(Qt::WA_SetCursor) && !isInteractiveRole(role) && !state.disabled)
        problems << describe(element) + QStringLiteral(": clickable but not exposed as a control");
    if (isDecorativeRole(role) && state.focusable && widget && widget->focusPolicy() != Qt::NoFocus)
        problems << describe(element) + QStringLiteral(": decorative but takes focus");

    for (int i = 0; i < element->childCount(); ++i)
        walkAccessibility(element->child(i), problems, seen);
}

// The problems on the screen under `root`; empty when a screen reader can use all of it.
inline QStringList accessibilityProblems(QWidget* root) {
    QStringList problems;
    QSet<QAccessibleInterface*> seen;
    walkAccessibility(QAccessible::queryAccessibleInterface(root), problems, seen);
    problems.removeDuplicates();
    return problems;
}

}  // namespace zamo::test
