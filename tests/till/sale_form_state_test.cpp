// The sale form's rules without its screen: what a prefill sets, what the payment bar shows
// as paid, when Save may be pressed and what it and the hint say; the kind of a receipt and
// what its preview card says.
#include "till/sale/sale_form_state.h"

#include <QTest>

#include "core/i18n/translate.h"
#include "support/settings_sandbox.h"
#include "till/sale/receipt_preview.h"

using namespace zamo;

// Lets a whole form state be one column of the saveButton() table, which QTest stores by metatype.
Q_DECLARE_METATYPE(zamo::SaleFormState)

namespace {

// The smallest sale that can be saved: person 1, one of item 10, 15000 santim, shown as 150 ETB.
// Tests change one thing on top of it, so a result can be put down to that change.
SaleFormState withSelection() {
    SaleFormState s;
    s.selection = SaleSelection{1, Cart{{10, 1}}};
    s.bill = 15000;
    return s;
}

// Takes the extra fields by value, so the status is added to a copy and the caller's object stays
// as it was.
QJsonObject preview(const QString& status, QJsonObject more = {}) {
    more.insert("status", status);
    return more;
}

}  // namespace

// Works on plain functions and a state value, with no page and no server, so each rule can be
// tried with states that would take many steps on the screen.
class SaleFormStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The labels, hints and card texts are compared in English, so the language is fixed before
    // the first of them is asked for.
    void initTestCase() { setAppLanguage("en"); }

    void prefill_data() {
        QTest::addColumn<QJsonObject>("prefill");
        QTest::addColumn<std::optional<QJsonObject>>("customer");
        QTest::addColumn<std::optional<qint64>>("booking");
        QTest::addColumn<std::optional<qint64>>("person");
        QTest::addColumn<Cart>("cart");
        // Used twice: as a prefill that is itself a customer, and as the record that must come out
        // of a booking, where the customer's id stands under "customer_id" and "id" is the
        // booking's.
        const QJsonObject customer{{"id", 7}, {"name", "Almaz"}, {"phone", "+251911"}};
        QTest::newRow("a customer record")
            << customer << std::optional(customer) << std::optional<qint64>()
            << std::optional<qint64>() << Cart{};
        // Service 10 appears twice but enters the cart once, with a count of 1. Service 99 is kept
        // as well: nothing here knows the shop's list, so leaving out unknown items is not this
        // function's work.
        QTest::newRow("a booking, a service twice and one not in the list")
            << QJsonObject{{"id", 40},
                           {"start", "2025-03-07T10:00:00"},
                           {"customer_id", 7},
                           {"name", "Almaz"},
                           {"phone", "+251911"},
                           {"employee_id", 2},
                           {"services", QJsonArray{QJsonObject{{"id", 10}}, QJsonObject{{"id", 99}},
                                                   QJsonObject{{"id", 10}}}}}
            << std::optional(customer) << std::optional<qint64>(40) << std::optional<qint64>(2)
            << Cart{{10, 1}, {99, 1}};
        // A null customer_id gives no customer, not a customer with id 0, and a missing employee
        // or service list leaves the person unset and the cart empty.
        QTest::newRow("a booking without customer or person")
            << QJsonObject{{"id", 41},
                           {"start", "2025-03-07T10:00:00"},
                           {"customer_id", QJsonValue()}}
            << std::optional<QJsonObject>() << std::optional<qint64>(41) << std::optional<qint64>()
            << Cart{};
    }
    void prefill() {
        QFETCH(QJsonObject, prefill);
        SaleFormState s;
        applySalePrefill(s, prefill);
        QTEST(s.customer, "customer");
        QTEST(s.bookingId, "booking");
        QTEST(s.initialPerson, "person");
        QTEST(s.initialCart, "cart");
        // What is sent is derived from the state: the booking id goes over unchanged, and a
        // customer id is there exactly when the state has a customer.
        const SaleForm form = saleFormOf(s);
        QCOMPARE(form.bookingId, s.bookingId);
        QCOMPARE(form.customerId.has_value(), s.customer.has_value());
    }

    // The state is filled with everything a sale could have, then turned into a tip. The customer,
    // booking and selection stay in the state but must not reach the form that is sent.
    void aTipCarriesNoCustomerOrBooking() {
        SaleFormState s = withSelection();
        s.customer = QJsonObject{{"id", 7}};
        s.bookingId = 40;
        s.tipOnly = true;
        s.tipReceiver = 2;
        const SaleForm form = saleFormOf(s);
        QVERIFY(!form.customerId && !form.bookingId && !form.selection);
        QCOMPARE(form.tipReceiver, std::optional<qint64>(2));
    }

    // The last column is the amount in santim, where an unset value means that the amount paid is
    // not known, which differs from 0.
    void paid_data() {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QJsonObject>("preview");
        QTest::addColumn<std::optional<qint64>>("paid");
        const int cash = int(PayMethod::Cash), qr = int(PayMethod::Qr), type = int(PayMethod::Type);
        QTest::newRow("cash empty") << cash << "" << QJsonObject{} << std::optional<qint64>();
        // The spaces around the number are ignored, and 150.5 birr become 15050 santim.
        QTest::newRow("cash 150.5")
            << cash << " 150.5 " << QJsonObject{} << std::optional<qint64>(15050);
        // 0.125 birr are 12.5 santim, and the half goes up to 13, away from zero.
        QTest::newRow("cash 0.125 rounds away")
            << cash << "0.125" << QJsonObject{} << std::optional<qint64>(13);
        QTest::newRow("cash with a comma")
            << cash << "1,000" << QJsonObject{} << std::optional<qint64>();
        // Cash text left from before is ignored once a receipt pays: the result is the receipt's
        // 20000, not 9900.
        QTest::newRow("receipt with amount")
            << qr << "99" << preview("waiting_sms", {{"amount_santim", 20000}})
            << std::optional<qint64>(20000);
        QTest::newRow("receipt without amount")
            << qr << "" << preview("offline") << std::optional<qint64>();
        // A typed reference carries no amount until the server has seen it, so nothing is shown as
        // paid, whatever the cash field holds.
        QTest::newRow("typed") << type << "99" << QJsonObject{} << std::optional<qint64>();
    }
    void paid() {
        QFETCH(int, method);
        QFETCH(QString, cash);
        QFETCH(QJsonObject, preview);
        SaleFormState s = withSelection();
        s.method = PayMethod(method);
        s.cashText = cash;
        // An empty object in the table stands for no preview, so the state's optional is left
        // unset.
        if (!preview.isEmpty()) s.preview = preview;
        QTEST(paidAmount(s), "paid");
    }

    void saveButton_data() {
        QTest::addColumn<SaleFormState>("state");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("hint");
        // The default business, a barbershop, sells services.
        const QString tapItems = "Tap the services the customer had";
        const QString tipHint = "All of this money is the tip for the person you choose.";
        SaleFormState empty;
        QTest::newRow("nothing chosen") << empty << false << "Save sale" << tapItems;
        QTest::newRow("a selection") << withSelection() << true << "Save sale"
                                     << "";
        // A receipt without a person still turns Save on, so that a press can say what is missing,
        // and the hint goes on asking for the services.
        SaleFormState scannedOnly;
        scannedOnly.method = PayMethod::Qr;
        scannedOnly.scanned = "FT1234567890";
        QTest::newRow("a receipt, nobody chosen") << scannedOnly << true << "Save sale" << tapItems;
        // Otherwise complete, with person, item and receipt: the "used" status alone turns Save
        // off.
        SaleFormState used = withSelection();
        used.method = PayMethod::Qr;
        used.scanned = "x";
        used.preview = preview("used", {{"sale_id", 3}});
        QTest::newRow("a used receipt") << used << false << "Save sale"
                                        << "";
        // The same used receipt is still in the state, but cash is the method now, so it no longer
        // counts.
        SaleFormState usedButCash = used;
        usedButCash.method = PayMethod::Cash;
        QTest::newRow("a used receipt, then cash") << usedButCash << true << "Save sale"
                                                   << "";
        SaleFormState saving = withSelection();
        saving.saving = true;
        QTest::newRow("saving") << saving << false << "Saving…"
                                << "";
        // No receiver is chosen here and Save is on all the same; the missing receiver is reported
        // after the press.
        SaleFormState tip;
        tip.tipOnly = true;
        QTest::newRow("tip only") << tip << true << "Save tip" << tipHint;
        // Tip mode does not get round a used receipt, and it keeps its own hint although the state
        // also holds a selection.
        SaleFormState tipUsed = used;
        tipUsed.tipOnly = true;
        QTest::newRow("tip only, used receipt") << tipUsed << false << "Save tip" << tipHint;
        // While saving, the label is the same in both modes, but the tip hint stays where it was.
        SaleFormState tipSaving = tip;
        tipSaving.saving = true;
        QTest::newRow("tip only, saving") << tipSaving << false << "Saving…" << tipHint;
    }
    void saveButton() {
        QFETCH(SaleFormState, state);
        QTEST(saveEnabled(state), "enabled");
        QTEST(saveLabel(state), "label");
        // No hint and an empty hint read the same here.
        QTEST(paymentHint(state).value_or(QString()), "hint");
    }

    // Fills the state with values that differ from the defaults, so that comparing it with a new
    // state shows up a field left behind. A booking id that stayed, for one, would tie the next
    // customer's sale to the last one's booking.
    void resetKeepsOnlyTheMethod() {
        SaleFormState s = withSelection();
        s.method = PayMethod::Type;
        s.typedText = "ref";
        s.cashText = "10";
        s.scanned = "x";
        s.preview = preview("offline");
        s.customer = QJsonObject{{"id", 7}};
        s.bookingId = 40;
        s.initialPerson = 2;
        s.initialCart = Cart{{10, 1}};
        s.tipOnly = true;
        s.tipReceiver = 2;
        resetSaleForm(s);
        SaleFormState expected;
        expected.method = PayMethod::Type;
        QCOMPARE(s, expected);
    }

    // 15099 santim are 150.99 birr and give 150: the part below a birr is cut off, not rounded up
    // to 151.
    void cashPlaceholderIsTheBillInWholeBirr() {
        QCOMPARE(cashPlaceholder(15099), QStringLiteral("150 — leave empty if exact"));
    }

    // A receipt counts as CBE if it names the bank in any case, or holds a capital FT followed by
    // ten capitals or digits. Whatever matches neither is called Telebirr.
    void receiptKind_data() {
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("kind");
        QTest::newRow("CBE in any case") << "Paid via Cbe Birr"
                                         << "CBE receipt";
        // The reference is found inside a longer text: FT and the ten digits match, and the
        // letters straight after them do no harm.
        QTest::newRow("a CBE reference inside") << "ref:FT1234567890XYZ done"
                                                << "CBE receipt";
        QTest::newRow("capitals and digits") << "FTAB12CD34EF"
                                             << "CBE receipt";
        QTest::newRow("lower-case ft") << "ft1234567890"
                                       << "Telebirr receipt";
        // One sign short of the ten, which marks the lower edge of the rule.
        QTest::newRow("FT with nine signs") << "FT123456789"
                                            << "Telebirr receipt";
        QTest::newRow("a Telebirr link")
            << "https://transactioninfo.ethiotelecom.et/receipt/CHK12AB34"
            << "Telebirr receipt";
    }
    void receiptKind() {
        QFETCH(QString, receipt);
        QTEST(receiptKindLabel(receipt), "kind");
    }

    void previewCard_data() {
        QTest::addColumn<QJsonObject>("preview");
        QTest::addColumn<qint64>("bill");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("details");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QString>("billLine");
        QTest::addColumn<bool>("billShort");
        const int accent = int(PreviewTone::Accent), used = int(PreviewTone::Used),
                  problem = int(PreviewTone::Problem);
        // The amount paid equals the bill, so the line reads as a tip of 0 and the bill is not
        // short. The time falls on the same day as the fixed clock below, hence "Today".
        QTest::newRow("waiting, every detail, the bill exact")
            << preview("waiting_sms", {{"amount_santim", 15000},
                                       {"payer_name", "Kebede"},
                                       {"receiver_name", "Shop"},
                                       {"txn_time", "2025-03-07T09:05:00"},
                                       {"reference", "CHK12"},
                                       {"provider", "telebirr"}})
            << qint64(15000) << accent << "150 ETB"
            << QStringList{"From Kebede", "To Shop", "Today 09:05", "Telebirr · CHK12"}
            << "Not on the shop phone yet. You can save now: it is confirmed when the SMS arrives."
            << QStringList{} << "Bill 150 ETB · tip 0 ETB" << false;
        // 10000 paid against 15000 leaves 5000 santim missing, told as 50 ETB, and sets the flag
        // for a short bill. Without payer, receiver or time the details hold the reference line
        // alone.
        QTest::newRow("in the inbox, paid less, CBE")
            << preview("in_inbox",
                       {{"amount_santim", 10000}, {"reference", "FT1"}, {"provider", "cbe"}})
            << qint64(15000) << accent << "100 ETB" << QStringList{"CBE · FT1"}
            << "This payment already reached the shop phone. Pick the person and service, then Save."
            << QStringList{} << "Paid 50 ETB less than the bill" << true;
        // Both an amount and a bill are given, yet no comparison is shown: money that paid for
        // another sale says nothing about this bill.
        QTest::newRow("used: red, no bill line")
            << preview("used", {{"amount_santim", 15000}, {"sale_id", 31}}) << qint64(15000) << used
            << "150 ETB" << QStringList{} << "Already used on sale #31. It cannot be used again."
            << QStringList{} << "" << false;
        // A time that cannot be read is left out of the details and not shown as raw text. Each
        // warning becomes a line of its own, in the order the server gave them.
        QTest::newRow("a problem with warnings, a time that is no time")
            << preview("problem", {{"amount_santim", 5000},
                                   {"txn_time", "yesterday"},
                                   {"warnings", QJsonArray{"Receiver is not this shop", "Old"}}})
            << qint64(0) << problem << "50 ETB" << QStringList{} << ""
            << QStringList{"⚠ Receiver is not this shop", "⚠ Old"} << "" << false;
        QTest::newRow("offline: only the message")
            << offlinePreview() << qint64(15000) << accent << "" << QStringList{}
            << "No internet: the receipt is checked when you save." << QStringList{} << "" << false;
        // A status this code does not know must still give a card: the plain tone and no text,
        // with no failure.
        QTest::newRow("an unknown status") << preview("later") << qint64(0) << accent << ""
                                           << QStringList{} << "" << QStringList{} << "" << false;
    }
    void previewCard() {
        QFETCH(QJsonObject, preview);
        QFETCH(qint64, bill);
        // The clock is passed in and fixed to noon of the day in the rows, so "Today" does not
        // depend on when the test runs.
        const QDateTime now(QDate(2025, 3, 7), QTime(12, 0));
        const PreviewCardText text = previewCardText(preview, bill, now);
        QTEST(int(previewTone(preview)), "tone");
        QTEST(text.amount, "amount");
        QTEST(text.details, "details");
        QTEST(text.message, "message");
        QTEST(text.warnings, "warnings");
        QTEST(text.billLine, "billLine");
        QTEST(text.billShort, "billShort");
    }

    // The bank's name on the reference line is a word of the reader's language.
    void previewNamesTheProviderInAmharic() {
        setAppLanguage("am");
        // Gives just the details for a provider, with a bill of 0 and no amount, so the list holds
        // the reference line and nothing else.
        const auto reference = [](const char* provider) {
            return previewCardText(
                       preview("in_inbox", {{"reference", "FT1"}, {"provider", provider}}), 0,
                       QDateTime(QDate(2025, 3, 7), QTime(12, 0)))
                .details;
        };
        const QStringList cbe = reference("cbe"), telebirr = reference("telebirr");
        // English is put back before the comparisons: a failing QCOMPARE leaves the function at
        // once, and the tests after it would then run in Amharic.
        setAppLanguage("en");
        QCOMPARE(cbe, QStringList{QStringLiteral("ንግድ ባንክ · FT1")});
        QCOMPARE(telebirr, QStringList{QStringLiteral("ቴሌብር · FT1")});
    }

private:
    // A member, so it is in place before initTestCase() sets the language and stays until the last
    // test has run.
    test::SettingsSandbox sandbox_;
};

QTEST_MAIN(SaleFormStateTest)
#include "sale_form_state_test.moc"
