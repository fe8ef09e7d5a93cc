/*
 * Talks to the server for the profit page and keeps the last good replies, announcing new state
 * through signals. Each load sends its request, suspends, and on resuming checks that the object
 * still exists before it touches a member. Writes go through send, which turns a failure into a
 * signal and an empty result. Deleting a purchase and saving settings then repeat the three loads,
 * a bulk reprice repeats only the items, and the other writes load nothing.
 */
#include "money/profit_prices_state.h"

#include <QPointer>
#include <QUrl>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/api/record_path.h"
#include "core/i18n/translate.h"
#include "core/platform/url_opener.h"
#include "money/profit_prices.h"

namespace zamo {
namespace {

MessageBarItem plainMessage(const QString& text) {
    MessageBarItem item;
    item.text = text;
    return item;
}

}  // namespace

ProfitPricesState::ProfitPricesState(QObject* parent) : QObject(parent) {}

void ProfitPricesState::setSearch(const QString& text) {
    if (search_ == text) return;
    search_ = text;
    Q_EMIT filterChanged();
}

void ProfitPricesState::setFilter(const QString& filter) {
    if (filter_ == filter) return;
    filter_ = filter;
    Q_EMIT filterChanged();
}

void ProfitPricesState::setPeriod(const QString& key) {
    if (period_ == key) return;
    period_ = key;
    // Emptied before the new load, so the old period's figures do not stand under the new key, and
    // so a failure of that load counts as a first one and sets profitFailed_.
    profit_.reset();
    Q_EMIT changed();
    loadProfit();
}

QCoro::Task<> ProfitPricesState::reload() {
    // Tasks start at once, so the three requests are out together.
    QCoro::Task<> items = loadPriceItems();
    QCoro::Task<> profit = loadProfit();
    QCoro::Task<> purchases = loadPurchases();
    // No member is touched after an await here, so this needs no QPointer; each load guards itself
    // and catches its own errors.
    co_await items;
    co_await profit;
    co_await purchases;
}

QCoro::Task<> ProfitPricesState::loadPriceItems() {
    // A QPointer becomes null when its QObject is destroyed. The coroutine can resume after that,
    // so the pointer is tested after the await, before a member or signal is used.
    QPointer self(this);
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/profit/items"));
        if (!self) co_return;
        const QJsonObject o = reply.toObject();
        const std::optional<TaxPriceSettings> settings =
            readTaxPriceSettings(o.value("settings").toObject());
        // Thrown before anything is stored, so a reply with unreadable settings replaces neither
        // the items nor the alerts.
        if (!settings) throw DecodeError("the price list's settings are not whole numbers");
        settings_ = settings;
        items_ = objectsOf(o.value("items"));
        ++itemsVersion_;
        alerts_ = o.value("alerts").toObject();
        itemsFailed_ = false;
        Q_EMIT changed();
    } catch (const std::exception& e) {
        if (!self) co_return;
        itemsFailed_ = !items_.has_value();
        Q_EMIT failed(failureText(e));
        Q_EMIT changed();
    }
}

QCoro::Task<> ProfitPricesState::loadProfit() {
    QPointer self(this);
    // Taken before the request goes out. If the month's load is number 1 and a change to the year
    // starts number 2, reply 1 finds profitRequest_ at 2 and is dropped even when it arrives last;
    // its failure is dropped the same way.
    const int request = ++profitRequest_;
    // No structured binding: GCC 12 cannot keep one across a suspension.
    const std::pair<QDate, QDate> range = profitPeriodRange(period_, today());
    try {
        const QJsonValue reply =
            co_await api().apiGet(QStringLiteral("/profit?start=%1&end=%2")
                                      .arg(isoDay(range.first), isoDay(range.second)));
        // A reply for a period chosen before this one is dropped.
        if (!self || request != profitRequest_) co_return;
        profit_ = reply.toObject();
        profitFailed_ = false;
        Q_EMIT changed();
    } catch (const std::exception& e) {
        if (!self || request != profitRequest_) co_return;
        profitFailed_ = !profit_.has_value();
        Q_EMIT failed(failureText(e));
        Q_EMIT changed();
    }
}

QCoro::Task<> ProfitPricesState::loadPurchases() {
    QPointer self(this);
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/purchases?start=") +
                                                       isoDay(purchasesWindowStart(today())));
        if (!self) co_return;
        purchases_ = objectsOf(reply);
        purchasesFailed_ = false;
        Q_EMIT changed();
    } catch (const std::exception&) {
        // A failed purchases load says nothing: the tab keeps what it had, or offers to try
        // again when it had nothing.
        if (!self || purchases_) co_return;
        purchasesFailed_ = true;
        Q_EMIT changed();
    }
}

// The arguments are taken by value so that they live in the coroutine's frame across the await,
// where a reference to a caller's temporary could dangle. A method other than PATCH and DELETE
// goes out as POST, and DELETE ignores the body.
QCoro::Task<std::optional<QJsonValue>> ProfitPricesState::send(QString method, QString path,
                                                               QJsonObject body) {
    QPointer self(this);
    try {
        QJsonValue reply;
        if (method == QLatin1String("PATCH"))
            reply = co_await api().apiPatch(path, body);
        else if (method == QLatin1String("DELETE"))
            reply = co_await api().apiDelete(path);
        else
            reply = co_await api().apiPost(path, body);
        if (!self) co_return std::nullopt;
        co_return reply;
    } catch (const std::exception& e) {
        if (self) Q_EMIT failed(failureText(e));
    }
    co_return std::nullopt;
}

QCoro::Task<bool> ProfitPricesState::savePrice(QJsonValue itemId, QJsonObject body) {
    const std::optional<QString> path = recordPath(QStringLiteral("/profit/items"), itemId);
    if (!path) {
        Q_EMIT failed(zamo::tr("This item cannot be saved. Refresh and try again."));
        co_return false;
    }
    const std::optional<QJsonValue> reply = co_await send(QStringLiteral("PATCH"), *path, body);
    // Success means that a reply came, whatever it holds, so a JSON null still counts as saved.
    // items_ keeps the old price until loadPriceItems runs.
    co_return reply.has_value();
}

QCoro::Task<bool> ProfitPricesState::bulkReprice(QJsonObject body) {
    QPointer self(this);
    const std::optional<QJsonValue> reply =
        co_await send(QStringLiteral("POST"), QStringLiteral("/profit/items/bulk"), body);
    if (!self || !reply) co_return false;
    Q_EMIT message(plainMessage(bulkRepriceResultText(reply->toObject())));
    // Awaited, so the caller resumes after the list is refreshed. If this load fails it reports
    // that itself, and the answer stays true because the write went through.
    co_await loadPriceItems();
    co_return true;
}

QCoro::Task<std::optional<QJsonObject>> ProfitPricesState::savePurchase(QJsonObject body) {
    const std::optional<QJsonValue> reply =
        co_await send(QStringLiteral("POST"), QStringLiteral("/purchases"), body);
    if (!reply) co_return std::nullopt;
    co_return reply->toObject();
}

QCoro::Task<bool> ProfitPricesState::deletePurchase(QJsonValue purchaseId) {
    const std::optional<QString> path = recordPath(QStringLiteral("/purchases"), purchaseId);
    if (!path) {
        Q_EMIT failed(zamo::tr("This purchase cannot be deleted. Refresh and try again."));
        co_return false;
    }
    co_return co_await sentThenReload(send(QStringLiteral("DELETE"), *path, {}));
}

QCoro::Task<bool> ProfitPricesState::saveSettings(QJsonObject body) {
    return sentThenReload(send(QStringLiteral("PATCH"), QStringLiteral("/profit/settings"), body));
}

// QCoro tasks start at once, so the write is already under way when its task is passed in; this
// only waits for it. True means the write succeeded, even when the reload after it fails.
QCoro::Task<bool> ProfitPricesState::sentThenReload(
    QCoro::Task<std::optional<QJsonValue>> sending) {
    QPointer self(this);
    const std::optional<QJsonValue> reply = co_await std::move(sending);
    if (!reply) co_return false;
    if (self) co_await reload();
    co_return true;
}

QCoro::Task<> ProfitPricesState::exportProfit(QString kind) {
    // exporting_ doubles as a lock: while it holds a kind, a second export returns at once without
    // a signal.
    if (!exporting_.isEmpty()) co_return;
    QPointer self(this);
    exporting_ = kind;
    Q_EMIT changed();
    // No structured binding: GCC 12 cannot keep one across a suspension.
    const std::pair<QDate, QDate> range = profitPeriodRange(period_, today());
    QJsonObject body;
    body.insert(QStringLiteral("start"), isoDay(range.first));
    body.insert(QStringLiteral("end"), isoDay(range.second));
    body.insert(QStringLiteral("kind"), kind);
    body.insert(QStringLiteral("lang"), isAmharic() ? QStringLiteral("am") : QStringLiteral("en"));
    try {
        const QJsonValue reply = co_await api().apiPost(QStringLiteral("/profit/link"), body);
        if (!self) co_return;
        const std::optional<QString> path = exportPath(reply.toObject());
        const bool opened = path && openExternalUrl(QUrl(api().absoluteUrl(*path)));
        if (opened)
            Q_EMIT message(
                plainMessage(zamo::tr("Downloading… the file will be in your Downloads folder.")));
        else
            Q_EMIT failed(zamo::tr("Could not open the browser to download the file"));
    } catch (const std::exception& e) {
        if (!self) co_return;
        Q_EMIT failed(failureText(e));
    }
    // Reached after success and failure alike; left set, it would turn away every later export.
    exporting_.clear();
    Q_EMIT changed();
}

}  // namespace zamo
