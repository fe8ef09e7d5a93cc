#pragma once

#include <QPlainTextEdit>

namespace zamo {

// A text field of one line that grows with its text up to `maxLines`, then scrolls. With
// submitOnEnter, Enter (what a USB scanner types after its code) emits `submitted` instead of
// starting a line; Shift+Enter still starts one.
class GrowingTextField : public QPlainTextEdit {
    Q_OBJECT
public:
    GrowingTextField(const QString& objectName, const QString& label, int maxLines,
                     bool submitOnEnter, QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }

Q_SIGNALS:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();

    int maxLines_;
    bool submitOnEnter_;
};

}  // namespace zamo
