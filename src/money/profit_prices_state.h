#pragma once

#include <QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "core/state/message_bar_item.h"
#include "money/price_math.h"

namespace zamo {

// What Profit & prices holds and every server call it makes, without widgets: the three
// loads, the period, the Prices tab's search and filter, the export, and the writes of the
// sheets and dialogs. Each reply is applied only while the state lives; a profit reply for a
// period that is no longer chosen is dropped. Failures come out as `failed` (the page shows
// the message bar), other news as `message`.
class ProfitPricesState : public QObject {
    Q_OBJECT
public:
    explicit ProfitPricesState(QObject* parent = nullptr);

    // --- what is loaded (none until its first load succeeds)
    const std::optional<TaxPriceSettings>& settings() const { return settings_; }
    const std::optional<QList<QJsonObject>>& items() const { return items_; }
    const std::optional<QJsonObject>& alerts() const { return alerts_; }
    const std::optional<QJsonObject>& profit() const { return profit_; }
    const std::optional<QList<QJsonObject>>& purchases() const { return purchases_; }
    // A first load that failed, so the tab shows "Try again" instead of its spinner.
    bool itemsFailed() const { return itemsFailed_; }
    // Goes up with every load of the items.
    int itemsVersion() const { return itemsVersion_; }
    bool profitFailed() const { return profitFailed_; }
    bool purchasesFailed() const { return purchasesFailed_; }

    QString period() const { return period_; }
    QString search() const { return search_; }
    QString filter() const { return filter_; }
    // "csv" or "xlsx" while an export runs, else empty.
    QString exporting() const { return exporting_; }

    void setSearch(const QString& text);
    void setFilter(const QString& filter);
    // Clears the profit and loads the new period's.
    void setPeriod(const QString& key);

    QCoro::Task<> reload();  // the three loads at once
    QCoro::Task<> loadPriceItems();
    QCoro::Task<> loadProfit();
    QCoro::Task<> loadPurchases();

    // Writes; each reports its own failure through `failed` and answers whether it succeeded.
    QCoro::Task<bool> savePrice(QJsonValue itemId, QJsonObject body);
    QCoro::Task<bool> bulkReprice(QJsonObject body);
    // The saved purchase's reply, or none.
    QCoro::Task<std::optional<QJsonObject>> savePurchase(QJsonObject body);
    QCoro::Task<bool> deletePurchase(QJsonValue purchaseId);
    QCoro::Task<bool> saveSettings(QJsonObject body);
    QCoro::Task<> exportProfit(QString kind);

    // Today's date; tests give their own.
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }
    QDate today() const { return today_(); }

Q_SIGNALS:
    void changed();
    // The Prices tab's search or filter moved; nothing was loaded.
    void filterChanged();
    void failed(const QString& text);
    void message(const zamo::MessageBarItem& item);

private:
    // One write: its reply, or none after a failure, which `failed` told.
    QCoro::Task<std::optional<QJsonValue>> send(QString method, QString path, QJsonObject body);
    QCoro::Task<bool> sentThenReload(QCoro::Task<std::optional<QJsonValue>> sending);

    std::optional<TaxPriceSettings> settings_;
    std::optional<QList<QJsonObject>> items_;
    std::optional<QJsonObject> alerts_;
    std::optional<QJsonObject> profit_;
    std::optional<QList<QJsonObject>> purchases_;
    bool itemsFailed_ = false;
    int itemsVersion_ = 0;
    bool profitFailed_ = false;
    bool purchasesFailed_ = false;
    QString period_ = QStringLiteral("month");
    QString search_;
    QString filter_ = QStringLiteral("all");
    QString exporting_;
    int profitRequest_ = 0;  // numbers the profit loads, so only the latest one lands
    std::function<QDate()> today_ = [] { return QDate::currentDate(); };
};

}  // namespace zamo
