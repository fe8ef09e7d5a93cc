#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QString>
#include <optional>

namespace zamo {

class GrowingTextField;

// "Receipt": one field, focused at once so a USB scanner types straight into it. "Check" and
// the scanner's Enter close it with the trimmed text, only when there is one.
class ReceiptDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReceiptDialog(QWidget* parent = nullptr);
    GrowingTextField* field() const { return field_; }
    // The text it closed with; empty until accepted.
    QString receipt() const { return receipt_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void check();

    GrowingTextField* field_;
    QString receipt_;
};

// Opens a fresh dialog over `parent`; the trimmed receipt, or none when cancelled.
QCoro::Task<std::optional<QString>> openReceiptDialog(QWidget* parent);

}  // namespace zamo
