// The seller's way in against the local server in-process: from the welcome page to the seller's
// shell, back after a restart through the till's owner login, the terms page; and the phone
// confirmation finished through the server's stand-in for the bot.
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_session.h"
#include "core/platform/platform.h"
#include "core/platform/url_opener.h"
#include "core/shell/home/home_tabs.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/navigator.h"
#include "core/shell/root_app.h"
#include "core/shell/screens.h"
#include "core/shell/welcome_page.h"
#include "core/startup/start_app.h"
#include "default_server.h"
#include "signin/screens/entries/seller_signup_page.h"
#include "signin/screens/entries/telegram_confirm_dialog.h"
#include "signin/screens/registration.h"
#include "signin/till/owner_login.h"
#include "support/fresh_device.h"
#include "support/local_server_fixture.h"
#include "support/wait.h"
#include "till/screens/registration.h"

using namespace zamo;

namespace {

// Fails the test when a findChild lookup came back null, naming the reason rather than crashing on
// w->rect(). The failed check returns from this helper, and the caller then runs on to its own
// next check.
void click(QWidget* w) {
    QVERIFY2(w, "nothing to click");
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// One request through a real socket, as a browser on this machine sends it.
std::pair<int, QByteArray> fetch(const QString& method, const QUrl& url,
                                 const QByteArray& body = {}) {
    // The reply is a child of this local manager, so the body has to be copied into bytes before
    // the function returns and both are gone.
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // A method other than "POST" goes out as a GET, and body is then dropped.
    QNetworkReply* reply = method == "POST" ? network.post(request, body) : network.get(request);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // The wait runs the event loop, which the server in this same process also needs to answer. A
    // timeout gives status 0 and no bytes, which fails the callers' comparison with 200.
    if (!finished.wait(test::slow(5000))) return {0, {}};
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray bytes = reply->readAll();
    reply->deleteLater();
    return {status, bytes};
}

}  // namespace

class SellerEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Navigator::setTransitionsEnabled(false);
        registerHomeShell();
        registerSigninScreens();
        registerTillScreens();
    }
    void init() {
        // The fresh device comes first, so nothing below reads settings left by an earlier test.
        // The server must be started before its baseUrl() can be handed to DefaultServer.
        sandbox_ = test::freshDevice();
        QVERIFY2(server_.start({.listen = true}), qPrintable(server_.error()));
        defaultServer_ = std::make_unique<test::DefaultServer>(server_.baseUrl());
        api().attemptTimeout = test::slow(std::chrono::milliseconds(3000));
        auto opener = std::make_unique<FakeUrlOpener>();
        // The raw pointer is taken before the move, as the unique_ptr is empty afterwards. It
        // stays usable until cleanup() sets the opener to null, and the next init() points it at a
        // new one.
        opener_ = opener.get();
        platform::setUrlOpener(std::move(opener));
        setAppLanguage("en");
    }
    void cleanup() {
        // Goes down in the reverse order of init(): the pages are destroyed first, while the
        // opener, the server address and the settings they may use are still there.
        nav_.reset();
        platform::setUrlOpener(nullptr);
        defaultServer_.reset();
        server_.stop();
        sandbox_.reset();
    }

    void aSellerSignsUpAndComesBackAsOwner() {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(800, 1000);
        nav_->replaceAll(new WelcomePage);
        nav_->show();
        click(nav_->current()->findChild<QPushButton*>("sellerSignup"));
        auto* page = qobject_cast<SellerSignupPage*>(nav_->current());
        QVERIFY(page);

        // The terms are the server's own page.
        click(page->findChild<QAbstractButton*>("termsLink"));
        // Exactly one address was handed to the opener. It is then fetched for real, which proves
        // that the link leads to a page this server serves.
        QCOMPARE(opener_->opened.size(), 1);
        const auto [termsStatus, terms] = fetch("GET", opener_->opened.first());
        QCOMPARE(termsStatus, 200);
        QVERIFY(terms.contains("terms of use"));

        page->findChild<QLineEdit*>("sellerName")->setText("Meron Alemu");
        page->findChild<QLineEdit*>("sellerStoreName")->setText("Meda Shop");
        // Typed in the international form with spaces. The server keeps it as 0911223344, which is
        // what the query below and the later login use.
        page->findChild<QLineEdit*>("sellerPhone")->setText("+251 911 22 33 44");
        page->findChild<QLineEdit*>("sellerPassword")->setText("selam1999");
        page->findChild<QLineEdit*>("sellerArea")->setText("Bole");
        click(page->findChild<QPushButton*>("sellerOpen"));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<OwnerHome*>(nav_->current()), 10000);
        auto* home = qobject_cast<OwnerHome*>(nav_->current());
        // Depth 1 means the welcome and sign-up pages are gone from the stack, so there is nothing
        // to go back to.
        QCOMPARE(nav_->depth(), 1);
        QCOMPARE(home->tabs(), (QList<HomeTab>{HomeTab::Inbox, HomeTab::More}));

        // Finds the shop through its owner's phone, so a row comes back only if the number was
        // stored in the local form and the shop was tied to that owner.
        const auto shop = server_->db().one(
            "SELECT shops.id, shops.name, vertical, owners.name AS owner FROM shops "
            "JOIN owners ON owners.id = shops.owner_id WHERE owners.phone = '0911223344'");
        QVERIFY(shop);
        QCOMPARE(shop->value("vertical").toString(), QStringLiteral("seller"));
        QCOMPARE(shop->value("name").toString(), QStringLiteral("Meda Shop"));
        QCOMPARE(shop->value("owner").toString(), QStringLiteral("Meron Alemu"));
        const qint64 shopId = shop->value("id").toLongLong();
        QCOMPARE(api().signIn().shopId, std::optional<qint64>(shopId));

        // The app starts again: a connected till of the seller's business, on its login.
        nav_.reset();
        // Stands for a new process: the session in memory is dropped, and what restoreSignIn()
        // brings back has to come from the stored settings. The navigator is destroyed before
        // this, so no page outlives the session it was built on.
        ApiSession::resetInstance();
        // The timeout set in init() belonged to the old session object, so the new one needs it
        // again.
        api().attemptTimeout = test::slow(std::chrono::milliseconds(3000));
        test::wait(restoreSignIn(api()));
        // The token did not survive the restart but the server's address did. That pair makes
        // chooseHome() pick the till login instead of the welcome page.
        QVERIFY(!api().signIn().token);
        QCOMPARE(api().signIn().baseUrl, server_.baseUrl());
        QCOMPARE(chooseHome(api()), FirstScreen::TillLogin);
        test::wait(ownerLogin("0911223344", "selam1999"));
        QVERIFY(api().signIn().token);
        QCOMPARE(api().signIn().role, QStringLiteral("owner"));
        // The login leads back to the shop made at sign-up, not to a second one.
        QCOMPARE(api().signIn().shopId, std::optional<qint64>(shopId));
        QCOMPARE(api().signIn().vertical, QStringLiteral("seller"));
    }

    void theDialogFinishesThroughTheBotsStandIn() {
        // No sign-up runs in this test, so the session has to be told the server's address by
        // hand.
        api().setBaseUrl(server_.baseUrl());
        QWidget host;
        host.show();
        // The dialog is a child of host, which lives on the stack and deletes it when the test
        // ends, also after a failed check.
        auto* dialog = new TelegramConfirmDialog(true, &host);
        // Both delays must be set before open(). At 20 ms the poll and the closing fit easily into
        // the 5 second wait below.
        dialog->pollInterval = std::chrono::milliseconds(20);
        dialog->closeDelay = std::chrono::milliseconds(20);
        dialog->open();
        QTRY_COMPARE(opener_->opened.size(), 1);
        const QUrl bot = opener_->opened.first();
        QCOMPARE(bot.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(bot.port(), int(server_->port()));

        const auto [pageStatus, standIn] = fetch("GET", bot);
        QCOMPARE(pageStatus, 200);
        QVERIFY(standIn.contains("Share my phone number"));
        // Looking at the page confirms nothing: the dialog stays open until the phone number is
        // posted.
        QVERIFY(dialog->isVisible());
        const auto [shareStatus, shared] = fetch("POST", bot, R"({"phone":"+251 911 22 33 44"})");
        QCOMPARE(shareStatus, 200);

        // Nobody closes the dialog here. A poll has to see the confirmation, and then the close
        // delay has to run out.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 5000);
        const std::optional<QString> token = dialog->answer();
        QVERIFY(token && !token->isEmpty());
        // The token is encoded because it becomes part of the path. The phone comes back as
        // +251911223344: the spaces are gone and the country code stays, unlike the 0911223344 in
        // the owners table.
        const QJsonObject status =
            test::wait(api().apiGet("/public/phone/tg/" + QUrl::toPercentEncoding(*token)))
                .toObject();
        QCOMPARE(status, (QJsonObject{{"status", "done"}, {"phone", "+251911223344"}}));
    }

private:
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    test::LocalServerFixture server_;
    std::unique_ptr<test::DefaultServer> defaultServer_;
    std::unique_ptr<Navigator> nav_;
    // Not owned: the platform holds the opener from init() to cleanup().
    FakeUrlOpener* opener_ = nullptr;
};

QTEST_MAIN(SellerEndToEndTest)
#include "seller_end_to_end_test.moc"
