#pragma once

#include <QCoroTask>
#include <QDialog>

class QWidget;

namespace zamo {

// "Use fingerprint next time?": Turn on (accepted) or Not now.
class FingerprintOfferDialog : public QDialog {
    Q_OBJECT
public:
    explicit FingerprintOfferDialog(QWidget* parent = nullptr);
};

// After an online password login of the owner: once per device, and only where a biometric
// prompt exists and no key is stored, offers to turn fingerprint login on.
QCoro::Task<> offerFingerprintLogin(QWidget* screen);
// The prompt, a new device key from the server, kept in the secure store; true on success.
// Tells the person what went wrong on the screen, when it is still shown.
QCoro::Task<bool> enableFingerprintLogin(QWidget* screen);

}  // namespace zamo
