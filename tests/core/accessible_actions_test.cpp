// Every kind of control answers the mouse, the keys and a screen reader's press alike: one
// press of each is one action, and a control that shows it can be pressed has the action.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "core/i18n/translate.h"
#include "core/shell/home/banner.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/icon_button.h"

using namespace zamo;

namespace {

// A control and a way to count what its press does.
struct Control {
    QWidget* widget;
    std::function<void(std::function<void()>)> onPress;
};
using MakeControl = std::function<Control()>;

}  // namespace

Q_DECLARE_METATYPE(MakeControl)

class AccessibleActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        setAppLanguage("en");
        applyAppTheme();
    }

    void pressedEveryWay_data() {
        QTest::addColumn<MakeControl>("make");
        QTest::newRow("button") << MakeControl([] {
            QPushButton* b = styledButton("b", "Save", "primary");
            return Control{b, [b](std::function<void()> f) {
                               QObject::connect(b, &QPushButton::clicked, b, f);
                           }};
        });
        QTest::newRow("icon button") << MakeControl([] {
            auto* b = new IconButton("close", "Later");
            return Control{b, [b](std::function<void()> f) {
                               QObject::connect(b, &QAbstractButton::clicked, b, f);
                           }};
        });
        QTest::newRow("tappable card") << MakeControl([] {
            auto* label = new QWidget;
            label->setMinimumSize(80, 40);
            auto* card = new AppCard(label);
            card->setAccessibleName("Book");
            return Control{card, [card](std::function<void()> f) { card->setOnTap(f); }};
        });
        QTest::newRow("tappable banner") << MakeControl([] {
            auto* banner = new Banner("download", Qt::darkGreen, Qt::white,
                                      "New Zamo version 62 is ready. Tap to update.");
            return Control{banner, [banner](std::function<void()> f) { banner->setOnTap(f); }};
        });
    }
    void pressedEveryWay() {
        QFETCH(MakeControl, make);
        const Control c = make();
        std::unique_ptr<QWidget> owner(c.widget);
        int presses = 0;
        c.onPress([&presses] { ++presses; });
        c.widget->resize(200, 60);
        c.widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.widget));

        QTest::mouseClick(c.widget, Qt::LeftButton, {}, c.widget->rect().center());
        QCOMPARE(presses, 1);

        QVERIFY(c.widget->focusPolicy() & Qt::TabFocus);
        c.widget->setFocus();
        QTest::keyClick(c.widget, Qt::Key_Space);
        QCOMPARE(presses, 2);

        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(c.widget);
        QVERIFY(element);
        QCOMPARE(element->role(), QAccessible::Button);
        QVERIFY(!element->text(QAccessible::Name).isEmpty());
        QAccessibleActionInterface* actions = element->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        // Qt's own buttons answer a screen reader's press as an animated click: down at once,
        // the click when the animation ends. Our painted controls press at once.
        if (auto* button = qobject_cast<QAbstractButton*>(c.widget))
            QVERIFY(button->isDown() || presses == 3);
        else
            QCOMPARE(presses, 3);
    }

    // A card or banner that only tells has nothing to press and says so.
    void aStripThatOnlyTellsHasNoPress() {
        Banner banner("wifi_off", Qt::darkYellow, Qt::white, "Working offline.");
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&banner);
        QVERIFY(element->role() != QAccessible::Button);
        QVERIFY(!element->actionInterface() || element->actionInterface()->actionNames().isEmpty());
        QCOMPARE(banner.focusPolicy(), Qt::NoFocus);
    }
};

QTEST_MAIN(AccessibleActionsTest)
#include "accessible_actions_test.moc"
