#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace zamo {

// Every place of an owner's or cashier's work that the dashboard, the alert
// bars, the notifications page and the More menu can open. Its subsystem
// registers the page under the value (Screens::sections); the server names it
// by the string of the table in app_section.cpp, where adding a section is one row.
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

// The server's name of a section ("smsPhone"), also the More tile's id; and
// the one way back from the server's strings.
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

// The colour of a section's More tile; the last two follow the theme.
enum class TileTint { Blue, Sky, Orange, Purple, Rust, Red, Accent, Highlight };

// What a section's tile in the More menu shows: the English label (filled by
// the caller like the title), the icon's name and its tint. Empty for sections
// the menu does not offer.
struct SectionTile {
    QString labelSource;
    QString icon;
    TileTint tint = TileTint::Accent;
};
SectionTile sectionTile(AppSection section);

// Every section, in the order of the enum.
QList<AppSection> allAppSections();

}  // namespace zamo
