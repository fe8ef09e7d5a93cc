// Which payments of an inbox read Pay by QR takes: only those not in its snapshot, the first
// in the server's order that covers the bill, and the smaller ones offered.
#include "till/payqr/pay_by_qr.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace zamo;

namespace {

// The payer name is the same throughout, so the rows differ only in ids, amounts and what is
// already known.
QJsonObject payment(qint64 id, qint64 amount) {
    return {{"id", id}, {"amount_santim", amount}, {"payer_name", "Sara Bekele"}};
}

QList<qint64> idsOf(const QList<QJsonObject>& payments) {
    QList<qint64> ids;
    for (const QJsonObject& p : payments) ids << p["id"].toInteger();
    return ids;
}

}  // namespace

class PayByQrTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row is judged against the bill of 15000 santim that newPayments() passes in.
    void newPayments_data() {
        QTest::addColumn<QJsonArray>("inbox");
        QTest::addColumn<QList<qint64>>("known");
        QTest::addColumn<qint64>("covering");  // 0: none
        QTest::addColumn<QList<qint64>>("smaller");
        QTest::newRow("a known payment is never taken")
            << QJsonArray{payment(1, 15000)} << QList<qint64>{1} << qint64(0) << QList<qint64>{};
        QTest::newRow("the bill exactly")
            << QJsonArray{payment(1, 15000)} << QList<qint64>{} << qint64(1) << QList<qint64>{};
        QTest::newRow("one santim less is offered, not taken")
            << QJsonArray{payment(1, 14999)} << QList<qint64>{} << qint64(0) << QList<qint64>{1};
        QTest::newRow("above the bill, with the tip")
            << QJsonArray{payment(1, 18000)} << QList<qint64>{} << qint64(1) << QList<qint64>{};
        // Payment 7 wins although payment 3 matches the bill exactly and has the lower id. Payment
        // 3 covers the bill too, so it isn't offered as a smaller one.
        QTest::newRow("two covering: the first in the server's order")
            << QJsonArray{payment(7, 20000), payment(3, 15000)} << QList<qint64>{} << qint64(7)
            << QList<qint64>{};
        // 9 would cover the bill but is known, so 5 is the first fresh payment that does. Of the
        // small ones 4 is offered, and 6 is left out as known.
        QTest::newRow("known ones skipped among fresh")
            << QJsonArray{payment(9, 30000), payment(4, 100), payment(5, 16000), payment(6, 200)}
            << QList<qint64>{9, 6} << qint64(5) << QList<qint64>{4};
    }
    void newPayments() {
        QFETCH(QJsonArray, inbox);
        QFETCH(QList<qint64>, known);
        QFETCH(qint64, covering);
        QFETCH(QList<qint64>, smaller);
        const NewPayments found =
            newPaymentsFor(inbox, QSet<qint64>(known.begin(), known.end()), 15000);
        // No covering payment is turned into 0 to match the column, so no row may use 0 as an id.
        QCOMPARE(found.covering ? found.covering->value("id").toInteger() : 0, covering);
        QCOMPARE(idsOf(found.smaller), smaller);
    }

    // Compared as a set: the order of the inbox doesn't matter, and an empty inbox gives an empty
    // snapshot.
    void snapshotIds() {
        QCOMPARE(paymentIdsOf({payment(2, 1), payment(8, 5)}), (QSet<qint64>{2, 8}));
        QVERIFY(paymentIdsOf({}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(PayByQrTest)
#include "pay_by_qr_test.moc"
