// The phone confirmation through Telegram against a scripted server, with its waits shortened:
// waiting until "done", the first failed poll, an unreachable start, the SMS choice, closing
// while it waits, and which bot links it opens.
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/platform/platform.h"
#include "core/platform/url_opener.h"
#include "signin/screens/entries/telegram_confirm_dialog.h"
#include "signin_fixture.h"
#include "support/fire_timer.h"

using namespace zamo;
using test::FakeReply;

namespace {

// The poll path ends in this token and the bot link carries it, so the three constants change
// together.
const QString kToken = QStringLiteral("tok-1");
const QString kPoll = QStringLiteral("/public/phone/tg/tok-1");
const QString kBot = QStringLiteral("https://t.me/zamo_phone_bot?start=tok-1");

// The answer to a start request. Without arguments it gives the token and link above; the encoding
// test passes its own.
FakeReply started(const QString& token = kToken, const QString& url = kBot) {
    return FakeReply::json(200, QJsonObject{{"token", token}, {"url", url}});
}
FakeReply pending() {
    return FakeReply::json(200, QJsonObject{{"status", "pending"}});
}

}  // namespace

// Lets a test row hold a whole FakeReply as its column. The macro has to stand outside every
// namespace.
Q_DECLARE_METATYPE(zamo::test::FakeReply)

class TelegramConfirmTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        f_ = std::make_unique<test::SigninFixture>();
        auto opener = std::make_unique<FakeUrlOpener>();
        // The pointer is taken before the opener is handed over, because the test still has to
        // read which links were opened.
        opener_ = opener.get();
        platform::setUrlOpener(std::move(opener));
        host_ = std::make_unique<QWidget>();
        host_->resize(600, 600);
        host_->show();
    }
    void cleanup() {
        // The dialogs are children of host_, so this destroys them, and with them their timers,
        // before the opener and the server are taken away.
        host_.reset();
        platform::setUrlOpener(nullptr);
        f_.reset();
    }

    void waitsThroughPendingThenClosesWithTheToken() {
        f_->server->on("POST", "/public/phone/tg/start", started());
        // The third answer has a status other than "pending" and "done". It too must only mean
        // that the dialog keeps waiting.
        f_->server->onSequence(
            "GET", kPoll,
            {pending(), pending(), FakeReply::json(200, QJsonObject{{"status", "waiting"}}),
             FakeReply::json(200, QJsonObject{{"status", "done"}, {"phone", "+251911223344"}})});
        // The waits the person meets.
        QCOMPARE(TelegramConfirmDialog(true).pollInterval, std::chrono::milliseconds(2500));
        QCOMPARE(TelegramConfirmDialog(true).closeDelay, std::chrono::milliseconds(900));
        // The two default waits were read from dialogs of their own, because openDialog shortens
        // both on the dialog it returns.
        TelegramConfirmDialog* d = openDialog(true);
        // Setting this after open() is still in time: the timer starts when the start reply has
        // come, and that needs the event loop, which has not run since.
        d->pollInterval = std::chrono::hours(1);  // each poll below is the timer fired by hand
        d->closeDelay = std::chrono::milliseconds(150);
        QTRY_VERIFY(d->pollTimer()->isActive());
        // The bot link opened at once, as the server gave it.
        QCOMPARE(opener_->opened, QList<QUrl>{QUrl(kBot)});
        QVERIFY(d->findChild<QPushButton*>("telegramOpen")->isEnabled());
        // Each round fires one poll and sees it reach the server while the waiting sign stays up.
        // The three rounds use up the three answers that are not "done".
        for (int poll = 1; poll <= 3; ++poll) {
            QVERIFY(test::fireTimer(*d->pollTimer()));
            QTRY_COMPARE(f_->server->count("GET", kPoll), poll);
            QVERIFY(d->findChild<QWidget*>("telegramWaiting")->isVisible());
        }
        QVERIFY(test::fireTimer(*d->pollTimer()));
        QTRY_COMPARE(status(d), QStringLiteral("Confirmed: +251911223344"));
        // Shown first, closed a moment later, with the token and not the phone.
        QVERIFY(d->isVisible());
        // Polling ends with the answer itself, not with the closing: the dialog stays up for
        // another 150 ms.
        QVERIFY(!d->pollTimer()->isActive());
        QVERIFY(d->findChild<QLabel*>("telegramStatus")->font().bold());
        QTRY_VERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->answer(), std::optional<QString>(kToken));
        // Three polls that kept waiting and the one that was done; the pause before closing added
        // none.
        QCOMPARE(f_->server->count("GET", kPoll), 4);
    }

    void theFirstFailedPollEndsTheWaiting_data() {
        QTest::addColumn<FakeReply>("failure");
        QTest::newRow("expired token")
            << FakeReply::json(404, QJsonObject{{"detail", "Unknown or expired confirmation"}});
        // The request runner asks a GET once more after a failure: that one fails too.
        QTest::newRow("server error") << FakeReply::raw(500, "oops");
    }
    void theFirstFailedPollEndsTheWaiting() {
        QFETCH(FakeReply, failure);
        f_->server->on("POST", "/public/phone/tg/start", started());
        // The first poll succeeds, so the failure hits a dialog that is already waiting. The last
        // answer is there for a poll that must not come.
        f_->server->onSequence("GET", kPoll, {pending(), failure, failure, pending()});
        TelegramConfirmDialog* d = openDialog(true);
        QTRY_COMPARE(status(d), QStringLiteral("This took too long. Try again."));
        QVERIFY(!d->pollTimer()->isActive());
        QVERIFY(!test::fireTimer(*d->pollTimer()));  // nothing left to poll again
        QVERIFY(d->isVisible());  // the person may still take an SMS code or cancel
        QVERIFY(!d->findChild<QWidget*>("telegramWaiting")->isVisible());
    }

    void anUnreachableStartPollsNothing() {
        // The server is gone before the dialog opens, so the start request itself fails: there is
        // no token to ask about and no link to open.
        f_->goOffline();
        TelegramConfirmDialog* d = openDialog(true);
        QTRY_COMPARE(status(d),
                     QStringLiteral("Cannot reach the server. Check the internet connection."));
        QVERIFY(!d->pollTimer()->isActive());
        QVERIFY(!d->findChild<QPushButton*>("telegramOpen")->isEnabled());
        QVERIFY(opener_->opened.isEmpty());
    }

    void smsIsOfferedOnlyWhenAllowed() {
        f_->server->on("POST", "/public/phone/tg/start", started());
        f_->server->on("GET", kPoll, pending());
        TelegramConfirmDialog* without = openDialog(false);
        QVERIFY(!without->findChild<QPushButton*>("telegramUseSms"));
        QVERIFY(without->findChild<QPushButton*>("telegramCancel"));
        // Closed before the second dialog opens, so only one of them is polling.
        without->reject();

        TelegramConfirmDialog* with = openDialog(true);
        QTRY_VERIFY(with->pollTimer()->isActive());
        QTest::mouseClick(with->findChild<QPushButton*>("telegramUseSms"), Qt::LeftButton);
        // The SMS choice comes back through the same answer() as a token, as a fixed value of its
        // own. A caller has to compare with it before using the answer as a token.
        QCOMPARE(with->answer(), std::optional<QString>(TelegramConfirmDialog::smsAnswer));
        QVERIFY(!with->pollTimer()->isActive());
    }

    void everyWayOfClosingStopsTheTimer_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("the window's close") << "close";
    }
    void everyWayOfClosingStopsTheTimer() {
        QFETCH(QString, how);
        f_->server->on("POST", "/public/phone/tg/start", started());
        f_->server->on("GET", kPoll, pending());
        TelegramConfirmDialog* d = openDialog(true);
        // Waits for a first poll, so that the dialog is closed in the middle of its polling and
        // not before it began.
        QTRY_VERIFY(f_->server->count("GET", kPoll) >= 1);
        if (how == "cancel")
            QTest::mouseClick(d->findChild<QPushButton*>("telegramCancel"), Qt::LeftButton);
        if (how == "escape") QTest::keyClick(d, Qt::Key_Escape);
        if (how == "close") d->close();
        QVERIFY(!d->isVisible());
        QVERIFY(!d->pollTimer()->isActive());
        // No value at all sets a closed dialog apart from both the token and the SMS choice.
        QCOMPARE(d->answer(), std::nullopt);
    }

    // "done" arriving after the person cancelled changes nothing: the dialog stays closed with
    // no answer.
    void aLateDoneAfterCancelConfirmsNothing() {
        // "Done" is held back for 100 ms, which leaves time to cancel after the server has
        // received the poll and before its answer arrives.
        f_->server->on("POST", "/public/phone/tg/start", started());
        f_->server->on(
            "GET", kPoll,
            FakeReply::json(200, QJsonObject{{"status", "done"}, {"phone", "+251911223344"}})
                .withDelay(100));
        TelegramConfirmDialog* d = openDialog(true);
        d->pollInterval = std::chrono::hours(1);
        QTRY_VERIFY(d->pollTimer()->isActive());
        // Set up after the start request is over and before the poll is fired, so the next
        // finished signal it sees is the poll's.
        QSignalSpy answered(&api().network(), &QNetworkAccessManager::finished);
        QVERIFY(test::fireTimer(*d->pollTimer()));
        QTRY_COMPARE(f_->server->count("GET", kPoll), 1);
        d->reject();
        // Without this wait the checks below could run before the late answer had any chance to do
        // harm.
        QVERIFY(answered.wait(5000));
        // Lets whatever still hangs on the finished request run to its end.
        QCoreApplication::processEvents();
        // The label is read directly. status() gives an empty string for a hidden dialog, so it
        // would pass here whatever the label said.
        QCOMPARE(d->findChild<QLabel*>("telegramStatus")->text(), QString());
        QCOMPARE(d->answer(), std::nullopt);
        QCOMPARE(d->result(), int(QDialog::Rejected));
    }

    // The token goes into the path as one segment; a link of a kind the app does not open for a
    // bot stays closed, and the dialog still waits.
    void tokenIsEncodedAndOnlyBotLinksOpen_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        // The rows draw the line: Telegram's own scheme opens, plain http opens for the loopback
        // address and not for another host, and file and sms links stay shut.
        QTest::newRow("telegram") << "tg://resolve?domain=zamo_phone_bot&start=x" << true;
        QTest::newRow("local stand-in") << "http://127.0.0.1:8765/local-tool/phone-bot/x" << true;
        QTest::newRow("http elsewhere") << "http://bot.example.com/x" << false;
        QTest::newRow("a file") << "file:///etc/passwd" << false;
        QTest::newRow("sms") << "sms:+251911223344" << false;
    }
    void tokenIsEncodedAndOnlyBotLinksOpen() {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        // A slash, a question mark and a space would each change an address if put in as they are:
        // the slash would split the segment, and the rest after the question mark would become a
        // query.
        const QString token = QStringLiteral("a/b?c d");
        f_->server->on("POST", "/public/phone/tg/start", started(token, url));
        f_->server->on("GET", "/public/phone/tg/" + token, pending());
        TelegramConfirmDialog* d = openDialog(true);
        QTRY_VERIFY(f_->server->count("GET", "/public/phone/tg/" + token) >= 1);
        const test::RecordedRequest poll = f_->server->requests().last();
        // An empty query shows that the question mark stayed inside the path.
        QCOMPARE(poll.query, QString());
        QCOMPARE(opener_->opened.size(), opens ? 1 : 0);
        QTest::mouseClick(d->findChild<QPushButton*>("telegramOpen"), Qt::LeftButton);
        // A link that opens was opened once by itself and once by the button, which makes 2. A
        // refused one stays at 0 even when the person presses the button.
        QCOMPARE(opener_->opened.size(), opens ? 2 : 0);
        QVERIFY(d->findChild<QWidget*>("telegramWaiting")->isVisible());
        d->reject();
    }

private:
    // Shortens both waits to 5 ms before open(), so a test that needs longer ones sets them on the
    // dialog it gets back.
    TelegramConfirmDialog* openDialog(bool smsAllowed) {
        auto* d = new TelegramConfirmDialog(smsAllowed, host_.get());
        d->pollInterval = std::chrono::milliseconds(5);
        d->closeDelay = std::chrono::milliseconds(5);
        d->open();
        return d;
    }
    // Gives the status line only while it can be seen, and an empty string for a hidden or missing
    // label. Comparing its text therefore also proves that the person sees it.
    static QString status(TelegramConfirmDialog* d) {
        auto* line = d->findChild<QLabel*>("telegramStatus");
        return line && line->isVisible() ? line->text() : QString();
    }

    std::unique_ptr<test::SigninFixture> f_;
    // Only looks at the opener that was handed over in init. It is not to be used once cleanup has
    // taken that opener out.
    FakeUrlOpener* opener_ = nullptr;
    std::unique_ptr<QWidget> host_;
};

QTEST_MAIN(TelegramConfirmTest)
#include "telegram_confirm_test.moc"
