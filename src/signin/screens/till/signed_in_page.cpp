/*
 * Shows who is signed in on the till, with the shop's name from the settings cache and a line for
 * offline logins, and offers a way out. openSignedInHome is the entry after a login: it replaces
 * every page with the home shell when one is registered, else with this page. The labels are
 * filled once, in the constructor, from the sign-in state at that moment. The log-out button
 * starts logOutHere, which ends on the welcome page or, after an ApiError, hands the button back.
 */
#include "signin/screens/till/signed_in_page.h"

#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/shell/welcome_page.h"
#include "core/theme/theme_controller.h"
#include "core/ui/buttons.h"
#include "core/ui/initials_avatar.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"
#include "signin/till/till_connection.h"

namespace zamo {

namespace {

QString cachedShopName() {
    try {
        const auto cache = SettingsStore::shared().json(keys::shopCache);
        if (cache && cache->isObject()) {
            // Qt's JSON classes turn a missing or wrongly typed level into an empty object, so a
            // cache without a shop ends at the string test below.
            const QJsonValue name = cache->toObject().value("shop").toObject().value("name");
            if (name.isString()) return name.toString();
        }
    } catch (const std::exception&) {
    }
    return {};
}

}  // namespace

SignedInPage::SignedInPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("signedInPage"));
    setAutoFillBackground(true);
    const SignInState& s = api().signIn();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 48, 32, 32);
    outer->setSpacing(12);
    outer->addStretch(1);
    outer->addWidget(new InitialsAvatar(s.displayName, 40), 0, Qt::AlignHCenter);

    auto* name = new ThemeLabel(s.displayName, textColor);
    name->setObjectName(QStringLiteral("signedInName"));
    name->setTextStyle(26, 800);
    name->setAlignment(Qt::AlignCenter);
    outer->addWidget(name);

    const QString shop = cachedShopName();
    auto* where = new ThemeLabel(shop, mutedTextColor);
    where->setObjectName(QStringLiteral("signedInShop"));
    where->setTextStyle(16, 400);
    where->setAlignment(Qt::AlignCenter);
    where->setVisible(!shop.isEmpty());
    outer->addWidget(where);

    auto* offline = new ThemeLabel(
        zamo::tr(
            "Logged in without internet. The login is checked again when the internet is back."),
        mutedTextColor);
    offline->setObjectName(QStringLiteral("signedInOffline"));
    offline->setTextStyle(14, 400);
    offline->setWordWrap(true);
    offline->setAlignment(Qt::AlignCenter);
    offline->setVisible(s.offlineSignedIn);
    outer->addWidget(offline);

    outer->addSpacing(20);
    logOut_ = styledButton(QStringLiteral("logOut"), zamo::tr("Log out"), "secondary");
    logOut_->setMinimumWidth(220);
    outer->addWidget(logOut_, 0, Qt::AlignHCenter);
    outer->addStretch(2);
    connect(logOut_, &QPushButton::clicked, this, [this] { logOutHere(); });
}

QCoro::Task<> SignedInPage::logOutHere() {
    // The page may be destroyed while logOut is awaited, so self is tested on both paths before a
    // member is touched. The button is off meanwhile, which keeps a second click from starting
    // another log-out; success leaves it off, because the page is replaced.
    QPointer self(this);
    logOut_->setEnabled(false);
    try {
        co_await logOut();
    } catch (const ApiError& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
        logOut_->setEnabled(true);
        co_return;
    }
    if (!self) co_return;
    if (Navigator* nav = Navigator::of(this)) nav->replaceAll(new WelcomePage);
}

void openSignedInHome(QWidget* from) {
    Navigator* nav = Navigator::of(from);
    if (!nav) return;
    // homeShell is a factory that may be unset, so it is tested before it is called.
    if (screens().homeShell) {
        nav->replaceAll(screens().homeShell());
    } else {
        nav->replaceAll(new SignedInPage);
    }
}

}  // namespace zamo
