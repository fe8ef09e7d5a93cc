#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace zamo {

class ChoiceChip;
class HomeContext;
class PriceListView;
class ProfitPricesState;

// "Profit & prices": the Profit, Prices and Purchases tabs over one state, the tax and price
// settings, the floating "Stock bought", Refresh and F5.
class ProfitPricesPage : public QWidget {
    Q_OBJECT
public:
    explicit ProfitPricesPage(int initialTab, QWidget* parent = nullptr);
    ProfitPricesState& state() { return *state_; }
    int currentTab() const;
    void setCurrentTab(int tab);

    // The page's operations, each awaited by the tests and started by the controls.
    QCoro::Task<> editItemPrice(QJsonObject item);
    QCoro::Task<> bulkReprice();
    QCoro::Task<> recordStockBought();
    QCoro::Task<> deletePurchase(QJsonObject purchase);
    QCoro::Task<> saveTaxPriceSettings();
    // Refresh and F5: the tab on screen, as its pull would.
    QCoro::Task<> refreshTab();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void renderProfit();
    void renderPricesHeader();
    void renderPurchases();
    QWidget* profitContent();
    QWidget* purchasesContent();
    QWidget* loadingOrRetry(const QString& name, bool failed, std::function<void()> retry);
    void showFailure(const QString& text);
    void placeFloatingButton();
    // Where a message goes: the open sheet's window, else the page.
    QWidget* messageHost();

    ProfitPricesState* state_;
    QTabBar* tabs_;
    QStackedWidget* stack_;
    QVBoxLayout* profitColumn_;
    QWidget* profitContent_ = nullptr;
    QVBoxLayout* purchasesColumn_;
    QWidget* purchasesContent_ = nullptr;
    QWidget* pricesLoading_;
    QWidget* pricesBody_;
    QWidget* pricesLoadingContent_ = nullptr;
    QVBoxLayout* pricesLoadingColumn_;
    QLineEdit* search_;
    QList<ChoiceChip*> filterChips_;
    PriceListView* priceList_;
    QWidget* pricesEmpty_;
    int itemsShown_ = -1;  // the state's version of the items the list holds
    QPushButton* stockBought_;
    QPointer<QWidget> sheet_;
};

// Opens the page in the shell on a starting tab (0 Profit, 1 Prices, 2 Purchases).
QCoro::Task<> openProfitPrices(HomeContext& home, int initialTab);

}  // namespace zamo
