// The payment bar and the saved notice: how the bill and the amount paid compare, which
// figure is large, what the buttons do, and what each reply of the server makes the notice
// say, in which colour and with which action.
#include <QJsonArray>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"
#include "panels_home.h"
#include "support/accessibility_walk.h"
#include "support/settings_sandbox.h"
#include "till/screens/payment_amount_panel.h"
#include "till/screens/sale_saved_bar.h"

using namespace zamo;

// Checks the rules for amounts and wording on the plain functions first, then feeds the same
// values to the widgets and reads their text, colour and buttons. Notices are shown through a
// PanelsHome, which keeps each bar in a list the test can inspect, action included. Amounts are
// whole santim, 100 to one ETB. Language and theme are set once for all tests, so a test that
// changes one must put it back before it can fail. The declaration lets the tone be a table
// column.
Q_DECLARE_METATYPE(zamo::PaymentTone)

namespace {

// Ids 4 and 5 are the known people; the tests use other ids, such as 99 or 7, for someone who is
// not on the list.
QList<QJsonObject> staff() {
    return {QJsonObject{{"id", 4}, {"name", "Hanna"}}, QJsonObject{{"id", 5}, {"name", "Selam"}}};
}

}  // namespace

class PaymentPanelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The theme has to be applied before the tests that compare a label's colour with the theme's
    // colours.
    void initTestCase() {
        setAppLanguage("en");
        applyAppTheme();
    }

    void statusLine_data() {
        QTest::addColumn<qint64>("bill");
        // Optional, because nothing paid yet and a payment of 0 give different lines; the fourth
        // and the last row differ in just that.
        QTest::addColumn<std::optional<qint64>>("paid");
        QTest::addColumn<std::optional<QString>>("hint");
        QTest::addColumn<QString>("text");
        QTest::addColumn<PaymentTone>("tone");
        QTest::addColumn<qint64>("figure");
        using P = std::optional<qint64>;
        using H = std::optional<QString>;
        // 15050 paid for 15000 leaves 50 santim, shown as 0.50 ETB. The large figure stays the
        // bill, not what was paid.
        QTest::newRow("paid above: the tip") << qint64(15000) << P(15050) << H() << "Tip 0.50 ETB"
                                             << PaymentTone::Good << qint64(15000);
        QTest::newRow("paid below: short, in red")
            << qint64(15000) << P(14950) << H() << "Short by 0.50 ETB" << PaymentTone::Short
            << qint64(15000);
        QTest::newRow("exact") << qint64(15000) << P(15000) << H() << "Exact amount"
                               << PaymentTone::Good << qint64(15000);
        QTest::newRow("nothing paid yet")
            << qint64(15000) << P() << H() << "" << PaymentTone::Muted << qint64(15000);
        // With no bill there is nothing to compare, so the line stays empty even though money came
        // in, and the figure becomes the amount paid.
        QTest::newRow("a tip alone: its amount is the figure")
            << qint64(0) << P(2500) << H() << "" << PaymentTone::Muted << qint64(2500);
        QTest::newRow("no bill, nothing paid")
            << qint64(0) << P() << H() << "" << PaymentTone::Muted << qint64(0);
        // Without the hint this would be short by 14900 santim, 149 ETB, in red. The hint takes
        // over both text and tone.
        QTest::newRow("a hint replaces the comparison")
            << qint64(15000) << P(100) << H("Choose") << "Choose" << PaymentTone::Muted
            << qint64(15000);
        // A hint changes the line but not the figure, which still follows the bill and the amount
        // paid.
        QTest::newRow("a hint without a bill") << qint64(0) << P(2500) << H("All tip") << "All tip"
                                               << PaymentTone::Muted << qint64(2500);
        // A paid amount of 0 is compared like any other, so the whole bill of 100 santim is
        // missing.
        QTest::newRow("paid 0 of a bill")
            << qint64(100) << P(0) << H() << "Short by 1 ETB" << PaymentTone::Short << qint64(100);
    }
    void statusLine() {
        QFETCH(qint64, bill);
        QFETCH(std::optional<qint64>, paid);
        QFETCH(std::optional<QString>, hint);
        QFETCH(QString, text);
        QFETCH(PaymentTone, tone);
        QFETCH(qint64, figure);
        const PaymentStatus status = paymentStatus(bill, paid, hint);
        QCOMPARE(status.text, text);
        QCOMPARE(status.tone, tone);
        QCOMPARE(paymentFigure(bill, paid), figure);

        // The bar shows the same, in the colour of its tone.
        PaymentAmountPanel panel;
        // The order is QR action, bill, paid, save label, save action, hint. Empty braces for an
        // action mean that there is none.
        panel.setInputs({{}, bill, paid, "Save sale", [] {}, hint});
        QCOMPARE(panel.figure()->text(), formatSantim(figure));
        QCOMPARE(panel.statusLine()->text(), text);
        // The panel is not shown in this test, so isVisible() would be false for every child.
        // isVisibleTo() asks whether the line would show with its panel.
        QCOMPARE(panel.statusLine()->isVisibleTo(&panel), !text.isEmpty());
        // The red is written out, so a change of that colour fails here; the other two tones
        // follow the theme.
        const QColor expected = tone == PaymentTone::Short  ? QColor(0xC0, 0x39, 0x2B)
                                : tone == PaymentTone::Good ? accentColor()
                                                            : mutedTextColor();
        QCOMPARE(panel.statusLine()->currentColor(), expected);
    }

    void buttonsFollowTheActions() {
        int saves = 0;
        int qrs = 0;
        PaymentAmountPanel panel;
        // The actions count their calls through references to the locals above, so each click can
        // be traced to one of them.
        panel.setInputs({[&] { ++qrs; }, 5000, {}, "Save sale", [&] { ++saves; }, {}});
        panel.resize(420, 90);
        panel.show();
        // Simulated clicks land at positions in the widgets, so the panel must be shown and laid
        // out first.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.saveButton()->text(), QString("Save sale"));
        QTest::mouseClick(panel.saveButton(), Qt::LeftButton);
        QTest::mouseClick(panel.payByQrButton(), Qt::LeftButton);
        QTest::mouseClick(panel.amountBlock(), Qt::LeftButton);  // the figures run it too
        QCOMPARE(saves, 1);
        // One call came from the QR button and one from the amount block.
        QCOMPARE(qrs, 2);
        const QStringList problems = test::accessibilityProblems(&panel);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));

        // While saving: no action, the button off, no Pay by QR.
        panel.setInputs({{}, 5000, {}, "Saving…", {}, {}});
        // The button's state follows from the save action being empty, not from its label.
        QVERIFY(!panel.saveButton()->isEnabled());
        QVERIFY(panel.payByQrButton()->isHidden());
        QTest::mouseClick(panel.saveButton(), Qt::LeftButton);
        QTest::mouseClick(panel.amountBlock(), Qt::LeftButton);
        // The totals are unchanged after clicking again, so the second setInputs() has dropped the
        // earlier actions and not just changed the look.
        QCOMPARE(saves, 1);
        QCOMPARE(qrs, 2);
    }

    void savedNotice_data() {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("seeSales");
        // A tip of 0 is left out of the text, while the next row shows that a single santim is
        // enough to be named.
        QTest::newRow("verified") << QJsonObject{{"status", "verified"},
                                                 {"employee_id", 4},
                                                 {"tip_santim", 0}}
                                  << "Saved for Hanna" << successColor() << true;
        QTest::newRow("verified with a tip of 1 santim")
            << QJsonObject{{"status", "verified"}, {"employee_id", 4}, {"tip_santim", 1}}
            << "Saved for Hanna · tip 0.01 ETB" << successColor() << true;
        // kind "tip" changes the sentence: the amount leads, since there is no sale to report.
        QTest::newRow("verified tip alone")
            << QJsonObject{{"status", "verified"},
                           {"kind", "tip"},
                           {"employee_id", 5},
                           {"tip_santim", 5000}}
            << "Tip of 50 ETB saved for Selam" << successColor() << true;
        // A missing amount reads as 0, so the notice is still a full sentence.
        QTest::newRow("a tip without its amount")
            << QJsonObject{{"status", "verified"}, {"kind", "tip"}, {"employee_id", 5}}
            << "Tip of 0 ETB saved for Selam" << successColor() << true;
        // The tip of 300 santim is not mentioned while the payment is still awaited.
        QTest::newRow("pending") << QJsonObject{{"status", "pending"},
                                                {"employee_id", 4},
                                                {"tip_santim", 300}}
                                 << "Saved for Hanna · waiting for the payment SMS"
                                 << attentionColor() << true;
        // The reasons are joined with "; " in the order received, and the employee's name is left
        // out.
        QTest::newRow("flagged with reasons")
            << QJsonObject{{"status", "flagged"},
                           {"employee_id", 4},
                           {"reasons", QJsonArray{"paid below the bill", "late"}}}
            << "Saved but flagged for the owner: paid below the bill; late" << attentionColor()
            << true;
        // "review" is worded like "flagged", and the next row does the same with no status at all.
        // Of the statuses tried here, only "verified" and "pending" escape that wording.
        QTest::newRow("flagged without reasons")
            << QJsonObject{{"status", "review"}, {"employee_id", 4}}
            << "Saved but flagged for the owner" << attentionColor() << true;
        QTest::newRow("no status is flagged")
            << QJsonObject{{"employee_id", 4}, {"reasons", QJsonArray{"x"}}}
            << "Saved but flagged for the owner: x" << attentionColor() << true;
        // Saving still succeeded, so the tone is good, but there is no person to open and
        // therefore no action. The id stands in for the name.
        QTest::newRow("someone not in the staff list")
            << QJsonObject{{"status", "verified"}, {"employee_id", 99}} << "Saved for #99"
            << successColor() << false;
    }
    void savedNotice() {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(bool, seeSales);
        QList<QJsonObject> opened;
        test::PanelsHome home(staff());
        showSaleSavedNotice(home, reply, [&](const QJsonObject& p) { opened << p; });
        // The notice must be there as soon as the call returns, because nothing is waited for.
        QCOMPARE(home.bars.size(), 1);
        const MessageBarItem& bar = home.bars.first();
        QCOMPARE(bar.text, text);
        QCOMPARE(messageBarToneColor(bar.tone), colour);
        QCOMPARE(bar.durationMs, 4000);
        // Action and label have to agree: a label without an action would be a dead button, and an
        // action without a label could not be seen.
        QCOMPARE(bool(bar.action), seeSales);
        QCOMPARE(bar.actionText, seeSales ? QString("See sales") : QString());
        if (!seeSales) return;
        // Running the action must pass on the whole staff entry, found by the reply's employee_id,
        // and do so once.
        bar.action();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().value("id").toInteger(), reply.value("employee_id").toInteger());
    }

    void noSeeSalesWithoutAWayThere() {
        // Employee 4 is known here, so the empty last argument is the only reason for having no
        // action. No home is needed, as the notice is built without being shown.
        const MessageBarItem bar = saleSavedNotice(
            QJsonObject{{"status", "verified"}, {"employee_id", 4}}, staffMembersOf(staff()), {});
        QVERIFY(!bar.action);
        QVERIFY(bar.actionText.isEmpty());
    }

    void staffNames_data() {
        QTest::addColumn<QList<QJsonObject>>("people");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("found") << staff() << qint64(5) << "Selam";
        // The added entry shares id 5 with Selam. The search stops at the first match, so the
        // order of the list decides.
        QTest::newRow("the first of two with one id")
            << (staff() << QJsonObject{{"id", 5}, {"name", "Other"}}) << qint64(5) << "Selam";
        QTest::newRow("missing") << staff() << qint64(7) << "#7";
        // Id 0 gets no special treatment: it is just another id that was not found.
        QTest::newRow("no staff") << QList<QJsonObject>{} << qint64(0) << "#0";
    }
    void staffNames() {
        QFETCH(QList<QJsonObject>, people);
        QFETCH(qint64, id);
        QFETCH(QString, name);
        test::PanelsHome home(people);
        QCOMPARE(staffNameById(home, id), name);
    }

    void amharicWords() {
        setAppLanguage("am");
        const PaymentStatus s = paymentStatus(15000, 15050, {});
        // English is restored before the check, because a failing QVERIFY2 leaves the function at
        // once and later tests would run in Amharic. The text in s was already made and does not
        // change.
        setAppLanguage("en");
        // Looks only for the words for tip and birr, so the rest of the sentence may be reworded.
        QVERIFY2(s.text.contains(QStringLiteral("ጉርሻ")) && s.text.contains(QStringLiteral("ብር")),
                 qPrintable(s.text));
    }

private:
    // Made together with the test object, so it is in place before initTestCase() sets language
    // and theme, and it is shared by all tests here.
    test::SettingsSandbox sandbox_;
};

// Panels and labels are widgets, so this needs the full application object and not the one without
// a GUI.
QTEST_MAIN(PaymentPanelTest)
#include "payment_panel_test.moc"
