#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <memory>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/secure_store.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/slow.h"
#include "support/wait.h"
#include "till/panels_home.h"

namespace zamo::test {

// A till of shop 5 with the owner signed in against a scripted server, on a fresh device.
struct CustomersFixture {
    std::unique_ptr<SettingsSandbox> sandbox = freshDevice();
    std::unique_ptr<FakeServer> server = std::make_unique<FakeServer>();

    CustomersFixture() {
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        setAppLanguage("en");
        api().attemptTimeout = slow(std::chrono::milliseconds(2000));
        api().setBaseUrl(server->baseUrl());
        api().connectTill(5, false);
        api().signInOnline({.token = QStringLiteral("t"), .role = QStringLiteral("owner")});
    }
    QList<RecordedRequest> requestsTo(const QString& method, const QString& path) const {
        QList<RecordedRequest> out;
        for (const RecordedRequest& r : server->requests())
            if (r.method == method && r.path == path) out << r;
        return out;
    }
};

// The home shell as these screens see it, remembering the sales started from them.
class CustomersHome : public PanelsHome {
public:
    using PanelsHome::PanelsHome;
    QList<QJsonObject> salesStarted;
    void startSaleWith(const QJsonObject& prefill) override { salesStarted << prefill; }
};

inline QJsonObject customer(qint64 id, const QString& name, const QJsonValue& phone = QJsonValue(),
                            qint64 visits = 0, qint64 owes = 0) {
    return {{"id", id},
            {"name", name},
            {"phone", phone},
            {"visits", visits},
            {"balance_santim", owes},
            {"spent_santim", visits * 15000},
            {"days_away", QJsonValue()}};
}

inline void click(QWidget* w) {
    QVERIFY2(w, "nothing to click");
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The dialog of that class that is open now (dialogs open before their wait begins).
template <typename Dialog>
Dialog* openDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// The open dialog of that window title.
inline QDialog* dialogTitled(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->windowTitle() == title)
            return d;
    return nullptr;
}

}  // namespace zamo::test
