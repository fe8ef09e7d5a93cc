#pragma once

#include <QDialog>
#include <QStringList>

#include "money/profit_prices.h"

class QComboBox;
class QLineEdit;

namespace zamo {

class SegmentedControl;
class ThemeLabel;

// "One % for many items": markup or margin, the rate, and all items with a cost or one
// category. The answer is read through form() after Apply.
class BulkRepriceDialog : public QDialog {
    Q_OBJECT
public:
    explicit BulkRepriceDialog(QList<QJsonObject> items, QWidget* parent = nullptr);
    // The body to send after Apply; none when the rate was left empty.
    std::optional<QJsonObject> body() const;
    const BulkRepriceForm& form() const { return form_; }

private:
    void render();

    BulkRepriceForm form_;
    QList<QJsonObject> items_;
    QStringList categories_;
    SegmentedControl* mode_;
    ThemeLabel* rateLabel_;
    QLineEdit* rate_;
    QComboBox* choice_;
};

}  // namespace zamo
