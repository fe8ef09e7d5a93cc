#pragma once

#include <QDialog>
#include <optional>

#include "till/screens/notice_dialog.h"

class QLabel;
class QLineEdit;

namespace zamo {

struct CloseDayResult;

// "Close the day": the cash counted in the drawer, in birr. "Close day" answers only with a
// count it can read; anything else (letters, a thousands comma, nothing) keeps the dialog
// open with a line that says so, so the typed count can be corrected.
class CloseDayDialog : public QDialog {
    Q_OBJECT
public:
    explicit CloseDayDialog(QWidget* parent = nullptr);
    // The count in santim; set once the dialog was accepted.
    std::optional<qint64> countedSantim() const { return counted_; }

private:
    void tryClose();

    QLineEdit* count_;
    QLabel* error_;
    std::optional<qint64> counted_;
};

// What the close-day reply said: the title by the difference, the figures, one "OK".
class CloseDayResultDialog : public NoticeDialog {
    Q_OBJECT
public:
    CloseDayResultDialog(const CloseDayResult& result, QWidget* parent = nullptr);
};

}  // namespace zamo
