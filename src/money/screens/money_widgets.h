#pragma once

#include <QPushButton>
#include <QString>

class QLineEdit;
class QVBoxLayout;
class QHBoxLayout;
class QLayout;

namespace zamo {

class BusySpinner;

// The pieces the sheets and tabs of Profit & prices share.

// A labelled field with a unit after it ("Birr", "%"), for decimals: the label above in muted
// type (and as the field's accessible name), the field and its unit on one row under it.
QLineEdit* unitField(QVBoxLayout* column, const QString& objectName, const QString& label,
                     const QString& unit);
// The same in a row of its own, for two fields side by side (`stretch` shares the width).
QLineEdit* unitFieldIn(QHBoxLayout* row, int stretch, const QString& objectName,
                       const QString& label, const QString& unit);

// A layout in a widget of its own, without margins, to show or hide as one.
QWidget* widgetOf(QLayout* layout);

// Grows a dialog to the height its wrapped lines need at its width (a window does not follow
// its layout's height for width by itself).
void fitDialogHeight(QWidget* dialog);

// A filled button that, while busy, is disabled and shows a small turning ring in place of
// its text.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    BusyButton(const QString& objectName, const QString& text, QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString text_;
    bool busy_ = false;
    BusySpinner* spinner_;
};

}  // namespace zamo
