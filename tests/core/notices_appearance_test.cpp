// The notifications page (what it asks, how rows look, what marking read sends and what a
// failure leaves) and the Appearance sheet and row (what a choice saves, what an unknown
// stored value shows).
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_store.h"
#include "core/shell/navigator.h"
#include "core/shell/notices/notifications_page.h"
#include "core/theme/theme_controller.h"
#include "core/ui/appearance_sheet.h"
#include "core/ui/message_bar.h"
#include "core/ui/setting_row.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"

using namespace zamo;
using test::FakeReply;

namespace {

// The entry with the latest "at" is the second, so taking the time of the first row would give
// 09:00 instead of 10:00. The second entry has neither "read" nor "go", and the third has no "go",
// which covers the defaults for both.
const QJsonArray kNotices{
    QJsonObject{{"kind", "order"},
                {"text", "New order"},
                {"at", "2026-12-31T09:00:00Z"},
                {"read", false},
                {"go", "orders"}},
    QJsonObject{{"kind", "weird"}, {"text", "News"}, {"at", "2026-12-31T10:00:00Z"}},
    QJsonObject{
        {"kind", "billing"}, {"text", "Paid"}, {"at", "2026-12-30T08:00:00Z"}, {"read", true}}};

// Gives an empty string while there is no host or no bar yet, so a QTRY_COMPARE can poll it from
// before the bar appears.
QString barText(QWidget* widget) {
    MessageBarHost* host = MessageBarHost::existing(widget);
    return host && host->currentBar() ? host->currentBar()->text() : QString();
}

}  // namespace

class NoticesAppearanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Navigator::setTransitionsEnabled(false); }
    void init() {
        // cleanup() leaves the sandbox alone: the last case's one lives until this assignment,
        // which makes the new one first and then drops the old.
        sandbox_ = test::freshDevice();
        // Two cases switch to Amharic and don't switch back, so each case has to start by setting
        // English.
        setAppLanguage("en");
        server_ = std::make_unique<test::FakeServer>();
        // No case here runs an attempt out of time: a limit far above any load keeps a busy
        // machine from turning a slow answer into a failed load.
        test::signInOwner(*server_, std::chrono::seconds(10));
        // The controller is one instance for the whole process and keeps what the last case chose.
        // choices() counts on starting from "system" and "green".
        ThemeController::instance().setMode("system");
        ThemeController::instance().setPaletteKey("green");
    }
    void cleanup() {
        // The page goes while the server it talks to is still there.
        nav_.reset();
        server_.reset();
    }

    void iconsByKind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("icon");
        QTest::newRow("order") << "order"
                               << "bag";
        QTest::newRow("offer") << "offer"
                               << "tag";
        QTest::newRow("booking") << "booking"
                                 << "event";
        QTest::newRow("support") << "support"
                                 << "support_agent";
        QTest::newRow("staff") << "staff"
                               << "badge";
        QTest::newRow("delivery") << "delivery"
                                  << "motorbike";
        QTest::newRow("billing") << "billing"
                                 << "award";
        // "news" stands for a kind with no icon of its own and must get the fallback.
        QTest::newRow("anything else") << "news"
                                       << "megaphone";
    }
    void iconsByKind() {
        QFETCH(QString, kind);
        QFETCH(QString, icon);
        QCOMPARE(noticeIcon(kind), icon);
    }

    void rowsAndMarkingRead() {
        setAppLanguage("am");
        server_->on("GET", "/notices", FakeReply::json(200, QJsonObject{{"items", kNotices}}));
        server_->on("POST", "/notices/read", FakeReply::json(200, QJsonObject{{"ok", true}}));
        QString chosen;
        NotificationsPage* page = open([&](QString go) { chosen = go; });
        // Nothing is clicked: the page posts this by itself after showing the list. The rows are
        // looked up below without another wait, so they must exist by the time the post arrives.
        QTRY_COMPARE(server_->count("POST", "/notices/read"), 1);
        const auto& requests = server_->requests();
        QCOMPARE(requests.first().queryItems().queryItemValue("lang"), QString("am"));
        // Up to the newest shown, which is not the first in the list.
        QCOMPARE(requests.last().json().toObject(),
                 (QJsonObject{{"until", "2026-12-31T10:00:00Z"}}));
        // Rows are named by their place in the answer, counted from 0, and are not sorted by time:
        // the 10:00 entry stays at notice-1.
        auto* order = page->findChild<NoticeRow*>("notice-0");
        auto* news = page->findChild<NoticeRow*>("notice-1");
        auto* paid = page->findChild<NoticeRow*>("notice-2");
        QVERIFY(order->unread() && news->unread() && !paid->unread());  // a missing read is unread
        QCOMPARE(news->focusPolicy(), Qt::NoFocus);                     // nowhere to go
        // A row without "go" must not call the callback, so chosen is still empty. Only the click
        // on the order row below fills it.
        news->click();
        QCOMPARE(chosen, QString());
        order->click();
        QCOMPARE(chosen, QString("orders"));
    }

    // The two rows fail at different steps. A dropped list request leaves no rows and shows the
    // general connection words; a refused post leaves the three rows and shows the server's own
    // "detail".
    void failures_data() {
        QTest::addColumn<bool>("getFails");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("bar");
        QTest::newRow("unreachable: empty, with the words")
            << true << 0 << "Cannot reach the server. Check the internet connection.";
        QTest::newRow("read refused: the list stays") << false << 3 << "Not now";
    }
    void failures() {
        QFETCH(bool, getFails);
        QFETCH(int, rows);
        QFETCH(QString, bar);
        // Both answers are set before open(), because the page starts loading without being asked.
        server_->on("GET", "/notices",
                    getFails ? FakeReply::dropped()
                             : FakeReply::json(200, QJsonObject{{"items", kNotices}}));
        server_->on("POST", "/notices/read",
                    FakeReply::json(500, QJsonObject{{"detail", "Not now"}}));
        NotificationsPage* page = open();
        QTRY_COMPARE(barText(page), bar);
        // Even a failed load leaves a list, though an empty one; the size is read through the
        // optional on the next line, so it has to hold a value.
        QVERIFY(page->notices().has_value());
        QCOMPARE(page->notices()->size(), rows);
        // The placeholder must exist exactly when the list is empty; the cast turns the pointer
        // into a yes or no.
        QCOMPARE(bool(page->findChild<QWidget*>("noticesEmpty")), rows == 0);
    }

    void refreshAndF5LoadAgain() {
        server_->on("GET", "/notices", FakeReply::json(200, QJsonObject{{"items", QJsonArray{}}}));
        NotificationsPage* page = open();
        QTRY_COMPARE(server_->count("GET", "/notices"), 1);
        // The count above says only that the request reached the server. The placeholder says that
        // the page has dealt with the answer, so the button is pressed after the first load.
        QTRY_VERIFY(page->findChild<QWidget*>("noticesEmpty"));
        page->findChild<QPushButton*>("noticesRefresh")->click();
        QTRY_COMPARE(server_->count("GET", "/notices"), 2);
        // F5 while the refresh's load still runs would be ignored: wait for it to end.
        QTRY_VERIFY(!page->isLoading());
        QTest::keyClick(page, Qt::Key_F5);
        QTRY_COMPARE(server_->count("GET", "/notices"), 3);
        QCOMPARE(server_->count("POST", "/notices/read"), 0);  // nothing shown, nothing to mark
    }

    // --- Appearance -----------------------------------------------------------------

    void choices_data() {
        // "press" is the object name of the button to click. Each row changes one setting and
        // expects the other to keep the value from init().
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("palette");
        QTest::newRow("Night keeps the palette") << "mode-dark"
                                                 << "dark"
                                                 << "green";
        QTest::newRow("a palette keeps the mode") << "palette-ocean"
                                                  << "system"
                                                  << "ocean";
    }
    void choices() {
        QFETCH(QString, press);
        QFETCH(QString, mode);
        QFETCH(QString, palette);
        // The host is declared first so that it is destroyed last: the sheet then leaves its
        // parent before the parent would delete a child that lives on the stack.
        QWidget host;
        AppearanceSheet sheet(&host);
        QVERIFY(sheet.findChild<QPushButton*>("mode-system")->isChecked());
        sheet.findChild<QAbstractButton*>(press)->click();
        // Polled, as the value may reach the store after click() returns; a key not yet stored
        // reads as "" and fails the comparison until then.
        QTRY_COMPARE(SettingsStore::shared().text("themeMode").value_or(""), mode);
        QTRY_COMPARE(SettingsStore::shared().text("themePalette").value_or(""), palette);
        QCOMPARE(ThemeController::instance().mode(), mode);
        QCOMPARE(ThemeController::instance().paletteKey(), palette);
        // Palette tiles tell their state through chosen(), so only a mode button is checked here.
        if (press.startsWith("mode")) QVERIFY(sheet.findChild<QPushButton*>(press)->isChecked());
        // Checks both ways: with "ocean" pressed, the ocean tile is chosen and the green one no
        // longer is.
        for (PaletteTile* tile : sheet.tiles()) QCOMPARE(tile->chosen(), tile->key() == palette);
    }

    void unknownStoredValues() {
        // The controller takes both values as they are, and the sheet must then mark nothing
        // instead of marking a default.
        ThemeController::instance().setMode("sepia");
        ThemeController::instance().setPaletteKey("nope");
        QWidget host;
        AppearanceSheet sheet(&host);
        for (const char* name : {"mode-system", "mode-light", "mode-dark"})
            QVERIFY(!sheet.findChild<QPushButton*>(name)->isChecked());
        for (PaletteTile* tile : sheet.tiles()) QVERIFY(!tile->chosen());
        AppearanceTile row;
        // The row still needs words: an unknown mode reads as "Automatic", and the palette named
        // is the one in use, since "nope" names none.
        QCOMPARE(row.row()->subtitle(), QString("Automatic · ") + paletteName(currentPalette()));
        // Choosing from the unmarked state must save that tile's own key. This needs at least
        // three tiles.
        sheet.tiles().at(2)->click();
        QTRY_COMPARE(SettingsStore::shared().text("themePalette").value_or(""),
                     sheet.tiles().at(2)->key());
    }

    void rowFollowsLanguage() {
        // The language and mode are set before the row is built, so this checks the text it starts
        // with, not a change while it is shown.
        setAppLanguage("am");
        ThemeController::instance().setMode("light");
        AppearanceTile row;
        QCOMPARE(row.row()->subtitle(), zamo::tr("Day") + QString(" · ") + currentPalette().nameAm);
    }

private:
    // The page is handed to the navigator, and the pointer returned is good until cleanup() drops
    // nav_. The answers a case needs must be set on the server before this call.
    NotificationsPage* open(std::function<void(QString)> chosen = {}) {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(700, 700);
        auto* page = new NotificationsPage(std::move(chosen));
        nav_->push(page);
        nav_->show();
        return page;
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    // Declared last and so destroyed first, the same order that cleanup() keeps.
    std::unique_ptr<Navigator> nav_;
};

// The moc output is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_MAIN(NoticesAppearanceTest)
#include "notices_appearance_test.moc"
