#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <optional>

#include "core/shell/home/app_section.h"
#include "core/shell/home/home_tabs.h"
#include "core/shell/home/shell_polling.h"
#include "core/shell/home/shop_data.h"

class QAbstractButton;
class QLabel;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

namespace zamo {

class AlertBarHost;
class HomeNavBar;
class IconButton;
class ShopTitleButton;

// The screen owners and cashiers live in after login: the tabs for the role
// and business type, the banners, the shop data the tabs share, the keyboard
// shortcuts, the polls and their alerts. Every other screen of theirs is
// reached from here: a tab, the More menu, an alert bar or the switcher.
class OwnerHome : public QWidget {
    Q_OBJECT
public:
    explicit OwnerHome(QWidget* parent = nullptr);
    ~OwnerHome() override;

    // --- shared state, read by the tabs and the pages they open ---------------
    QString shopName() const { return shopName_; }
    const QJsonObject& shop() const { return shop_; }
    // Active people of the worker role, and active items, in the server's order.
    const QList<QJsonObject>& workers() const { return workers_; }
    const QList<QJsonObject>& services() const { return services_; }
    const QList<QJsonObject>& waitingPayments() const;
    const QJsonObject& inboxHints() const;
    const QList<QJsonObject>& unknownAccounts() const;
    int ordersBadge() const;
    int unreadNotices() const;
    const std::optional<QJsonObject>& supportStatus() const;
    const std::optional<QJsonObject>& updateOffer() const;
    bool supportModeAtStart() const;
    // Whether the support-visit state is still the one the shell opened with.
    bool modeMatches() const;
    ShellPolling& polling() { return *polling_; }

    // The sale form takes these when it opens, and they are gone after it.
    std::optional<QJsonObject> takeSalePrefill();
    bool takeOpenScanner();
    int saleFormCounter() const { return saleFormCounter_; }

    // --- tabs -----------------------------------------------------------------
    QList<HomeTab> tabs() const { return tabs_; }
    int selectedTab() const { return selectedTab_; }
    void selectTab(int index);
    // Where the New sale tab is now; nothing for a business without one.
    std::optional<int> newSaleTabIndex() const;
    std::optional<int> inboxTabIndex() const;
    // The screen of a tab once it was first shown.
    QWidget* tabPage(HomeTab tab) const;

    // --- operations -------------------------------------------------------------
    QCoro::Task<> loadShopData();
    QCoro::Task<> applyShopData(ShopData data);
    // A page with a title bar; when it closes the dashboard reloads and the
    // inbox is polled once. Completes when the page has closed.
    QCoro::Task<> openSectionPage(QString title, QWidget* content);
    void openSection(AppSection section);
    // Whether openSection has something to open for it.
    bool sectionAvailable(AppSection section) const;
    QCoro::Task<> openSectionAndWait(AppSection section);
    void startSaleWith(const QJsonObject& prefill);
    void endShift();
    void openSupportRequests();
    QCoro::Task<> openNotifications();
    QCoro::Task<> openBusinessSwitcher();

    // The application's state; a minimised or hidden window counts as paused.
    void onAppLifecycle(AppLifecycle state);

    QCoro::Task<> pollInbox();
    QCoro::Task<> pollInboxHints();
    QCoro::Task<> pollUnknownAccounts();
    QCoro::Task<> pollOrders();
    QCoro::Task<> pollSupportStatus();

    // The delay of the shop-data reload after item changes; tests shorten it.
    static void setReloadDelay(std::chrono::milliseconds delay);
    bool reloadPending() const;

    // The narrow and wide layouts switch at these widths.
    static constexpr int railFromWidth = 900;
    static constexpr int railLabelsBesideFromWidth = 1200;
    static constexpr int contentMaxWidth = 1100;

Q_SIGNALS:
    void shopDataChanged();
    void inboxChanged();
    void hintsChanged();
    void unknownAccountsChanged();
    void ordersBadgeChanged(int count);
    void supportStatusChanged();
    void selectedTabChanged(int index);
    // Asked only while the dashboard is the tab on screen.
    void dashboardReloadRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTabs();
    void showSelectedTab();
    void refreshTopBar();
    void rebuildBanners();
    void updateLayoutMode();
    void updateBadges();
    void requestDashboardReload();
    void onCatalogChanged();
    void afterSectionClosed();
    void showAlert(const AlertBar& bar);
    QWidget* createTabPage(HomeTab tab);
    bool tabExists(HomeTab tab) const;

    ShellPolling* polling_;
    QWidget* topBar_;
    ShopTitleButton* title_;
    QAbstractButton* languageSwitch_;
    IconButton* notifications_;
    QLabel* displayName_;
    IconButton* endShift_;
    HomeNavBar* bottomBar_;
    HomeNavBar* rail_;
    QWidget* railDivider_;
    QVBoxLayout* bannerBox_;
    QWidget* contentFrame_;
    QStackedWidget* stack_;
    AlertBarHost* alerts_;
    QTimer* reloadTimer_;

    QList<HomeTab> tabs_;
    QMap<HomeTab, QPointer<QWidget>> pages_;
    int salePageCounter_ = -1;  // the counter the current sale form was built for
    int selectedTab_ = 0;

    QString shopName_;
    QJsonObject shop_;
    QList<QJsonObject> workers_;
    QList<QJsonObject> services_;
    std::optional<QJsonObject> salePrefill_;
    bool openScanner_ = false;
    int saleFormCounter_ = 0;
    AppLifecycle lifecycle_ = AppLifecycle::Resumed;
    QPointer<QWidget> watchedWindow_;
    bool ended_ = false;
    bool switcherOpen_ = false;
    bool offlineShown_ = false;
};

// Puts the home shell into the root's slot.
void registerHomeShell();

}  // namespace zamo
