#include "core/shell/home/owner_home.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/shell/home/business_switcher.h"
#include "core/shell/home/home_widgets.h"
#include "core/shell/home/more_menu.h"
#include "core/shell/home/pending_sales.h"
#include "core/shell/home/support_visit.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/shell/welcome_page.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/theme/theme_controller.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

std::chrono::milliseconds reloadDelay{600};

const QColor kVisitBlue(0x2F, 0x6F, 0xDE);
const QColor kVisitOrange(0xE0, 0x8A, 0x1E);

// A banner's background: the colour's light tint, deeper on a dark theme.
QColor tint(const QColor& color) {
    return colorWithOpacity(color, isDarkTheme() ? 0.22 : 0.12);
}

}  // namespace

void OwnerHome::setReloadDelay(std::chrono::milliseconds delay) {
    reloadDelay = delay;
}

OwnerHome::OwnerHome(QWidget* parent) : QWidget(parent), polling_(new ShellPolling(this)) {
    setObjectName(QStringLiteral("ownerHome"));
    setFocusPolicy(Qt::StrongFocus);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // --- top bar
    topBar_ = new QWidget;
    topBar_->setObjectName(QStringLiteral("homeTopBar"));
    auto* bar = new QHBoxLayout(topBar_);
    bar->setContentsMargins(16, 6, 8, 6);
    bar->setSpacing(6);
    title_ = new ShopTitleButton;
    connect(title_, &QAbstractButton::clicked, this, [this] { openBusinessSwitcher(); });
    bar->addWidget(title_, 1);
    auto* language = new QPushButton;
    language->setObjectName(QStringLiteral("languageSwitch"));
    language->setProperty("kind", QStringLiteral("text"));
    language->setCursor(Qt::PointingHandCursor);
    connect(language, &QPushButton::clicked, this, [] { toggleLanguage(); });
    languageSwitch_ = language;
    bar->addWidget(language);
    notifications_ = new IconButton(QStringLiteral("bell"), zamo::tr("Notifications"));
    notifications_->setObjectName(QStringLiteral("notificationsButton"));
    connect(notifications_, &QAbstractButton::clicked, this, [this] { openNotifications(); });
    bar->addWidget(notifications_);
    displayName_ = new ThemeLabel({}, mutedTextColor);
    displayName_->setObjectName(QStringLiteral("displayName"));
    static_cast<ThemeLabel*>(displayName_)->setTextStyle(13, 500);
    bar->addWidget(displayName_);
    endShift_ = new IconButton(QStringLiteral("logout"), zamo::tr("End shift"));
    endShift_->setObjectName(QStringLiteral("endShift"));
    connect(endShift_, &QAbstractButton::clicked, this, &OwnerHome::endShift);
    bar->addWidget(endShift_);
    root->addWidget(topBar_);

    // --- rail | divider | banners over the content
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    rail_ = new HomeNavBar(HomeNavBar::Kind::Rail);
    connect(rail_, &HomeNavBar::tabChosen, this, &OwnerHome::selectTab);
    middle->addWidget(rail_);
    railDivider_ = new QWidget;
    railDivider_->setObjectName(QStringLiteral("railDivider"));
    railDivider_->setFixedWidth(1);
    railDivider_->setAutoFillBackground(true);
    middle->addWidget(railDivider_);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* banners = new QWidget;
    banners->setObjectName(QStringLiteral("banners"));
    bannerBox_ = new QVBoxLayout(banners);
    bannerBox_->setContentsMargins(0, 0, 0, 0);
    bannerBox_->setSpacing(0);
    column->addWidget(banners);
    contentFrame_ = new QWidget;
    contentFrame_->setObjectName(QStringLiteral("homeContent"));
    auto* centre = new QHBoxLayout(contentFrame_);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    stack_ = new QStackedWidget;
    stack_->setObjectName(QStringLiteral("homeTabs"));
    centre->addStretch(0);
    centre->addWidget(stack_, 1);
    centre->addStretch(0);
    column->addWidget(contentFrame_, 1);
    middle->addLayout(column, 1);
    root->addLayout(middle, 1);

    bottomBar_ = new HomeNavBar(HomeNavBar::Kind::Bottom);
    connect(bottomBar_, &HomeNavBar::tabChosen, this, &OwnerHome::selectTab);
    root->addWidget(bottomBar_);

    alerts_ = new AlertBarHost(this);

    reloadTimer_ = new QTimer(this);
    reloadTimer_->setSingleShot(true);
    connect(reloadTimer_, &QTimer::timeout, this, [this] { loadShopData(); });

    // Ctrl+1 ... Ctrl+9 pick the tab at that place, F2 the New sale tab.
    for (int n = 1; n <= 9; ++n) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + n)), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, n] {
            if (n <= tabs_.size()) selectTab(n - 1);
        });
    }
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    f2->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f2, &QShortcut::activated, this, [this] {
        if (const auto index = newSaleTabIndex()) selectTab(*index);
    });

    // --- what the polls bring
    InboxPoller& inbox = polling_->inbox();
    connect(&inbox, &InboxPoller::paymentsChanged, this, [this] {
        updateBadges();
        Q_EMIT inboxChanged();
    });
    connect(&inbox, &InboxPoller::hintsChanged, this, &OwnerHome::hintsChanged);
    connect(&inbox, &InboxPoller::unknownAccountsChanged, this, &OwnerHome::unknownAccountsChanged);
    connect(&inbox, &InboxPoller::newPaymentArrived, this, [] { platform::alertSound().play(); });
    connect(&inbox, &InboxPoller::unauthorised, this, &OwnerHome::endShift);
    connect(&inbox, &InboxPoller::inboxPolled, this, [this] {
        // An owed offline login has gone through once the server answers.
        if (offlineShown_ != api().signIn().offlineSignedIn) rebuildBanners();
        if (screens().sendOfflineQueue) screens().sendOfflineQueue(*this);
    });
    connect(polling_, &ShellPolling::alert, this, &OwnerHome::showAlert);
    connect(polling_, &ShellPolling::dashboardReloadWanted, this,
            &OwnerHome::requestDashboardReload);
    connect(polling_, &ShellPolling::ordersBadgeChanged, this, [this](int count) {
        updateBadges();
        Q_EMIT ordersBadgeChanged(count);
    });
    connect(polling_, &ShellPolling::unreadNoticesChanged, this,
            [this](int count) { notifications_->setBadge(count); });
    connect(polling_, &ShellPolling::supportStatusChanged, this, [this] {
        rebuildBanners();
        Q_EMIT supportStatusChanged();
    });
    connect(polling_, &ShellPolling::updateOfferChanged, this, &OwnerHome::rebuildBanners);
    connect(&pendingSalesCount(), &PendingSalesCount::changed, this, &OwnerHome::rebuildBanners);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        switch (s) {
            case Qt::ApplicationSuspended:
                onAppLifecycle(AppLifecycle::Paused);
                break;
            case Qt::ApplicationHidden:
                onAppLifecycle(AppLifecycle::Hidden);
                break;
            case Qt::ApplicationActive:
                onAppLifecycle(AppLifecycle::Resumed);
                break;
            case Qt::ApplicationInactive:
                onAppLifecycle(AppLifecycle::Inactive);
                break;
        }
    });

    buildTabs();
    refreshTopBar();
    rebuildBanners();
    updateLayoutMode();

    // Opening, in this order, none of it awaited.
    connect(&api(), &ApiSession::catalogVersionChanged, this, &OwnerHome::onCatalogChanged);
    loadShopData();
    polling_->startPolling();
    if (screens().loadOfflineSalesCount) screens().loadOfflineSalesCount();
    polling_->checkForUpdate();
}

OwnerHome::~OwnerHome() {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
}

// --- state --------------------------------------------------------------------

const QList<QJsonObject>& OwnerHome::waitingPayments() const {
    return polling_->inbox().waitingPayments();
}
const QJsonObject& OwnerHome::inboxHints() const {
    return polling_->inbox().inboxHints();
}
const QList<QJsonObject>& OwnerHome::unknownAccounts() const {
    return polling_->inbox().unknownAccounts();
}
int OwnerHome::ordersBadge() const {
    return polling_->ordersBadge();
}
int OwnerHome::unreadNotices() const {
    return polling_->unreadNotices();
}
const std::optional<QJsonObject>& OwnerHome::supportStatus() const {
    return polling_->supportStatus();
}
const std::optional<QJsonObject>& OwnerHome::updateOffer() const {
    return polling_->updateOffer();
}
bool OwnerHome::supportModeAtStart() const {
    return polling_->supportModeAtStart();
}
bool OwnerHome::modeMatches() const {
    return polling_->modeMatches();
}

std::optional<QJsonObject> OwnerHome::takeSalePrefill() {
    std::optional<QJsonObject> prefill = std::move(salePrefill_);
    salePrefill_.reset();
    return prefill;
}

bool OwnerHome::takeOpenScanner() {
    return std::exchange(openScanner_, false);
}

bool OwnerHome::reloadPending() const {
    return reloadTimer_->isActive();
}

// --- tabs -----------------------------------------------------------------------

bool OwnerHome::tabExists(HomeTab tab) const {
    const Screens& s = screens();
    switch (tab) {
        case HomeTab::Dashboard:
            return bool(s.dashboardTab);
        case HomeTab::Inbox:
            return bool(s.inboxTab);
        case HomeTab::NewSale:
            return bool(s.newSaleTab);
        case HomeTab::Today:
            return bool(s.todayTab);
        case HomeTab::Store:
        case HomeTab::MyStore:
            return bool(s.storeTab);
        case HomeTab::More:
            return true;
    }
    return false;
}

std::optional<int> OwnerHome::newSaleTabIndex() const {
    return indexOfTab(tabs_, HomeTab::NewSale);
}
std::optional<int> OwnerHome::inboxTabIndex() const {
    return indexOfTab(tabs_, HomeTab::Inbox);
}

QWidget* OwnerHome::tabPage(HomeTab tab) const {
    return pages_.value(tab);
}

void OwnerHome::buildTabs() {
    const QList<HomeTab> shown = shownTabs(api().signIn().role, api().signIn().vertical,
                                           [this](HomeTab t) { return tabExists(t); });
    if (shown != tabs_) {
        for (auto it = pages_.begin(); it != pages_.end();) {
            if (!shown.contains(it.key())) {
                if (it.value()) it.value()->deleteLater();
                it = pages_.erase(it);
            } else {
                ++it;
            }
        }
        tabs_ = shown;
    }
    if (selectedTab_ >= tabs_.size()) selectedTab_ = 0;
    updateBadges();
    showSelectedTab();
}

QWidget* OwnerHome::createTabPage(HomeTab tab) {
    const Screens& s = screens();
    switch (tab) {
        case HomeTab::Dashboard:
            return s.dashboardTab(*this);
        case HomeTab::Inbox:
            return s.inboxTab(*this);
        case HomeTab::NewSale:
            return s.newSaleTab(*this);
        case HomeTab::Today:
            return s.todayTab(*this);
        case HomeTab::Store:
        case HomeTab::MyStore:
            return s.storeTab(*this, 0);
        case HomeTab::More:
            return new MoreMenu(*this);
    }
    return new QWidget;
}

void OwnerHome::showSelectedTab() {
    if (tabs_.isEmpty()) return;
    const HomeTab tab = tabs_[selectedTab_];
    // A raised counter asks for a fresh sale form.
    if (tab == HomeTab::NewSale && pages_.value(tab) && salePageCounter_ != saleFormCounter_) {
        pages_.value(tab)->deleteLater();
        pages_.remove(tab);
    }
    QWidget* page = pages_.value(tab);
    if (!page) {
        page = createTabPage(tab);
        if (!page) page = new QWidget;
        stack_->addWidget(page);
        pages_.insert(tab, page);
        if (tab == HomeTab::NewSale) salePageCounter_ = saleFormCounter_;
    }
    stack_->setCurrentWidget(page);
    bottomBar_->setSelected(selectedTab_);
    rail_->setSelected(selectedTab_);
}

void OwnerHome::selectTab(int index) {
    if (index < 0 || index >= tabs_.size()) return;
    selectedTab_ = index;
    showSelectedTab();
    Q_EMIT selectedTabChanged(index);
}

void OwnerHome::updateBadges() {
    QList<NavItem> items;
    for (HomeTab tab : tabs_) {
        int badge = 0;
        if (tab == HomeTab::Inbox) badge = int(waitingPayments().size());
        if (tab == HomeTab::Store || tab == HomeTab::MyStore) badge = std::max(0, ordersBadge());
        items << NavItem{tab, zamo::tr(tabLabelSource(tab)), tabIconName(tab), badge};
    }
    bottomBar_->setItems(items);
    rail_->setItems(items);
    bottomBar_->setSelected(selectedTab_);
    rail_->setSelected(selectedTab_);
}

// --- top bar and banners --------------------------------------------------------

void OwnerHome::refreshTopBar() {
    const bool owner = api().signIn().role == QLatin1String("owner");
    const bool visit = api().inSupportVisit();
    title_->setShop(shopName_.isEmpty() ? QStringLiteral("Zamo") : shopName_,
                    iconGlyph(businessTypeFor().icon), owner && !visit);
    languageSwitch_->setText(otherLanguageName());
    languageSwitch_->setVisible(!owner);
    notifications_->setVisible(!visit && bool(screens().openNotifications));
    notifications_->setBadge(unreadNotices());
    displayName_->setText(api().signIn().displayName);
    displayName_->setVisible(!api().signIn().displayName.isEmpty());
}

void OwnerHome::rebuildBanners() {
    while (QLayoutItem* item = bannerBox_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    ApiSession& session = api();
    const bool visit = session.inSupportVisit();
    if (visit) {
        const QJsonObject grant = *session.signIn().supportGrant;
        if (isTemplateVisit(grant)) {
            auto* b = new Banner(QStringLiteral("edit"), kVisitBlue, tint(kVisitBlue),
                                 templateVisitText(grant));
            b->setObjectName(QStringLiteral("templateBanner"));
            connect(b->addButton(QStringLiteral("Done"), QStringLiteral("templateDone")),
                    &QPushButton::clicked, this, [this] { leaveSupportSession(*this); });
            bannerBox_->addWidget(b);
        } else {
            auto* b = new Banner(QStringLiteral("support_agent"), kVisitOrange, tint(kVisitOrange),
                                 supportVisitText(grant));
            b->setObjectName(QStringLiteral("supportVisitBanner"));
            auto* countdown =
                new ThemeLabel(countdownText(secondsLeftOf(grant, ShellPolling::now())), textColor);
            countdown->setObjectName(QStringLiteral("supportCountdown"));
            countdown->setTextStyle(14, 800);
            static_cast<QHBoxLayout*>(b->layout())->addWidget(countdown);
            auto* tick = new QTimer(b);
            connect(tick, &QTimer::timeout, countdown, [countdown, grant] {
                countdown->setText(countdownText(secondsLeftOf(grant, ShellPolling::now())));
            });
            tick->start(1000);
            connect(b->addButton(QStringLiteral("End"), QStringLiteral("supportEnd")),
                    &QPushButton::clicked, this, [this] { leaveSupportSession(*this); });
            bannerBox_->addWidget(b);
        }
    } else if (screens().supportAccessBanner) {
        if (QWidget* access = screens().supportAccessBanner(*this)) {
            access->setObjectName(QStringLiteral("supportAccessBanner"));
            bannerBox_->addWidget(access);
        }
    }
    const auto& offer = updateOffer();
    if (offer && !visit && screens().runSelfUpdate) {
        auto* b = new Banner(QStringLiteral("download"), accentColor(), tint(accentColor()),
                             zamo::tr("New Zamo version {v} is ready. Tap to update.",
                                      {{"v", textOf(*offer, QStringLiteral("version"))}}));
        b->setObjectName(QStringLiteral("updateBanner"));
        const QString url = textOf(*offer, QStringLiteral("zamo_windows"));
        b->setOnTap([this, url] {
            if (screens().runSelfUpdate) screens().runSelfUpdate(*this, url);
        });
        connect(b->addIconButton(QStringLiteral("close"), zamo::tr("Later"),
                                 QStringLiteral("updateLater")),
                &QAbstractButton::clicked, this, [this] { polling_->dismissUpdateOffer(); });
        bannerBox_->addWidget(b);
    }
    offlineShown_ = session.signIn().offlineSignedIn;
    if (session.signIn().offlineSignedIn) {
        // clang-format off
        const QString text = zamo::tr("Working offline. Sales are saved on this phone and sent when the internet is back.");
        // clang-format on
        auto* b = new Banner(QStringLiteral("wifi_off"), kVisitOrange, tint(kVisitOrange), text);
        b->setObjectName(QStringLiteral("offlineBanner"));
        bannerBox_->addWidget(b);
    }
    if (const int queued = pendingSalesCount().value(); queued > 0) {
        // clang-format off
        const QString text = zamo::tr("{n} sales saved on this phone. They are sent when the internet is back.", {{"n", queued}});
        // clang-format on
        auto* b = new Banner(QStringLiteral("refresh"), accentColor(), tint(accentColor()), text);
        b->setObjectName(QStringLiteral("offlineQueueBanner"));
        b->setOnTap([this] {
            if (screens().sendOfflineQueue) screens().sendOfflineQueue(*this);
        });
        bannerBox_->addWidget(b);
    }
}

// --- layout -------------------------------------------------------------------

void OwnerHome::updateLayoutMode() {
    const int w = width();
    const bool wide = w >= railFromWidth;
    bottomBar_->setVisible(!wide);
    rail_->setVisible(wide);
    railDivider_->setVisible(wide);
    rail_->setExtended(w >= railLabelsBesideFromWidth);
    QPalette pal = railDivider_->palette();
    pal.setColor(QPalette::Window, lineColor());
    railDivider_->setPalette(pal);
    stack_->setMaximumWidth(wide ? contentMaxWidth : QWIDGETSIZE_MAX);
}

void OwnerHome::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateLayoutMode();
    alerts_->place();
}

void OwnerHome::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (QWidget* w = window(); w && w != watchedWindow_) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = w;
        if (w != this) w->installEventFilter(this);
    }
    setFocus(Qt::OtherFocusReason);
}

bool OwnerHome::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_) {
        switch (event->type()) {
            case QEvent::WindowStateChange:
                onAppLifecycle(watchedWindow_->isMinimized() ? AppLifecycle::Paused
                                                             : AppLifecycle::Resumed);
                break;
            case QEvent::Hide:
                if (!watchedWindow_->isMinimized()) onAppLifecycle(AppLifecycle::Hidden);
                break;
            case QEvent::Show:
                onAppLifecycle(AppLifecycle::Resumed);
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OwnerHome::onAppLifecycle(AppLifecycle state) {
    if (ended_) return;
    switch (state) {
        case AppLifecycle::Resumed:
            // Only a return from the background restarts the polls; a window
            // that merely gets focus again keeps them as they run.
            if (lifecycle_ != AppLifecycle::Paused && lifecycle_ != AppLifecycle::Hidden) return;
            break;
        case AppLifecycle::Paused:
        case AppLifecycle::Hidden:
            if (lifecycle_ == AppLifecycle::Paused || lifecycle_ == AppLifecycle::Hidden) return;
            break;
        case AppLifecycle::Inactive:
        case AppLifecycle::Detached:
            return;
    }
    lifecycle_ = state;
    polling_->onAppLifecycle(state);
}

// --- shop data -----------------------------------------------------------------

QCoro::Task<> OwnerHome::loadShopData() {
    QPointer self(this);
    const bool visit = api().inSupportVisit();
    std::optional<ShopData> data;
    QString failure;
    try {
        const QJsonValue shop = co_await api().apiGet(QStringLiteral("/shop"));
        if (!self) co_return;
        const QJsonValue staff = co_await api().apiGet(QStringLiteral("/employees"));
        if (!self) co_return;
        const QJsonValue services = co_await api().apiGet(QStringLiteral("/services"));
        if (!self) co_return;
        ShopData loaded{shop.toObject(), asMapList(staff), asMapList(services)};
        if (!visit) SettingsStore::shared().setJson(keys::shopCache, shopCacheValue(loaded));
        data = std::move(loaded);
    } catch (const std::exception& e) {
        if (!self) co_return;
        failure = failureText(e);
    }
    if (!data) {
        // The copy of the last good load keeps the till working offline; an
        // operator's visit neither reads nor writes it.
        if (!visit) {
            try {
                if (const auto cached = SettingsStore::shared().json(keys::shopCache))
                    data = shopDataFromCache(*cached);
            } catch (const SettingsTypeError&) {
            }
        }
        if (!data) {
            showErrorSnack(this, failure);
            co_return;
        }
    }
    co_await applyShopData(std::move(*data));
}

QCoro::Task<> OwnerHome::applyShopData(ShopData data) {
    api().applyShopRecord(data.shop);
    shopName_ = textOf(data.shop, QStringLiteral("name"));
    setCurrentShopName(shopName_);
    shop_ = std::move(data.shop);
    workers_ = activeWorkers(data.staff);
    services_ = activeServices(data.services);
    buildTabs();
    refreshTopBar();
    Q_EMIT shopDataChanged();
    co_return;
}

void OwnerHome::onCatalogChanged() {
    if (!modeMatches() || ended_) return;
    // A burst of item saves reloads once, after the last of them.
    reloadTimer_->start(reloadDelay);
}

// --- pages and sections --------------------------------------------------------

void OwnerHome::requestDashboardReload() {
    if (!tabs_.isEmpty() && tabs_.value(selectedTab_) == HomeTab::Dashboard &&
        pages_.value(HomeTab::Dashboard))
        Q_EMIT dashboardReloadRequested();
}

void OwnerHome::afterSectionClosed() {
    requestDashboardReload();
    polling_->inbox().pollInbox();
}

QCoro::Task<> OwnerHome::openSectionPage(QString title, QWidget* content) {
    QPointer self(this);
    Navigator* nav = Navigator::of(this);
    if (!nav) {
        delete content;
        co_return;
    }
    co_await nav->pushAndWait(new SectionPage(title, content));
    if (!self) co_return;
    afterSectionClosed();
}

bool OwnerHome::sectionAvailable(AppSection section) const {
    const Screens& s = screens();
    const QString name = appSectionName(section);
    switch (sectionKind(section)) {
        case SectionKind::SelectTab:
            return section == AppSection::Inbox ? inboxTabIndex().has_value()
                                                : newSaleTabIndex().has_value();
        case SectionKind::Page:
        case SectionKind::PlainPage:
            return bool(s.sections.value(name));
        case SectionKind::Opener:
            return bool(s.sectionOpeners.value(name));
        case SectionKind::StorePage:
            return bool(s.storeTab);
    }
    return false;
}

void OwnerHome::openSection(AppSection section) {
    openSectionAndWait(section);
}

QCoro::Task<> OwnerHome::openSectionAndWait(AppSection section) {
    QPointer self(this);
    const Screens& s = screens();
    const QString name = appSectionName(section);
    switch (sectionKind(section)) {
        case SectionKind::SelectTab: {
            const auto index = section == AppSection::Inbox ? inboxTabIndex() : newSaleTabIndex();
            if (!index) co_return;
            if (section == AppSection::Scan) {
                openScanner_ = true;
                ++saleFormCounter_;
            }
            selectTab(*index);
            co_return;
        }
        case SectionKind::Page: {
            const auto factory = s.sections.value(name);
            if (!factory) co_return;
            const QString title = zamo::tr(sectionTitleSource(section), {{"items", itemsWord()}});
            co_await openSectionPage(title, factory(*this));
            co_return;
        }
        case SectionKind::PlainPage: {
            const auto factory = s.sections.value(name);
            Navigator* nav = Navigator::of(this);
            if (!factory || !nav) co_return;
            co_await nav->pushAndWait(factory(*this));
            if (!self) co_return;
            afterSectionClosed();
            co_return;
        }
        case SectionKind::Opener: {
            if (const auto open = s.sectionOpeners.value(name)) open(*this);
            co_return;
        }
        case SectionKind::StorePage: {
            if (!s.storeTab) co_return;
            QString title = zamo::tr("Online store");
            if (section == AppSection::Orders && api().signIn().role != QLatin1String("owner"))
                title = zamo::tr("Online orders");
            co_await openSectionPage(title, s.storeTab(*this, storeStartTab(section)));
            if (!self) co_return;
            if (section != AppSection::Sellers) polling_->pollOrders();
            co_return;
        }
    }
}

void OwnerHome::startSaleWith(const QJsonObject& prefill) {
    const auto index = newSaleTabIndex();
    if (!index) return;
    salePrefill_ = prefill;
    ++saleFormCounter_;
    selectTab(*index);
}

void OwnerHome::endShift() {
    if (ended_) return;
    if (api().inSupportVisit()) {
        leaveSupportSession(*this);
        return;
    }
    // A shift ends in memory only: the device's settings stay for the next login.
    ended_ = true;
    polling_->stopTimers();
    reloadTimer_->stop();
    api().resetSignIn();
    QWidget* login = screens().tillLogin ? screens().tillLogin() : new WelcomePage;
    if (Navigator* nav = Navigator::of(this)) {
        nav->replaceAll(login);
    } else {
        delete login;
    }
}

void OwnerHome::openSupportRequests() {
    if (!screens().supportRequests) return;
    [](QPointer<OwnerHome> self) -> QCoro::Task<> {
        co_await self->openSectionPage(zamo::tr("Zamo support"), screens().supportRequests(*self));
        if (!self) co_return;
        self->polling_->pollSupportStatus();
    }(this);
}

QCoro::Task<> OwnerHome::openNotifications() {
    if (!screens().openNotifications) co_return;
    QPointer self(this);
    const QString go = co_await screens().openNotifications(*this);
    if (!self) co_return;
    polling_->setUnreadNotices(0);
    if (go == QLatin1String("orders")) {
        openSection(AppSection::Orders);
    } else if (go == QLatin1String("bookings")) {
        openSection(AppSection::Bookings);
    } else if (go == QLatin1String("schedule")) {
        openSection(AppSection::Schedule);
    } else if (go == QLatin1String("support")) {
        openSupportRequests();
    }
}

QCoro::Task<> OwnerHome::openBusinessSwitcher() {
    if (switcherOpen_ || api().signIn().role != QLatin1String("owner") || api().inSupportVisit())
        co_return;
    // One at a time: a second tap while the list loads would open a second sheet, and a
    // choice in each would switch twice.
    QPointer self(this);
    switcherOpen_ = true;
    co_await zamo::openBusinessSwitcher(*this);
    if (self) switcherOpen_ = false;
}

void OwnerHome::showAlert(const AlertBar& bar) {
    platform::alertSound().play();
    QPointer self(this);
    const AppSection section = bar.section;
    alerts_->post({bar.text, bar.background, bar.durationMs, [self, section] {
                       if (self) self->openSection(section);
                   }});
}

QCoro::Task<> OwnerHome::pollInbox() {
    co_await polling_->inbox().pollInbox();
}
QCoro::Task<> OwnerHome::pollInboxHints() {
    co_await polling_->inbox().pollInboxHints();
}
QCoro::Task<> OwnerHome::pollUnknownAccounts() {
    co_await polling_->inbox().pollUnknownAccounts();
}
QCoro::Task<> OwnerHome::pollOrders() {
    co_await polling_->pollOrders();
}
QCoro::Task<> OwnerHome::pollSupportStatus() {
    co_await polling_->pollSupportStatus();
}

void registerHomeShell() {
    screens().homeShell = [] { return new OwnerHome; };
}

}  // namespace zamo
