#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QJsonObject>

#include "money/price_math.h"
#include "money/profit_prices.h"

class QLabel;
class QLineEdit;

namespace zamo {

class AppCard;
class BusyButton;
class ProfitPricesState;
class SegmentedControl;
class ThemeLabel;

// The price editor: the cost, how the price is made (fixed, markup, margin) and the rate or
// the price, with what the customer pays, the taxes inside and the profit worked out while
// the owner types.
class PriceEditorSheet : public QDialog {
    Q_OBJECT
public:
    PriceEditorSheet(ProfitPricesState& state, QJsonObject item, TaxPriceSettings settings,
                     QWidget* parent = nullptr);
    const PriceEditorForm& form() const { return form_; }

private:
    void render();
    QCoro::Task<> save();

    ProfitPricesState& state_;
    QJsonObject item_;
    TaxPriceSettings settings_;
    PriceEditorForm form_;
    QLineEdit* cost_;
    SegmentedControl* mode_;
    ThemeLabel* help_;
    QWidget* priceRow_;
    QWidget* rateRow_;
    ThemeLabel* rateLabel_;
    QLineEdit* price_;
    QLineEdit* rate_;
    AppCard* panel_;
    ThemeLabel* panelMain_;
    ThemeLabel* customerPays_;
    ThemeLabel* vatLine_;
    ThemeLabel* totLine_;
    ThemeLabel* earnLine_;
    BusyButton* saveButton_;
};

// Shows the editor for one item; true after a saved price.
QCoro::Task<bool> openPriceEditor(QWidget* host, ProfitPricesState& state, QJsonObject item,
                                  TaxPriceSettings settings);

}  // namespace zamo
