#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "core/api/catalog_routes.h"

namespace zamo {

// An item of the till, decoded once from its GET /services record, which it
// keeps for the screens that send it on.
struct CatalogItem {
    qint64 id = 0;
    QString name;
    QString category;
    qint64 priceSantim = 0;
    QJsonObject record;

    bool operator==(const CatalogItem& other) const { return record == other.record; }
};

// A person of the worker role, decoded once from the GET /employees record.
struct StaffMember {
    qint64 id = 0;
    QString name;
    QJsonObject record;

    bool operator==(const StaffMember& other) const { return record == other.record; }
};

// The workers: people with the worker role "barber" who are active.
bool isActiveBarber(const QJsonObject& employee);
// Offered items: only an explicit true counts.
bool isActiveRecord(const QJsonObject& record);

QList<QJsonObject> activeWorkers(const QList<QJsonObject>& staff);
QList<QJsonObject> activeServices(const QList<QJsonObject>& services);

CatalogItem catalogItemOf(const QJsonObject& record);
StaffMember staffMemberOf(const QJsonObject& record);
// Each record decoded, none left out, in the same order.
QList<CatalogItem> catalogItemsOf(const QList<QJsonObject>& records);
QList<StaffMember> staffMembersOf(const QList<QJsonObject>& records);

// The shell's copy of the shop's active items, their categories and the
// workers, in the server's order. Replacing it says which parts differ, so a
// screen redraws only when what it shows changed.
class ShopCatalog : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Takes the lists as the server sent them (inactive records included).
    void replace(const QList<QJsonObject>& staff, const QList<QJsonObject>& items);

    const QList<CatalogItem>& items() const { return items_; }
    const QList<StaffMember>& staff() const { return staff_; }
    // Names in the order of their first item; items without one are left out.
    const QStringList& categories() const { return categories_; }

    // The records themselves, for the screens that keep JSON at their edges.
    const QList<QJsonObject>& itemRecords() const { return itemRecords_; }
    const QList<QJsonObject>& staffRecords() const { return staffRecords_; }

Q_SIGNALS:
    void changed(zamo::CatalogParts parts);

private:
    QList<CatalogItem> items_;
    QList<StaffMember> staff_;
    QStringList categories_;
    QList<QJsonObject> itemRecords_;
    QList<QJsonObject> staffRecords_;
};

}  // namespace zamo
