#pragma once

#include <QString>
#include <optional>

namespace zamo {

// Every place of an owner's or cashier's work that the dashboard, the alert
// bars, the notifications page and the More menu can open. The name of a
// value is the key under which its subsystem registers the page.
enum class AppSection {
    Inbox,
    Review,
    Staff,
    Services,
    Accounts,
    Schedule,
    Reports,
    SmsPhone,
    Telegram,
    Expenses,
    Payroll,
    Customers,
    Bookings,
    Credit,
    Help,
    Online,
    NewSale,
    Scan,
    Book,
    Orders,
    Store,
    Sellers,
    Tax,
};

QString appSectionName(AppSection section);
std::optional<AppSection> appSectionFromName(const QString& name);

// How openSection reaches a section.
enum class SectionKind {
    SelectTab,  // a tab of the shell (inbox, newSale, scan)
    Page,       // a page pushed with a title through openSectionPage
    PlainPage,  // a page pushed as it is (the tax report)
    Opener,     // its subsystem opens a sheet or page of its own (smsPhone, help, book)
    StorePage,  // the online store's pages on one of their tabs
};
SectionKind sectionKind(AppSection section);

// The English title of a pushed section page; texts with placeholders are
// filled by the caller ("Staff & {items}").
QString sectionTitleSource(AppSection section);

// The store pages' starting tab for orders, store and sellers.
int storeStartTab(AppSection section);

}  // namespace zamo
