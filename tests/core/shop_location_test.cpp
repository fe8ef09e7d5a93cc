// The shop location's rules without widgets: how a stored record is read, how the places move an
// unlisted city into "Other city", what Save refuses and returns; the one position routine with
// its checks, messages and limit; the map link.
#include "core/settings/shop_location.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "support/wait.h"

using namespace zamo;

namespace {

// Works on ShopLocationForm and readDevicePosition() directly, with no page around them. A stored
// record goes through ShopLocation::fromJson() into the form, applyPlaces() then matches it
// against the known cities, edits follow, and saveProblem() and result() show what would be
// refused or saved. The order counts, because a city can be told apart as listed or typed only
// once the places are applied. The position tests install a fake source whose settings decide how
// the routine ends, and read its counters afterwards.
QJsonObject place(const char* key, const char* en, const char* am) {
    return {{"key", key}, {"en", en}, {"am", am}};
}

// Addis Ababa with two sub cities, Adama without a list.
Places addisAndAdama() {
    // Adama has an empty array here, not a missing entry; cityHasSubcityList() must still answer
    // false for it.
    return Places::fromJson(
        {{"cities", QJsonArray{place("addis_ababa", "Addis Ababa", "አዲስ አበባ"),
                               place("adama", "Adama", "አዳማ")}},
         {"subcities", QJsonObject{{"addis_ababa", QJsonArray{place("bole", "Bole", "ቦሌ"),
                                                              place("yeka", "Yeka", "የካ")}},
                                   {"adama", QJsonArray{}}}}});
}

// The platform layer owns the fake and the caller gets a plain pointer, valid until another source
// is set. Each call installs a new object, so the request counters of an earlier row cannot leak
// into the next.
FakeLocationSource* installFakeLocation() {
    auto fake = std::make_unique<FakeLocationSource>();
    FakeLocationSource* raw = fake.get();
    platform::setLocationSource(std::move(fake));
    return raw;
}

}  // namespace

// The location source is global and stays installed after a test, so a test that depends on it
// sets its own first.
class ShopLocationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setAppLanguage(QStringLiteral("en")); }

    // Each row gives a stored record and the four form fields expected after the places are
    // applied. The "-" stands for an absent key, so a key that is present but empty shows as ""
    // and fails.
    void readingStoredRecords_data() {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QString>("cityKey");
        QTest::addColumn<QString>("otherCity");
        QTest::addColumn<QString>("subcityKey");  // "-": none
        QTest::addColumn<QString>("typedSubcity");
        QTest::newRow("nothing stored starts on addis_ababa") << QJsonObject{} << "addis_ababa"
                                                              << ""
                                                              << "-"
                                                              << "";
        // The stored sub city fills both fields: "bole" is the chosen key and also the prefilled
        // typed text, which is used if the owner moves to a city without a list.
        QTest::newRow("a listed city and sub city")
            << QJsonObject{{"city", "addis_ababa"}, {"subcity", "bole"}} << "addis_ababa"
            << ""
            << "bole"
            << "bole";
        QTest::newRow("a typed city reopens as Other city")
            << QJsonObject{{"city", "Debre Birhan"}} << "__other"
            << "Debre Birhan"
            << "-"
            << "";
        QTest::newRow("an empty sub city is no key")
            << QJsonObject{{"city", "adama"}, {"subcity", ""}} << "adama"
            << ""
            << "-"
            << "";
        // The stored value is not checked against a list, so the free text "Kebele 04" lands in
        // the key as well as in the typed field.
        QTest::newRow("a typed sub city of a city without a list")
            << QJsonObject{{"city", "adama"}, {"subcity", "Kebele 04"}} << "adama"
            << ""
            << "Kebele 04"
            << "Kebele 04";
    }
    void readingStoredRecords() {
        QFETCH(QJsonObject, stored);
        QFETCH(QString, cityKey);
        QFETCH(QString, otherCity);
        QFETCH(QString, subcityKey);
        QFETCH(QString, typedSubcity);
        // The record is read before the places are known, as on the page, where they arrive later;
        // applyPlaces() then does the sorting into listed or typed.
        ShopLocationForm form(ShopLocation::fromJson(stored));
        form.applyPlaces(addisAndAdama());
        QCOMPARE(form.cityKey, cityKey);
        QCOMPARE(form.otherCity, otherCity);
        QCOMPARE(form.subcityKey.value_or("-"), subcityKey);
        QCOMPARE(form.typedSubcity, typedSubcity);
    }

    void newLocationWithoutAddisInThePlacesIsTyped() {
        ShopLocationForm form;
        form.applyPlaces(
            Places::fromJson({{"cities", QJsonArray{place("adama", "Adama", "አዳማ")}}}));
        // A new form starts on addis_ababa. When the places lack that key it is treated like any
        // unlisted city: the box goes to "__other", the key becomes the typed name, and result()
        // still returns "addis_ababa", so nothing is lost.
        QCOMPARE(form.cityKey, QString("__other"));
        QCOMPARE(form.otherCity, QString("addis_ababa"));
        QCOMPARE(form.result()["city"].toString(), QString("addis_ababa"));
    }

    void typedCitySavedUnchangedReturnsItsName() {
        // The landmark is there only to satisfy saveProblem(). The spaces around the city and the
        // woreda show that values are trimmed on the way out.
        ShopLocationForm form(ShopLocation::fromJson(
            {{"city", "  Debre Birhan "}, {"landmark", "Mall"}, {"woreda", " 3 "}}));
        form.applyPlaces(addisAndAdama());
        QVERIFY(!form.saveProblem());
        const QJsonObject out = form.result();
        // The marker "__other" belongs to the form alone; the saved record must hold the typed
        // name instead.
        QCOMPARE(out["city"].toString(), QString("Debre Birhan"));
        QCOMPARE(out["woreda"].toString(), QString("3"));
    }

    void unknownSubcityKeyIsKeptWhenNothingIsPicked() {
        ShopLocationForm form(
            ShopLocation::fromJson({{"city", "addis_ababa"}, {"subcity", "old_subcity"}}));
        form.applyPlaces(addisAndAdama());
        QVERIFY(form.cityHasSubcityList());
        // "old_subcity" is not among Bole and Yeka, so the list cannot show it. Saving without a
        // pick must still return it, or opening and saving an old record would erase its sub city.
        QCOMPARE(form.result()["subcity"].toString(), QString("old_subcity"));
    }

    void switchingTheCityClearsTheSubcityKey() {
        ShopLocationForm form(
            ShopLocation::fromJson({{"city", "addis_ababa"}, {"subcity", "bole"}}));
        form.applyPlaces(addisAndAdama());
        form.area = "Megenagna";
        // Only the sub city key depends on the city. The area typed before the switch has to stay.
        form.pickCity("adama");
        QVERIFY(!form.subcityKey);
        QVERIFY(!form.cityHasSubcityList());
        // Adama has no list: the typed sub city, prefilled from the start record, is returned.
        QCOMPARE(form.result()["subcity"].toString(), QString("bole"));
        QCOMPARE(form.area, QString("Megenagna"));
        form.pickCity("addis_ababa");
        // Back in a city with a list, the typed text no longer counts: the key was cleared by the
        // switch and nothing new is picked, so the sub city is empty and not "bole".
        QCOMPARE(form.result()["subcity"].toString(), QString());
        form.pickCity("");
        // An empty key, as a box with no selection would give, is ignored and the current city
        // stays.
        QCOMPARE(form.cityKey, QString("addis_ababa"));
    }

    // Either a landmark or a pin is enough on its own. Spaces alone do not count as a landmark.
    void saveNeedsALandmarkOrAPin_data() {
        QTest::addColumn<QString>("landmark");
        QTest::addColumn<bool>("pin");
        QTest::addColumn<bool>("refused");
        QTest::newRow("only spaces, no pin") << "   " << false << true;
        QTest::newRow("a landmark") << "Edna Mall" << false << false;
        QTest::newRow("a pin, no landmark") << "" << true << false;
    }
    void saveNeedsALandmarkOrAPin() {
        QFETCH(QString, landmark);
        QFETCH(bool, pin);
        QFETCH(bool, refused);
        ShopLocationForm form;
        form.applyPlaces(addisAndAdama());
        form.landmark = landmark;
        // The three numbers are latitude, longitude and accuracy in metres.
        if (pin) form.setPin({9.01, 38.76, 5.0});
        QCOMPARE(form.saveProblem().has_value(), refused);
        // The message is read only when a refusal is expected, because dereferencing the empty
        // optional of an accepted form is undefined.
        if (refused)
            QCOMPARE(*form.saveProblem(),
                     QString("Add a landmark near the shop, or the GPS location."));
    }

    void resultHasNineKeysWithNullsWithoutAPin() {
        ShopLocationForm form;
        form.applyPlaces(addisAndAdama());
        QJsonObject out = form.result();
        QCOMPARE(out.keys().size(), 9);
        // Without a pin the three keys are present and null, not left out, and not 0, which would
        // be a real coordinate.
        for (const char* key : {"lat", "lng", "accuracy"}) QVERIFY(out[key].isNull());
        // The text fields are the opposite: left empty they are still strings, never null. Passing
        // the key to QVERIFY2 names the field that failed.
        for (const char* key : {"city", "subcity", "woreda", "area", "landmark", "details"})
            QVERIFY2(out[key].isString(), key);
        // Coordinates are rounded to six decimals, so 38.7612345678 becomes 38.761235, while the
        // accuracy keeps its 12.6 and is rounded only for display.
        form.setPin({9.0123456789, 38.7612345678, 12.6});
        out = form.result();
        QCOMPARE(out.keys().size(), 9);
        QCOMPARE(out["lat"].toDouble(), 9.012346);
        QCOMPARE(out["lng"].toDouble(), 38.761235);
        QCOMPARE(out["accuracy"].toDouble(), 12.6);
    }

    void storedPinNumbersMayBeWholeAndStayAbsentWhenMissing() {
        // The latitude is written as the whole number 9 to check that it reads as 9.0. The
        // fallback of -1 in the checks makes a dropped value fail.
        const ShopLocation l = ShopLocation::fromJson({{"lat", 9}, {"lng", 38.5}});
        QCOMPARE(l.lat.value_or(-1), 9.0);
        QCOMPARE(l.lng.value_or(-1), 38.5);
        QVERIFY(!l.accuracy);
    }

    void pinLineRoundsTheAccuracy() {
        // 12.6 shows as 13, so the number is rounded and not cut off. A pin without a stored
        // accuracy shows 0.
        QCOMPARE(pinAddedLine(12.6), QString("GPS location added (±13 m)"));
        QCOMPARE(pinAddedLine(std::nullopt), QString("GPS location added (±0 m)"));
    }

    void mapLinkSearchesThePin() {
        const QUrl url = mapSearchUrl(9.012346, 38.7);
        QCOMPARE(url.scheme(), QString("https"));
        QCOMPARE(url.path(), QString("/maps/search/"));
        const QUrlQuery q(url);
        QCOMPARE(q.queryItemValue("api"), QString("1"));
        // Numbers are written without padding: 38.7 stays "38.7" and does not become "38.700000".
        QCOMPARE(q.queryItemValue("query"), QString("9.012346,38.7"));
    }

    // The enums travel through the table as int and are cast back in the test. "granted" is the
    // permission at the start, "afterRequest" the one the fake reports once asked, and "requests"
    // how often the owner may be asked.
    void positionRoutine_data() {
        QTest::addColumn<bool>("service");
        QTest::addColumn<int>("granted");
        QTest::addColumn<int>("afterRequest");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");  // empty: a position
        QTest::addColumn<int>("requests");
        using P = LocationPermission;
        using O = FakeLocationSource::Outcome;
        QTest::newRow("a position")
            << true << int(P::Granted) << int(P::Granted) << int(O::Position) << "" << 0;
        QTest::newRow("service off")
            << false << int(P::Granted) << int(P::Granted) << int(O::Position)
            << "Turn on Location on this phone, then try again." << 0;
        QTest::newRow("refused, then given")
            << true << int(P::Denied) << int(P::Granted) << int(O::Position) << "" << 1;
        // One refusal ends the attempt: the routine asks once and does not ask again in the same
        // call.
        QTest::newRow("refused twice")
            << true << int(P::Denied) << int(P::Denied) << int(O::Position)
            << "My Zamo needs permission to use your location." << 1;
        // afterRequest is Granted on purpose. Had the routine asked, it would have obtained a
        // position, so both the message and the count of 0 would fail.
        QTest::newRow("refused for good is not asked again")
            << true << int(P::DeniedForever) << int(P::Granted) << int(O::Position)
            << "My Zamo needs permission to use your location." << 0;
        QTest::newRow("time-out") << true << int(P::Granted) << int(P::Granted) << int(O::TimeOut)
                                  << "No position came within 25 seconds. Try again." << 0;
        QTest::newRow("device error")
            << true << int(P::Granted) << int(P::Granted) << int(O::DeviceError)
            << "The location could not be read. Try again." << 0;
    }
    void positionRoutine() {
        QFETCH(bool, service);
        QFETCH(int, granted);
        QFETCH(int, afterRequest);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        QFETCH(int, requests);
        FakeLocationSource* fake = installFakeLocation();
        fake->service = service;
        fake->granted = LocationPermission(granted);
        fake->afterRequest = LocationPermission(afterRequest);
        fake->outcome = FakeLocationSource::Outcome(outcome);
        QString thrown;
        std::optional<DevicePosition> got;
        // Failures arrive as a LocationError and not as an empty result. On success `thrown` stays
        // empty, which matches the empty message of the rows that expect a position.
        try {
            got = test::wait(readDevicePosition());
        } catch (const LocationError& e) {
            thrown = e.message();
        }
        QCOMPARE(thrown, message);
        QCOMPARE(fake->permissionRequests, requests);
        if (message.isEmpty()) {
            QVERIFY(got);
            QCOMPARE(got->latitude, fake->position.latitude);
        }
        // Rows that stop at the service or the permission never reach the position request, so
        // there is no limit to check. In the others it must agree with the 25 seconds named in the
        // time-out message.
        if (fake->positionRequests > 0)
            QCOMPARE(fake->askedLimit, std::chrono::milliseconds(std::chrono::seconds(25)));
    }

    void withoutASourceTheServiceIsOff() {
        // Also removes the fake left by the rows before, which would otherwise answer here.
        platform::setLocationSource(nullptr);  // the default: no facility on this machine
        try {
            test::wait(readDevicePosition());
            QFAIL("a position came from no source");
        } catch (const LocationError& e) {
            // Having no source gives the same message as a switched-off service, so callers need
            // no separate case for it.
            QCOMPARE(e.message(), QString("Turn on Location on this phone, then try again."));
        }
    }
};

// Runs on a QCoreApplication, which is enough because nothing here creates a widget.
QTEST_GUILESS_MAIN(ShopLocationTest)
#include "shop_location_test.moc"
