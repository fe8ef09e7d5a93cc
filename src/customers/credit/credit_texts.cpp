/*
 * Turns the server's credit records into the texts of the credit book, the ledger and the
 * customer, and turns what was counted or typed back into request bodies. Money is held in santim,
 * 100 to a birr; a balance above 0 is owed and one below 0 is paid in advance. The moment and
 * ledger functions get today or now as an argument. CreditTake alone keeps state between calls:
 * its counts decide which items are shown, what the amount is and what body() sends.
 */
#include "customers/credit/credit_texts.h"

#include <QJsonArray>
#include <QStringList>

#include "core/api/json_fields.h"
#include "core/calendar/iso_day.h"
#include "core/i18n/money_format.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/text/uri_component.h"

namespace zamo {
namespace {

const QString kDot = QStringLiteral(" · ");

// Asked for at each call, so a text made after a change of language has the right word.
QString currencyWord() {
    return isAmharic() ? QStringLiteral("ብር") : QStringLiteral("ETB");
}

// Gives the string just as it came, outer blanks included; a missing, null or non-string value
// reads as empty.
QString trimmedText(const QJsonObject& rec, const QString& key) {
    return rec.value(key).isString() ? rec.value(key).toString() : QString();
}

}  // namespace

QString creditBookBalanceText(qint64 santim) {
    // Zero counts as owed here and gets no plus. Below 0 the number is negated first, so the only
    // sign is the "+" put in front: -150000 formats 150000.
    if (santim >= 0) return formatAmount(santim) + u' ' + currencyWord();
    return u'+' + formatAmount(-santim) + u' ' + currencyWord();
}

QString creditMomentText(const QString& iso, const QDateTime& now) {
    // A text with "Z" or an offset is converted to this device's time zone below; one without is
    // taken as local time already.
    const QDateTime at = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!at.isValid()) return iso;
    const QDateTime local = at.toLocalTime();
    return formatRelativeDay(local, now) + u' ' + formatTimeOfDay(local);
}

bool isOverLimit(const QJsonObject& row) {
    // Only a JSON true counts; a missing flag, null or the text "true" reads as false.
    return row.value(QStringLiteral("over_limit")).toBool(false);
}

QString creditBookDetails(const QJsonObject& row, const QDateTime& now) {
    QStringList parts;
    if (const QString phone = trimmedText(row, QStringLiteral("phone")); !phone.isEmpty())
        parts << phone;
    if (const QString at = trimmedText(row, QStringLiteral("last_at")); !at.isEmpty())
        parts << creditMomentText(at, now);
    if (isOverLimit(row)) parts << zamo::tr("over the limit");
    return parts.join(kDot);
}

LedgerPeriod ledgerMonth(int monthsBack, QDate today) {
    // Going to the first of the month before stepping back matters: 31 March less one month would
    // be cut to the end of February. On 15 January 2026, one month back gives 1 December 2025.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-monthsBack);
    if (monthsBack == 0) return {first, today};
    // The last day is the day before the next month's first, so month lengths, leap years and the
    // turn of the year need no cases: 1 January 2026 less a day is 31 December 2025.
    return {first, first.addMonths(1).addDays(-1)};
}

bool isThisMonthChosen(const LedgerPeriod& period, QDate today) {
    // The end is not compared, so 1 to 9 March counts as this month during March, while last month
    // must match at both ends.
    return period.start == QDate(today.year(), today.month(), 1);
}

bool isLastMonthChosen(const LedgerPeriod& period, QDate today) {
    return period == ledgerMonth(1, today);
}

QString ledgerDatesLabel(const LedgerPeriod& period, QDate today) {
    if (isThisMonthChosen(period, today) || isLastMonthChosen(period, today))
        return zamo::tr("Choose dates");
    return isoDay(period.start) + QStringLiteral(" → ") + isoDay(period.end);
}

QDate firstLedgerDay(QDate today) {
    return QDate(today.year() - 2, 1, 1);
}

QString creditLedgerPath(qint64 customerId, const LedgerPeriod& period, const QString& lang) {
    // The last three values go in with one arg() call, which does not search inserted text for
    // place markers, so a percent sign from the encoding stays as it is.
    return QStringLiteral("/credit/%1?start=%2&end=%3&lang=%4")
        .arg(customerId)
        .arg(isoDay(period.start), isoDay(period.end), uriEncodeComponent(lang));
}

LedgerBalanceCard ledgerBalanceCard(const QJsonObject& ledger) {
    const qint64 balance = intOf(ledger, QStringLiteral("balance_now_santim"));
    LedgerBalanceCard card;
    // The label tells the sign and the figure never does: -5000 is "Paid in advance" with the
    // figure for 5000. Zero reads "Owes now", yet owes stays false.
    card.owes = balance >= 1;
    card.label = balance < 0 ? zamo::tr("Paid in advance") : zamo::tr("Owes now");
    card.figure = formatSantim(balance < 0 ? -balance : balance);
    const QJsonObject customer = mapOf(ledger, QStringLiteral("customer"));
    const QJsonValue limit = customer.value(QStringLiteral("credit_limit_santim"));
    // The test is for a number and not for a value above 0, so a limit of 0 still gets its line,
    // while null or a missing key leaves it empty.
    if (limit.isDouble())
        card.limit = zamo::tr(
            "Limit {amount}",
            {{"amount", formatSantim(intOf(customer, QStringLiteral("credit_limit_santim")))}});
    return card;
}

QString creditItemText(const QJsonObject& item) {
    const QString name = textOf(item, QStringLiteral("name"));
    const qint64 qty = intOf(item, QStringLiteral("qty"), 1);
    // Only two or more get a multiplier: 3 gives "Soap ×3", 1 gives "Soap".
    return qty >= 2 ? name + QStringLiteral(" ×") + QString::number(qty) : name;
}

bool isTake(const QJsonObject& entry) {
    return entry.value(QStringLiteral("kind")).toString() == u"take";
}

bool isVoided(const QJsonObject& entry) {
    return entry.value(QStringLiteral("void")).toBool(false);
}

// A take is named by its items, without items by its note, and without either as goods; any other
// kind is titled as a payment with its method.
QString creditEntryTitle(const QJsonObject& entry) {
    if (isTake(entry)) {
        QStringList items;
        for (const QJsonValue& v : listOf(entry, QStringLiteral("items")))
            items << creditItemText(v.toObject());
        if (!items.isEmpty()) return joinList(items);
        const QString note = trimmedText(entry, QStringLiteral("note"));
        return note.isEmpty() ? zamo::tr("Goods") : note;
    }
    const QString method = textOf(entry, QStringLiteral("method"));
    QString how;
    if (method == u"telebirr") how = QStringLiteral("Telebirr");
    if (method == u"cbe") how = zamo::tr("CBE");
    if (method == u"cash") how = zamo::tr("Cash");
    return zamo::tr("Paid · {how}", {{"how", how}});
}

QString creditEntrySubtitle(const QJsonObject& entry, const QDateTime& now) {
    QString text = creditMomentText(textOf(entry, QStringLiteral("at")), now);
    if (isVoided(entry)) text += kDot + zamo::tr("removed");
    // A take's note is left out here, because the title already uses it when the take lists no
    // items.
    if (!isTake(entry)) {
        const QString note = trimmedText(entry, QStringLiteral("note"));
        if (!note.isEmpty()) text += kDot + note;
    }
    return text;
}

QString creditEntryAmount(const QJsonObject& entry) {
    const QString amount = formatSantim(intOf(entry, QStringLiteral("amount_santim")));
    // The sign comes from the kind of entry, not from the number: a payment lowers the debt, so it
    // gets the minus.
    return isTake(entry) ? amount : QStringLiteral("− ") + amount;
}

QUrl telegramShareUrl(const QString& text) {
    // The query is written already encoded, so QUrl must keep it as it is.
    QUrl url(QStringLiteral("https://t.me/share/url"));
    // The text is encoded before it is joined, so an "&" or "#" inside the bill stays part of the
    // text value instead of ending it.
    url.setQuery(QStringLiteral("url=") + uriEncodeComponent(QStringLiteral(" ")) +
                     QStringLiteral("&text=") + uriEncodeComponent(text),
                 QUrl::StrictMode);
    return url;
}

// --- Giving on credit ---------------------------------------------------------------------------

void CreditTake::setItems(QList<QJsonObject> items) {
    // The counts are kept apart from the items and by id, so a new list does not reset them.
    items_ = std::move(items);
}

void CreditTake::step(qint64 itemId, int delta) {
    for (auto& [id, qty] : counted_) {
        if (id != itemId) continue;
        // An item counted down to 0 keeps its entry and so its place: count A, then B, take A to 0
        // and up again, and A is still sent first.
        qty = std::max<qint64>(0, qty + delta);
        return;
    }
    // A step down on an item never counted adds nothing, so no entry starts at or below 0.
    if (delta > 0) counted_.append({itemId, delta});
}

qint64 CreditTake::quantity(qint64 itemId) const {
    for (const auto& [id, qty] : counted_)
        if (id == itemId) return qty;
    // An item never counted and one counted back to 0 read the same.
    return 0;
}

// The list being non-empty is not enough, since entries at 0 stay in it.
bool CreditTake::anyCounted() const {
    for (const auto& entry : counted_)
        if (entry.second > 0) return true;
    return false;
}

void CreditTake::setSearch(const QString& text) {
    search_ = text.trimmed().toLower();
}

QList<QJsonObject> CreditTake::shownItems() const {
    QList<QJsonObject> out;
    for (const QJsonObject& item : items_) {
        // Counted items stay in view whatever is searched, so they can still be counted down.
        if (quantity(intOf(item, QStringLiteral("id"))) > 0 || search_.isEmpty() ||
            textOf(item, QStringLiteral("name")).toLower().contains(search_))
            out << item;
    }
    return out;
}

qint64 CreditTake::amount() const {
    qint64 sum = 0;
    for (const QJsonObject& item : items_)
        sum += quantity(intOf(item, QStringLiteral("id"))) *
               intOf(item, QStringLiteral("price_santim"));
    // Two items at 15000 and one at 5000 give 35000 santim, and the typed amount is then ignored.
    // With nothing counted the sum is 0 and the typed text decides; text that cannot be read gives
    // 0.
    if (sum != 0) return sum;
    return parseBirr(amount_, CommaRule::Refuse).value_or(0);
}

// The body holds either the items or an amount, never both. Items go as id and quantity without
// their prices.
QJsonObject CreditTake::body(bool force) const {
    QJsonObject body;
    if (anyCounted()) {
        QJsonArray lines;
        for (const auto& [id, qty] : counted_)
            if (qty > 0) lines.append(QJsonObject{{"service_id", id}, {"qty", qty}});
        body.insert(QStringLiteral("items"), lines);
    } else {
        body.insert(QStringLiteral("amount_santim"), amount());
    }
    if (const QString note = note_.trimmed(); !note.isEmpty())
        body.insert(QStringLiteral("note"), note);
    if (force) body.insert(QStringLiteral("force"), true);
    return body;
}

// --- Money paid back ----------------------------------------------------------------------------

QString paidBackPrefill(qint64 owed) {
    // Covers a customer who paid in advance too, whose balance is below 0.
    if (owed < 1) return {};
    return formatAmount(owed).remove(u',');
}

std::optional<qint64> paidBackAmount(const QString& typed) {
    // Unlike the amount of a take, commas are accepted here: "1,500" gives 150000 santim.
    const auto santim = parseBirr(typed.trimmed(), CommaRule::DropThousands);
    if (!santim || *santim <= 0) return std::nullopt;
    return santim;
}

QJsonObject creditPaymentBody(qint64 santim, const QString& method, const QString& note) {
    // The amount goes in unchecked; paidBackAmount() is what refuses zero and less.
    QJsonObject body{{"amount_santim", santim}, {"method", method}};
    if (const QString trimmed = note.trimmed(); !trimmed.isEmpty())
        body.insert(QStringLiteral("note"), trimmed);
    return body;
}

// --- The customer -------------------------------------------------------------------------------

CustomerEdit customerEditFields(const QJsonObject& customer) {
    CustomerEdit edit;
    edit.name = textOf(customer, QStringLiteral("name"));
    edit.phone = trimmedText(customer, QStringLiteral("phone"));
    edit.note = trimmedText(customer, QStringLiteral("note"));
    // No limit leaves the field empty, which customerEditBody() reads as no limit again, so an
    // untouched field keeps its meaning. 150000 santim shows as "1500".
    if (customer.value(QStringLiteral("credit_limit_santim")).isDouble())
        edit.limit = QString::number(intOf(customer, QStringLiteral("credit_limit_santim")) / 100);
    edit.blocked = customer.value(QStringLiteral("blocked")).toBool(false);
    return edit;
}

QJsonObject customerEditBody(const CustomerEdit& edit, bool owner) {
    // These three are sent even when empty, so a phone or note that was wiped out reaches the
    // server as empty.
    QJsonObject body{{"name", edit.name.trimmed()},
                     {"phone", edit.phone.trimmed()},
                     {"note", edit.note.trimmed()}};
    if (!owner) return body;
    const QString limit = edit.limit.trimmed();
    bool whole = !limit.isEmpty();
    // isDigit() also accepts digits of other scripts; the second test leaves only 0 to 9. "-5",
    // "10.5" and "1,500" are therefore not whole.
    for (const QChar c : limit) whole = whole && c.isDigit() && c.unicode() < 128;
    bool ok = false;
    // ok turns false when the digits do not fit 64 bits, so such a text sends no limit instead of
    // a wrong one.
    const qint64 birr = whole ? limit.toLongLong(&ok) : 0;
    // Empty clears the limit, "1500" sends 150000, and any other text adds neither key. The upper
    // bound also keeps the product with 100 far from overflowing.
    if (limit.isEmpty())
        body.insert(QStringLiteral("clear_limit"), true);
    else if (ok && birr <= 1'000'000'000)
        body.insert(QStringLiteral("credit_limit_santim"), birr * 100);
    body.insert(QStringLiteral("blocked"), edit.blocked);
    return body;
}

QString customerCreditText(qint64 balance) {
    if (balance >= 1) return zamo::tr("Owes {amount}", {{"amount", formatSantim(balance)}});
    if (balance == 0) return zamo::tr("Owes nothing");
    return zamo::tr("Paid {amount} in advance", {{"amount", formatSantim(-balance)}});
}

}  // namespace zamo
