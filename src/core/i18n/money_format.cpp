/*
 * Turns santim integers into text and typed birr back into santim, in integer arithmetic
 * throughout. The two currency formatters add a suffix to one shared figure, so sign, commas and
 * cents are decided in a single place. The date helpers convert to local time before they compare
 * or print. The parser answers refused input with an empty optional, so a typed zero stays
 * distinct from it.
 */
#include "core/i18n/money_format.h"

#include "core/i18n/translate.h"

namespace zamo {

QString formatAmount(qint64 santim) {
    // Through the unsigned magnitude, so the most negative value cannot overflow.
    const quint64 magnitude =
        santim < 0 ? 0 - static_cast<quint64>(santim) : static_cast<quint64>(santim);
    const quint64 whole = magnitude / 100;
    const quint64 cents = magnitude % 100;

    QString digits = QString::number(whole);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 4);
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: 1234567 has n = 7, so commas fall at i = 1 and i = 4, giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0) grouped += QLatin1Char(',');
        grouped += digits[i];
    }
    QString out = santim < 0 ? QStringLiteral("-") + grouped : grouped;
    // Padded on the left, so 105 santim gives 1.05 and not 1.5.
    if (cents != 0) out += QLatin1Char('.') + QString::number(cents).rightJustified(2, '0');
    return out;
}

QString formatSantim(qint64 santim) {
    return formatAmount(santim) + (isAmharic() ? QStringLiteral(" ብር") : QStringLiteral(" ETB"));
}

QString formatEtb(qint64 santim) {
    return formatAmount(santim) + QStringLiteral(" ETB");
}

QString formatTimeOfDay(const QDateTime& time) {
    return time.toLocalTime().time().toString(QStringLiteral("HH:mm"));
}

QString formatRelativeDay(const QDateTime& time, const QDateTime& now) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate day = time.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    // Counts calendar days, not spans of 24 hours: from 23:59 to 00:01 is one day.
    const qint64 days = today.daysTo(day);
    if (days == 0) return zamo::tr("Today");
    if (days == 1) return zamo::tr("Tomorrow");
    if (days == -1) return zamo::tr("Yesterday");
    QString out = QString::number(day.day()) + ' ' + QLatin1String(months[day.month() - 1]);
    if (day.year() != today.year()) out += ' ' + QString::number(day.year());
    return out;
}

std::optional<qint64> parseBirr(const QString& typed, CommaRule commas) {
    const QString text = typed.trimmed();
    // More whole digits than this cannot be held in santim without overflow.
    constexpr int maxWholeDigits = 15;
    qint64 whole = 0;
    int wholeDigits = 0;
    int fraction[3] = {0, 0, 0};
    int fractionDigits = 0;
    bool point = false;
    bool roundUp = false;
    for (QChar c : text) {
        if (c == QLatin1Char(',')) {
            if (commas == CommaRule::Refuse || point) return std::nullopt;
            continue;
        }
        if (c == QLatin1Char('.')) {
            if (point) return std::nullopt;
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        const int d = c.unicode() - '0';
        if (!point) {
            // Leading zeros count too. Fifteen digits times 100 stay under 10^17, while qint64
            // holds about 9.2 × 10^18.
            if (++wholeDigits > maxWholeDigits) return std::nullopt;
            whole = whole * 10 + d;
        } else {
            if (fractionDigits < 2) fraction[fractionDigits] = d;
            // Only the third decimal decides: 5 or more is at least half a santim.
            else if (fractionDigits == 2)
                roundUp = d >= 5;
            ++fractionDigits;
        }
    }
    // A lone point gives nothing, while "5." gives 500 and ".5" gives 50.
    if (wholeDigits == 0 && fractionDigits == 0) return std::nullopt;
    // The rounding unit carries by plain addition: 1.999 is 100 + 90 + 9 + 1 = 200.
    return whole * 100 + fraction[0] * 10 + fraction[1] + (roundUp ? 1 : 0);
}

}  // namespace zamo
