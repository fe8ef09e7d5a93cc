/*
 * Runs the expense form without widgets: initExpenseForm fills the state, the edit functions
 * change it as the user types or picks, and expenseSaveBody checks it and builds the request. The
 * state keeps the typed texts, and numbers are read from them anew whenever a total or a body is
 * needed. An expense is entered either as one amount or as item lines; itemsMode says which of the
 * two counts, and the other is kept but ignored. In items mode the functions here keep at least
 * one line, blank if need be. Money is summed in whole santim.
 */
#include "money/expenses/expense_form_state.h"

#include <QJsonArray>
#include <QLocale>
#include <QSet>
#include <cmath>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/calendar/iso_day.h"
#include "core/catalog/business_types.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "money/expenses/expense_categories.h"

namespace zamo {
namespace {

// Far beyond any expense, yet safe to add up and to send.
constexpr double kLargestSantim = 1e15;

qint64 roundedSantim(double santim) {
    if (!std::isfinite(santim)) return 0;
    // Clamped first, because std::llround has no defined result for a value that does not fit.
    return std::llround(std::clamp(santim, -kLargestSantim, kLargestSantim));
}

std::optional<double> numberOf(const QString& text) {
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Typed birr with thousands commas dropped, as exact santim where the text is plain digits.
qint64 santimOfBirrText(const QString& typed) {
    const QString text = typed.trimmed().remove(QLatin1Char(','));
    if (const auto exact = parseBirr(text, CommaRule::Refuse)) return *exact;
    // The way for text that parseBirr refuses; what is no number at all counts as 0.
    return roundedSantim(numberOf(text).value_or(0) * 100.0);
}

qint64 lineUnitSantim(const ExpenseLine& line) {
    return santimOfBirrText(line.price);
}

ExpenseLine newLine(ExpenseFormState& state, QString name = {}, QString quantity = {},
                    QString price = {}) {
    ExpenseLine line;
    // The counter only goes up, so an id is not used again after its line is removed, while
    // indexes shift.
    line.id = state.nextLineId++;
    line.name = std::move(name);
    // A null quantity keeps the default of ExpenseLine; an empty but non-null one would replace
    // it.
    if (!quantity.isNull()) line.quantity = std::move(quantity);
    line.price = std::move(price);
    return line;
}

bool defaultsToItems(const QString& category) {
    return !totalModeCategories().contains(category);
}

// True for an empty list as well, which is how a form in total mode usually looks.
bool allLinesBlank(const ExpenseFormState& state) {
    for (const ExpenseLine& line : state.lines)
        if (!isBlankLine(line)) return false;
    return true;
}

QList<QJsonObject> objectsIn(const QJsonArray& list) {
    QList<QJsonObject> out;
    for (const QJsonValue& v : list) out << v.toObject();
    return out;
}

}  // namespace

double lineQuantity(const ExpenseLine& line) {
    // In a quantity the comma is a decimal sign, so "1,5" is 1.5. In a price it separates
    // thousands, so "1,500" is 1500. Unreadable text counts as 0.
    return numberOf(line.quantity.trimmed().replace(QLatin1Char(','), QLatin1Char('.')))
        .value_or(0);
}

// The price in birr as a double, used for the above-zero check in expenseSaveBody. Totals and the
// request use lineUnitSantim.
double lineUnitPrice(const ExpenseLine& line) {
    return numberOf(line.price.trimmed().remove(QLatin1Char(','))).value_or(0);
}

qint64 expenseLineTotal(const ExpenseLine& line) {
    // Each line is rounded to whole santim before it is summed: 1.5 at 33.35 birr is 5002.5, so
    // 5003 santim.
    return roundedSantim(lineQuantity(line) * double(lineUnitSantim(line)));
}

// The quantity is left out on purpose of the test: a line with just a quantity still counts as
// blank.
bool isBlankLine(const ExpenseLine& line) {
    return line.name.trimmed().isEmpty() && line.price.trimmed().isEmpty();
}

QString birrInputText(double number) {
    // Whole numbers print without decimals, 1500.0 as "1500", and the size limit keeps the cast to
    // qint64 valid. Others take the shortest exact form, 12.5 as "12.5", with no exponent.
    if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e15)
        return QString::number(qint64(number));
    return QString::number(number, 'f', QLocale::FloatingPointShortest);
}

// Fills the state from defaults, then from the preset category, then from a source record, later
// values replacing earlier ones. The repeat day and the first blank line come last because they
// depend on the date and the mode settled before.
ExpenseFormState initExpenseForm(const ExpenseFormSetup& setup, const QDateTime& now) {
    ExpenseFormState s;
    s.fullForm = setup.fullForm;
    s.expense = setup.expense;
    s.category = defaultExpenseCategory();
    s.date = now;
    // The expense being edited wins over one to copy from.
    const std::optional<QJsonObject> source = setup.expense ? setup.expense : setup.copyFrom;
    s.paidWith = s.fullForm ? QStringLiteral("cash") : QStringLiteral("drawer");
    if (setup.presetCategory) s.category = *setup.presetCategory;
    if (!source) {
        s.itemsMode = defaultsToItems(s.category);
    } else {
        const QJsonObject& src = *source;
        s.category = textOf(src, QStringLiteral("category"));
        s.note = textOf(src, QStringLiteral("note"));
        s.vendor = textOf(src, QStringLiteral("vendor"));
        s.personId = wholeNumberOf(src.value(QStringLiteral("employee_id")));
        const QJsonValue paid = src.value(QStringLiteral("paid_with"));
        // A record without a "paid_with" text still says through "from_drawer" whether the till
        // paid.
        if (paid.isString())
            s.paidWith = paid.toString();
        else
            s.paidWith = flagOf(src, QStringLiteral("from_drawer")) ? QStringLiteral("drawer")
                                                                    : QStringLiteral("cash");
        const QJsonArray items = listOf(src, QStringLiteral("items"));
        // The record decides the mode, not its category: with items it opens as lines, without
        // them as one amount.
        s.itemsMode = !items.isEmpty();
        for (const QJsonValue& v : items) {
            const QJsonObject item = v.toObject();
            s.lines << newLine(
                s, textOf(item, QStringLiteral("name")),
                birrInputText(item.value(QStringLiteral("qty")).toDouble()),
                birrInputText(double(intOf(item, QStringLiteral("unit_santim"))) / 100.0));
        }
        if (items.isEmpty())
            s.amount = birrInputText(double(intOf(src, QStringLiteral("amount_santim"))) / 100.0);
        // Only an edit takes over the day and the monthly repeat. A copy keeps now as its date and
        // does not inherit the repeat.
        if (setup.expense) {
            const QDate day =
                QDate::fromString(textOf(src, QStringLiteral("day")), QStringLiteral("yyyy-MM-dd"));
            // The record has a day but no time, so the present time fills in; an unreadable day
            // leaves the date at now.
            if (day.isValid()) s.date = QDateTime(day, now.time());
            s.repeatMonthly = src.value(QStringLiteral("repeat_active")).toBool(false);
        }
    }
    // The short till form pays from the drawer, whatever the source record said.
    if (!s.fullForm) s.paidWith = QStringLiteral("drawer");
    // Day 28 exists in every month, so an expense dated the 31st repeats on the 28th.
    s.repeatDay = std::min(s.date.date().day(), 28);
    if (s.itemsMode && s.lines.isEmpty()) s.lines << newLine(s);
    return s;
}

void takeExpenseFormData(ExpenseFormState& state, const QJsonValue& employees,
                         const QJsonValue& suggest) {
    // Both replies must be of the right kind, or the state stays as it was; nothing is taken over
    // by halves.
    if (!employees.isArray() || !suggest.isObject()) return;
    QList<QJsonObject> people;
    for (const QJsonObject& person : objectsIn(employees.toArray()))
        if (person.value(QStringLiteral("active")).toBool(false)) people << person;
    const QJsonObject s = suggest.toObject();
    QStringList vendors;
    for (const QJsonValue& v : listOf(s, QStringLiteral("vendors")))
        if (v.isString()) vendors << v.toString();
    state.people = people;
    state.suggestions = objectsIn(listOf(s, QStringLiteral("items")));
    state.vendors = vendors;
}

bool needsPerson(const ExpenseFormState& state) {
    return state.category == QLatin1String("salary") || state.category == QLatin1String("advance");
}

void selectExpenseCategory(ExpenseFormState& state, const QString& key) {
    // Must be worked out before the category changes: it tells whether the mode is still the old
    // category's default or was switched by hand.
    const bool untouched = state.itemsMode == defaultsToItems(state.category);
    state.category = key;
    // Moving between salary and advance keeps the person. Any other category drops them, so that
    // expenseSaveBody does not send an employee along.
    if (!needsPerson(state)) state.personId.reset();
    // The mode follows the new category only if nobody chose it and no line is filled. From "rent"
    // to "supplies" the form turns to lines; with the mode switched by hand it stays put.
    if (untouched && allLinesBlank(state)) {
        state.itemsMode = defaultsToItems(key);
        if (state.itemsMode && state.lines.isEmpty()) state.lines << newLine(state);
    }
}

// Neither side is cleared, so switching back finds the lines or the amount again.
void switchEntryMode(ExpenseFormState& state, bool items) {
    state.itemsMode = items;
    if (items && state.lines.isEmpty()) state.lines << newLine(state);
    // Carries the lines' sum into an empty amount: lines of 5000 and 2550 santim give "75.5". A
    // typed amount is not overwritten.
    if (!items && state.amount.trimmed().isEmpty()) {
        qint64 sum = 0;
        for (const ExpenseLine& line : state.lines) sum += expenseLineTotal(line);
        if (sum > 0) state.amount = birrInputText(double(sum) / 100.0);
    }
}

// Counts only the mode in use, so an amount left over from before does not add to the lines.
qint64 expenseFormTotal(const ExpenseFormState& state) {
    if (!state.itemsMode) return santimOfBirrText(state.amount);
    qint64 sum = 0;
    for (const ExpenseLine& line : state.lines) sum += expenseLineTotal(line);
    return sum;
}

int filledLineCount(const ExpenseFormState& state) {
    int n = 0;
    for (const ExpenseLine& line : state.lines)
        if (!isBlankLine(line)) ++n;
    return n;
}

QString expenseTotalCaption(const ExpenseFormState& state) {
    QString text = expenseCategoryLabel(expenseCategoryByKey(state.category));
    // Blank lines are not counted, so a fresh form shows the category alone.
    const int n = filledLineCount(state);
    if (state.itemsMode && n > 0)
        text += QStringLiteral(" · ") +
                (n == 1 ? zamo::tr("1 item") : zamo::tr("{n} items", {{"n", n}}));
    return text;
}

QString expenseFormTitle(const ExpenseFormState& state) {
    if (state.expense) return zamo::tr("Edit expense");
    return state.fullForm ? zamo::tr("New expense") : zamo::tr("Cash taken from the till");
}

QStringList offeredCategoryKeys(const ExpenseFormState& state) {
    QStringList keys;
    // Filters the business's own list, so its order holds in the till form too.
    for (const ExpenseCategory& c : expenseCategoriesForBusiness())
        if (state.fullForm || tillModeCategories().contains(QLatin1String(c.key)))
            keys << QString::fromLatin1(c.key);
    return keys;
}

QString vendorLabel(const ExpenseFormState& state) {
    return needsPerson(state) ? zamo::tr("Paid to (optional)")
                              : zamo::tr("Where / who was paid (optional)");
}

QString repeatSubtitle(const ExpenseFormState& state) {
    if (state.paidWith == QLatin1String("drawer"))
        return zamo::tr("Not for cash from the till: choose how it is paid first.");
    return zamo::tr("Added by itself on day {d} of each month", {{"d", state.repeatDay}});
}

void choosePaidWith(ExpenseFormState& state, const QString& key) {
    state.paidWith = key;
    // Turning the repeat off here is lasting: choosing another source later does not turn it on
    // again.
    if (key == QLatin1String("drawer")) state.repeatMonthly = false;
}

// Returns the index of the added line, which is the last one in both cases.
int addExpenseLine(ExpenseFormState& state, const std::optional<QJsonObject>& suggestion) {
    if (suggestion) {
        ExpenseLine line = newLine(
            state, textOf(*suggestion, QStringLiteral("name")), QStringLiteral("1"),
            birrInputText(double(intOf(*suggestion, QStringLiteral("last_unit_santim"))) / 100.0));
        // A suggestion takes the place of a blank last line, so no empty row is left above it.
        // Earlier blank lines stay.
        if (!state.lines.isEmpty() && isBlankLine(state.lines.last())) state.lines.removeLast();
        state.lines << line;
    } else {
        state.lines << newLine(state);
    }
    return int(state.lines.size()) - 1;
}

void removeExpenseLine(ExpenseFormState& state, int index) {
    if (index >= 0 && index < state.lines.size()) state.lines.removeAt(index);
    // Runs even when the index was out of range, so that the list is not left empty.
    if (state.lines.isEmpty()) state.lines << newLine(state);
}

bool stepLineQuantity(ExpenseLine& line, int delta) {
    const double q = lineQuantity(line) + delta;
    // A step down that would end below 1 is refused and the text stays: 1.5 minus 1 is 0.5, so
    // false.
    if (delta < 0 && q < 1) return false;
    // The lower limit matters for steps up from a negative quantity: -3 plus 1 becomes 1.
    line.quantity = birrInputText(std::max(q, 1.0));
    return true;
}

void chooseNameSuggestion(ExpenseLine& line, const QJsonObject& suggestion) {
    line.name = textOf(suggestion, QStringLiteral("name"));
    // A price already typed is kept; the last one paid fills only an empty field.
    if (line.price.trimmed().isEmpty())
        line.price =
            birrInputText(double(intOf(suggestion, QStringLiteral("last_unit_santim"))) / 100.0);
}

QList<QJsonObject> nameSuggestions(const ExpenseFormState& state, const QString& typed) {
    const QString t = typed.trimmed();
    QList<QJsonObject> out;
    if (t.isEmpty()) return out;
    for (const QJsonObject& s : state.suggestions) {
        if (!textOf(s, QStringLiteral("name")).contains(t, Qt::CaseInsensitive)) continue;
        out << s;
        // Stops at the first six matches in the server's order; they are not ranked.
        if (out.size() == 6) break;
    }
    return out;
}

QList<QJsonObject> boughtBeforeCandidates(const ExpenseFormState& state) {
    QSet<QString> taken;
    // Case-folded, so "Sugar" on a line also hides a suggestion named "sugar".
    for (const ExpenseLine& line : state.lines) taken.insert(line.name.trimmed().toCaseFolded());
    // With fewer than 8 suggestions, all categories are offered, since filtering would leave too
    // little. From 8 on, only those of the chosen category remain.
    const bool byCategory = state.suggestions.size() >= 8;
    QList<QJsonObject> out;
    for (const QJsonObject& s : state.suggestions) {
        if (taken.contains(textOf(s, QStringLiteral("name")).toCaseFolded())) continue;
        if (byCategory && textOf(s, QStringLiteral("category")) != state.category) continue;
        out << s;
        if (out.size() == 8) break;
    }
    return out;
}

QString itemNameHint() {
    const QString type = api().signIn().vertical;
    if (type == QLatin1String("cafe") || type == QLatin1String("restaurant"))
        return zamo::tr("Item, e.g. coffee beans");
    // Tested before the general isRetail, so these two types get their own example even where
    // isRetail holds for them.
    if (type == QLatin1String("supermarket") || type == QLatin1String("shop"))
        return zamo::tr("Item, e.g. sugar 1 kg");
    if (isRetail(type)) return zamo::tr("Item, e.g. goods from the supplier");
    if (type == QLatin1String("barbershop") || type == QLatin1String("salon"))
        return zamo::tr("Item, e.g. shampoo");
    return zamo::tr("Item, e.g. paper");
}

QStringList vendorSuggestions(const ExpenseFormState& state) {
    const QString t = state.vendor.trimmed();
    QStringList out;
    if (t.isEmpty()) return out;
    for (const QString& v : state.vendors) {
        // A vendor typed in full is skipped, as there is nothing left to complete.
        if (!v.contains(t, Qt::CaseInsensitive) || v.compare(t, Qt::CaseInsensitive) == 0) continue;
        out << v;
        if (out.size() == 5) break;
    }
    return out;
}

QString expenseDateLabel(const QDateTime& date, const QDateTime& now) {
    const QDate d = date.date();
    if (d == now.date()) return zamo::tr("Today");
    if (d == now.date().addDays(-1)) return zamo::tr("Yesterday");
    return QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
}

DateWindow expenseDateWindow(const QDateTime& date, const QDateTime& now) {
    DateWindow w{QDate(2025, 1, 1), now.date().addDays(31), date.date()};
    // A date outside the window moves to the nearer end, so a record from 2024 opens on 1 January
    // 2025. Only the window's selected day changes, not the form's date.
    w.selected = std::clamp(w.selected, w.first, w.last);
    return w;
}

// Checks first and builds after. The result holds either a message and an empty body, or an empty
// message and the body, so a caller can tell them apart by the message. The first problem found is
// the one reported.
ExpenseSave expenseSaveBody(const ExpenseFormState& state) {
    const auto refuse = [](QString message) { return ExpenseSave{std::move(message), {}}; };
    QJsonArray items;
    if (!state.itemsMode) {
        if (expenseFormTotal(state) < 1) return refuse(zamo::tr("Enter the amount"));
    } else {
        for (const ExpenseLine& line : state.lines) {
            // Blank lines are passed over, so an unused last row does not stop the save.
            if (isBlankLine(line)) continue;
            const QString name = line.name.trimmed();
            if (name.isEmpty()) return refuse(zamo::tr("Give each item a name"));
            if (lineQuantity(line) <= 0 || lineUnitPrice(line) <= 0)
                return refuse(
                    zamo::tr("Enter how many and the price for {item}", {{"item", name}}));
            items.append(QJsonObject{{"name", name},
                                     {"qty", lineQuantity(line)},
                                     {"unit_santim", lineUnitSantim(line)}});
        }
        // Reached with nothing collected when all lines were blank.
        if (items.isEmpty())
            return refuse(zamo::tr("Add at least one item, or switch to \"Total\""));
    }
    if (needsPerson(state) && !state.personId) return refuse(zamo::tr("Choose the person"));

    const bool drawer = state.paidWith == QLatin1String("drawer");
    // A bill that repeats by itself cannot come out of the till's drawer, whatever an older
    // record said: the switch is off and disabled there.
    const bool repeat = state.fullForm && !drawer && state.repeatMonthly;
    QJsonObject body{{"category", state.category}};
    // The body carries either "items" or "amount_santim", depending on the mode, not both.
    if (state.itemsMode)
        body.insert(QStringLiteral("items"), items);
    else
        body.insert(QStringLiteral("amount_santim"), expenseFormTotal(state));
    // The till form sends no day.
    if (state.fullForm) body.insert(QStringLiteral("day"), isoDay(state.date));
    if (const QString note = state.note.trimmed(); !note.isEmpty())
        body.insert(QStringLiteral("note"), note);
    if (const QString vendor = state.vendor.trimmed(); !vendor.isEmpty())
        body.insert(QStringLiteral("vendor"), vendor);
    if (state.personId) body.insert(QStringLiteral("employee_id"), *state.personId);
    body.insert(QStringLiteral("paid_with"), state.paidWith);
    // Derived from "paid_with", so the two fields cannot disagree.
    body.insert(QStringLiteral("from_drawer"), drawer);
    body.insert(QStringLiteral("repeat_monthly"), repeat);
    if (repeat) body.insert(QStringLiteral("repeat_day"), state.repeatDay);
    return {{}, body};
}

std::optional<QString> expensePath(const QJsonObject& expense) {
    const QJsonValue id = expense.value(QStringLiteral("id"));
    const auto n = wholeNumberOf(id);
    // The comparison refuses fractions: an id of 7.5 differs from any whole number, while 7 gives
    // "/expenses/7". Ids that are missing, not numbers or below 1 give no path.
    if (!n || *n < 1 || double(*n) != id.toDouble()) return std::nullopt;
    return QStringLiteral("/expenses/%1").arg(*n);
}

QString removeExpenseText(const QJsonObject& expense) {
    QString text =
        expenseCategoryLabel(expenseCategoryByKey(textOf(expense, QStringLiteral("category")))) +
        QStringLiteral(" · ") + formatSantim(intOf(expense, QStringLiteral("amount_santim")));
    const QJsonValue bill = expense.value(QStringLiteral("recurring_id"));
    // A bill id that is present and not null marks an expense that belongs to a monthly bill, so
    // the text adds that the bill itself goes on.
    if (!bill.isUndefined() && !bill.isNull())
        text +=
            QStringLiteral("\n\n") +
            zamo::tr(
                "Only this month is removed. To stop the monthly bill, turn off \"Repeat every month\" or stop it under Monthly bills.");
    return text;
}

}  // namespace zamo
