#pragma once

#include <QJsonObject>
#include <QList>
#include <optional>

#include "staff/screens/app/staff_tab.h"

namespace zamo {

// Me: the person's photo, name and shop from the stored staff record, the owner's feedback
// with its average, the language switch and "Log out".
class StaffMeTab : public StaffTab {
    Q_OBJECT
public:
    explicit StaffMeTab(StaffAppHost* host, QWidget* parent = nullptr);

    QCoro::Task<> loadStaffReviews();
    QCoro::Task<> reload() override { return loadStaffReviews(); }
    const std::optional<QList<QJsonObject>>& reviews() const { return reviews_; }

private:
    void render();

    std::optional<QList<QJsonObject>> reviews_;
};

}  // namespace zamo
