// Expenses without their widgets: the categories by business type and language, the form's
// opening, category and mode rules, the bought-item arithmetic and suggestions, the save's
// checks in their order and the body by form and mode, and a month's figures.
#include <QJsonArray>
#include <QTest>

#include "core/api/api_session.h"
#include "core/calendar/iso_day.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "money/expenses/expense_categories.h"
#include "money/expenses/expense_form_state.h"
#include "money/expenses/expenses_month.h"
#include "support/fresh_device.h"

using namespace zamo;

namespace {

// A fixed moment for every form. The default repeat day 15, the body's day "2026-03-15" and the
// words Today and Yesterday all follow from it.
const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 0));

// The setup's fields come in this order: the full form or the till's, an expense to edit, an
// expense to copy, and a preset category. With nothing given it is a new expense on the full form.
ExpenseFormState form(ExpenseFormSetup setup = {}) {
    return initExpenseForm(setup, kNow);
}

// Quantity and price stay as typed text, as the form keeps them. Parsing happens only when a total
// or a body is made.
ExpenseLine line(QString name, QString qty, QString price) {
    ExpenseLine l;
    l.name = std::move(name);
    l.quantity = std::move(qty);
    l.price = std::move(price);
    return l;
}

QStringList keysOf(const QList<ExpenseCategory>& list) {
    QStringList out;
    for (const ExpenseCategory& c : list) out << QString::fromLatin1(c.key);
    return out;
}

QJsonObject suggestion(const QString& name, qint64 unit, const QString& category) {
    return {{"name", name}, {"last_unit_santim", unit}, {"category", category}};
}

}  // namespace

// The rules are plain functions over a state value, so each test builds a state, calls them and
// compares. Nothing here needs a window or a server.
class ExpensesLogicTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { sandbox_ = test::freshDevice(); }
    // The language and the business type are shared by the whole process and several tests change
    // them. Setting both before each test keeps the results independent of the order the tests run
    // in.
    void init() {
        setAppLanguage("en");
        api().setVertical("barbershop");
    }

    void isoDayWritesTheLocalDay_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("day");
        // This row and the next are one minute apart across midnight, so a day taken in another
        // time zone would fail at least one of them in most places.
        QTest::newRow("new year's eve")
            << QDateTime(QDate(2025, 12, 31), QTime(23, 59)) << "2025-12-31";
        QTest::newRow("new year") << QDateTime(QDate(2026, 1, 1), QTime(0, 0)) << "2026-01-01";
        QTest::newRow("5 March") << QDateTime(QDate(2026, 3, 5), QTime(8, 0)) << "2026-03-05";
        // The year is written without leading zeros, so this day is 9 characters long and not 10.
        QTest::newRow("a year of three digits")
            << QDateTime(QDate(999, 2, 3), QTime(8, 0)) << "999-02-03";
    }
    void isoDayWritesTheLocalDay() {
        QFETCH(QDateTime, moment);
        QFETCH(QString, day);
        QCOMPARE(isoDay(moment), day);
    }

    // A label depends on three things: the key, the language and, for supplies and stock, the
    // business type. The rows cover types that rename a category and one that keeps the plain
    // word.
    void labelsByBusinessAndLanguage_data() {
        QTest::addColumn<QString>("vertical");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::newRow("café supplies") << "cafe"
                                       << "en"
                                       << "supplies"
                                       << "Ingredients & supplies";
        QTest::newRow("café supplies am") << "cafe"
                                          << "am"
                                          << "supplies"
                                          << "ጥሬ ዕቃ እና ግብዓቶች";
        QTest::newRow("café stock") << "cafe"
                                    << "en"
                                    << "stock"
                                    << "Stock to sell";
        QTest::newRow("pharmacy stock") << "pharmacy"
                                        << "en"
                                        << "stock"
                                        << "Goods to sell";
        QTest::newRow("pharmacy stock am") << "pharmacy"
                                           << "am"
                                           << "stock"
                                           << "የሚሸጥ ዕቃ ግዢ";
        QTest::newRow("barber supplies") << "barbershop"
                                         << "en"
                                         << "supplies"
                                         << "Supplies";
        QTest::newRow("barber rent am") << "barbershop"
                                        << "am"
                                        << "rent"
                                        << "ኪራይ";
        QTest::newRow("unknown key") << "barbershop"
                                     << "en"
                                     << "fun"
                                     << "Other";
        // An empty key takes the same way as an unknown one and ends at the "other" category, so
        // an old or damaged record still gets a label.
        QTest::newRow("unknown key am") << "barbershop"
                                        << "am"
                                        << ""
                                        << "ሌላ";
    }
    void labelsByBusinessAndLanguage() {
        QFETCH(QString, vertical);
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, label);
        api().setVertical(vertical);
        setAppLanguage(language);
        QCOMPARE(expenseCategoryLabel(expenseCategoryByKey(key)), label);
    }

    // Only the first two places differ: a pharmacy has stock before supplies, the others supplies
    // before stock. The default category is the first in the list in each row.
    void theFormsOrderByBusiness_data() {
        QTest::addColumn<QString>("vertical");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("defaultKey");
        QTest::newRow("barbershop") << "barbershop"
                                    << "supplies"
                                    << "stock"
                                    << "supplies";
        QTest::newRow("café") << "cafe"
                              << "supplies"
                              << "stock"
                              << "supplies";
        QTest::newRow("pharmacy") << "pharmacy"
                                  << "stock"
                                  << "supplies"
                                  << "stock";
    }
    void theFormsOrderByBusiness() {
        QFETCH(QString, vertical);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, defaultKey);
        api().setVertical(vertical);
        const QStringList keys = keysOf(expenseCategoriesForBusiness());
        QCOMPARE(keys.size(), 10);
        QCOMPARE(keys.at(0), first);
        QCOMPARE(keys.at(1), second);
        // The other eight keep one order for every type, so a new category has to be added to this
        // list and to the count of 10 above.
        QCOMPARE(keys.mid(2), (QStringList{"rent", "salary", "advance", "utilities", "transport",
                                           "maintenance", "tax", "other"}));
        QCOMPARE(defaultExpenseCategory(), defaultKey);
    }

    void paidWithAndTitles() {
        // An empty or unknown way of paying falls back to cash, for the label as well as the icon.
        QCOMPARE(paidWithLabel(""), QString("My cash"));
        QCOMPARE(paidWithLabel("gold"), QString("My cash"));
        QCOMPARE(paidWithIcon("gold"), QString("wallet"));
        QCOMPARE(paidWithLabel("drawer"), QString("Till cash"));
        QCOMPARE(expenseTitle({{"category", "rent"}, {"note", "March"}}), QString("March"));
        QCOMPARE(expenseTitle({{"category", "rent"}}), QString("Rent"));
        // A title that is present wins even when it is empty: the result is an empty text, not the
        // note or the category.
        QCOMPARE(expenseTitle({{"category", "rent"}, {"title", ""}, {"note", "March"}}), QString());
    }

    // The opening steps from a preset, an edit, a copy and the till.
    void theFormOpens() {
        // Supplies are entered item by item, so the form starts in items mode with one empty line
        // ready. The repeat day is taken from the date, here the 15th.
        ExpenseFormState fresh = form();
        QCOMPARE(fresh.category, QString("supplies"));
        QVERIFY(fresh.itemsMode);
        QCOMPARE(fresh.lines.size(), 1);
        QCOMPARE(fresh.paidWith, QString("cash"));
        QCOMPARE(fresh.repeatDay, 15);

        // An advance is a single sum for one person: the form opens on the total, without lines,
        // and asks who it is for.
        ExpenseFormState advance = form({true, {}, {}, QString("advance")});
        QVERIFY(!advance.itemsMode);
        QVERIFY(needsPerson(advance));
        QVERIFY(advance.lines.isEmpty());

        // A record with no paid_with and with a day late in the month, to reach both the fallback
        // and the limit on the repeat day.
        const QJsonObject stored{
            {"id", 7},
            {"category", "supplies"},
            {"amount_santim", 2500},
            {"day", "2026-01-31"},
            {"note", "Soap"},
            {"employee_id", 3},
            {"from_drawer", true},
            {"repeat_active", true},
            {"items",
             QJsonArray{QJsonObject{{"name", "Soap"}, {"qty", 2}, {"unit_santim", 1250}}}}};
        ExpenseFormState edit = form({true, stored, {}, {}});
        QCOMPARE(edit.paidWith, QString("drawer"));  // no paid_with: from the drawer flag
        QCOMPARE(edit.lines.size(), 1);
        QCOMPARE(edit.lines.first().quantity, QString("2"));
        // 1250 santim come back as "12.5", without the trailing zero, the way someone might type
        // it.
        QCOMPARE(edit.lines.first().price, QString("12.5"));
        QCOMPARE(edit.date.date(), QDate(2026, 1, 31));
        // The expense is from the 31st, but the repeat day stops at 28, a day that every month
        // has.
        QCOMPARE(edit.repeatDay, 28);
        QVERIFY(edit.repeatMonthly);
        QCOMPARE(edit.personId, std::optional<qint64>(3));
        QCOMPARE(expenseFormTitle(edit), QString("Edit expense"));

        // A copy takes the content, here the bought line, but is a new expense: it is dated now
        // and does not repeat, although the source did.
        ExpenseFormState copy = form({true, {}, stored, {}});
        QCOMPARE(copy.date, kNow);
        QVERIFY(!copy.repeatMonthly);
        QCOMPARE(copy.lines.size(), 1);
        QCOMPARE(expenseFormTitle(copy), QString("New expense"));

        // No items in the source, so the form opens on the total. 450050 santim become "4500.5",
        // and the stored way of paying is kept.
        ExpenseFormState total = form(
            {true,
             {},
             QJsonObject{{"category", "rent"}, {"amount_santim", 450050}, {"paid_with", "cbe"}},
             {}});
        QVERIFY(!total.itemsMode);
        QCOMPARE(total.amount, QString("4500.5"));
        QCOMPARE(total.paidWith, QString("cbe"));

        ExpenseFormState till = form(
            {false,
             QJsonObject{
                 {"id", 8}, {"category", "rent"}, {"amount_santim", 100}, {"paid_with", "cash"}},
             {},
             {}});
        // The till's form pays from the drawer whatever the record says; here "cash" is overruled.
        QCOMPARE(till.paidWith, QString("drawer"));
        QVERIFY(!offeredCategoryKeys(till).contains("rent"));
        // The till offers 7 of the 10 categories. Rent is not among them, even while a rent
        // expense is being edited.
        QCOMPARE(offeredCategoryKeys(till).size(), 7);
        QCOMPARE(expenseFormTitle(form({false, {}, {}, {}})), QString("Cash taken from the till"));
    }

    void categoriesAndModes() {
        ExpenseFormState s = form();
        // Until something is entered, the category chooses the mode: rent goes to the total, and
        // supplies go back to items with one empty line.
        selectExpenseCategory(s, "rent");
        QVERIFY(!s.itemsMode);
        selectExpenseCategory(s, "supplies");
        QVERIFY(s.itemsMode);
        QCOMPARE(s.lines.size(), 1);

        s.lines[0].name = "Soap";
        selectExpenseCategory(s, "rent");
        QVERIFY(s.itemsMode);  // a line with content keeps the mode

        ExpenseFormState byHand = form();
        switchEntryMode(byHand, false);
        selectExpenseCategory(byHand, "transport");
        QVERIFY(!byHand.itemsMode);  // chosen by hand

        // Salary and advance both belong to a person, so the choice survives a change between
        // them. Supplies do not, and the person is cleared so that none is sent by mistake.
        ExpenseFormState salary = form({true, {}, {}, QString("salary")});
        salary.personId = 4;
        selectExpenseCategory(salary, "advance");
        QCOMPARE(salary.personId, std::optional<qint64>(4));
        selectExpenseCategory(salary, "supplies");
        QVERIFY(!salary.personId);

        ExpenseFormState lines = form();
        lines.lines = {line("Oil", "2", "100"), line("Soap", "1", "50")};
        switchEntryMode(lines, false);
        // The total still being empty, it is filled from the lines: 2 × 100 + 1 × 50 = 250.
        QCOMPARE(lines.amount, QString("250"));
        // Once typed, the total is the user's: going to items and back must not replace 10 with
        // 250 again. The two lines are kept as well.
        lines.amount = "10";
        switchEntryMode(lines, true);
        switchEntryMode(lines, false);
        QCOMPARE(lines.amount, QString("10"));
        QCOMPARE(lines.lines.size(), 2);

        ExpenseFormState paid = form();
        paid.repeatMonthly = true;
        // Cash from the drawer cannot repeat each month, so choosing it switches the repetition
        // off.
        choosePaidWith(paid, "drawer");
        QVERIFY(!paid.repeatMonthly);
    }

    void lineArithmetic_data() {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("blank");
        // The comma is read differently in the two fields: a decimal mark in the quantity, a
        // thousands mark in the price. 1.5 × 1500 ETB = 2250 ETB, or 225000 santim.
        QTest::newRow("1,5 × 1,500") << "1,5"
                                     << "1,500" << qint64(225000) << false;
        // Half of one santim is 0.5, which rounds up to 1 and not down to nothing.
        QTest::newRow("halves away") << "0.5"
                                     << "0.01" << qint64(1) << false;
        // A quantity that cannot be read makes the total 0, yet the line is not blank, so the save
        // checks can still complain about it.
        QTest::newRow("a word") << "two"
                                << "10" << qint64(0) << false;
        // A quantity alone does not count as content. New lines start with one, and they must
        // still pass as blank.
        QTest::newRow("no price") << "3"
                                  << "" << qint64(0) << true;
        QTest::newRow("spaces") << " 2 "
                                << " 12.5 " << qint64(2500) << false;
    }
    void lineArithmetic() {
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(qint64, total);
        QFETCH(bool, blank);
        const ExpenseLine l = line("", qty, price);
        QCOMPARE(expenseLineTotal(l), total);
        QCOMPARE(isBlankLine(l), blank);
    }

    void theStepperAndLines() {
        // The result tells whether the quantity changed. A step that would end below 1 is refused
        // and leaves the text alone.
        ExpenseLine l = line("Soap", "1", "");
        QVERIFY(!stepLineQuantity(l, -1));
        QCOMPARE(l.quantity, QString("1"));
        l.quantity = "1.5";
        // 1.5 - 1 = 0.5 is below 1, so it is refused, while a step up keeps the fraction: 2.5.
        QVERIFY(!stepLineQuantity(l, -1));
        QVERIFY(stepLineQuantity(l, 1));
        QCOMPARE(l.quantity, QString("2.5"));
        // An empty quantity counts as 0, so one step up gives 1.
        l.quantity = "";
        QVERIFY(stepLineQuantity(l, 1));
        QCOMPARE(l.quantity, QString("1"));

        ExpenseFormState s = form();
        // The form in items mode is never left without a line: removing the only one puts an empty
        // one in its place.
        removeExpenseLine(s, 0);
        QCOMPARE(s.lines.size(), 1);
        QVERIFY(isBlankLine(s.lines.first()));
        addExpenseLine(s, suggestion("Sugar", 5000, "supplies"));
        QCOMPARE(s.lines.size(), 1);  // the blank last line made way
        // The last price paid, 5000 santim, is filled in as "50". With its name and price the line
        // counts as filled, which the caption then shows.
        QCOMPARE(s.lines.first().price, QString("50"));
        QCOMPARE(filledLineCount(s), 1);
        QCOMPARE(expenseTotalCaption(s), QString("Supplies · 1 item"));

        // Choosing a suggested name completes the name but keeps a price already typed: 40 stays,
        // although the item last cost 50.
        ExpenseLine priced = line("su", "1", "40");
        chooseNameSuggestion(priced, suggestion("Sugar", 5000, "supplies"));
        QCOMPARE(priced.name, QString("Sugar"));
        QCOMPARE(priced.price, QString("40"));
    }

    void suggestionsOffered() {
        ExpenseFormState s = form();
        for (int i = 0; i < 5; ++i)
            s.suggestions << suggestion(QString("Item %1").arg(i), 100, "stock");
        s.lines = {line("item 0", "1", "")};
        // Of five suggestions one is already on a line. "item 0" matches "Item 0" without regard
        // to case, so four remain. They are all stock although the form is on supplies.
        QCOMPARE(boughtBeforeCandidates(s).size(), 4);  // any category while fewer than 8
        for (int i = 5; i < 10; ++i)
            s.suggestions << suggestion(QString("Thing %1").arg(i), 100, "supplies");
        // With ten suggestions the list is long enough to be narrowed to the form's category, and
        // the five supplies remain.
        QCOMPARE(boughtBeforeCandidates(s).size(), 5);  // only the chosen category's

        QCOMPARE(nameSuggestions(s, "  ").size(), 0);
        // Unlike the list above, this one still offers an item that is already on a line: all five
        // match, whatever their case.
        QCOMPARE(nameSuggestions(s, "ITEM").size(), 5);
        // All ten names contain an "i", so the 6 is the limit on how many are offered at once.
        QCOMPARE(nameSuggestions(s, "i").size(), 6);

        s.vendors = {"Merkato", "merkato shop", "EEU", "Bole"};
        s.vendor = "MERKATO";
        // The vendor already typed in full is not offered again, whatever its case. Names that
        // only start with it still are.
        QCOMPARE(vendorSuggestions(s), QStringList{"merkato shop"});
        s.vendor = " ";
        QVERIFY(vendorSuggestions(s).isEmpty());
    }

    void datesAndWindow() {
        QCOMPARE(expenseDateLabel(kNow, kNow), QString("Today"));
        QCOMPARE(expenseDateLabel(kNow.addDays(-1), kNow), QString("Yesterday"));
        // Older days are written day, month, year without leading zeros: 5 March is 5/3/2026.
        QCOMPARE(expenseDateLabel(QDateTime(QDate(2026, 3, 5), QTime(1, 0)), kNow),
                 QString("5/3/2026"));
        // The window runs from 1 January of the year before to 15 April for a now of 15 March. An
        // expense from June 2024 lies before it, so the picker starts on the first allowed day.
        const DateWindow old = expenseDateWindow(QDateTime(QDate(2024, 6, 1), QTime(9, 0)), kNow);
        QCOMPARE(old.first, QDate(2025, 1, 1));
        QCOMPARE(old.last, QDate(2026, 4, 15));
        QCOMPARE(old.selected, QDate(2025, 1, 1));
    }

    // The first failed check in order, or the body it sends.
    void theSaveChecks_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("items");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QList<QStringList>>("lines");
        QTest::addColumn<QString>("error");
        using L = QList<QStringList>;
        QTest::newRow("no amount") << "salary" << false << "" << L{} << "Enter the amount";
        // 0.004 ETB is 0.4 santim and rounds to 0, which is treated as no amount at all.
        QTest::newRow("a rounded-away amount")
            << "rent" << false << "0.004" << L{} << "Enter the amount";
        QTest::newRow("salary for nobody")
            << "salary" << false << "100" << L{} << "Choose the person";
        QTest::newRow("price without a name")
            << "supplies" << true << "" << L{{"", "1", "5"}} << "Give each item a name";
        QTest::newRow("name without a price") << "supplies" << true << "" << L{{"Soap", "1", ""}}
                                              << "Enter how many and the price for Soap";
        // Lines with only a quantity are skipped as blank, so nothing is left to save and the
        // message says how to go on.
        QTest::newRow("only blank lines")
            << "supplies" << true << "" << L{{"", "3", ""}, {"", "1", ""}}
            << "Add at least one item, or switch to \"Total\"";
    }
    void theSaveChecks() {
        QFETCH(QString, category);
        QFETCH(bool, items);
        QFETCH(QString, amount);
        QFETCH(QList<QStringList>, lines);
        QFETCH(QString, error);
        // The preset category also sets the mode and the lines, so the row's own values must be
        // put in after the form is made.
        ExpenseFormState s = form({true, {}, {}, category});
        s.itemsMode = items;
        s.amount = amount;
        s.lines.clear();
        for (const QStringList& l : lines) s.lines << line(l.at(0), l.at(1), l.at(2));
        QCOMPARE(expenseSaveBody(s).error, error);
    }

    void theBodyByFormAndMode() {
        ExpenseFormState items = form();
        // The first line has a quantity but no name or price and is left out of the body without
        // an error. The second is sent with its name trimmed and its price as 50 × 100 = 5000
        // santim.
        items.lines = {line("", "4", ""), line(" sugar ", "2", "50")};
        items.note = "  ";
        items.vendor = " Merkato ";
        const QJsonObject a = expenseSaveBody(items).body;
        QCOMPARE(a.value("items").toArray(),
                 (QJsonArray{QJsonObject{{"name", "sugar"}, {"qty", 2.0}, {"unit_santim", 5000}}}));
        // The body carries either items or an amount, never both. In items mode the total is left
        // to the lines.
        QVERIFY(!a.contains("amount_santim"));
        // A note of spaces only is left out and not sent as empty text.
        QVERIFY(!a.contains("note"));
        QCOMPARE(a.value("vendor").toString(), QString("Merkato"));
        QCOMPARE(a.value("day").toString(), QString("2026-03-15"));
        QCOMPARE(a.value("paid_with").toString(), QString("cash"));
        QCOMPARE(a.value("from_drawer").toBool(), false);
        QVERIFY(!a.contains("repeat_day"));

        ExpenseFormState total = form({true, {}, {}, QString("rent")});
        total.amount = "0,50";
        total.paidWith = "telebirr";
        total.repeatMonthly = true;
        total.repeatDay = 15;
        const QJsonObject b = expenseSaveBody(total).body;
        QCOMPARE(b.value("amount_santim").toInteger(), 5000);
        QVERIFY(!b.contains("items"));
        // repeat_day goes along only when the repetition is on. In the first body, which does not
        // repeat, the key is missing.
        QCOMPARE(b.value("repeat_monthly").toBool(), true);
        QCOMPARE(b.value("repeat_day").toInt(), 15);

        total.paidWith = "drawer";  // an older record: the till's cash never repeats
        QCOMPARE(expenseSaveBody(total).body.value("repeat_monthly").toBool(), false);
        QVERIFY(!expenseSaveBody(total).body.contains("repeat_day"));

        // The state asks for a repetition here, but the till's form overrules it: no day, no
        // repeat day, and the drawer as the source.
        ExpenseFormState till = form({false, {}, {}, QString("transport")});
        till.itemsMode = false;
        till.amount = "60";
        till.repeatMonthly = true;
        const QJsonObject c = expenseSaveBody(till).body;
        QVERIFY(!c.contains("day"));
        QVERIFY(!c.contains("repeat_day"));
        QCOMPARE(c.value("paid_with").toString(), QString("drawer"));
        QCOMPARE(c.value("from_drawer").toBool(), true);
        QCOMPARE(c.value("repeat_monthly").toBool(), false);

        ExpenseFormState rent =
            form({true,
                  QJsonObject{
                      {"id", 3}, {"category", "rent"}, {"amount_santim", 100}, {"employee_id", 9}},
                  {},
                  {}});
        // Rent has no person to choose, yet an edit must send back the employee the record already
        // had, or saving would lose that link.
        QCOMPARE(expenseSaveBody(rent).body.value("employee_id").toInteger(), 9);
    }

    // The id becomes part of a request path, so only a positive whole number makes one. Zero, a
    // negative, a fraction, a text such as "5" and null all give no path.
    void pathsTakeWholeIdsOnly() {
        QCOMPARE(expensePath({{"id", 12}}), std::optional<QString>("/expenses/12"));
        for (const QJsonValue& bad :
             {QJsonValue(0), QJsonValue(-3), QJsonValue(2.5), QJsonValue("5"), QJsonValue()})
            QVERIFY(!expensePath({{"id", bad}}));
        // Bills follow the same rule: text with slashes and dots would otherwise change which path
        // is called.
        QVERIFY(!billPath({{"id", "1/../x"}}));
    }

    void removalText() {
        QCOMPARE(removeExpenseText({{"category", "rent"}, {"amount_santim", 100000}}),
                 QString("Rent · ") + formatSantim(100000));
        // An expense made by a monthly bill gets an extra sentence, so nobody thinks that removing
        // it stops the bill.
        QVERIFY(removeExpenseText({{"category", "rent"}, {"amount_santim", 1}, {"recurring_id", 4}})
                    .contains("Only this month is removed."));
    }

    // Months are given by their first day. The rows cover the places where the month before is
    // hard to get: a short February, a change of year, and February 2028 with its 29 days.
    void monthRanges_data() {
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("before");
        QTest::newRow("March") << QDate(2026, 3, 1) << "/expenses?start=2026-03-01&end=2026-03-31"
                               << "/expenses?start=2026-02-01&end=2026-02-28";
        QTest::newRow("January") << QDate(2026, 1, 1) << "/expenses?start=2026-01-01&end=2026-01-31"
                                 << "/expenses?start=2025-12-01&end=2025-12-31";
        QTest::newRow("leap February")
            << QDate(2028, 3, 1) << "/expenses?start=2028-03-01&end=2028-03-31"
            << "/expenses?start=2028-02-01&end=2028-02-29";
    }
    void monthRanges() {
        QFETCH(QDate, shown);
        QFETCH(QString, month);
        QFETCH(QString, before);
        QCOMPARE(expensesPath(monthRange(shown)), month);
        QCOMPARE(expensesPath(previousMonthRange(shown)), before);
        // March is the current month on 20 March, so there is no next one to show. From February
        // there is.
        QVERIFY(!canShowNextMonth(QDate(2026, 3, 1), QDate(2026, 3, 20)));
        QVERIFY(canShowNextMonth(QDate(2026, 2, 1), QDate(2026, 3, 20)));
    }

    void sharesAndDayTotals() {
        const QJsonObject money{
            {"expenses_santim", 400000},
            {"expenses_by_category", QJsonObject{{"rent", 300000}, {"supplies", 100000}}}};
        const QList<CategoryShare> shares = categoryShares(money);
        QCOMPARE(shares.size(), 2);
        QCOMPARE(shares.at(0).key, QString("rent"));
        QCOMPARE(shares.at(0).percentText, QString("75%"));
        QCOMPARE(shares.at(1).percentText, QString("25%"));
        QJsonObject ordered = money;
        // When the server sends an order, it decides the list, even if a smaller category then
        // comes first.
        ordered.insert("expenses_by_category_order", QJsonArray{"supplies", "rent"});
        QCOMPARE(categoryShares(ordered).at(0).key, QString("supplies"));
        QJsonObject none = money;
        // With a total of 0 there is nothing to divide by: the percent text is empty and the
        // fraction 0, but the categories are still listed.
        none.insert("expenses_santim", 0);
        QCOMPARE(categoryShares(none).at(0).percentText, QString());
        QCOMPARE(categoryShares(none).at(0).fraction, 0.0);

        const QJsonObject month{
            {"items",
             QJsonArray{
                 QJsonObject{{"day", "2026-03-05"}, {"category", "rent"}, {"amount_santim", 12000}},
                 QJsonObject{
                     {"day", "2026-03-05"}, {"category", "supplies"}, {"amount_santim", 3050}},
                 QJsonObject{
                     {"day", "2026-03-04"}, {"category", "rent"}, {"amount_santim", 500}}}}};
        const QList<ExpenseListRow> all = dayGroupedRows(filteredExpenses(month, std::nullopt));
        // Two days give two headings, and with the three expenses that makes five rows. The first
        // heading holds 12000 + 3050 = 15050, and the second comes at index 3, after the first
        // day's two rows.
        QCOMPARE(all.size(), 5);
        QVERIFY(all.at(0).heading);
        QCOMPARE(all.at(0).dayTotal, qint64(15050));
        QVERIFY(all.at(3).heading);
        QCOMPARE(all.at(3).day, QString("2026-03-04"));
        const QList<ExpenseListRow> rent = dayGroupedRows(filteredExpenses(month, QString("rent")));
        QCOMPARE(rent.size(), 4);
        // The day's total counts only what the filter lets through: 12000 without the 3050 of
        // supplies.
        QCOMPARE(rent.at(0).dayTotal, qint64(12000));

        // Money out is expenses plus commission, 100 + 20 = 120.
        QCOMPARE(moneyOutOf(QJsonObject{
                     {"money", QJsonObject{{"expenses_santim", 100}, {"commission_santim", 20}}}}),
                 std::optional<qint64>(120));
        // A sum that is not a whole number of santim gives no figure at all, instead of a rounded
        // one.
        QVERIFY(!moneyOutOf(QJsonObject{
            {"money", QJsonObject{{"expenses_santim", 1.5}, {"commission_santim", 0}}}}));
        // There is room for one detail after the category, and the vendor goes before the note.
        QCOMPARE(expenseSubtitle({{"category", "rent"}, {"vendor", "Landlord"}, {"note", "March"}}),
                 QString("Rent · Landlord"));
    }

    // The amount is sent only when it was read and is above zero: "4.5" becomes 450, while "0" and
    // a word leave just the day. A bill with items never sends one, even when 99 was typed, as its
    // sum comes from the items.
    void theBillsBody_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("items");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("4.5") << "4.5" << false
                             << QJsonObject{{"day_of_month", 10}, {"amount_santim", 450}};
        QTest::newRow("0") << "0" << false << QJsonObject{{"day_of_month", 10}};
        QTest::newRow("a word") << "ten" << false << QJsonObject{{"day_of_month", 10}};
        QTest::newRow("with items") << "99" << true << QJsonObject{{"day_of_month", 10}};
    }
    void theBillsBody() {
        QFETCH(QString, typed);
        QFETCH(bool, items);
        QFETCH(QJsonObject, body);
        QJsonObject bill{{"id", 1}, {"amount_santim", 450050}};
        if (items) bill.insert("items", QJsonArray{QJsonObject{{"name", "Soap"}}});
        // The 10 is the day of the month. It is in every body, so the day can be changed without
        // touching the amount.
        QCOMPARE(monthlyBillBody(bill, typed, 10), body);
        QCOMPARE(billAmountText(bill), QString("4500.5"));
    }

private:
    // One sandbox for the whole run is enough, because init() sets again what the tests change.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
};

// The tests make no widgets, so the core application without a display is enough to run them.
QTEST_GUILESS_MAIN(ExpensesLogicTest)
#include "expenses_logic_test.moc"
