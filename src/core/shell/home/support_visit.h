#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

class QWidget;

namespace zamo {

// Seconds as "m:ss" under an hour and "h:mm:ss" from an hour on, never below 0.
QString countdownText(qint64 seconds);
// Whole seconds from now to the grant's end; an unreadable end counts as now.
qint64 secondsLeftOf(const QJsonObject& grant, const QDateTime& now);

// The banner lines of an operator inside the shop. They stay English in both
// languages: the operators read them, not the shop.
bool isTemplateVisit(const QJsonObject& grant);
QString templateVisitText(const QJsonObject& grant);
QString supportVisitText(const QJsonObject& grant);

// Ends the operator's visit: the desk is told (errors ignored), the own
// sign-in comes back, and the shell of the visit closes.
QCoro::Task<> leaveSupportSession(QWidget& shell);

}  // namespace zamo
