// What the inbox sends and says: the bodies of assign and not a sale, the paths built from the
// server's ids, the "min ago" texts, the hint chips and the shop phone's connect link.
#include "till/inbox/payment_decisions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "addis_ababa_time.h"
#include "core/i18n/translate.h"
#include "till/inbox/companion_link.h"

using namespace zamo;

// Calls the inbox's plain functions with fixed JSON, ids and times and compares the exact text,
// body, path or link that comes back. No widget or server takes part, and the current time is
// passed in, so results do not depend on the real clock. Most checks are tables whose rows run
// through one short test function. The time zone and language set once in initTestCase() apply to
// all of them. These declarations let optional values be table columns, where an empty one means
// that no path may be built.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)

class PaymentDecisionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before all tests. Without the fixed zone the UTC rows would give other times on
    // other machines, and without English the expected texts would not match.
    void initTestCase() {
        test::useAddisAbabaTime();
        setAppLanguage("en");
    }

    void relativeTime_data() {
        QTest::addColumn<QString>("receivedAt");
        QTest::addColumn<QString>("text");
        // now: 2025-03-07 12:00 in Addis Ababa, 09:00 UTC
        QTest::newRow("30 s") << "2025-03-07T11:59:30"
                              << "just now";
        // The age is minus 60 s, as when the phone's clock runs ahead. It must not read as a
        // negative number of minutes.
        QTest::newRow("a minute ahead of the clock") << "2025-03-07T12:01:00"
                                                     << "just now";
        // 3599 s are 59 whole minutes; the rest is dropped, not rounded up to 60.
        QTest::newRow("59 min 59 s") << "2025-03-07T11:00:01"
                                     << "59 min ago";
        // Exactly 60 s is enough to count as a minute, while the 30 s above still read "just now".
        QTest::newRow("one minute") << "2025-03-07T11:59:00"
                                    << "1 min ago";
        // Past the hour the text changes from an age to the time of day.
        QTest::newRow("61 min: the time") << "2025-03-07T10:59:00"
                                          << "10:59";
        // 06:05 UTC is 09:05 in Addis Ababa, almost three hours before now, so the local time is
        // shown and not the digits as received.
        QTest::newRow("zoned in UTC: local time") << "2025-03-07T06:05:00Z"
                                                  << "09:05";
        // 08:30 UTC is 11:30 local, 30 minutes before 12:00. Ignoring the Z would make it three
        // and a half hours old and show "08:30".
        QTest::newRow("zoned, 30 min ago") << "2025-03-07T08:30:00Z"
                                           << "30 min ago";
        // Text that is no time gives an empty string, so the caller has nothing to show instead of
        // a wrong age.
        QTest::newRow("unparsable") << "yesterday"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void relativeTime() {
        QFETCH(QString, receivedAt);
        QFETCH(QString, text);
        // Has no zone of its own and so is local time, which is Addis Ababa time here.
        const QDateTime now(QDate(2025, 3, 7), QTime(12, 0));
        QCOMPARE(relativeTimeText(receivedAt, now), text);
    }

    void assignBodies_data() {
        // The column holds finished bodies: the functions under test run while the table is
        // filled, and assignBodies() only compares.
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QByteArray>("json");
        // Employee 7 with service 31 twice and service 12 once. The lines must stay in this order,
        // while the keys inside each come out sorted by name.
        const SaleSelection two{7, {{31, 2}, {12, 1}}};
        QTest::newRow("sale without customer: no customer key")
            << assignSaleBody(two, std::nullopt)
            << QByteArray(
                   R"({"employee_id":7,"lines":[{"qty":2,"service_id":31},{"qty":1,"service_id":12}]})");
        QTest::newRow("sale with customer")
            << assignSaleBody({7, {{31, 1}}}, 44)
            << QByteArray(
                   R"({"customer_id":44,"employee_id":7,"lines":[{"qty":1,"service_id":31}]})");
        // A tip has its own flag and leaves out lines altogether instead of sending an empty list.
        QTest::newRow("tip alone: no amount, no lines")
            << tipOnlyBody(9) << QByteArray(R"({"employee_id":9,"tip_only":true})");
        // Takes the first reason from the list itself, so it also fixes that "personal" comes
        // first. Unlike the customer, an empty note is still sent.
        QTest::newRow("not a sale untouched")
            << notSaleBody(QString::fromLatin1(notSaleReasons().first().kind), QString(), false)
            << QByteArray(R"({"always":false,"kind":"personal","note":""})");
        QTest::newRow("a note of spaces is empty")
            << notSaleBody("loan", "   ", true)
            << QByteArray(R"({"always":true,"kind":"loan","note":""})");
        // Blanks and the line break at both ends go, the blank between the words stays.
        QTest::newRow("a note trimmed")
            << notSaleBody("other", "  my brother \n", false)
            << QByteArray(R"({"always":false,"kind":"other","note":"my brother"})");
    }
    void assignBodies() {
        QFETCH(QJsonObject, body);
        QFETCH(QByteArray, json);
        // QJsonObject keeps its keys sorted and Compact adds no blanks, so the bytes are the same
        // on each run and can be compared directly.
        QCOMPARE(QJsonDocument(body).toJson(QJsonDocument::Compact), json);
    }

    // Checks the order as well as the set, since the untouched row above relies on first().
    void notSaleReasonsInOrder() {
        QStringList kinds;
        for (const NotSaleReason& r : notSaleReasons()) kinds << QString::fromLatin1(r.kind);
        QCOMPARE(kinds, (QStringList{"personal", "transfer", "loan", "refund", "other"}));
    }

    // Ids come from the server; only a whole number above 0 goes into a path.
    void paths_data() {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<std::optional<QString>>("path");
        QTest::newRow("number") << QJsonValue(12) << std::optional<QString>("/inbox/12/assign");
        // Digits sent as text count as the number they spell, so both forms give the same path.
        QTest::newRow("digits as text")
            << QJsonValue("12") << std::optional<QString>("/inbox/12/assign");
        // Must be refused, not cut to 12, which would assign another payment.
        QTest::newRow("a fraction") << QJsonValue(12.5) << std::optional<QString>();
        QTest::newRow("zero") << QJsonValue(0) << std::optional<QString>();
        QTest::newRow("negative") << QJsonValue(-3) << std::optional<QString>();
        // Put into the path this would resolve to /sales/assign, a different endpoint.
        QTest::newRow("a path in disguise")
            << QJsonValue("12/../../sales") << std::optional<QString>();
        // Read as a number this would be 12, but only the plain form of an id is accepted.
        QTest::newRow("leading zero") << QJsonValue("012") << std::optional<QString>();
        // A default QJsonValue is null, so the key is present without a usable value.
        QTest::newRow("missing") << QJsonValue() << std::optional<QString>();
    }
    void paths() {
        QFETCH(QJsonValue, id);
        QFETCH(std::optional<QString>, path);
        QCOMPARE(paymentPath(QJsonObject{{"id", id}}, "assign"), path);
    }

    // Both ids go into one path, the payment's and the order's, and each must be valid. In the
    // second check the payment is fine, but "81?x=1" would start a query string.
    void orderPath() {
        const QJsonObject payment{{"id", 5}};
        QCOMPARE(orderPaymentPath(payment, {{"order_id", 81}}),
                 std::optional<QString>("/inbox/5/order/81"));
        QCOMPARE(orderPaymentPath(payment, {{"order_id", "81?x=1"}}), std::optional<QString>());
    }

    void hintChips_data() {
        QTest::addColumn<QJsonObject>("hint");
        QTest::addColumn<QString>("text");
        // Kept as int, with casts on both sides, since the action type is not declared for use in
        // tables.
        QTest::addColumn<int>("action");
        // The amount is in the hint but does not appear in the chip's text for an order.
        QTest::newRow("order") << QJsonObject{{"kind", "order"},
                                              {"code", "A12"},
                                              {"name", "Sara"},
                                              {"order_id", 3},
                                              {"amount_santim", 5000}}
                               << "Online order #A12 · Sara" << int(HintAction::ConfirmOrder);
        // 12050 santim are 120.50 ETB. The courier row below has 30000, a whole 300 ETB, which is
        // written without decimals.
        QTest::newRow("credit") << QJsonObject{{"kind", "credit"},
                                               {"name", "Abel"},
                                               {"amount_santim", 12050}}
                                << "Credit: Abel owes 120.50 ETB" << int(HintAction::OpenSheet);
        QTest::newRow("courier cannot be pressed")
            << QJsonObject{{"kind", "courier"}, {"name", "Dawit"}, {"amount_santim", 30000}}
            << "Courier Dawit owes you 300 ETB" << int(HintAction::None);
        QTest::newRow("customer") << QJsonObject{{"kind", "customer"},
                                                 {"name", "Hana"},
                                                 {"visits", 4}}
                                  << "Hana · 4 visits" << int(HintAction::OpenSheet);
    }
    void hintChips() {
        QFETCH(QJsonObject, hint);
        QFETCH(QString, text);
        QFETCH(int, action);
        const HintChip chip = hintChip(hint);
        QCOMPARE(chip.text, text);
        QCOMPARE(int(chip.action), action);
    }

    // Hints are keyed by the payment id as text, so the number 5 has to find the key "5". An id
    // without a key gives an empty list, not an error.
    void hintsOfAPaymentNoLongerWaiting() {
        const QJsonObject hints{{"5", QJsonArray{QJsonObject{{"kind", "customer"}}}}};
        QCOMPARE(hintsFor(hints, {{"id", 5}}).size(), 1);
        QVERIFY(hintsFor(hints, {{"id", 6}}).isEmpty());
    }

    void setAsideSubtitle_data() {
        QTest::addColumn<QJsonObject>("payment");
        QTest::addColumn<QString>("line");
        // The time is cut from the text and not converted: 09:05 UTC stays 09:05, though it would
        // be 12:05 in Addis Ababa. Seconds and the Z are dropped.
        QTest::newRow("no note") << QJsonObject{{"received_at", "2025-03-07T09:05:41Z"}}
                                 << "2025-03-07 09:05";
        QTest::newRow("with a note")
            << QJsonObject{{"received_at", "2025-03-07T09:05:41"}, {"note", "Returned towels"}}
            << "2025-03-07 09:05 · Returned towels";
        // Shorter than a date with minutes, so it is shown as it came.
        QTest::newRow("short time") << QJsonObject{{"received_at", "2025-03-07"}} << "2025-03-07";
    }
    void setAsideSubtitle() {
        QFETCH(QJsonObject, payment);
        QFETCH(QString, line);
        // The namespace is spelled out because this test method has the same name and would hide
        // the function.
        QCOMPARE(zamo::setAsideSubtitle(payment), line);
    }

    void connectLink_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("shop");
        QTest::addColumn<QByteArray>("link");
        // An empty shop name leaves the parameter out instead of ending the link with "shop=".
        QTest::newRow("empty shop: no shop key")
            << "https://api.zamo.et"
            << "" << QByteArray("zamosms://connect?url=https%3A%2F%2Fapi.zamo.et&code=123456");
        QTest::newRow("a base URL with slashes")
            << "https://zamo.et/api/v1"
            << "Demo"
            << QByteArray(
                   "zamosms://connect?url=https%3A%2F%2Fzamo.et%2Fapi%2Fv1&code=123456&shop=Demo");
        // The & in the name has to be encoded, or it would begin a new parameter and cut the name
        // short. This row also shows that plain http is accepted for the local machine.
        QTest::newRow("Amharic and blanks")
            << "http://127.0.0.1:8765"
            << "ዛሞ ሱቅ & Co"
            << QByteArray("zamosms://connect?url=http%3A%2F%2F127.0.0.1%3A8765&code=123456&shop=") +
                   QUrl::toPercentEncoding("ዛሞ ሱቅ & Co");
        // The same scheme with another host gives no link at all; an empty byte array stands for
        // that in this table.
        QTest::newRow("plain http elsewhere: none") << "http://zamo.et"
                                                    << "Demo" << QByteArray();
        QTest::newRow("no address: none") << ""
                                          << "Demo" << QByteArray();
    }
    void connectLink() {
        QFETCH(QString, base);
        QFETCH(QString, shop);
        QFETCH(QByteArray, link);
        const auto built = companionLink(base, "123456", shop);
        // Compares the encoded form, since a decoded URL would hide missing escapes.
        QCOMPARE(built ? built->toEncoded() : QByteArray(), link);
        if (built) QCOMPARE(built->host(), QString("connect"));
    }

    // A blank follows the third digit only if more digits come: "4829" becomes "482 9", but "482"
    // gets no blank at its end.
    void pairingCode() {
        QCOMPARE(pairingCodeText("482913"), QString("482 913"));
        QCOMPARE(pairingCodeText("4829"), QString("482 9"));
        QCOMPARE(pairingCodeText("482"), QString("482"));
    }
};

// Creates only a QCoreApplication, which is enough because no widget is used, so the tests run
// without a display.
QTEST_GUILESS_MAIN(PaymentDecisionsTest)
#include "payment_decisions_test.moc"
