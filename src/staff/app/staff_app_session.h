#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The staff app's own sign-in: the member of staff logs in with the phone the owner saved and
// their till PIN, on the service's default server, and the session stays on the device until
// they log out or the server ends it.
namespace zamo {

// What the login page checks before it sends anything; none when the fields may be sent.
std::optional<QString> staffAppLoginProblem(const QString& phone, const QString& pin);

// One shop of a phone that works in several, as the server offers it in `choose`.
struct StaffShopChoice {
    QString shop;
    QString name;
    qint64 employeeId = 0;
};
// "Demo Barbershop · Yonas Bekele".
QString staffShopChoiceText(const StaffShopChoice& choice);

// Switches the session to the default server and sends POST /auth/staff-app/login (phone and
// PIN trimmed; employee_id only for the repeat after a shop choice). A reply with a shop list
// stores nothing and yields the list; a reply with a token signs the member in
// (applyStaffAppLogin) and yields none. Failures are the server's ApiError.
QCoro::Task<std::optional<QList<StaffShopChoice>>> staffAppLogin(QString phone, QString pin,
                                                                 std::optional<qint64> employeeId);
// The session of a login reply with a token, and on the device, in this order: baseUrl, the
// token (in the secure store under staffToken), staffInfo (the reply without its token).
QCoro::Task<> applyStaffAppLogin(QJsonObject reply);

// Removes staffToken and then staffInfo from the device, drops the staff record from the
// session and signs out; the server address, the business and every other setting stay.
QCoro::Task<> staffLogout();

}  // namespace zamo
