// Renders the owner's side of the till in Amharic and English for a person to look at (as PNG
// files in ZAMO_SCREENSHOT_DIR when it is set), against a scripted server: the receiving
// accounts with rows and empty, the add and remove dialogs, the daily review full and empty
// with its reason and pay dialogs. Each picture also passes the
// accessibility walk and the glyph check.
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/i18n/translate.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "panels_home.h"
#include "shown_widgets.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"
#include "support/settings_sandbox.h"
#include "till/screens/review/daily_review_page.h"
#include "till/screens/review/payment_account_dialogs.h"
#include "till/screens/review/payment_accounts_tab.h"

using namespace zamo;
using test::barText;
using test::FakeReply;
using test::shownChild;

namespace {

// What the shop typed, in the language of the screen.
QStringList holdersFor(const QString& language) {
    // Both branches give two names, since callers index 0 and 1. A language other than "am" gets
    // the English ones.
    if (language == QLatin1String("am")) return {"አበበ ከበደ", "ሰላም ተስፋዬ"};
    return {"Abebe Kebede", "Selam Tesfaye"};
}

// The first holder has an account with each provider and the second has another CBE one, so the
// picture shows rows that differ only in provider as well as rows that differ only in holder and
// digits.
QJsonArray accountsFor(const QString& language) {
    const QStringList h = holdersFor(language);
    return {QJsonObject{{"id", 1},
                        {"provider", "telebirr"},
                        {"holder_name", h[0]},
                        {"last4", "3344"},
                        {"active", true}},
            QJsonObject{{"id", 2},
                        {"provider", "cbe"},
                        {"holder_name", h[0]},
                        {"last4", "7812"},
                        {"active", true}},
            QJsonObject{{"id", 3},
                        {"provider", "cbe"},
                        {"holder_name", h[1]},
                        {"last4", "0456"},
                        {"active", true}}};
}

// The staff and items lists need two entries each, in the same order in both languages: entry 0
// goes with employee id 1 and entry 1 with id 2.
struct ReviewWords {
    QStringList staff;
    QStringList items;
    QString reason;
    QString summary;
};

// The summary is finished text with line breaks, as the report answer carries it. Its figures are
// written out here and not worked out from the scripted sales, so changing reviewFlags does not
// change them.
ReviewWords reviewWordsFor(const QString& language) {
    if (language == QLatin1String("am"))
        return {{"መሮን ኃይሌ", "ዮናስ በቀለ"},
                {"የጋለ ፎጣ ጺም መላጨት", "ጺም ማስተካከል"},
                "የተከፈለው ጥሬ ገንዘብ ከሂሳቡ ያነሰ ነው",
                "ማሳያ ፀጉር ቤት፣ 2025-03-01\nሽያጭ፦ 5 ሽያጭ፣ 850 ብር\nጉርሻ፦ 130 ብር\n1 ሽያጭ ማጣራትዎን ይጠብቃል።"};
    return {{"Meron Haile", "Yonas Bekele"},
            {"Hot towel shave", "Beard trim"},
            "Cash paid is less than the bill",
            "Demo Barbershop, 2025-03-01\nSales: 5 sales, 850 ETB\nTips: 130 ETB\n1 sale waits "
            "for your review."};
}

// Builds the answer to /flags. The helper fixes what the sales share (flagged, cash, no tip, one
// reason) and takes only what differs. It holds w by reference, which is enough because it is used
// only before this function returns.
QJsonObject reviewFlags(const ReviewWords& w) {
    auto sale = [&](qint64 id, const char* at, qint64 person, QJsonArray lines, qint64 paid) {
        return QJsonObject{{"id", id},
                           {"status", "flagged"},
                           {"created_at", at},
                           {"employee_id", person},
                           {"method", "cash"},
                           {"lines", lines},
                           {"paid_santim", paid},
                           {"tip_santim", 0},
                           {"reasons", QJsonArray{w.reason}}};
    };
    // One sale has a single item and the other has two, so both line lengths are drawn. The two
    // duplicates are opposites: one has a reference and a null url, the other a url and a null
    // reference.
    return {
        {"sales",
         QJsonArray{
             sale(4, "2025-03-01T16:10:00", 1, {QJsonObject{{"name", w.items[0]}}}, 10000),
             sale(6, "2025-03-01T11:40:00", 2,
                  {QJsonObject{{"name", w.items[0]}}, QJsonObject{{"name", w.items[1]}}}, 15000)}},
        {"rejected_duplicates",
         QJsonArray{QJsonObject{{"at", "2025-03-01T18:05:00+03:00"},
                                {"reference", "DEMO1TB100"},
                                {"url", QJsonValue()}},
                    QJsonObject{{"at", "2025-03-01T12:30:00+03:00"},
                                {"reference", QJsonValue()},
                                {"url", "https://transactioninfo.ethiotelecom.et/receipt/TX9"}}}}};
}

// The third person is owed 0, which puts a settled balance in the answer. Kebede is spelled the
// same in both languages and is not among the staff that openReview sets.
QJsonArray reviewTips(const ReviewWords& w) {
    return {QJsonObject{{"employee_id", 1}, {"name", w.staff[0]}, {"unpaid_santim", 8000}},
            QJsonObject{{"employee_id", 2}, {"name", w.staff[1]}, {"unpaid_santim", 5000}},
            QJsonObject{{"employee_id", 3}, {"name", "Kebede"}, {"unpaid_santim", 0}}};
}

}  // namespace

// Draws each screen once per language and saves the picture. Each test first scripts the fake
// server's answers, then opens the page, since opening waits for its load to end, and then passes
// the page or a dialog opened from it to shot. The page lives in page_ until cleanup, and the
// language travels to shot as the ending of the picture's name. The dialogs are opened but never
// confirmed, so no answers to changes are scripted.
class ReviewScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fonts and theme belong to the whole application, so they are set once, before the first
    // widget is built and measured.
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
    }

    // Runs before each data row and not just each test, so the Amharic and English pictures both
    // start from a new device and a new server.
    void init() {
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::milliseconds(1500));
    }

    // The page is destroyed before the server it was loaded from, and the shared screens registry
    // is emptied for the next row.
    void cleanup() {
        page_.reset();
        server_.reset();
        screens() = Screens{};
    }

    void accounts_data() { languages(); }
    void accounts() {
        QFETCH(QString, language);
        server_->on("GET", "/accounts", FakeReply::json(200, accountsFor(language)));
        shot(openAccounts(language), "accounts-" + language);
    }

    void accountsEmpty_data() { languages(); }
    void accountsEmpty() {
        QFETCH(QString, language);
        // An empty list with status 200 is a successful answer, so this draws the tab without
        // accounts and not a failed load.
        server_->on("GET", "/accounts", FakeReply::json(200, QJsonArray{}));
        shot(openAccounts(language), "accounts-empty-" + language);
    }

    void addAccount_data() { languages(); }
    void addAccount() {
        QFETCH(QString, language);
        server_->on("GET", "/accounts", FakeReply::json(200, accountsFor(language)));
        QWidget* tab = openAccounts(language);
        shownChild<QPushButton>(tab, "addAccount")->click();
        AddPaymentAccountDialog* dialog = nullptr;
        // The dialog is looked for until it shows. The extra parentheses keep the assignment as
        // one expression inside the macro.
        QTRY_VERIFY((dialog = shownChild<AddPaymentAccountDialog>(tab, "addAccountDialog")));
        QTest::mouseClick(dialog->findChild<QAbstractButton*>("accountCbe"), Qt::LeftButton);
        // setText takes the name whole. QTest::keyClicks sends Latin-1 characters and could not
        // type the Amharic one.
        dialog->findChild<QLineEdit*>("accountHolderName")->setText(holdersFor(language)[1]);
        dialog->findChild<QLineEdit*>("accountNumber")->setText("1000 2345 0456");
        // Lets waiting layout and paint events run, so the picture shows the filled-in state.
        QCoreApplication::processEvents();
        shot(dialog, "account-add-" + language);
    }

    void removeAccount_data() { languages(); }
    void removeAccount() {
        QFETCH(QString, language);
        server_->on("GET", "/accounts", FakeReply::json(200, accountsFor(language)));
        QWidget* tab = openAccounts(language);
        // Each account has a button of this name; whichever is found will do, since the picture
        // needs only the question it opens.
        shownChild<QAbstractButton>(tab, "accountRemove")->click();
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = shownChild<QDialog>(tab, "confirmDialog")));
        QCoreApplication::processEvents();
        shot(dialog, "account-remove-" + language);
    }

    void review_data() { languages(); }
    void review() {
        QFETCH(QString, language);
        scriptReview(language, true);
        shot(openReview(language), "review-" + language);
    }

    void reviewEmpty_data() { languages(); }
    void reviewEmpty() {
        QFETCH(QString, language);
        // The same three requests are answered, but with no sales, duplicates or tips.
        scriptReview(language, false);
        shot(openReview(language), "review-empty-" + language);
    }

    void reviewReason_data() { languages(); }
    void reviewReason() {
        QFETCH(QString, language);
        scriptReview(language, true);
        QWidget* page = openReview(language);
        // Rejecting asks for a reason first, and the test stops there, so no decision reaches the
        // server.
        shownChild<QPushButton>(page, "reviewReject")->click();
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = shownChild<QDialog>(page, "reviewReasonDialog")));
        QCoreApplication::processEvents();
        shot(dialog, "review-reason-" + language);
    }

    void reviewPay_data() { languages(); }
    void reviewPay() {
        QFETCH(QString, language);
        scriptReview(language, true);
        QWidget* page = openReview(language);
        // Marking tips as paid also asks first; the picture is of that question and nothing is
        // paid.
        shownChild<QPushButton>(page, "tipPaid")->click();
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = shownChild<QDialog>(page, "confirmDialog")));
        QCoreApplication::processEvents();
        shot(dialog, "review-pay-" + language);
    }

private:
    // Scripts the three answers the review tests need. When full is false the flags answer keeps
    // both of its keys with empty lists, so its shape stays the same. The report text does not
    // depend on full.
    void scriptReview(const QString& language, bool full) {
        const ReviewWords w = reviewWordsFor(language);
        server_->on(
            "GET", "/flags",
            FakeReply::json(200, full ? reviewFlags(w)
                                      : QJsonObject{{"sales", QJsonArray{}},
                                                    {"rejected_duplicates", QJsonArray{}}}));
        server_->on("GET", "/tips/balances",
                    FakeReply::json(200, full ? reviewTips(w) : QJsonArray{}));
        server_->on("GET", "/reports", FakeReply::json(200, QJsonObject{{"message", w.summary}}));
    }

    // The language and the staff are set before the page is built, so its first texts and names
    // are already right. The staff ids 1 and 2 match the employee_id values in reviewFlags and
    // reviewTips.
    QWidget* openReview(const QString& language) {
        setAppLanguage(language);
        const ReviewWords w = reviewWordsFor(language);
        home_.setStaff({QJsonObject{{"id", 1}, {"name", w.staff[0]}},
                        QJsonObject{{"id", 2}, {"name", w.staff[1]}}});
        // page_ holds a plain QWidget, so the typed pointer is kept for the signal. page_ owns the
        // page, and the returned pointer ends with it.
        auto* page = new DailyReviewPage(home_);
        page_.reset(page);
        QSignalSpy loaded(page, &DailyReviewPage::loaded);
        page->resize(640, 1100);
        page->show();
        // The lambda is there because QVERIFY returns without a value, which this function cannot
        // do. After a timeout the test is marked failed but the page is still returned.
        [&] { QVERIFY(loaded.wait(5000)); }();
        QCoreApplication::processEvents();
        return page;
    }

    // Shared by all the _data functions. The row's tag names the language in the test output; its
    // value is both the app language and the ending of the picture's name.
    static void languages() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }

    // Works like openReview for the accounts tab: the /accounts answer must be scripted before the
    // call, and page_ owns the tab afterwards.
    QWidget* openAccounts(const QString& language) {
        setAppLanguage(language);
        auto* tab = new PaymentAccountsTab;
        page_.reset(tab);
        QSignalSpy loaded(tab, &PaymentAccountsTab::loaded);
        tab->resize(560, 520);
        tab->show();
        [&] { QVERIFY(loaded.wait(5000)); }();
        QCoreApplication::processEvents();
        return tab;
    }

    void shot(QWidget* widget, const QString& name) {
        QVERIFY(widget);
        // The last part after a hyphen is the language, so "review-empty-am" gives "am". A picture
        // name that did not end this way would get the English words.
        const QString language = name.section(u'-', -1);
        // Comparing with an empty string puts the glyphs that are missing into the failure
        // message. A failure returns here, before the picture is saved.
        QCOMPARE(test::missingGlyphs(widget), QString());
        const ReviewWords w = reviewWordsFor(language);
        // Passes along the words that come from the shop's data and not from the app's own texts,
        // including Kebede, which reviewTips uses in both languages. New sample words in the
        // scripted answers belong in this list too.
        test::saveShot(widget, name,
                       holdersFor(language) + w.staff + w.items + QStringList{w.reason, "Kebede"});
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    test::PanelsHome home_;
    // Declared after home_ and so destroyed before it, because the review page is built on home_.
    std::unique_ptr<QWidget> page_;
};

QTEST_MAIN(ReviewScreenshotTest)
#include "review_screenshot_test.moc"
