/*
 * Prepares the choices, texts and request bodies for profit periods, item prices, bulk repricing,
 * stock purchases and tax settings. Forms hold what was typed as text; the text is parsed anew on
 * each call, the sums are left to price_math, and the result is either a JSON body or a message
 * saying what is wrong. Stored amounts are put into a form in a shape the same parsers read back.
 * The functions keep nothing between calls apart from fixed tables.
 */
#include "money/profit_prices.h"

#include <QSet>
#include <algorithm>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"

namespace zamo {
namespace {

// Separates an absent value from 0: a cost of 0 is a known cost, while null or a missing key means
// there is none.
std::optional<qint64> optionalWhole(const QJsonValue& value) {
    if (value.isNull() || value.isUndefined()) return std::nullopt;
    return wholeNumberOf(value);
}

// The order matters, as runningCostKeys lists the known keys in it. The labels are only marked for
// translation here and come back as source text.
const QList<std::pair<const char*, const char*>>& runningCostTable() {
    static const QList<std::pair<const char*, const char*>> table{
        {"rent", ZAMO_TR_NOOP("Rent")},
        {"salary", ZAMO_TR_NOOP("Salaries")},
        {"supplies", ZAMO_TR_NOOP("Supplies")},
        {"utilities", ZAMO_TR_NOOP("Electricity & water")},
        {"transport", ZAMO_TR_NOOP("Transport")},
        {"maintenance", ZAMO_TR_NOOP("Repairs")},
        {"tax", ZAMO_TR_NOOP("Tax")},
        {"other", ZAMO_TR_NOOP("Other costs")}};
    return table;
}

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

}  // namespace

const QList<ProfitPeriod>& profitPeriods() {
    static const QList<ProfitPeriod> periods{{"today", ZAMO_TR_NOOP("Today")},
                                             {"month", ZAMO_TR_NOOP("This month")},
                                             {"last_month", ZAMO_TR_NOOP("Last month")},
                                             {"year", ZAMO_TR_NOOP("This year")}};
    return periods;
}

// "month" and any key not named here share the last return. Every range but last month's ends
// today, not at the end of its period.
std::pair<QDate, QDate> profitPeriodRange(const QString& key, QDate today) {
    if (key == QLatin1String("today")) return {today, today};
    if (key == QLatin1String("last_month")) {
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
        // The first day counts as one, so 28 days add 27: on 15 March 2026 the range is 1 to 28
        // February.
        return {first, first.addDays(first.daysInMonth() - 1)};
    }
    if (key == QLatin1String("year")) return {QDate(today.year(), 1, 1), today};
    return {QDate(today.year(), today.month(), 1), today};
}

// Covers the current month and the two before it, across a year's end too: 15 January 2026 gives 1
// November 2025.
QDate purchasesWindowStart(QDate today) {
    return QDate(today.year(), today.month(), 1).addMonths(-2);
}

// Month and day are padded to two digits, so 5 March 2026 is "2026-03-05" and texts of four-digit
// years sort by date.
QString isoDay(QDate day) {
    return QStringLiteral("%1-%2-%3")
        .arg(day.year())
        .arg(day.month(), 2, 10, QChar(u'0'))
        .arg(day.day(), 2, 10, QChar(u'0'));
}

// An item must pass both the search and the filter. The cost and margin flags are read from the
// item, not worked out here, and a filter of any other name lets each item through.
bool priceItemMatchesFilter(const QJsonObject& item, const QString& search, const QString& filter) {
    if (!search.isEmpty() && !textOf(item, "name").contains(search, Qt::CaseInsensitive))
        return false;
    if (filter == QLatin1String("no_cost")) return flagOf(item, "no_cost");
    if (filter == QLatin1String("below")) return flagOf(item, "below_cost");
    if (filter == QLatin1String("low")) return flagOf(item, "low_margin");
    return true;
}

QString runningCostLabel(const QString& key) {
    for (const auto& [k, label] : runningCostTable())
        if (key == QLatin1String(k)) return QString::fromUtf8(label);
    return key;
}

// Keys without a place in the table are kept and put at the end, so a cost of a new kind still
// shows; runningCostLabel then gives the key itself as its label.
QStringList runningCostKeys(const QJsonObject& runningCosts) {
    QStringList known;
    for (const auto& entry : runningCostTable())
        if (runningCosts.contains(QLatin1String(entry.first)))
            known << QString::fromLatin1(entry.first);
    QStringList others;
    for (const QString& key : runningCosts.keys())  // already in character order
        if (!known.contains(key)) others << key;
    return known + others;
}

// An item without a cost starts with an empty field, while a cost of 0 starts as "0". Without a
// stored rate the field starts at 20 %.
PriceEditorForm priceEditorFormOf(const QJsonObject& item) {
    PriceEditorForm form;
    const auto cost = optionalWhole(item.value("cost_santim"));
    form.costText = cost ? formatSantimPlain(*cost) : QString();
    const auto rate = optionalWhole(item.value("price_pct_bp"));
    form.rateText = rate ? formatBpPlain(*rate) : QStringLiteral("20");
    form.priceText = formatSantimPlain(intOf(item, "price_santim"));
    form.mode = textOf(item, "price_mode", QStringLiteral("fixed"));
    // Any other mode falls back to "fixed", so the later steps deal with three modes only.
    if (form.mode != QLatin1String("markup") && form.mode != QLatin1String("margin"))
        form.mode = QStringLiteral("fixed");
    return form;
}

PriceEditorFigures priceEditorFigures(const PriceEditorForm& form,
                                      const TaxPriceSettings& settings) {
    PriceEditorFigures f;
    f.cost = parseMoneySantim(form.costText);
    f.rate = parsePercentBp(form.rateText);
    // Empty in fixed mode, since priceFromCost answers nothing for it; the price is then the typed
    // one. In the other two modes the typed price is ignored.
    f.madePrice = priceFromCost(f.cost, form.mode, f.rate, settings);
    f.price = form.mode == QLatin1String("fixed") ? parseMoneySantim(form.priceText) : f.madePrice;
    if (f.price) f.breakdown = splitPrice(*f.price, f.cost, settings);
    return f;
}

// Text that does not read is reported before missing entries, so the message names the field at
// fault. The rate is not looked at in fixed mode.
BodyOrProblem priceEditorBody(const QJsonObject& item, const PriceEditorForm& form,
                              const TaxPriceSettings& settings) {
    const PriceEditorFigures f = priceEditorFigures(form, settings);
    // A typed cost that does not read is said, not dropped.
    if (!f.cost && !isBlank(form.costText))
        return QStringLiteral(ZAMO_TR_NOOP("The cost is not a number"));
    const bool fixed = form.mode == QLatin1String("fixed");
    if (!fixed && !f.rate && !isBlank(form.rateText))
        return QStringLiteral(ZAMO_TR_NOOP("The % is not a number"));
    // A missing made price also covers a margin of 100 % or more and a price too large to hold,
    // under the same message.
    if (!fixed && (!f.cost || !f.madePrice))
        return QStringLiteral(ZAMO_TR_NOOP("Enter the cost and the %"));
    // Reached in the made modes as well: a cost of 0 makes a price of 0, which is refused here.
    if (!f.price || *f.price < 1) return QStringLiteral(ZAMO_TR_NOOP("Enter the price"));
    QJsonObject body{{"price_mode", form.mode}};
    // An emptied field is sent as a removal only when the item had a cost; without one before or
    // now, the body says nothing about it.
    if (f.cost)
        body.insert("cost_santim", *f.cost);
    else if (optionalWhole(item.value("cost_santim")))
        body.insert("clear_cost", true);
    // A made price is not sent, only the mode and rate it comes from.
    if (fixed)
        body.insert("price_santim", *f.price);
    else
        body.insert("price_pct_bp", *f.rate);
    return body;
}

QStringList bulkCategories(const QList<QJsonObject>& items) {
    QSet<QString> seen;
    QStringList out;
    for (const QJsonObject& item : items) {
        const QJsonValue c = item.value("category");
        // Items whose category is not a string are passed over. The set only answers whether one
        // was seen; the list holds the result for sorting.
        if (c.isString() && !seen.contains(c.toString())) {
            seen.insert(c.toString());
            out << c.toString();
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

BodyOrProblem bulkRepriceBody(const BulkRepriceForm& form, const QList<QJsonObject>& items) {
    // An empty message means there is nothing to send and nothing to complain about, so the caller
    // has to tell it apart from a body and from a real message.
    if (isBlank(form.rateText)) return QString();
    const std::optional<qint64> rate = parsePercentBp(form.rateText);
    if (!rate) return QStringLiteral(ZAMO_TR_NOOP("The % is not a number"));
    // Only a margin has this limit: 10000 bp is 100 %, and a markup may go beyond it.
    if (form.mode == QLatin1String("margin") && *rate >= 10000)
        return QStringLiteral(ZAMO_TR_NOOP("A margin must be below 100%"));
    QJsonObject body{{"price_mode", form.mode}, {"price_pct_bp", *rate}};
    // A chosen category goes by name, without looking at its items' costs. Without one, the ids of
    // the items that have a cost are listed, and an empty list becomes a message instead of a
    // request.
    if (form.category) {
        body.insert("category", *form.category);
        return body;
    }
    QJsonArray ids;
    for (const QJsonObject& item : items)
        if (optionalWhole(item.value("cost_santim"))) ids.append(item.value("id"));
    if (ids.isEmpty()) return QStringLiteral(ZAMO_TR_NOOP("Enter what your items cost first."));
    body.insert("ids", ids);
    return body;
}

QString bulkRepriceResultText(const QJsonObject& reply) {
    QString text = zamo::tr("{n} prices updated", {{"n", listOf(reply, "updated").size()}});
    const qsizetype skipped = listOf(reply, "skipped_no_cost").size();
    if (skipped > 0)
        text += QStringLiteral(" · ") + zamo::tr("{n} skipped: no cost yet", {{"n", skipped}});
    return text;
}

const QList<std::pair<const char*, const char*>>& purchasePaymentSources() {
    static const QList<std::pair<const char*, const char*>> sources{
        {"cash", ZAMO_TR_NOOP("Cash")},
        {"drawer", ZAMO_TR_NOOP("From the till")},
        {"telebirr", "Telebirr"},
        {"cbe", "CBE"},
        {"bank", ZAMO_TR_NOOP("Bank")}};
    return sources;
}

QList<QJsonObject> stockItemChoices(const QList<QJsonObject>& items, const QString& typed) {
    constexpr int kChoices = 30;
    const QString wanted = typed.trimmed();
    QList<QJsonObject> out;
    for (const QJsonObject& item : items) {
        // Stops at the first 30 matches in the order given, so a longer list shows the rest only
        // as the typed text narrows it. Blank text matches every item.
        if (out.size() == kChoices) break;
        if (wanted.isEmpty() || textOf(item, "name").contains(wanted, Qt::CaseInsensitive))
            out << item;
    }
    return out;
}

// True only for an item whose price is made from its cost; a missing mode counts as fixed.
bool repriceOffered(const StockBoughtForm& form) {
    return form.item &&
           textOf(*form.item, "price_mode", QStringLiteral("fixed")) != QLatin1String("fixed");
}

// The running total while the form is being filled: 3 pieces at 12.50 with 5 for transport is 3750
// + 500 = 4250 santim. Unreadable transport counts as 0 here, whereas purchaseBody refuses it.
std::optional<qint64> stockBoughtTotal(const StockBoughtForm& form) {
    const auto qty = parseQuantity(form.qtyText);
    const auto unit = parseMoneySantim(form.unitText);
    if (!qty || !unit) return std::nullopt;
    const auto goods = quantityTimes(*qty, *unit);
    if (!goods) return std::nullopt;
    const qint64 extra = parseMoneySantim(form.extraText).value_or(0);
    // Compared before adding, because signed overflow is undefined. The subtraction cannot
    // overflow, as a parsed amount is never negative.
    if (*goods > std::numeric_limits<qint64>::max() - extra) return std::nullopt;
    return *goods + extra;
}

BodyOrProblem purchaseBody(const StockBoughtForm& form) {
    const auto qty = parseQuantity(form.qtyText);
    const auto unit = parseMoneySantim(form.unitText);
    // A quantity of 0 is refused, but a unit price of 0 passes, so goods received for nothing can
    // be recorded.
    if (!form.item || !qty || !qty->isPositive() || !unit)
        return QStringLiteral(
            ZAMO_TR_NOOP("Choose the item and enter how many and the price of one."));
    const auto extra = parseMoneySantim(form.extraText);
    if (!extra && !isBlank(form.extraText))
        return QStringLiteral(ZAMO_TR_NOOP("Transport is not a number"));
    const QString supplier = form.supplierText.trimmed();
    // A blank supplier is sent as null and blank transport as 0. The reprice choice counts only
    // when the item allows it, so a tick left from another item has no effect on one with a fixed
    // price.
    return QJsonObject{{"service_id", form.item->value("id")},
                       // The shortest decimal text read as a double is the double whose shortest
                       // text it is, so the server reads back the digits that were typed.
                       {"qty", qty->text().toDouble()},
                       {"unit_cost_santim", *unit},
                       {"extra_santim", extra.value_or(0)},
                       {"supplier", supplier.isEmpty() ? QJsonValue() : QJsonValue(supplier)},
                       {"record_expense", form.recordExpense},
                       {"paid_with", form.paidWith},
                       {"reprice", repriceOffered(form) && form.reprice}};
}

QString purchaseSavedText(const QJsonObject& reply) {
    const QJsonObject item = reply.value("item").toObject();
    const QString name = textOf(item, "name");
    const qint64 cost = intOf(item, "cost_santim");
    const auto before = optionalWhole(reply.value("cost_before_santim"));
    // Both costs are shown only when there was one before and it changed; a new price is mentioned
    // only in that case. A first cost or an unchanged one gets the short text.
    if (before && *before != cost) {
        QString text =
            zamo::tr("Saved. Cost of {name}: {a} → {b}",
                     {{"name", name}, {"a", formatSantim(*before)}, {"b", formatSantim(cost)}});
        if (flagOf(reply, "repriced"))
            text += QStringLiteral(" · ") +
                    zamo::tr("New price {p}", {{"p", formatSantim(intOf(item, "price_santim"))}});
        return text;
    }
    return zamo::tr("Saved. Cost of {name}: {c}", {{"name", name}, {"c", formatSantim(cost)}});
}

QString purchaseLine(const QJsonObject& purchase) {
    QString line = textOf(purchase, "day") + QStringLiteral(" · ");
    const auto qty = quantityOf(purchase.value("qty"));
    // A quantity that does not read as a number of 0 or more falls back to the field's text.
    line += qty ? qty->text() : textOf(purchase, "qty");
    line += QStringLiteral(" × ") + formatSantim(intOf(purchase, "unit_cost_santim"));
    if (intOf(purchase, "extra_santim") >= 1)
        line += QStringLiteral(" + ") + formatSantim(intOf(purchase, "extra_santim"));
    if (purchase.value("supplier").isString())
        line += QStringLiteral(" · ") + purchase.value("supplier").toString();
    return line;
}

TaxSettingsForm taxSettingsFormOf(const TaxPriceSettings& settings) {
    TaxSettingsForm form;
    form.vatRegistered = settings.vatRegistered;
    // No turnover tax shows as an empty field, which taxSettingsBody reads back as 0.
    form.totText = settings.totBp == 0 ? QString() : formatBpPlain(settings.totBp);
    form.step = settings.priceRoundSantim;
    form.warningText = formatBpPlain(settings.minMarginBp);
    return form;
}

const QList<qint64>& roundingSteps() {
    static const QList<qint64> steps{50, 100, 500, 1000};
    return steps;
}

// Affects only what is shown as chosen. taxSettingsFormOf keeps a stored step outside the list,
// and taxSettingsBody sends it on unless the form's step is changed.
qint64 shownRoundingStep(qint64 step) {
    return roundingSteps().contains(step) ? step : 100;
}

BodyOrProblem taxSettingsBody(const TaxSettingsForm& form) {
    const auto tot = parsePercentBp(form.totText);
    if (!tot && !isBlank(form.totText))
        return QStringLiteral(ZAMO_TR_NOOP("The turnover tax is not a number"));
    // Exactly 100 % is refused because priceFromCost divides by 10000 less this rate. The warning
    // has no such division and may be 100 %.
    if (tot && *tot >= 10000)
        return QStringLiteral(ZAMO_TR_NOOP("Turnover tax must be below 100%"));
    const auto warning = parsePercentBp(form.warningText);
    if (!warning && !isBlank(form.warningText))
        return QStringLiteral(ZAMO_TR_NOOP("The warning is not a number"));
    if (warning && *warning > 10000)
        return QStringLiteral(ZAMO_TR_NOOP("The warning must be 100% or less"));
    // The two blank fields differ: an empty turnover tax means 0, while an empty warning goes back
    // to 1000 bp, or 10 %.
    return QJsonObject{{"vat_registered", form.vatRegistered},
                       {"tot_bp", tot.value_or(0)},
                       {"price_round_santim", form.step},
                       {"min_margin_bp", warning.value_or(1000)}};
}

std::optional<QString> exportPath(const QJsonObject& reply) {
    const QString url = textOf(reply, "url");
    // Takes only a path on the same server. Two slashes at the start would be read as the name of
    // another host, so "/a/b.csv" passes and "//a/b.csv" gives nothing.
    if (!url.startsWith(u'/') || url.startsWith(QLatin1String("//"))) return std::nullopt;
    return url;
}

}  // namespace zamo
