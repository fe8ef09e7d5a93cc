/*
 * Puts an accent-coloured icon on a button and draws it again on ThemeController::changed. The
 * icon's name is kept in a dynamic property, so the one connection draws the name set last.
 */
#include "core/ui/accent_icon.h"

#include <QAbstractButton>

#include "core/theme/theme_controller.h"
#include "core/ui/icons.h"

namespace zamo {

void setAccentIcon(QAbstractButton* button, const QString& name, int size) {
    const auto paint = [button, name, size] { button->setIcon(icon(name, accentColor(), size)); };
    paint();
    // One connection per button, however often its screen sets the icon again.
    const char* const key = "accentIconConnected";
    button->setProperty("accentIconName", name);
    if (button->property(key).toBool()) return;
    button->setProperty(key, true);
    // With `button` as the context object, Qt removes the connection when the button is destroyed,
    // so the lambda cannot run on a dangling pointer.
    QObject::connect(
        &ThemeController::instance(), &ThemeController::changed, button, [button, size] {
            button->setIcon(
                icon(button->property("accentIconName").toString(), accentColor(), size));
        });
}

}  // namespace zamo
