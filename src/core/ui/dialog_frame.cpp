#include "core/ui/dialog_frame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/buttons.h"
#include "core/ui/theme_label.h"

namespace zamo {

QVBoxLayout* dialogColumn(QDialog* dialog, const QString& titleName, const QString& title) {
    dialog->setWindowTitle(title);
    dialog->setMinimumWidth(380);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 22, 24, 18);
    layout->setSpacing(12);
    layout->addWidget(themeLabel(titleName, title, textColor, 20, 800));
    return layout;
}

DialogAnswers dialogAnswers(QDialog* dialog, QVBoxLayout* column, const QString& namePrefix,
                            const QString& confirmText) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = styledButton(namePrefix + QStringLiteral("Cancel"), zamo::tr("Cancel"), "text");
    cancel->setAutoDefault(false);
    auto* confirm = styledButton(namePrefix + QStringLiteral("Confirm"), confirmText, "primary");
    confirm->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(confirm);
    column->addSpacing(4);
    column->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {cancel, confirm};
}

}  // namespace zamo
