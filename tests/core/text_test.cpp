// Translation, money and time formatting, typed amounts and the password rule.
#include <QScopeGuard>
#include <QTest>

#include "core/i18n/greeting.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/rules/password_rule.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/text/uri_component.h"
#include "support/settings_sandbox.h"

using namespace zamo;

// Language and translation tables are process-wide, and the formatting functions read them at the
// moment of the call. A test that expects English therefore sets it before its checks. Calls are
// written zamo::tr because inside a QObject class plain tr would find QObject::tr.
class TextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Starts each test and data row in Amharic on a fresh settings file, so a language left by an
    // earlier test does not matter.
    void init() {
        sandbox_ = std::make_unique<test::SettingsSandbox>();
        SettingsStore::useFile(sandbox_->settingsFile());
        setAppLanguage("am");
    }

    // Values are filled in one after another over the whole text. In the last check "{a}" first
    // gives "{b}!", and the next value turns that into "x!". Braces inside a value can therefore
    // be replaced too.
    void trFillsPlaceholders() {
        setAppLanguage("en");
        QCOMPARE(zamo::tr("Call {phone}", {{"phone", "+251911223344"}}), "Call +251911223344");
        QCOMPARE(zamo::tr("{n} items", {{"n", 5}}), "5 items");
        // A missing value leaves its placeholder; an unused one changes nothing.
        QCOMPARE(zamo::tr("{n} sales · {i} items sold", {{"n", 3}, {"x", 1}}),
                 "3 sales · {i} items sold");
        // A value carrying a later name gets that later value filled in too.
        QCOMPARE(zamo::tr("{a}", {{"a", "{b}!"}, {"b", "x"}}), "x!");
    }

    // The first table holding the text wins. "Inbox" is in tables one and two and gives "first";
    // "Rent" is in two and three and gives "two". Placeholders are filled after the lookup, also
    // when no table has the text.
    void trSearchesTablesInOrder() {
        replaceTranslationTables({{{"Inbox", "first"}},
                                  {{"Inbox", "second"}, {"Rent", "two"}},
                                  {{"Rent", "three"}, {"Net profit", "ትርፍ {p}"}}});
        QCOMPARE(zamo::tr("Inbox"), "first");
        QCOMPARE(zamo::tr("Rent"), "two");
        QCOMPARE(zamo::tr("Net profit", {{"p", 4}}), "ትርፍ 4");
        QCOMPARE(zamo::tr("Not in any table {n}", {{"n", 2}}), "Not in any table 2");
        setAppLanguage("en");
        // In English the tables are not consulted: the text itself comes back although two tables
        // have an entry for it.
        QCOMPARE(zamo::tr("Inbox"), "Inbox");
        // An empty argument brings the built-in tables back. builtInTablesAreLoaded runs later in
        // the same process and relies on it.
        replaceTranslationTables({});
    }

    // An entry left empty is no translation: a later table, else the English,
    // stands instead of a blank label.
    void emptyEntriesAreNoTranslation() {
        // A guard rather than a last statement, because a failing QCOMPARE returns from the
        // function at once and would leave the test tables in place for later tests.
        const auto restore = qScopeGuard([] { replaceTranslationTables({}); });
        // "Inbox" is empty in the first table and found in the second. "Rent" is empty in the
        // first and absent from the others, so the English stands.
        replaceTranslationTables({{{"Inbox", ""}, {"Rent", ""}}, {{"Inbox", "second"}}, {}});
        QCOMPARE(zamo::tr("Inbox"), "second");
        QCOMPARE(zamo::tr("Rent"), "Rent");
        // amharicOf reports the lack of a translation, where tr hides it by giving the English
        // text back.
        QVERIFY(!amharicOf("Rent"));
    }

    void builtInTablesAreLoaded() {
        QCOMPARE(zamo::tr("Today"), QStringLiteral("ዛሬ"));
        // This counts the tables, not the entries in them.
        QVERIFY(translationTableSizes().size() == 3);
    }

    // Amharic puts the singular after a number, so one wording reads right for
    // every count; a plural form would read wrong at 1.
    void countedTextsInAmharic_data() {
        QTest::addColumn<QString>("english");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("amharic");
        // The English text is the lookup key and must match the table's entry character for
        // character. A changed full stop here would bring the English back.
        const QString sales =
            "{n} sales saved on this phone. They are sent when the internet is back.";
        QTest::newRow("one sale") << sales << 1
                                  << QStringLiteral("1 ሽያጭ በዚህ ኮምፒውተር ተቀምጧል። ኢንተርኔት ሲመለስ ይላካል።");
        QTest::newRow("two sales")
            << sales << 2 << QStringLiteral("2 ሽያጭ በዚህ ኮምፒውተር ተቀምጧል። ኢንተርኔት ሲመለስ ይላካል።");
        QTest::newRow("one item") << "{n} items" << 1 << QStringLiteral("1 ዕቃ");
        QTest::newRow("two items") << "{n} items" << 2 << QStringLiteral("2 ዕቃ");
    }
    void countedTextsInAmharic() {
        QFETCH(QString, english);
        QFETCH(int, n);
        QFETCH(QString, amharic);
        QCOMPARE(zamo::tr(english, {{"n", n}}), amharic);
    }

    // Each toggle changes the language, stores the code and sends changed once, so two toggles are
    // heard as "en" and then "am".
    void toggleLanguageSavesAndTellsListeners() {
        QStringList heard;
        // The lambda holds a reference to the local list, while its context object outlives this
        // function. The connection is therefore ended below, before the list goes away.
        auto c = connect(&Language::instance(), &Language::changed, this,
                         [&](const QString& code) { heard << code; });
        // Names the language a toggle would switch to, written in that language, so it changes
        // along with the current one.
        QCOMPARE(otherLanguageName(), "English");
        toggleLanguage();
        QCOMPARE(appLanguage(), "en");
        QCOMPARE(SettingsStore::shared().text(keys::lang), std::optional<QString>("en"));
        QCOMPARE(otherLanguageName(), QStringLiteral("አማርኛ"));
        toggleLanguage();
        QCOMPARE(heard, QStringList({"en", "am"}));
        disconnect(c);
        // Only "am" selects Amharic.
        setAppLanguage("fr");
        QCOMPARE(zamo::tr("Today"), "Today");
    }

    // Amounts are whole santim, 100 to the birr. Decimals appear only when a remainder is left,
    // and then with two digits: 12345 gives "123.45", 100000 gives "1,000" and 5 gives "0.05".
    void formatAmount_data() {
        QTest::addColumn<qint64>("santim");
        QTest::addColumn<QString>("text");
        QTest::newRow("cents") << qint64(12345) << "123.45";
        QTest::newRow("thousand, no decimals") << qint64(100000) << "1,000";
        QTest::newRow("five santim") << qint64(5) << "0.05";
        QTest::newRow("fifty santim") << qint64(50) << "0.50";
        // The whole part of -50 santim is 0, which carries no sign, so the minus cannot come from
        // printing the birr part alone.
        QTest::newRow("negative cents") << qint64(-50) << "-0.50";
        QTest::newRow("negative grouped") << qint64(-123456) << "-1,234.56";
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("999 birr") << qint64(99900) << "999";
        QTest::newRow("millions") << qint64(123456700) << "1,234,567";
        // Exact beyond what a double holds to the santim.
        QTest::newRow("huge") << qint64(9007199254740993LL) << "90,071,992,547,409.93";
        // The magnitude of this value is one more than qint64 can hold, so simply negating the
        // amount would overflow.
        QTest::newRow("most negative")
            << std::numeric_limits<qint64>::min() << "-92,233,720,368,547,758.08";
    }
    void formatAmount() {
        QFETCH(qint64, santim);
        QFETCH(QString, text);
        // The namespace is needed because the test method of the same name hides the free
        // function; parseBirr below has the same need.
        QCOMPARE(zamo::formatAmount(santim), text);
    }

    // formatSantim takes its unit from the current language, while formatEtb writes "ETB" even
    // while Amharic is on.
    void formatSantimByLanguage() {
        QCOMPARE(formatSantim(250000), QStringLiteral("2,500 ብር"));
        QCOMPARE(formatEtb(250000), "2,500 ETB");
        setAppLanguage("en");
        QCOMPARE(formatSantim(250000), "2,500 ETB");
        QCOMPARE(formatSantim(1), "0.01 ETB");
    }

    // Runs with Amharic on: the time stays a 24-hour clock with two-digit hours, whatever the
    // language.
    void timeOfDay() {
        const QDate d(2026, 5, 4);
        QCOMPARE(formatTimeOfDay(QDateTime(d, QTime(9, 5))), "09:05");
        QCOMPARE(formatTimeOfDay(QDateTime(d, QTime(21, 30))), "21:30");
    }

    // The rows sit on both sides of each change, at 12 and at 18. Hour 0 already counts as
    // morning.
    void greetingByTheHour_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("just after midnight") << QTime(0, 5) << "Good morning";
        QTest::newRow("11:59") << QTime(11, 59) << "Good morning";
        QTest::newRow("12:00") << QTime(12, 0) << "Good afternoon";
        QTest::newRow("17:59") << QTime(17, 59) << "Good afternoon";
        QTest::newRow("18:00") << QTime(18, 0) << "Good evening";
        QTest::newRow("23:59") << QTime(23, 59) << "Good evening";
    }
    void greetingByTheHour() {
        QFETCH(QTime, time);
        QFETCH(QString, greeting);
        setAppLanguage("en");
        QCOMPARE(greetingForHour(time.hour()), greeting);
    }

    // The present is passed in, so the result does not depend on the clock. Calendar days are
    // compared, not hours: 23:50 on the 9th is "Yesterday" at 10:00 on the 10th, though barely ten
    // hours have passed.
    void relativeDay() {
        setAppLanguage("en");
        const QDateTime now(QDate(2026, 6, 10), QTime(10, 0));
        QCOMPARE(formatRelativeDay(QDateTime(QDate(2026, 6, 10), QTime(0, 1)), now), "Today");
        QCOMPARE(formatRelativeDay(QDateTime(QDate(2026, 6, 9), QTime(23, 50)), now), "Yesterday");
        QCOMPARE(formatRelativeDay(QDateTime(QDate(2026, 6, 11), QTime(8, 0)), now), "Tomorrow");
        QCOMPARE(formatRelativeDay(QDateTime(QDate(2026, 3, 3), QTime(8, 0)), now), "3 Mar");
        // The year is added because it differs from the year of now; the same day in 2026 is just
        // "3 Mar".
        QCOMPARE(formatRelativeDay(QDateTime(QDate(2025, 3, 3), QTime(8, 0)), now), "3 Mar 2025");
        setAppLanguage("am");
        QCOMPARE(formatRelativeDay(now, now), QStringLiteral("ዛሬ"));
        // Month names are not translated.
        QCOMPARE(formatRelativeDay(QDateTime(QDate(2026, 12, 25), QTime(8, 0)), now), "25 Dec");
    }

    // Rounding is half up on the typed decimal digits. As a double, 1.005 lies slightly below its
    // written value and times 100 would round to 100, while the digits give 101.
    void parseBirr_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refuseCommas");
        QTest::addColumn<qint64>("santim");  // -1: refused
        QTest::newRow("half up 1.005") << "1.005" << false << qint64(101);
        QTest::newRow("half up 2.675") << "2.675" << false << qint64(268);
        QTest::newRow("half up 0.125") << "0.125" << false << qint64(13);
        QTest::newRow("one decimal") << "150.5" << false << qint64(15050);
        // Rounding happens once: 100.49 santim gives 100. Going digit by digit from the right
        // would make 1.005 first and then 101.
        QTest::newRow("below half") << "1.0049" << false << qint64(100);
        QTest::newRow("rounds into birr") << "0.995" << false << qint64(100);
        QTest::newRow("whole") << "150" << false << qint64(15000);
        QTest::newRow("spaces") << "  20.25 " << false << qint64(2025);
        QTest::newRow("point first") << ".5" << false << qint64(50);
        QTest::newRow("point last") << "7." << false << qint64(700);
        QTest::newRow("thousands dropped") << "1,000" << false << qint64(100000);
        // The same text as the row above, refused only because of the comma rule passed in.
        QTest::newRow("thousands refused") << "1,000" << true << qint64(-1);
        QTest::newRow("comma after point") << "1.0,5" << false << qint64(-1);
        QTest::newRow("empty") << "" << false << qint64(-1);
        // Digits may be missing on one side of the point, as in ".5" and "7.", but not on both.
        QTest::newRow("point only") << "." << false << qint64(-1);
        QTest::newRow("two points") << "1.2.3" << false << qint64(-1);
        QTest::newRow("negative") << "-5" << false << qint64(-1);
        QTest::newRow("letters") << "12a" << false << qint64(-1);
        // QChar counts these characters as digits, so this row fails if the parser relies on
        // isDigit() instead of 0 to 9.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("١٢") << false << qint64(-1);
        // Sixteen whole digits are refused; the next row shows that fifteen are accepted. Its
        // result has seventeen digits in santim and still fits qint64.
        QTest::newRow("too long") << "1234567890123456" << false << qint64(-1);
        QTest::newRow("longest") << "999999999999999.99" << false << qint64(99999999999999999);
    }
    void parseBirr() {
        QFETCH(QString, typed);
        QFETCH(bool, refuseCommas);
        QFETCH(qint64, santim);
        auto got =
            zamo::parseBirr(typed, refuseCommas ? CommaRule::Refuse : CommaRule::DropThousands);
        if (santim < 0) {
            QVERIFY2(!got, qPrintable(QString::number(got.value_or(0))));
        } else {
            // QVERIFY returns on failure, so the value is read only when there is one.
            QVERIFY(got);
            QCOMPARE(*got, santim);
        }
    }

    // The marks left as they are match those of JavaScript's encodeURIComponent; everything else
    // that is not an ASCII letter or digit becomes UTF-8 bytes in percent form.
    void uriComponent_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("marks kept") << "a-b_c.d!e~f*g'h(i)"
                                    << "a-b_c.d!e~f*g'h(i)";
        // A blank becomes %20 and a typed plus becomes %2B, so a server that reads "+" as a blank
        // still gets the right text.
        QTest::newRow("blank and plus") << "1 + 1"
                                        << "1%20%2B%201";
        QTest::newRow("query marks") << "a&b=c?d/e#f"
                                     << "a%26b%3Dc%3Fd%2Fe%23f";
        // Each of the two letters takes three bytes in UTF-8, hence six escapes.
        QTest::newRow("Amharic as UTF-8") << QString::fromUtf8("ብር") << "%E1%89%A5%E1%88%AD";
        QTest::newRow("line break") << "a\nb"
                                    << "a%0Ab";
    }

    void uriComponent() {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(uriEncodeComponent(text), encoded);
    }

    // Length is judged before the mix: the empty password breaks both rules and gets the length
    // message.
    void passwordRule_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("problem");
        const QString shortMsg = "The password needs at least 8 characters";
        const QString mixMsg = "Use letters and numbers in the password, for example selam1999";
        QTest::newRow("empty") << "" << shortMsg;
        QTest::newRow("five mixed") << "ab12c" << shortMsg;
        QTest::newRow("seven mixed") << "abc1234" << shortMsg;
        QTest::newRow("eight mixed") << "abcd1234"
                                     << "";
        QTest::newRow("letters only") << "abcdefgh" << mixMsg;
        QTest::newRow("digits only") << "12345678" << mixMsg;
        QTest::newRow("ethiopic and digit") << QStringLiteral("ሰላምሰላምሰላ1") << "";
        // Nine characters with a digit, yet refused: accented Latin letters do not count as
        // letters here, while the Ethiopic ones in the row above do.
        QTest::newRow("accented latin") << QStringLiteral("éééééééé1") << mixMsg;
        QTest::newRow("ethiopic numeral counts as letter") << QStringLiteral("1234567፩") << "";
        QTest::newRow("ethiopic numeral is no digit") << QStringLiteral("abcdefg፩") << mixMsg;
        // Blanks are not trimmed: the four at the edges bring "ab12" to the required eight
        // characters.
        QTest::newRow("spaces count") << "  ab12  "
                                      << "";
        QTest::newRow("seven with a space") << " ab1234" << shortMsg;
    }
    void passwordRule() {
        QFETCH(QString, password);
        QFETCH(QString, problem);
        setAppLanguage("en");
        // No problem is an empty optional, which the rows write as an empty text.
        QCOMPARE(passwordProblem(password).value_or(QString()), problem);
    }

    void passwordRuleTranslated() {
        QCOMPARE(*passwordProblem("short"), QStringLiteral("የይለፍ ቃሉ ቢያንስ 8 ቁምፊ ሊኖረው ይገባል"));
    }

private:
    std::unique_ptr<test::SettingsSandbox> sandbox_;
};

QTEST_GUILESS_MAIN(TextTest)
#include "text_test.moc"
