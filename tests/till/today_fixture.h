#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <memory>

#include "core/shell/screens.h"
#include "panels_home.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/settings_sandbox.h"
#include "till/screens/today/today_page.h"

namespace zamo::test {

// Today on a fresh device, signed in against a scripted server that has no expenses, on the
// evening of 1 March 2025; gone with it are the page, the slots the test filled and the clock.
struct TodayFixture {
    std::unique_ptr<SettingsSandbox> sandbox = freshDevice();
    std::unique_ptr<FakeServer> server = std::make_unique<FakeServer>();
    std::unique_ptr<PanelsHome> home = std::make_unique<PanelsHome>();
    std::unique_ptr<TodayPage> page;

    TodayFixture() {
        signInOwner(*server, std::chrono::milliseconds(1500));
        TodayPage::setClock([] { return QDateTime(QDate(2025, 3, 1), QTime(18, 0)); });
        server->on("GET", "/expenses", FakeReply::json(200, QJsonObject{{"items", QJsonArray{}}}));
    }
    ~TodayFixture() {
        page.reset();
        screens() = Screens{};
        TodayPage::setClock({});
    }

    // The page opened at `size`, once its first load has ended; none when it never did.
    TodayPage* open(QSize size) {
        page = std::make_unique<TodayPage>(*home);
        page->resize(size);
        page->show();
        QSignalSpy loaded(page.get(), &TodayPage::loaded);
        if (page->isLoading() && !loaded.wait(10000)) return nullptr;
        return page.get();
    }
};

}  // namespace zamo::test
