/*
 * Keeps one constant row for each AppSection and answers questions about a section from that row.
 * The enum value doubles as the row's index, so a lookup is a single array access, and a
 * compile-time check stops the build when rows and enum disagree. Only the way back from a server
 * string has to search the rows. Titles and labels leave here as English source texts, still
 * untranslated and with placeholders such as {items} unfilled.
 */
#include "core/state/app_section.h"

#include <array>
#include <utility>

#include "core/i18n/translate.h"

namespace zamo {

namespace {

// Holds only enums and pointers to string literals, which lets the whole table be built at compile
// time.
struct SectionInfo {
    AppSection section;
    // Must differ from row to row, because the search by name stops at the first match.
    const char* name;  // the server's
    SectionKind kind;
    // Read as UTF-8, since the credit row holds Amharic letters; empty where the row gives no
    // title, as for tabs and openers.
    const char* title;  // English, for pushed pages
    const char* label;  // English, for the More tile; "" without one
    const char* icon;
    TileTint tint;
};

constexpr auto Tab = SectionKind::SelectTab;
constexpr auto Page = SectionKind::Page;
constexpr auto Plain = SectionKind::PlainPage;
constexpr auto Opener = SectionKind::Opener;
constexpr auto Store = SectionKind::StorePage;
// Also fills the tint cell of rows with an empty label.
constexpr auto Accent = TileTint::Accent;

// One row per value, in the order of the enum.
// clang-format off
constexpr std::array<SectionInfo, 23> kSections{{
    {AppSection::Inbox,     "inbox",     Tab,    "",                                  "", "", Accent},
    {AppSection::Review,    "review",    Page,   ZAMO_TR_NOOP("Review & tips"),       ZAMO_TR_NOOP("Review & tips"), "checklist", TileTint::Red},
    {AppSection::Staff,     "staff",     Page,   ZAMO_TR_NOOP("Staff & {items}"),     ZAMO_TR_NOOP("Staff & {items}"), "groups", Accent},
    {AppSection::Services,  "services",  Page,   ZAMO_TR_NOOP("Staff & {items}"),     "", "", Accent},
    {AppSection::Accounts,  "accounts",  Page,   ZAMO_TR_NOOP("Staff & {items}"),     "", "", Accent},
    {AppSection::Schedule,  "schedule",  Page,   ZAMO_TR_NOOP("Schedule"),            ZAMO_TR_NOOP("Schedule"), "calendar_month", TileTint::Blue},
    {AppSection::Reports,   "reports",   Page,   ZAMO_TR_NOOP("Reports"),             ZAMO_TR_NOOP("Reports"), "insights", TileTint::Highlight},
    {AppSection::SmsPhone,  "smsPhone",  Opener, "",                                  ZAMO_TR_NOOP("Shop phone"), "sms", TileTint::Purple},
    {AppSection::Telegram,  "telegram",  Page,   ZAMO_TR_NOOP("Telegram reports"),    ZAMO_TR_NOOP("Telegram"), "send", TileTint::Sky},
    {AppSection::Expenses,  "expenses",  Page,   ZAMO_TR_NOOP("Expenses"),            ZAMO_TR_NOOP("Expenses"), "receipt", TileTint::Rust},
    {AppSection::Payroll,   "payroll",   Page,   ZAMO_TR_NOOP("Pay statements"),      ZAMO_TR_NOOP("Pay statements"), "quote", Accent},
    {AppSection::Customers, "customers", Page,   ZAMO_TR_NOOP("Customers"),           ZAMO_TR_NOOP("Customers"), "people", TileTint::Blue},
    {AppSection::Bookings,  "bookings",  Page,   ZAMO_TR_NOOP("Bookings"),            ZAMO_TR_NOOP("Bookings"), "event", TileTint::Sky},
    {AppSection::Credit,    "credit",    Page,   ZAMO_TR_NOOP("ብድር (credit)"),       ZAMO_TR_NOOP("ብድር (credit)"), "book", TileTint::Orange},
    {AppSection::Help,      "help",      Opener, "",                                  ZAMO_TR_NOOP("Help"), "help", Accent},
    {AppSection::Online,    "online",    Page,   ZAMO_TR_NOOP("Online booking"),      ZAMO_TR_NOOP("Online booking"), "public", TileTint::Sky},
    {AppSection::NewSale,   "newSale",   Tab,    "",                                  "", "", Accent},
    {AppSection::Scan,      "scan",      Tab,    "",                                  "", "", Accent},
    {AppSection::Book,      "book",      Opener, "",                                  "", "", Accent},
    {AppSection::Orders,    "orders",    Store,  "",                                  ZAMO_TR_NOOP("Online orders"), "bag", TileTint::Purple},
    {AppSection::Store,     "store",     Store,  ZAMO_TR_NOOP("Online store"),        ZAMO_TR_NOOP("Online store"), "storefront", TileTint::Purple},
    {AppSection::Sellers,   "sellers",   Store,  ZAMO_TR_NOOP("Online store"),        "", "", Accent},
    {AppSection::Tax,       "tax",       Plain,  "",                                  "", "", Accent},
}};
// clang-format on

constexpr bool inEnumOrder() {
    // Row i must carry the enum value i: with Review and Staff swapped, i = 1 would find the value
    // 2 and fail. A row left out fails too, because the array then ends in a zeroed row whose
    // section reads as Inbox. The size 23 is written by hand, so a new section raises it along
    // with adding its row.
    for (size_t i = 0; i < kSections.size(); ++i)
        if (static_cast<size_t>(kSections[i].section) != i) return false;
    return true;
}
static_assert(inEnumOrder(), "kSections is indexed by AppSection");

const SectionInfo& info(AppSection section) {
    // Expects a declared enum value, as the index is used unchecked.
    return kSections[static_cast<size_t>(section)];
}

}  // namespace

QString appSectionName(AppSection section) {
    return QString::fromLatin1(info(section).name);
}

std::optional<AppSection> appSectionFromName(const QString& name) {
    // Exact and case-sensitive: "smsPhone" gives SmsPhone, "smsphone" gives nothing. No row has an
    // empty name, so an empty string gives nothing either.
    for (const SectionInfo& s : kSections)
        if (name == QLatin1String(s.name)) return s.section;
    return std::nullopt;
}

SectionKind sectionKind(AppSection section) {
    return info(section).kind;
}

QString sectionTitleSource(AppSection section) {
    return QString::fromUtf8(info(section).title);
}

SectionTile sectionTile(AppSection section) {
    const SectionInfo& row = info(section);
    // The label may hold Amharic and needs UTF-8; icon names are plain ASCII, for which Latin-1 is
    // enough.
    return {QString::fromUtf8(row.label), QString::fromLatin1(row.icon), row.tint};
}

QList<AppSection> allAppSections() {
    QList<AppSection> out;
    out.reserve(qsizetype(kSections.size()));
    for (const SectionInfo& s : kSections) out << s.section;
    return out;
}

int storeStartTab(AppSection section) {
    // Orders shares the default 0 with the sections that are no store page, so the result means
    // something only for StorePage sections.
    switch (section) {
        case AppSection::Store:
            return 3;
        case AppSection::Sellers:
            return 2;
        default:
            return 0;
    }
}

}  // namespace zamo
