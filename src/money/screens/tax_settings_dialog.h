#pragma once

#include <QDialog>

#include "money/profit_prices.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zamo {

// "Tax and price settings": VAT, the turnover tax, the rounding step of prices made from a %
// and the low-profit warning. Read through form() after Save.
class TaxSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TaxSettingsDialog(const TaxPriceSettings& settings, QWidget* parent = nullptr);
    const TaxSettingsForm& form() const { return form_; }

private:
    TaxSettingsForm form_;
    QCheckBox* vat_;
    QLineEdit* tot_;
    QComboBox* step_;
    QLineEdit* warning_;
};

}  // namespace zamo
