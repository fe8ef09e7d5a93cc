// The team's rules without a screen: a person's row under their name, the editor's first
// values, checks and the bodies it sends when adding and editing, what a delete says, the
// papers' kinds, rows and bodies, and the feedback's average and rows.
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"
#include "items/service_body.h"
#include "staff/team/staff_draft.h"
#include "staff/team/staff_papers.h"
#include "staff/team/staff_reviews.h"
#include "staff/team/team_setup.h"
#include "support/fresh_device.h"
#include "support/settings_sandbox.h"

using namespace zamo;

// Feeds plain JSON records and typed text to the functions behind the team pages and compares the
// exact texts and request bodies they return. Most cases are tables: a slot ending in _data fills
// the rows, and the slot it is named after runs once for each row, with init before every run. The
// checks and bodies start from staffDraftFor, overwrite the draft's fields as typing would, and
// pass the draft on. The declaration below lets an optional record be a table column, where an
// empty one means a new person.
Q_DECLARE_METATYPE(std::optional<QJsonObject>)

class TeamLogicTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected texts are English literals, so the language is set again for every row.
    void init() {
        sandbox_ = test::freshDevice();
        setAppLanguage("en");
    }

    void rowSubtitles_data() {
        QTest::addColumn<QJsonObject>("person");
        QTest::addColumn<QString>("subtitle");
        const QString worker = "{worker}";  // the business type's word, in the test's language
        QTest::newRow("worker with commission")
            << QJsonObject{{"role", "barber"}, {"commission_pct", 30}, {"active", true}}
            << worker + " · 30% commission";
        // A commission of 0 drops the whole part, separator included, instead of showing 0%.
        QTest::newRow("worker on a salary")
            << QJsonObject{{"role", "barber"}, {"commission_pct", 0}, {"active", true}} << worker;
        // The role decides before the number does: the 40 in the record is left out.
        QTest::newRow("a cashier never shows a commission")
            << QJsonObject{{"role", "cashier"}, {"commission_pct", 40}, {"active", true}}
            << "Cashier";
        // Fixes the order of the parts: role, commission, then the state.
        QTest::newRow("left") << QJsonObject{{"role", "barber"},
                                             {"commission_pct", 25},
                                             {"active", false}}
                              << worker + " · 25% commission · not working here";
        QTest::newRow("a cashier who left")
            << QJsonObject{{"role", "cashier"}, {"active", false}} << "Cashier · not working here";
    }
    // The worker's word is looked up only here, through staffWord, so the table holds a mark in
    // its place. Cashier rows have no mark and pass through replace unchanged.
    void rowSubtitles() {
        QFETCH(QJsonObject, person);
        QFETCH(QString, subtitle);
        QCOMPARE(staffRowSubtitle(person), QString(subtitle).replace("{worker}", staffWord()));
    }

    void firstValues_data() {
        QTest::addColumn<std::optional<QJsonObject>>("person");
        QTest::addColumn<QStringList>("texts");  // name, phone, commission, role
        QTest::addColumn<bool>("worksHere");
        QTest::addColumn<bool>("staffApp");
        QTest::newRow("a new person")
            << std::optional<QJsonObject>() << QStringList{"", "", "0", "barber"} << true << true;
        // Missing switches must read as on. Plain toBool would give false for them, and since an
        // edit sends both switches, the next save would turn the person off. A missing role
        // becomes barber and a missing commission the text 0.
        QTest::newRow("a record without the switches")
            << std::optional<QJsonObject>(QJsonObject{{"id", 4}, {"name", "Yonas"}})
            << QStringList{"Yonas", "", "0", "barber"} << true << true;
        // Explicit false values are kept, and so is a cashier's stored commission; it becomes 0
        // only when the body for a new cashier is built.
        QTest::newRow("a cashier who left, no app")
            << std::optional<QJsonObject>(QJsonObject{{"id", 5},
                                                      {"name", "Selam"},
                                                      {"phone", "0911"},
                                                      {"role", "cashier"},
                                                      {"commission_pct", 12},
                                                      {"active", false},
                                                      {"staff_app", false}})
            << QStringList{"Selam", "0911", "12", "cashier"} << false << false;
    }
    void firstValues() {
        QFETCH(std::optional<QJsonObject>, person);
        QFETCH(QStringList, texts);
        QFETCH(bool, worksHere);
        QFETCH(bool, staffApp);
        const StaffDraft d = staffDraftFor(person);
        // The draft keeps the commission as text, like the field it comes from, so input such as
        // "ten" can be held until it is checked.
        QCOMPARE((QStringList{d.name, d.phone, d.commission, d.role}), texts);
        QCOMPARE(d.worksHere, worksHere);
        QCOMPARE(d.staffApp, staffApp);
        // The PIN starts empty even for an existing person. Empty means no new PIN when the body
        // is built.
        QCOMPARE(d.pin, QString());
        QCOMPARE(d.isNewPerson(), !person.has_value());
    }

    // The checks in their order, for every role: the first failure is the one shown.
    void checks_data() {
        QTest::addColumn<QStringList>("fields");  // name, commission, pin, role
        QTest::addColumn<QString>("problem");
        QTest::newRow("fine") << QStringList{"Hana", "30", "1234", "barber"} << QString();
        // Blanks around a number are ignored, and a PIN of blanks only counts as no PIN rather
        // than a wrong one.
        QTest::newRow("fine without a PIN")
            << QStringList{"Hana", " 0 ", "  ", "barber"} << QString();
        // All three fields are wrong here: blank name, "abc" as commission, two digits as PIN.
        // Only the name is reported, so it is checked first.
        QTest::newRow("blank name first")
            << QStringList{"  ", "abc", "12", "barber"} << "Enter a name";
        // An empty field is a mistake and is not read as 0.
        QTest::newRow("empty commission")
            << QStringList{"Hana", "", "", "barber"} << "Commission must be 0 to 100";
        // The commission is checked even for a role whose body will replace it with 0.
        QTest::newRow("not a number, also for a cashier")
            << QStringList{"Hana", "ten", "", "cashier"} << "Commission must be 0 to 100";
        QTest::newRow("above 100")
            << QStringList{"Hana", "101", "", "barber"} << "Commission must be 0 to 100";
        QTest::newRow("below 0") << QStringList{"Hana", "-1", "", "barber"}
                                 << "Commission must be 0 to 100";
        // Only whole percentages pass, although 12.5 lies inside the range.
        QTest::newRow("a fraction")
            << QStringList{"Hana", "12.5", "", "barber"} << "Commission must be 0 to 100";
        QTest::newRow("three digits")
            << QStringList{"Hana", "10", "123", "barber"} << "PIN must be 4 digits";
        // Four characters are not enough; each must be a digit.
        QTest::newRow("a letter") << QStringList{"Hana", "10", "12a4", "cashier"}
                                  << "PIN must be 4 digits";
    }
    // staffDraftProblem returns nothing when the draft is fine. value_or turns that into an empty
    // string, so one text column covers both outcomes.
    void checks() {
        QFETCH(QStringList, fields);
        QFETCH(QString, problem);
        StaffDraft d = staffDraftFor(std::nullopt);
        d.name = fields[0];
        d.commission = fields[1];
        d.pin = fields[2];
        d.role = fields[3];
        QCOMPARE(staffDraftProblem(d).value_or(QString()), problem);
    }

    void bodies_data() {
        QTest::addColumn<std::optional<QJsonObject>>("person");
        QTest::addColumn<QStringList>("fields");  // name, phone, commission, pin, role
        QTest::addColumn<QJsonObject>("body");
        // A named optional gives the rows exactly the column's declared type, which Qt Test checks
        // when a value is streamed in; a bare nullopt has another type.
        const std::optional<QJsonObject> none;
        // This record has no switches, so the true values expected in the edit bodies come from
        // the draft's defaults.
        const std::optional<QJsonObject> yonas(
            QJsonObject{{"id", 4}, {"name", "Yonas"}, {"phone", "0911"}, {"role", "barber"}});
        // Name and phone are trimmed, a blank phone is sent as null, and the commission turns from
        // text into a number. Without a PIN the key is absent, not empty; whole objects are
        // compared, so an extra key would fail.
        QTest::newRow("new worker, no phone, no PIN")
            << none << QStringList{" Hana ", "  ", "30", "", "barber"}
            << QJsonObject{{"name", "Hana"},
                           {"phone", QJsonValue()},
                           {"role", "barber"},
                           {"commission_pct", 30}};
        // The typed 45 is replaced by 0 because of the role. A new person's PIN goes under "pin",
        // while an edit uses "new_pin".
        QTest::newRow("new cashier: commission 0 whatever the field held")
            << none << QStringList{"Selam", "0922 ", "45", "4321", "cashier"}
            << QJsonObject{{"name", "Selam"},
                           {"phone", "0922"},
                           {"role", "cashier"},
                           {"commission_pct", 0},
                           {"pin", "4321"}};
        // A cleared phone is sent as an empty string here, unlike the null used when adding. Both
        // switches are sent on an edit, and the role is left out even though the draft holds one.
        QTest::newRow("edit: phone cleared, no new PIN, never the role")
            << yonas << QStringList{"Yonas B", "", "20", "", "barber"}
            << QJsonObject{{"name", "Yonas B"},
                           {"phone", ""},
                           {"commission_pct", 20},
                           {"active", true},
                           {"staff_app", true}};
        QTest::newRow("edit with a new PIN")
            << yonas << QStringList{"Yonas", "0911", "20", " 9876 ", "barber"}
            << QJsonObject{{"name", "Yonas"}, {"phone", "0911"},   {"commission_pct", 20},
                           {"active", true},  {"staff_app", true}, {"new_pin", "9876"}};
    }
    void bodies() {
        QFETCH(std::optional<QJsonObject>, person);
        QFETCH(QStringList, fields);
        QFETCH(QJsonObject, body);
        StaffDraft d = staffDraftFor(person);
        d.name = fields[0];
        d.phone = fields[1];
        d.commission = fields[2];
        d.pin = fields[3];
        d.role = fields[4];
        // The record's presence selects the body, the same distinction isNewPerson makes.
        QCOMPARE(person ? employeeChangesBody(d) : newEmployeeBody(d), body);
    }

    // The phone is trimmed before it is judged empty or put into the sentence. In
    // deleteOutcomeText, true means the person is really gone and false that they were only turned
    // off.
    void subtitlesAndOutcomes() {
        QCOMPARE(staffAppSubtitle("  "),
                 QString("Add their phone number above; they log in with it and their PIN"));
        QCOMPARE(staffAppSubtitle(" 0911 22 "),
                 QString("They log in with 0911 22 and their PIN, and see only their own numbers"));
        QCOMPARE(deleteOutcomeText("Hana", true), QString("Hana was deleted"));
        QCOMPARE(deleteOutcomeText("Hana", false),
                 QString("Hana has sales, so they were turned off and kept in reports"));
    }

    // The hub's items groups: one group per category whatever its case and blanks, named by
    // the first form met, in the order first met; no category is the group without a name.
    void itemGroups() {
        // Items 1, 3 and 5 differ only in case and blanks, so they form one group called "Hair",
        // the trimmed first form. Item 2 has no category and opens the nameless group, which keeps
        // second place because it was met before "Beard".
        const QList<QJsonObject> items{QJsonObject{{"id", 1}, {"category", " Hair "}},
                                       QJsonObject{{"id", 2}},
                                       QJsonObject{{"id", 3}, {"category", "hair"}},
                                       QJsonObject{{"id", 4}, {"category", "Beard"}},
                                       QJsonObject{{"id", 5}, {"category", "HAIR"}}};
        const QList<ItemGroup> groups = groupItemsByCategory(items);
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups[0].name, QString("Hair"));
        QCOMPARE(groups[0].items.size(), 3);
        QCOMPARE(groups[1].name, QString());
        QCOMPARE(groups[2].name, QString("Beard"));
    }

    void paperKindsAndRows() {
        QCOMPARE(staffPaperKinds(), (QStringList{"kebele_id", "fayda_id", "guarantor", "other"}));
        QCOMPARE(paperKindLabel("guarantor"), QString("Guarantor signed paper (ተያዥ)"));
        // A kind that isn't in the list gets the label for other papers instead of an empty one.
        QCOMPARE(paperKindLabel("passport"), QString("Other paper"));
        // The T between date and time becomes a blank. Number and note each add their own
        // separator, so the null values in the next case leave just the time.
        QCOMPARE(paperRowText(QJsonObject{{"uploaded_at", "2026-01-02T10:04:00"},
                                          {"number", "AA-1"},
                                          {"note", "front side"}}),
                 QString("2026-01-02 10:04:00 · No. AA-1 · front side"));
        QCOMPARE(paperRowText(QJsonObject{{"uploaded_at", "2026-01-02T10:04:00"},
                                          {"number", QJsonValue()},
                                          {"note", QJsonValue()}}),
                 QString("2026-01-02 10:04:00"));
        // A guarantor's paper drops the typed number and trims the note. The file travels as
        // base64: the three bytes of "PDF" become the four characters UERG.
        const QJsonObject guarantor = newPaperBody("guarantor", "ignored", " Abebe 0911 ", "PDF");
        QCOMPARE(guarantor["number"].toString(), QString(""));
        QCOMPARE(guarantor["note"].toString(), QString("Abebe 0911"));
        QCOMPARE(guarantor["file_base64"].toString(), QString("UERG"));
        QCOMPARE(newPaperBody("kebele_id", " 12 ", "", "x")["number"].toString(), QString("12"));
        // The record's mime type decides, not a file name.
        QVERIFY(isPdfPaper(QJsonObject{{"mime", "application/pdf"}}));
        QVERIFY(!isPdfPaper(QJsonObject{{"mime", "image/png"}}));
    }

    void reviewAverages_data() {
        QTest::addColumn<QList<int>>("stars");
        QTest::addColumn<QString>("average");
        // Without reviews the text is empty, so there is no division by zero to show.
        QTest::newRow("none") << QList<int>{} << QString();
        // 16 / 4 is exactly 4, yet one decimal is still shown.
        QTest::newRow("5 4 4 3") << QList<int>{5, 4, 4, 3} << "4.0";
        QTest::newRow("one five") << QList<int>{5} << "5.0";
        QTest::newRow("a third") << QList<int>{5, 4, 4} << "4.3";
        // 17 / 4 = 4.25 lies exactly between two results. Rounding ties to even would give 4.2, so
        // this row pins the upward rounding.
        QTest::newRow("half rounds up") << QList<int>{5, 4, 4, 4} << "4.3";
    }
    void reviewAverages() {
        QFETCH(QList<int>, stars);
        QFETCH(QString, average);
        QList<StaffReview> reviews;
        for (int s : stars) reviews << QJsonObject{{"stars", s}};
        QCOMPARE(reviewAverageText(reviews), average);
    }

    void reviewBodiesAndRows() {
        // A blank note leaves the key out altogether.
        QCOMPARE(newReviewBody(5, "  "), (QJsonObject{{"stars", 5}}));
        QCOMPARE(newReviewBody(3, " Be on time "),
                 (QJsonObject{{"stars", 3}, {"note", "Be on time"}}));
        // The current time is passed in, so the result doesn't depend on the day the test runs.
        const QDateTime now(QDate(2026, 1, 10), QTime(12, 0));
        // Nine in the morning local time, written in UTC as a server timestamp would be. At UTC+12
        // that is 21:00 on the 8th, so the row must convert back to local time before it says
        // "Yesterday".
        const QString yesterday =
            QDateTime(QDate(2026, 1, 9), QTime(9, 0)).toUTC().toString(Qt::ISODate);
        QCOMPARE(reviewRowText(QJsonObject{{"created_at", yesterday}, {"note", "Late"}}, now),
                 QString("Yesterday · Late"));
        // A null note leaves out the separator too.
        QCOMPARE(reviewRowText(QJsonObject{{"created_at", yesterday}, {"note", QJsonValue()}}, now),
                 QString("Yesterday"));
    }

private:
    // Held as a member so the sandbox lasts beyond init for the whole test; the next init replaces
    // it.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
};

// Creates only a core application, so nothing tested here may build a widget.
QTEST_GUILESS_MAIN(TeamLogicTest)
#include "team_logic_test.moc"
