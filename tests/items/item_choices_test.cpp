// The item's choices and variants: the values typed, a choice edited or left as it was, and
// the variants' body and message.
#include "items/item_choices.h"

#include <QTest>

#include "core/i18n/translate.h"

using namespace zamo;

class ItemChoicesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setAppLanguage("en"); }

    void values_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("S, M, , m, M") << " S, M, , m , M" << QStringList{"S", "M", "m"};
        QTest::newRow("nothing") << " , ," << QStringList{};
    }
    void values() {
        QFETCH(QString, typed);
        QFETCH(QStringList, values);
        QCOMPARE(choiceValues(typed), values);
    }

    void editingKeepsTheOldChoiceWhenEmptied() {
        QList<ItemChoice> choices =
            choicesOf(QJsonArray{QJsonObject{{"name", "Size"}, {"values", QJsonArray{"S", "M"}}}});
        QVERIFY(!editItemChoice(choices, 0, "Size", " , "));
        QVERIFY(!editItemChoice(choices, 0, "  ", "L"));
        QCOMPARE(choices[0].values, (QStringList{"S", "M"}));
        QVERIFY(editItemChoice(choices, std::nullopt, " Colour ", "Red, Blue"));
        QCOMPARE(optionsOf(choices).last().toObject(),
                 (QJsonObject{{"name", "Colour"}, {"values", QJsonArray{"Red", "Blue"}}}));
        QVERIFY(editItemChoice(choices, 0, "Size", "XL"));
        QCOMPARE(choices[0].values, QStringList{"XL"});
    }

    void variantRows() {
        const std::optional<QJsonObject> body =
            variantsBody(" 0.5 L ", {{"Red", "250"}, {" Blue ", ""}, {"  ", "300"}});
        QVERIFY(body);
        QCOMPARE(*body,
                 (QJsonObject{
                     {"this_label", "0.5 L"},
                     {"variants", QJsonArray{QJsonObject{{"label", "Red"}, {"price_santim", 25000}},
                                             QJsonObject{{"label", "Blue"}}}}}));
        QVERIFY(!variantsBody("x", {{" ", "5"}}));
        QCOMPARE(variantsMadeMessage(3, 0), QString("3 items made."));
        QCOMPARE(variantsMadeMessage(3, 1), QString("3 items made. 1 were already in your list."));
    }
};

QTEST_MAIN(ItemChoicesTest)
#include "item_choices_test.moc"
