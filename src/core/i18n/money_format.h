#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace zamo {

// Amounts are whole santim (1 birr = 100 santim) and never pass through
// floating point: the figures are cut from the integer.

// The birr figure alone: "," between thousands, "." and two digits only when
// there are santim ("123.45", "1,000", "-0.50").
QString formatAmount(qint64 santim);
// The birr figure with the currency word of the interface language.
QString formatSantim(qint64 santim);
// The birr figure with " ETB" in every language.
QString formatEtb(qint64 santim);

// "HH:MM" in the device's time zone.
QString formatTimeOfDay(const QDateTime& time);
// "Today", "Tomorrow", "Yesterday", else "3 Mar" or "3 Mar 2025" in another year.
QString formatRelativeDay(const QDateTime& time,
                          const QDateTime& now = QDateTime::currentDateTime());

// How a typed amount treats commas: some forms drop thousands commas
// ("1,000" is 1000 birr), others refuse a comma outright.
enum class CommaRule { DropThousands, Refuse };

// Typed birr to santim, exactly from the decimal digits, rounded to the
// nearest santim with halves away from zero ("1.005" gives 101). Surrounding
// white space is ignored; a sign, letters, a second point or an empty text
// give nothing.
std::optional<qint64> parseBirr(const QString& typed, CommaRule commas);

}  // namespace zamo
