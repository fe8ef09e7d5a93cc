#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QList>

#include "till/sale/offline_sales_queue.h"
#include "till/screens/notice_dialog.h"

namespace zamo {

class HomeContext;

// "Some saved sales were refused": a line per sale ("• label: the server's reason") and "OK",
// which is the person's word that they saw them.
class RefusedSalesDialog : public NoticeDialog {
    Q_OBJECT
public:
    explicit RefusedSalesDialog(const QList<RefusedSale>& refused, QWidget* parent = nullptr);
};

// The queue's presenter: the dialog over the shell; true when closed with OK.
QCoro::Task<bool> presentRefusedSales(HomeContext& home, QList<RefusedSale> refused);

}  // namespace zamo
