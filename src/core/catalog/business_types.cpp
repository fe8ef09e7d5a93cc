/*
 * Keeps the list of business types, made of the built-in rows and whatever the server's catalogue
 * adds, and answers questions about them. loadBusinessTypes() applies the cached catalogue and
 * then, on refresh, the server's; both go through BusinessTypeCatalog::apply(), which rebuilds the
 * shared state and emits changed(). The free functions at the end read that state at each call, so
 * their answers follow the latest catalogue, the signed-in business and the interface language.
 */
#include "core/catalog/business_types.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QRegularExpression>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"

namespace zamo {

namespace {

// Colours are written as alpha, red, green, blue; the leading FF makes them opaque.
constexpr quint32 kFallbackColor = 0xFF55606Bu;
// Needs an entry in the glyph table, because iconGlyph() falls back to it for keys it does not
// know.
const QString kStoreIcon = QStringLiteral("store");

// The keys of the fixed retail and food sets.
const QStringList& builtinRetailKeys() {
    // These keys repeat those of builtinBusinessTypes() by hand, so a new built-in shop has to be
    // added in both places. Barbershop, salon, real_estate and other are in neither the retail nor
    // the food set.
    static const QStringList keys{"supermarket", "shop",       "pharmacy",    "boutique",
                                  "shoes",       "cosmetics",  "electronics", "department_store",
                                  "bakery",      "furniture",  "hardware",    "bookshop",
                                  "auto_parts",  "car_dealer", "kids_store",  "jewellery",
                                  "baltena",     "seller"};
    return keys;
}
const QStringList& builtinFoodKeys() {
    static const QStringList keys{"cafe", "restaurant"};
    return keys;
}

// "#1B6E5A", "1b6e5a": the low 24 bits of the hexadecimal number; anything else
// (missing, empty, not hexadecimal) the neutral grey.
quint32 customColor(const QJsonObject& rec) {
    QString hex = textOf(rec, QStringLiteral("color"));
    hex.remove(QLatin1Char('#'));
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]+$"));
    // Checked before converting, because a failed toUInt() would return 0 and paint the type black
    // instead of grey.
    if (!hexDigits.match(hex).hasMatch()) return kFallbackColor;
    // Taking the last six digits drops a leading alpha and keeps the number within 24 bits:
    // "#801B6E5A" gives 1B6E5A. Short forms are not expanded, so "abc" is 000ABC.
    const uint rgb = hex.right(6).toUInt(nullptr, 16);
    return 0xFF000000u | rgb;
}

// A word of a custom type, or ours when the server sent none.
QString wordOr(const QJsonObject& rec, const char* key, const QString& fallback) {
    const QString word = textOf(rec, QLatin1String(key));
    return word.isEmpty() ? fallback : word;
}

BusinessType customType(const QJsonObject& rec) {
    BusinessType t;
    t.key = textOf(rec, QStringLiteral("key"));
    t.nameEn = textOf(rec, QStringLiteral("en"));
    t.nameAm = textOf(rec, QStringLiteral("am"));
    const QString icon = textOf(rec, QStringLiteral("icon"));
    // The permitted keys are fewer than the glyphs: "scissors" can be drawn for a built-in type,
    // but a custom type asking for it gets the store icon.
    t.icon = customIconKeys().contains(icon) ? icon : kStoreIcon;
    t.color = customColor(rec);
    // The staff and item words get defaults because screens use them as labels; names and blurbs
    // are taken as sent, even when empty.
    t.staffWordEn = wordOr(rec, "worker_en", QStringLiteral("Staff"));
    t.staffWordAm = wordOr(rec, "worker_am", QStringLiteral("ሠራተኛ"));
    t.itemsWordEn = wordOr(rec, "items_en", QStringLiteral("Products"));
    t.itemsWordAm = wordOr(rec, "items_am", QStringLiteral("ዕቃዎች"));
    t.blurbEn = textOf(rec, QStringLiteral("blurb_en"));
    t.blurbAm = textOf(rec, QStringLiteral("blurb_am"));
    return t;
}

}  // namespace

const QList<BusinessType>& builtinBusinessTypes() {
    // Fields are filled by position: key, names, icon, colour, staff words, item words, blurbs,
    // with English before Amharic in each pair. Most are strings, so a swapped pair would still
    // compile. Row order matters too: the first row is the fallback of businessTypeFor(), and
    // "seller" and "other" must stay last because apply() inserts custom types ahead of the last
    // two.
    static const QList<BusinessType> types{
        {"barbershop", "Barbershop", "ፀጉር ቤት", "scissors", 0xFF1B6E5Au, "Barber", "ፀጉር ቆራጭ",
         "Services", "አገልግሎቶች", "Cuts, shaves, beard care", "ቁርጥ፣ ላጭ፣ የጺም እንክብካቤ"},
        {"salon", "Beauty salon", "የውበት ሳሎን", "spa", 0xFFB4457Au, "Stylist", "ባለሙያ", "Services",
         "አገልግሎቶች", "Hair, nails, makeup", "ፀጉር፣ ጥፍር፣ ሜካፕ"},
        {"cafe", "Café", "ካፌ", "coffee", 0xFF8A5A2Bu, "Waiter", "አስተናጋጅ", "Menu", "ሜኑ",
         "Coffee, tea, pastries", "ቡና፣ ሻይ፣ ኬክ"},
        {"restaurant", "Restaurant", "ምግብ ቤት", "food", 0xFFC0552Bu, "Waiter", "አስተናጋጅ", "Menu",
         "ሜኑ", "Breakfast, food, drinks", "ቁርስ፣ ምግብ፣ መጠጥ"},
        {"supermarket", "Supermarket", "ሱፐርማርኬት", "cart", 0xFF2F6FDEu, "Sales staff", "ሻጭ",
         "Products", "ዕቃዎች", "Groceries and household", "ሸቀጥ እና የቤት ዕቃ"},
        {"shop", "Local shop", "ሱቅ", "store", 0xFF7B3FA0u, "Sales staff", "ሻጭ", "Products", "ዕቃዎች",
         "Kiosk, mini-market, boutique", "ኪዮስክ፣ ሚኒ ማርኬት፣ ቡቲክ"},
        {"pharmacy", "Pharmacy", "ፋርማሲ", "health", 0xFF0E7C86u, "Pharmacist", "ፋርማሲስት", "Products",
         "ዕቃዎች", "Medicines, vitamins, baby care", "መድኃኒት፣ ቫይታሚን፣ የህፃን እንክብካቤ"},
        {"boutique", "Clothing store (boutique)", "ቡቲክ (የልብስ መደብር)", "shirt", 0xFFB4457Au,
         "Sales staff", "ሻጭ", "Products", "ዕቃዎች", "Clothes, traditional wear", "ልብስ፣ የሀበሻ ልብስ"},
        {"shoes", "Shoe store", "የጫማ መደብር", "shoe", 0xFF8A5A2Bu, "Sales staff", "ሻጭ", "Products",
         "ዕቃዎች", "Shoes, sandals, bags", "ጫማ፣ ሳንዳል፣ ቦርሳ"},
        {"cosmetics", "Beauty store (cosmetics)", "የኮስሞቲክስ መደብር", "beauty", 0xFFD0607Eu,
         "Sales staff", "ሻጭ", "Products", "ዕቃዎች", "Makeup, skin and hair care, perfume",
         "ሜካፕ፣ የቆዳና የፀጉር እንክብካቤ፣ ሽቶ"},
        {"electronics", "Mobile & electronics", "ሞባይል እና ኤሌክትሮኒክስ", "phone", 0xFF2F4FAEu,
         "Sales staff", "ሻጭ", "Products", "ዕቃዎች", "Phones, accessories, repairs",
         "ስልክ፣ መለዋወጫ፣ ጥገና"},
        {"department_store", "Department store", "ዲፓርትመንት ስቶር", "package", 0xFF55606Bu,
         "Sales staff", "ሻጭ", "Products", "ዕቃዎች", "Many kinds of goods", "የተለያዩ ዕቃዎች"},
        {"bakery", "Bakery & cakes", "ዳቦ ቤት እና ኬክ ቤት", "bread", 0xFFB8860Bu, "Sales staff", "ሻጭ",
         "Products", "ዕቃዎች", "Bread, cakes, cookies", "ዳቦ፣ ኬክ፣ ኩኪስ"},
        {"furniture", "Furniture", "የቤት ዕቃ መደብር", "home", 0xFF6D4C41u, "Sales staff", "ሻጭ",
         "Products", "ዕቃዎች", "Sofas, beds, tables", "ሶፋ፣ አልጋ፣ ጠረጴዛ"},
        {"hardware", "Hardware & building", "ሃርድዌር", "tools", 0xFF7A6A2Bu, "Sales staff", "ሻጭ",
         "Products", "ዕቃዎች", "Cement, paint, electrical", "ሲሚንቶ፣ ቀለም፣ ኤሌክትሪክ"},
        {"bookshop", "Books & stationery", "መጻሕፍት እና የጽሕፈት መሣሪያ", "book", 0xFF3E6B48u,
         "Sales staff", "ሻጭ", "Products", "ዕቃዎች", "Books, school supplies", "መጻሕፍት፣ የትምህርት ቤት ዕቃ"},
        {"auto_parts", "Car parts", "የመኪና መለዋወጫ", "parts", 0xFF44546Au, "Sales staff", "ሻጭ",
         "Products", "ዕቃዎች", "Oil, filters, batteries", "ዘይት፣ ማጣሪያ፣ ባትሪ"},
        {"kids_store", "Baby & kids store", "የህፃናት መደብር", "kids", 0xFFE08A1Eu, "Sales staff", "ሻጭ",
         "Products", "ዕቃዎች", "Baby care, toys, kids clothes", "የህፃን እንክብካቤ፣ መጫወቻ"},
        {"jewellery", "Jewellery & watches", "ጌጣጌጥ እና ሰዓት", "watch", 0xFFB7791Fu, "Sales staff",
         "ሻጭ", "Products", "ዕቃዎች", "Gold, silver, watches", "ወርቅ፣ ብር፣ ሰዓት"},
        {"baltena", "Baltena (spices & traditional)", "ባልትና (የሀገር ባህል ሱቅ)", "spice", 0xFF8B3A1Au,
         "Sales staff", "ሻጭ", "Products", "ዕቃዎች", "Berbere, shiro, spices, coffee, etan",
         "በርበሬ፣ ሽሮ፣ ቅመማ ቅመም፣ ቡና፣ ዕጣን"},
        {"car_dealer", "Car dealership", "የመኪና መሸጫ", "car", 0xFF44546Au, "Sales staff", "ሻጭ",
         "Cars", "መኪኖች", "Cars for sale, new and used", "የሚሸጡ አዲስና ያገለገሉ መኪኖች"},
        {"real_estate", "Real estate", "ሪል እስቴት", "house", 0xFF2E7D6Bu, "Agent", "ደላላ",
         "Properties", "ቤቶችና ንብረቶች", "Houses, apartments, offices to rent or sell",
         "የሚከራዩ ወይም የሚሸጡ ቤቶች፣ አፓርታማዎች፣ ቢሮዎች"},
        {"seller", "Online seller", "የኦንላይን ሻጭ", "online", 0xFFB7791Fu, "Seller", "ሻጭ", "Items",
         "ዕቃዎች", "Sell online without a shop", "ሱቅ ሳይኖርዎት በኦንላይን ይሽጡ"},
        {"other", "Other business", "ሌላ ንግድ", "work", 0xFF55606Bu, "Staff", "ሠራተኛ", "Services",
         "አገልግሎቶች", "Start with an empty list", "በባዶ ዝርዝር ይጀምሩ"},
    };
    return types;
}

const QStringList& customIconKeys() {
    // Each key here needs a glyph in iconGlyph(); one without would pass customType() and then be
    // drawn as the store.
    static const QStringList keys{"store",  "food",   "coffee",  "drink",   "health",  "beauty",
                                  "spa",    "shirt",  "shoe",    "phone",   "home",    "tools",
                                  "book",   "gift",   "car",     "kids",    "pets",    "school",
                                  "sports", "flower", "print",   "laundry", "fitness", "music",
                                  "camera", "travel", "medical", "farm",    "work"};
    return keys;
}

QString iconGlyph(const QString& iconKey) {
    // Characters of the Noto symbol fonts (and of Segoe UI Emoji on Windows), so
    // they draw without a colour-emoji font.
    static const QHash<QString, QString> glyphs{
        {"scissors", "\u2702"},    {"spa", "\u2740"},         {"coffee", "\u2615"},
        {"food", "\U0001F37D"},    {"cart", "\U0001F6CD"},    {"store", "\U0001F3F7"},
        {"drink", "\U0001F378"},   {"health", "\u2695"},      {"beauty", "\u2727"},
        {"shirt", "\U0001FA71"},   {"shoe", "\U0001FA74"},    {"phone", "\u260E"},
        {"home", "\U0001FA91"},    {"tools", "\U0001F6E0"},   {"book", "\U0001F4DA"},
        {"gift", "\U0001F397"},    {"car", "\U0001F698"},     {"kids", "\U0001FA81"},
        {"pets", "\U0001F415"},    {"school", "\U0001F393"},  {"sports", "\u26BD"},
        {"flower", "\u273F"},      {"print", "\U0001F5A8"},   {"laundry", "\U0001FAA3"},
        {"fitness", "\U0001F3CB"}, {"music", "\U0001F3A7"},   {"camera", "\U0001F4F7"},
        {"travel", "\u2708"},      {"medical", "\u271A"},     {"farm", "\u2618"},
        {"work", "\U0001F5C2"},    {"package", "\U0001F4E6"}, {"bread", "\U0001FAD3"},
        {"parts", "\u2699"},       {"watch", "\u231A"},       {"spice", "\U0001F336"},
        {"house", "\U0001F3E0"},   {"online", "\U0001F30D"},
    };
    // An unknown or empty key is drawn with the store glyph, so callers get a symbol for any
    // input.
    return glyphs.value(iconKey, glyphs.value(kStoreIcon));
}

BusinessTypeCatalog& BusinessTypeCatalog::instance() {
    static BusinessTypeCatalog* catalog = new BusinessTypeCatalog;  // lives for the whole run
    return *catalog;
}

// Starts from the built-in types and sets, so lookups work before a cached or downloaded catalogue
// has been applied.
BusinessTypeCatalog::BusinessTypeCatalog()
    : types_(builtinBusinessTypes()),
      retail_(builtinRetailKeys().cbegin(), builtinRetailKeys().cend()),
      food_(builtinFoodKeys().cbegin(), builtinFoodKeys().cend()) {}

// Replaces the types, the key sets and the bot name together and emits changed() last, so a
// listener that reads the catalogue from its slot sees the finished state.
void BusinessTypeCatalog::apply(const QJsonObject& catalogue) {
    // Rebuilt from the built-ins every time, so applying the same catalogue
    // twice gives the same list.
    types_ = builtinBusinessTypes();
    retail_ = QSet<QString>(builtinRetailKeys().cbegin(), builtinRetailKeys().cend());
    food_ = QSet<QString>(builtinFoodKeys().cbegin(), builtinFoodKeys().cend());
    for (const QJsonValue& v : listOf(catalogue, QStringLiteral("custom"))) {
        if (!v.isObject()) continue;
        const QJsonObject rec = v.toObject();
        // The insert position moves with the list, which keeps the server's order: with 24
        // built-in rows the first custom type lands at index 22 and the second at 23, both ahead
        // of "seller".
        BusinessType type = customType(rec);
        // Custom types go before the last two rows, "seller" and "other".
        types_.insert(std::max<qsizetype>(0, types_.size() - 2), type);
        // Any other kind, or none, leaves the type outside both sets, like the built-in service
        // trades.
        const QString kind = textOf(rec, QStringLiteral("kind"));
        if (kind == QLatin1String("retail")) retail_.insert(type.key);
        if (kind == QLatin1String("food")) food_.insert(type.key);
    }
    // Being hidden is a mark held beside the list. The type itself stays in types_, so a business
    // that already has it still finds its name and words.
    hidden_.clear();
    for (const QJsonValue& v : listOf(catalogue, QStringLiteral("off"))) {
        // textOf() reads a field of an object, so the bare array element is wrapped in a one-field
        // object to be converted by the same rules as other texts.
        QJsonObject holder{{QStringLiteral("v"), v}};
        const QString key = textOf(holder, QStringLiteral("v"));
        if (!key.isEmpty()) hidden_.insert(key);
    }
    bot_ = textOf(catalogue, QStringLiteral("bot"));
    Q_EMIT changed();
}

void applyBusinessTypeCatalog(const QJsonObject& catalogue) {
    BusinessTypeCatalog::instance().apply(catalogue);
}

QCoro::Task<> loadBusinessTypes(bool refresh) {
    SettingsStore& store = SettingsStore::shared();
    try {
        // The cached copy comes first, so custom types are available without waiting for the
        // network or when the server cannot be reached.
        if (const auto cached = store.json(keys::bizTypes); cached && cached->isObject())
            applyBusinessTypeCatalog(cached->toObject());
    } catch (const std::exception&) {
        // A cached copy that is not JSON is passed over; the refresh below
        // replaces it.
    }
    if (!refresh) co_return;
    try {
        // Without a server address there is nobody to ask, and the cached or built-in types
        // remain.
        if (api().signIn().baseUrl.isEmpty()) co_return;
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/catalog/types"));
        // A reply that is not an object is neither applied nor stored, so it cannot replace a
        // usable cached copy.
        if (!reply.isObject()) co_return;
        // Applied before it is stored: should the write throw, the new types are still in use for
        // this run.
        applyBusinessTypeCatalog(reply.toObject());
        store.setJson(keys::bizTypes, reply);
    } catch (...) {
        // Unreachable server, a refusal or a broken reply: the types known so far stand.
    }
}

BusinessType businessTypeFor() {
    return businessTypeFor(api().signIn().vertical);
}

BusinessType businessTypeFor(const QString& key) {
    const QList<BusinessType>& types = BusinessTypeCatalog::instance().types();
    // The first match wins. A custom type that reuses a built-in key is found after the built-in
    // row, except for "seller" and "other", which come after the custom types. The result is a
    // copy, so it stays valid when apply() later replaces the list.
    for (const BusinessType& t : types)
        if (t.key == key) return t;
    // An unknown key, such as a custom type whose catalogue has not been loaded yet, gets the
    // first row, "barbershop", rather than an error.
    return types.isEmpty() ? builtinBusinessTypes().first() : types.first();
}

QList<BusinessType> businessTypesForPicker() {
    QList<BusinessType> out;
    // Leaves out two types that businessTypeFor() still resolves. Hidden types are not filtered
    // here; isHidden() tells them apart.
    for (const BusinessType& t : BusinessTypeCatalog::instance().types())
        if (t.key != QLatin1String("seller") && t.key != QLatin1String("auto_parts")) out << t;
    return out;
}

QString localTypeName(const BusinessType& type) {
    // There is no fallback between languages, so a custom type sent without an Amharic name has an
    // empty one in the Amharic interface.
    return isAmharic() ? type.nameAm : type.nameEn;
}
QString localTypeBlurb(const BusinessType& type) {
    return isAmharic() ? type.blurbAm : type.blurbEn;
}
QString localItemsWord(const BusinessType& type) {
    return isAmharic() ? type.itemsWordAm : type.itemsWordEn;
}
QString localStaffWord(const BusinessType& type) {
    return isAmharic() ? type.staffWordAm : type.staffWordEn;
}
QString itemsWord() {
    // Looked up afresh at each call; a stored result would go stale after a change of sign-in,
    // language or catalogue.
    return localItemsWord(businessTypeFor());
}
QString staffWord() {
    return localStaffWord(businessTypeFor());
}

bool isRetail(const QString& key) {
    // Covers custom types of kind "retail" as well as the built-in shops; a key that is in no set
    // gives false.
    return BusinessTypeCatalog::instance().retailKeys().contains(key);
}
bool isFood(const QString& key) {
    return BusinessTypeCatalog::instance().foodKeys().contains(key);
}
bool isHidden(const QString& key) {
    return BusinessTypeCatalog::instance().hiddenKeys().contains(key);
}
QString botName() {
    return BusinessTypeCatalog::instance().botName();
}

}  // namespace zamo
