#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// What the reports and the tax report work out from the server's replies, without widgets:
// the change against the previous period, the average sale, the not-counted line, the fiscal
// years and their labels, the TIN as it is sent.
namespace zamo {

// "+25% vs previous period"; none when the previous period took in nothing.
std::optional<QString> reportIncomeChange(const QJsonObject& report);
// The average sale cut to whole birr, by formatSantim; "—" without sales.
QString averageSaleText(const QJsonObject& report);
// "Not counted yet: …"; none when nothing waits.
std::optional<QString> notCountedText(const QJsonObject& report);
// The summary for Telegram; none when the reply has none (a copy then does nothing).
std::optional<QString> reportMessage(const QJsonObject& report);

// The years to choose from, highest first, each once; the reply's own year is among them
// even when `years` left it out.
QList<int> fiscalYearOptions(const QJsonObject& taxReport);
// "2017 E.C. (Hamle 2016 to Sene 2017)".
QString fiscalYearLabel(int year);
// The digits of a typed TIN, nothing else.
QString tinDigits(const QString& typed);
// "VAT included in sales (15/115): …" only when the server sent a VAT figure.
std::optional<QString> vatLine(const QJsonObject& total);
// "{n} sales · expenses {e} · income less expenses {net}".
QString taxTotalsLine(const QJsonObject& total);
// "{n} sales still wait …"; none at 0.
std::optional<QString> waitingLine(const QJsonObject& taxReport);
// The months that have begun, in the server's order.
QList<QJsonObject> shownTaxMonths(const QJsonObject& taxReport);
// A month's name, which the server may send as a number.
QString taxMonthName(const QJsonObject& month);

}  // namespace zamo
