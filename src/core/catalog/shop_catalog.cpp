#include "core/catalog/shop_catalog.h"

#include "core/api/json_fields.h"

namespace zamo {

bool isActiveBarber(const QJsonObject& employee) {
    return employee.value(QLatin1String("role")) == QLatin1String("barber") &&
           isActiveRecord(employee);
}

bool isActiveRecord(const QJsonObject& record) {
    return record.value(QLatin1String("active")) == QJsonValue(true);
}

QList<QJsonObject> activeWorkers(const QList<QJsonObject>& staff) {
    QList<QJsonObject> out;
    for (const QJsonObject& e : staff)
        if (isActiveBarber(e)) out << e;
    return out;
}

QList<QJsonObject> activeServices(const QList<QJsonObject>& services) {
    QList<QJsonObject> out;
    out.reserve(services.size());
    for (const QJsonObject& s : services)
        if (isActiveRecord(s)) out << s;
    return out;
}

CatalogItem catalogItemOf(const QJsonObject& record) {
    return {intOf(record, QStringLiteral("id")), textOf(record, QStringLiteral("name")),
            textOf(record, QStringLiteral("category")).trimmed(),
            intOf(record, QStringLiteral("price_santim")), record};
}

StaffMember staffMemberOf(const QJsonObject& record) {
    return {intOf(record, QStringLiteral("id")), textOf(record, QStringLiteral("name")), record};
}

QList<CatalogItem> catalogItemsOf(const QList<QJsonObject>& records) {
    QList<CatalogItem> out;
    out.reserve(records.size());
    for (const QJsonObject& record : records) out << catalogItemOf(record);
    return out;
}

QList<StaffMember> staffMembersOf(const QList<QJsonObject>& records) {
    QList<StaffMember> out;
    out.reserve(records.size());
    for (const QJsonObject& record : records) out << staffMemberOf(record);
    return out;
}

void ShopCatalog::replace(const QList<QJsonObject>& staff, const QList<QJsonObject>& items) {
    QList<QJsonObject> staffRecords = activeWorkers(staff);
    QList<QJsonObject> itemRecords = activeServices(items);
    CatalogParts changes;
    if (itemRecords != itemRecords_) {
        changes |= CatalogPart::Items;
        itemRecords_ = std::move(itemRecords);
        items_ = catalogItemsOf(itemRecords_);
        QStringList categories;
        for (const CatalogItem& item : items_) {
            const QString& category = item.category;
            if (!category.isEmpty() && !categories.contains(category)) categories << category;
        }
        if (categories != categories_) {
            changes |= CatalogPart::Categories;
            categories_ = std::move(categories);
        }
    }
    if (staffRecords != staffRecords_) {
        changes |= CatalogPart::Staff;
        staffRecords_ = std::move(staffRecords);
        staff_ = staffMembersOf(staffRecords_);
    }
    if (changes) Q_EMIT changed(changes);
}

}  // namespace zamo
