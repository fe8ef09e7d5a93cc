#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace zamo {

// The shop's tax and price settings. Rates are basis points (1 % = 100 bp), amounts santim.
struct TaxPriceSettings {
    bool vatRegistered = false;
    qint64 totBp = 0;
    qint64 priceRoundSantim = 100;
    qint64 minMarginBp = 1000;
};

// One customer price taken apart. The margin is in tenths of a percent (167 is 16.7 %), so
// it is exact and compares without floating point.
struct PriceBreakdown {
    qint64 net = 0;
    qint64 vat = 0;
    qint64 tot = 0;
    std::optional<qint64> profit;        // none without a cost
    std::optional<qint64> marginTenths;  // none without a cost or with a net of 0
};

// The settings from the server's `settings` object, with the defaults for missing or null
// keys; VAT only for the JSON value true. A number that is not a whole JSON number makes the
// reply malformed: nothing.
std::optional<TaxPriceSettings> readTaxPriceSettings(const QJsonObject& settings);

// profit ÷ net in tenths of a percent, rounded half away from zero; nothing for a net of 0.
std::optional<qint64> marginTenths(qint64 profit, qint64 net);

// Net, VAT (15 %, inside the price) and turnover tax (on the whole price), and the profit and
// margin when the cost is known.
PriceBreakdown splitPrice(qint64 price, std::optional<qint64> cost,
                          const TaxPriceSettings& settings);

// The customer price made from a cost by "markup" or "margin", grossed up for TOT and then
// VAT and rounded up to the shop's step; nothing for "fixed", without a cost or rate, for a
// margin of 100 % or more, for a TOT outside 0..99.99 %, or when the price would not fit.
std::optional<qint64> priceFromCost(std::optional<qint64> cost, const QString& mode,
                                    std::optional<qint64> rateBp, const TaxPriceSettings& settings);

// Typed text read exactly from its digits. A percentage may carry "%" signs; an amount may
// carry thousands commas. Empty, negative or unreadable text gives nothing.
std::optional<qint64> parsePercentBp(const QString& typed);
std::optional<qint64> parseMoneySantim(const QString& typed);

// "10" for 1000 bp, "12.5" for 1250, "0.05" for 5.
QString formatBpPlain(qint64 bp);
// "12" for 1200 santim, "12.50" for 1250, "0.05" for 5; no separator, no currency.
QString formatSantimPlain(qint64 santim);
// "20%", "16.7%", "-3.5%"; an en dash for none.
QString formatMarginPct(std::optional<qint64> tenths);
// A margin the server sent as a JSON number (or null) in tenths of a percent.
std::optional<qint64> marginTenthsOf(const QJsonValue& pct);

// A typed quantity as exact decimal digits: 1.5 is {15, 1}. Commas are dropped, so "1,5"
// reads 15.
struct DecimalQty {
    qint64 digits = 0;
    int scale = 0;  // digits after the point
    bool isPositive() const { return digits > 0; }
    // The shortest text of the number ("1.5", "2"), which is also the JSON number's form.
    QString text() const;
};
std::optional<DecimalQty> parseQuantity(const QString& typed);
// A quantity read from a JSON number by its shortest decimal form.
std::optional<DecimalQty> quantityOf(const QJsonValue& value);
// round(quantity × unit), halves away from zero, computed from the digits; nothing when it
// does not fit.
std::optional<qint64> quantityTimes(const DecimalQty& qty, qint64 unitSantim);
// round(total ÷ quantity), halves away from zero: what one of them cost; nothing for a
// quantity of 0 or an answer that does not fit.
std::optional<qint64> shareOfOne(qint64 totalSantim, const DecimalQty& qty);

}  // namespace zamo
