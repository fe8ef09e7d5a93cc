#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace zamo {

// The ready-made list of a business type while the page is open: one row per item of every
// category, with what the owner ticked and typed.
struct ReadyVariantRow {
    QJsonObject variant;
    qint64 suggestedSantim = 0;  // the variant's own when at least 1, else the item's
    QString priceText;
    bool ticked = false;
};

struct ReadyRow {
    QJsonObject item;
    int category = 0;  // index into the list's categories
    QString priceText;
    QList<ReadyVariantRow> variants;
    bool ticked = false;  // only for an item without variants
    QString searchText;   // name_en, name_am and description, lower-cased once
};

struct ReadyListState {
    std::optional<QJsonObject> reply;  // none while loading
    std::optional<QString> businessType;
    QList<QJsonObject> categories;
    QList<ReadyRow> rows;
    QString search;  // trimmed
    bool fastingOnly = false;
    QString nameMode;  // "am", "en", "both_am" or "both_en"
    bool busy = false;
    std::optional<bool> openAll;
    int generation = 0;
};

ReadyListState readyListStateForLanguage(const QString& appLanguage);
// The path of the load: the shop's own type first, then the chosen one, percent-encoded.
QString readyListPath(const std::optional<QString>& businessType);
// A reply kept with fresh, unticked rows; the search, the filter, the names and the sections'
// setting stay.
void applyReadyReply(ReadyListState& state, const QJsonObject& reply);

bool prefersAmharic(const QString& nameMode);
QString readyItemName(const QJsonObject& item, const QString& nameMode);
QString readyItemName(const QString& am, const QString& en, const QString& nameMode);
QString readyItemDescription(const QJsonObject& item, const QString& nameMode);
QString readyVariantLabel(const QJsonObject& variant, const QString& nameMode);
// In the app's language, at most 40 characters: on screen and in the request alike.
QString readyCategoryLabel(const QJsonObject& category, const QString& appLanguage);
bool hasFastingCategory(const ReadyListState& state);

bool isTicked(const ReadyRow& row);
int tickCount(const ReadyRow& row);
int totalTickCount(const ReadyListState& state);
bool isSelectable(const ReadyRow& row);
bool isVariantSelectable(const ReadyVariantRow& variant);
bool rowMatches(const ReadyListState& state, const ReadyRow& row);
void setRowTick(ReadyRow& row, bool value);
// Whether the rows given (selectable ones among them) are all ticked; false with none.
bool allSelectableTicked(const ReadyListState& state, const QList<int>& rows);
// The matching rows of one category, or of all with category -1.
QList<int> matchingRows(const ReadyListState& state, int category = -1);
// "Tick all": unticks when every selectable matching row is ticked, else ticks them and opens
// every section afresh.
void tickAll(ReadyListState& state);
// "All"/"None" of one section; the sections stay as they are.
void tickCategory(ReadyListState& state, int category);
// Whether a section is open when it is made.
bool sectionStartsOpen(const ReadyListState& state, int category);

// The entries of POST /services/bulk, or the name of the first entry whose typed price is no
// price.
struct ReadyEntries {
    QJsonArray services;
    std::optional<QString> badPriceName;
};
ReadyEntries readyEntries(const ReadyListState& state, const QString& appLanguage);

}  // namespace zamo
