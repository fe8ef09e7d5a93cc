#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace zamo {

// The store categories as the owner edits them before one save: rows told apart by a key of
// their own (a new category may take the server name of a row renamed away from it), the
// names deleted, and the body of PUT /store-categories.
class CategoryEdits {
public:
    struct Row {
        int key = 0;
        QString serverName;
        QString shownName;
    };

    void load(const QStringList& names);
    const QList<Row>& rows() const { return rows_; }
    const QStringList& deleted() const { return deleted_; }

    // Drags a row from place `from` to `to`, where `to` counts the places before the row is
    // taken out.
    void move(int from, int to);
    // An empty text changes nothing.
    void rename(int row, const QString& name);
    // False (and nothing added) for an empty name or one a row already shows exactly.
    bool add(const QString& name);
    void remove(int row);

    QJsonObject body() const;

private:
    QList<Row> rows_;
    QStringList deleted_;
    int nextKey_ = 1;
};

}  // namespace zamo
