// The sale's body and checks, and where a save ends: saved, queued or kept in the form.
#include <QRegularExpression>
#include <QTest>

#include "core/ui/message_bar.h"
#include "till/sale/item_usage.h"
#include "till/sale/offline_sales_queue.h"
#include "till/sale/sale_body.h"
#include "till/sale/sale_save.h"
#include "till_fixture.h"

using namespace zamo;
using test::FakeReply;

// Lets a whole SaleForm be a column in the data tables. It has to stand outside any namespace and
// before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(zamo::SaleForm)

namespace {

// The order counts: the checks cut this list to its first entry to get a shop with one person,
// which leaves Abebe.
const QList<StaffMember> kStaff = staffMembersOf(
    {QJsonObject{{"id", 1}, {"name", "Abebe"}}, QJsonObject{{"id", 2}, {"name", "Sara"}}});

// Person 1 with three cart entries, one of them with quantity 0. That entry is there to show that
// an item tapped back down to nothing is not sold.
SaleForm sale(PayMethod method) {
    SaleForm form;
    form.selection = SaleSelection{1, Cart{{10, 2}, {11, 0}, {12, 1}}};
    form.method = method;
    return form;
}

// The receiver is person 2, not the person 1 of sale(), so a body that took its employee from the
// wrong place would not match. No amount is set, which a cash tip needs.
SaleForm tip(PayMethod method) {
    SaleForm form;
    form.tipOnly = true;
    form.tipReceiver = 2;
    form.method = method;
    return form;
}

// What the cart in sale() must turn into: 10 and 12 in that order, with item 11 gone because its
// quantity is 0.
QJsonArray lines() {
    return QJsonArray{QJsonObject{{"service_id", 10}, {"qty", 2}},
                      QJsonObject{{"service_id", 12}, {"qty", 1}}};
}

}  // namespace

class SaleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        f_ = std::make_unique<test::TillFixture>();
        // Pins the time so that texts made from it can be compared exactly: labels start with
        // 09:05 and recorded_at ends in 09:05:41, without the 250 milliseconds.
        setSaleClock([] { return QDateTime(QDate(2025, 3, 7), QTime(9, 5, 41, 250)); });
    }
    void cleanup() {
        setSaleClock({});
        f_.reset();
    }

    // Each row pairs a form with the complete body it must give. Whole objects are compared, so a
    // key too many fails a row just as a missing one does.
    void bodyForEachModeAndMethod_data() {
        QTest::addColumn<SaleForm>("form");
        QTest::addColumn<QJsonObject>("body");
        const QJsonObject saleBase{{"employee_id", 1}, {"lines", lines()}, {"client_ref", "R"}};
        // A tip still sends lines, as an empty list, and its employee is the person who receives
        // the tip.
        const QJsonObject tipBase{
            {"employee_id", 2}, {"lines", QJsonArray()}, {"tip_only", true}, {"client_ref", "R"}};
        // Takes the base by value, so each row adds its keys to a fresh copy and the shared base
        // stays unchanged.
        auto with = [](QJsonObject o, const QJsonObject& more) {
            for (auto it = more.begin(); it != more.end(); ++it) o.insert(it.key(), it.value());
            return o;
        };

        SaleForm cash = sale(PayMethod::Cash);
        // The spaces are trimmed and birr become santim: 150.5 x 100 = 15050.
        cash.cashText = " 150.5 ";
        cash.customerId = 7;
        cash.bookingId = 8;
        QTest::newRow("sale, cash, customer and booking")
            << cash
            << with(saleBase, {{"method", "cash"},
                               {"cash_paid_santim", 15050},
                               {"customer_id", 7},
                               {"booking_id", 8}});
        // With the cash field left empty, cash_paid_santim is absent from the body; it is not sent
        // as 0.
        QTest::newRow("sale, cash paid exactly")
            << sale(PayMethod::Cash) << with(saleBase, {{"method", "cash"}});
        SaleForm half = sale(PayMethod::Cash);
        // 0.125 birr is 12.5 santim, which must become 13. A double holds 0.125 exactly, so this
        // is a true half; rounding halves to the even number would give 12.
        half.cashText = "0.125";
        QTest::newRow("sale, half a santim rounds away from zero")
            << half << with(saleBase, {{"method", "cash"}, {"cash_paid_santim", 13}});
        SaleForm qr = sale(PayMethod::Qr);
        // A scanned code goes out exactly as read, outer spaces included, while typed text is
        // trimmed. Both are sent under the method "scan".
        qr.scanned = " https://receipt/1 ";
        QTest::newRow("sale, qr as scanned")
            << qr << with(saleBase, {{"method", "scan"}, {"scan", " https://receipt/1 "}});
        SaleForm typed = sale(PayMethod::Type);
        typed.typedText = "  FT123  ";
        QTest::newRow("sale, typed and trimmed")
            << typed << with(saleBase, {{"method", "scan"}, {"scan", "FT123"}});

        SaleForm tipCash = tip(PayMethod::Cash);
        tipCash.cashText = "20";
        tipCash.customerId = 7;  // a tip carries no customer
        QTest::newRow("tip, cash")
            << tipCash << with(tipBase, {{"method", "cash"}, {"cash_paid_santim", 2000}});
        SaleForm tipQr = tip(PayMethod::Qr);
        tipQr.scanned = "QR";
        QTest::newRow("tip, qr") << tipQr << with(tipBase, {{"method", "scan"}, {"scan", "QR"}});
        SaleForm tipTyped = tip(PayMethod::Type);
        tipTyped.typedText = "FT9";
        QTest::newRow("tip, typed")
            << tipTyped << with(tipBase, {{"method", "scan"}, {"scan", "FT9"}});
    }
    void bodyForEachModeAndMethod() {
        QFETCH(SaleForm, form);
        QFETCH(QJsonObject, body);
        // The client_ref is passed in, so the test can use a fixed "R" where newClientRef() would
        // give a different value each time.
        const SaleBody built = saleBody(form, kStaff, "R");
        QVERIFY2(built.ok(), qPrintable(built.problem));
        QCOMPARE(built.body, body);
    }

    // The number of staff is a column because one rule depends on it: who gets a tip when nobody
    // was chosen. An empty problem means the form passes.
    void checksBeforeSending_data() {
        QTest::addColumn<SaleForm>("form");
        QTest::addColumn<int>("staffCount");
        QTest::addColumn<QString>("problem");
        const QString chooseWho =
            "Choose who served the customer and what they bought (tap +), then Save.";
        // A receipt is already scanned here, yet the missing person and items are still what gets
        // reported.
        SaleForm noSelection = sale(PayMethod::Cash);
        noSelection.selection.reset();
        noSelection.scanned = "QR";
        QTest::newRow("no selection") << noSelection << 2 << chooseWho;
        // Text that is not wholly a plain amount is refused and not read in part: "1,000" must not
        // become 1, nor "12abc" become 12.
        for (const char* typed : {"1,000", "12abc", "-5", "1.2.3"}) {
            SaleForm cash = sale(PayMethod::Cash);
            cash.cashText = typed;
            QTest::newRow(qPrintable(QString("cash %1").arg(typed)))
                << cash << 2 << "Cash amount is not a number";
        }
        QTest::newRow("qr not scanned")
            << sale(PayMethod::Qr) << 2 << "Scan the QR code on the receipt first";
        SaleForm blank = sale(PayMethod::Type);
        blank.typedText = "   ";
        QTest::newRow("nothing typed") << blank << 2 << "Paste the receipt link, SMS or number";
        SaleForm nobody = tip(PayMethod::Cash);
        nobody.tipReceiver.reset();
        nobody.cashText = "20";
        QTest::newRow("tip without receiver among two")
            << nobody << 2 << "Choose who gets the tip.";
        // The same form as the row above. With one person on the staff the receiver is clear, so a
        // tip without a choice is accepted.
        QTest::newRow("tip's only person needs no choice") << nobody << 1 << QString();
        // An empty amount is fine for a sale, where it means paid exactly, but a tip has nothing
        // else to give its size. Zero is refused too, and "1,000" gets the tip's own message here,
        // not the one about numbers.
        for (const char* typed : {"", "0", "0.00", "1,000"}) {
            SaleForm amount = tip(PayMethod::Cash);
            amount.cashText = typed;
            QTest::newRow(qPrintable(QString("tip amount '%1'").arg(typed)))
                << amount << 2 << "Enter the tip amount";
        }
        QTest::newRow("tip qr not scanned")
            << tip(PayMethod::Qr) << 2 << "Scan the QR code on the receipt first";
        QTest::newRow("tip nothing typed")
            << tip(PayMethod::Type) << 2 << "Paste the receipt link, SMS or number";
    }
    void checksBeforeSending() {
        QFETCH(SaleForm, form);
        QFETCH(int, staffCount);
        QFETCH(QString, problem);
        const SaleBody built = saleBody(form, kStaff.mid(0, staffCount), "R");
        QCOMPARE(built.problem, problem);
        if (!problem.isEmpty()) {
            // Nothing goes to the server, and the form is told to keep its input.
            const SaleOutcome out = test::wait(saveSale(form, kStaff.mid(0, staffCount), 0));
            QCOMPARE(out.kind, SaleOutcome::Kind::NotSaved);
            QCOMPARE(out.notice.text, problem);
            QVERIFY(f_->server->requests().isEmpty());
        }
    }

    // The reference is what tells one sale from another on the server, so two sales must not share
    // one. The form is "till-" followed by 16 lowercase hex digits.
    void clientRefsAreFreshAndWellFormed() {
        static const QRegularExpression form("^till-[0-9a-f]{16}$");
        QSet<QString> seen;
        for (int i = 0; i < 50; ++i) {
            const QString ref = newClientRef();
            QVERIFY2(form.match(ref).hasMatch(), qPrintable(ref));
            seen.insert(ref);
        }
        QCOMPARE(seen.size(), 50);
    }

    void isoTimeHasNoFractionOrZone() {
        // 999 milliseconds are cut off and not rounded up, so the second stays 41.
        QCOMPARE(isoTimeNoFraction(QDateTime(QDate(2025, 3, 7), QTime(9, 5, 41, 999))),
                 QStringLiteral("2025-03-07T09:05:41"));
    }

    void savedSaleRaisesTheItemCounts() {
        f_->server->on("POST", "/sales", FakeReply::json(200, QJsonObject{{"status", "verified"}}));
        SettingsStore::shared().setJson(keys::svcUsage, QJsonObject{{"10", 3}, {"99", 1}});
        const SaleOutcome out = test::wait(saveSale(sale(PayMethod::Cash), kStaff, 30000));
        QCOMPARE(out.kind, SaleOutcome::Kind::Saved);
        QCOMPARE(out.reply["status"].toString(), QStringLiteral("verified"));
        const QJsonObject usage = SettingsStore::shared().json(keys::svcUsage)->toObject();
        // Item 10 had 3 and sold 2, giving 5; item 12 was new and gets 1; item 99 was not in this
        // sale and keeps its 1. Item 11, with quantity 0, gets no entry at all.
        QCOMPARE(usage, (QJsonObject{{"10", 5}, {"12", 1}, {"99", 1}}));
        QCOMPARE(f_->postedRefs().size(), 1);
        // A sale that reaches the server directly carries no time of its own; recorded_at is added
        // just to the copy that is queued.
        QVERIFY(!f_->server->requests()[0].json().toObject().contains("recorded_at"));
    }

    void storedItemCountsThatAreNoWholeNumbersCountAsNone_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("fraction") << R"({"10": 1.5})";
        QTest::newRow("text") << R"({"10": "3"})";
        QTest::newRow("list") << R"([1, 2])";
        QTest::newRow("no JSON") << R"({broken)";
    }
    void storedItemCountsThatAreNoWholeNumbersCountAsNone() {
        QFETCH(QString, stored);
        // Written as raw text, since setJson() takes a JSON value and could not store the broken
        // row.
        SettingsStore::shared().setText(keys::svcUsage, stored);
        loadItemUsage();
        QVERIFY(itemUsageCounts().isEmpty());
        // Counting starts again from nothing, so the stored 1.5 does not become 2.5 and the text
        // "3" does not become 4. The write also replaces the bad value in the store.
        bumpItemUsage({{10, 1}});
        QCOMPARE(SettingsStore::shared().json(keys::svcUsage)->toObject(),
                 (QJsonObject{{"10", 1}}));
    }

    // Any of these answers shows that the server was reached, so the sale is not queued. The
    // server's own detail text becomes the notice and the form keeps its input.
    void refusedByTheServerKeepsTheForm_data() {
        QTest::addColumn<int>("status");
        for (int s : {401, 409, 429, 503}) QTest::newRow(qPrintable(QString::number(s))) << s;
    }
    void refusedByTheServerKeepsTheForm() {
        QFETCH(int, status);
        f_->server->on("POST", "/sales",
                       FakeReply::json(status, QJsonObject{{"detail", "not today"}}));
        const SaleOutcome out = test::wait(saveSale(sale(PayMethod::Cash), kStaff, 30000));
        QCOMPARE(out.kind, SaleOutcome::Kind::NotSaved);
        QCOMPARE(out.notice.text, QStringLiteral("not today"));
        QCOMPARE(OfflineSalesQueue().count(), 0);
    }

    // Unreachable, or gone quiet after the server may have saved it: queued with the same
    // client_ref, which the server knows again.
    void unreachableQueuesWithTheAttemptsRef_data() {
        QTest::addColumn<SaleForm>("form");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("durationMs");
        SaleForm cash = sale(PayMethod::Cash);
        QTest::newRow("cash sale")
            << cash << "09:05 · Abebe · 150 ETB"
            << "No internet: sale saved on this phone. It is sent automatically later." << 6000;
        SaleForm qr = sale(PayMethod::Qr);
        qr.scanned = "QR";
        qr.selection->person = 44;
        QTest::newRow("receipt sale, person not listed")
            << qr << "09:05 · #44 · 150 ETB"
            << "No internet: sale saved. The receipt is checked when the internet is back; until then treat it as not yet confirmed."
            << 6000;
        SaleForm tipQr = tip(PayMethod::Qr);
        tipQr.scanned = "QR";
        QTest::newRow("tip")
            << tipQr << "09:05 · Sara · Tip only"
            << "No internet: sale saved on this phone. It is sent automatically later." << 4000;
    }
    void unreachableQueuesWithTheAttemptsRef() {
        QFETCH(SaleForm, form);
        QFETCH(QString, label);
        QFETCH(QString, notice);
        QFETCH(int, durationMs);
        // The fake server records the request before the connection drops, which is why the body
        // of the first attempt can be compared below.
        f_->server->on("POST", "/sales", FakeReply::dropped());
        const SaleOutcome out = test::wait(saveSale(form, kStaff, 15000));
        QCOMPARE(out.kind, SaleOutcome::Kind::Queued);
        QCOMPARE(out.notice.text, notice);
        QCOMPARE(messageBarToneColor(out.notice.tone), QColor("#E08A1E"));
        QCOMPARE(out.notice.durationMs, durationMs);

        OfflineSalesQueue queue;
        const auto queued = queue.readQueueList(keys::offlineSales);
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued[0]["label"].toString(), label);
        QJsonObject body = queued[0]["body"].toObject();
        // take() also removes the time from the body, so what remains can be compared whole with
        // the attempt that was sent, client_ref included.
        QCOMPARE(body.take("recorded_at").toString(), QStringLiteral("2025-03-07T09:05:41"));
        QCOMPARE(body, f_->server->requests()[0].json().toObject());
        // A queued sale raises the item counts at once, without waiting for the resend. A tip has
        // no items and must not even create the entry.
        QCOMPARE(SettingsStore::shared().contains(keys::svcUsage), !form.tipOnly);

        // The connection is back: this reply replaces the dropped one, and the resend reports one
        // sale sent. Entry 0 is then the first attempt and entry 1 the resend, and both must carry
        // the same reference.
        f_->server->on("POST", "/sales", FakeReply::json(200, QJsonObject{}));
        QCOMPARE(test::wait(queue.resendOfflineSales()), 1);
        QCOMPARE(f_->postedRefs()[0], f_->postedRefs()[1]);
    }

    // The connection fails as in the test above, but during a support visit the sale ends as not
    // saved instead of queued. The notice says so, and the item counts stay untouched, since
    // nothing was sold as far as this phone knows.
    void aSupportVisitRefusesToQueue() {
        f_->server->onAny("POST", "/", FakeReply::dropped());
        api().enterSupportVisit(QJsonObject{{"token", "grant"}, {"shop_id", 5}});
        const SaleOutcome out = test::wait(saveSale(sale(PayMethod::Cash), kStaff, 0));
        QCOMPARE(out.kind, SaleOutcome::Kind::NotSaved);
        QCOMPARE(out.notice.text,
                 QStringLiteral("No internet: the sale was not saved. Try again when it is back."));
        QVERIFY(!SettingsStore::shared().contains(keys::svcUsage));
    }

private:
    // The tests look at the shared settings and count requests from 0, so they depend on init()
    // making a new fixture for every row.
    std::unique_ptr<test::TillFixture> f_;
};

// Supplies main() with an application object. The .moc include that follows is needed because the
// Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(SaleTest)
#include "sale_test.moc"
