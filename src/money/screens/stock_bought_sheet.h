#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <optional>

#include "money/profit_prices.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace zamo {

class BusyButton;
class ProfitPricesState;
class ThemeLabel;

// "Stock bought": which item, how many, the price of one, transport for all, the supplier,
// whether it is also an expense and how it was paid, and whether a price made from a % follows
// the new cost. Saves through the state; the reply is kept for the message after it closes.
class StockBoughtSheet : public QDialog {
    Q_OBJECT
public:
    StockBoughtSheet(ProfitPricesState& state, QList<QJsonObject> items, TaxPriceSettings settings,
                     QWidget* parent = nullptr);
    const StockBoughtForm& form() const { return form_; }
    const std::optional<QJsonObject>& reply() const { return reply_; }

private:
    void render();
    void showChoices();
    QCoro::Task<> save();

    ProfitPricesState& state_;
    QList<QJsonObject> items_;
    StockBoughtForm form_;
    std::optional<QJsonObject> reply_;
    QLineEdit* item_;
    QListWidget* choices_;
    QList<QJsonObject> shownChoices_;
    QLineEdit* qty_;
    QLineEdit* unit_;
    QLineEdit* extra_;
    QLineEdit* supplier_;
    QCheckBox* expense_;
    QWidget* paidRow_;
    QComboBox* paidWith_;
    QWidget* repriceRow_;
    QCheckBox* reprice_;
    ThemeLabel* total_;
    BusyButton* saveButton_;
};

// Shows the sheet; the saved purchase's reply, or none when it closed without one.
QCoro::Task<std::optional<QJsonObject>> openStockBought(QWidget* host, ProfitPricesState& state,
                                                        QList<QJsonObject> items,
                                                        TaxPriceSettings settings);

}  // namespace zamo
