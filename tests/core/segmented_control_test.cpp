// The segmented control chosen every way a person can: a click, Space, an arrow key and an
// assistive tool's press and toggle all choose the segment and say so once, as the forms
// built on it rely on.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QTest>

#include "core/theme/theme_controller.h"
#include "core/ui/choice_chips.h"

using namespace zamo;

namespace {

enum class Way { Click, Space, RightArrow, AccessiblePress, AccessibleToggle };

void choose(SegmentedControl& control, int index, Way way) {
    QAbstractButton* segment = control.segment(index);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(segment);
    switch (way) {
        case Way::Click:
            QTest::mouseClick(segment, Qt::LeftButton, {}, segment->rect().center());
            break;
        case Way::Space:
            segment->setFocus();
            QTest::keyClick(segment, Qt::Key_Space);
            break;
        case Way::RightArrow:  // from the segment before it
            control.segment(index - 1)->setFocus();
            QTest::keyClick(control.segment(index - 1), Qt::Key_Right);
            break;
        case Way::AccessiblePress:
            face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            break;
        case Way::AccessibleToggle:
            face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            break;
    }
}

}  // namespace

Q_DECLARE_METATYPE(Way)

class SegmentedControlTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { applyAppTheme(); }

    void everyWayChoosesTheSegment_data() {
        QTest::addColumn<Way>("way");
        QTest::newRow("click") << Way::Click;
        QTest::newRow("Space") << Way::Space;
        QTest::newRow("arrow key") << Way::RightArrow;
        QTest::newRow("accessible press") << Way::AccessiblePress;
        QTest::newRow("accessible toggle") << Way::AccessibleToggle;
    }
    void everyWayChoosesTheSegment() {
        QFETCH(Way, way);
        QWidget window;
        auto* control = new SegmentedControl(
            "method", {{"cash", "Cash", {}}, {"qr", "Scan QR", {}}, {"type", "Type", {}}}, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changed(control, &SegmentedControl::chosenChanged);

        choose(*control, 1, way);
        // A press through the accessibility interface animates the click first.
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toInt(), 1);
        QCOMPARE(control->chosen(), 1);
        QVERIFY(!control->segment(0)->isChecked());
        QVERIFY(control->segment(1)->isChecked());

        // Choosing the chosen one again changes nothing and says nothing.
        choose(*control, 1, way == Way::RightArrow ? Way::Click : way);
        QCoreApplication::processEvents();
        QCOMPARE(control->chosen(), 1);
        QCOMPARE(changed.count(), 1);
    }

    // The form sets the segment from its state: that is not the person choosing.
    void settingTheSegmentIsNotAChoice() {
        SegmentedControl control("method", {{"cash", "Cash", {}}, {"qr", "Scan QR", {}}});
        QSignalSpy changed(&control, &SegmentedControl::chosenChanged);
        control.setChosen(1);
        QCOMPARE(control.chosen(), 1);
        control.setChosen(7);  // no such segment
        QCOMPARE(control.chosen(), 1);
        QCOMPARE(changed.count(), 0);
    }
};

QTEST_MAIN(SegmentedControlTest)
#include "segmented_control_test.moc"
