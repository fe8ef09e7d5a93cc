#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/secure_store.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/shell/home/home_context.h"
#include "core/shell/home/pending_sales.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/wait.h"
#include "till/item_usage.h"

namespace zamo::test {

// A till of shop 5 with a cashier signed in against a scripted server, on a fresh device.
struct TillFixture {
    static constexpr qint64 kShop = 5;
    std::unique_ptr<SettingsSandbox> sandbox = freshDevice();
    std::unique_ptr<FakeServer> server = std::make_unique<FakeServer>();

    TillFixture() {
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        setAppLanguage("en");
        api().attemptTimeout = std::chrono::milliseconds(2000);
        api().setBaseUrl(server->baseUrl());
        api().connectTill(kShop, false);
        api().signInOnline({.token = QStringLiteral("t"), .role = QStringLiteral("cashier")});
        pendingSalesCount().set(0);
        forgetItemUsage();
    }
    // The client_ref of every POST /sales the server saw, in order.
    QStringList postedRefs() const {
        QStringList refs;
        for (const RecordedRequest& r : server->requests())
            if (r.method == "POST" && r.path == "/sales") refs << r.json()["client_ref"].toString();
        return refs;
    }
};

// The shell as the till's notices see it: what they post, and nothing else.
class FakeHome : public HomeContext {
public:
    QList<MessageBarItem> bars;
    HomeEvents eventsObject;
    InboxPoller poller{false};
    QJsonObject shopRecord;
    QList<QJsonObject> none;
    std::optional<QJsonObject> noStatus;

    QString shopName() const override { return {}; }
    const QJsonObject& shop() const override { return shopRecord; }
    const QList<QJsonObject>& workers() const override { return none; }
    const QList<QJsonObject>& services() const override { return none; }
    QCoro::Task<> loadShopData() override { co_return; }
    QString role() const override { return QStringLiteral("cashier"); }
    HomeEvents& events() override { return eventsObject; }
    InboxPoller& inbox() override { return poller; }
    int ordersBadge() const override { return 0; }
    const std::optional<QJsonObject>& supportStatus() const override { return noStatus; }
    PendingSalesCount& pendingSales() override { return pendingSalesCount(); }
    void startSaleWith(const QJsonObject&) override {}
    std::optional<QJsonObject> takeSalePrefill() override { return std::nullopt; }
    bool takeOpenScanner() override { return false; }
    void openSection(AppSection) override {}
    QCoro::Task<> openSectionPage(QString, QWidget*) override { co_return; }
    void postMessageBar(MessageBarItem item) override { bars << item; }
    QWidget* widget() override { return nullptr; }
    QStringList texts() const {
        QStringList out;
        for (const MessageBarItem& b : bars) out << b.text;
        return out;
    }
};

}  // namespace zamo::test
