// "Sell online" against a scripted default server: the checks in their order (nothing sent,
// every field kept), the body, the session and the shell after a good reply, a refusal, the
// area's warm fill, the eye button, and the terms footer's links.
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "core/api/api_session.h"
#include "core/platform/platform.h"
#include "core/platform/url_opener.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/ui/message_bar.h"
#include "default_server.h"
#include "signin/screens/entries/seller_signup_page.h"
#include "signin/screens/entries/terms_footer.h"
#include "signin_fixture.h"
#include "support/stand_in.h"

using namespace zamo;
using test::FakeReply;

namespace {

// A form that passes every check as it stands; the store name is optional and starts empty. A test
// row changes just the fields it is about, and t = {} brings the good values back.
struct Typed {
    QString name = QStringLiteral("Meron Alemu");
    QString storeName;
    QString phone = QStringLiteral("0911223344");
    QString password = QStringLiteral("selam1999");
    QString area = QStringLiteral("Bole");
};

// Presses the middle of the widget as a user would. A name that matches no widget arrives here as
// null and fails with words instead of a crash.
void click(QWidget* w) {
    QVERIFY2(w, "nothing to click");
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

}  // namespace

Q_DECLARE_METATYPE(Typed)
Q_DECLARE_METATYPE(zamo::test::FakeReply)

class SellerSignupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Without transitions a page change is done at once, so the tests can look at the current page
    // without waiting for an animation.
    void initTestCase() { Navigator::setTransitionsEnabled(false); }

    void init() {
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        // The fake server has to exist first, because its address becomes the default one.
        defaultServer_ = std::make_unique<test::DefaultServer>(server_->baseUrl());
        api().attemptTimeout = std::chrono::milliseconds(2000);
        // The till knew another server: the seller's account goes to the default one.
        api().setBaseUrl(QStringLiteral("http://127.0.0.1:1"));
        setAppLanguage("en");
        screens().homeShell = [] { return new test::StandIn(QStringLiteral("homeShell")); };
        nav_ = std::make_unique<Navigator>();
        nav_->resize(900, 1000);
        nav_->replaceAll(new test::StandIn(QStringLiteral("welcome")));
        page_ = new SellerSignupPage;
        nav_->push(page_);
        nav_->show();
        // One test object serves all rows, so the bars of the row before have to be forgotten.
        bars_.clear();
        auto* host = new MessageBarHost(nav_.get());
        host->setDurationMs(20);
        // Texts are collected as the bars appear. A bar that is gone after 20 ms is therefore
        // still counted, and a second, unwanted bar would show up in the list.
        connect(host, &MessageBarHost::barShown, this, [this](const QString& t) { bars_ << t; });
    }
    void cleanup() {
        // Destroying the navigator also destroys the page, and page_ then turns null by itself.
        // The server goes later, so no page is left talking to it.
        nav_.reset();
        screens().homeShell = nullptr;
        defaultServer_.reset();
        server_.reset();
        sandbox_.reset();
    }

    // The first failing check speaks, in the page's order; nothing is sent and nothing typed
    // is lost.
    void checksRunInOrder_data() {
        QTest::addColumn<Typed>("typed");
        QTest::addColumn<QString>("message");
        Typed t;
        // Both the name and the phone are wrong here, and the name's message is the one expected.
        // The other rows prove the order in the same way.
        t.name = "M";
        t.phone = "12";
        QTest::newRow("a one-letter name before the phone") << t << "Write your name";
        t = {};
        // Without its spaces this is "Me", two letters, which is enough. The complaint therefore
        // moves on to the password, which has 4 characters.
        t.name = "  Me  ";
        t.password = "weak";
        QTest::newRow("a name of two letters passes")
            << t << "The password needs at least 8 characters";
        t = {};
        // A plus with 8 digits is too short for a phone, and this is said before the weak password
        // is.
        t.phone = "+91122334";
        t.password = "weak";
        QTest::newRow("plus and 8 digits before the password") << t << "Enter a valid phone number";
        t = {};
        // Ten letters pass the length check but hold no digit, so the second password message
        // appears, and it comes before the empty area's.
        t.password = "selamselam";
        t.area = "";
        QTest::newRow("a weak password before the area")
            << t << "Use letters and numbers in the password, for example selam1999";
        t = {};
        // Spaces alone count as an empty area.
        t.area = "   ";
        QTest::newRow("an area of spaces") << t << "Write your area, for example Bole or CMC";
        t = {};
        t.area = "B";
        QTest::newRow("an area of one letter") << t << "Write your area, for example Bole or CMC";
    }
    void checksRunInOrder() {
        QFETCH(Typed, typed);
        QFETCH(QString, message);
        fill(typed);
        click(child<QPushButton>("sellerOpen"));
        // The whole list is compared, so one message and no other may have been shown.
        QTRY_COMPARE(bars_, QStringList{message});
        QCOMPARE(server_->requests().size(), 0);
        // The fields are compared with the raw text, so a check that wrote its trimmed value back
        // into a field would fail here.
        QCOMPARE(field("sellerName")->text(), typed.name);
        QCOMPARE(field("sellerPhone")->text(), typed.phone);
        QCOMPARE(field("sellerPassword")->text(), typed.password);
        QCOMPARE(field("sellerArea")->text(), typed.area);
        // The fill follows emptiness, not validity: "B" is refused as too short, yet the field is
        // no longer warm.
        QCOMPARE(field("sellerArea")->property("warm").toBool(), typed.area.trimmed().isEmpty());
        QVERIFY(!page_->isBusy());
    }

    void bodyIsWhatTheServerReads_data() {
        QTest::addColumn<Typed>("typed");
        QTest::addColumn<QJsonObject>("body");
        Typed t;
        t.name = " Meron Alemu ";
        // Spaces and the dash are dropped and the plus is kept, which gives +251911223344.
        t.phone = "+251 91-122 3344";
        t.area = "  Bole Atlas ";
        // The expected body has no "store_name" at all: an empty store name is left out, not sent
        // as an empty string.
        QTest::newRow("no store name, phone as + and digits, area trimmed")
            << t
            << QJsonObject{{"name", "Meron Alemu"},
                           {"phone", "+251911223344"},
                           {"password", "selam1999"},
                           {"area", "Bole Atlas"}};
        t = {};
        t.storeName = " Meda Shop ";
        // The spaces around and inside the password are part of it. Trimming them would make a
        // different password from the one typed.
        t.password = " selam 1999 ";
        QTest::newRow("store name trimmed, password as typed")
            << t
            << QJsonObject{{"name", "Meron Alemu"},
                           {"phone", "0911223344"},
                           {"password", " selam 1999 "},
                           {"store_name", "Meda Shop"},
                           {"area", "Bole"}};
    }
    void bodyIsWhatTheServerReads() {
        QFETCH(Typed, typed);
        QFETCH(QJsonObject, body);
        server_->on("POST", "/auth/seller/signup",
                    FakeReply::json(200, QJsonObject{{"token", "tok"}, {"shop_id", 42}}));
        fill(typed);
        click(child<QPushButton>("sellerOpen"));
        QTRY_COMPARE(server_->count("POST", "/auth/seller/signup"), 1);
        // Whole objects are compared, so a missing key and an extra one both fail; the order of
        // the keys does not matter.
        QCOMPARE(server_->requests().first().json().toObject(), body);
    }

    void anAccountSignsTheSellerInAndOpensTheShell() {
        server_->on(
            "POST", "/auth/seller/signup",
            FakeReply::json(200, QJsonObject{{"token", "tok-1"}, {"shop_id", 42}}).withDelay(50));
        fill(Typed{});
        click(child<QPushButton>("sellerOpen"));
        // The button gives way to the busy circle while the one request runs.
        QVERIFY(page_->isBusy());
        QVERIFY(!child<QPushButton>("sellerOpen")->isVisible());
        // A second press during the request must not create a second account; the count of 1 below
        // proves it.
        click(child<QPushButton>("sellerOpen"));
        QTRY_COMPARE(nav_->current()->objectName(), QStringLiteral("homeShell"));
        // The shell replaced the whole stack, so neither the sign-up nor the welcome page can be
        // reached by going back.
        QCOMPARE(nav_->depth(), 1);
        QCOMPARE(server_->count("POST", "/auth/seller/signup"), 1);

        const SignInState& s = api().signIn();
        QCOMPARE(s.baseUrl, server_->baseUrl());
        QCOMPARE(s.token, std::optional<QString>("tok-1"));
        QCOMPARE(s.role, QStringLiteral("owner"));
        QCOMPARE(s.shopId, std::optional<qint64>(42));
        QCOMPARE(s.displayName, QStringLiteral("Meron Alemu"));
        QCOMPARE(s.ownerName, QStringLiteral("Meron Alemu"));
        QCOMPARE(s.vertical, QStringLiteral("seller"));
        const SettingsStore& store = SettingsStore::shared();
        // The address, shop and type are also written to the settings, where the next start finds
        // them.
        QCOMPARE(store.textOr(keys::baseUrl, {}), server_->baseUrl());
        QCOMPARE(store.numberOr(keys::shopId, 0), 42);
        QCOMPARE(store.textOr(keys::vertical, {}), QStringLiteral("seller"));
        // The owner's token stays in memory: the next start opens the till login.
        QVERIFY(!sandbox_->storedBytes().contains("tok-1"));
    }

    // A refusal, and a reply that says yes without what a sign-in needs: neither signs in.
    void aFailureShowsItsWordsAndKeepsTheForm_data() {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("words");
        // The server's own detail text is what the seller reads, so it serves both as the reply
        // and as the expected words.
        const QString taken =
            "This phone number already has an account. Log in with your password.";
        QTest::newRow("refused") << FakeReply::json(409, QJsonObject{{"detail", taken}}) << taken;
        const QString unreadable =
            "The server sent an answer this app cannot read. Try again in a moment.";
        // Status 200 is not enough: without a token or without a shop id the reply counts as
        // unreadable.
        QTest::newRow("no token") << FakeReply::json(200, QJsonObject{{"shop_id", 42}})
                                  << unreadable;
        QTest::newRow("no shop") << FakeReply::json(200, QJsonObject{{"token", "tok"}})
                                 << unreadable;
    }
    void aFailureShowsItsWordsAndKeepsTheForm() {
        QFETCH(FakeReply, reply);
        QFETCH(QString, words);
        server_->on("POST", "/auth/seller/signup", reply);
        Typed t;
        t.storeName = "Meda Shop";
        fill(t);
        click(child<QPushButton>("sellerOpen"));
        QTRY_COMPARE(bars_, QStringList{words});
        // The form is still the current page, no longer busy, and its button can be pressed again
        // for another try.
        QCOMPARE(nav_->current(), page_.data());
        QVERIFY(!page_->isBusy());
        QVERIFY(child<QPushButton>("sellerOpen")->isEnabled());
        QCOMPARE(field("sellerStoreName")->text(), t.storeName);
        QCOMPARE(field("sellerPassword")->text(), t.password);
        QVERIFY(!api().signIn().token);
        // The type is still the one from before the attempt, and no shop id was stored: a failed
        // sign-up must leave no half-made sign-in behind.
        QCOMPARE(api().signIn().vertical, QStringLiteral("barbershop"));
        QVERIFY(!SettingsStore::shared().number(keys::shopId));
    }

    void areaIsWarmUntilSomethingIsTyped() {
        QLineEdit* area = field("sellerArea");
        QVERIFY(area->property("warm").toBool());
        // A space alone leaves the field warm, because the text is trimmed before it is judged.
        // The "B" that follows makes it " B" and ends the fill.
        QTest::keyClicks(area, " ");
        QVERIFY(area->property("warm").toBool());
        QTest::keyClicks(area, "B");
        QVERIFY(!area->property("warm").toBool());
        area->clear();
        // The fill comes back when the field is emptied, so it follows each change and not just
        // the first one.
        QVERIFY(area->property("warm").toBool());
    }

    void eyeShowsAndHidesThePassword() {
        auto* eye = child<QToolButton>("sellerPasswordEye");
        QCOMPARE(field("sellerPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(eye->accessibleName(), QStringLiteral("Show password"));
        click(eye);
        QCOMPARE(field("sellerPassword")->echoMode(), QLineEdit::Normal);
        QCOMPARE(eye->accessibleName(), QStringLiteral("Hide password"));
        // The button must also work from the keyboard: Space hides the password again.
        eye->setFocus();
        QTest::keyClick(eye, Qt::Key_Space);
        QCOMPARE(field("sellerPassword")->echoMode(), QLineEdit::Password);
    }

    // Exactly one "/" between the address and the page, however the address ends.
    void footerOpensTheSitesPages_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "https://api.zamo.test";
        QTest::newRow("with a trailing slash") << "https://api.zamo.test/";
    }
    void footerOpensTheSitesPages() {
        QFETCH(QString, address);
        // The footer was already built in init() with another address. The links can match this
        // one only if the address is read at the click.
        const test::DefaultServer site(address);
        auto opener = std::make_unique<FakeUrlOpener>();
        // Kept for looking at the opened links, since the unique_ptr is empty after the move.
        FakeUrlOpener* opened = opener.get();
        platform::setUrlOpener(std::move(opener));
        auto* footer = page_->findChild<TermsFooter*>();
        QVERIFY(footer);
        click(footer->findChild<QAbstractButton*>("termsLink"));
        click(footer->findChild<QAbstractButton*>("privacyLink"));
        // The list is in the order of the clicks, and both rows expect the same two links, with no
        // double slash.
        QCOMPARE(opened->opened, (QList<QUrl>{QUrl("https://api.zamo.test/terms"),
                                              QUrl("https://api.zamo.test/privacy")}));
        // cleanup() in this class does not reset the opener, so it is done here. The opened
        // pointer must not be used after this.
        platform::setUrlOpener(nullptr);
    }

private:
    // Gives null when the page has no such widget. The name has to be the object name set in the
    // page, and T a class the widget really has.
    template <class T>
    T* child(const char* name) {
        return page_->findChild<T*>(QLatin1String(name));
    }
    QLineEdit* field(const char* name) { return child<QLineEdit>(name); }
    // Puts the text in as given, without trimming, so the spaces in a row reach the page. An empty
    // storeName leaves that field empty.
    void fill(const Typed& t) {
        const std::pair<const char*, QString> fields[] = {{"sellerName", t.name},
                                                          {"sellerStoreName", t.storeName},
                                                          {"sellerPhone", t.phone},
                                                          {"sellerPassword", t.password},
                                                          {"sellerArea", t.area}};
        for (const auto& [name, text] : fields) field(name)->setText(text);
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<test::DefaultServer> defaultServer_;
    std::unique_ptr<Navigator> nav_;
    // The navigator owns the page and deletes it after a good sign-up; a QPointer then reads as
    // null instead of pointing at freed memory.
    QPointer<SellerSignupPage> page_;
    QStringList bars_;
};

QTEST_MAIN(SellerSignupTest)
#include "seller_signup_test.moc"
