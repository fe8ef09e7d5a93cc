#include "core/ui/buttons.h"

#include <QPushButton>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/icons.h"

namespace zamo {

QPushButton* styledButton(const QString& objectName, const QString& text, const char* kind,
                          QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setAccessibleName(text);
    b->setProperty("kind", kind);
    b->setCursor(Qt::PointingHandCursor);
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
    back->setAccessibleName(zamo::tr("Back"));
    back->setProperty("kind", "text");
    back->setCursor(Qt::PointingHandCursor);
    return back;
}

}  // namespace zamo
