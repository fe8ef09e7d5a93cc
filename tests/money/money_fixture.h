/*
 * Signs an owner in against a scripted local server and builds the JSON bodies that server replies
 * with. Constructing MoneyFixture swaps process-wide state (secure store, URL opener, language and
 * the api() session), so two of them should not be alive at once. A test passes bodies made by
 * priceList() and profitReply() to answer(), opens a page or state that loads them, and then reads
 * back what was requested through sent() or what was opened through `opener`.
 */
#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <memory>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/secure_store.h"
#include "core/platform/url_opener.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/wait.h"

namespace zamo::test {

// The owner signed in on a fresh device against a scripted server that answers Profit &
// prices' three loads with `items`, `profit` and `purchases`.
struct MoneyFixture {
    // Declared first, so the sandbox exists before the server and the constructor body, and
    // outlives the server on destruction.
    std::unique_ptr<SettingsSandbox> sandbox = freshDevice();
    std::unique_ptr<FakeServer> server = std::make_unique<FakeServer>();
    // Borrowed: the platform takes ownership in the constructor, so this pointer is good only
    // while that opener stays installed.
    FakeUrlOpener* opener = nullptr;

    MoneyFixture() {
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        auto urls = std::make_unique<FakeUrlOpener>();
        opener = urls.get();
        platform::setUrlOpener(std::move(urls));
        setAppLanguage("en");
        api().attemptTimeout = zamo::test::slow(std::chrono::milliseconds(2000));
        api().setBaseUrl(server->baseUrl());
        api().connectTill(5, false);
        api().signInOnline({.token = QStringLiteral("t"), .role = QStringLiteral("owner")});
    }

    // Call this before anything loads. Without `purchases`, that load gets an empty array, which
    // is still an answer and not a failure.
    void answer(const QJsonObject& priceList, const QJsonObject& profit,
                const QJsonArray& purchases = {}) {
        server->on("GET", "/profit/items", FakeReply::json(200, priceList));
        server->on("GET", "/profit", FakeReply::json(200, profit));
        server->on("GET", "/purchases", FakeReply::json(200, purchases));
    }
    QList<RecordedRequest> sent(const QString& method, const QString& path) const {
        QList<RecordedRequest> out;
        for (const RecordedRequest& r : server->requests())
            if (r.method == method && r.path == path) out << r;
        return out;
    }
};

// A null `cost` means the cost is unknown and sets no_cost by itself; a cost of 0 does not. `more`
// is laid over the defaults last, so it can replace every key, no_cost included.
inline QJsonObject priceItem(qint64 id, const QString& name, const QJsonValue& cost, qint64 price,
                             const QString& mode = QStringLiteral("fixed"),
                             const QJsonObject& more = {}) {
    QJsonObject item{{"id", id},
                     {"name", name},
                     {"category", QJsonValue()},
                     {"cost_santim", cost},
                     {"price_santim", price},
                     {"price_mode", mode},
                     {"price_pct_bp", QJsonValue()},
                     {"profit_santim", QJsonValue()},
                     {"margin_pct", QJsonValue()},
                     {"no_cost", cost.isNull()},
                     {"below_cost", false},
                     {"low_margin", false}};
    for (auto it = more.begin(); it != more.end(); ++it) item.insert(it.key(), *it);
    return item;
}

inline QJsonObject priceList(const QJsonArray& items, const QJsonObject& settings = {},
                             const QJsonObject& alerts = {}) {
    return {{"settings", settings}, {"items", items}, {"alerts", alerts}};
}

// Nothing is recalculated when `more` replaces a figure. The default net of 150000 is the 194000
// gross less 40000 rent and 4000 fuel, so a caller that changes one of these has to pass the
// others too.
inline QJsonObject profitReply(const QJsonObject& more = {}) {
    QJsonObject p{{"net_profit_santim", 150000},
                  {"sales_count", 12},
                  {"items_sold", 15},
                  {"sales_santim", 300000},
                  {"vat_santim", 39130},
                  {"tot_santim", 6000},
                  {"sales_without_cost_santim", 0},
                  {"cost_of_items_santim", 100000},
                  {"gross_profit_santim", 194000},
                  {"gross_margin_pct", 64.7},
                  {"running_costs", QJsonObject{{"rent", 40000}, {"fuel", 4000}}},
                  {"commission_santim", 0},
                  {"alerts", QJsonObject{}},
                  {"items", QJsonArray{}}};
    for (auto it = more.begin(); it != more.end(); ++it) p.insert(it.key(), *it);
    return p;
}

}  // namespace zamo::test
