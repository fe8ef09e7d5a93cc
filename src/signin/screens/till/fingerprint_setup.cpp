/*
 * Offers the owner fingerprint login once, and sets it up when accepted. offerFingerprintLogin
 * runs after a login, drops out quietly when there is nothing to offer, and shows the dialog; on
 * acceptance it hands over to enableFingerprintLogin, which can also be called directly. That one
 * asks for a biometric check, fetches a key from the server and stores it on the device. Both are
 * coroutines that may outlive the screen they were given, so they watch it through a QPointer and
 * look at that before using it again.
 */
#include "signin/screens/till/fingerprint_setup.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/theme/theme_controller.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"
#include "signin/till/biometric_prompt.h"
#include "signin/till/owner_login.h"

namespace zamo {

FingerprintOfferDialog::FingerprintOfferDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fingerprintOffer"));
    setWindowTitle(zamo::tr("Use fingerprint next time?"));
    setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 18);
    layout->setSpacing(12);
    layout->addWidget(new IconView(QStringLiteral("fingerprint"), accentColor(), 56, 84,
                                   colorWithOpacity(accentColor(), 0.12)),
                      0, Qt::AlignHCenter);
    auto* title = new ThemeLabel(zamo::tr("Use fingerprint next time?"), textColor);
    title->setTextStyle(20, 800);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    layout->addWidget(title);
    // clang-format off
    const QString why = zamo::tr("Log in with your fingerprint or face instead of typing the password. Only for the owner, on this phone.");
    // clang-format on
    auto* text = new ThemeLabel(why, mutedTextColor);
    text->setTextStyle(15, 400);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);

    auto* buttons = new QHBoxLayout;
    auto* notNow = new QPushButton(zamo::tr("Not now"));
    notNow->setObjectName(QStringLiteral("fingerprintNotNow"));
    notNow->setProperty("kind", "text");
    notNow->setAutoDefault(false);
    auto* turnOn = new QPushButton(zamo::tr("Turn on"));
    turnOn->setObjectName(QStringLiteral("fingerprintTurnOn"));
    turnOn->setProperty("kind", "primary");
    // Enter accepts the offer. "Not now" has autoDefault off, so it does not take over as the
    // default button when it gets the focus.
    turnOn->setDefault(true);
    for (QPushButton* b : {notNow, turnOn}) {
        b->setAccessibleName(b->text());
        b->setCursor(Qt::PointingHandCursor);
    }
    buttons->addStretch();
    buttons->addWidget(notNow);
    buttons->addWidget(turnOn);
    layout->addLayout(buttons);
    connect(notNow, &QPushButton::clicked, this, &QDialog::reject);
    connect(turnOn, &QPushButton::clicked, this, &QDialog::accept);
}

// The stored flag is checked first because it needs no await; the two awaited checks follow. A
// device without usable biometrics leaves before the flag is written, so the offer can still come
// after a later login, once a fingerprint has been added.
QCoro::Task<> offerFingerprintLogin(QWidget* screen) {
    QPointer<QWidget> guard(screen);
    if (SettingsStore::shared().flagOr(keys::fingerprintAsked, false)) co_return;
    if (co_await hasDeviceKey()) co_return;
    if (!guard) co_return;
    if (!co_await biometricsAvailable()) co_return;
    if (!guard) co_return;
    // Written before the dialog opens, so any answer counts as asked, and so does a screen that
    // closes under the dialog. Accepting and then failing the set-up does not bring the offer back
    // either.
    SettingsStore::shared().setFlag(keys::fingerprintAsked, true);
    QPointer<FingerprintOfferDialog> dialog = new FingerprintOfferDialog(screen);
    const int answer = co_await openAndWait(dialog);
    // The dialog is a child of the screen. If the screen was destroyed during the wait the dialog
    // went with it and the pointer is null.
    if (dialog) dialog->deleteLater();
    if (!guard || answer != QDialog::Accepted) co_return;
    co_await enableFingerprintLogin(screen);
}

QCoro::Task<bool> enableFingerprintLogin(QWidget* screen) {
    QPointer<QWidget> guard(screen);
    if (!co_await biometricsAvailable()) {
        if (guard) {
            // clang-format off
            showErrorSnack(screen, zamo::tr("This phone has no fingerprint or face saved. Add one in the phone settings first."));
            // clang-format on
        }
        co_return false;
    }
    // The prompt comes before the key request, so a person who cancels it leaves no new key behind
    // on the server. Nothing further is shown here for a cancelled prompt.
    if (!co_await askBiometric(zamo::tr("Confirm to turn on fingerprint login"))) co_return false;
    QString key;
    bool kept = false;
    try {
        key = co_await requestDeviceKey();
        // An empty key is not written and leaves kept false, so it ends in the same message as a
        // failed write, but without the delete call below.
        if (!key.isEmpty()) kept = co_await writeDeviceKey(key);
    } catch (const std::exception& e) {
        // Shown here and never passed on: the owner is signed in whatever became of the key.
        if (guard) showErrorSnack(screen, failureText(e));
        co_return false;
    }
    if (!kept) {
        // A key the till cannot keep is of no use to anyone; the server need not hold it.
        if (!key.isEmpty()) {
            const QJsonObject body{{"key", key}};
            try {
                // Best effort: a failure here is swallowed, because the message the owner needs is
                // the one below about this phone.
                co_await api().apiPost(QStringLiteral("/auth/owner/device-key/delete"), body);
            } catch (...) {
            }
        }
        if (guard)
            showErrorSnack(screen, zamo::tr("Could not keep the fingerprint key on this phone."));
        co_return false;
    }
    if (guard)
        showMessageBar(screen,
                       zamo::tr("Fingerprint login is on. Next time, just touch the sensor."));
    // True depends on the stored key alone, even when the screen has closed and the message could
    // not be shown.
    co_return true;
}

}  // namespace zamo
