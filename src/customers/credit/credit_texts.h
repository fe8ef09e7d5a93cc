#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace zamo {

// --- The credit book ---------------------------------------------------------------------------

// A book row's balance: "1,234.56 ETB" for what is owed, "+1,500 ETB" for money paid in advance.
QString creditBookBalanceText(qint64 santim);
// When credit last moved, or any time a record gives: "Today 09:05"; a text that is no
// date-time is shown as it came.
QString creditMomentText(const QString& iso, const QDateTime& now = QDateTime::currentDateTime());
// A book row's details: the phone, when credit last moved and "over the limit", those present.
QString creditBookDetails(const QJsonObject& row,
                          const QDateTime& now = QDateTime::currentDateTime());
bool isOverLimit(const QJsonObject& row);

// --- The ledger --------------------------------------------------------------------------------

struct LedgerPeriod {
    QDate start;
    QDate end;
    bool operator==(const LedgerPeriod&) const = default;
};
// This month up to today (k = 0) or the whole of last month (k = 1).
LedgerPeriod ledgerMonth(int monthsBack, QDate today);
// The chips' states: "This month" while the period starts on the first of this month, "Last
// month" while it is the whole of last month.
bool isThisMonthChosen(const LedgerPeriod& period, QDate today);
bool isLastMonthChosen(const LedgerPeriod& period, QDate today);
// The dates button: "Choose dates" while a chip is chosen, else "2024-03-02 → 2024-03-09".
QString ledgerDatesLabel(const LedgerPeriod& period, QDate today);
// The first day the date picker offers: 1 January two years before this year.
QDate firstLedgerDay(QDate today);
QString creditLedgerPath(qint64 customerId, const LedgerPeriod& period, const QString& lang);

// The balance card by the balance now: owes (on the brand gradient) or not, its label, the
// figure shown and the limit line (empty without a limit).
struct LedgerBalanceCard {
    bool owes = false;
    QString label;
    QString figure;
    QString limit;
};
LedgerBalanceCard ledgerBalanceCard(const QJsonObject& ledger);

// One entry of the ledger as its row reads.
QString creditItemText(const QJsonObject& item);
bool isTake(const QJsonObject& entry);
bool isVoided(const QJsonObject& entry);
QString creditEntryTitle(const QJsonObject& entry);
QString creditEntrySubtitle(const QJsonObject& entry,
                            const QDateTime& now = QDateTime::currentDateTime());
QString creditEntryAmount(const QJsonObject& entry);

// The bill's links: Telegram's share page with the bill, and the messaging app's.
QUrl telegramShareUrl(const QString& text);

// --- Giving on credit --------------------------------------------------------------------------

// What the give-on-credit sheet has counted and typed, and what it sends.
class CreditTake {
public:
    void setItems(QList<QJsonObject> items);
    const QList<QJsonObject>& items() const { return items_; }
    // Counted up or down by one; never below 0. The first count of an item places it last in
    // the order the items are sent in.
    void step(qint64 itemId, int delta);
    qint64 quantity(qint64 itemId) const;
    bool anyCounted() const;
    void setAmountText(const QString& text) { amount_ = text; }
    void setNote(const QString& text) { note_ = text; }
    // Kept trimmed and in lower case.
    void setSearch(const QString& text);
    // The items the list shows: the counted ones, and those whose name holds the search.
    QList<QJsonObject> shownItems() const;
    // The counted items' prices added up, else the typed birr (a comma makes it none).
    qint64 amount() const;
    QJsonObject body(bool force) const;

private:
    QList<QJsonObject> items_;
    QList<std::pair<qint64, qint64>> counted_;  // item id, quantity, in the order first counted
    QString amount_;
    QString note_;
    QString search_;
};

// --- Money paid back ---------------------------------------------------------------------------

// What the amount field starts with: the owed birr without thousands commas, empty below 1.
QString paidBackPrefill(qint64 owed);
// The typed amount in santim, commas dropped; none for what is not a positive number.
std::optional<qint64> paidBackAmount(const QString& typed);
QJsonObject creditPaymentBody(qint64 santim, const QString& method, const QString& note);

// --- The customer ---------------------------------------------------------------------------

// The fields of the edit dialog as typed, and the body its Save sends: the owner adds the limit
// (whole birr, or cleared when empty, or left as it was for any other text) and the block.
struct CustomerEdit {
    QString name;
    QString phone;
    QString note;
    QString limit;
    bool blocked = false;
};
CustomerEdit customerEditFields(const QJsonObject& customer);
QJsonObject customerEditBody(const CustomerEdit& edit, bool owner);
// The credit card's text: "Owes 1,500 ETB", "Owes nothing", "Paid 50 ETB in advance".
QString customerCreditText(qint64 balance);

}  // namespace zamo
