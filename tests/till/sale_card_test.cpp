// One sale as Today and the owner's review list it: its verdict's colour and word, who served
// and what, the way of paying and the tip, the reasons only where they explain a verdict, the
// time as the person at the till reads it; and the provider's mark.
#include "till/screens/sale_card.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include "addis_ababa_time.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "till/sale/sale_summary.h"
#include "till/screens/provider_badge.h"

using namespace zamo;

namespace {

// Takes the place of the staff list: one known id, and "#" with the number for others, as in
// "#12".
QString nameOf(qint64 id) {
    return id == 4 ? QStringLiteral("Yonas") : u'#' + QString::number(id);
}

// A verified cash sale of 150 ETB, with the given fields laid over it. insert() replaces a key
// that is there and adds one that is not, so sale({{"status", "pending"}}) differs in its verdict
// alone, while "reasons" or "kind" come on top.
QJsonObject sale(QJsonObject changes) {
    QJsonObject s{{"status", "verified"},
                  {"created_at", "2025-03-01T14:05:00"},
                  {"lines", QJsonArray{QJsonObject{{"name", "Haircut"}},
                                       QJsonObject{{"name", "Beard trim"}}}},
                  {"tip_santim", 0},
                  {"employee_id", 4},
                  {"method", "cash"},
                  {"paid_santim", 15000}};
    for (auto it = changes.begin(); it != changes.end(); ++it) s.insert(it.key(), it.value());
    return s;
}

}  // namespace

// Mostly tables: a row changes one or two fields of the standard sale and states the texts and
// colour expected from saleSummary(). The later tests build real widgets to check what a summary
// alone cannot show, their height, layout and accessible name.
class SaleCardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixes the local zone at UTC+3, so that the expected times hold on a machine set to any other
    // zone.
    void initTestCase() { test::useAddisAbabaTime(); }
    // Set before each test and not once, because amharicWords() leaves the language changed.
    void init() { setAppLanguage("en"); }

    void summaryOfASale_data() {
        QTest::addColumn<QJsonObject>("sale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("reasons");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("color");
        QTest::newRow("verified cash") << sale({}) << "Yonas · Haircut, Beard trim"
                                       << "cash"
                                       << ""
                                       << "verified" << successColor();
        // The same reason is shown in the flagged row below; here the verdict alone keeps it back.
        QTest::newRow("verified keeps its reasons to itself")
            << sale({{"reasons", QJsonArray{"paid below the bill"}}})
            << "Yonas · Haircut, Beard trim"
            << "cash"
            << ""
            << "verified" << successColor();
        // Several reasons become one text, joined by "; " in the order they came.
        QTest::newRow("pending with two reasons")
            << sale({{"status", "pending"},
                     {"method", "scan"},
                     {"reasons", QJsonArray{"no SMS yet", "amount differs"}}})
            << "Yonas · Haircut, Beard trim"
            << "scan"
            << "no SMS yet; amount differs"
            << "pending" << pendingColor();
        QTest::newRow("flagged with a reason")
            << sale({{"status", "flagged"}, {"reasons", QJsonArray{"paid below the bill"}}})
            << "Yonas · Haircut, Beard trim"
            << "cash"
            << "paid below the bill"
            << "flagged" << dangerColor();
        QTest::newRow("flagged without reasons has no reasons line")
            << sale({{"status", "flagged"}, {"reasons", QJsonArray{}}})
            << "Yonas · Haircut, Beard trim"
            << "cash"
            << ""
            << "flagged" << dangerColor();
        // A verdict the till does not know must neither vanish nor borrow the colour of a known
        // one: its word shows as it came, in the muted colour.
        QTest::newRow("an unknown verdict is grey, as its word")
            << sale({{"status", "blocked"}}) << "Yonas · Haircut, Beard trim"
            << "cash"
            << ""
            << "blocked" << mutedTextColor();
        // The sale still carries its two lines, but the kind "tip" decides the title. 2000 santim
        // read as 20 ETB.
        QTest::newRow("tip only, whatever the lines")
            << sale({{"kind", "tip"}, {"tip_santim", 2000}}) << "Yonas · Tip only"
            << "cash · tip 20 ETB"
            << ""
            << "verified" << successColor();
        // The smallest tip there can be. It guards against rounding to whole birr, which would
        // show 0 or drop the tip.
        QTest::newRow("one santim of tip shows")
            << sale({{"tip_santim", 1}}) << "Yonas · Haircut, Beard trim"
            << "cash · tip 0.01 ETB"
            << ""
            << "verified" << successColor();
        // The name comes from the function passed in, not from the sale, so a person who has left
        // still gets a title.
        QTest::newRow("someone no longer on the staff list")
            << sale({{"employee_id", 12}}) << "#12 · Haircut, Beard trim"
            << "cash"
            << ""
            << "verified" << successColor();
        QTest::newRow("a way of paying without a translation shows as it came")
            << sale({{"method", "bank transfer"}}) << "Yonas · Haircut, Beard trim"
            << "bank transfer"
            << ""
            << "verified" << successColor();
    }
    // The fetched variable named sale hides the helper sale() inside this function; the rows have
    // already called it.
    void summaryOfASale() {
        QFETCH(QJsonObject, sale);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, reasons);
        QFETCH(QString, status);
        QFETCH(QColor, color);
        const SaleSummary s = saleSummary(sale, nameOf);
        QCOMPARE(s.title, title);
        QCOMPARE(s.subtitle, subtitle);
        QCOMPARE(s.reasons, reasons);
        QCOMPARE(s.status, status);
        // The summary carries a tone, not a colour. Turning it into one here checks the pair
        // together.
        QCOMPARE(toneColor(s.statusTone), color);
        // Not a column, since no row changes paid_santim: 15000 santim are 150 ETB throughout.
        QCOMPARE(s.amount, QStringLiteral("150 ETB"));
    }

    // A time without a zone is already the till's own and is shown as given; one with a zone is
    // converted to local time, UTC+3 here. The rows vary the fraction, the separator and the way
    // of writing the zone, which must not change the result.
    void timeAsTheTillReadsIt_data() {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("time");
        QTest::newRow("unzoned, as given") << "2025-03-01T14:05:00"
                                           << "14:05";
        QTest::newRow("unzoned with a fraction") << "2025-03-01T14:05:33.120"
                                                 << "14:05";
        QTest::newRow("unzoned with a blank") << "2025-03-01 14:05:00"
                                              << "14:05";
        // 11:05 UTC plus three hours is 14:05. Cutting the hour and minute out of the text would
        // give 11:05.
        QTest::newRow("UTC in local time") << "2025-03-01T11:05:00Z"
                                           << "14:05";
        QTest::newRow("UTC with microseconds") << "2025-03-01T11:05:00.123456+00:00"
                                               << "14:05";
        // 12:05 at +01:00 is 11:05 UTC, and so 14:05 here: the offset has to be taken off before
        // the local one is added.
        QTest::newRow("another zone in local time") << "2025-03-01T12:05:00+01:00"
                                                    << "14:05";
        QTest::newRow("the local zone itself") << "2025-03-01T14:05:00+03:00"
                                               << "14:05";
        // 22:30 plus three hours passes midnight. The time wraps to 01:30, and the new day is not
        // shown.
        QTest::newRow("UTC across midnight") << "2025-03-01T22:30:00Z"
                                             << "01:30";
        // A time without its date is not taken for a timestamp, even though it looks like the
        // wanted result; the text stays empty.
        QTest::newRow("too short") << "14:05"
                                   << "";
    }
    void timeAsTheTillReadsIt() {
        QFETCH(QString, createdAt);
        QFETCH(QString, time);
        QCOMPARE(saleTimeText(createdAt), time);
    }

    void amharicWords() {
        // Must come before saleSummary(), which returns finished texts in the language then set.
        // The way of paying, the tip, the verdict and the currency are each translated: 500 santim
        // become 5 in Amharic words.
        setAppLanguage("am");
        const SaleSummary s =
            saleSummary(sale({{"status", "pending"}, {"tip_santim", 500}}), nameOf);
        QCOMPARE(s.subtitle, QStringLiteral("ጥሬ ገንዘብ · ጉርሻ 5 ብር"));
        QCOMPARE(s.status, QStringLiteral("በመጠባበቅ ላይ"));
        QCOMPARE(s.amount, QStringLiteral("150 ብር"));
    }

    // The row grows when there are reasons to show, so a list cannot assume one height for all its
    // cards.
    void reasonsTakeAThirdLine() {
        SaleCard plain(sale({}), nameOf);
        SaleCard pending(
            sale({{"status", "pending"}, {"reasons", QJsonArray{"no SMS yet", "amount differs"}}}),
            nameOf);
        QVERIFY(!plain.showsReasons());
        QVERIFY(pending.showsReasons());
        QVERIFY(pending.rowHeight() > plain.rowHeight());
        // Without controls the card is nothing but its row, so the two heights agree. The next
        // test covers the case where they differ.
        QCOMPARE(plain.sizeHint().height(), plain.rowHeight());
        // What is painted is what a screen reader hears.
        QVERIFY(pending.accessibleName().contains("no SMS yet; amount differs"));
        QVERIFY(!plain.accessibleName().contains("paid below"));
    }

    void controlsGoUnderTheRowAtFullWidth() {
        // Created without a parent: the card takes it as its child, as checked below, and deletes
        // it with itself.
        auto* approve = new QPushButton("Approve");
        approve->setObjectName("approve");
        SaleCard card(sale({}), nameOf, approve);
        // The height comes from the size hint, so the test also shows that the hint leaves room
        // for the button beneath the row.
        card.resize(420, card.sizeHint().height());
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QCOMPARE(approve->parentWidget(), &card);
        QVERIFY(approve->geometry().top() >= card.rowHeight());
        // More than 315 of the 420 pixels. A button left at its natural width would fall short,
        // while margins are allowed for.
        QVERIFY(approve->width() > card.width() * 3 / 4);
        QVERIFY(card.height() >= card.rowHeight() + approve->height());
    }

    // The comparison is exact for one word and open for the rest: "telebirr" in small letters gets
    // its own mark, and whatever else comes gets the CBE one. The row with a capital T fixes this,
    // so making the match ignore case changes the result.
    void providerMark_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("name");
        QTest::newRow("telebirr") << "telebirr"
                                  << "TB" << telebirrColor() << "Telebirr";
        QTest::newRow("cbe") << "cbe"
                             << "CBE" << cbeColor() << "CBE";
        QTest::newRow("CBE in capitals") << "CBE"
                                         << "CBE" << cbeColor() << "CBE";
        QTest::newRow("Telebirr capitalised is not telebirr") << "Telebirr"
                                                              << "CBE" << cbeColor() << "CBE";
        QTest::newRow("any other word") << "awash"
                                        << "CBE" << cbeColor() << "CBE";
    }
    void providerMark() {
        QFETCH(QString, provider);
        QFETCH(QString, letters);
        QFETCH(QColor, color);
        QFETCH(QString, name);
        ProviderBadge badge(provider);
        QCOMPARE(badge.letters(), letters);
        QCOMPARE(badge.color(), color);
        // The mark is painted letters, so the provider's name has to reach a screen reader through
        // the accessible name.
        QCOMPARE(badge.accessibleName(), name);
    }
};

QTEST_MAIN(SaleCardTest)
#include "sale_card_test.moc"
