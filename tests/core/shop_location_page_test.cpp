// The shop location page against a scripted server, as the owner uses it: the spinner until the
// places come (and for good when they fail), a typed city reopened, the pin taken (once at a
// time, dropped after the page closed, refused with the device's words), Save's refusal and the
// record it hands back through openShopLocation, going back with nothing, the map link; and its
// pictures in both languages, with and without a pin.
#include "core/shell/settings/shop_location_page.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/shell/navigator.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/device_position.h"
#include "core/ui/message_bar.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"
#include "support/stand_in.h"

using namespace zamo;
using test::FakeReply;

namespace {

// Drives a ShopLocationPage inside a real Navigator, with the server, the device's location source
// and the URL opener replaced by fakes. Every test starts from a fresh set built in init(), and
// opens the page either directly through pushPage() and openPage(), or through openShopLocation()
// when the value handed back to the caller matters. Since the places arrive after the page is
// pushed, tests that need the form wait until its city box exists. The raw pointers to the fakes
// let a test hold a position request, change the permission and count calls while the platform
// layer owns the objects.
QJsonObject place(const char* key, const char* en, const char* am) {
    return {{"key", key}, {"en", en}, {"am", am}};
}

// Only addis_ababa has an entry under "subcities"; adama has none at all. That gives the tests one
// city that shows the sub city list and one that falls back to the typed field.
QJsonObject placesJson() {
    return {{"cities", QJsonArray{place("addis_ababa", "Addis Ababa", "አዲስ አበባ"),
                                  place("adama", "Adama", "አዳማ")}},
            {"subcities", QJsonObject{{"addis_ababa", QJsonArray{place("bole", "Bole", "ቦሌ"),
                                                                 place("yeka", "Yeka", "የካ")}}}}};
}

// A missing host and a host without a bar both read as an empty string, so QTRY_COMPARE can keep
// polling this until the expected message appears.
QString barText(QWidget* widget) {
    MessageBarHost* host = MessageBarHost::existing(widget);
    return host && host->currentBar() ? host->currentBar()->text() : QString();
}

// Tells "not finished yet" apart from "finished with nothing": result is empty in both cases, and
// only done separates them.
struct Opening {
    bool done = false;
    std::optional<QJsonObject> result;
};

// The callers drop the returned task and go on while the coroutine waits for the page to close, so
// the outcome travels through `out`. That pointer must stay valid until then, which is why the
// tests pass the member opening_ and not a local.
QCoro::Task<> openAndKeep(QWidget* context, std::optional<QJsonObject> start, Opening* out) {
    out->result = co_await openShopLocation(context, std::move(start));
    out->done = true;
}

}  // namespace

class ShopLocationPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
        // With transitions off, the tests can take nav_->current() right after a push and compare
        // the depth after a pop without waiting for an animation.
        Navigator::setTransitionsEnabled(false);
    }
    void init() {
        // Set again before every test because pictures() switches the language and its last rows
        // leave it on Amharic, while the other tests compare English texts.
        setAppLanguage("en");
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        server_->on("GET", "/public/places", FakeReply::json(200, placesJson()));
        test::signInOwner(*server_, std::chrono::milliseconds(2000));
        auto fake = std::make_unique<FakeLocationSource>();
        // The raw pointer is taken before the move; afterwards the platform layer owns the fake,
        // and location_ is usable only until cleanup() replaces the source.
        location_ = fake.get();
        platform::setLocationSource(std::move(fake));
        auto opener = std::make_unique<FakeUrlOpener>();
        opener_ = opener.get();
        platform::setUrlOpener(std::move(opener));
        nav_ = std::make_unique<Navigator>();
        nav_->resize(480, 900);
        nav_->push(new test::StandIn("caller"));
        // isVisible() is true only when all parent widgets are shown too, so the visibility checks
        // below depend on the window being shown.
        nav_->show();
        opening_ = {};
    }
    void cleanup() {
        // The order matters: the pages go first, then a request still held is let go while its
        // source exists, and only then is the source replaced. Releasing after
        // setLocationSource(nullptr) would go through a pointer to an object already given up.
        nav_.reset();
        location_->release();
        platform::setLocationSource(nullptr);
        platform::setUrlOpener(nullptr);
    }

    void spinnerUntilThePlacesComeAndForGoodOnAFailure() {
        // Replaces the good reply registered in init(), before the page is pushed and asks for the
        // places.
        server_->on("GET", "/public/places",
                    FakeReply::json(500, QJsonObject{{"detail", "Places are down"}}));
        auto* page = pushPage();
        // Waiting for the message first means the spinner is checked after the failure has
        // arrived, not while the request is still running.
        QTRY_COMPARE(barText(page), QString("Places are down"));
        QVERIFY(page->findChild<BusySpinner*>()->isVisible());
        QVERIFY(!page->findChild<QComboBox*>("shopCity"));
    }

    void typedCityReopensAsOtherCityWithItsName() {
        auto* page = openPage(QJsonObject{{"city", "Debre Birhan"}, {"subcity", "Kebele 4"}});
        QComboBox* city = cityBox(page);
        // "Debre Birhan" matches no listed key, so the box stands on the "__other" entry, which
        // comes last after the listed cities, and the stored name moves to the text field.
        QCOMPARE(city->currentData().toString(), QString("__other"));
        QCOMPARE(city->itemText(0), QString("Addis Ababa"));
        QCOMPARE(city->itemText(city->count() - 1), QString("Other city"));
        auto* other = page->findChild<QLineEdit*>("shopOtherCity");
        QVERIFY(other->isVisible());
        QCOMPARE(other->text(), QString("Debre Birhan"));
        // No sub city list for a typed city: the typed sub city shows.
        QVERIFY(page->findChild<QLineEdit*>("shopSubcityText")->isVisible());
        QVERIFY(!page->findChild<QComboBox*>("shopSubcityList")->isVisible());
    }

    void pickingACityShowsItsSubcitiesAndClearsTheKey() {
        auto* page = openPage(QJsonObject{{"city", "addis_ababa"}, {"subcity", "yeka"}});
        QComboBox* city = cityBox(page);
        auto* subs = page->findChild<QComboBox*>("shopSubcityList");
        QVERIFY(subs->isVisible());
        QCOMPARE(subs->currentData().toString(), QString("yeka"));
        pick(city, "adama");
        // Adama has no sub city list, so "yeka" would be a key without meaning there; the form
        // must drop it, not merely hide the list.
        QVERIFY(!page->form().subcityKey);
        QVERIFY(page->findChild<QLineEdit*>("shopSubcityText")->isVisible());
        pick(city, "addis_ababa");
        // Going back to Addis Ababa does not bring "yeka" back: the list is shown again with
        // nothing selected, and only a new pick sets the key.
        QCOMPARE(subs->currentIndex(), -1);
        pick(subs, "bole");
        QCOMPARE(page->form().subcityKey.value_or(""), QString("bole"));
    }

    void pinIsTakenOnceAtATime() {
        auto* page = openPage();
        auto* locate = page->findChild<LocateButton*>("shopLocate");
        QCOMPARE(locate->accessibleName(), QString("Use my current location"));
        QVERIFY(!page->findChild<QPushButton*>("shopSeeOnMap")->isVisible());
        // Holding the fake's answer keeps the request open, so the state in between can be checked
        // before release() lets the position through.
        location_->hold = true;
        QTest::mouseClick(locate, Qt::LeftButton);
        QVERIFY(locate->isLocating());
        QVERIFY(!locate->isEnabled());
        // Called directly because the disabled button would swallow a click; this shows that the
        // page itself ignores a second request, not just its button.
        page->useDeviceLocation();  // a second request while one runs asks nothing
        QCOMPARE(location_->positionRequests, 1);
        location_->release();
        QTRY_VERIFY(!locate->isLocating());
        QVERIFY(locate->isEnabled());
        // Six decimals are kept. The comparison is strict enough that an unrounded 9.0123456789
        // would fail, and the 0 used for a missing pin fails as well.
        QCOMPARE(page->form().lat.value_or(0), 9.012346);
        QCOMPARE(page->findChild<QLabel*>("shopPinLine")->text(),
                 QString("GPS location added (±13 m)"));
        QCOMPARE(locate->accessibleName(), QString("Update GPS location"));
        auto* map = page->findChild<QPushButton*>("shopSeeOnMap");
        QVERIFY(map->isVisible());
        QTest::mouseClick(map, Qt::LeftButton);
        QCOMPARE(opener_->opened.size(), 1);
        // The link must carry the same rounded numbers as the form, latitude first, joined by a
        // comma.
        QCOMPARE(QUrlQuery(opener_->opened[0]).queryItemValue("query"),
                 QString("9.012346,38.761235"));
    }

    void refusedLocationSaysWhyAndKeepsThePin() {
        auto* page = openPage(QJsonObject{{"lat", 9.5}, {"lng", 38.5}, {"accuracy", 4}});
        // Set after the page is open but before the click, since the permission matters only when
        // a position is requested.
        location_->granted = LocationPermission::DeniedForever;
        QTest::mouseClick(page->findChild<QPushButton*>("shopLocate"), Qt::LeftButton);
        QTRY_COMPARE(barText(page), QString("My Zamo needs permission to use your location."));
        // The earlier pin of 9.5 must survive the refusal, and the button must be enabled again so
        // that the owner can retry.
        QCOMPARE(page->form().lat.value_or(0), 9.5);
        QVERIFY(page->findChild<QPushButton*>("shopLocate")->isEnabled());
    }

    void positionAfterThePageClosedIsDropped() {
        openAndKeep(nav_->current(), std::nullopt, &opening_);
        auto* page = currentPage();
        QTRY_VERIFY(page->findChild<QComboBox*>("shopCity"));
        location_->hold = true;
        QTest::mouseClick(page->findChild<QPushButton*>("shopLocate"), Qt::LeftButton);
        // Leaves the page while its request is still held. The wait for done then lets the close
        // run to its end before the position is released.
        nav_->pop();
        QTRY_VERIFY(opening_.done);
        location_->release();  // must not touch the deleted page
        QVERIFY(!opening_.result);
    }

    void saveRefusesWithoutLandmarkOrPinThenHandsTheRecordBack() {
        openAndKeep(nav_->current(), QJsonObject{{"city", "addis_ababa"}}, &opening_);
        auto* page = currentPage();
        QTRY_VERIFY(page->findChild<QComboBox*>("shopCity"));
        auto* landmark = page->findChild<QLineEdit*>("shopLandmark");
        // Three spaces count as no landmark, so the first Save is refused although the field is
        // not empty. The later keyClicks add to them, giving "   Edna Mall", which comes back
        // trimmed as "Edna Mall".
        QTest::keyClicks(landmark, "   ");
        QTest::keyClicks(page->findChild<QLineEdit*>("shopArea"), " Megenagna ");
        QTest::mouseClick(page->findChild<QPushButton*>("shopLocationSave"), Qt::LeftButton);
        QCOMPARE(barText(page), QString("Add a landmark near the shop, or the GPS location."));
        // A refused Save must leave the page open and the caller still waiting; the same page is
        // then corrected and saved.
        QVERIFY(!opening_.done);
        QTest::keyClicks(landmark, "Edna Mall");
        QTest::keyClicks(page->findChild<QLineEdit*>("shopWoreda"), "08");
        QTest::mouseClick(page->findChild<QPushButton*>("shopLocationSave"), Qt::LeftButton);
        QTRY_VERIFY(opening_.done);
        QVERIFY(opening_.result);
        const QJsonObject out = *opening_.result;
        // The record has the same nine keys whether or not they were filled in: the sub city
        // nobody chose reads as empty text, and the missing pin as null.
        QCOMPARE(out.keys().size(), 9);
        QCOMPARE(out["city"].toString(), QString("addis_ababa"));
        QCOMPARE(out["subcity"].toString(), QString());
        QCOMPARE(out["area"].toString(), QString("Megenagna"));
        QCOMPARE(out["landmark"].toString(), QString("Edna Mall"));
        QCOMPARE(out["woreda"].toString(), QString("08"));
        QVERIFY(out["lat"].isNull());
        QCOMPARE(nav_->depth(), 1);
    }

    void backGivesNothing() {
        openAndKeep(nav_->current(), std::nullopt, &opening_);
        auto* page = currentPage();
        QTRY_VERIFY(page->findChild<QComboBox*>("shopCity"));
        QTest::mouseClick(page->findChild<QAbstractButton*>("sectionBack"), Qt::LeftButton);
        QTRY_VERIFY(opening_.done);
        // Going back gives an empty optional, not an empty record, so the caller can tell "nothing
        // changed" from a saved form.
        QVERIFY(!opening_.result);
    }

    void pictures_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("pin");
        // Two languages times two pin states give four rows, named like "nopin-en" and "pin-am".
        for (const char* language : {"en", "am"})
            for (bool pin : {false, true})
                QTest::newRow(qPrintable(QString("%1-%2").arg(pin ? "pin" : "nopin", language)))
                    << language << pin;
    }
    void pictures() {
        QFETCH(QString, language);
        QFETCH(bool, pin);
        // Must come before openPage(), because init() has just set English and the page should be
        // built in the row's language.
        setAppLanguage(language);
        QJsonObject start{{"city", "addis_ababa"}, {"subcity", "bole"}, {"area", "Megenagna"}};
        if (pin) {
            start["lat"] = 9.02;
            start["lng"] = 38.8;
            start["accuracy"] = 12.6;
        }
        openPage(start);
        QCoreApplication::processEvents();  // the layout requests of the built form
        test::saveShot(nav_.get(),
                       QStringLiteral("shop-location-%1-%2").arg(pin ? "pin" : "nopin", language),
                       {"Megenagna"});
    }

private:
    ShopLocationPage* currentPage() { return qobject_cast<ShopLocationPage*>(nav_->current()); }
    ShopLocationPage* pushPage(std::optional<QJsonObject> start = std::nullopt) {
        auto* page = new ShopLocationPage(std::move(start));
        nav_->push(page, "shopLocation");
        return page;
    }
    // Pushed, and its places in.
    ShopLocationPage* openPage(std::optional<QJsonObject> start = std::nullopt) {
        ShopLocationPage* page = pushPage(std::move(start));
        // The city box is the sign that the places are in, since the page has none before that. A
        // timeout only prints a warning, and the page is returned all the same.
        if (!QTest::qWaitFor([&] { return page->findChild<QComboBox*>("shopCity") != nullptr; }))
            qWarning("the places did not come");
        return page;
    }
    QComboBox* cityBox(ShopLocationPage* page) { return page->findChild<QComboBox*>("shopCity"); }
    void pick(QComboBox* box, const QString& key) {
        const int index = box->findData(key);
        // setCurrentIndex() does not emit activated(), the signal Qt sends when a user chooses an
        // entry, so it is emitted by hand to imitate a real pick.
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<Navigator> nav_;
    FakeLocationSource* location_ = nullptr;
    FakeUrlOpener* opener_ = nullptr;
    // Qt Test runs all test functions on one object, so init() has to empty this again or a
    // finished opening would make the next test's wait on done pass at once.
    Opening opening_;
};

QTEST_MAIN(ShopLocationPageTest)
#include "shop_location_page_test.moc"
