#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "core/api/api_session.h"
#include "core/settings/settings_store.h"
#include "support/fake_server.h"
#include "support/settings_sandbox.h"

namespace zamo::test {

// A device as it comes: an empty settings file of its own and a fresh session. The sandbox
// holds the file, so keep it for as long as the test runs.
inline std::unique_ptr<SettingsSandbox> freshDevice() {
    auto sandbox = std::make_unique<SettingsSandbox>();
    SettingsStore::useFile(sandbox->settingsFile());
    ApiSession::resetInstance();
    return sandbox;
}

// A scene no login makes on its own (a support grant alone, a role without a token): the
// session's state as it is now, changed by `change`, set whole as start-up would.
inline void setSignIn(const std::function<void(SignInState&)>& change) {
    SignInState state = api().signIn();
    change(state);
    api().restoreStoredSignIn(std::move(state));
}

// The session of the owner of shop 1, signed in against `server`.
inline void signInOwner(const FakeServer& server, std::chrono::milliseconds attemptTimeout) {
    api().setBaseUrl(server.baseUrl());
    api().attemptTimeout = attemptTimeout;
    api().signInOnline(
        {.token = QStringLiteral("t"), .role = QStringLiteral("owner"), .shopId = 1});
}

}  // namespace zamo::test
