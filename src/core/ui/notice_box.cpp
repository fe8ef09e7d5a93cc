/*
 * Builds the tinted box with its icon and takes in the caller's text widget, which the layout
 * makes a child of the box.
 */
#include "core/ui/notice_box.h"

#include <QFrame>
#include <QHBoxLayout>

#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"

namespace zamo {

QFrame* noticeBox(const QString& objectName, const QString& icon, QWidget* text) {
    auto* box = new QFrame;
    box->setObjectName(objectName);
    // The name in the selector keeps the tint off frames inside the box, labels included; HexArgb
    // keeps the alpha that a plain colour name would drop.
    box->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border-radius: 14px; }")
            .arg(objectName, colorWithOpacity(accentColor(), 0.12).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    // The text says it all; the icon is only its picture.
    auto* picture = new IconView(icon, accentColor(), 22);
    picture->setObjectName(objectName + QStringLiteral("Icon"));
    markDecorative(picture);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return box;
}

}  // namespace zamo
