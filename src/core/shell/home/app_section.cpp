/*
 * Holds one constant table that answers questions about a section: its stable name, how it is
 * opened and its untranslated title. Lookups by section index the table directly, while the lookup
 * by name walks it. Direct indexing works because a compile-time check ties each row's position to
 * its enum value. The store's starting tab is kept apart, in a small switch.
 */
#include "core/shell/home/app_section.h"

#include <array>
#include <utility>

#include "core/i18n/translate.h"

namespace zamo {

namespace {

struct SectionInfo {
    AppSection section;
    const char* name;
    SectionKind kind;
    const char* title;  // English, for pushed pages
};

// One row per value, in the order of the enum.
constexpr std::array<SectionInfo, 23> kSections{{
    {AppSection::Inbox, "inbox", SectionKind::SelectTab, ""},
    {AppSection::Review, "review", SectionKind::Page, ZAMO_TR_NOOP("Review & tips")},
    {AppSection::Staff, "staff", SectionKind::Page, ZAMO_TR_NOOP("Staff & {items}")},
    {AppSection::Services, "services", SectionKind::Page, ZAMO_TR_NOOP("Staff & {items}")},
    {AppSection::Accounts, "accounts", SectionKind::Page, ZAMO_TR_NOOP("Staff & {items}")},
    {AppSection::Schedule, "schedule", SectionKind::Page, ZAMO_TR_NOOP("Schedule")},
    {AppSection::Reports, "reports", SectionKind::Page, ZAMO_TR_NOOP("Reports")},
    {AppSection::SmsPhone, "smsPhone", SectionKind::Opener, ""},
    {AppSection::Telegram, "telegram", SectionKind::Page, ZAMO_TR_NOOP("Telegram reports")},
    {AppSection::Expenses, "expenses", SectionKind::Page, ZAMO_TR_NOOP("Expenses")},
    {AppSection::Payroll, "payroll", SectionKind::Page, ZAMO_TR_NOOP("Pay statements")},
    {AppSection::Customers, "customers", SectionKind::Page, ZAMO_TR_NOOP("Customers")},
    {AppSection::Bookings, "bookings", SectionKind::Page, ZAMO_TR_NOOP("Bookings")},
    {AppSection::Credit, "credit", SectionKind::Page, ZAMO_TR_NOOP("ብድር (credit)")},
    {AppSection::Help, "help", SectionKind::Opener, ""},
    {AppSection::Online, "online", SectionKind::Page, ZAMO_TR_NOOP("Online booking")},
    {AppSection::NewSale, "newSale", SectionKind::SelectTab, ""},
    {AppSection::Scan, "scan", SectionKind::SelectTab, ""},
    {AppSection::Book, "book", SectionKind::Opener, ""},
    {AppSection::Orders, "orders", SectionKind::StorePage, ""},
    {AppSection::Store, "store", SectionKind::StorePage, ZAMO_TR_NOOP("Online store")},
    {AppSection::Sellers, "sellers", SectionKind::StorePage, ZAMO_TR_NOOP("Online store")},
    {AppSection::Tax, "tax", SectionKind::PlainPage, ""},
}};

// A forgotten row fails here as well: the array fills the gap with a zeroed row, whose section
// reads as Inbox, and that matches index 0 alone.
constexpr bool inEnumOrder() {
    for (size_t i = 0; i < kSections.size(); ++i)
        if (static_cast<size_t>(kSections[i].section) != i) return false;
    return true;
}
// The check walks the rows that exist, so a value added at the end of the enum also needs the
// array size raised and a row of its own.
static_assert(inEnumOrder(), "kSections is indexed by AppSection");

const SectionInfo& info(AppSection section) {
    return kSections[static_cast<size_t>(section)];
}

}  // namespace

QString appSectionName(AppSection section) {
    return QString::fromLatin1(info(section).name);
}

// The match is exact and case-sensitive: "newSale" gives NewSale, while "newsale" or an unknown
// name gives nullopt.
std::optional<AppSection> appSectionFromName(const QString& name) {
    for (const SectionInfo& s : kSections)
        if (name == QLatin1String(s.name)) return s.section;
    return std::nullopt;
}

SectionKind sectionKind(AppSection section) {
    return info(section).kind;
}

// Read as UTF-8 because the Credit title holds Ethiopic letters; the names above are plain ASCII.
// Rows without a title give an empty string.
QString sectionTitleSource(AppSection section) {
    return QString::fromUtf8(info(section).title);
}

int storeStartTab(AppSection section) {
    switch (section) {
        case AppSection::Store:
            return 3;
        case AppSection::Sellers:
            return 2;
        // Orders lands here with the first tab, and so does a section that has no store page.
        default:
            return 0;
    }
}

}  // namespace zamo
