#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace zamo {

// One member of staff as GET /employees lists them: `id`, `name`, `phone`, `role` ("barber",
// the worker role, or "cashier"), `commission_pct`, `active`, `staff_app`, `photo_url`.
using Employee = QJsonObject;

// The role of a record; a missing one counts as the worker role.
QString employeeRole(const Employee& person);
// Whether the person still works here, and may use the staff's own app; missing counts as yes.
bool employeeWorksHere(const Employee& person);
bool employeeUsesStaffApp(const Employee& person);
// The business type's word for the worker role, or "Cashier".
QString staffRoleLabel(const QString& role);
// "Barber · 30% commission · not working here": the row under a person's name in the hub.
QString staffRowSubtitle(const Employee& person);

// The three lists of the staff hub, as the server sent them (the accounts still in use only).
struct TeamSetup {
    QList<Employee> staff;
    QList<QJsonObject> items;
    QList<QJsonObject> accounts;
};

// GET /employees, /services and /accounts, one after the other; a failure of any throws its
// ApiError, so the caller keeps the lists it had, all three.
QCoro::Task<TeamSetup> fetchTeamSetup();

}  // namespace zamo
