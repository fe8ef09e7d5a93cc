/*
 * Lays out a titled message above a right-aligned button in a dialog at least 380 px wide, and
 * wires that button to the dialog's accept.
 */
#include "till/screens/notice_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/buttons.h"
#include "core/ui/theme_label.h"

namespace zamo {

NoticeDialog::NoticeDialog(const QString& name, const QString& title, const QString& body,
                           QWidget* parent)
    : QDialog(parent) {
    setObjectName(name + QStringLiteral("Dialog"));
    setWindowTitle(title);
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 18);
    layout->setSpacing(12);
    layout->addWidget(themeLabel(name + QStringLiteral("Title"), title, textColor, 20, 800));
    layout->addWidget(themeLabel(name + QStringLiteral("Body"), body, textColor, 16, 400));
    auto* ok = styledButton(name + QStringLiteral("Ok"), zamo::tr("OK"), "primary");
    // As the default button it also answers Enter, so the notice can be dismissed from the
    // keyboard.
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    // The stretch takes the spare width and pushes the button to the right edge.
    row->addStretch();
    row->addWidget(ok);
    layout->addSpacing(4);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace zamo
