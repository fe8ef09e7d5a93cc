// Credit without its widgets: the book's balances and details, the ledger's periods and chips,
// the balance card by sign, the entries as they read, the bill's Telegram link, what a take
// counts and sends, the paid-back amount, and the customer edit's body by role.
#include <QJsonArray>
#include <QTest>
#include <QUrlQuery>

#include "core/i18n/translate.h"
#include "customers/credit/credit_texts.h"

using namespace zamo;

namespace {

// Expected texts such as "Today 09:05" are measured against this fixed local time, so they do not
// change with the day on which the tests run.
const QDateTime kNow(QDate(2026, 3, 15), QTime(18, 0));

// Prices are in santim, 100 to the birr, so 15000 stands for 150 birr.
QJsonObject item(qint64 id, const QString& name, qint64 price) {
    return {{"id", id}, {"name", name}, {"price_santim", price}, {"active", true}};
}

}  // namespace

// A slot ending in _data fills the table for the slot named before it, and QtTest runs that slot
// once for each row. The functions under test get the current time or day as an argument, but read
// the language from an application-wide setting.
class CreditLogicTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before every test function and every data row, so a row that switches to
    // Amharic cannot change the texts of the next one.
    void init() { setAppLanguage("en"); }

    void bookBalance_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("santim");
        QTest::addColumn<QString>("text");
        // 123456 santim are 1234 birr and 56 santim. The fraction appears only here, because the
        // amounts in the other rows are whole birr.
        QTest::newRow("owes with santim") << "en" << qint64(123456) << "1,234.56 ETB";
        QTest::newRow("nothing") << "en" << qint64(0) << "0 ETB";
        // A negative balance is money paid ahead. The book turns the sign round, so -150000 santim
        // read as +1,500.
        QTest::newRow("in advance") << "en" << qint64(-150000) << "+1,500 ETB";
        QTest::newRow("in advance, Amharic") << "am" << qint64(-150000) << "+1,500 ብር";
    }
    void bookBalance() {
        QFETCH(QString, language);
        QFETCH(qint64, santim);
        QFETCH(QString, text);
        setAppLanguage(language);
        QCOMPARE(creditBookBalanceText(santim), text);
    }

    void bookDetails_data() {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("details");
        // The row holds the time in UTC while the text shows local time. Starting from 09:05 local
        // and converting gives the same expected text in any time zone.
        const QString today = QDateTime(kNow.date(), QTime(9, 5)).toUTC().toString(Qt::ISODate);
        QTest::newRow("everything, over the limit")
            << QJsonObject{{"phone", "0911"}, {"last_at", today}, {"over_limit", true}}
            << "0911 · Today 09:05 · over the limit";
        // JSON nulls and the absent last_at add neither a part nor a separator, so the whole line
        // is empty.
        QTest::newRow("nothing") << QJsonObject{{"phone", QJsonValue()},
                                                {"over_limit", QJsonValue()}}
                                 << "";
        // A value that does not parse as a time is shown as it stands instead of being dropped.
        QTest::newRow("not a time")
            << QJsonObject{{"last_at", "last week"}, {"over_limit", false}} << "last week";
    }
    void bookDetails() {
        QFETCH(QJsonObject, row);
        QFETCH(QString, details);
        QCOMPARE(creditBookDetails(row, kNow), details);
    }

    // The chips follow the period across month and year ends.
    void ledgerPeriods_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("back");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        // The current month ends today and not on its last day: on 15 March the period is 1 to 15
        // March.
        QTest::newRow("this month")
            << QDate(2024, 3, 15) << 0 << QDate(2024, 3, 1) << QDate(2024, 3, 15);
        QTest::newRow("last month in a leap year")
            << QDate(2024, 3, 15) << 1 << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        // Going back one month from 31 January must also step the year back, and it ends on
        // December's own last day.
        QTest::newRow("last month over the year end")
            << QDate(2025, 1, 31) << 1 << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    }
    void ledgerPeriods() {
        QFETCH(QDate, today);
        QFETCH(int, back);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        const LedgerPeriod period = ledgerMonth(back, today);
        QCOMPARE(period.start, start);
        QCOMPARE(period.end, end);
        // Both chips are checked in every row, so each must light for its own month and stay off
        // for the other.
        QCOMPARE(isThisMonthChosen(period, today), back == 0);
        QCOMPARE(isLastMonthChosen(period, today), back == 1);
        // While a chip already describes the period, the dates button keeps its neutral label.
        QCOMPARE(ledgerDatesLabel(period, today), QString("Choose dates"));
    }

    void chosenRanges() {
        const QDate today(2024, 3, 15);
        // A period starting on the 1st still counts as this month when it ends before today, here
        // on the 9th.
        const LedgerPeriod fromFirst{QDate(2024, 3, 1), QDate(2024, 3, 9)};
        QVERIFY(isThisMonthChosen(fromFirst, today));
        QCOMPARE(ledgerDatesLabel(fromFirst, today), QString("Choose dates"));
        // Starting on the 2nd, the period fits neither chip, so the dates button shows the range
        // itself.
        const LedgerPeriod inside{QDate(2024, 3, 2), QDate(2024, 3, 9)};
        QVERIFY(!isThisMonthChosen(inside, today));
        QVERIFY(!isLastMonthChosen(inside, today));
        QCOMPARE(ledgerDatesLabel(inside, today), QString("2024-03-02 → 2024-03-09"));
        // Last month is stricter than this month: 1 to 20 February starts on the right day but
        // does not reach the 29th, so its chip stays off.
        const LedgerPeriod partOfLast{QDate(2024, 2, 1), QDate(2024, 2, 20)};
        QVERIFY(!isLastMonthChosen(partOfLast, today));
        // For a day in March 2024 the earliest selectable day is 1 January two years before.
        QCOMPARE(firstLedgerDay(today), QDate(2022, 1, 1));
        QCOMPARE(creditLedgerPath(7, inside, "am"),
                 QString("/credit/7?start=2024-03-02&end=2024-03-09&lang=am"));
    }

    void balanceCard_data() {
        QTest::addColumn<QJsonObject>("ledger");
        QTest::addColumn<bool>("owes");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("limit");
        const QJsonObject limited{{"credit_limit_santim", 200000}};
        // One santim is the smallest debt, so this row fixes the border: owes is true from 1
        // upwards and false at 0.
        QTest::newRow("owes one santim")
            << QJsonObject{{"balance_now_santim", 1}, {"customer", limited}} << true << "Owes now"
            << "0.01 ETB"
            << "Limit 2,000 ETB";
        // A null limit means that there is none, and its text is empty rather than "Limit 0". A
        // zero balance keeps the "Owes now" label although owes is false.
        QTest::newRow("nothing, no limit")
            << QJsonObject{{"balance_now_santim", 0},
                           {"customer", QJsonObject{{"credit_limit_santim", QJsonValue()}}}}
            << false << "Owes now"
            << "0 ETB"
            << "";
        // Here the label tells the direction, so the figure drops the minus sign: -2500 becomes
        // "25 ETB". Without a customer object the limit text is empty too.
        QTest::newRow("in advance")
            << QJsonObject{{"balance_now_santim", -2500}} << false << "Paid in advance"
            << "25 ETB"
            << "";
        // An empty ledger object reads as a balance of 0.
        QTest::newRow("no figure at all") << QJsonObject{} << false << "Owes now"
                                          << "0 ETB"
                                          << "";
    }
    void balanceCard() {
        QFETCH(QJsonObject, ledger);
        QFETCH(bool, owes);
        QFETCH(QString, label);
        QFETCH(QString, figure);
        QFETCH(QString, limit);
        const LedgerBalanceCard card = ledgerBalanceCard(ledger);
        QCOMPARE(card.owes, owes);
        QCOMPARE(card.label, label);
        QCOMPARE(card.figure, figure);
        QCOMPARE(card.limit, limit);
    }

    void entryTexts_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("amount");
        const QString at = QDateTime(kNow.date(), QTime(9, 5)).toUTC().toString(Qt::ISODate);
        const QJsonArray items{QJsonObject{{"name", "Sugar"}, {"qty", 1}},
                               QJsonObject{{"name", "Oil"}, {"qty", 3}}};
        // The title joins the item names and adds the quantity only above one: Sugar with 1 stays
        // bare, Oil with 3 gets ×3.
        QTest::newRow("items, the note not shown") << "en"
                                                   << QJsonObject{{"kind", "take"},
                                                                  {"items", items},
                                                                  {"note", "for Sunday"},
                                                                  {"amount_santim", 38000},
                                                                  {"at", at}}
                                                   << "Sugar, Oil ×3"
                                                   << "Today 09:05"
                                                   << "380 ETB";
        // With an empty item list the note moves up into the title, and the subtitle does not
        // repeat it.
        QTest::newRow("a note for a title") << "en"
                                            << QJsonObject{{"kind", "take"},
                                                           {"items", QJsonArray{}},
                                                           {"note", "Cement"},
                                                           {"amount_santim", 100},
                                                           {"at", at}}
                                            << "Cement"
                                            << "Today 09:05"
                                            << "1 ETB";
        // With neither items nor a note the title falls back to a general word. A removed entry
        // keeps its amount and is marked in the subtitle.
        QTest::newRow("goods, removed")
            << "en"
            << QJsonObject{{"kind", "take"},       {"items", QJsonArray{}}, {"note", QJsonValue()},
                           {"amount_santim", 100}, {"at", "yesterday"},     {"void", true}}
            << "Goods"
            << "yesterday · removed"
            << "1 ETB";
        // A payment's title is taken by the method, so its note goes to the subtitle, after the
        // time. The amount carries a minus sign because it lowers the balance.
        QTest::newRow("Telebirr with a note") << "en"
                                              << QJsonObject{{"kind", "pay"},
                                                             {"method", "telebirr"},
                                                             {"note", "half"},
                                                             {"amount_santim", 5000},
                                                             {"at", at}}
                                              << "Paid · Telebirr"
                                              << "Today 09:05 · half"
                                              << "− 50 ETB";
        // The word for paid and the currency are translated, while the method's name stays the
        // same in both languages.
        QTest::newRow("Telebirr in Amharic") << "am"
                                             << QJsonObject{{"kind", "pay"},
                                                            {"method", "telebirr"},
                                                            {"amount_santim", 5000},
                                                            {"at", "x"}}
                                             << "ተከፍሏል · Telebirr"
                                             << "x"
                                             << "− 50 ብር";
        // The kind "refund" reads like a payment, and a method without a known name adds nothing
        // after the separator.
        QTest::newRow("another method") << "en"
                                        << QJsonObject{{"kind", "refund"},
                                                       {"method", "gold"},
                                                       {"amount_santim", 5000},
                                                       {"at", "x"}}
                                        << "Paid · "
                                        << "x"
                                        << "− 50 ETB";
    }
    void entryTexts() {
        QFETCH(QString, language);
        QFETCH(QJsonObject, entry);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, amount);
        setAppLanguage(language);
        QCOMPARE(creditEntryTitle(entry), title);
        QCOMPARE(creditEntrySubtitle(entry, kNow), subtitle);
        QCOMPARE(creditEntryAmount(entry), amount);
    }

    // Telegram's share link: its url of one encoded blank, then the bill, encoded as one
    // component each.
    void telegramLink() {
        // The sample holds characters with a meaning inside a url: a bare & would end the text, #
        // would start the fragment and + could be read as a blank. The line break and the Amharic
        // letters check the encoding of other characters.
        const QUrl url = telegramShareUrl("Bill: 1+1 & #2\nሰላም");
        QCOMPARE(url.scheme(), QString("https"));
        QCOMPARE(url.host(), QString("t.me"));
        QCOMPARE(url.path(), QString("/share/url"));
        // FullyEncoded returns the query with its percent signs as sent. The default form may
        // decode some of them and hide a difference.
        QCOMPARE(
            url.query(QUrl::FullyEncoded),
            QString("url=%20&text=Bill%3A%201%2B1%20%26%20%232%0A%E1%88%B0%E1%88%8B%E1%88%9D"));
    }

    void takeAmounts_data() {
        QTest::addColumn<QList<int>>("steps");  // item ids counted up (+) or down (-)
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("amount");
        // Two of item 1 and one of item 2: 2 × 15000 + 8000 = 38000.
        QTest::newRow("two and one") << QList<int>{1, 1, 2} << "" << qint64(38000);
        QTest::newRow("typed amount") << QList<int>{} << "12.5" << qint64(1250);
        // The take's amount field accepts no thousands comma, unlike paidBackAmount, which reads
        // "1,500" as 150000 santim.
        QTest::newRow("a comma is no amount") << QList<int>{} << "1,000" << qint64(0);
        QTest::newRow("negative") << QList<int>{} << "-5" << qint64(0);
        QTest::newRow("letters") << QList<int>{} << "ten" << qint64(0);
        // Item 1 goes up twice and down twice, so nothing is counted and the typed text applies
        // again: " 20 " is trimmed and becomes 2000 santim.
        QTest::newRow("counted back to none, the typed text counts again")
            << QList<int>{1, 1, -1, -1} << " 20 " << qint64(2000);
        QTest::newRow("counted items win over the text") << QList<int>{2} << "999" << qint64(8000);
    }
    void takeAmounts() {
        QFETCH(QList<int>, steps);
        QFETCH(QString, typed);
        QFETCH(qint64, amount);
        CreditTake take;
        take.setItems({item(1, "Shampoo", 15000), item(2, "Shave", 8000)});
        // The sign gives the direction and the absolute value the item id, so -1 takes one of item
        // 1 away.
        for (int s : steps) take.step(std::abs(s), s > 0 ? 1 : -1);
        take.setAmountText(typed);
        QCOMPARE(take.amount(), amount);
    }

    // Items go in the order first counted, those brought back to 0 left out; the note only
    // when it has a letter; force only on the repeat.
    void takeBody() {
        CreditTake take;
        take.setItems({item(1, "Shampoo", 15000), item(2, "Shave", 8000), item(3, "Soap", 500)});
        take.step(2, 1);
        take.step(3, 1);
        take.step(1, 1);
        // Item 1 is counted last but twice, so the body must list it after item 2 with a quantity
        // of 2. Sorting by id would reverse the two.
        take.step(1, 1);
        take.step(3, -1);
        // The counted items win over this amount, so it must not appear in the body.
        take.setAmountText("50");
        take.setNote("   ");
        const QJsonObject body = take.body(false);
        QCOMPARE(body.value("items").toArray(),
                 (QJsonArray{QJsonObject{{"service_id", 2}, {"qty", 1}},
                             QJsonObject{{"service_id", 1}, {"qty", 2}}}));
        // Unused keys are left out altogether and not sent as null, false or empty text.
        QVERIFY(!body.contains("amount_santim"));
        QVERIFY(!body.contains("note"));
        QVERIFY(!body.contains("force"));
        QVERIFY(take.body(true).value("force").toBool());

        // With no items counted the typed amount is sent instead, without an items key, and the
        // note is trimmed.
        CreditTake typed;
        typed.setAmountText("12.5");
        typed.setNote(" on Friday ");
        QCOMPARE(typed.body(false), (QJsonObject{{"amount_santim", 1250}, {"note", "on Friday"}}));
    }

    // The search keeps every counted item in view, whatever its name.
    void takeSearch() {
        CreditTake take;
        take.setItems(
            {item(1, "Shampoo", 15000), item(2, "Beard trim", 8000), item(3, "Hair wash", 500)});
        take.step(2, 1);
        // The search is trimmed and ignores case. "sha" matches Shampoo but not "Hair wash", which
        // has only "sh", while "Beard trim" stays because one is counted.
        take.setSearch("  SHA ");
        QStringList names;
        for (const QJsonObject& i : take.shownItems()) names << i.value("name").toString();
        QCOMPARE(names, (QStringList{"Shampoo", "Beard trim"}));
    }

    void paidBack_data() {
        QTest::addColumn<qint64>("owed");
        QTest::addColumn<QString>("prefill");
        QTest::newRow("with santim") << qint64(123456) << "1234.56";
        QTest::newRow("whole birr") << qint64(150000) << "1500";
        // With nothing owed, or money paid ahead, there is no sensible amount to offer, so the
        // field starts empty.
        QTest::newRow("nothing owed") << qint64(0) << "";
        QTest::newRow("in advance") << qint64(-500) << "";
    }
    void paidBack() {
        QFETCH(qint64, owed);
        QFETCH(QString, prefill);
        QCOMPARE(paidBackPrefill(owed), prefill);
        // The offered text must parse back to the very santim owed. Empty text is skipped because
        // it gives no amount, as paidBackAmounts checks.
        if (!prefill.isEmpty()) QCOMPARE(paidBackAmount(prefill), std::optional<qint64>(owed));
    }

    void paidBackAmounts() {
        QCOMPARE(paidBackAmount("1,500"), std::optional<qint64>(150000));
        QCOMPARE(paidBackAmount(" 12.5 "), std::optional<qint64>(1250));
        // Zero gives no value at all, just like unreadable text, so a caller gets either a
        // positive amount or nothing.
        for (const char* bad : {"", "0", "-5", "ten"}) QCOMPARE(paidBackAmount(bad), std::nullopt);
        // A note of blanks is left out of the body, and any other note is trimmed.
        QCOMPARE(creditPaymentBody(100, "cbe", "  "),
                 (QJsonObject{{"amount_santim", 100}, {"method", "cbe"}}));
        QCOMPARE(creditPaymentBody(100, "cash", " x "),
                 (QJsonObject{{"amount_santim", 100}, {"method", "cash"}, {"note", "x"}}));
    }

    void editBodies_data() {
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QJsonObject>("body");
        // This is what every role sends. The blank phone goes as empty text and not as a missing
        // key, so that a stored number can be cleared.
        const QJsonObject base{{"name", "Abebe"}, {"phone", ""}, {"note", "tea"}};
        // Returns a changed copy of the base, so the rows do not affect each other.
        auto with = [&base](const QJsonObject& more) {
            QJsonObject b = base;
            for (auto it = more.begin(); it != more.end(); ++it) b.insert(it.key(), it.value());
            return b;
        };
        // The edit holds a limit and a block here too, yet neither goes into a cashier's body; the
        // server answers 403 to a cashier who sends them.
        QTest::newRow("cashier") << false << "1500" << base;
        QTest::newRow("owner, a limit")
            << true << " 1500 " << with({{"credit_limit_santim", 150000}, {"blocked", true}});
        // Removing the limit has its own key, so an empty field is told apart from a limit that is
        // not mentioned.
        QTest::newRow("owner, empty")
            << true << "" << with({{"clear_limit", true}, {"blocked", true}});
        // A limit that is not a whole number of birr sends neither credit_limit_santim nor
        // clear_limit, so the body asks for no change to the limit. The other fields still go.
        QTest::newRow("owner, a fraction") << true << "1500.50" << with({{"blocked", true}});
        QTest::newRow("owner, a comma") << true << "1,500" << with({{"blocked", true}});
    }
    void editBodies() {
        QFETCH(bool, owner);
        QFETCH(QString, limit);
        QFETCH(QJsonObject, body);
        const CustomerEdit edit{" Abebe ", "  ", "tea", limit, true};
        QCOMPARE(customerEditBody(edit, owner), body);
    }

    // A limit stored with santim shows as whole birr and saves as such.
    void editFields() {
        const CustomerEdit edit = customerEditFields({{"name", "Abebe"},
                                                      {"phone", QJsonValue()},
                                                      {"credit_limit_santim", 2050},
                                                      {"blocked", true}});
        // 2050 santim are 20.50 birr; the field shows 20, and saving it unchanged sends 2000.
        QCOMPARE(edit.limit, QString("20"));
        QCOMPARE(edit.phone, QString());
        QVERIFY(edit.blocked);
        QCOMPARE(customerEditBody(edit, true).value("credit_limit_santim").toInteger(), 2000);
        // A missing limit gives an empty field, which an owner's save turns into clear_limit.
        QCOMPARE(customerEditFields({{"name", "A"}}).limit, QString());
    }

    void customerCredit() {
        QCOMPARE(customerCreditText(150000), QString("Owes 1,500 ETB"));
        QCOMPARE(customerCreditText(0), QString("Owes nothing"));
        // The words tell the direction, so the amount has no sign: -5000 becomes 50 birr.
        QCOMPARE(customerCreditText(-5000), QString("Paid 50 ETB in advance"));
    }
};

// These functions work on text, dates and JSON alone, so an application object without a GUI is
// enough.
QTEST_GUILESS_MAIN(CreditLogicTest)
#include "credit_logic_test.moc"
