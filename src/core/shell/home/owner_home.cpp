/*
 * Assembles the home shell: a top bar, banners, a stack of tab pages, and a bottom bar or a side
 * rail. Poll results, catalog changes and taps arrive over the constructor's connections and end
 * in badges, banners, reloads or another tab. buildTabs() decides which tabs there are,
 * showSelectedTab() builds a page when it is first shown and keeps it in pages_, and the reload
 * gates decide when its figures are asked for again. After a wait, the coroutines test a QPointer
 * before touching members, as the shell may be gone.
 */
#include "core/shell/home/owner_home.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/shell/home/app_lifecycle_watch.h"
#include "core/shell/home/business_switcher.h"
#include "core/shell/home/home_banners.h"
#include "core/shell/home/home_nav_bar.h"
#include "core/shell/home/more_menu.h"
#include "core/shell/home/shop_title_button.h"
#include "core/shell/home/support_visit.h"
#include "core/shell/navigator.h"
#include "core/shell/rebuild_drafts.h"
#include "core/shell/screens.h"
#include "core/shell/welcome_page.h"
#include "core/theme/theme_controller.h"
#include "core/ui/icon_button.h"
#include "core/ui/message_bar.h"
#include "core/ui/reading_order.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

// The line between the rail and the content, in the line colour of the moment it is drawn:
// a colour kept from the build would stay light after a switch to the dark theme.
class LineDivider : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), lineColor()); }
};

// Shared by all shells; a new value counts from the next start of the reload timer.
std::chrono::milliseconds reloadDelay{600};

// Empty until setClock() fills it, and clockMs() then uses the system clock.
std::function<qint64()>& clockSlot() {
    static std::function<qint64()> clock;
    return clock;
}

// The shell keeps a reload gate for these tabs only.
bool showsServerFigures(HomeTab tab) {
    return tab == HomeTab::Dashboard || tab == HomeTab::Today;
}

}  // namespace

void OwnerHome::setReloadDelay(std::chrono::milliseconds delay) {
    reloadDelay = delay;
}

void OwnerHome::setClock(std::function<qint64()> clock) {
    clockSlot() = std::move(clock);
}

qint64 OwnerHome::clockMs() {
    return clockSlot() ? clockSlot()() : QDateTime::currentMSecsSinceEpoch();
}

// The widgets and connections come first, because buildTabs() near the end already fills both bars
// and reads the polls. The tabs made here follow the sign-in as it stands; applyShopData() builds
// them again when the shop record arrives.
OwnerHome::OwnerHome(QWidget* parent)
    : QWidget(parent),
      events_(new HomeEvents(this)),
      polling_(new ShellPolling(this)),
      lifecycle_(new AppLifecycleWatch(this)) {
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
    railDivider_ = new LineDivider;
    railDivider_->setObjectName(QStringLiteral("railDivider"));
    railDivider_->setFixedWidth(1);
    middle->addWidget(railDivider_);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    banners_ = new HomeBanners(*this, *polling_, [this] { leaveSupportSession(*this); });
    column->addWidget(banners_);
    contentFrame_ = new QWidget;
    contentFrame_->setObjectName(QStringLiteral("homeContent"));
    auto* centre = new QHBoxLayout(contentFrame_);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    stack_ = new QStackedWidget;
    stack_->setObjectName(QStringLiteral("homeTabs"));
    // Once the stack has reached its maximum width, the two empty stretches share what is left and
    // keep the content in the middle.
    centre->addStretch(0);
    centre->addWidget(stack_, 1);
    centre->addStretch(0);
    column->addWidget(contentFrame_, 1);
    middle->addLayout(column, 1);
    root->addLayout(middle, 1);

    bottomBar_ = new HomeNavBar(HomeNavBar::Kind::Bottom);
    connect(bottomBar_, &HomeNavBar::tabChosen, this, &OwnerHome::selectTab);
    root->addWidget(bottomBar_);

    bars_ = new MessageBarHost(this);
    bars_->setBottomGap(barsBottomGap);

    reloadTimer_ = new QTimer(this);
    reloadTimer_->setSingleShot(true);
    connect(reloadTimer_, &QTimer::timeout, this, [this] { loadShopData(); });

    // Ctrl+1 ... Ctrl+9 pick the tab at that place, F2 the New sale tab.
    for (int n = 1; n <= 9; ++n) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + n)), this);
        // Works only while the focus is on the shell or inside it, which is one reason why
        // showEvent() takes the focus.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, n] {
            // With four tabs, Ctrl+4 picks index 3 and Ctrl+5 does nothing.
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
    connect(&inbox, &InboxPoller::paymentsChanged, this, &OwnerHome::updateBadges);
    connect(&inbox, &InboxPoller::newPaymentArrived, this, [] { platform::alertSound().play(); });
    // During a support visit endShift() leaves the visit instead of ending a shift.
    connect(&inbox, &InboxPoller::unauthorised, this, &OwnerHome::endShift);
    connect(&inbox, &InboxPoller::inboxPolled, this, [this] {
        // An owed offline login has gone through once the server answers.
        if (banners_->offlineShown() != api().signIn().offlineSignedIn) banners_->rebuild();
        if (screens().sendOfflineQueue) screens().sendOfflineQueue(*this);
    });
    connect(polling_, &ShellPolling::alert, this, &OwnerHome::showAlert);
    connect(polling_, &ShellPolling::dashboardReloadWanted, this,
            &OwnerHome::requestDashboardReload);
    connect(polling_, &ShellPolling::ordersBadgeChanged, this, [this](int count) {
        // The shell's own tab badges are brought up to date before the event reaches listeners
        // such as the More tab.
        updateBadges();
        Q_EMIT events_->ordersBadgeChanged(count);
    });
    connect(polling_, &ShellPolling::unreadNoticesChanged, this,
            [this](int count) { notifications_->setBadge(count); });
    connect(polling_, &ShellPolling::supportStatusChanged, this, [this] {
        banners_->rebuild();
        Q_EMIT events_->supportStatusChanged();
    });
    connect(polling_, &ShellPolling::updateOfferChanged, banners_, &HomeBanners::rebuild);
    connect(&pendingSales(), &PendingSalesCount::changed, banners_, &HomeBanners::rebuild);
    connect(events_, &HomeEvents::figuresChanged, this, [this] {
        // Gates of tabs that are not on the screen go stale too and are asked when their tab is
        // next selected; the tab now selected is checked at once.
        for (ReloadGate& gate : figureGates_) gate.markStale();
        if (isVisible()) reloadSelectedIfDue();
    });
    connect(lifecycle_, &AppLifecycleWatch::changed, this, [this](AppLifecycle state) {
        // A shell that has ended its shift may live a little longer, and a change of app state
        // must not wake its polls.
        if (!ended_) polling_->onAppLifecycle(state);
    });
    // Rebuilt with a sale under way (a change of language): back where it was being made.
    if (RebuildDrafts::instance().has(RebuildDrafts::saleKind)) {
        // tabs_ is still empty here, so the list is worked out in advance. buildTabs() below makes
        // the same list and keeps the index, as it is in range.
        const QList<HomeTab> shown = shownTabs(api().signIn().role, api().signIn().vertical,
                                               [this](HomeTab t) { return tabExists(t); });
        if (const auto sale = indexOfTab(shown, HomeTab::NewSale)) selectedTab_ = *sale;
    }
    buildTabs();
    refreshTopBar();
    banners_->rebuild();
    updateLayoutMode();

    // Opening, in this order, none of it awaited.
    connect(&api(), &ApiSession::catalogChanged, this, &OwnerHome::onCatalogChanged);
    // The coroutine runs to its first wait and then returns here; dropping the task does not stop
    // it.
    loadShopData();
    polling_->startPolling();
    if (screens().loadOfflineSalesCount) screens().loadOfflineSalesCount();
    polling_->checkForUpdate();
}

OwnerHome::~OwnerHome() = default;

// --- state --------------------------------------------------------------------

std::optional<QJsonObject> OwnerHome::takeSalePrefill() {
    // Moving out of an optional leaves it holding a moved-from value, so without the reset() the
    // next caller would get an empty object instead of nothing.
    std::optional<QJsonObject> prefill = std::move(salePrefill_);
    salePrefill_.reset();
    return prefill;
}

bool OwnerHome::takeOpenScanner() {
    // Read and cleared in one step: after the flag is set, the first caller gets true and later
    // ones false.
    return std::exchange(openScanner_, false);
}

QString OwnerHome::role() const {
    return api().signIn().role;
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
            // The same fallback as in createTabPage(): without a store tab an owner gets the plain
            // item list, and other roles get no such tab.
            return bool(s.storeTab) || (role() == QLatin1String("owner") && bool(s.itemsList));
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

// Runs at the start and after each shop record. Pages of tabs that stay are kept, so what was
// typed in them survives a reload.
void OwnerHome::buildTabs() {
    const QList<HomeTab> shown = shownTabs(api().signIn().role, api().signIn().vertical,
                                           [this](HomeTab t) { return tabExists(t); });
    if (shown != tabs_) {
        for (auto it = pages_.begin(); it != pages_.end();) {
            if (!shown.contains(it.key())) {
                if (it.value()) it.value()->deleteLater();
                // erase() returns the next entry, so the iterator is moved on only in the other
                // branch.
                it = pages_.erase(it);
            } else {
                ++it;
            }
        }
        tabs_ = shown;
    }
    // The selection is kept by position: with index 4 selected and four tabs left, it goes back to
    // the first.
    if (selectedTab_ >= tabs_.size()) selectedTab_ = 0;
    updateBadges();
    showSelectedTab();
}

// Needs a tab for which tabExists() holds, because an empty factory would throw when called.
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
            return s.storeTab ? s.storeTab(*this, 0) : s.itemsList(*this);
        case HomeTab::More:
            return new MoreMenu(*this);
    }
    return new QWidget;
}

void OwnerHome::showSelectedTab() {
    if (tabs_.isEmpty()) return;
    // The index is in range, since selectTab() refuses others and buildTabs() corrects it when the
    // list shrinks.
    const HomeTab tab = tabs_[selectedTab_];
    // A raised counter asks for a fresh sale form.
    if (tab == HomeTab::NewSale && pages_.value(tab) && salePageCounter_ != saleFormCounter_) {
        // Taking the page out of pages_ makes the code below build a new one. The old widget
        // leaves the stack when it is deleted.
        pages_.value(tab)->deleteLater();
        pages_.remove(tab);
    }
    QWidget* page = pages_.value(tab);
    if (!page) {
        page = createTabPage(tab);
        // A factory that returns null gets a blank page, so the stack and the map get a real
        // widget.
        if (!page) page = new QWidget;
        stack_->addWidget(page);
        pages_.insert(tab, page);
        // Remembers which counter value this form was built for. If the counter later goes from 1
        // to 2, the two differ at the next show and the form is built anew.
        if (tab == HomeTab::NewSale) salePageCounter_ = saleFormCounter_;
        // A page loads its figures when it is built.
        if (showsServerFigures(tab)) figureGates_[tab].loaded(clockMs());
    } else {
        reloadSelectedIfDue();
    }
    stack_->setCurrentWidget(page);
    bottomBar_->setSelected(selectedTab_);
    rail_->setSelected(selectedTab_);
}

// Asks the page on show to fetch its figures, if its gate says they are due. The page does the
// loading itself when it gets the signal.
void OwnerHome::reloadSelectedIfDue() {
    if (tabs_.isEmpty()) return;
    const HomeTab tab = tabs_.value(selectedTab_);
    if (!showsServerFigures(tab) || !pages_.value(tab)) return;
    ReloadGate& gate = figureGates_[tab];
    const qint64 now = clockMs();
    if (!gate.dueOnShow(now)) return;
    // Marked at the request and before the signal, so that a handler which leads back here does
    // not ask a second time.
    gate.loaded(now);
    Q_EMIT events_->tabReloadRequested(tab);
}

// An index out of range is ignored. Choosing the current tab again is not: it checks the counter
// and the gate once more and sends the signal again.
void OwnerHome::selectTab(int index) {
    if (index < 0 || index >= tabs_.size()) return;
    selectedTab_ = index;
    showSelectedTab();
    Q_EMIT selectedTabChanged(index);
}

// Makes the items of both bars anew, hidden one included, so that a change of layout shows the
// right counts at once.
void OwnerHome::updateBadges() {
    QList<NavItem> items;
    for (HomeTab tab : tabs_) {
        int badge = 0;
        if (tab == HomeTab::Inbox) badge = int(polling_->inbox().waitingPayments().size());
        // A negative order count is shown as no badge.
        if (tab == HomeTab::Store || tab == HomeTab::MyStore) badge = std::max(0, ordersBadge());
        items << NavItem{tab, zamo::tr(tabLabelSource(tab)), tabIconName(tab), badge};
    }
    bottomBar_->setItems(items);
    rail_->setItems(items);
    // The selection is set again because the items were just replaced.
    bottomBar_->setSelected(selectedTab_);
    rail_->setSelected(selectedTab_);
}

// --- top bar and banners --------------------------------------------------------

bool OwnerHome::focusNextPrevChild(bool next) {
    // Top bar, banners, the page as its own chain has it, then the tabs: banners and pages
    // made later would otherwise come after the tabs, or the page's first control after them.
    QList<QWidget*> order = tabWidgetsByReading(topBar_);
    order += tabWidgetsByReading(banners_);
    if (QWidget* page = stack_->currentWidget()) order += tabWidgetsInChain(page);
    order += tabWidgetsByReading(rail_->isVisible() ? static_cast<QWidget*>(rail_) : bottomBar_);
    // The chain is worked out at each move of the focus, so it follows pages and banners that came
    // or went since the last one.
    if (!order.isEmpty()) chainTabsAfter(order.first(), order.mid(1));
    return QWidget::focusNextPrevChild(next);
}

void OwnerHome::refreshTopBar() {
    const bool owner = api().signIn().role == QLatin1String("owner");
    const bool visit = api().inSupportVisit();
    // The name is empty until the first shop record arrives. The last argument is the same
    // condition under which openBusinessSwitcher() opens.
    title_->setShop(shopName_.isEmpty() ? QStringLiteral("Zamo") : shopName_,
                    iconGlyph(businessTypeFor().icon), owner && !visit);
    languageSwitch_->setText(otherLanguageName());
    languageSwitch_->setVisible(!owner);
    notifications_->setVisible(!visit && bool(screens().openNotifications));
    notifications_->setBadge(polling_->unreadNotices());
    // The owner's sign-in holds "Owner" in the language it was made in; the bar
    // names the owner in today's language.
    const QString name = owner && !visit ? zamo::tr("Owner") : api().signIn().displayName;
    displayName_->setText(name);
    displayName_->setVisible(!name.isEmpty());
}

// --- layout -------------------------------------------------------------------

void OwnerHome::updateLayoutMode() {
    // Both bars exist at every width and only their visibility changes, so resizing loses no
    // selection or badge.
    const int w = width();
    const bool wide = w >= railFromWidth;
    bottomBar_->setVisible(!wide);
    rail_->setVisible(wide);
    railDivider_->setVisible(wide);
    rail_->setExtended(w >= railLabelsBesideFromWidth);
    // QWIDGETSIZE_MAX lifts the limit again when the window becomes narrow.
    stack_->setMaximumWidth(wide ? contentMaxWidth : QWIDGETSIZE_MAX);
}

void OwnerHome::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateLayoutMode();
}

void OwnerHome::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window is known only once the shell has been placed in one; a shell that is its own
    // window is not watched.
    if (QWidget* w = window(); w && w != this) lifecycle_->watchWindow(w);
    setFocus(Qt::OtherFocusReason);
}

// --- shop data -----------------------------------------------------------------

QCoro::Task<> OwnerHome::loadShopData() {
    QPointer self(this);
    ShopFetch fetched = co_await fetchShopData(this);
    if (!self) co_return;
    if (!fetched.data) {
        // After a failure the old name, catalog and tabs stay in use.
        showErrorSnack(this, fetched.failure);
        co_return;
    }
    co_await applyShopData(std::move(*fetched.data));
}

QCoro::Task<> OwnerHome::applyShopData(ShopData data) {
    // The session gets the record before buildTabs() and refreshTopBar() read from it.
    api().applyShopRecord(data.shop);
    // Has to be read before data.shop is moved into shop_ below.
    shopName_ = textOf(data.shop, QStringLiteral("name"));
    setCurrentShopName(shopName_);
    shop_ = std::move(data.shop);
    catalog_.replace(data.staff, data.services);
    buildTabs();
    refreshTopBar();
    // Sent last, so that listeners find the new catalog, tabs and name in place.
    Q_EMIT events_->shopDataChanged();
    co_return;
}

void OwnerHome::onCatalogChanged(CatalogParts parts) {
    Q_UNUSED(parts);  // the reload fetches all three lists at once
    // A shell whose support mode no longer matches the session, or whose shift is over, must not
    // fetch.
    if (!polling_->modeMatches() || ended_) return;
    // A burst of item saves reloads once, after the last of them.
    reloadTimer_->start(reloadDelay);
}

void OwnerHome::endShift() {
    // The button and a refused inbox poll both lead here, and a second pass would make a second
    // login page.
    if (ended_) return;
    if (api().inSupportVisit()) {
        leaveSupportSession(*this);
        return;
    }
    // A shift ends in memory only: the device's settings stay for the next login.
    ended_ = true;
    // Timers stop before the sign-in is reset, so that none of them starts a request without it.
    polling_->stopTimers();
    reloadTimer_->stop();
    api().resetSignIn();
    QWidget* login = screens().tillLogin ? screens().tillLogin() : new WelcomePage;
    if (Navigator* nav = Navigator::of(this)) {
        nav->replaceAll(login);
    } else {
        // Without a navigator nobody takes over the login page, so it is deleted here.
        delete login;
    }
}

void OwnerHome::openSupportRequests() {
    if (!screens().supportRequests) return;
    // The pointer is a parameter and not a capture: a coroutine keeps its parameters across waits,
    // while captures would be lost with this temporary lambda.
    [](QPointer<OwnerHome> self) -> QCoro::Task<> {
        co_await self->openSectionPage(zamo::tr("Zamo support"), screens().supportRequests(*self));
        if (!self) co_return;
        // Reached after the page's task has finished; the poll brings the unread count up to date
        // with what was read there.
        self->polling_->pollSupportStatus();
    }(this);
}

QCoro::Task<> OwnerHome::openNotifications() {
    if (!screens().openNotifications) co_return;
    QPointer self(this);
    const QString go = co_await screens().openNotifications(*this);
    if (!self) co_return;
    // The count is cleared when the notifications return, whether or not something was chosen in
    // them.
    polling_->setUnreadNotices(0);
    if (go == QLatin1String("support")) {
        openSupportRequests();
    } else if (const auto section = appSectionFromName(go)) {
        openSection(*section);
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
    // The shell may have been replaced during the wait, and then the flag went with it.
    if (self) switcherOpen_ = false;
}

void OwnerHome::showAlert(const AlertBar& bar) {
    platform::alertSound().play();
    QPointer self(this);
    // Copied, because the bar is only a reference and the button may be pressed long after this
    // call. The QPointer covers a press after the shell is gone.
    const AppSection section = bar.section;
    bars_->post(
        {bar.text, MessageBarKind::Plain, MessageBarTone::None, bar.durationMs, zamo::tr("Open"),
         [self, section] {
             if (self) self->openSection(section);
         }},
        bar.background);
}

void OwnerHome::postMessageBar(MessageBarItem item) {
    bars_->post(std::move(item));
}

void registerHomeShell() {
    // Each call makes a new shell without a parent, so the caller has to take ownership of it.
    screens().homeShell = [] { return new OwnerHome; };
}

}  // namespace zamo
