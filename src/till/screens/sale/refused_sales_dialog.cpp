/*
 * Lists the refused sales in a notice and reports whether the person confirmed it, which decides
 * whether those sales are acknowledged or kept.
 */
#include "till/screens/sale/refused_sales_dialog.h"

#include <QPointer>

#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/ui/confirm_dialog.h"

namespace zamo {

namespace {

QString refusedLines(const QList<RefusedSale>& refused) {
    QStringList lines;
    for (const RefusedSale& sale : refused)
        lines << QStringLiteral("• ") + zamo::labelled(sale.label, sale.error);
    // Joining puts breaks between the lines only, so one sale gives a single line with no empty
    // one after it.
    return lines.join(u'\n');
}

}  // namespace

RefusedSalesDialog::RefusedSalesDialog(const QList<RefusedSale>& refused, QWidget* parent)
    : NoticeDialog(QStringLiteral("refusedSales"), zamo::tr("Some saved sales were refused"),
                   refusedLines(refused), parent) {
    setMaximumWidth(560);
}

QCoro::Task<bool> presentRefusedSales(HomeContext& home, QList<RefusedSale> refused) {
    QPointer<RefusedSalesDialog> dialog = new RefusedSalesDialog(refused, home.widget());
    const int answer = co_await openAndWait(dialog);
    // The shell may have gone during the wait and deleted its child dialog, so the pointer is
    // tested first.
    if (dialog) dialog->deleteLater();
    // Closing in any way other than accepting gives false.
    co_return answer == QDialog::Accepted;
}

}  // namespace zamo
