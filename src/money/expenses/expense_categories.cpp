/*
 * Holds the fixed tables of expense categories and payment sources and answers lookups on them.
 * The tables are built once and handed out by reference, so a looked-up row stays valid while the
 * program runs. Which category comes first and how two of them are worded depends on the signed-in
 * business type, read from the session at each call.
 */
#include "money/expenses/expense_categories.h"

#include "core/api/api_session.h"
#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"

namespace zamo {

const QList<ExpenseCategory>& expenseCategories() {
    // The order carries meaning: expenseCategoriesForBusiness moves the row at index 1, "stock",
    // and expenseCategoryByKey falls back to the last row.
    static const QList<ExpenseCategory> rows{
        {"supplies", "Supplies", "ግብዓቶች", "inventory"},
        {"stock", "Stock to sell", "የሚሸጥ ዕቃ", "add_shopping_cart"},
        {"rent", "Rent", "ኪራይ", "house"},
        {"salary", "Salary", "ደሞዝ", "badge"},
        {"advance", "Advance", "ቅድሚያ ክፍያ", "banknotes"},
        {"utilities", "Electricity & water", "መብራት እና ውሃ", "bolt"},
        {"transport", "Transport", "ትራንስፖርት", "taxi"},
        {"maintenance", "Repairs", "ጥገና", "wrench"},
        {"tax", "Tax", "ግብር", "bank"},
        {"other", "Other", "ሌላ", "more_horiz"},
    };
    return rows;
}

const QSet<QString>& totalModeCategories() {
    static const QSet<QString> keys{"rent", "salary", "advance", "utilities", "tax"};
    return keys;
}

const QSet<QString>& tillModeCategories() {
    static const QSet<QString> keys{"supplies",  "stock", "transport", "maintenance",
                                    "utilities", "other", "advance"};
    return keys;
}

const QList<PaymentSource>& paymentSources() {
    // "cash" must stay at index 1, which paymentSourceByKey returns for a key it does not find.
    static const QList<PaymentSource> rows{
        {"drawer", ZAMO_TR_NOOP("Till cash"), "point_of_sale"},
        {"cash", ZAMO_TR_NOOP("My cash"), "wallet"},
        {"telebirr", ZAMO_TR_NOOP("Telebirr"), "smartphone"},
        {"cbe", ZAMO_TR_NOOP("CBE"), "bank"},
        {"bank", ZAMO_TR_NOOP("Other bank"), "credit_card"},
    };
    return rows;
}

bool isRetailBusiness() {
    return isRetail(api().signIn().vertical);
}

bool isFoodBusiness() {
    return isFood(api().signIn().vertical);
}

const ExpenseCategory& expenseCategoryByKey(const QString& key) {
    for (const ExpenseCategory& c : expenseCategories())
        if (key == QLatin1String(c.key)) return c;
    return expenseCategories().last();
}

QList<ExpenseCategory> expenseCategoriesForBusiness() {
    // A copy, so the move leaves the shared table as it is. A retail list then starts "stock",
    // "supplies", "rent".
    QList<ExpenseCategory> out = expenseCategories();
    if (isRetailBusiness()) out.move(1, 0);
    return out;
}

// Two categories get a more fitting name by business type: supplies for food businesses and stock
// for retail ones. Other cases use the table's label in the app's language.
QString expenseCategoryLabel(const ExpenseCategory& category) {
    const QLatin1String key(category.key);
    const bool am = isAmharic();
    if (key == QLatin1String("supplies") && isFoodBusiness())
        return am ? QStringLiteral("ጥሬ ዕቃ እና ግብዓቶች") : QStringLiteral("Ingredients & supplies");
    if (key == QLatin1String("stock") && isRetailBusiness())
        return am ? QStringLiteral("የሚሸጥ ዕቃ ግዢ") : QStringLiteral("Goods to sell");
    return QString::fromUtf8(am ? category.amharic : category.english);
}

// Matches the first entry of expenseCategoriesForBusiness, so the two must change together.
QString defaultExpenseCategory() {
    return isRetailBusiness() ? QStringLiteral("stock") : QStringLiteral("supplies");
}

const PaymentSource& paymentSourceByKey(const QString& key) {
    for (const PaymentSource& s : paymentSources())
        if (key == QLatin1String(s.key)) return s;
    return paymentSources().at(1);
}

QString paidWithLabel(const QString& key) {
    return zamo::tr(paymentSourceByKey(key).label);
}

QString paidWithIcon(const QString& key) {
    return QString::fromLatin1(paymentSourceByKey(key).icon);
}

QString expenseTitle(const QJsonObject& expense) {
    // Present but null counts as missing, as the server sends absent texts as null.
    const QJsonValue title = expense.value(QStringLiteral("title"));
    if (title.isString()) return title.toString();
    const QJsonValue note = expense.value(QStringLiteral("note"));
    if (note.isString()) return note.toString();
    // A missing category reads as an empty key and so ends up as "Other".
    return expenseCategoryLabel(
        expenseCategoryByKey(expense.value(QStringLiteral("category")).toString()));
}

}  // namespace zamo
