#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

// What money going out is spent on and where it comes from: the vocabulary every expense
// screen, the till's Today and the pay statements share. Nothing here talks to the server.
namespace zamo {

struct ExpenseCategory {
    const char* key;      // travels as "category"
    const char* english;  // the labels are picked by language, not passed through tr
    const char* amharic;
    const char* icon;
    // The colour is the theme's expenseCategoryColor(key).
};

struct PaymentSource {
    const char* key;    // travels as "paid_with"
    const char* label;  // passed through tr
    const char* icon;
};

// The ten categories in the order the form offers them; the last, "other", is every
// lookup's fallback.
const QList<ExpenseCategory>& expenseCategories();
// Entered as one amount by default; every other category starts with bought-item lines.
const QSet<QString>& totalModeCategories();
// The only categories the till's "Cash taken from the till" offers.
const QSet<QString>& tillModeCategories();
// The five sources in the order of the form's "Paid with" chips.
const QList<PaymentSource>& paymentSources();

// The session's business type sells goods, or is a café or restaurant.
bool isRetailBusiness();
bool isFoodBusiness();

const ExpenseCategory& expenseCategoryByKey(const QString& key);
// The form's list: a goods-selling business gets "stock" first.
QList<ExpenseCategory> expenseCategoriesForBusiness();
QString expenseCategoryLabel(const ExpenseCategory& category);
QString defaultExpenseCategory();

// A missing or unknown key is "cash".
const PaymentSource& paymentSourceByKey(const QString& key);
QString paidWithLabel(const QString& key);
QString paidWithIcon(const QString& key);

// The text an expense is listed under: its title, else its note, else its category's label.
QString expenseTitle(const QJsonObject& expense);

}  // namespace zamo
