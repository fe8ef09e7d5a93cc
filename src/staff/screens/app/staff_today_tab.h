#pragma once

#include <QJsonObject>
#include <QList>
#include <optional>

#include "staff/screens/app/staff_tab.h"

namespace zamo {

// Today: the person's day (tips, customers, sales, commission), the tips the shop owes them,
// their week, next bookings, the owner's latest feedback and today's sales.
class StaffTodayTab : public StaffTab {
    Q_OBJECT
public:
    explicit StaffTodayTab(StaffAppHost* host, QWidget* parent = nullptr);

    // GET /me/home, then GET /me/sales; applied only with a home reply.
    QCoro::Task<> loadStaffToday();
    QCoro::Task<> reload() override { return loadStaffToday(); }
    const std::optional<QJsonObject>& home() const { return home_; }
    const QList<QJsonObject>& sales() const { return sales_; }

private:
    void render();
    QWidget* buildView();

    std::optional<QJsonObject> home_;
    QList<QJsonObject> sales_;
};

}  // namespace zamo
