#pragma once

#include <QCoroTimer>
#include <QFile>
#include <QJsonObject>
#include <QTcpServer>
#include <memory>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "signin/till/biometric_prompt.h"
#include "signin/till/offline_login.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"

namespace zamo::test {

// A biometric prompt whose answer the test chooses.
class FakeBiometricPrompt : public BiometricPrompt {
public:
    bool isAvailable = true;
    enum class Answer { pass, fail, platformError } answer = Answer::pass;
    QStringList reasons;
    int promptMs = 0;  // how long the owner takes to answer the prompt

    QCoro::Task<bool> available() override { co_return isAvailable; }
    QCoro::Task<bool> authenticate(QString reason) override {
        reasons << reason;
        const Answer given = answer;
        // Nothing of the fake is read after the wait: a test may have ended meanwhile.
        if (promptMs > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(promptMs));
        if (given == Answer::platformError) throw BiometricPlatformError("sensor busy");
        co_return given == Answer::pass;
    }
};

// One till, fresh for each test: its own settings file, session, secure store and biometric
// prompt, connected to shop 5 of a scripted server that can be made unreachable.
class SigninFixture {
public:
    static constexpr qint64 kShop = 5;

    SigninFixture() {
        sandbox = std::make_unique<SettingsSandbox>();
        SettingsStore::useFile(sandbox->settingsFile());
        ApiSession::resetInstance();
        auto memory = std::make_unique<MemorySecureStore>();
        secure = memory.get();
        platform::setSecureStore(std::move(memory));
        auto fake = std::make_unique<FakeBiometricPrompt>();
        biometric = fake.get();
        setBiometricPrompt(std::move(fake));
        server = std::make_unique<FakeServer>();
        api().attemptTimeout = std::chrono::milliseconds(2000);
        api().setBaseUrl(server->baseUrl());
        api().connectTill(kShop, false);
        setAppLanguage("en");
        // A port that nothing listens on: connections are refused at once.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        deadUrl = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    }
    ~SigninFixture() {
        setBiometricPrompt(nullptr);
        setOfflineLoginClock({});
    }

    void goOffline() { api().setBaseUrl(deadUrl); }
    void goOnline() { api().setBaseUrl(server->baseUrl()); }

    // Everything the settings file holds, to show what never goes into it.
    QString settingsText() const {
        return QString::fromUtf8(sandbox->storedBytes());
    }
    QString deviceKey() const {
        return secure->values.value(QString::fromLatin1(keys::secureOwnerDeviceKey));
    }

    std::unique_ptr<SettingsSandbox> sandbox;
    std::unique_ptr<FakeServer> server;
    MemorySecureStore* secure = nullptr;
    FakeBiometricPrompt* biometric = nullptr;
    QString deadUrl;
};

// Runs a task to its end and hands back the ApiError it threw, if any.
template <typename Task>
std::optional<ApiError> failureOf(Task&& task) {
    try {
        wait(std::forward<Task>(task));
    } catch (const ApiError& e) {
        return e;
    }
    return std::nullopt;
}

}  // namespace zamo::test
