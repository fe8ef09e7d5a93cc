// The owner's review against a scripted server: what it shows of the three replies, that a
// failed one changes nothing, the reason every decision needs, paying out tips (and a balance
// that changed meanwhile), and one request per row at a time.
#include "till/screens/review/daily_review_page.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/i18n/translate.h"
#include "core/shell/screens.h"
#include "core/ui/message_bar.h"
#include "panels_home.h"
#include "shown_widgets.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/settings_sandbox.h"
#include "till/review/daily_review.h"
#include "till/screens/registration.h"
#include "till/screens/sale_card.h"

// payingTips_data has a FakeReply column, and QTest handles table columns by their meta type.
Q_DECLARE_METATYPE(zamo::test::FakeReply)

using namespace zamo;
using test::barText;
using test::FakeReply;
using test::shownChild;

namespace {

// One entry of the "sales" list in the /flags reply. It carries only employee 4 and no name, so
// the "Meron" expected in the card's title has to be looked up by that id.
QJsonObject flaggedSale(qint64 id) {
    return {{"id", id},
            {"status", "flagged"},
            {"created_at", "2025-03-01T10:15:00"},
            {"lines", QJsonArray{QJsonObject{{"name", "Hot towel shave"}}}},
            {"employee_id", 4},
            {"method", "cash"},
            {"tip_santim", 0},
            {"reasons", QJsonArray{"Cash paid is less than the bill"}},
            {"paid_santim", 10000}};
}

// The last two are QJsonValue so that a test can pass {} for either, which becomes a JSON null
// rather than an empty string.
QJsonObject receipt(const char* at, QJsonValue reference, QJsonValue url) {
    return {{"at", at}, {"reference", reference}, {"url", url}};
}

// Amounts are whole santim, 100 to the birr: 8000 here is shown as "80 ETB" and 1 as "0.01 ETB".
QJsonObject balance(qint64 id, const char* name, qint64 unpaid) {
    return {{"employee_id", id},
            {"name", name},
            {"unpaid_santim", unpaid},
            {"photo_url", QJsonValue()}};
}

QJsonObject flags(QJsonArray sales, QJsonArray duplicates = {}) {
    return {{"sales", sales}, {"rejected_duplicates", duplicates}};
}

// The list on the page now: a reload builds a new one and lets the old one go a moment later.
QWidget* shownList(QWidget* page) {
    // findChildren still finds the old list until it is deleted, so hidden ones are passed over.
    // isHidden() asks about the list itself and does not depend on whether its parents are on
    // screen.
    for (QWidget* list : page->findChildren<QWidget*>("reviewContent"))
        if (!list->isHidden()) return list;
    // With no list built yet, lookups fall back to the whole page instead of a null pointer.
    return page;
}

// The texts of all labels with this object name in the current list. An empty result means no such
// label exists there, which is how the tests check that a message such as "nothingToReview" is
// absent.
QStringList texts(QWidget* page, const char* name) {
    QStringList out;
    for (QLabel* label : shownList(page)->findChildren<QLabel*>(name)) out << label->text();
    return out;
}

}  // namespace

// Every test starts from the replies set in init(): one flagged sale, one blocked receipt, one
// balance. A test changes a route by calling on() again for the same method and path, before
// open() to shape the first load or after it to shape a reload. The spies on actionEnded and
// loaded mark when the page is done, so the checks after them need no polling.
class DailyReviewPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs again for every data row as well, so request counts start from a new server each time.
    // The server has to exist before the owner is signed in against it.
    void init() {
        setAppLanguage("en");
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::milliseconds(1500));
        home_ =
            std::make_unique<test::PanelsHome>(QList<QJsonObject>{{{"id", 4}, {"name", "Meron"}}});
        home_->roleName = "owner";
        server_->on("GET", "/flags",
                    FakeReply::json(200, flags({flaggedSale(7)},
                                               {receipt("2025-03-01 18:05", "DEMO1TB100", {})})));
        server_->on("GET", "/tips/balances",
                    FakeReply::json(200, QJsonArray{balance(4, "Meron", 8000)}));
        server_->on("GET", "/reports", FakeReply::json(200, QJsonObject{{"message", "Sales: 5"}}));
    }
    // The page was built on a reference to the home, so it must go first. The screen registry is
    // global and outlives a test, so it is emptied here; otherwise what theSectionOpensThePage
    // registers would stay for the tests that follow.
    void cleanup() {
        page_.reset();
        home_.reset();
        server_.reset();
        screens() = Screens{};
    }

    void showsWhatTheServerSays_data() {
        QTest::addColumn<QJsonObject>("flagsReply");
        QTest::addColumn<QJsonArray>("balances");
        QTest::addColumn<int>("cards");
        QTest::addColumn<QStringList>("blocked");  // subtitles of the rows shown
        QTest::addColumn<bool>("nothing");         // "Nothing to review" shows
        QTest::addColumn<QStringList>("tips");     // names, amounts
        QJsonArray six;
        // Gives "18:01" with "FT1" up to "18:06" with "FT6". The buffer behind qPrintable lasts
        // until the end of the statement, which is enough because receipt() copies the text into
        // JSON.
        for (int i = 1; i <= 6; ++i)
            six << receipt(qPrintable(QString("18:0%1").arg(i)), QString("FT%1").arg(i), {});
        QTest::newRow("a sale, a receipt, a balance")
            << flags({flaggedSale(7)}, {receipt("18:05", "DEMO1TB100", {})})
            << QJsonArray{balance(4, "Meron", 8000)} << 1 << QStringList{"18:05 · DEMO1TB100"}
            << false << QStringList{"Meron", "80 ETB"};
        // The first five are kept in the server's order, so FT6 is the one left out. Blocked
        // receipts count as something to review even when no sale is flagged, hence false for
        // "nothing".
        QTest::newRow("six blocked receipts show five")
            << flags({}, six) << QJsonArray{} << 0
            << QStringList{"18:01 · FT1", "18:02 · FT2", "18:03 · FT3", "18:04 · FT4",
                           "18:05 · FT5"}
            << false << QStringList{};
        // The subtitle shows the link when there is no reference. With neither, the separator
        // stays with nothing after it.
        QTest::newRow("a receipt without reference or url, and with a link only")
            << flags({}, {receipt("18:05", {}, {}), receipt("18:06", {}, "https://t.et/r/1")})
            << QJsonArray{} << 0 << QStringList{"18:05 · ", "18:06 · https://t.et/r/1"} << false
            << QStringList{};
        // One santim is the smallest amount that still gets a row. Waiting tips do not count as
        // something to review, so "nothing" is true beside Yonas's row. Yonas is not in the staff
        // list from init(), so the name has to come from the balance itself.
        QTest::newRow("a zero balance is not listed")
            << flags({}) << QJsonArray{balance(4, "Meron", 0), balance(5, "Yonas", 1)} << 0
            << QStringList{} << true << QStringList{"Yonas", "0.01 ETB"};
    }
    void showsWhatTheServerSays() {
        QFETCH(QJsonObject, flagsReply);
        QFETCH(QJsonArray, balances);
        QFETCH(int, cards);
        QFETCH(QStringList, blocked);
        QFETCH(bool, nothing);
        QFETCH(QStringList, tips);
        server_->on("GET", "/flags", FakeReply::json(200, flagsReply));
        server_->on("GET", "/tips/balances", FakeReply::json(200, balances));
        DailyReviewPage* page = open();
        QCOMPARE(shownList(page)->findChildren<SaleCard*>().size(), cards);
        QCOMPARE(texts(page, "blockedSubtitle"), blocked);
        QCOMPARE(texts(page, "nothingToReview").size(), nothing ? 1 : 0);
        // Name and amount alternate in one flat list, so a single comparison covers the rows,
        // their order and both texts.
        QStringList shownTips;
        for (QWidget* row : shownList(page)->findChildren<QWidget*>("tipRow"))
            shownTips << row->findChild<QLabel*>("tipName")->text()
                      << row->findChild<QLabel*>("tipAmount")->text();
        QCOMPARE(shownTips, tips);
        QCOMPARE(texts(page, "noTipsWaiting").size(), tips.isEmpty() ? 1 : 0);
        // The fixed title fits because the only table row with a card uses flaggedSale(7).
        if (cards) {
            SaleCard* card = shownList(page)->findChild<SaleCard*>();
            QCOMPARE(card->summary().title, QString("Meron · Hot towel shave"));
        }
        QCOMPARE(shownList(page)->findChild<QLabel*>("summaryText")->accessibleName(),
                 QString("Sales: 5"));
    }

    // The other tests build the page directly in open(); this one goes through the registered
    // factory, to prove that the Review section leads to this page. The unique_ptr owns the widget
    // and deletes it before cleanup() drops the home.
    void theSectionOpensThePage() {
        registerTillScreens();
        std::unique_ptr<QWidget> page(screens().sections.at(AppSection::Review)(*home_));
        QVERIFY(qobject_cast<DailyReviewPage*>(page.get()));
    }

    void oneFailedCallChangesNothing_data() {
        QTest::addColumn<QString>("failing");
        QTest::newRow("flags") << "/flags";
        QTest::newRow("balances") << "/tips/balances";
        QTest::newRow("summary") << "/reports";
    }
    // The page loads well once, then all three replies change and one of them fails. A page that
    // took over replies one by one would show it: with /flags failing, the tips would drop to none
    // and the summary would read "new".
    void oneFailedCallChangesNothing() {
        QFETCH(QString, failing);
        DailyReviewPage* page = open();
        server_->on("GET", "/flags", FakeReply::json(200, flags({})));
        server_->on("GET", "/tips/balances", FakeReply::json(200, QJsonArray{}));
        server_->on("GET", "/reports", FakeReply::json(200, QJsonObject{{"message", "new"}}));
        // Must come after the three replies above, since it replaces one of them; set earlier, it
        // would be overwritten and nothing would fail.
        server_->on("GET", failing, FakeReply::json(500, QJsonObject{{"detail", "Down for now"}}));
        reload(page);
        QCOMPARE(page->review().flagged.size(), 1);
        QCOMPARE(page->review().duplicates.size(), 1);
        QCOMPARE(page->review().tipsOwed.size(), 1);
        QCOMPARE(*page->review().summary, QString("Sales: 5"));
        QCOMPARE(shownList(page)->findChildren<SaleCard*>().size(), 1);
        QCOMPARE(barText(page), QString("Down for now"));
    }

    // Flags and balances answer with one entry each, yet neither is shown because the summary
    // failed: the first load is all or nothing too. The loaded signal must also come after a
    // failed load, as open() waits for it.
    void aFirstLoadThatFailsShowsEmptyLists() {
        server_->on("GET", "/reports", FakeReply::json(500, QJsonObject{{"detail", "Down"}}));
        DailyReviewPage* page = open();
        QCOMPARE(texts(page, "nothingToReview").size(), 1);
        QCOMPARE(texts(page, "noTipsWaiting").size(), 1);
        QVERIFY(shownList(page)->findChild<QWidget*>("summaryLoading"));
    }

    // The reason is trimmed first and then needs at least three characters: "ab" is refused, three
    // blanks trim to nothing, and "  Not paid " is sent as "Not paid".
    void aDecisionNeedsAReason_data() {
        QTest::addColumn<bool>("approve");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("sent");  // the note, or empty for nothing sent
        QTest::newRow("approve, two letters") << true << "ab" << true << "";
        QTest::newRow("reject, three blanks") << false << "   " << true << "";
        QTest::newRow("approve, three letters") << true << "abc" << true << "abc";
        QTest::newRow("reject, a reason with blanks")
            << false << "  Not paid " << true << "Not paid";
        QTest::newRow("cancelled") << false << "Not paid" << false << "";
    }
    void aDecisionNeedsAReason() {
        QFETCH(bool, approve);
        QFETCH(QString, typed);
        QFETCH(bool, confirm);
        QFETCH(QString, sent);
        server_->on("POST", "/sales/7/approve", FakeReply::json(200, QJsonObject{{"id", 7}}));
        server_->on("POST", "/sales/7/void", FakeReply::json(200, QJsonObject{{"id", 7}}));
        DailyReviewPage* page = open();
        // Both spies are set before the click so that no signal is missed. actionEnded is expected
        // on every path, including a cancelled dialog and a reason that is too short.
        QSignalSpy ended(page, &DailyReviewPage::actionEnded);
        QSignalSpy figures(&home_->events(), &HomeEvents::figuresChanged);
        shownChild<QPushButton>(page, approve ? "reviewApprove" : "reviewReject")->click();
        // The dialog may open only once the event loop runs, so it is polled for. The inner
        // parentheses make the assignment the value that is tested, and leave the dialog in ask.
        ReviewReasonDialog* ask = nullptr;
        QTRY_VERIFY((ask = shownChild<ReviewReasonDialog>(page, "reviewReasonDialog")));
        QCOMPARE(ask->findChild<QLabel*>("reviewReasonTitle")->text(),
                 QString(approve ? "Approve this sale?" : "Reject this sale?"));
        QCOMPARE(ask->findChild<QLineEdit*>("reviewReason")->placeholderText(),
                 QString("Reason (required)"));
        QCOMPARE(ask->findChild<QPushButton*>("reviewReasonConfirm")->text(),
                 QString(approve ? "Approve" : "Reject"));
        // While it is open the sale's buttons wait.
        QVERIFY(!shownChild<QPushButton>(page, "reviewApprove")->isEnabled());
        QTest::keyClicks(ask->findChild<QLineEdit*>("reviewReason"), typed);
        ask->findChild<QPushButton*>(confirm ? "reviewReasonConfirm" : "reviewReasonCancel")
            ->click();
        QVERIFY(ended.wait(5000));

        QList<test::RecordedRequest> posts;
        for (const auto& r : server_->requests())
            if (r.method == "POST") posts << r;
        // Approve and reject share the rule that a refused or cancelled reason never reaches the
        // server.
        QCOMPARE(posts.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty()) {
            QCOMPARE(posts[0].path, QString(approve ? "/sales/7/approve" : "/sales/7/void"));
            QCOMPARE(posts[0].json().toObject(), (QJsonObject{{"note", sent}}));
        }
        // The first load accounts for one request. Only a decision that was sent causes a reload,
        // which makes two.
        QCOMPARE(server_->count("GET", "/flags"), sent.isEmpty() ? 1 : 2);
        // A decision changes the figures the shell's tabs show.
        QCOMPARE(figures.count(), sent.isEmpty() ? 0 : 1);
        // Only a confirmed reason that was refused leaves a message; cancelling and success both
        // leave the bar empty.
        QCOMPARE(barText(page), QString(confirm && sent.isEmpty() ? "Write a short reason" : ""));
        QVERIFY(shownChild<QPushButton>(page, "reviewApprove")->isEnabled());
    }

    // A 409 here is an ordinary refusal: the server's own words are shown, nothing is fetched
    // again and the sale stays in the list. payingTips expects the opposite of a 409, where the
    // lists are reloaded.
    void aRefusedDecisionLeavesThePage() {
        server_->on(
            "POST", "/sales/7/void",
            FakeReply::json(409, QJsonObject{{"detail", "This sale is not waiting for review"}}));
        DailyReviewPage* page = open();
        test::decideOnSale(page, "reviewReject", "Not paid");
        QCOMPARE(server_->count("POST", "/sales/7/void"), 1);
        QCOMPARE(server_->count("GET", "/flags"), 1);
        QCOMPARE(barText(page), QString("This sale is not waiting for review"));
        QCOMPARE(page->review().flagged.size(), 1);
    }

    // The id becomes part of the path, as in /sales/7/approve, so this text would make the request
    // name another route. The page has to stop before sending: only the GETs of the load are
    // recorded, even though the reason given is long enough.
    void aSaleWithoutAWholeIdSendsNothing() {
        QJsonObject odd = flaggedSale(7);
        odd["id"] = "7/../../payouts";
        server_->on("GET", "/flags", FakeReply::json(200, flags({odd})));
        DailyReviewPage* page = open();
        test::decideOnSale(page, "reviewApprove", "Paid later");
        for (const auto& r : server_->requests()) QCOMPARE(r.method, QString("GET"));
        QCOMPARE(barText(page), QString("This entry has no valid number. Refresh and try again."));
    }

    // "reloaded" tells whether the balances are fetched again. That happens after a payment and
    // after a 409, since in both cases the amount on the page is out of date; after another error
    // the old amount stays.
    void payingTips_data() {
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<bool>("reloaded");
        QTest::addColumn<QString>("bar");
        QTest::newRow("paid") << FakeReply::json(200, QJsonObject{{"paid_santim", 8000}}) << true
                              << "";
        const QString changed = "The tips owed have changed. Check the new amount.";
        // The message must still be in the bar after the reload it causes.
        QTest::newRow("the balance changed meanwhile")
            << FakeReply::json(409, QJsonObject{{"detail", changed}}) << true << changed;
        QTest::newRow("refused otherwise")
            << FakeReply::json(500, QJsonObject{{"detail", "Down"}}) << false << "Down";
    }
    void payingTips() {
        QFETCH(FakeReply, answer);
        QFETCH(bool, reloaded);
        QFETCH(QString, bar);
        // The delay keeps the payment under way while the test looks at the disabled button and
        // tries a second tap.
        server_->on("POST", "/payouts", answer.withDelay(100));
        DailyReviewPage* page = open();
        // What the server says after a reload: the new balance.
        server_->on("GET", "/tips/balances",
                    FakeReply::json(200, QJsonArray{balance(4, "Meron", 9500)}));
        QSignalSpy ended(page, &DailyReviewPage::actionEnded);
        shownChild<QPushButton>(page, "tipPaid")->click();
        QPushButton* ok = nullptr;
        QTRY_VERIFY((ok = shownChild<QPushButton>(page, "confirmOk")));
        QCOMPARE(shownChild<QLabel>(page, "confirmTitle")->text(), QString("Pay 80 ETB to Meron?"));
        QCOMPARE(shownChild<QLabel>(page, "confirmMessage")->text(),
                 QString("Hand over the money first, then confirm here."));
        QCOMPARE(ok->text(), QString("Mark as paid"));
        ok->click();
        QTRY_COMPARE(server_->count("POST", "/payouts"), 1);
        QVERIFY(!shownChild<QPushButton>(page, "tipPaid")->isEnabled());
        // Called directly because a click on the disabled button would do nothing. This tests the
        // page's own guard against a second payment for the same row.
        page->payTips(page->review().tipsOwed[0]);  // a second tap while it runs
        QVERIFY(ended.wait(5000));

        QCOMPARE(server_->count("POST", "/payouts"), 1);
        QList<test::RecordedRequest> posts;
        for (const auto& r : server_->requests())
            if (r.method == "POST") posts << r;
        // The amount sent is the one the owner saw and confirmed, not the newer 9500.
        QCOMPARE(posts[0].json().toObject(),
                 (QJsonObject{{"employee_id", 4}, {"amount_santim", 8000}}));
        QCOMPARE(server_->count("GET", "/tips/balances"), reloaded ? 2 : 1);
        QCOMPARE(intOfFirstTip(page), qint64(reloaded ? 9500 : 8000));
        QCOMPARE(barText(page), bar);
        QVERIFY(shownChild<QPushButton>(page, "tipPaid")->isEnabled());
    }

private:
    // Builds, shows and loads the page. The fixture keeps ownership, so the returned pointer is
    // good until cleanup() or the next open().
    DailyReviewPage* open() {
        page_ = std::make_unique<DailyReviewPage>(*home_);
        page_->resize(520, 900);
        page_->show();
        QSignalSpy loaded(page_.get(), &DailyReviewPage::loaded);
        // QVERIFY leaves its function with a bare return, which does not compile where a pointer
        // must be returned; the lambda takes that return. A timeout therefore marks the test as
        // failed, but open() still hands back the page.
        [&] { QVERIFY(loaded.wait(5000)); }();
        return page_.get();
    }

    // F5 goes to the page itself, so this covers the shortcut as well as the reload. The spy comes
    // first so that the signal cannot be missed.
    static void reload(DailyReviewPage* page) {
        QSignalSpy loaded(page, &DailyReviewPage::loaded);
        QTest::keyClick(page, Qt::Key_F5);
        [&] { QVERIFY(loaded.wait(5000)); }();
    }

    // With no tips owed, value(0) gives an empty object and the result is 0, so a wrong list fails
    // a comparison instead of reading out of range.
    static qint64 intOfFirstTip(DailyReviewPage* page) {
        return page->review().tipsOwed.value(0).value("unpaid_santim").toInteger();
    }

    // Members are destroyed in reverse order, so the page goes before the home and the server,
    // just as in cleanup().
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<test::PanelsHome> home_;
    std::unique_ptr<DailyReviewPage> page_;
};

QTEST_MAIN(DailyReviewPageTest)
#include "daily_review_page_test.moc"
