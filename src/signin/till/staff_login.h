#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

// The cashiers of a connected till: the login list from the server (with the device's copy
// when the server cannot be reached) and the PIN login.
namespace zamo {

// Every person of the till's login list, any role. Saves the list as the device's copy and
// drops the offline records of people no longer on it; when the server is unreachable, gives
// the copy (and marks the session's loginListOffline) or, without one, the failure.
QCoro::Task<QList<QJsonObject>> loadCashierList();

// Signs a cashier in by PIN; fails with an ApiError. allowOffline false is the owed login.
QCoro::Task<> staffPinLogin(qint64 employeeId, QString name, QString pin, bool allowOffline = true);

// How often each person logged in on this till, by id in decimal.
QJsonObject loadTillLoginUsage();
void bumpTillLoginUsage(qint64 employeeId);

// The people the till shows: cashiers only, the most used first, then by name.
QList<QJsonObject> tillCashiers(const QList<QJsonObject>& people, const QJsonObject& usage);
// Tiles per row of the cashier grid for the width available.
int cashierColumns(int width);

}  // namespace zamo
