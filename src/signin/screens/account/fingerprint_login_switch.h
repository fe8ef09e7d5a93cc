#pragma once

#include <QCoroTask>
#include <QWidget>
#include <optional>

namespace zamo {

class SettingRow;
class CheckToggle;

// "Fingerprint login" in the settings: on exactly while the owner's device key is kept here.
// Without a biometric prompt (this desktop build) it shows only while a key from earlier is
// kept, so it can be turned off; otherwise it takes no room at all.
class FingerprintLoginSwitch : public QWidget {
    Q_OBJECT
public:
    explicit FingerprintLoginSwitch(QWidget* parent = nullptr);
    std::optional<bool> keyStored() const { return keyStored_; }
    bool isOn() const;
    QCoro::Task<> refresh();
    QCoro::Task<> turn(bool on);

private:
    void render();

    std::optional<bool> keyStored_;
    bool biometrics_ = false;
    bool busy_ = false;
    SettingRow* row_;
    CheckToggle* toggle_;
};

}  // namespace zamo
