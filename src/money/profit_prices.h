#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <variant>

#include "money/price_math.h"

namespace zamo {

// The rules of Profit & prices without widgets: periods, filters, labels, and the bodies the
// sheets and dialogs send with the checks that come before them.

// A profit period's key ("today", "month", "last_month", "year") and its chip label.
struct ProfitPeriod {
    const char* key;
    const char* label;
};
const QList<ProfitPeriod>& profitPeriods();
// The first and the last day of a period on `today`; "month" for an unknown key. The day
// changes at midnight.
std::pair<QDate, QDate> profitPeriodRange(const QString& key, QDate today);
// The first day of the purchases list: the 1st of the month two months back.
QDate purchasesWindowStart(QDate today);
// "2026-03-05": how every day travels to the server.
QString isoDay(QDate day);

// The Prices tab's filters ("all", "no_cost", "below", "low").
bool priceItemMatchesFilter(const QJsonObject& item, const QString& search, const QString& filter);

// A running-cost category's label, untranslated; an unknown key is its own label.
QString runningCostLabel(const QString& key);
// The running-cost categories of a profit reply in the card's order: the known ones first in
// their table's order, then the others by name.
QStringList runningCostKeys(const QJsonObject& runningCosts);

// The price editor.
struct PriceEditorForm {
    QString costText;
    QString rateText;
    QString priceText;
    QString mode;  // "fixed", "markup", "margin"
};
PriceEditorForm priceEditorFormOf(const QJsonObject& item);
struct PriceEditorFigures {
    std::optional<qint64> cost;
    std::optional<qint64> rate;
    std::optional<qint64> madePrice;
    std::optional<qint64> price;
    std::optional<PriceBreakdown> breakdown;
};
PriceEditorFigures priceEditorFigures(const PriceEditorForm& form,
                                      const TaxPriceSettings& settings);
// The PATCH body, or the (untranslated) text that says why nothing is sent.
using BodyOrProblem = std::variant<QJsonObject, QString>;
BodyOrProblem priceEditorBody(const QJsonObject& item, const PriceEditorForm& form,
                              const TaxPriceSettings& settings);

// "One % for many items".
struct BulkRepriceForm {
    QString mode = QStringLiteral("markup");
    std::optional<QString> category;  // none: every item with a cost
    QString rateText = QStringLiteral("20");
};
// The distinct categories of the items, in character order.
QStringList bulkCategories(const QList<QJsonObject>& items);
// The body, the text of a problem, or none for a rate that is empty (nothing happens).
BodyOrProblem bulkRepriceBody(const BulkRepriceForm& form, const QList<QJsonObject>& items);
// "5 prices updated · 2 skipped: no cost yet", translated.
QString bulkRepriceResultText(const QJsonObject& reply);

// The stock-bought sheet.
struct StockBoughtForm {
    std::optional<QJsonObject> item;
    QString qtyText = QStringLiteral("1");
    QString unitText;
    QString extraText;
    QString supplierText;
    bool recordExpense = true;
    QString paidWith = QStringLiteral("cash");
    bool reprice = true;
};
// The ways of paying, in the order offered: the value sent and its label.
const QList<std::pair<const char*, const char*>>& purchasePaymentSources();
// The items whose name holds the typed text, the first 30.
QList<QJsonObject> stockItemChoices(const QList<QJsonObject>& items, const QString& typed);
bool repriceOffered(const StockBoughtForm& form);
std::optional<qint64> stockBoughtTotal(const StockBoughtForm& form);
BodyOrProblem purchaseBody(const StockBoughtForm& form);
// The 6 s message after a saved purchase, translated.
QString purchaseSavedText(const QJsonObject& reply);
// "3 × 12.50 birr + 10 birr · supplier", under a purchase's name.
QString purchaseLine(const QJsonObject& purchase);

// The tax and price settings dialog.
struct TaxSettingsForm {
    bool vatRegistered = false;
    QString totText;
    qint64 step = 100;
    QString warningText;
};
TaxSettingsForm taxSettingsFormOf(const TaxPriceSettings& settings);
// The rounding steps offered, in santim.
const QList<qint64>& roundingSteps();
// The step the drop-down shows: the form's when offered, else 1 birr.
qint64 shownRoundingStep(qint64 step);
BodyOrProblem taxSettingsBody(const TaxSettingsForm& form);

// The export's address: only a server path that starts with one "/" is taken.
std::optional<QString> exportPath(const QJsonObject& reply);

}  // namespace zamo
