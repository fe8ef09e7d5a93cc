/*
 * Keeps category edits locally until body() turns them into one request. Each row pairs the name
 * the server knows with the name shown, so move, rename and add work on the rows while removals
 * gather in a separate list.
 */
#include "items/category_edits.h"

#include <QJsonArray>

namespace zamo {

void CategoryEdits::load(const QStringList& names) {
    rows_.clear();
    deleted_.clear();
    // nextKey_ is not reset, so a key from an earlier load is never given to a new row.
    for (const QString& name : names) rows_.append({nextKey_++, name, name});
}

void CategoryEdits::move(int from, int to) {
    if (from < 0 || from >= rows_.size()) return;
    // Taking the row out shifts later places down by one: from 0 to 3 among three rows becomes 2,
    // the end.
    if (from < to) --to;
    to = std::clamp(to, 0, int(rows_.size()) - 1);
    rows_.move(from, to);
}

void CategoryEdits::rename(int row, const QString& name) {
    if (row < 0 || row >= rows_.size() || name.isEmpty()) return;
    rows_[row].shownName = name;
}

bool CategoryEdits::add(const QString& name) {
    if (name.isEmpty()) return false;
    for (const Row& row : std::as_const(rows_))
        if (row.shownName == name) return false;
    rows_.append({nextKey_++, name, name});
    return true;
}

void CategoryEdits::remove(int row) {
    if (row < 0 || row >= rows_.size()) return;
    deleted_.append(rows_.takeAt(row).serverName);
}

QJsonObject CategoryEdits::body() const {
    QJsonArray order;
    QJsonObject rename;
    for (const Row& row : rows_) {
        order.append(row.serverName);
        // Rows may share a server name, and an object holds one value per key, so the first
        // renamed row in order wins.
        if (row.shownName != row.serverName && !rename.contains(row.serverName))
            rename.insert(row.serverName, row.shownName);
    }
    return QJsonObject{
        {"order", order}, {"rename", rename}, {"delete", QJsonArray::fromStringList(deleted_)}};
}

}  // namespace zamo
