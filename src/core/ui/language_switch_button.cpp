/*
 * A button that calls toggleLanguage on each click; its label and accessible name are read once,
 * in the constructor.
 */
#include "core/ui/language_switch_button.h"

#include "core/i18n/translate.h"

namespace zamo {

LanguageSwitchButton::LanguageSwitchButton(QWidget* parent)
    : QPushButton(otherLanguageName(), parent) {
    setObjectName(QStringLiteral("languageSwitch"));
    setAccessibleName(otherLanguageName());
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, [] { toggleLanguage(); });
}

}  // namespace zamo
