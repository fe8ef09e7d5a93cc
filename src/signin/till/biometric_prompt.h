#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <stdexcept>

namespace zamo {

// A failure of the platform's fingerprint or face prompt itself (no sensor answer, the prompt
// could not open); the owner did not fail it, the platform did.
class BiometricPlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's fingerprint or face prompt, biometric only.
class BiometricPrompt {
public:
    virtual ~BiometricPrompt() = default;
    // Whether this device can show the prompt for the owner's login.
    virtual QCoro::Task<bool> available() = 0;
    // True when the owner passed the prompt; may throw BiometricPlatformError.
    virtual QCoro::Task<bool> authenticate(QString reason) = 0;
};

// This desktop build has no biometric prompt and says so: never available, never passed.
class UnavailableBiometricPrompt : public BiometricPrompt {
public:
    QCoro::Task<bool> available() override;
    QCoro::Task<bool> authenticate(QString reason) override;
};

// The prompt in use; the unavailable one unless a test put another in its place.
BiometricPrompt& biometricPrompt();
void setBiometricPrompt(std::unique_ptr<BiometricPrompt> prompt);

// Whether the device can show the prompt for this login.
QCoro::Task<bool> biometricsAvailable();
// True when the owner passed the prompt; a platform error counts as not passed.
QCoro::Task<bool> askBiometric(QString reason);

}  // namespace zamo
