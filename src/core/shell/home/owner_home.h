#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

#include "core/shell/home/home_context.h"
#include "core/shell/home/home_tabs.h"
#include "core/shell/home/reload_gate.h"
#include "core/shell/home/shell_polling.h"
#include "core/shell/home/shop_data.h"
#include "core/state/app_section.h"

class QAbstractButton;
class QLabel;
class QStackedWidget;

namespace zamo {

class AppLifecycleWatch;
class HomeBanners;
class HomeNavBar;
class IconButton;
class MessageBarHost;
class ShopTitleButton;

// The screen owners and cashiers live in after login: the tabs for the role
// and business type, the banners, the shop data the tabs share, the keyboard
// shortcuts, the polls and their alerts. Every other screen of theirs is
// reached from here: a tab, the More menu, an alert bar or the switcher.
// Other subsystems see it only as a HomeContext.
//
// Its pieces: home_banners (the strips over the content), app_lifecycle_watch
// (paused, hidden, resumed), shop_data (the fetch and its cached copy),
// owner_home_sections.cpp (where openSection leads).
class OwnerHome : public QWidget, public HomeContext {
    Q_OBJECT
public:
    explicit OwnerHome(QWidget* parent = nullptr);
    ~OwnerHome() override;

    // --- HomeContext ------------------------------------------------------------
    QString shopName() const override { return shopName_; }
    const QJsonObject& shop() const override { return shop_; }
    const QList<StaffMember>& workerMembers() const override { return catalog_.staff(); }
    const QList<CatalogItem>& catalogItems() const override { return catalog_.items(); }
    const QList<QJsonObject>& workers() const override { return catalog_.staffRecords(); }
    const QList<QJsonObject>& services() const override { return catalog_.itemRecords(); }
    const ShopCatalog& catalog() const { return catalog_; }
    QCoro::Task<> loadShopData() override;
    QString role() const override;
    HomeEvents& events() override { return *events_; }
    InboxPoller& inbox() override { return polling_->inbox(); }
    int ordersBadge() const override { return polling_->ordersBadge(); }
    const std::optional<QJsonObject>& supportStatus() const override {
        return polling_->supportStatus();
    }
    PendingSalesCount& pendingSales() override { return pendingSalesCount(); }
    void startSaleWith(const QJsonObject& prefill) override;
    std::optional<QJsonObject> takeSalePrefill() override;
    bool takeOpenScanner() override;
    void openSection(AppSection section) override;
    QCoro::Task<> openSectionPage(QString title, QWidget* content) override;
    void postMessageBar(MessageBarItem item) override;
    QWidget* widget() override { return this; }

    // --- the shell's own ----------------------------------------------------------
    ShellPolling& polling() { return *polling_; }
    int saleFormCounter() const { return saleFormCounter_; }

    QList<HomeTab> tabs() const { return tabs_; }
    int selectedTab() const { return selectedTab_; }
    void selectTab(int index);
    // Where the New sale tab is now; nothing for a business without one.
    std::optional<int> newSaleTabIndex() const;
    std::optional<int> inboxTabIndex() const;
    // The screen of a tab once it was first shown.
    QWidget* tabPage(HomeTab tab) const;

    QCoro::Task<> applyShopData(ShopData data);
    // Whether openSection has something to open for it.
    bool sectionAvailable(AppSection section) const override;
    QCoro::Task<> openSectionAndWait(AppSection section);
    void endShift();
    void openSupportRequests();
    QCoro::Task<> openNotifications();
    QCoro::Task<> openBusinessSwitcher();

    // The delay of the shop-data reload after item changes; tests shorten it.
    static void setReloadDelay(std::chrono::milliseconds delay);
    // The clock (ms) that spaces out the reloads of the tabs with server figures; tests set it.
    static void setClock(std::function<qint64()> clock);
    static qint64 clockMs();
    bool reloadPending() const;
    const QTimer& reloadTimer() const { return *reloadTimer_; }

    // The narrow and wide layouts switch at these widths.
    static constexpr int railFromWidth = 900;
    static constexpr int railLabelsBesideFromWidth = 1200;
    static constexpr int contentMaxWidth = 1100;
    // The alert and message bars keep the bottom bar free.
    static constexpr int barsBottomGap = 84;

Q_SIGNALS:
    void selectedTabChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Tab goes from the top bar through the banners into the page: banners are made after
    // the page and would otherwise come after it, and the page's first control after them.
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildTabs();
    void showSelectedTab();
    void refreshTopBar();
    void updateLayoutMode();
    void updateBadges();
    void requestDashboardReload();
    void onCatalogChanged(CatalogParts parts);
    void afterSectionClosed();
    void showAlert(const AlertBar& bar);
    QWidget* createTabPage(HomeTab tab);
    // Asks the selected tab's page to load its figures again, when its gate says so.
    void reloadSelectedIfDue();
    bool tabExists(HomeTab tab) const;

    HomeEvents* events_;
    ShellPolling* polling_;
    AppLifecycleWatch* lifecycle_;
    QWidget* topBar_;
    ShopTitleButton* title_;
    QAbstractButton* languageSwitch_;
    IconButton* notifications_;
    QLabel* displayName_;
    IconButton* endShift_;
    HomeNavBar* bottomBar_;
    HomeNavBar* rail_;
    QWidget* railDivider_;
    HomeBanners* banners_;
    QWidget* contentFrame_;
    QStackedWidget* stack_;
    MessageBarHost* bars_;
    QTimer* reloadTimer_;

    QList<HomeTab> tabs_;
    QMap<HomeTab, QPointer<QWidget>> pages_;
    // For each tab that shows the server's figures, when it loaded them last.
    QMap<HomeTab, ReloadGate> figureGates_;
    int salePageCounter_ = -1;  // the counter the current sale form was built for
    int selectedTab_ = 0;

    QString shopName_;
    QJsonObject shop_;
    ShopCatalog catalog_;
    std::optional<QJsonObject> salePrefill_;
    bool openScanner_ = false;
    int saleFormCounter_ = 0;
    bool ended_ = false;
    bool switcherOpen_ = false;
};

// Puts the home shell into the root's slot.
void registerHomeShell();

}  // namespace zamo
