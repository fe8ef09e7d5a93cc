#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QWidget>
#include <memory>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/secure_store.h"
#include "core/shell/navigator.h"
#include "core/ui/message_bar.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/wait.h"

namespace zamo::test {

// The shown one of the widgets of that name under root (a rebuilt list keeps the old one,
// hidden, for a moment).
template <class T>
T* shown(QWidget* root, const QString& name) {
    for (T* w : root->findChildren<T*>(name))
        if (w->isVisible()) return w;
    return nullptr;
}

// An owner signed in against a scripted server, with a window whose navigator hosts the
// pages under test over a first page of its own.
struct ItemsFixture {
    std::unique_ptr<SettingsSandbox> sandbox = freshDevice();
    std::unique_ptr<FakeServer> server = std::make_unique<FakeServer>();
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Navigator* nav = nullptr;

    ItemsFixture() {
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        setAppLanguage("en");
        signInOwner(*server, std::chrono::milliseconds(3000));
        MessageBarHost::setDefaultDuration(std::chrono::milliseconds(60000));
        Navigator::setTransitionsEnabled(false);
        window->resize(900, 900);
        nav = new Navigator(window.get());
        nav->setGeometry(window->rect());
        nav->push(new QWidget, QStringLiteral("first"));
        window->show();
    }
    ~ItemsFixture() { window.reset(); }

    // The text of the message bar over the window, or nothing.
    QString barText() const {
        MessageBarHost* host = MessageBarHost::existing(nav);
        return host && host->currentBar() ? host->currentBar()->text() : QString();
    }
    QList<RecordedRequest> requests(const QString& method, const QString& path) const {
        QList<RecordedRequest> out;
        for (const RecordedRequest& r : server->requests())
            if (r.method == method && r.path == path) out << r;
        return out;
    }
};

}  // namespace zamo::test
