// The shared display pieces (message bar, confirm dialog, card, avatars, logo,
// money figure, tick box), the link launchers and their platform facilities.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtEndian>
#include <stdexcept>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/desktop/desktop_url_opener.h"
#include "core/desktop/qt_alert_sound.h"
#include "core/desktop/qt_window_control.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/settings/settings_store.h"
#include "core/shell/brand_header.h"
#include "core/shell/operator_entrance.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/app_fonts.h"
#include "core/ui/check_toggle.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/count_up_money.h"
#include "core/ui/form_field.h"
#include "core/ui/initials_avatar.h"
#include "core/ui/language_switch_button.h"
#include "core/ui/logo_mark.h"
#include "core/ui/message_bar.h"
#include "core/ui/person_avatar.h"
#include "core/ui/phone_launchers.h"
#include "core/ui/theme_label.h"
#include "core/ui/thumbnail_loader.h"
#include "support/accessibility_walk.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"

using namespace zamo;
using test::FakeReply;
using zamo::test::accessibilityProblems;
using zamo::test::isInteractiveRole;

namespace {

// Stands for whatever holds a card: a list row that is itself pressable.
class PressRecorder : public QWidget {
public:
    int presses = 0;

protected:
    // Qt offers a mouse press that a child ignores to its parent, so the count tells whether the
    // card kept a press or let it through.
    void mousePressEvent(QMouseEvent* e) override {
        ++presses;
        e->accept();
    }
};

// Encodes a plain 8 × 8 picture in memory. The format is named because a buffer has no file ending
// to tell it, and PNG is lossless, so the colour arrives exactly as given.
QByteArray pngBytes(const QColor& color) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Compares channel by channel and leaves alpha out. With the default tolerance a red of 200
// matches 224 but not 225, which allows for smoothing where shapes are drawn.
bool near(const QColor& a, const QColor& b, int tolerance = 24) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace

// init() gives each test a fresh device and a URL opener that records instead of opening, so no
// link leaves the test. The thumbnail loader, the bars' default duration and the registered fonts
// belong to the process, so a test that changes them affects those after it unless they are put
// back.
class ComponentsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        sandbox_ = test::freshDevice();
        setAppLanguage("en");
        auto opener = std::make_unique<FakeUrlOpener>();
        // The plain pointer is taken before the move, since the unique_ptr is empty afterwards.
        // The platform layer owns the opener from then on.
        opener_ = opener.get();
        platform::setUrlOpener(std::move(opener));
        // Two of the message bar tests shorten this shared default; without this line the tests
        // that expect 4000 ms would depend on the order of running.
        MessageBarHost::setDefaultDuration(std::chrono::milliseconds(messageBarDurationMs));
    }

    // --- initials and avatars ------------------------------------------------

    // xdg-open starts for any link and so says yes; for the companion app's links the
    // desktop is asked first whether anything handles them, so "not installed" is honest.
    void desktopOpenerAsksForTheCompanionApp_data() {
        QTest::addColumn<QString>("url");
        // No value stands for a query that could not be run at all, while "\n" is a query that ran
        // and named no handler. Both must end in a refusal.
        QTest::addColumn<std::optional<QByteArray>>("xdgMime");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("handedOver");
        const QString link = "zamosms://connect?url=https%3A%2F%2Fapi.example&code=123456";
        QTest::newRow("installed")
            << link << std::optional<QByteArray>("zamosms.desktop\n") << true << true;
        QTest::newRow("no handler") << link << std::optional<QByteArray>("\n") << true << false;
        QTest::newRow("no xdg-mime") << link << std::optional<QByteArray>() << true << false;
        QTest::newRow("a web link is not asked about")
            << "https://example.com" << std::optional<QByteArray>() << false << true;
    }
    void desktopOpenerAsksForTheCompanionApp() {
        QFETCH(QString, url);
        QFETCH(std::optional<QByteArray>, xdgMime);
        QFETCH(bool, asked);
        QFETCH(bool, handedOver);
        auto runner = std::make_unique<FakeProcessRunner>();
        runner->answer = xdgMime;
        // The opener takes the runner over, so this pointer is the way to see afterwards which
        // commands were run.
        FakeProcessRunner* ran = runner.get();
        QList<QUrl> handed;
        // The hand-over callback answers true, so a false from open() can come only from the
        // handler check and not from the opening itself.
        DesktopUrlOpener opener(std::move(runner), [&handed](const QUrl& u) {
            handed << u;
            return true;
        });
        QCOMPARE(opener.open(QUrl(url)), handedOver);
        QCOMPARE(handed.size(), handedOver ? 1 : 0);
        QCOMPARE(ran->runs.size(), asked ? 1 : 0);
        // The program's name comes first in the recorded list, followed by its arguments. The
        // scheme asked about is the link's own, zamosms.
        if (asked)
            QCOMPARE(ran->runs.first(),
                     (QStringList{"xdg-mime", "query", "default", "x-scheme-handler/zamosms"}));
    }

    void initialsOfName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        // The first letters of the first two words are taken and put in upper case; the third word
        // is dropped. Leading and repeated spaces do not count as empty words.
        QTest::newRow("three words, extra spaces") << "  abebe   kebede  tesfaye "
                                                   << "AK";
        QTest::newRow("one word") << "selam"
                                  << "S";
        QTest::newRow("tabs and line breaks") << "\tsara\n\nlemma"
                                              << "SL";
        QTest::newRow("spaces only") << "    "
                                     << "?";
        QTest::newRow("empty") << ""
                               << "?";
        // Ethiopic has no upper case, so the letters stay as they are.
        QTest::newRow("Ethiopic") << "አበበ በቀለ"
                                  << "አበ";
        // "é" written as e + combining acute stays one character.
        QTest::newRow("combining mark") << "e\u0301lise mar"
                                        << "E\u0301M";
        // The thumb and its skin tone are two code points and four UTF-16 units. Taking a single
        // QChar would leave half a character, so the cut has to follow whole visible characters.
        QTest::newRow("emoji with skin tone") << "👍🏽 ok"
                                              << "👍🏽O";
    }
    void initialsOfName() {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(initialsOf(name), initials);
        // The avatar must show what the function returns, so the same table is run through both.
        QCOMPARE(InitialsAvatar(name, 20).initials(), initials);
    }

    void personAvatarLetter_data() {
        QTest::addColumn<QJsonObject>("person");
        QTest::addColumn<QString>("letter");
        QTest::newRow("empty name") << QJsonObject{{"name", ""}} << "?";
        QTest::newRow("no name") << QJsonObject{{"id", 4}} << "?";
        // A number is not turned into text: this gives "?" and not "4".
        QTest::newRow("name not text") << QJsonObject{{"name", 42}} << "?";
        QTest::newRow("spaces only") << QJsonObject{{"name", "   "}} << "?";
        QTest::newRow("plain") << QJsonObject{{"name", "abebe kebede"}} << "A";
        QTest::newRow("leading space") << QJsonObject{{"name", " hana"}} << "H";
        QTest::newRow("Ethiopic") << QJsonObject{{"name", "ሰላም"}} << "ሰ";
        QTest::newRow("combining mark") << QJsonObject{{"name", "e\u0301mile"}} << "E\u0301";
        // An empty address counts as no photo, so the letter appears instead of an empty circle.
        QTest::newRow("empty photo address")
            << QJsonObject{{"name", "tigist"}, {"photo_url", ""}} << "T";
    }
    void personAvatarLetter() {
        QFETCH(QJsonObject, person);
        QFETCH(QString, letter);
        PersonAvatar avatar(person, 24);
        QCOMPARE(avatar.letter(), letter);
        QVERIFY(avatar.photoAddress().isEmpty());
        // The second constructor argument is the radius: 24 gives a widget of 48 × 48.
        QCOMPARE(avatar.size(), QSize(48, 48));
    }

    void personAvatarWithPhotoShowsNoLetter() {
        test::FakeServer server;
        api().setBaseUrl(server.baseUrl());
        server.on("GET", "/photos/t/face.png", FakeReply::raw(200, pngBytes(Qt::red)));
        server.on("GET", "/photos/t/gone.png", FakeReply::raw(404, "{}"));

        PersonAvatar avatar(QJsonObject{{"name", "Abebe"}, {"photo_url", "/photos/face.png"}}, 24);
        QCOMPARE(avatar.letter(), QString());  // not even while the photo loads
        // The photo's own address is /photos/face.png; the avatar asks for the smaller picture
        // under /photos/t/.
        QCOMPARE(avatar.photoAddress().path(), "/photos/t/face.png");
        // Attached after the constructor has already asked for the photo. That is early enough,
        // because the reply is handled in the event loop, which runs in wait() below.
        QSignalSpy loaded(&avatar, &PersonAvatar::photoLoaded);
        QVERIFY(loaded.wait(5000));
        QVERIFY(avatar.hasPhoto());
        // The thumbnail went without the session's token.
        QCOMPARE(server.count("GET", "/photos/t/face.png"), 1);
        QVERIFY(server.requests().first().header("Authorization").isEmpty());
        // Drawn into the circle: its centre is the photo's colour.
        const QImage drawn = avatar.grab().toImage();
        QVERIFY(near(drawn.pixelColor(24, 24), Qt::red));

        // Shown again (a rebuilt screen): from memory, not asked again.
        PersonAvatar again(QJsonObject{{"photo_url", "/photos/face.png"}}, 24);
        // Checked straight after construction with no event loop in between, so the picture must
        // come from what is already held in memory.
        QVERIFY(again.hasPhoto());
        QCOMPARE(server.count("GET", "/photos/t/face.png"), 1);

        // A photo that cannot be had leaves an empty circle, still no letter.
        PersonAvatar missing(QJsonObject{{"name", "Abebe"}, {"photo_url", "/photos/gone.png"}}, 24);
        QTRY_COMPARE(server.count("GET", "/photos/t/gone.png"), 1);
        // The server counts the request before the avatar has seen the 404. The short wait lets
        // the reply arrive, so that the checks below look at the state after the failure.
        QTest::qWait(50);
        QVERIFY(!missing.hasPhoto());
        QCOMPARE(missing.letter(), QString());
    }

    // Pictures are fetched a few at a time, the latest wish first; what is no web address,
    // or fails, is known as failed and not asked for again.
    void thumbnailsLoadAFewAtATime() {
        test::FakeServer server;
        ThumbnailLoader& loader = ThumbnailLoader::instance();
        // The loader is shared by the whole process; pictures or failures remembered from an
        // earlier test would change what is asked for here.
        loader.clear();
        loader.setMaxInFlight(2);
        // Pictures 0 and 1 answer after 150 ms, which keeps both places taken while 2, 3 and 4 are
        // still waiting.
        for (int i = 0; i < 5; ++i)
            server.on("GET", QStringLiteral("/t/%1.png").arg(i),
                      FakeReply::raw(200, pngBytes(Qt::blue)).withDelay(i < 2 ? 150 : 0));
        // The request succeeds with status 200, but the body cannot be decoded as a picture, which
        // must count as a failure too.
        server.on("GET", "/t/bad.png", FakeReply::raw(200, "not a picture"));
        const auto address = [&](const QString& name) {
            return QUrl(server.baseUrl() + "/t/" + name + ".png");
        };
        QStringList order;
        connect(&loader, &ThumbnailLoader::finished, this,
                [&](const QUrl& done) { order << done.fileName(); });
        // Each call returns an empty image at once and notes the wish: 0 and 1 start, and the
        // other three queue.
        for (int i = 0; i < 5; ++i) QVERIFY(loader.image(address(QString::number(i))).isNull());
        QCOMPARE(loader.inFlight(), 2);
        // Picture 4 has not been requested yet, still its state is Loading: a caller cannot tell
        // waiting from being fetched.
        QCOMPARE(loader.state(address("4")), ThumbnailLoader::State::Loading);
        // An address that is not a web address is refused on the spot, without waiting for a free
        // place or for the event loop.
        QVERIFY(loader.image(QUrl("file:///etc/passwd")).isNull());
        QCOMPARE(loader.state(QUrl("file:///etc/passwd")), ThumbnailLoader::State::Failed);
        // The three waiting then go one at a time, so they finish in the order they started,
        // however slow the machine.
        loader.setMaxInFlight(1);
        QTRY_COMPARE(order.size(), 5);
        // Of the three that waited, the last asked for went first.
        order.removeAll("0.png");
        order.removeAll("1.png");
        QCOMPARE(order, (QStringList{"4.png", "3.png", "2.png"}));
        // The finished picture is now returned directly, and the request count stays at one.
        QVERIFY(!loader.image(address("3")).isNull());
        QCOMPARE(server.count("GET", "/t/3.png"), 1);

        loader.image(address("bad"));
        QTRY_COMPARE(loader.state(address("bad")), ThumbnailLoader::State::Failed);
        // Asking again after the failure must not send a second request.
        loader.image(address("bad"));
        QCOMPARE(server.count("GET", "/t/bad.png"), 1);
        loader.setMaxInFlight(4);
        // The slot writes to `order`, a local variable, while both the loader and the test object
        // live on. Left connected, a later download would write to memory that is gone.
        disconnect(&loader, nullptr, this, nullptr);
    }

    // --- card ------------------------------------------------------------------

    void cardWithoutActionLeavesThePressToItsHolder() {
        PressRecorder holder;
        auto* layout = new QVBoxLayout(&holder);
        auto* card = new AppCard(new QLabel("Sales today"));
        layout->addWidget(card);
        holder.resize(300, 120);
        holder.show();
        QSignalSpy clicked(card, &AppCard::clicked);

        QCOMPARE(card->padding(), QMargins(16, 16, 16, 16));
        // One click on the card itself and one on the label inside it. Neither widget uses the
        // press, so both reach the holder.
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        QTest::mouseClick(card->child(), Qt::LeftButton, {}, card->child()->rect().center());
        QCOMPARE(holder.presses, 2);
        QCOMPARE(clicked.count(), 0);

        int taps = 0;
        // From here on the card takes the presses, including those that land on its child, and the
        // holder's count stays at two.
        card->setOnTap([&taps] { ++taps; });
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        QTest::mouseClick(card->child(), Qt::LeftButton, {}, card->child()->rect().center());
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(taps, 2);
        QCOMPARE(holder.presses, 2);
        card->setFocus();
        // A card with an action also answers the keyboard once it has the focus, through the same
        // callback as the mouse.
        QTest::keyClick(card, Qt::Key_Space);
        QCOMPARE(taps, 3);

        // Taking the action away gives the presses back to the holder.
        card->setOnTap({});
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        QCOMPARE(holder.presses, 3);
        QCOMPARE(taps, 3);
    }

    void cardReleasedOutsideDoesNotTap() {
        AppCard card(new QLabel("x"));
        // Makes the card take presses without giving it a callback, so the signal alone is
        // observed.
        card.setTappable(true);
        card.resize(200, 80);
        card.show();
        QSignalSpy clicked(&card, &AppCard::clicked);
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(20, 20));
        // The card is 200 wide and the release is at x = 500, so the press began on the card and
        // ended beside it, which cancels the tap as with a normal button.
        QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(500, 20));
        QCOMPARE(clicked.count(), 0);
    }

    void tappableCardIsANamedButtonToAScreenReader() {
        AppCard card(new QLabel("Sales today"));
        card.setAccessibleName("Sales today");
        card.resize(200, 80);
        card.show();
        // The same interface is questioned before and after the action is set, so the role must be
        // worked out at each question and not fixed when the interface is created.
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&card);
        QVERIFY(element);
        QVERIFY(!isInteractiveRole(element->role()));
        QVERIFY(accessibilityProblems(&card).isEmpty());

        int taps = 0;
        card.setOnTap([&taps] { ++taps; });
        QCOMPARE(element->role(), QAccessible::Button);
        QCOMPARE(element->text(QAccessible::Name), QStringLiteral("Sales today"));
        QVERIFY(element->state().focusable);
        QVERIFY2(accessibilityProblems(&card).isEmpty(),
                 qPrintable(accessibilityProblems(&card).join("; ")));
        // The press of an assistive tool does not come as a mouse event; it has to lead to the
        // same callback.
        element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(taps, 1);
        card.setFocus();
        QTest::keyClick(&card, Qt::Key_Return);
        QCOMPARE(taps, 2);

        // A button without a name is useless to someone who cannot see it. This also shows that
        // the checker does report a problem, so the empty results above mean something.
        card.setAccessibleName(QString());
        QVERIFY(!accessibilityProblems(&card).isEmpty());
    }

    void fieldIconIsAPictureOnly() {
        QWidget holder;
        auto* layout = new QVBoxLayout(&holder);
        QLineEdit* field = formField("phone", "Phone number", "phone");
        layout->addWidget(field);
        holder.show();
        QVERIFY2(accessibilityProblems(&holder).isEmpty(),
                 qPrintable(accessibilityProblems(&holder).join("; ")));
        const auto buttons = field->findChildren<QToolButton*>();
        // Without this check a field that had lost its icon would pass, because the loop below
        // would have nothing to look at.
        QVERIFY(!buttons.isEmpty());
        for (QToolButton* icon : buttons) {
            QVERIFY(icon->isVisible());
            QCOMPARE(icon->focusPolicy(), Qt::NoFocus);
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(icon);
            // A tool button is by its kind something to press. This one merely decorates the
            // field, so it must not take the focus, offer itself as a control or be read out.
            QVERIFY(!isInteractiveRole(element->role()));
            QVERIFY(element->text(QAccessible::Name).isEmpty());
        }
    }

    // --- money figure ----------------------------------------------------------

    void countUpMoneyEndsOnTheAmount_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("santim");
        QTest::addColumn<QString>("end");
        // Amounts are in santim, hundredths of a birr: 123456 becomes 1,234.56.
        QTest::newRow("English") << "en" << qint64(123456) << "1,234.56 ETB";
        QTest::newRow("Amharic") << "am" << qint64(123456) << "1,234.56 ብር";
        QTest::newRow("one santim") << "en" << qint64(1) << "0.01 ETB";
        // 10000000 santim are exactly 100,000 birr, and whole amounts are shown without decimals.
        QTest::newRow("whole birr") << "en" << qint64(10000000) << "100,000 ETB";
    }
    void countUpMoneyEndsOnTheAmount() {
        QFETCH(QString, language);
        QFETCH(qint64, santim);
        QFETCH(QString, end);
        setAppLanguage(language);
        CountUpMoney money(santim);
        QCOMPARE(money.animation()->duration(), 900);
        // Connected before the figure is shown, so the frames are recorded from the beginning of
        // the count.
        QList<double> frames;
        connect(money.animation(), &QVariantAnimation::valueChanged,
                [&frames](const QVariant& v) { frames << v.toDouble(); });
        money.show();
        // The count takes 900 ms; the limit of three seconds leaves room for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(money.animation()->state(), QAbstractAnimation::Stopped, 3000);
        QCOMPARE(money.text(), end);
        // Counted up, never past the amount and never back.
        QVERIFY(!frames.isEmpty());
        // Two equal frames in a row are allowed, but a smaller one after a larger one is not.
        for (qsizetype i = 1; i < frames.size(); ++i) QVERIFY(frames[i] >= frames[i - 1]);
        QVERIFY(frames.last() <= double(santim) + 1e-6);
        // Shown again later: stays, does not count again.
        money.hide();
        // The figure counts up at its first showing. Going back to a screen must not make the
        // amount run again.
        money.show();
        QCOMPARE(money.animation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(money.text(), end);
    }

    void countUpMoneyZeroShowsZeroFromTheStart() {
        // There is nothing to count up to, so the text is already final before show() and no
        // animation starts.
        CountUpMoney money(0);
        QCOMPARE(money.text(), "0 ETB");
        money.show();
        QCOMPARE(money.text(), "0 ETB");
        QCOMPARE(money.animation()->state(), QAbstractAnimation::Stopped);
    }

    void countUpCurveIsTheEaseOutCubic() {
        // The ease-out cubic reaches 87.5 % at half time; a curve built with
        // the points in the wrong places lands far from it.
        const QEasingCurve curve = CountUpMoney::curve();
        QVERIFY(qAbs(curve.valueForProgress(0.5) - 0.875) < 0.02);
        // The curve is 1 − (1 − t)³, so at t = 0.1 it gives 1 − 0.729 = 0.271. The tolerance
        // leaves room for a curve that only approximates the cubic.
        QVERIFY(qAbs(curve.valueForProgress(0.1) - 0.271) < 0.03);
        QCOMPARE(curve.valueForProgress(1.0), 1.0);
    }

    // --- message bars -----------------------------------------------------------

    // A refusal never hides the page's main button that caused it, wherever the button
    // stands near the bottom; a bar with the bottom free stays at the bottom.
    void barKeepsTheMainButtonClear_data() {
        QTest::addColumn<int>("buttonBottomGap");
        QTest::addColumn<bool>("primary");
        QTest::newRow("button at the very bottom") << 0 << true;
        QTest::newRow("button a little up") << 30 << true;
        QTest::newRow("secondary button may be covered") << 0 << false;
    }
    void barKeepsTheMainButtonClear() {
        QFETCH(int, buttonBottomGap);
        QFETCH(bool, primary);
        QWidget window;
        window.resize(1100, 760);
        auto* button = new QPushButton("Connect", &window);
        // This property marks the page's main button. In the row for a secondary button it stays
        // unset, which is all that differs from the first row.
        if (primary) button->setProperty("kind", "primary");
        // The geometry is set by hand, without a layout, so the gap is exact: a gap of 30 puts the
        // button's top at 760 − 30 − 48 = 682.
        button->setGeometry(300, 760 - buttonBottomGap - 48, 500, 48);
        window.show();
        showErrorSnack(button, QString("Cannot reach the server."));
        MessageBar* bar = MessageBarHost::existing(&window)->currentBar();
        QVERIFY(bar);
        // Checked both ways: a main button must stay uncovered, while over a secondary one the bar
        // keeps its usual place and does overlap.
        QCOMPARE(bar->geometry().intersects(button->geometry()), !primary);
        // Making way for the button must not push the bar out at the top of the window.
        QVERIFY(bar->geometry().top() >= 0);
    }

    void errorSnackShowsTheMessageUnchanged_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        // The message has Amharic in the tables; it must not be translated again.
        QTest::newRow("Amharic") << "am";
    }
    void errorSnackShowsTheMessageUnchanged() {
        QFETCH(QString, language);
        setAppLanguage(language);
        QWidget window;
        window.resize(800, 600);
        auto* page = new QWidget(&window);
        window.show();
        const QString text = "Cannot reach the server. Check the internet connection.";
        showErrorSnack(page, ApiError(text, 0));

        MessageBarHost* host = MessageBarHost::existing(page);
        QVERIFY(host);
        // The error was raised from an inner page, yet the bar belongs to the whole window.
        QCOMPARE(host->surface(), &window);
        MessageBar* bar = host->currentBar();
        QVERIFY(bar);
        QCOMPARE(bar->text(), text);
        QCOMPARE(bar->kind(), MessageBarKind::Error);
        QCOMPARE(host->shownForMs(), 4000);
        // The line above checks what the host used; this one fixes the constant itself, so
        // changing it is a deliberate step.
        QCOMPARE(messageBarDurationMs, 4000);
        // Over the bottom centre of the window.
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->geometry().center().x(), window.rect().center().x());
        QVERIFY(bar->geometry().bottom() < window.height());
        QVERIFY(bar->geometry().bottom() > window.height() - 80);
        // In a window 800 wide the bar must stay narrower than the window instead of stretching
        // across it.
        QVERIFY(bar->width() <= 600);
        // Drawn on the error colour.
        QVERIFY(near(bar->grab().toImage().pixelColor(bar->width() / 2, 2), errorColor(), 8));
    }

    // A fault that is not the server's message reads as a plain sentence, never as
    // the program's own reason; the server's message passes unchanged, also when the
    // caller holds it as any exception.
    void errorSnackTakesAnyError() {
        MessageBarHost::setDefaultDuration(std::chrono::milliseconds(10));
        QWidget window;
        showErrorSnack(&window, std::runtime_error("disk full"));
        const ApiError refused("Sale not found", 404);
        // Passed as the base class on purpose: the function has to look at the object's real type
        // to find that this is the server's message.
        showErrorSnack(&window, static_cast<const std::exception&>(refused));
        showErrorSnack(&window, ApiError("Sale not found", 404));
        showErrorSnack(&window, QStringLiteral("Plain text"));
        MessageBarHost* host = MessageBarHost::existing(&window);
        QVERIFY(host);
        // The first error was "disk full", the program's own text, which must not reach the user.
        QCOMPARE(host->currentBar()->text(), "Something went wrong. Try again.");
        // Four messages were posted without the event loop running: one is on display and three
        // wait.
        QCOMPARE(host->queuedCount(), 3);
        host->setDurationMs(10);
        // Attached while the first bar is already up, so it sees the three that were waiting,
        // beginning with "Sale not found".
        QSignalSpy shown(host, &MessageBarHost::barShown);
        QTRY_COMPARE(shown.size(), 3);
        QCOMPARE(shown.first().first().toString(), "Sale not found");
        // No screen to show it on: nothing happens, nothing breaks.
        showErrorSnack(nullptr, QStringLiteral("nowhere"));
        showMessageBar(nullptr, QStringLiteral("nowhere"));
    }

    void secondBarWaitsForTheFirst() {
        MessageBarHost::setDefaultDuration(std::chrono::milliseconds(60));
        QWidget window;
        window.resize(500, 400);
        auto* a = new QWidget(&window);
        auto* b = new QWidget(a);
        window.show();
        showMessageBar(a, "Copied");
        MessageBarHost* host = MessageBarHost::existing(a);
        QVERIFY(host);
        // Sets the time on this host as well as the default above, so that the bar which follows
        // is short too.
        host->setDurationMs(60);
        QCOMPARE(host->currentBar()->kind(), MessageBarKind::Plain);
        // "Copied" is already showing, so the first signal recorded here belongs to the second
        // bar.
        QSignalSpy shown(host, &MessageBarHost::barShown);
        QSignalSpy hidden(host, &MessageBarHost::barHidden);

        showErrorSnack(b, "Second");  // a deeper widget of the same window
        QCOMPARE(MessageBarHost::existing(b), host);
        QCOMPARE(host->currentBar()->text(), "Copied");
        QCOMPARE(host->queuedCount(), 1);
        // A waiting message has no widget yet. Two bars at once would lie on top of each other.
        QCOMPARE(window.findChildren<MessageBar*>().size(), 1);

        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(shown.first().first().toString(), "Second");
        QCOMPARE(hidden.first().first().toString(), "Copied");
        QCOMPARE(host->currentBar()->kind(), MessageBarKind::Error);
        QCOMPARE(host->shownForMs(), 60);
        // Once the last bar has gone and nothing waits, the host stays but has no current bar,
        // which callers must expect as a null pointer.
        QTRY_COMPARE(hidden.count(), 2);
        QVERIFY(!host->currentBar());
        QCOMPARE(host->queuedCount(), 0);
    }

    // A bar of its own colour, duration and action: the button closes it, runs the
    // action once, and the next bar comes.
    void aBarWithAnActionClosesAndRunsIt() {
        QWidget window;
        window.resize(500, 400);
        window.show();
        // No bar has been shown in this window yet, so of() has to supply the host itself.
        MessageBarHost* host = MessageBarHost::of(&window);
        int undone = 0;
        // In order: text, kind, tone, this bar's own duration in milliseconds, the button's label
        // and what the button does.
        host->post({"Sale saved", MessageBarKind::Plain, MessageBarTone::Success, 8000, "Undo",
                    [&] { ++undone; }});
        host->post(QStringLiteral("Next"), MessageBarKind::Plain);
        MessageBar* bar = host->currentBar();
        QVERIFY(bar && bar->actionButton());
        QCOMPARE(bar->background(), successColor());
        QCOMPARE(host->shownForMs(), 8000);
        QCOMPARE(bar->actionButton()->text(), QString("Undo"));
        QVERIFY(bar->actionButton()->geometry().right() < bar->width());
        QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
        QCOMPARE(undone, 1);
        // Read directly after the click, without waiting: closing by the button brings up the next
        // message at once.
        QCOMPARE(host->currentBar()->text(), QString("Next"));
        QVERIFY(!host->currentBar()->actionButton());
        // The 8000 ms belonged to the first bar alone; the next one is back at the default.
        QCOMPARE(host->shownForMs(), messageBarDurationMs);
    }

    void eachWindowHasItsOwnBars() {
        QWidget first, second;
        showMessageBar(&first, "One");
        showMessageBar(&second, "Two");
        // With one host for the whole program, "Two" would have to wait behind "One" in a window
        // where nobody sees it.
        QVERIFY(MessageBarHost::existing(&first) != MessageBarHost::existing(&second));
        QCOMPARE(MessageBarHost::existing(&second)->currentBar()->text(), "Two");
    }

    // --- confirm dialog ---------------------------------------------------------

    void confirmDialogAnswers_data() {
        // Holds the object name of the button to click, or the word "escape" for the key.
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirm") << "confirmOk" << true;
        QTest::newRow("cancel") << "confirmCancel" << false;
        QTest::newRow("escape") << "escape" << false;
    }
    void confirmDialogAnswers() {
        QFETCH(QString, press);
        QFETCH(bool, answer);
        QWidget parent;
        parent.show();
        // The dialog is already up when the call returns, before anyone waits for the task; the
        // lookup below depends on that.
        auto task = confirmDialog(&parent, "Delete item?", "It goes from the till.", "Delete");
        auto* dialog = parent.findChild<QDialog*>("confirmDialog");
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QPushButton*>("confirmOk")->text(), "Delete");
        QCOMPARE(dialog->findChild<QPushButton*>("confirmCancel")->text(), "Cancel");
        // The press is put off until wait() runs the event loop, so it arrives while the answer is
        // being waited for. Naming the dialog as context drops the call if the dialog has gone by
        // then.
        QTimer::singleShot(0, dialog, [dialog, press] {
            if (press == QLatin1String("escape"))
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->findChild<QPushButton*>(press)->click();
        });
        QCOMPARE(test::wait(std::move(task)), answer);
        // The answer may come before the dialog object has been deleted, so its disappearance is
        // waited for and not checked at once.
        QTRY_VERIFY(!parent.findChild<QDialog*>("confirmDialog"));
    }

    // Enter on a fresh dialog: the plain question confirms, the destructive one
    // keeps what is there.
    void confirmDialogEnter_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("focused");
        QTest::newRow("plain") << int(ConfirmKind::Plain) << true << "confirmOk";
        QTest::newRow("destructive") << int(ConfirmKind::Destructive) << false << "confirmCancel";
    }
    void confirmDialogEnter() {
        QFETCH(int, kind);
        QFETCH(bool, answer);
        QFETCH(QString, focused);
        QWidget parent;
        parent.show();
        auto task = confirmDialog(&parent, "Disconnect this till?", "", "Disconnect", "Cancel",
                                  ConfirmKind(kind));
        auto* dialog = parent.findChild<QDialog*>("confirmDialog");
        QVERIFY(dialog);
        // Asks the dialog for its focus widget, not the application, because that also works when
        // the window system has not made the dialog active.
        QCOMPARE(dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString(), focused);
        // The key is sent to the dialog itself, and QDialog passes Return on to its default
        // button. With the focus check above, focus and default button have to agree.
        QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Return); });
        QCOMPARE(test::wait(std::move(task)), answer);
    }

    void confirmDialogDefaultTexts_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("English") << "en"
                                 << "OK"
                                 << "Cancel";
        QTest::newRow("Amharic") << "am"
                                 << "እሺ"
                                 << "ይቅር";
    }
    void confirmDialogDefaultTexts() {
        QFETCH(QString, language);
        QFETCH(QString, ok);
        QFETCH(QString, cancel);
        setAppLanguage(language);
        QWidget parent;
        // Neither button text is given, so both come from the language current at the time of the
        // call.
        auto task = confirmDialog(&parent, "Close the day?", "");
        auto* dialog = parent.findChild<QDialog*>("confirmDialog");
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QPushButton*>("confirmOk")->text(), ok);
        QCOMPARE(dialog->findChild<QPushButton*>("confirmCancel")->text(), cancel);
        QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        QCOMPARE(test::wait(std::move(task)), false);
    }

    void confirmDialogEndsWhenItsPageCloses() {
        // Created on the heap because the test deletes it while the dialog is still open.
        auto* parent = new QWidget;
        parent->show();
        auto task = confirmDialog(parent, "Leave?", "");
        QVERIFY(parent->findChild<QDialog*>("confirmDialog"));
        // The page is destroyed inside wait(), taking its child dialog along. The task must still
        // finish, and a question nobody answered counts as a no.
        QTimer::singleShot(0, [parent] { delete parent; });
        // Would hang here if the wait were on the destroyed dialog's signal.
        QCOMPARE(test::wait(std::move(task)), false);
    }

    // --- links ------------------------------------------------------------------

    void externalLinksByScheme_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://myzamo.app/terms" << true;
        QTest::newRow("https upper case") << "HTTPS://MyZamo.app/privacy" << true;
        // Plain http is accepted for this computer alone, by address in the 127 range, by the name
        // localhost or as ::1.
        QTest::newRow("http loopback") << "http://127.0.0.1:8765/export/x.pdf" << true;
        QTest::newRow("http loopback range") << "http://127.8.9.10/" << true;
        QTest::newRow("http localhost") << "http://localhost:8765/" << true;
        QTest::newRow("http ipv6 loopback") << "http://[::1]:8765/" << true;
        QTest::newRow("tel") << "tel:+251911223344" << true;
        QTest::newRow("sms") << "sms:+251911223344?body=hi" << true;
        QTest::newRow("telegram") << "tg://resolve?domain=zamo_bot" << true;
        QTest::newRow("companion app") << "zamosms://connect?url=https%3A%2F%2Fa.b&code=1" << true;
        QTest::newRow("http elsewhere") << "http://example.com/" << false;
        QTest::newRow("http name that starts like loopback")
            << "http://127.0.0.1.example.com/" << false;
        // Everything before the @ is a user name, so the host is example.com. The check has to
        // look at the parsed host and not at how the text begins.
        QTest::newRow("http loopback as user name") << "http://127.0.0.1@example.com/" << false;
        QTest::newRow("https without host") << "https:///etc/passwd" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("ftp") << "ftp://example.com/x" << false;
        QTest::newRow("no scheme") << "/photos/a.png" << false;
        QTest::newRow("empty") << "" << false;
    }
    void externalLinksByScheme() {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        QCOMPARE(openExternalUrl(QUrl(url)), opened);
        // A refused link must not reach the platform at all; returning false after handing it over
        // would be too late.
        QCOMPARE(opener_->opened.size(), opened ? 1 : 0);
        if (opened) QCOMPARE(opener_->opened.first(), QUrl(url));
    }

    void platformRefusalIsReported() {
        opener_->answer = false;
        QVERIFY(!openExternalUrl(QUrl("https://myzamo.app")));
        // The link was acceptable and was handed over once; the false is the platform's own answer
        // passed back.
        QCOMPARE(opener_->opened.size(), 1);
    }

    void callPhoneDialsDigitsOnly_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("url");  // empty: refused
        QTest::newRow("spaces and dashes") << "+251 91-122 3344"
                                           << "tel:+251911223344";
        QTest::newRow("brackets") << "(011) 551 2233"
                                  << "tel:0115512233";
        // Only the digits survive, including the 1 from the extension, so the separators ; ? and #
        // cannot add parts to the link.
        QTest::newRow("other parts dropped") << "0911223344;ext=1?x=y#z"
                                             << "tel:09112233441";
        // A plus counts as the international prefix at the start and is dropped further on.
        QTest::newRow("plus only in front") << "+251+91 1"
                                            << "tel:+251911";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("letters only") << "call me"
                                      << "";
        // A plus with no digits after it is no number, so nothing is opened.
        QTest::newRow("plus alone") << " + "
                                    << "";
    }
    void callPhoneDialsDigitsOnly() {
        QFETCH(QString, phone);
        QFETCH(QString, url);
        QCOMPARE(callPhone(phone), !url.isEmpty());
        if (url.isEmpty()) {
            QVERIFY(opener_->opened.isEmpty());
        } else {
            QCOMPARE(opener_->opened.size(), 1);
            QCOMPARE(opener_->opened.first().toString(), url);
        }
    }

    void smsBodyIsPercentEncoded() {
        // Contains the characters that have a meaning of their own in a query, and text outside
        // ASCII.
        const QString body = "Total 1+1 & tip=50 ሰላም";
        QVERIFY(openSmsApp("+251 911-22 33 44", body));
        QCOMPARE(opener_->opened.size(), 1);
        const QUrl sent = opener_->opened.first();
        // An unescaped & would end the body after "1+1 ", and some receivers read a bare + as a
        // space; hence %26 and %2B. The number's own plus stands in the path and stays as it is.
        QCOMPARE(sent.toEncoded(),
                 "sms:+251911223344?body=Total%201%2B1%20%26%20tip%3D50%20"
                 "%E1%88%B0%E1%88%8B%E1%88%9D");
        // The messaging app decodes it back to the very text, "+" included.
        QCOMPARE(QUrlQuery(sent).queryItemValue("body", QUrl::FullyDecoded), body);
        QCOMPARE(sent.path(), "+251911223344");
    }

    // --- logo and header ---------------------------------------------------------

    void logoMarkKeepsItsBadgeInside_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("inverted");
        QTest::newRow("welcome 92") << 92 << false;
        QTest::newRow("header 64") << 64 << false;
        QTest::newRow("till login 56 inverted") << 56 << true;
    }
    void logoMarkKeepsItsBadgeInside() {
        QFETCH(int, size);
        QFETCH(bool, inverted);
        LogoMark logo(size, inverted);
        const QRectF square = logo.logoRect();
        const QRectF badge = logo.badgeRect();
        QCOMPARE(square.width(), qreal(size));
        // The badge sticks out of the square, so the widget has to be larger than the logo size,
        // or the badge would be cut off.
        QVERIFY(QRectF(logo.rect()).contains(badge));
        // The badge overhangs the square's corner by 0.08 of the size.
        QVERIFY(qAbs(badge.right() - square.right() - 0.08 * size) < 1e-6);
        // For the header's size of 64 the overhang is 0.08 × 64 = 5.12 pixels, to the right and
        // downwards alike.
        QVERIFY(qAbs(badge.bottom() - square.bottom() - 0.08 * size) < 1e-6);

        // Drawn without showing a widget. The points below come from the widget's rectangles, so
        // the picture must use the same layout.
        const QImage img = LogoMark::render(size, inverted);
        // Inverting swaps the two colours: the square turns white, and the ring and letter take
        // the accent colour. The badge's inside stays the highlight colour either way.
        const QColor base = inverted ? QColor(Qt::white) : accentColor();
        const QColor ring = inverted ? accentColor() : QColor(Qt::white);
        // Inside the square, away from the letter and the badge.
        QVERIFY(
            near(img.pixelColor(int(square.left() + 0.12 * size), int(square.center().y())), base));
        // Above the check mark, inside the ring.
        const QPoint inBadge(int(badge.center().x()), int(badge.center().y() - 0.07 * size));
        QVERIFY(near(img.pixelColor(inBadge), currentPalette().highlight));
        // The ring is thin: at size 56 this point lies 1.12 pixels inside the badge's edge.
        // Smoothed edge pixels mix with their neighbours, hence the wider tolerance of 40.
        const QPoint onRing(int(badge.right() - 0.02 * size), int(badge.center().y()));
        QVERIFY(near(img.pixelColor(onRing), ring, 40));
        // The letter is drawn in the other colour in the middle of the square.
        bool letterSeen = false;
        const int cy = int(square.center().y());
        // Scans the middle half of the row instead of testing one point, because where the
        // letter's strokes fall depends on the font.
        for (int x = int(square.left() + 0.25 * size); x < square.left() + 0.75 * size; ++x)
            letterSeen |= near(img.pixelColor(x, cy), ring, 40);
        QVERIFY(letterSeen);
        // The shadow falls below the square, faint.
        const QColor shadow =
            img.pixelColor(int(square.left() + 0.3 * size), int(square.bottom() + 0.06 * size));
        // Above 0 shows that a shadow is drawn at all, and below 80 out of 255 that it stays
        // faint.
        QVERIFY(shadow.alpha() > 0 && shadow.alpha() < 80);
    }

    void brandHeaderReadsTheSameInBothLanguages() {
        setAppLanguage("am");
        BrandHeader header;
        // The name is the same in Amharic; a header that sent it through the translation tables
        // could show something else.
        QCOMPARE(header.nameLabel()->text(), "My Zamo");
        QCOMPARE(header.taglineLabel()->text(), "ዛሞ ሲሰላ");
        QCOMPARE(header.nameLabel()->font().pixelSize(), 36);
        QCOMPARE(header.nameLabel()->currentColor(), accentColor());
        QCOMPARE(header.taglineLabel()->currentColor(), mutedTextColor());
        QCOMPARE(header.logo()->logoSize(), 64);
        QVERIFY(!header.logo()->isInverted());
        // Seven quick taps on the logo reach the operator entrance.
        header.show();
        QSignalSpy opened(header.entrance(), &OperatorEntrance::opened);
        // The clicks follow each other without a pause, and the seven together open the entrance
        // once.
        for (int i = 0; i < 7; ++i)
            QTest::mouseClick(header.entrance(), Qt::LeftButton, {},
                              header.entrance()->rect().center());
        QCOMPARE(opened.count(), 1);
    }

    // --- small pieces ------------------------------------------------------------

    void checkToggleFlipsOnTap() {
        CheckToggle tick;
        tick.show();
        QSignalSpy toggled(&tick, &CheckToggle::toggled);
        QVERIFY(!tick.isChecked());
        QTest::mouseClick(&tick, Qt::LeftButton);
        QVERIFY(tick.isChecked());
        QTest::mouseClick(&tick, Qt::LeftButton);
        QVERIFY(!tick.isChecked());
        // The signal comes for switching off as well as for switching on.
        QCOMPARE(toggled.count(), 2);
    }

    void languageSwitchShowsAndSwitchesToTheOther() {
        setAppLanguage("am");
        LanguageSwitchButton button;
        QCOMPARE(button.objectName(), "languageSwitch");
        // The button names the language it leads to, not the one in use.
        QCOMPARE(button.text(), "English");
        button.click();
        QCOMPARE(appLanguage(), "en");
        QCOMPARE(LanguageSwitchButton().text(), otherLanguageName());
        QVERIFY(LanguageSwitchButton().text() != "English");
    }

    void embeddedEthiopicFontRendersTheTagline() {
        loadAppFonts();
        QVERIFY(ethiopicFontFamilies().contains("Noto Sans Ethiopic"));
        QVERIFY(QApplication::font().families().contains("Noto Sans Ethiopic"));
        QFont ethiopic("Noto Sans Ethiopic");
        // QFont only repeats the name that was asked for; QFontInfo tells which family was really
        // matched, so a silent substitute would show here.
        QCOMPARE(QFontInfo(ethiopic).family(), "Noto Sans Ethiopic");
        const QFontMetrics metrics(ethiopic);
        for (QChar c : QStringLiteral("ዛሞሲሰላ")) QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
        ethiopic.setWeight(QFont::Bold);
        // Looks for a bold face of the family itself; without one Qt would thicken the regular
        // face artificially.
        QVERIFY(QFontDatabase::styles("Noto Sans Ethiopic").join(',').contains("Bold"));
        QVERIFY(QFontMetrics(QApplication::font()).inFont(QChar(0x12DB)));  // ዛ
    }

    // The embedded files cost start-up time and memory: registered only where the system has
    // no face for Ethiopic, and then what the application font falls back to.
    void embeddedEthiopicFontOnlyWhereTheSystemLacksOne() {
        loadAppFonts();
        const QString system = systemEthiopicFamily();
        // Has to come before registerEmbeddedFonts() below, after which the embedded files count
        // as loaded whatever the system offers.
        QCOMPARE(embeddedFontsLoaded(), system.isEmpty());
        if (!system.isEmpty()) {
            QVERIFY(QFontMetrics(QFont(system)).inFont(QChar(0x12DB)));  // ዛ
            QCOMPARE(ethiopicFontFamilies(), QStringList{system});
        }
        // Registered, the embedded files give their family, in both weights, and never pass
        // for a face of the system's.
        QCOMPARE(registerEmbeddedFonts(), QStringList{"Noto Sans Ethiopic"});
        QVERIFY(embeddedFontsLoaded());
        // Asked again after registering: the answer must be the same as before, even though the
        // font database now holds another Ethiopic family.
        QCOMPARE(systemEthiopicFamily(), system);
        QVERIFY(QFontDatabase::styles("Noto Sans Ethiopic").join(',').contains("Bold"));
    }

    // --- platform facilities -----------------------------------------------------

    // Qt Multimedia and the audio libraries under it are mapped when the first sound plays,
    // not at start-up: nothing of the app links them, and the module brings them in.
    void alertSoundLoadsQtMultimediaAtTheFirstSound() {
        // Gives three answers: 1 if the library is mapped into this process, 0 if it is not, and
        // −1 where the list cannot be read, so that the last case skips the test instead of
        // passing it.
        auto mapped = [] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            if (!maps.open(QIODevice::ReadOnly)) return -1;
            return maps.readAll().contains("libQt6Multimedia") ? 1 : 0;
        };
        if (mapped() < 0) QSKIP("no /proc/self/maps to read");
        // A starting condition: had something earlier in this process loaded the library, the
        // checks after it would say nothing about the sound class.
        QCOMPARE(mapped(), 0);
        QtAlertSound sound;
        // Creating the object must not load the library either, since that may happen long before
        // a sound is wanted.
        QCOMPARE(mapped(), 0);
        QVERIFY(!sound.moduleLoaded());
        sound.click();
        QVERIFY(sound.moduleLoaded());
        QCOMPARE(mapped(), 1);
        sound.click();  // the same tone again, and another one
        sound.success();
        QVERIFY(sound.moduleLoaded());
    }

    void qtWindowControlEntersAndLeavesFullScreen() {
        QtWindowControl control;
        QWidget window;
        window.show();
        QVERIFY(test::wait(control.initialise()));
        auto* inner = new QWidget(&window);  // any widget of the window will do
        // The control is given a child and must act on the window around it, which the next line
        // checks.
        QVERIFY(test::wait(control.setFullScreen(inner, true)));
        QVERIFY(control.isFullScreen(&window));
        QVERIFY(test::wait(control.setFullScreen(&window, false)));
        QVERIFY(!control.isFullScreen(&window));
        // A maximised window comes back maximised.
        window.showMaximized();
        QVERIFY(test::wait(control.setFullScreen(&window, true)));
        QVERIFY(test::wait(control.setFullScreen(&window, false)));
        QVERIFY(window.isMaximized());
        // With no widget there is no window to change, and the answer is false.
        QVERIFY(!test::wait(control.setFullScreen(nullptr, true)));
    }

    void toneWavHeaderMatchesItsSamples() {
        // Each pair is a frequency in hertz and a length in milliseconds; frequency 0 is a pause.
        // The last argument is the number of samples per second.
        const QByteArray wav = toneWav({{440, 100}, {0, 50}}, 8000);
        // 800 samples of tone and 400 of pause make 1200. At two bytes each, after a header of 44
        // bytes, the whole is 2444 bytes.
        const int samples = 8000 * 100 / 1000 + 8000 * 50 / 1000;
        QCOMPARE(wav.size(), 44 + 2 * samples);
        QCOMPARE(wav.left(4), "RIFF");
        QCOMPARE(wav.mid(8, 8), "WAVEfmt ");
        QCOMPARE(wav.mid(36, 4), "data");
        // Numbers in a WAV header are little-endian, so they are read that way whatever the byte
        // order of the machine running the test.
        auto u32 = [&wav](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
        // The RIFF size leaves out the first eight bytes, the tag and the size field itself: 2444
        // − 8 = 2436.
        QCOMPARE(u32(4), quint32(wav.size() - 8));
        QCOMPARE(u32(24), 8000u);
        QCOMPARE(u32(40), quint32(2 * samples));
        // The pause is silent and the tone starts from silence.
        QCOMPARE(qFromLittleEndian<qint16>(wav.constData() + 44), qint16(0));
        // The last two bytes are the final sample of the pause.
        QCOMPARE(qFromLittleEndian<qint16>(wav.constData() + wav.size() - 2), qint16(0));
    }

private:
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    // Not owned here: the platform layer holds the opener, and init() sets this pointer anew each
    // time it installs another one.
    FakeUrlOpener* opener_ = nullptr;
};

// Starts a full QApplication, which the widgets and QApplication::font() need.
QTEST_MAIN(ComponentsTest)
#include "components_test.moc"
