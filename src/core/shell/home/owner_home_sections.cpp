/*
 * Turns a request for an AppSection into navigation: sectionKind picks the route, and the tables
 * in screens() supply the page factory or opener. Pushed pages are awaited, so the code after the
 * wait can refresh what the visit may have changed: the dashboard figures, the inbox and, for
 * store sections other than Sellers, the orders. The shell can be destroyed during such a wait, so
 * a QPointer to it is checked before its members are used again. Sales work through shared state
 * that is set before the tab is selected.
 */
#include <QPointer>

#include "core/api/api_session.h"
#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/home/section_page.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"

// Where openSection leads: a tab of the shell, a page its subsystem registered
// under the section, a sheet of the subsystem's own, or the store's pages.
namespace zamo {

namespace {

// An unregistered section gives an empty slot, so callers test the result before calling it.
template <class Slot>
Slot slotFor(const std::map<AppSection, Slot>& table, AppSection section) {
    const auto it = table.find(section);
    return it == table.end() ? Slot() : it->second;
}

}  // namespace

// Does nothing unless the dashboard is the selected tab and its page exists. The gate is told of
// the load as well: with the default gap of 5000, a reload at 12000 ms makes the next one on show
// due from 17000, unless the gate is marked stale.
void OwnerHome::requestDashboardReload() {
    if (!tabs_.isEmpty() && tabs_.value(selectedTab_) == HomeTab::Dashboard &&
        pages_.value(HomeTab::Dashboard)) {
        figureGates_[HomeTab::Dashboard].loaded(clockMs());
        Q_EMIT events_->dashboardReloadRequested();
    }
}

void OwnerHome::afterSectionClosed() {
    requestDashboardReload();
    polling_->inbox().pollInbox();
}

// Takes over content: with no Navigator to push on, it is deleted here and no refresh follows.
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

// Its cases mirror those of openSectionAndWait, so a new kind or a changed condition belongs in
// both.
bool OwnerHome::sectionAvailable(AppSection section) const {
    const Screens& s = screens();
    switch (sectionKind(section)) {
        case SectionKind::SelectTab:
            return section == AppSection::Inbox ? inboxTabIndex().has_value()
                                                : newSaleTabIndex().has_value();
        case SectionKind::Page:
        case SectionKind::PlainPage:
            return bool(slotFor(s.sections, section));
        case SectionKind::Opener:
            return bool(slotFor(s.sectionOpeners, section));
        case SectionKind::StorePage:
            return bool(s.storeTab);
    }
    return false;
}

void OwnerHome::openSection(AppSection section) {
    // QCoro tasks start running at the call, so dropping the task still opens the section; the
    // caller just can't wait for it to close.
    openSectionAndWait(section);
}

QCoro::Task<> OwnerHome::openSectionAndWait(AppSection section) {
    QPointer self(this);
    const Screens& s = screens();
    switch (sectionKind(section)) {
        case SectionKind::SelectTab: {
            const auto index = section == AppSection::Inbox ? inboxTabIndex() : newSaleTabIndex();
            if (!index) co_return;
            // Set before selectTab, so that the shown tab finds the scanner request and a counter
            // that differs from the one its current form was built for.
            if (section == AppSection::Scan) {
                openScanner_ = true;
                ++saleFormCounter_;
            }
            selectTab(*index);
            co_return;
        }
        case SectionKind::Page: {
            const auto factory = slotFor(s.sections, section);
            if (!factory) co_return;
            const QString title = zamo::tr(sectionTitleSource(section), {{"items", itemsWord()}});
            co_await openSectionPage(title, factory(*this));
            co_return;
        }
        case SectionKind::PlainPage: {
            const auto factory = slotFor(s.sections, section);
            Navigator* nav = Navigator::of(this);
            if (!factory || !nav) co_return;
            co_await nav->pushAndWait(factory(*this));
            if (!self) co_return;
            afterSectionClosed();
            co_return;
        }
        case SectionKind::Opener: {
            if (const auto open = slotFor(s.sectionOpeners, section)) open(*this);
            co_return;
        }
        case SectionKind::StorePage: {
            if (!s.storeTab) co_return;
            QString title = zamo::tr("Online store");
            if (section == AppSection::Orders && api().signIn().role != QLatin1String("owner"))
                title = zamo::tr("Online orders");
            co_await openSectionPage(title, s.storeTab(*this, storeStartTab(section)));
            // openSectionPage also returns normally when the shell died during its wait, so this
            // coroutine needs a check of its own.
            if (!self) co_return;
            if (section != AppSection::Sellers) polling_->pollOrders();
            co_return;
        }
    }
}

// Without a New sale tab nothing is stored, so no prefill is left behind for a later form.
void OwnerHome::startSaleWith(const QJsonObject& prefill) {
    const auto index = newSaleTabIndex();
    if (!index) return;
    salePrefill_ = prefill;
    ++saleFormCounter_;
    selectTab(*index);
}

}  // namespace zamo
