// Calendar names and date display, the calendar settings value and the holiday tile.
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "core/calendar/calendar_names.h"
#include "core/calendar/calendar_settings.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/ui/holiday_tile.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"

using namespace zamo;

namespace {

// Ethiopian Christmas 2026 as the server sends it.
QJsonObject gennaDay() {
    // One day in three calendars: the Gregorian one as ISO text, the others as arrays of year,
    // month and day. The expected texts below depend on these numbers, so Tahsas 29 is month 4,
    // day 29.
    return QJsonObject{{"date", "2026-01-07"},
                       {"ethiopian", QJsonArray{2018, 4, 29}},
                       {"islamic", QJsonArray{1447, 7, 18}}};
}

// The date is copied from the day, so the two cannot disagree. The English and Amharic names are
// fixed; a test that needs another name replaces it afterwards.
QJsonObject holiday(const QString& kind, const QJsonObject& day, bool approximate = false) {
    return QJsonObject{{"date", day["date"]},        {"kind", kind},
                       {"name_en", "Genna"},         {"name_am", "ገና"},
                       {"approximate", approximate}, {"day", day}};
}

// The holiday switch keeps its default, since this sets the two calendars and nothing else. An
// empty second calendar means none is shown.
CalendarSettings settingsOf(const QString& main, const QString& second) {
    CalendarSettings s;
    s.mainCalendar = main;
    s.secondCalendar = second;
    return s;
}

}  // namespace

class CalendarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        sandbox_ = std::make_unique<test::SettingsSandbox>();
        // The store is pointed at the sandbox's file before anything reads or writes a setting, so
        // the tests leave the person's own settings alone.
        SettingsStore::useFile(sandbox_->settingsFile());
        setAppLanguage("en");
        // The calendar settings are one value shared by the whole process. Without this reset, a
        // test would start with the calendars chosen by the one before it.
        calendarSettings().set(CalendarSettings{});
    }

    void names_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        // An English name of more than six characters is cut to its first five, and one of up to
        // six stays whole. Meskerem has eight and becomes "Meske"; Tikimt and Pagume have six and
        // are not touched.
        QTest::newRow("ethiopian 1, cut") << "en"
                                          << "ethiopian" << 1 << "Meskerem"
                                          << "Meske";
        QTest::newRow("ethiopian 2, six letters stay") << "en"
                                                       << "ethiopian" << 2 << "Tikimt"
                                                       << "Tikimt";
        QTest::newRow("ethiopian 13") << "en"
                                      << "ethiopian" << 13 << "Pagume"
                                      << "Pagume";
        QTest::newRow("ethiopian 13, Amharic") << "am"
                                               << "ethiopian" << 13 << "ጳጉሜ"
                                               << "ጳጉሜ";
        // Spaces count as characters: "Rabi II" has seven, so it is cut to five, and the fifth is
        // the space. The trailing space in the expected value is therefore meant.
        QTest::newRow("islamic 4, cut with its space") << "en"
                                                       << "islamic" << 4 << "Rabi II"
                                                       << "Rabi ";
        QTest::newRow("islamic 5") << "en"
                                   << "islamic" << 5 << "Jumada I"
                                   << "Jumad";
        QTest::newRow("islamic 6") << "en"
                                   << "islamic" << 6 << "Jumada II"
                                   << "Jumad";
        QTest::newRow("islamic 11, hyphen counts") << "en"
                                                   << "islamic" << 11 << "Dhul-Qadah"
                                                   << "Dhul-";
        QTest::newRow("islamic 11, Amharic") << "am"
                                             << "islamic" << 11 << "ዙል-ቂዕዳ"
                                             << "ዙል-ቂዕዳ";
        QTest::newRow("gregorian 9") << "en"
                                     << "gregorian" << 9 << "Sep"
                                     << "Sep";
        QTest::newRow("gregorian 11, Amharic") << "am"
                                               << "gregorian" << 11 << "ኖቬም"
                                               << "ኖቬም";
        QTest::newRow("unknown key names Gregorian months") << "en"
                                                            << "julian" << 3 << "Mar"
                                                            << "Mar";
        // A month number outside the calendar's range is returned as digits, so a caller gets "13"
        // and neither an empty text nor a read past the end of a name list.
        QTest::newRow("a month the calendar lacks") << "en"
                                                    << "islamic" << 13 << "13"
                                                    << "13";
    }
    void names() {
        QFETCH(QString, lang);
        QFETCH(QString, calendar);
        QFETCH(int, month);
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        setAppLanguage(lang);
        QCOMPARE(monthName(calendar, month), name);
        QCOMPARE(shortMonthName(calendar, month), shortName);
    }

    void amharicMonthNamesStayWhole() {
        setAppLanguage("am");
        for (const char* calendar : {kEthiopian, kIslamic})
            for (int m = 1; m <= (calendar == kEthiopian ? 13 : 12); ++m)
                QCOMPARE(shortMonthName(calendar, m), monthName(calendar, m));
    }

    void weekdaysAndEras() {
        // Days count from Monday as 0 to Sunday as 6. The first number past the week gives an
        // empty text.
        QCOMPARE(weekdayName(0), QString("Monday"));
        QCOMPARE(weekdayName(6), QString("Sunday"));
        QCOMPARE(weekdayName(7), QString());
        // The suffix brings its own leading space, so it can be put straight after the year, and
        // the empty Gregorian one leaves no stray space behind.
        QCOMPARE(eraSuffix("ethiopian"), QString(" EC"));
        QCOMPARE(eraSuffix("islamic"), QString(" AH"));
        QCOMPARE(eraSuffix("gregorian"), QString());
        setAppLanguage("am");
        QCOMPARE(weekdayName(2), QString("ረቡዕ"));
        QCOMPARE(weekdayName(6), QString("እሁድ"));
        QCOMPARE(eraSuffix("ethiopian"), QString(" ዓ.ም"));
        QCOMPARE(eraSuffix("islamic"), QString(" ሂጅራ"));
        QCOMPARE(holidayName(holiday("christian", gennaDay())), QString("ገና"));
        setAppLanguage("en");
        QCOMPARE(holidayName(holiday("christian", gennaDay())), QString("Genna"));
    }

    void formatting_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("text");
        // The Gregorian form reads `date`, whatever the conversions say.
        QTest::newRow("gregorian") << "en"
                                   << "gregorian"
                                   << "7 Jan 2026";
        QTest::newRow("gregorian, Amharic") << "am"
                                            << "gregorian"
                                            << "7 ጃንዋ 2026";
        QTest::newRow("ethiopian") << "en"
                                   << "ethiopian"
                                   << "Tahsas 29, 2018 EC";
        QTest::newRow("ethiopian, Amharic") << "am"
                                            << "ethiopian"
                                            << "ታኅሣሥ 29፣ 2018 ዓ.ም";
        // The sign before the Islamic date marks it as approximate. It belongs to the calendar
        // here: the day record carries no such mark of its own.
        QTest::newRow("islamic") << "en"
                                 << "islamic"
                                 << "≈ Rajab 18, 1447 AH";
        QTest::newRow("islamic, Amharic") << "am"
                                          << "islamic"
                                          << "≈ ረጀብ 18፣ 1447 ሂጅራ";
        // An unknown key gets the Gregorian month name but the month-first layout of the other
        // calendars, without a suffix. That is why it reads "Jan 7, 2026" and the Gregorian row "7
        // Jan 2026".
        QTest::newRow("other key") << "en"
                                   << "julian"
                                   << "Jan 7, 2026";
    }
    void formatting() {
        QFETCH(QString, lang);
        QFETCH(QString, calendar);
        QFETCH(QString, text);
        setAppLanguage(lang);
        QCOMPARE(formatDayInCalendar(gennaDay(), calendar), text);
    }

    void dayWithoutConversionIsNotMislabelled() {
        const QJsonObject day{{"date", "2026-03-02"}, {"ethiopian", QJsonArray{2018, 6, 23}}};
        // With no Islamic conversion the Gregorian date is shown in its own form, without "AH"
        // after it. dayInCalendar returns nothing for the same day, so a caller that needs to know
        // can tell the difference.
        QCOMPARE(formatDayInCalendar(day, "islamic"), QString("2 Mar 2026"));
        QVERIFY(!dayInCalendar(day, "islamic"));
        // The extra parentheses keep the commas inside the braces from being read as separators
        // between the macro's arguments.
        QCOMPARE(*dayInCalendar(day, "ethiopian"), (CalendarDay{2018, 6, 23}));
        QCOMPARE(*dayInCalendar(day, "gregorian"), (CalendarDay{2026, 3, 2}));
        // A date that cannot be read gives an empty text and not a wrong day.
        QCOMPARE(formatDayInCalendar(QJsonObject{{"date", "soon"}}, "gregorian"), QString());
    }

    void settingsRecord() {
        const CalendarSettings start;
        QCOMPARE(start.mainCalendar, QString("gregorian"));
        QCOMPARE(start.secondCalendar, QString("ethiopian"));
        QVERIFY(start.showHolidays);

        // A main calendar equal to the second one clears the second.
        const CalendarSettings ethiopianMain = start.withCalendarChanges(QString("ethiopian"));
        QCOMPARE(ethiopianMain.mainCalendar, QString("ethiopian"));
        QCOMPARE(ethiopianMain.secondCalendar, QString());
        QVERIFY(ethiopianMain.showHolidays);

        // std::nullopt means "leave this as it is", which is different from an empty text, the
        // value for no second calendar.
        const CalendarSettings islamicSecond =
            start.withCalendarChanges(std::nullopt, QString("islamic"));
        // The second calendar is cleared when it equals the new main one. Here it is Islamic and
        // the main one Gregorian, so it stays.
        const CalendarSettings gregorianMain =
            islamicSecond.withCalendarChanges(QString("gregorian"));
        QCOMPARE(gregorianMain.secondCalendar, QString("islamic"));

        const CalendarSettings noHolidays =
            start.withCalendarChanges(std::nullopt, std::nullopt, false);
        QCOMPARE(noHolidays.mainCalendar, start.mainCalendar);
        QCOMPARE(noHolidays.secondCalendar, start.secondCalendar);
        QVERIFY(!noHolidays.showHolidays);
        QCOMPARE(start.secondCalendar, QString("ethiopian"));  // the record itself is unchanged
    }

    void loadingTheSettings_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("holidays");
        QTest::newRow("nothing stored") << false << "gregorian"
                                        << "ethiopian" << true;
        // An empty second calendar that was stored is a choice and must come back empty. Treating
        // it like a missing value would bring back the default, Ethiopian.
        QTest::newRow("stored, second none") << true << "ethiopian"
                                             << "" << false;
        QTest::newRow("stored, islamic second") << true << "gregorian"
                                                << "islamic" << true;
    }
    void loadingTheSettings() {
        QFETCH(bool, stored);
        QFETCH(QString, main);
        QFETCH(QString, second);
        QFETCH(bool, holidays);
        if (stored) {
            SettingsStore& store = SettingsStore::shared();
            store.setText(keys::calMain, main);
            store.setText(keys::calSecond, second);
            store.setFlag(keys::calHolidays, holidays);
        }
        // The value starts with an Islamic main calendar, which no row expects, so a load that
        // changed nothing would fail in every row. The spy is made after this call and does not
        // count its signal.
        calendarSettings().set(settingsOf("islamic", "gregorian"));
        QSignalSpy changed(&calendarSettings(), &CalendarSettingsValue::changed);
        test::wait(loadCalendarSettings());
        const CalendarSettings s = calendarSettings().value();
        QCOMPARE(s.mainCalendar, main);
        QCOMPARE(s.secondCalendar, second);
        QCOMPARE(s.showHolidays, holidays);
        // Three settings are read but listeners hear of them once, so no screen is drawn with the
        // new main calendar and the old second one.
        QCOMPARE(changed.count(), 1);
    }

    void holidayDetails_data() {
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("converted");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("details");
        // The details run from the weekday to the main calendar's date and then the second one's.
        // The box shows the day and month of the main calendar, here 29 Tahsas.
        QTest::newRow("ethiopian main, gregorian second")
            << "ethiopian"
            << "gregorian" << true << "29 Tahsas"
            << QStringList{"Wednesday", "Tahsas 29, 2018 EC", "7 Jan 2026"};
        QTest::newRow("gregorian main, no second")
            << "gregorian"
            << "" << true << "7 Jan" << QStringList{"Wednesday", "7 Jan 2026"};
        QTest::newRow("islamic main, ethiopian second")
            << "islamic"
            << "ethiopian" << true << "18 Rajab"
            << QStringList{"Wednesday", "≈ Rajab 18, 1447 AH", "Tahsas 29, 2018 EC"};
        // Not converted: the Gregorian date only, without leading zeros.
        QTest::newRow("no conversion, ethiopian main")
            << "ethiopian"
            << "islamic" << false << "7 Jan" << QStringList{"Wednesday", "7/1/2026"};
    }
    void holidayDetails() {
        QFETCH(QString, main);
        QFETCH(QString, second);
        QFETCH(bool, converted);
        QFETCH(QString, box);
        QFETCH(QStringList, details);
        const QJsonObject day = converted ? gennaDay() : QJsonObject{{"date", "2026-01-07"}};
        const HolidayDisplay d =
            describeHoliday(holiday("christian", day), day, settingsOf(main, second));
        QCOMPARE(d.dayNumber + ' ' + d.monthLabel, box);
        QCOMPARE(d.details, details);
        QCOMPARE(d.title, QString("Genna"));
    }

    void holidayKinds_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("label");
        QTest::newRow("christian") << "christian" << QColor("#8E5B1E") << "Christian holiday";
        QTest::newRow("muslim") << "muslim" << QColor("#138A5E") << "Muslim holiday";
        QTest::newRow("national") << "national" << QColor("#C0392B") << "National holiday";
        // A holiday without a kind takes the colour and the label of a national one, so the tile
        // has something to show for it.
        QTest::newRow("no kind") << "" << QColor("#C0392B") << "National holiday";
    }
    void holidayKinds() {
        QFETCH(QString, kind);
        QFETCH(QColor, color);
        QFETCH(QString, label);
        const HolidayDisplay d = describeHoliday(holiday(kind, gennaDay()), gennaDay(), {});
        QCOMPARE(d.color, color);
        QCOMPARE(d.kindLabel, label);
        QVERIFY(!d.icon.isEmpty());
    }

    void tileShowsTheHolidayInTheLanguage() {
        setAppLanguage("am");
        const QJsonObject day{{"date", "2026-03-20"},
                              {"ethiopian", QJsonArray{2018, 7, 11}},
                              {"islamic", QJsonArray{1447, 10, 1}}};
        // The last argument marks this holiday's date as approximate. That adds the sign after the
        // name, apart from the one that stands before the Islamic date in the details.
        QJsonObject fitr = holiday("muslim", day, true);
        fitr["name_am"] = "ኢድ አል ፈጥር";
        HolidayTile tile(fitr, day, settingsOf("ethiopian", "islamic"));
        // The labels are found by object name, so renaming one in the tile breaks this test. All
        // three are checked before use because findChild returns null when nothing matches.
        auto* name = tile.findChild<QLabel*>("holidayName");
        auto* details = tile.findChild<QLabel*>("holidayDetails");
        auto* icon = tile.findChild<QLabel*>("holidayKindIcon");
        QVERIFY(name && details && icon);
        QCOMPARE(name->text(), QString("ኢድ አል ፈጥር  ≈"));
        // The main calendar comes first and has no sign, and the Islamic second one carries its
        // own. The weekday follows from the Gregorian date: 20 March 2026 is a Friday.
        QCOMPARE(details->text(), QString("ዓርብ · መጋቢት 11፣ 2018 ዓ.ም · ≈ ሸዋል 1፣ 1447 ሂጅራ"));
        QCOMPARE(tile.findChild<QLabel*>("holidayDay")->text(), QString("11"));
        QCOMPARE(tile.findChild<QLabel*>("holidayMonth")->text(), QString("መጋቢት"));
        // An icon says nothing to a screen reader, so the kind of holiday is given as its
        // accessible name, in the language of the interface.
        QCOMPARE(icon->accessibleName(), QString("የእስልምና በዓል"));
    }

private:
    std::unique_ptr<test::SettingsSandbox> sandbox_;
};

// HolidayTile is a widget and needs a QApplication, so the variant of this macro without a GUI
// would not do here.
QTEST_MAIN(CalendarTest)
#include "calendar_test.moc"
