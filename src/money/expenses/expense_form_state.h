#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The expense form's state without its widgets: what the owner or cashier has typed and
// chosen, the numbers worked out from it, and the request it becomes.
namespace zamo {

// One bought item as typed. A comma is the decimal point in the quantity and a thousands
// separator in the price.
struct ExpenseLine {
    int id = 0;  // names the line's card while lines come and go
    QString name;
    QString quantity = QStringLiteral("1");
    QString price;
};

double lineQuantity(const ExpenseLine& line);      // 0 when it does not read as a number
double lineUnitPrice(const ExpenseLine& line);     // birr; 0 when it does not read as a number
qint64 expenseLineTotal(const ExpenseLine& line);  // santim, halves away from zero
// No name and no price; the quantity does not count.
bool isBlankLine(const ExpenseLine& line);
// "12" for a whole number, else its shortest decimal form ("12.5").
QString birrInputText(double number);

// What the opener chose.
struct ExpenseFormSetup {
    bool fullForm = true;
    std::optional<QJsonObject> expense;   // being edited
    std::optional<QJsonObject> copyFrom;  // prefills a new expense
    std::optional<QString> presetCategory;
};

struct ExpenseFormState {
    bool fullForm = true;
    std::optional<QJsonObject> expense;
    QString category;
    bool itemsMode = true;
    QList<ExpenseLine> lines;
    QString amount;
    QString note;
    QString vendor;
    QDateTime date;
    std::optional<qint64> personId;
    QString paidWith = QStringLiteral("cash");
    bool repeatMonthly = false;
    int repeatDay = 1;
    bool saving = false;
    QList<QJsonObject> people;  // active staff, from /employees
    QList<QJsonObject> suggestions;
    QStringList vendors;
    int nextLineId = 1;
};

ExpenseFormState initExpenseForm(const ExpenseFormSetup& setup, const QDateTime& now);
// People, name suggestions and vendors from the replies of /employees and /expenses/suggest;
// a reply of another shape leaves all three empty.
void takeExpenseFormData(ExpenseFormState& state, const QJsonValue& employees,
                         const QJsonValue& suggest);

bool needsPerson(const ExpenseFormState& state);
void selectExpenseCategory(ExpenseFormState& state, const QString& key);
void switchEntryMode(ExpenseFormState& state, bool items);
qint64 expenseFormTotal(const ExpenseFormState& state);
int filledLineCount(const ExpenseFormState& state);
// The grey line under the total: the category and, with items, how many.
QString expenseTotalCaption(const ExpenseFormState& state);
QString expenseFormTitle(const ExpenseFormState& state);
// The categories the form shows: the full list, or in till mode only the till's.
QStringList offeredCategoryKeys(const ExpenseFormState& state);
// "Paid to (optional)" for a person's pay, else "Where / who was paid (optional)".
QString vendorLabel(const ExpenseFormState& state);
QString repeatSubtitle(const ExpenseFormState& state);
void choosePaidWith(ExpenseFormState& state, const QString& key);

// Lines. addExpenseLine answers the new line's index.
int addExpenseLine(ExpenseFormState& state, const std::optional<QJsonObject>& suggestion);
void removeExpenseLine(ExpenseFormState& state, int index);
// The stepper: true when the quantity changed (a tick is due).
bool stepLineQuantity(ExpenseLine& line, int delta);
void chooseNameSuggestion(ExpenseLine& line, const QJsonObject& suggestion);
QList<QJsonObject> nameSuggestions(const ExpenseFormState& state, const QString& typed);
QList<QJsonObject> boughtBeforeCandidates(const ExpenseFormState& state);
QString itemNameHint();
QStringList vendorSuggestions(const ExpenseFormState& state);

// "Today", "Yesterday", else 5/3/2026.
QString expenseDateLabel(const QDateTime& date, const QDateTime& now);
struct DateWindow {
    QDate first;
    QDate last;
    QDate selected;  // inside the window, also for an older expense being edited
};
DateWindow expenseDateWindow(const QDateTime& date, const QDateTime& now);

// The save: the first failed check's message (translated), or the body to send.
struct ExpenseSave {
    QString error;
    QJsonObject body;
};
ExpenseSave expenseSaveBody(const ExpenseFormState& state);
// "/expenses/{id}" of a stored expense, or nothing when its id is not a whole number above 0.
std::optional<QString> expensePath(const QJsonObject& expense);
// The removal question's text: the expense as stored, and for one a monthly bill added, what
// removing it leaves.
QString removeExpenseText(const QJsonObject& expense);

}  // namespace zamo
