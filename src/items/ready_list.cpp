/*
 * Turns a catalogue reply into flat rows that can be searched and ticked, and the ticked rows into
 * the entries to add. The functions share no hidden state: they all work on values passed in,
 * mainly one ReadyListState. applyReadyReply has to fill it before rows can be matched or ticked,
 * and it replaces rows and categories together because a row knows its category only by index.
 * Names, labels and prices are settled in readyEntries at the end, so changing the name mode
 * leaves the ticks alone.
 */
#include "items/ready_list.h"

#include <QJsonArray>
#include <QUrl>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"

namespace zamo {
namespace {

constexpr int kMaxCategoryLabel = 40;
constexpr int kMaxEntryName = 80;

std::optional<qint64> typedPrice(const QString& text) {
    return parseBirr(text, CommaRule::DropThousands);
}

// One entry: a typed price, else the suggested one (100 santim when there is none) to check.
QJsonObject entryFor(const QString& name, const QString& priceText, qint64 suggested,
                     const QString& category, const QString& description) {
    // The cut to kMaxEntryName comes here, after a variant's label has been joined to the name, so
    // it bounds the whole text.
    QJsonObject entry{{"name", name.left(kMaxEntryName)}};
    // The blank test stands apart from the parse, so an empty field takes the suggested price
    // whatever the parse returns. Only a price that was not typed carries "check"; a suggestion of
    // 0 is sent as 100 with that mark.
    if (const auto typed = typedPrice(priceText); typed && !priceText.trimmed().isEmpty()) {
        entry.insert("price_santim", *typed);
    } else {
        entry.insert("price_santim", suggested > 0 ? suggested : 100);
        entry.insert("check", true);
    }
    entry.insert("category", category);
    if (!description.isEmpty()) entry.insert("description", description);
    return entry;
}

// An empty text is fine because entryFor then uses the suggestion. Commas go before the empty
// test, just as readyEntries strips them for entryFor, so a lone comma counts as empty in both
// places.
bool badPrice(const QString& priceText) {
    const QString text = QString(priceText).remove(QLatin1Char(',')).trimmed();
    if (text.isEmpty()) return false;
    const auto santim = typedPrice(text);
    return !santim || *santim < 1;
}

}  // namespace

ReadyListState readyListStateForLanguage(const QString& appLanguage) {
    ReadyListState state;
    state.nameMode =
        appLanguage == QLatin1String("am") ? QStringLiteral("both_am") : QStringLiteral("both_en");
    return state;
}

QString readyListPath(const std::optional<QString>& businessType) {
    if (!businessType) return QStringLiteral("/catalog/ready");
    return QStringLiteral("/catalog/ready?vertical=") +
           QString::fromLatin1(QUrl::toPercentEncoding(*businessType));
}

// Ticks and typed prices live in the rows, so a new reply discards them. The search text, name
// mode and openAll stay as they were.
void applyReadyReply(ReadyListState& state, const QJsonObject& reply) {
    state.reply = reply;
    state.businessType = textOf(reply, "vertical");
    state.categories = objectsOf(reply.value("categories"));
    state.rows.clear();
    for (int c = 0; c < state.categories.size(); ++c) {
        for (const QJsonObject& item : objectsOf(state.categories[c].value("items"))) {
            ReadyRow row;
            row.item = item;
            row.category = c;
            const qint64 itemPrice = intOf(item, "price_santim");
            for (const QJsonObject& variant : objectsOf(item.value("variants"))) {
                const qint64 own = intOf(variant, "price_santim");
                // A variant without a price of its own takes the item's: with an item at 4500, a
                // variant at 0 suggests 4500 and one at 5000 keeps 5000.
                row.variants.append({variant, own >= 1 ? own : itemPrice, {}, false});
            }
            // Both names go in, so a search finds the item whatever the name mode. Lowercasing
            // here once per reply leaves rowMatches only the typed text to convert.
            row.searchText = (textOf(item, "name_en") + QLatin1Char(' ') + textOf(item, "name_am") +
                              QLatin1Char(' ') + textOf(item, "description"))
                                 .toLower();
            state.rows.append(std::move(row));
        }
    }
}

bool prefersAmharic(const QString& nameMode) {
    return nameMode == QLatin1String("am") || nameMode == QLatin1String("both_am");
}

// A mode that is none of the three tested acts as "both_en", so an unknown value still gives a
// full name, the English one first with the Amharic in brackets.
QString readyItemName(const QString& am, const QString& en, const QString& nameMode) {
    if (nameMode == QLatin1String("am")) return am;
    if (nameMode == QLatin1String("en")) return en;
    if (nameMode == QLatin1String("both_am")) return am + QStringLiteral(" (") + en + u')';
    return en + QStringLiteral(" (") + am + u')';
}

QString readyItemName(const QJsonObject& item, const QString& nameMode) {
    return readyItemName(textOf(item, "name_am"), textOf(item, "name_en"), nameMode);
}

QString readyItemDescription(const QJsonObject& item, const QString& nameMode) {
    const QString am = textOf(item, "description_am");
    // An item without an Amharic description falls back to the general one instead of showing
    // nothing.
    if (prefersAmharic(nameMode) && !am.isEmpty()) return am;
    return textOf(item, "description");
}

QString readyVariantLabel(const QJsonObject& variant, const QString& nameMode) {
    return textOf(variant, prefersAmharic(nameMode) ? "am" : "en");
}

// Follows the app's language, not the name mode. readyEntries uses this same shortened label as
// the entry's category, so the two can differ in language from the item's name.
QString readyCategoryLabel(const QJsonObject& category, const QString& appLanguage) {
    return textOf(category, appLanguage == QLatin1String("am") ? "am" : "en")
        .left(kMaxCategoryLabel);
}

bool hasFastingCategory(const ReadyListState& state) {
    for (const QJsonObject& c : state.categories)
        if (flagOf(c, "fasting")) return true;
    return false;
}

// For a row with variants its own ticked field is ignored, and one ticked variant is enough.
bool isTicked(const ReadyRow& row) {
    if (row.variants.isEmpty()) return row.ticked;
    for (const ReadyVariantRow& v : row.variants)
        if (v.ticked) return true;
    return false;
}

// Counts the entries a row will produce, not the row itself: two ticked variants out of three give
// 2, matching what readyEntries appends when no price is bad.
int tickCount(const ReadyRow& row) {
    if (row.variants.isEmpty()) return row.ticked ? 1 : 0;
    int n = 0;
    for (const ReadyVariantRow& v : row.variants) n += v.ticked ? 1 : 0;
    return n;
}

int totalTickCount(const ReadyListState& state) {
    int n = 0;
    for (const ReadyRow& row : state.rows) n += tickCount(row);
    return n;
}

bool isSelectable(const ReadyRow& row) {
    return !flagOf(row.item, "have");
}

bool isVariantSelectable(const ReadyVariantRow& variant) {
    return !flagOf(variant.variant, "have");
}

bool rowMatches(const ReadyListState& state, const ReadyRow& row) {
    // value() returns an empty object for an index out of range, so such a row does not count as
    // fasting and cannot crash the filter.
    if (state.fastingOnly && !flagOf(state.categories.value(row.category), "fasting")) return false;
    return state.search.isEmpty() || row.searchText.contains(state.search.toLower());
}

// The item's own "have" flag blocks the variants too. Otherwise each variant is judged alone, and
// one already held keeps its tick state.
void setRowTick(ReadyRow& row, bool value) {
    if (!isSelectable(row)) return;
    if (row.variants.isEmpty()) {
        row.ticked = value;
        return;
    }
    for (ReadyVariantRow& v : row.variants)
        if (isVariantSelectable(v)) v.ticked = value;
}

// A negative category takes the rows of all categories. The result holds indexes into state.rows,
// so callers can change the rows through it, but only until the next reply replaces them.
QList<int> matchingRows(const ReadyListState& state, int category) {
    QList<int> out;
    for (int i = 0; i < state.rows.size(); ++i) {
        const ReadyRow& row = state.rows[i];
        if ((category < 0 || row.category == category) && rowMatches(state, row)) out << i;
    }
    return out;
}

// Rows already held are passed over. With no selectable row the answer is false, so an empty match
// is not mistaken for a fully ticked one. A row with one of its variants ticked counts as ticked.
bool allSelectableTicked(const ReadyListState& state, const QList<int>& rows) {
    bool any = false;
    for (int i : rows) {
        if (!isSelectable(state.rows[i])) continue;
        if (!isTicked(state.rows[i])) return false;
        any = true;
    }
    return any;
}

// Works as a toggle on the rows that match the current filter; ticks on rows hidden by it stay.
// Only the ticking branch opens the sections and advances the generation, while clearing leaves
// both untouched.
void tickAll(ReadyListState& state) {
    const QList<int> rows = matchingRows(state);
    if (allSelectableTicked(state, rows)) {
        for (int i : rows) setRowTick(state.rows[i], false);
        return;
    }
    for (int i : rows) setRowTick(state.rows[i], true);
    state.openAll = true;
    ++state.generation;
}

void tickCategory(ReadyListState& state, int category) {
    const QList<int> rows = matchingRows(state, category);
    // The value is settled before the loop changes any row, so the whole category moves the same
    // way: with one of two rows ticked, both end up ticked.
    const bool value = !allSelectableTicked(state, rows);
    for (int i : rows) setRowTick(state.rows[i], value);
}

// The first rule that applies wins: a set openAll, even false, overrides the search and the ticks.
// Ticks count only on matching rows, so one hidden by the fasting filter does not open its
// section.
bool sectionStartsOpen(const ReadyListState& state, int category) {
    if (state.openAll) return *state.openAll;
    if (!state.search.isEmpty()) return true;
    for (int i : matchingRows(state, category))
        if (isTicked(state.rows[i])) return true;
    return false;
}

ReadyEntries readyEntries(const ReadyListState& state, const QString& appLanguage) {
    ReadyEntries out;
    // Goes through all rows, not just the matching ones, so a tick made before the search changed
    // still yields its entry.
    for (const ReadyRow& row : state.rows) {
        if (!isTicked(row)) continue;
        const QString name = readyItemName(row.item, state.nameMode);
        const QString category =
            readyCategoryLabel(state.categories.value(row.category), appLanguage);
        const QString description = readyItemDescription(row.item, state.nameMode);
        if (row.variants.isEmpty()) {
            // The first bad price ends the run, with the entries gathered so far still in
            // services. A caller therefore has to look at badPriceName before using them.
            if (badPrice(row.priceText)) {
                out.badPriceName = name;
                return out;
            }
            out.services.append(entryFor(name, QString(row.priceText).remove(QLatin1Char(',')),
                                         intOf(row.item, "price_santim"), category, description));
            continue;
        }
        for (const ReadyVariantRow& v : row.variants) {
            if (!v.ticked) continue;
            const QString variantName =
                name + QLatin1Char(' ') + readyVariantLabel(v.variant, state.nameMode);
            if (badPrice(v.priceText)) {
                out.badPriceName = variantName;
                return out;
            }
            // The suggestion is the one fixed when the reply was applied, so the fallback to the
            // item's price is already in it.
            out.services.append(entryFor(variantName, QString(v.priceText).remove(QLatin1Char(',')),
                                         v.suggestedSantim, category, description));
        }
    }
    return out;
}

}  // namespace zamo
