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
#include "core/state/pending_sales.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/wait.h"
#include "till/sale/item_usage.h"

namespace zamo::test {

// A till of shop 5 with a cashier signed in against a scripted server, on a fresh device.
struct TillFixture {
    static constexpr qint64 kShop = 5;
    std::unique_ptr<SettingsSandbox> sandbox = freshDevice();
    std::unique_ptr<FakeServer> server = std::make_unique<FakeServer>();

    TillFixture() {
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        setAppLanguage("en");
        api().attemptTimeout = zamo::test::slow(std::chrono::milliseconds(2000));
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

}  // namespace zamo::test
