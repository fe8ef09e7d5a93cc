#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoroTimer>
#include <QFile>
#include <QJsonObject>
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

// An address on this machine that refuses every connection for as long as it lives: a port
// bound and never listened on. Holding the port keeps it from anyone else (no SO_REUSEADDR, so
// not even a server that sets it may bind it), where a port bound and let go again could be
// taken by a test running beside this one, which would then answer.
class RefusingAddress {
public:
    RefusingAddress() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            qFatal("no port to refuse connections on");
        url_ = QStringLiteral("http://127.0.0.1:%1").arg(ntohs(address.sin_port));
    }
    ~RefusingAddress() { ::close(fd_); }
    RefusingAddress(const RefusingAddress&) = delete;
    RefusingAddress& operator=(const RefusingAddress&) = delete;

    QString url() const { return url_; }

private:
    int fd_ = -1;
    QString url_;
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
        api().attemptTimeout = zamo::test::slow(std::chrono::milliseconds(2000));
        api().setBaseUrl(server->baseUrl());
        api().connectTill(kShop, false);
        setAppLanguage("en");
        deadUrl = refusing.url();
    }
    ~SigninFixture() {
        setBiometricPrompt(nullptr);
        setOfflineLoginClock({});
    }

    // Connections are refused at once: a till without internet.
    void goOffline() { api().setBaseUrl(deadUrl); }
    void goOnline() { api().setBaseUrl(server->baseUrl()); }

    // Everything the settings file holds, to show what never goes into it.
    QString settingsText() const { return QString::fromUtf8(sandbox->storedBytes()); }
    QString deviceKey() const {
        return secure->values.value(QString::fromLatin1(keys::secureOwnerDeviceKey));
    }

    std::unique_ptr<SettingsSandbox> sandbox;
    std::unique_ptr<FakeServer> server;
    MemorySecureStore* secure = nullptr;
    FakeBiometricPrompt* biometric = nullptr;
    RefusingAddress refusing;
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
