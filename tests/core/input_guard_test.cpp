// The app-wide input guard: the wheel over a closed chooser scrolls the form instead of
// changing the value, a dialog opens with the focus in its field rather than on its buttons,
// and no dialog is taller than its window.
#include "core/ui/input_guard.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <memory>

namespace {

void wheelDown(QWidget* w) {
    const QPointF at = QPointF(w->rect().center());
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// A tall form in a short scroll area, a chooser of each kind part way down.
struct ScrollingForm {
    QScrollArea area;
    QComboBox* combo = new QComboBox;
    QSpinBox* spin = new QSpinBox;
    QLineEdit* name = new QLineEdit;
    ScrollingForm() {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(name);  // where the focus is
        column->addSpacing(200);
        combo->addItems({"Hair", "Beard", "Colour"});
        column->addWidget(combo);
        spin->setRange(0, 10);
        spin->setValue(5);
        column->addWidget(spin);
        column->addSpacing(1200);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.resize(300, 300);
        area.show();
    }
    int chooserValue(const QString& kind) const {
        return kind == "combo" ? combo->currentIndex() : spin->value();
    }
    QWidget* chooser(const QString& kind) const {
        return kind == "combo" ? static_cast<QWidget*>(combo) : spin;
    }
};

// Built as the settings dialogs are: the answers first, the field below them.
struct FieldDialog : QDialog {
    QLineEdit* field = nullptr;
    QPushButton* save = nullptr;
    explicit FieldDialog(bool withField) {
        auto* column = new QVBoxLayout(this);
        auto* row = new QHBoxLayout;
        auto* cancel = new QPushButton("Cancel");
        save = new QPushButton("Save");
        save->setDefault(true);
        row->addWidget(cancel);
        row->addWidget(save);
        column->addLayout(row);
        connect(save, &QPushButton::clicked, this, &QDialog::accept);
        if (withField) {
            field = new QLineEdit("Abebe Cuts");
            column->addWidget(field);
        }
    }
};

}  // namespace

class InputGuardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        zamo::installInputGuard();
        zamo::installInputGuard();  // a second call adds nothing
    }

    void theWheelScrollsPastAClosedChooser_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("combo box") << "combo";
        QTest::newRow("spin box") << "spin";
    }
    void theWheelScrollsPastAClosedChooser() {
        QFETCH(QString, kind);
        ScrollingForm form;
        QVERIFY(QTest::qWaitForWindowExposed(&form.area));
        QTRY_VERIFY(form.area.verticalScrollBar()->maximum() > 0);
        form.name->setFocus();
        QWidget* chooser = form.chooser(kind);
        // The wheel gives it no focus on the way either.
        QCOMPARE(chooser->focusPolicy(), Qt::StrongFocus);
        const int before = form.chooserValue(kind);
        wheelDown(chooser);
        QCOMPARE(form.chooserValue(kind), before);
        QVERIFY(form.area.verticalScrollBar()->value() > 0);

        // Focused, it is the person's to turn.
        form.area.activateWindow();
        chooser->setFocus();
        QTRY_VERIFY(chooser->hasFocus());
        const int scrolled = form.area.verticalScrollBar()->value();
        wheelDown(chooser);
        QVERIFY(form.chooserValue(kind) != before);
        QCOMPARE(form.area.verticalScrollBar()->value(), scrolled);
    }

    void aDialogOpensInItsField() {
        FieldDialog dialog(true);
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.open();
        QCOMPARE(dialog.focusWidget(), dialog.field);
        dialog.field->selectAll();
        QTest::keyClicks(dialog.focusWidget(), "Abebe's Barbershop");
        QCOMPARE(accepted.count(), 0);
        QCOMPARE(dialog.field->text(), QString("Abebe's Barbershop"));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        QCOMPARE(accepted.count(), 1);
    }

    void aDialogWithoutFieldsKeepsItsButton() {
        FieldDialog dialog(false);
        dialog.open();
        QCOMPARE(dialog.focusWidget(), dialog.save);
    }

    void aDialogFitsItsWindow() {
        QWidget window;
        window.resize(420, 360);
        window.show();
        QDialog dialog(&window);
        auto* column = new QVBoxLayout(&dialog);
        auto* scroll = new QScrollArea;
        auto* tall = new QWidget;
        tall->setMinimumHeight(1000);
        scroll->setWidget(tall);
        column->addWidget(scroll);
        dialog.resize(400, 900);
        dialog.open();
        QVERIFY2(dialog.height() <= 360, qPrintable(QString::number(dialog.height())));
        dialog.resize(400, 900);
        QVERIFY(dialog.height() <= 360);
    }
};

QTEST_MAIN(InputGuardTest)
#include "input_guard_test.moc"
