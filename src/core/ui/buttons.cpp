/*
 * Builds push buttons whose look is chosen by a "kind" property, and leaves it to the caller to
 * connect them. Both functions set an object name, an accessible name and the hand cursor.
 */
#include "core/ui/buttons.h"

#include <QPushButton>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/icons.h"

namespace zamo {

QPushButton* styledButton(const QString& objectName, const QString& text, const char* kind,
                          QWidget* parent) {
    // "&" marks a shortcut letter on a button; the app has none, so it is shown as written
    // ("Costs, prices & profit").
    auto* b = new QPushButton(QString(text).replace(u'&', QStringLiteral("&&")), parent);
    b->setObjectName(objectName);
    // The text as given, without the doubled "&", which a screen reader might otherwise read out.
    b->setAccessibleName(text);
    b->setProperty("kind", kind);
    b->setCursor(Qt::PointingHandCursor);
    // Compares the characters, as equal literals need not share an address.
    if (qstrcmp(kind, "primary") != 0) {
        QFont f = b->font();
        f.setPixelSize(15);
        f.setWeight(QFont::DemiBold);
        b->setFont(f);
    }
    return b;
}

QPushButton* backButton(const QString& objectName, QWidget* parent) {
    auto* back = new QPushButton(parent);
    back->setObjectName(objectName);
    back->setIcon(zamo::icon(QStringLiteral("arrow_back"), textColor(), 24));
    back->setIconSize(QSize(24, 24));
    back->setToolTip(zamo::tr("Back"));
    // With no text on the button, this name is what a screen reader has to announce.
    back->setAccessibleName(zamo::tr("Back"));
    back->setProperty("kind", "text");
    back->setCursor(Qt::PointingHandCursor);
    return back;
}

}  // namespace zamo
