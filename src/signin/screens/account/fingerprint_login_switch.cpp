/*
 * Shows a settings row that stores or removes the owner's device key. A tap runs turn, which marks
 * the row busy, enables or revokes, and then calls refresh. Refresh asks the device again and
 * render draws the answer, so the toggle shows what is stored, not what was asked for.
 */
#include "signin/screens/account/fingerprint_login_switch.h"

#include <QPointer>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/ui/check_toggle.h"
#include "core/ui/message_bar.h"
#include "core/ui/setting_row.h"
#include "signin/screens/till/fingerprint_setup.h"
#include "signin/till/biometric_prompt.h"
#include "signin/till/owner_login.h"

namespace zamo {

FingerprintLoginSwitch::FingerprintLoginSwitch(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fingerprintSwitch"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    row_ = new SettingRow(QStringLiteral("rowFingerprint"), QStringLiteral("fingerprint"),
                          zamo::tr("Fingerprint login"),
                          zamo::tr("Owner logs in with fingerprint or face on this phone"));
    toggle_ = new CheckToggle;
    toggle_->setObjectName(QStringLiteral("fingerprintToggle"));
    toggle_->setAccessibleName(zamo::tr("Fingerprint login"));
    // The row is the control; the box only shows its state.
    toggle_->setAttribute(Qt::WA_TransparentForMouseEvents);
    toggle_->setFocusPolicy(Qt::NoFocus);
    row_->setTrailing(toggle_);
    // The wanted state is the opposite of the stored one, not of what the box shows.
    row_->setOnTap([this] { turn(!isOn()); });
    box->addWidget(row_);
    // Nothing is known yet, so this first render hides the row until refresh has its answers.
    render();
    refresh();
}

bool FingerprintLoginSwitch::isOn() const {
    return keyStored_.value_or(false);
}

void FingerprintLoginSwitch::render() {
    // A stored key shows the row even without biometrics; no key shows it only with them; an
    // unanswered question hides it.
    const bool shown = keyStored_ && (*keyStored_ || biometrics_);
    row_->setVisible(shown);
    setVisible(shown);
    toggle_->setChecked(isOn());
    row_->setAccessibleDescription(
        zamo::joinList({isOn() ? zamo::tr("On") : zamo::tr("Off"), row_->subtitle()}));
    row_->setEnabled(!busy_);
}

QCoro::Task<> FingerprintLoginSwitch::refresh() {
    // The widget can be deleted while either question is pending, so the answers wait in locals
    // until self is checked.
    QPointer self(this);
    const bool stored = co_await hasDeviceKey();
    const bool available = co_await biometricsAvailable();
    if (!self) co_return;
    keyStored_ = stored;
    biometrics_ = available;
    render();
}

QCoro::Task<> FingerprintLoginSwitch::turn(bool on) {
    if (busy_) co_return;
    QPointer self(this);
    if (on) {
        if (api().signIn().offlineSignedIn) {
            showMessageBar(this, zamo::tr("Connect to the internet to turn this on."));
            // The busy flag is not raised yet, so leaving here needs no clean-up.
            render();
            co_return;
        }
        busy_ = true;
        render();
        co_await enableFingerprintLogin(this);
    } else {
        busy_ = true;
        render();
        // Off the device whatever the server answers; a failed revoke says nothing.
        co_await revokeDeviceKey();
    }
    if (!self) co_return;
    // Cleared before refresh, because the render inside refresh is what enables the row again.
    busy_ = false;
    co_await refresh();
}

}  // namespace zamo
