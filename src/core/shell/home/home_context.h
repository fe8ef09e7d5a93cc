#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "core/catalog/shop_catalog.h"
#include "core/shell/home/home_tabs.h"
#include "core/shell/home/inbox_poll.h"
#include "core/state/app_section.h"
#include "core/state/message_bar_item.h"
#include "core/state/pending_sales.h"

class QWidget;

namespace zamo {

// The shell's news for the screens it holds.
class HomeEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void shopDataChanged();
    void ordersBadgeChanged(int count);
    void supportStatusChanged();
    // Asked only while the dashboard is the tab on screen.
    void dashboardReloadRequested();
    // A tab that shows the server's figures is selected again (or was changed by the shell
    // while on screen): its page loads them again. The shell spaces these out.
    void tabReloadRequested(HomeTab tab);
    // A sale was saved, or a sale reviewed, in this shell: the figures the tabs show changed.
    void figuresChanged();
};

// What the tabs, sections and sheets of the other subsystems get from the home
// shell, and all they get: they never see the shell's class, so the shell can
// change inside without touching them, and a test can hand them a stand-in.
//
// The shell is a QWidget, and a class derives from QObject only once; so this
// is a plain interface, and its signals come from events(), a QObject the
// shell owns and that goes with it. The inbox's state and signals are the
// inbox poller's own, handed out as it is.
class HomeContext {
public:
    // --- the shop, loaded when the shell opens and after item changes
    virtual QString shopName() const = 0;
    virtual const QJsonObject& shop() const = 0;
    // Active people of the worker role, and active items, in the server's order: decoded
    // for the screens that read them, and as records for those that send them on.
    virtual const QList<StaffMember>& workerMembers() const = 0;
    virtual const QList<CatalogItem>& catalogItems() const = 0;
    virtual const QList<QJsonObject>& workers() const = 0;
    virtual const QList<QJsonObject>& services() const = 0;
    // Loads the shop data again; events().shopDataChanged follows.
    virtual QCoro::Task<> loadShopData() = 0;
    // "owner" or "cashier".
    virtual QString role() const = 0;

    virtual HomeEvents& events() = 0;

    // --- what the polls keep up to date
    virtual InboxPoller& inbox() = 0;
    virtual int ordersBadge() const = 0;
    // The owner's support requests and an agent's access, once polled.
    virtual const std::optional<QJsonObject>& supportStatus() const = 0;
    // Sales waiting in this device's offline queue.
    virtual PendingSalesCount& pendingSales() = 0;

    // --- the sale form
    // Opens a fresh New sale tab filled from `prefill`; nothing without the tab.
    virtual void startSaleWith(const QJsonObject& prefill) = 0;
    // The form takes these when it opens, and they are gone after it.
    virtual std::optional<QJsonObject> takeSalePrefill() = 0;
    virtual bool takeOpenScanner() = 0;

    // --- navigation
    virtual void openSection(AppSection section) = 0;
    // Whether openSection leads anywhere for the section (its screen is built); a stand-in
    // without the shell's slots offers every one.
    virtual bool sectionAvailable(AppSection section) const {
        Q_UNUSED(section);
        return true;
    }
    // A page with a title bar; when it closes the dashboard reloads and the
    // inbox is polled once. Completes when the page has closed.
    virtual QCoro::Task<> openSectionPage(QString title, QWidget* content) = 0;

    // A bar over the bottom of the shell, one at a time.
    virtual void postMessageBar(MessageBarItem item) = 0;
    // The shell as a widget: the parent of a screen's sheets and dialogs.
    virtual QWidget* widget() = 0;

protected:
    ~HomeContext() = default;
};

}  // namespace zamo
