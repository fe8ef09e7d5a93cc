#pragma once

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <optional>

#include "staff/app/staff_app_session.h"

class QLineEdit;
class QPushButton;

namespace zamo {

// "My Zamo Staff": a member of staff logs into their own app with the phone the owner saved
// and their till PIN. A phone in several shops asks "Which shop?" first. On success the staff
// app replaces every screen.
class StaffAppLoginPage : public QWidget {
    Q_OBJECT
public:
    explicit StaffAppLoginPage(QWidget* parent = nullptr);

    QCoro::Task<> submit(std::optional<qint64> employeeId = std::nullopt);
    bool isBusy() const { return busy_; }

    // The shop dialog; completes with the chosen person's id, or none when closed. Tests
    // replace it.
    using ShopChooser =
        std::function<QCoro::Task<std::optional<qint64>>(QWidget*, QList<StaffShopChoice>)>;
    static void setShopChooser(ShopChooser chooser);

private:
    void render();

    bool busy_ = false;
    QLineEdit* phone_;
    QLineEdit* pin_;
    QPushButton* login_;
};

// "Which shop?": one option per shop, "shop · name".
QCoro::Task<std::optional<qint64>> chooseStaffShop(QWidget* context,
                                                   QList<StaffShopChoice> choices);

}  // namespace zamo
