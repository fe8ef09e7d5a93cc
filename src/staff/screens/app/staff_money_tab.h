#pragma once

#include <QDate>
#include <QJsonObject>
#include <optional>

#include "staff/screens/app/staff_tab.h"

class QPushButton;

namespace zamo {

// My money: one month at a time, the person's work, commission, tips, salary and the money
// they received, all as the server counts them.
class StaffMoneyTab : public StaffTab {
    Q_OBJECT
public:
    explicit StaffMoneyTab(StaffAppHost* host, QWidget* parent = nullptr);

    QCoro::Task<> loadStaffPay();
    QCoro::Task<> reload() override { return loadStaffPay(); }
    void shiftPayMonth(int delta);
    QDate month() const { return month_; }
    const std::optional<QJsonObject>& pay() const { return pay_; }

    // The day the tab takes as today; tests set it.
    static void setToday(std::function<QDate()> today);

private:
    void render();

    QDate month_;
    std::optional<QJsonObject> pay_;
};

}  // namespace zamo
