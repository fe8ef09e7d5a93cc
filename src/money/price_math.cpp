/*
 * Reckons prices, taxes, margins and quantities in whole numbers: santim, basis points, tenths of
 * a percent, and decimal digits with a scale. Typed text and JSON numbers are first turned into
 * such integers, multiplied in 128 bits, rounded once by a stated rule and narrowed back to 64
 * bits. splitPrice goes from a price to its parts, and priceFromCost from a cost to a price. The
 * functions share constants and rounding helpers but no changing state.
 */
#include "money/price_math.h"

#include <QJsonValue>
#include <QLocale>
#include <cmath>
#include <limits>

#include "core/i18n/money_format.h"

namespace zamo {
namespace {

using Wide = __int128;

// 115 % in basis points. splitPrice has the doubled forms 20000 and 23000 written out, so a change
// of rate must be made there too.
constexpr qint64 kVatNumerator = 11500;  // prices include 15 % VAT: net = price × 100/115
constexpr qint64 kBp = 10000;

// Tested before a cast to qint64, which would otherwise cut off the high bits and leave a wrong
// amount.
bool fits(Wide value) {
    return value >= std::numeric_limits<qint64>::min() &&
           value <= std::numeric_limits<qint64>::max();
}

// n / d rounded to the nearest integer, halves away from zero; d is not 0.
Wide roundedQuotient(Wide n, Wide d) {
    // With the sign moved to the numerator, the remainder can be compared with a positive divisor.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const Wide q = n / d;
    const Wide r = n % d;
    // Division cuts toward zero, so the direction comes from n and not from q, which may be 0: for
    // -1 / 2, q is 0 and r is -1, and the answer is -1.
    if (2 * (r < 0 ? -r : r) >= d) return n < 0 ? q - 1 : q + 1;
    return q;
}

// n / d rounded up; n ≥ 0, d > 0.
Wide ceilQuotient(Wide n, Wide d) {
    // Adding d - 1 lifts anything but an exact multiple to the next whole: 7 / 3 gives 9 / 3 = 3,
    // and 6 / 3 gives 8 / 3 = 2.
    return (n + d - 1) / d;
}

// A whole JSON number for `key`, the fallback when it is missing or null, nothing for any
// other value.
std::optional<qint64> wholeSetting(const QJsonObject& settings, const char* key, qint64 fallback) {
    const QJsonValue v = settings.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return fallback;
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    // The 1e15 limit stays within the whole numbers a double holds exactly, so the integer
    // returned is the number that was sent.
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 1e15) return std::nullopt;
    return v.toInteger();
}

// "12.5" from 125 with one decimal; the trailing zeros of the fraction dropped.
QString decimalText(qint64 value, int scale, bool keepTwoDecimals) {
    const bool negative = value < 0;
    // The magnitude of the smallest qint64 does not fit, so it is taken wide.
    QString digits = QString::number(static_cast<quint64>(negative ? -(Wide(value)) : value));
    while (digits.size() <= scale) digits.prepend(u'0');
    // The zeros put in front leave at least one digit before the point: 5 with scale 2 becomes
    // "005", then "0" and "05", so "0.05".
    QString whole = digits.left(digits.size() - scale);
    QString fraction = digits.right(scale);
    if (!keepTwoDecimals) {
        while (fraction.endsWith(u'0')) fraction.chop(1);
    } else if (fraction == QLatin1String("00")) {
        fraction.clear();
    }
    // The sign is added last, since a whole part of "0" could not carry it: -5 with scale 2 is
    // "-0.05".
    QString out = negative ? QStringLiteral("-") + whole : whole;
    if (!fraction.isEmpty()) out += u'.' + fraction;
    return out;
}

}  // namespace

std::optional<TaxPriceSettings> readTaxPriceSettings(const QJsonObject& settings) {
    TaxPriceSettings s;
    s.vatRegistered = settings.value("vat_registered") == QJsonValue(true);
    // Only wholeness is checked here, not the range. splitPrice takes a TOT below 1 as none;
    // priceFromCost refuses one below 0 or from 10000 up, and takes a rounding step below 1 as 1.
    const auto tot = wholeSetting(settings, "tot_bp", 0);
    const auto step = wholeSetting(settings, "price_round_santim", 100);
    const auto warning = wholeSetting(settings, "min_margin_bp", 1000);
    if (!tot || !step || !warning) return std::nullopt;
    s.totBp = *tot;
    s.priceRoundSantim = *step;
    s.minMarginBp = *warning;
    return s;
}

std::optional<qint64> marginTenths(qint64 profit, qint64 net) {
    if (net == 0) return std::nullopt;
    // The factor 1000 is 100 % in tenths: a profit of 1000 on a net of 6000 gives 166.67, so 167,
    // which is 16.7 %.
    const Wide tenths = roundedQuotient(Wide(profit) * 1000, net);
    if (!fits(tenths)) return std::nullopt;
    return qint64(tenths);
}

PriceBreakdown splitPrice(qint64 price, std::optional<qint64> cost,
                          const TaxPriceSettings& settings) {
    PriceBreakdown b;
    const Wide p = price;
    // price ÷ 1.15 to the nearest santim, halves up.
    b.net = settings.vatRegistered ? qint64((p * 20000 + kVatNumerator) / 23000) : price;
    // VAT is the remainder and not rounded separately, so net and VAT add up to the price exactly:
    // 1150 splits into 1000 and 150.
    b.vat = price - b.net;
    // Adding half the divisor rounds halves up for a price of 0 or more. With 200 bp on 1150
    // santim, (460000 + 10000) / 20000 gives 23.
    b.tot = settings.totBp < 1 ? 0 : qint64((p * 2 * settings.totBp + kBp) / 20000);
    if (!cost) return b;
    const Wide profit = Wide(b.net) - *cost - b.tot;
    // When the profit does not fit, the breakdown still carries net, VAT and TOT, as it does
    // without a cost.
    if (!fits(profit)) return b;
    b.profit = qint64(profit);
    b.marginTenths = marginTenths(b.profit.value(), b.net);
    return b;
}

std::optional<qint64> priceFromCost(std::optional<qint64> cost, const QString& mode,
                                    std::optional<qint64> rateBp,
                                    const TaxPriceSettings& settings) {
    if (!cost || !rateBp || *cost < 0 || *rateBp < 0) return std::nullopt;
    if (settings.totBp < 0 || settings.totBp >= kBp) return std::nullopt;
    // The price before rounding is the fraction n / d, kept exact.
    Wide n;
    Wide d;
    if (mode == QLatin1String("markup")) {
        // A cost of 1000 with a 2000 bp markup is 12000000 / 10000 = 1200. As a margin the same
        // rate gives 10000000 / 8000 = 1250, of which the profit of 250 is 20 %.
        n = (Wide(*rateBp) + kBp) * *cost;
        d = kBp;
    } else if (mode == QLatin1String("margin")) {
        // At 100 % or more the divisor below would be 0 or negative.
        if (*rateBp >= kBp) return std::nullopt;
        n = Wide(*cost) * kBp;
        d = kBp - *rateBp;
    } else {
        return std::nullopt;
    }
    if (settings.totBp > 0) {
        n *= kBp;
        d *= kBp - settings.totBp;
    }
    if (settings.vatRegistered) {
        n *= kVatNumerator;
        d *= kBp;
    }
    // x × 10^6 to the nearest integer, then up to the step: the rounding up looks at the
    // price to a millionth of a santim, as the reckoning by hand does, so 660.0000000001
    // that a floating-point sum would make is 660.
    constexpr Wide micro = 1000000;
    // Only the remainder is scaled before dividing, which keeps the product smaller than n × 10^6
    // and gives the same result.
    const Wide scaled = (n / d) * micro + roundedQuotient((n % d) * micro, d);
    const Wide step = std::max<qint64>(settings.priceRoundSantim, 1);
    // A price of 1380 with a step of 100 rounds up to 1400, and one already at 1400 stays there.
    const Wide price = ceilQuotient(scaled, step * micro) * step;
    if (!fits(price)) return std::nullopt;
    return qint64(price);
}

std::optional<qint64> parsePercentBp(const QString& typed) {
    // Percentages can use the money parser because both units have a hundred parts: "12.5%" reads
    // as 1250 bp, just as 12.5 birr is 1250 santim.
    QString text = typed;
    text.remove(u'%');
    return parseBirr(text, CommaRule::Refuse);
}

std::optional<qint64> parseMoneySantim(const QString& typed) {
    return parseBirr(typed, CommaRule::DropThousands);
}

QString formatBpPlain(qint64 bp) {
    return decimalText(bp, 2, false);
}

QString formatSantimPlain(qint64 santim) {
    return decimalText(santim, 2, true);
}

QString formatMarginPct(std::optional<qint64> tenths) {
    if (!tenths) return QStringLiteral("–");
    return decimalText(*tenths, 1, false) + u'%';
}

std::optional<qint64> marginTenthsOf(const QJsonValue& pct) {
    if (!pct.isDouble()) return std::nullopt;
    const double tenths = std::round(pct.toDouble() * 10);
    // Checked before the cast, as converting a NaN or a double beyond the range of qint64 is
    // undefined.
    if (!std::isfinite(tenths) || std::fabs(tenths) > 1e15) return std::nullopt;
    return qint64(tenths);
}

QString DecimalQty::text() const {
    return decimalText(digits, scale, false);
}

std::optional<DecimalQty> parseQuantity(const QString& typed) {
    // A double holds 15 significant digits exactly, and the quantity travels as one.
    constexpr int maxDigits = 15;
    QString text = typed;
    text.remove(u',');
    text = text.trimmed();
    QString whole;
    QString fraction;
    // Tells the two sides of the point apart, so ".5" and "5." both read, and a second point is
    // refused. A sign or an inner space is refused too, so a parsed quantity is never negative.
    bool point = false;
    for (const QChar c : text) {
        if (c == u'.') {
            if (point) return std::nullopt;
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            (point ? fraction : whole) += c;
        } else {
            return std::nullopt;
        }
    }
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    while (fraction.endsWith(u'0')) fraction.chop(1);
    // Zeros at the front go after the parts are joined and leave the scale alone: "0.05" becomes
    // "005", then digits 5 with scale 2.
    QString digits = whole + fraction;
    while (digits.startsWith(u'0')) digits.remove(0, 1);
    // The fraction has a limit of its own, because a tiny number can have few digits and a large
    // scale. With both at 15 or less, the products in quantityTimes and shareOfOne stay within 128
    // bits.
    if (digits.size() > maxDigits || fraction.size() > maxDigits) return std::nullopt;
    return DecimalQty{digits.isEmpty() ? 0 : digits.toLongLong(), int(fraction.size())};
}

std::optional<DecimalQty> quantityOf(const QJsonValue& value) {
    if (!value.isDouble() || !std::isfinite(value.toDouble())) return std::nullopt;
    const double d = value.toDouble();
    if (d < 0) return std::nullopt;
    // Going through the shortest text turns the double nearest to 0.1 into {1, 1} and not its long
    // binary expansion.
    return parseQuantity(QString::number(d, 'f', QLocale::FloatingPointShortest));
}

namespace {

Wide powerOfTen(int exponent) {
    Wide power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return power;
}

}  // namespace

std::optional<qint64> quantityTimes(const DecimalQty& qty, qint64 unitSantim) {
    // 1.5 × 333 is 15 × 333 / 10 = 499.5, so 500.
    const Wide product = roundedQuotient(Wide(qty.digits) * unitSantim, powerOfTen(qty.scale));
    if (!fits(product)) return std::nullopt;
    return qint64(product);
}

std::optional<qint64> shareOfOne(qint64 totalSantim, const DecimalQty& qty) {
    if (qty.digits <= 0) return std::nullopt;
    // Dividing by digits / 10^scale moves the power of ten to the top: 1000 for 1.5 is 10000 / 15,
    // so 667.
    const Wide share = roundedQuotient(Wide(totalSantim) * powerOfTen(qty.scale), qty.digits);
    if (!fits(share)) return std::nullopt;
    return qint64(share);
}

}  // namespace zamo
