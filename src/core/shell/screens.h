#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>

#include "core/state/app_section.h"

namespace zamo {

class HomeContext;

// The slots through which core opens screens that higher subsystems own. Each
// subsystem fills its slots from its registerScreens(), which main() calls;
// core never includes a higher folder's header. A slot left empty means that
// screen does not exist yet, and nothing offers it.
struct Screens {
    using PageFactory = std::function<QWidget*()>;
    using Opener = std::function<void(QWidget* context)>;

    // First screens chosen by the root.
    PageFactory courierHome;  // delivery
    PageFactory staffHome;    // staff app
    PageFactory tillLogin;    // sign-in: "Who is on the till?"
    PageFactory homeShell;    // the owner's and cashier's home shell

    // The welcome page's ways in.
    PageFactory signupWizard;
    PageFactory tillSetup;
    PageFactory sellerSignup;
    PageFactory courierLogin;
    PageFactory staffLogin;

    // The operators' hidden entrance (seven taps on a logo).
    Opener openOperatorLogin;

    // --- The home shell's tabs, More tiles and sections, each given what the shell offers.
    using HomePage = std::function<QWidget*(HomeContext&)>;
    using HomeAction = std::function<void(HomeContext&)>;
    HomePage dashboardTab;  // money: the owner's Home tab; reloads on dashboardReloadRequested
    HomePage inboxTab;      // till: the payments inbox, reading the shell's inbox state
    HomePage newSaleTab;    // till: a fresh sale form; takes takeSalePrefill/takeOpenScanner
    HomePage todayTab;      // till: the cashier's Today tab and the owner's "Today" tile
    // store: the online store's pages on a starting tab (0 orders, 2 sellers, 3 store); the
    // shell's Store and My store tabs and the orders, store and sellers sections.
    std::function<QWidget*(HomeContext&, int startTab)> storeTab;
    // Pages that openSection pushes, for the sections of kind Page and PlainPage.
    std::map<AppSection, HomePage> sections;
    // Sections of kind Opener, which open a sheet or page of their own.
    std::map<AppSection, HomeAction> sectionOpeners;
    HomePage businessSettings;     // settings: the business settings page
    HomePage supportRequests;      // help: the owner's support requests
    HomePage supportAccessBanner;  // help: the banner of an agent's access; reads supportStatus
    Opener openAppearanceSheet;    // theme: the Appearance sheet
    // The notifications page; completes with where a tapped notice leads: a section's
    // name ("orders") or "support".
    std::function<QCoro::Task<QString>(HomeContext&)> openNotifications;
    // till: sends the offline sales queue after a good inbox poll, with its notices.
    std::function<QCoro::Task<>(HomeContext&)> sendOfflineQueue;
    // till: reads the queue and publishes its count to HomeContext::pendingSales().
    std::function<void()> loadOfflineSalesCount;
    // money: the expense form as a page, the full form or the till's "Cash taken from the
    // till", on a new expense or the one given; completes with true when it saved.
    std::function<QCoro::Task<bool>(HomeContext&, bool fullForm,
                                    std::optional<QJsonObject> expense)>
        openExpenseForm;
    // money: the full expense form for a new expense with the category of this key chosen (the
    // pay statements' advances and salaries); completes with true when it saved.
    std::function<QCoro::Task<bool>(HomeContext&, QString category)> openExpenseFormOn;
    // customers: the customer picker in a sheet, under an optional title; completes with the
    // chosen customer's record (at least id and name), or none when closed without a choice.
    std::function<QCoro::Task<std::optional<QJsonObject>>(HomeContext&, QString title)>
        pickCustomer;
    // staff: one person's sales in a sheet, given their staff record; completes when it closes.
    std::function<QCoro::Task<>(HomeContext&, QJsonObject person)> showPersonSales;
    // money: one expense as a row of a list (its category's icon, title, label and amount),
    // running `open` when pressed.
    std::function<QWidget*(const QJsonObject& expense, std::function<void()> open)> expenseRow;
    // update: downloads, checks and starts the new release of this /app/version reply.
    std::function<void(HomeContext&, const QJsonObject& offer)> runSelfUpdate;
    // sign-up: the wizard in its add-a-business mode, for an owner already signed in.
    PageFactory addBusinessWizard;
    // till: pairs the shop phone (a new code, then the sheet over `context`); for the sign-up
    // wizard's last step, which cannot include the till. Completes when the sheet has closed.
    std::function<QCoro::Task<>(QWidget* context, QString shopName)> connectShopPhone;
    // money: Profit & prices on a starting tab (0 profit, 1 prices, 2 purchases), for the items
    // list's "Costs, prices & profit" and the reports page.
    std::function<QCoro::Task<>(HomeContext&, int initialTab)> openProfitPrices;
    // sign-in: the till's log-out (keeps unsent sales; refused during a support visit).
    std::function<QCoro::Task<>()> logOut;
    // sign-in: the owner's login phone change, as a page.
    PageFactory phoneChangePage;
    // sign-in: the fingerprint login row of the settings; shows itself only where it applies.
    PageFactory fingerprintLoginSwitch;
    // The staff hub's items and payments tabs, which the items and till folders own: the tab
    // and how the hub hands it its list. The hub loads its lists together (teamLoad, which the
    // tab's own writes run too) and hands each tab its part.
    struct HubTab {
        QWidget* widget = nullptr;
        std::function<void(QList<QJsonObject>)> show;
    };
    using TeamLoad = std::function<QCoro::Task<>()>;
    std::function<HubTab(HomeContext&, TeamLoad teamLoad)> hubItemsTab;  // items
    std::function<HubTab(TeamLoad teamLoad)> hubAccountsTab;             // till
    // items: the owner's items list; the store's pages show it as "Items", and while storeTab
    // is empty it is the owner's Store tab (a seller's My store) on its own.
    HomePage itemsList;

    static Screens& get();
};

inline Screens& screens() {
    return Screens::get();
}

}  // namespace zamo
