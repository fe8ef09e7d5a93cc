// The ready-made lists of usual items per business type, which operators keep on the hosted
// service; the local server holds a few.
#include "routes/ready_lists.h"

#include <QJsonArray>
#include <span>

namespace zamo::local {
namespace {

// A size or kind of an item. The names double as suffixes when shopHas looks for the variant among
// the shop's items.
struct ReadyVariant {
    const char* en;
    const char* am;
    qint64 priceSantim;  // 0: the item's price
};

// The defaults let a plain item be written as two names and a price. The span only points at its
// variants, so these must be arrays of static lifetime, as the constexpr tables below are.
struct ReadyItem {
    const char* en;
    const char* am;
    // In santim, 100 to the birr: 15000 is 150 birr. Unlike a variant's price, a 0 here is sent to
    // the client as 0.
    qint64 priceSantim;
    const char* description = nullptr;
    const char* descriptionAm = nullptr;
    std::span<const ReadyVariant> variants = {};
};

// The key names the category for the client; fasting is passed through as it stands and filters
// nothing here.
struct ReadyCategory {
    const char* key;
    const char* en;
    const char* am;
    bool fasting;
    std::span<const ReadyItem> items;
};

// The vertical is compared exactly, case included, by readyListFor.
struct ReadyList {
    const char* vertical;
    std::span<const ReadyCategory> categories;
};

constexpr ReadyItem kHaircuts[] = {
    {"Haircut", "ፀጉር ቁርጥ", 15000},
    {"Kids haircut", "የልጆች ፀጉር ቁርጥ", 10000},
    {"Haircut and wash", "ቁርጥና እጥበት", 18000, "Cut, wash and dry", "ቁርጥ፣ እጥበትና ማድረቅ"},
    {"Line up", "የፀጉር ጠርዝ ማስተካከያ", 5000},
};
constexpr ReadyItem kBeard[] = {
    {"Shave", "መላጨት", 8000},
    {"Beard shaping", "የጺም ቅርጽ", 9000},
};
// Small has no price of its own and so costs the gel's 18000; Large costs 30000.
constexpr ReadyVariant kGelSizes[] = {{"Small", "ትንሽ", 0}, {"Large", "ትልቅ", 30000}};
constexpr ReadyItem kCare[] = {
    {"Hair oil", "የፀጉር ዘይት", 25000},
    {"Hair gel", "የፀጉር ጄል", 18000, nullptr, nullptr, kGelSizes},
};
constexpr ReadyCategory kBarbershop[] = {
    {"haircuts", "Haircuts", "የፀጉር ቁርጥ", false, kHaircuts},
    {"beard", "Beard & shave", "ጺምና መላጨት", false, kBeard},
    {"care", "Care products", "የፀጉር እንክብካቤ ዕቃዎች", false, kCare},
};

constexpr ReadyItem kHotDrinks[] = {
    {"Macchiato", "ማኪያቶ", 4000},
    {"Spris", "ስፕሪስ", 4500, "Coffee and tea in one cup", "ቡናና ሻይ በአንድ ሲኒ"},
    {"Tea", "ሻይ", 2000},
};
constexpr ReadyItem kFastingFood[] = {
    {"Shiro", "ሽሮ", 12000, "Chickpea stew with injera", "የሽምብራ ወጥ ከእንጀራ ጋር"},
    {"Firfir", "ፍርፍር", 10000},
    {"Beyaynetu", "በያይነቱ", 15000, "A plate of fasting dishes", "የጾም ምግቦች ሳህን"},
};
constexpr ReadyItem kBakery[] = {
    {"Sambusa", "ሳምቡሳ", 2500},
    {"Cake", "ኬክ", 6000},
};
constexpr ReadyCategory kCafe[] = {
    {"hot", "Hot drinks", "ትኩስ መጠጦች", false, kHotDrinks},
    {"fasting", "Fasting food", "የጾም ምግብ", true, kFastingFood},
    {"bakery", "Bakery", "ዳቦና ኬክ", false, kBakery},
};

// Both sizes carry their own price, so a change to the price of Teff itself in kStaples does not
// reach them.
constexpr ReadyVariant kTeffSizes[] = {{"1 kg", "1 ኪሎ", 14000}, {"5 kg", "5 ኪሎ", 68000}};
constexpr ReadyVariant kBerbereSizes[] = {{"250 g", "250 ግራም", 0}, {"500 g", "500 ግራም", 48000}};
constexpr ReadyVariant kMilkSizes[] = {{"0.5 l", "0.5 ሊትር", 0}, {"1 l", "1 ሊትር", 9000}};
constexpr ReadyItem kStaples[] = {
    {"Teff", "ጤፍ", 14000, "White teff flour", "ነጭ የጤፍ ዱቄት", kTeffSizes},
    {"Lentils", "ምስር", 0},
    {"Berbere", "በርበሬ", 25000, nullptr, nullptr, kBerbereSizes},
};
constexpr ReadyItem kDairy[] = {
    {"Milk", "ወተት", 5000, nullptr, nullptr, kMilkSizes},
    {"Eggs", "እንቁላል", 1200, "One egg", "አንድ እንቁላል"},
};
constexpr ReadyItem kHousehold[] = {
    {"Soap", "ሳሙና", 3500},
    {"Washing powder", "የልብስ ሳሙና", 9000},
};
constexpr ReadyCategory kSupermarket[] = {
    {"staples", "Staples", "መሰረታዊ ምግቦች", true, kStaples},
    {"dairy", "Dairy & eggs", "የወተት ተዋጽኦና እንቁላል", false, kDairy},
    {"household", "Cleaning & home", "የቤት ጽዳት", false, kHousehold},
};

// The order here is the order clients see. Each vertical should appear once, as readyListFor joins
// the categories of every entry that matches.
constexpr ReadyList kLists[] = {
    {"barbershop", kBarbershop},
    {"cafe", kCafe},
    {"supermarket", kSupermarket},
};

// Absent descriptions are null pointers, which become a null string.
QString utf8(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// Every name the ready list may give an item, by the owner's choice of names.
bool shopHas(const QSet<QString>& shopNames, const QString& en, const QString& am,
             const QString& suffixEn = {}, const QString& suffixAm = {}) {
    // The names an item may have been saved under: for Tea they are "Tea", "ሻይ", "ሻይ (Tea)" and
    // "Tea (ሻይ)". Each is lower-cased before the lookup, which is otherwise exact, so "Tea " with
    // a space would not match.
    const QString forms[] = {en, am, am + " (" + en + ")", en + " (" + am + ")"};
    for (const QString& form : forms) {
        // Without a suffix the plain item is looked for. With one, only suffixed names count, so a
        // shop that has just "Hair gel" does not have its sizes.
        if (suffixEn.isEmpty()) {
            if (shopNames.contains(form.toLower())) return true;
            continue;
        }
        // Each form is tried with both suffixes, eight names in all, so mixed ones such as "hair
        // gel ትንሽ" are found too.
        for (const QString& suffix : {suffixEn, suffixAm})
            if (shopNames.contains((form + " " + suffix).toLower())) return true;
    }
    return false;
}

// The item and its variants are marked separately: a shop with only "Milk 1 l" has that variant,
// but Milk itself stays unmarked.
QJsonObject itemJson(const ReadyItem& item, const QSet<QString>& shopNames) {
    const QString en = utf8(item.en);
    const QString am = utf8(item.am);
    QJsonObject json{{"name_en", en},
                     {"name_am", am},
                     {"price_santim", item.priceSantim},
                     {"have", shopHas(shopNames, en, am)}};
    // A missing description leaves its key out, so clients must not count on finding it.
    if (item.description) json.insert("description", utf8(item.description));
    if (item.descriptionAm) json.insert("description_am", utf8(item.descriptionAm));
    if (!item.variants.empty()) {
        QJsonArray variants;
        for (const ReadyVariant& v : item.variants) {
            QJsonObject variant{{"en", utf8(v.en)},
                                {"am", utf8(v.am)},
                                {"have", shopHas(shopNames, en, am, utf8(v.en), utf8(v.am))}};
            // Left out when the variant takes the item's price, so the client has to fall back to
            // the item's own price_santim.
            if (v.priceSantim > 0) variant.insert("price_santim", v.priceSantim);
            variants.append(variant);
        }
        json.insert("variants", variants);
    }
    return json;
}

}  // namespace

QStringList readyListKeys() {
    QStringList keys;
    for (const ReadyList& list : kLists) keys << QString::fromLatin1(list.vertical);
    return keys;
}

// The type asked for is echoed and the full set of list keys is sent even when nothing matches, so
// the client can still offer the other lists.
QJsonObject readyListFor(const QString& vertical, const QSet<QString>& shopNames) {
    QJsonArray categories;
    for (const ReadyList& list : kLists) {
        if (vertical != QLatin1String(list.vertical)) continue;
        for (const ReadyCategory& category : list.categories) {
            QJsonArray items;
            for (const ReadyItem& item : category.items) items.append(itemJson(item, shopNames));
            categories.append(QJsonObject{{"key", QString::fromLatin1(category.key)},
                                          {"en", utf8(category.en)},
                                          {"am", utf8(category.am)},
                                          {"fasting", category.fasting},
                                          {"items", items}});
        }
    }
    return QJsonObject{{"vertical", vertical},
                       {"lists", QJsonArray::fromStringList(readyListKeys())},
                       {"categories", categories}};
}

}  // namespace zamo::local
