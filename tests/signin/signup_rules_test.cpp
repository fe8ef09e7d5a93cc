// The sign-up wizard's rules without its screen: Next's checks in their order, the place's
// record and check, the prices of the item rows, and which accounts a save still sends.
#include "signin/signup/signup_rules.h"

#include <QJsonArray>
#include <QTest>

#include "core/i18n/translate.h"

using namespace zamo;

namespace {

// Details that pass every check for a new owner.
SignupDetails goodDetails() {
    SignupDetails d;
    d.businessName = "Abebe Barbershop";
    d.tin = "0012345678";
    d.ownerName = "Abebe Kebede";
    d.phone = "0911 22 33 44";
    d.password = "selam1999";
    // An https address, because the checks refuse plain http to another computer.
    d.serverAddress = "https://api.example.com";
    // The area is the only part of the place filled in, so a row with "area=" leaves no area,
    // landmark or pin.
    d.location.area = "Megenagna";
    return d;
}

}  // namespace

class SignupRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected texts below are the English ones, so the language is fixed before the first row
    // runs.
    void initTestCase() { setAppLanguage("en"); }

    // A change is a list of key=value parts split by semicolons, applied to goodDetails(). For
    // example "business= ;tin=" sets the business name to one space and empties the TIN, and the
    // expected message shows which check comes first.
    void nextChecksInOrder_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("message");  // empty: goes on
        const QString tin = "Enter your TIN: the 10-digit taxpayer number on your trade licence";
        QTest::newRow("all good") << "" << false << "";
        QTest::newRow("no owner name")
            << "owner=" << false << "Enter the business name and your name";
        QTest::newRow("name first, before the TIN")
            << "business= ;tin=" << false << "Enter the business name and your name";
        // Ten characters but nine digits: the dash must not count towards the length.
        QTest::newRow("ten characters with a dash") << "tin=00123-5678" << false << tin;
        QTest::newRow("empty TIN of a new owner") << "tin=" << false << tin;
        // The TIN may be left out when adding a business, but one that is typed must still have
        // ten digits, as the next row shows.
        QTest::newRow("empty TIN when adding") << "tin=" << true << "";
        QTest::newRow("a short TIN when adding") << "tin=12345" << true << tin;
        QTest::newRow("plus and eight digits")
            << "phone=+12345678" << false << "Enter a valid phone number";
        // Without its spaces this is 0911223344, ten digits.
        QTest::newRow("ten digits with spaces") << "phone=09 11 22 33 44" << false << "";
        QTest::newRow("password rule")
            << "password=short1" << false << "The password needs at least 8 characters";
        QTest::newRow("an address a password must not go to")
            << "server=http://example.com" << false
            << "Use a server address that starts with https://. Only a server on this computer may use http://.";
        // The area from goodDetails() is still there, so this shows that an area does not make up
        // for the missing city name.
        QTest::newRow("other city without a name, an area typed")
            << "city=__other" << false << "Which city?";
        QTest::newRow("no area, landmark or pin")
            << "area=" << false << "Write the area or a landmark near your business";
        // The first part empties the area and the second, a key without a value, sets a pin, which
        // is enough for the place.
        QTest::newRow("a pin alone") << "area=;pin" << false << "";
        // Each of the four values would stop a new owner; none is looked at when adding.
        QTest::newRow("adding skips phone and password")
            << "owner=;phone=1;password=x;server=nonsense" << true << "";
    }
    void nextChecksInOrder() {
        QFETCH(QString, change);
        QFETCH(bool, adding);
        QFETCH(QString, message);
        SignupDetails d = goodDetails();
        // Skipping empty parts makes the empty change of the first row leave the details as they
        // are.
        for (const QString& part : change.split(';', Qt::SkipEmptyParts)) {
            // The value runs from the first equals sign to the end, so it may hold further ones; a
            // part without one, such as "pin", gets an empty value. A key that matches no line
            // below changes nothing and gives no error.
            const QString key = part.section('=', 0, 0), value = part.section('=', 1);
            if (key == "owner") d.ownerName = value;
            if (key == "business") d.businessName = value;
            if (key == "tin") d.tin = value;
            if (key == "phone") d.phone = value;
            if (key == "password") d.password = value;
            if (key == "server") d.serverAddress = value;
            if (key == "city") d.location.city = value;
            if (key == "area") d.location.area = value;
            if (key == "pin") d.location.setPin({9.0, 38.7, 10.0});
        }
        // No problem comes back as an empty optional, which is turned into an empty text to match
        // the rows that go on.
        QCOMPARE(detailsProblem(d, adding).value_or(QString()), message);
    }

    void locationRecord_data() {
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("subcityKey");  // "-": none
        QTest::addColumn<QString>("typedSubcity");
        QTest::addColumn<QString>("area");
        QTest::addColumn<bool>("pin");
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("problem");
        // The chosen sub city wins over the typed one, and the area loses the spaces around it.
        QTest::newRow("a listed city and sub city")
            << "addis_ababa"
            << "bole"
            << "typed"
            << " CMC " << false
            << QJsonObject{{"city", "addis_ababa"}, {"subcity", "bole"}, {"area", "CMC"}} << "";
        QTest::newRow("a typed sub city of only spaces is left out")
            << "adama"
            << "-"
            << "   "
            << "Kebele" << false << QJsonObject{{"city", "adama"}, {"area", "Kebele"}} << "";
        // Coordinates are rounded to six decimals: 9.0123456789 becomes 9.012346 and 38.7612345678
        // becomes 38.761235. The empty area leaves no key in the record.
        QTest::newRow("only a pin") << "addis_ababa"
                                    << "-"
                                    << ""
                                    << "" << true
                                    << QJsonObject{{"city", "addis_ababa"},
                                                   {"lat", 9.012346},
                                                   {"lng", 38.761235},
                                                   {"accuracy", 12.6}}
                                    << "";
        // An area of only spaces counts as none. The record is still built, with the city alone;
        // refusing it is left to the separate check.
        QTest::newRow("nothing") << "addis_ababa"
                                 << "-"
                                 << ""
                                 << "  " << false << QJsonObject{{"city", "addis_ababa"}}
                                 << "Write the area or a landmark near your business";
        // The typed city name, trimmed, takes the place of the "__other" key in the record.
        QTest::newRow("other city typed")
            << "__other"
            << "-"
            << ""
            << "Piassa" << false << QJsonObject{{"city", "Debre Birhan"}, {"area", "Piassa"}} << "";
    }
    void locationRecord() {
        QFETCH(QString, city);
        QFETCH(QString, subcityKey);
        QFETCH(QString, typedSubcity);
        QFETCH(QString, area);
        QFETCH(bool, pin);
        QFETCH(QJsonObject, record);
        QFETCH(QString, problem);
        SignupLocationValue v;
        v.city = city;
        // For "-" the key is left unset, which is not the same as setting it to an empty text.
        if (subcityKey != "-") v.subcityKey = subcityKey;
        v.typedSubcity = typedSubcity;
        v.area = area;
        if (city == "__other") v.otherCity = " Debre Birhan ";
        // More digits than the record keeps, so that the rounding shows.
        if (pin) v.setPin({9.0123456789, 38.7612345678, 12.6});
        // Whole objects are compared, so a key too many fails as much as a missing one.
        QCOMPARE(signupLocationJson(v), record);
        QCOMPARE(signupLocationProblem(v).value_or(QString()), problem);
    }

    void removingThePinClearsIt() {
        SignupLocationValue v;
        v.setPin({9.0, 38.0, 3.0});
        v.removePin();
        // The three belong to one pin; one left behind would describe a place the owner has
        // removed.
        QVERIFY(!v.lat && !v.lng && !v.accuracy);
    }

    void rowPrices_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("santim");  // -1: refused, 0: not sent
        // The comma only groups thousands: 1250.50 times 100 gives 125050 santim.
        QTest::newRow("comma and point") << "1,250.50" << true << "Haircut" << qint64(125050);
        QTest::newRow("whole") << "150" << true << "Haircut" << qint64(15000);
        // 0.005 times 100 is 0.5 santim, which rounds up to 1 and so is still a price above zero.
        QTest::newRow("halves away from zero") << "0.005" << true << "Gum" << qint64(1);
        QTest::newRow("zero") << "0" << true << "Haircut" << qint64(-1);
        QTest::newRow("negative") << "-5" << true << "Haircut" << qint64(-1);
        QTest::newRow("not a number") << "abc" << true << "Haircut" << qint64(-1);
        // The price is good here, so the refusal comes from the blank name alone.
        QTest::newRow("ticked without a name") << "10" << true << "  " << qint64(-1);
        // An unticked row is not checked at all, so its empty name and price do not hold up the
        // others.
        QTest::newRow("unticked empty row") << "" << false << "" << qint64(0);
    }
    void rowPrices() {
        QFETCH(QString, price);
        QFETCH(bool, ticked);
        QFETCH(QString, name);
        QFETCH(qint64, santim);
        const QList<SignupItemRow> rows{{name, price, QString("Hair"), ticked}};
        const auto services = servicesOf(rows);
        // servicesOf() has two ways to give nothing: no value when a ticked row is refused, and an
        // empty list when no row is ticked. The two must stay apart, since only the first stops
        // the owner.
        if (santim < 0) {
            QVERIFY(!services);
            return;
        }
        // Checked before the list is read, because an empty optional must not be dereferenced.
        QVERIFY(services);
        if (santim == 0) {
            QVERIFY(services->isEmpty());
            return;
        }
        QCOMPARE(services->size(), 1);
        QCOMPARE((*services)[0]["price_santim"].toInteger(), santim);
        QCOMPARE((*services)[0]["name"].toString(), name.trimmed());
        QCOMPARE((*services)[0]["category"].toString(), QString("Hair"));
    }

    void readyListRowsAndGroups() {
        // The entries differ on purpose: both languages, one switched off by "selected", one with
        // a zero price and a null category, and one that shares its category with the first but
        // does not follow it.
        const QJsonArray entries{
            QJsonObject{{"name_en", "Haircut"},
                        {"name_am", "ቁርጥ"},
                        {"price_santim", 15000},
                        {"category_en", "Hair"},
                        {"category_am", "ፀጉር"}},
            QJsonObject{{"name_en", "Shave"},
                        {"price_santim", 12550},
                        {"category_en", "Beard"},
                        {"selected", false}},
            QJsonObject{
                {"name_en", "Gift card"}, {"price_santim", 0}, {"category_en", QJsonValue()}},
            QJsonObject{{"name_en", "Wash"}, {"price_santim", 5000}, {"category_en", "Hair"}}};
        QList<SignupItemRow> rows = readyItemRows(entries);
        QCOMPARE(rows.size(), 4);
        // Prices become text for the field: 15000 santim shows as 150, 12550 as 125.50 with both
        // decimals, and 0 as an empty field.
        QCOMPARE(rows[0].price, QString("150"));
        QCOMPARE(rows[1].price, QString("125.50"));
        QCOMPARE(rows[2].price, QString());
        // An entry without "selected" starts ticked; only an explicit false unticks it.
        QVERIFY(rows[0].ticked && !rows[1].ticked);
        QVERIFY(!rows[2].category);
        rows << SignupItemRow{};  // added by hand: joins the group without a heading
        // Groups hold row indexes, not copies. They come in the order their category first
        // appears, so Hair gathers rows 0 and 3 although Beard stands between them.
        const QList<SignupRowGroup> groups = groupItemRows(rows);
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups[0].category.value_or(""), QString("Hair"));
        QCOMPARE(groups[0].rows, (QList<int>{0, 3}));
        QCOMPARE(groups[1].category.value_or(""), QString("Beard"));
        QVERIFY(!groups[2].category);
        QCOMPARE(groups[2].rows, (QList<int>{2, 4}));
        // Rows 0, 2, 3 and the one added by hand: a new row starts ticked.
        QCOMPARE(tickedCount(rows), 4);
        // The language is read when the rows are built, so the same entries give the Amharic name
        // now. It applies to the whole process and must be set back for the tests that follow.
        setAppLanguage("am");
        QCOMPARE(readyItemRows(entries)[0].name, QString("ቁርጥ"));
        setAppLanguage("en");
    }

    void accounts_data() {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<bool>("telebirr");
        QTest::addColumn<bool>("cbe");
        QTest::addColumn<bool>("otherName");
        QTest::addColumn<QString>("telebirrPhone");
        QTest::addColumn<QString>("problem");
        QTest::newRow("neither") << "Abebe Kebede" << false << false << false << ""
                                 << "Tick Telebirr, CBE or both";
        QTest::newRow("one word, only CBE") << "Abebe" << false << true << false << ""
                                            << "Write the full name exactly as on the receipts";
        // The main holder name is checked even when CBE has a holder of its own and Telebirr is
        // not ticked.
        QTest::newRow("one word, CBE in another name")
            << "Abebe" << false << true << true << ""
            << "Write the full name exactly as on the receipts";
        // Runs of spaces do not matter; what counts is that there are two words.
        QTest::newRow("two words, several spaces")
            << "Abebe    Kebede" << true << false << false << "0911223344"
            << "";
        QTest::newRow("plus and twelve digits")
            << "Abebe Kebede" << true << false << false << "+251 911 223 344"
            << "";
        // Eight digits are too few for a Telebirr phone; the same message covers the CBE number.
        QTest::newRow("short Telebirr") << "Abebe Kebede" << true << false << false << "09112233"
                                        << "Check the Telebirr phone and the CBE account number";
    }
    void accounts() {
        QFETCH(QString, holder);
        QFETCH(bool, telebirr);
        QFETCH(bool, cbe);
        QFETCH(bool, otherName);
        QFETCH(QString, telebirrPhone);
        QFETCH(QString, problem);
        AccountsForm f;
        f.holder = holder;
        f.telebirr = telebirr;
        f.cbe = cbe;
        f.cbeOtherName = otherName;
        // This name and the CBE number below are good in every row, so a problem can only come
        // from the columns.
        f.cbeHolder = "Almaz Bekele";
        f.telebirrPhone = telebirrPhone;
        f.cbeNumber = "1000123456789";
        QCOMPARE(accountsProblem(f).value_or(QString()), problem);
    }

    void telebirrSavedThenOnlyCbeIsSentAgain() {
        // The telebirr flag is not set here, yet a Telebirr body is expected: the form starts with
        // it ticked.
        AccountsForm f;
        f.holder = " Abebe Kebede ";
        f.telebirrPhone = "0911 223 344";
        f.cbe = true;
        f.cbeOtherName = true;
        f.cbeHolder = "Almaz Bekele";
        f.cbeNumber = "1000-1234-56789";
        // The second argument lists the accounts already created; it is empty on the first press,
        // so both are sent.
        QList<QJsonObject> bodies = accountBodies(f, {});
        QCOMPARE(bodies.size(), 2);
        QCOMPARE(bodies[0], (QJsonObject{{"provider", "telebirr"},
                                         {"holder_name", "Abebe Kebede"},
                                         {"number", "0911223344"}}));
        // With cbeOtherName set, the CBE body carries cbeHolder and not the main holder. The
        // dashes are dropped from the number, as the spaces are from the phone.
        QCOMPARE(bodies[1], (QJsonObject{{"provider", "cbe"},
                                         {"holder_name", "Almaz Bekele"},
                                         {"number", "1000123456789"}}));
        // Telebirr was saved, the CBE post refused: a second press sends only CBE.
        bodies = accountBodies(f, {QJsonObject{{"provider", "telebirr"}, {"last4", "3344"}}});
        QCOMPARE(bodies.size(), 1);
        QCOMPARE(bodies[0]["provider"].toString(), QString("cbe"));
    }

    void bodiesKeyByKey() {
        SignupDetails d = goodDetails();
        // Typed with dashes, so the body must carry the ten digits alone.
        d.tin = "00-1234-5678";
        const QJsonArray services{QJsonObject{{"name", "Haircut"}, {"price_santim", 15000}}};
        const QJsonObject signup = signupBody(d, "barbershop", services);
        // QJsonObject gives its keys sorted, so the expected list is alphabetical; a new key in
        // the body must be added at its sorted place.
        QCOMPARE(signup.keys(), (QStringList{"location", "name", "password", "phone", "services",
                                             "shop_name", "tin", "vertical"}));
        QCOMPARE(signup["phone"].toString(), QString("0911223344"));
        QCOMPARE(signup["tin"].toString(), QString("0012345678"));
        QCOMPARE(signup["password"].toString(), QString("selam1999"));
        // A blank TIN must leave the key out altogether, not send an empty text.
        d.tin = " ";
        const QJsonObject add = addBusinessBody(d, "cafe", {});
        // The owner's name, phone and password stay out, although the details still hold them. The
        // services key is there even for an empty list.
        QCOMPARE(add.keys(), (QStringList{"location", "services", "shop_name", "vertical"}));
    }
};

// No widgets are used here, so a core application is enough and the test needs no display.
QTEST_GUILESS_MAIN(SignupRulesTest)
#include "signup_rules_test.moc"
