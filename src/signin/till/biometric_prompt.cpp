/*
 * Keeps one prompt for the whole process and asks it on behalf of the login.
 */
#include "signin/till/biometric_prompt.h"

namespace zamo {

namespace {

std::unique_ptr<BiometricPrompt>& promptSlot() {
    static std::unique_ptr<BiometricPrompt> prompt;
    return prompt;
}

}  // namespace

QCoro::Task<bool> UnavailableBiometricPrompt::available() {
    co_return false;
}

QCoro::Task<bool> UnavailableBiometricPrompt::authenticate(QString) {
    co_return false;
}

BiometricPrompt& biometricPrompt() {
    auto& slot = promptSlot();
    // Filled on first use, and again after a null prompt was set, so the reference is valid.
    if (!slot) slot = std::make_unique<UnavailableBiometricPrompt>();
    return *slot;
}

void setBiometricPrompt(std::unique_ptr<BiometricPrompt> prompt) {
    // This destroys the former prompt, so no call on it may still be running.
    promptSlot() = std::move(prompt);
}

QCoro::Task<bool> biometricsAvailable() {
    co_return co_await biometricPrompt().available();
}

QCoro::Task<bool> askBiometric(QString reason) {
    try {
        co_return co_await biometricPrompt().authenticate(reason);
    } catch (const BiometricPlatformError&) {
        co_return false;
    }
}

}  // namespace zamo
