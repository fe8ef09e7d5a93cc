/*
 * Shows the sales that were refused, each with its error, and lets the caller wait for the answer.
 * The constructor builds the whole dialog; the coroutine opens it, waits and disposes of it.
 */
#include "till/refused_sales_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/theme/theme_controller.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/theme_label.h"

namespace zamo {

RefusedSalesDialog::RefusedSalesDialog(const QList<RefusedSale>& refused, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("refusedSalesDialog"));
    const QString title = zamo::tr("Some saved sales were refused");
    setWindowTitle(title);
    setMinimumWidth(380);
    setMaximumWidth(560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 18);
    layout->setSpacing(12);
    layout->addWidget(themeLabel(QStringLiteral("refusedSalesTitle"), title, textColor, 20, 800));
    // One bullet per sale, joined by line breaks into a single label.
    QStringList lines;
    for (const RefusedSale& sale : refused)
        lines << QStringLiteral("• ") + sale.label + QStringLiteral(": ") + sale.error;
    auto* body = themeLabel(QStringLiteral("refusedSalesList"), lines.join(u'\n'), textColor, 15,
                            400);
    layout->addWidget(body);
    auto* ok = styledButton(QStringLiteral("refusedSalesOk"), zamo::tr("OK"), "primary");
    // Makes Enter press OK.
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    layout->addSpacing(4);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QCoro::Task<bool> presentRefusedSales(HomeContext& home, QList<RefusedSale> refused) {
    // The dialog is a child of the home widget and can be destroyed with it during the wait; the
    // guarded pointer then turns null, and the deletion below is skipped.
    QPointer<RefusedSalesDialog> dialog = new RefusedSalesDialog(refused, home.widget());
    const int answer = co_await openAndWait(dialog);
    if (dialog) dialog->deleteLater();
    // True only when OK was pressed; closing the dialog or pressing Escape gives false.
    co_return answer == QDialog::Accepted;
}

}  // namespace zamo
