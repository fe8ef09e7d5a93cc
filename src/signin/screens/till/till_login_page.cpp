/*
 * Runs the login page of a till: cashiers enter by PIN, the owner by password or fingerprint, and
 * the menu can reload, turn the fingerprint off or disconnect the till. The page is drawn from its
 * state by render, so a flow changes members first and then renders. busy_ is the shared lock:
 * while it is set the body is a spinner, the menu is off and the login flows return at once. The
 * flows are coroutines that test a QPointer after waiting, since the page may go meanwhile.
 * Successful logins end in openSignedInHome.
 */
#include "signin/screens/till/till_login_page.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/greeting.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/shell/navigator.h"
#include "core/shell/operator_entrance.h"
#include "core/shell/welcome_page.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/gradient_header.h"
#include "core/ui/icons.h"
#include "core/ui/language_switch_button.h"
#include "core/ui/logo_mark.h"
#include "core/ui/message_bar.h"
#include "core/ui/notice_box.h"
#include "core/ui/person_avatar.h"
#include "core/ui/shared_element.h"
#include "core/ui/theme_label.h"
#include "signin/screens/till/fingerprint_setup.h"
#include "signin/screens/till/forgot_password_page.h"
#include "signin/screens/till/new_password_dialog.h"
#include "signin/screens/till/owner_login_dialog.h"
#include "signin/screens/till/pin_pad_sheet.h"
#include "signin/screens/till/signed_in_page.h"
#include "signin/till/owner_login.h"
#include "signin/till/staff_login.h"
#include "signin/till/till_connection.h"

namespace zamo {

namespace {

constexpr int kSidePadding = 20;
constexpr int kTileGap = 12;

// The text a PIN pad shows back: nothing after a login, else the reason it failed.
QCoro::Task<std::optional<QString>> checkPin(qint64 id, QString name, QString pin) {
    // A thrown failure becomes the returned text, so a refused PIN is an ordinary answer that the
    // pad can show. The id, name and PIN are taken by value because the coroutine can outlive the
    // call that started it.
    try {
        co_await staffPinLogin(id, name, pin);
    } catch (const std::exception& e) {
        co_return failureText(e);
    }
    co_return std::nullopt;
}

// A failure that is no answer of the server (a reply it could not read), shown all the same.
ApiError notFromTheServer(const std::exception& e) {
    return ApiError(failureText(e), -1);
}

// Awaits `task`; what it threw comes back as the ApiError a snack shows.
QCoro::Task<std::optional<ApiError>> failureOf(QCoro::Task<> task) {
    std::optional<ApiError> failure;
    try {
        // The task has already started when it arrives here, as QCoro tasks run eagerly, but what
        // it throws is kept and comes out at this await. An ApiError is handed on unchanged, so
        // that ownerFingerprintLogin can still read its status; other exceptions are wrapped.
        co_await task;
    } catch (const ApiError& e) {
        failure = e;
    } catch (const std::exception& e) {
        failure = notFromTheServer(e);
    }
    co_return failure;
}

// Every owner login on the page goes on alike: a temporary password is replaced first (with
// `password`, when it is known, used unseen), the fingerprint is offered where asked, then the
// home shell opens. Ends quietly once the page is gone.
QCoro::Task<> continueOwnerLogin(QWidget* page, QCoro::Task<> login, QString password = {},
                                 QString phone = {}, bool offerFingerprint = false) {
    // page is a plain pointer, so self is tested after each await before it is used again. An
    // exception from the login or a later step leaves the coroutine at that point and the home
    // does not open; both callers wrap it in failureOf to turn that into a message.
    QPointer self(page);
    co_await login;
    if (!self) co_return;
    if (api().signIn().mustChangePassword) co_await askNewPassword(page, password, phone);
    if (!self) co_return;
    // A login made offline gets no fingerprint offer, even where the caller asked for one. The
    // password login asks; the fingerprint login leaves the default of false.
    if (offerFingerprint && !api().signIn().offlineSignedIn) co_await offerFingerprintLogin(page);
    if (!self) co_return;
    openSignedInHome(page);
}

// A missing or mistyped level of the cache gives back the fallback. loadTillLogin passes the name
// it already holds, so an unreadable cache keeps that name instead of blanking it.
QString cachedShopName(const QString& fallback) {
    try {
        const auto cache = SettingsStore::shared().json(keys::shopCache);
        if (!cache || !cache->isObject()) return fallback;
        const QJsonValue shop = cache->toObject().value(QStringLiteral("shop"));
        if (!shop.isObject()) return fallback;
        const QJsonValue name = shop.toObject().value(QStringLiteral("name"));
        return name.isString() ? name.toString() : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

}  // namespace

TillLoginPage::TillLoginPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tillLoginPage"));
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The header must exist before the first render, which writes into the shop label and the menu
    // made by buildHeader; scroll_ has to be in place for the same reason.
    outer->addWidget(buildHeader());

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("tillLoginScroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll_, 1);

    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    connect(refresh, &QShortcut::activated, this, [this] {
        if (!busy_) loadTillLogin();
    });

    render();
    // Once the page stands in its navigator, so what the load opens has a place to go.
    QTimer::singleShot(0, this, [this] { loadTillLogin(); });
}

QWidget* TillLoginPage::buildHeader() {
    auto* header = new GradientHeader;
    header->setObjectName(QStringLiteral("tillLoginHeader"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(kSidePadding, 14, kSidePadding, 26);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(new LanguageSwitchButton);
    menuButton_ = new QToolButton;
    menuButton_->setObjectName(QStringLiteral("tillMenu"));
    menuButton_->setIcon(icon(QStringLiteral("more_vert"), Qt::white, 24));
    menuButton_->setIconSize(QSize(24, 24));
    menuButton_->setToolTip(zamo::tr("Menu"));
    menuButton_->setAccessibleName(zamo::tr("Menu"));
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    menuButton_->setCursor(Qt::PointingHandCursor);
    menu_ = new QMenu(menuButton_);
    menu_->setObjectName(QStringLiteral("tillMenuList"));
    menuButton_->setMenu(menu_);
    exposeMenuButton(menuButton_);
    top->addWidget(menuButton_);
    column->addLayout(top);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(new OperatorEntrance(new LogoMark(56, true)), 0, Qt::AlignVCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    greeting_ = new QLabel(greetingForHour());
    greeting_->setObjectName(QStringLiteral("tillGreeting"));
    shopLabel_ = new QLabel;
    shopLabel_->setObjectName(QStringLiteral("tillShopName"));
    shopLabel_->setWordWrap(true);
    // At most two lines of the name, in the font the app's style sheet gives it.
    shopLabel_->ensurePolished();
    shopLabel_->setMaximumHeight(QFontMetrics(shopLabel_->font()).lineSpacing() * 2 + 40);
    words->addWidget(greeting_);
    words->addWidget(shopLabel_);
    row->addLayout(words, 1);
    column->addLayout(row);
    return header;
}

void TillLoginPage::rebuildMenu() {
    // clear also deletes the actions the menu owns, along with their connections, so repeated
    // renders do not pile up entries. The menu then gets two entries without a device key and four
    // with one.
    menu_->clear();
    auto add = [this](const char* name, const QString& text, auto action) {
        QAction* a = menu_->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, action);
    };
    add("menuRefresh", zamo::tr("Refresh"), [this] {
        if (!busy_) loadTillLogin();
    });
    // "How to use Zamo" joins here once the help guide can be opened from sign-in.
    if (hasDeviceKey_) {
        add("menuOwnerPassword", zamo::tr("Owner login with password"),
            [this] { ownerPasswordLogin(); });
        add("menuTurnOffFingerprint", zamo::tr("Turn off fingerprint login"),
            [this] { turnOffFingerprint(); });
    }
    add("menuDisconnect", zamo::tr("Disconnect this till"), [this] { disconnectTill(); });
}

QWidget* TillLoginPage::buildOwnerCard() {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    // The icon and the line under the title are fixed when the card is built, while the tap reads
    // hasDeviceKey_ at its own moment. They agree as long as a change of hasDeviceKey_ is followed
    // by a render.
    const QString icon = hasDeviceKey_ ? QStringLiteral("fingerprint") : QStringLiteral("admin");
    auto* glyph = new IconView(icon, accentColor(), 26, 46, colorWithOpacity(accentColor(), 0.12));
    glyph->setObjectName(QStringLiteral("ownerCardIcon-") + icon);
    row->addWidget(glyph);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(
        themeLabel(QStringLiteral("ownerCardTitle"), zamo::tr("Owner login"), textColor, 17, 700));
    words->addWidget(themeLabel(
        QStringLiteral("ownerCardLine"),
        hasDeviceKey_ ? zamo::tr("Touch the fingerprint sensor") : zamo::tr("Phone and password"),
        mutedTextColor, 14, 400));
    row->addLayout(words, 1);
    row->addWidget(new IconView(QStringLiteral("chevron_right"), mutedTextColor(), 22));

    auto* card = new AppCard(content);
    card->setObjectName(QStringLiteral("ownerCard"));
    card->setAccessibleName(zamo::tr("Owner login"));
    card->setOnTap([this] {
        if (hasDeviceKey_) {
            ownerFingerprintLogin();
        } else {
            ownerPasswordLogin();
        }
    });
    return card;
}

int TillLoginPage::gridWidth() const {
    // Measured on the viewport and not on the grid, because render calls layoutGrid before the
    // body is placed in the scroll area. A viewport 400 wide leaves 400 - 2 * 20 = 360; a very
    // narrow one gives 0, not a negative width.
    return std::max(0, scroll_->viewport()->width() - 2 * kSidePadding);
}

void TillLoginPage::render() {
    shopLabel_->setText(shopName_.isEmpty() ? QStringLiteral("My Zamo · ዛሞ ሲሰላ") : shopName_);
    rebuildMenu();
    // While a load, a login or the disconnection runs, nothing of the menu may start another.
    menuButton_->setEnabled(!busy_);

    // The body is built afresh from the state: it is small, and nothing in it keeps state.
    if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
    // The old grid goes with the old body, whose deletion waits for the event loop because render
    // may be running inside a tap on one of its widgets. Clearing the pointer makes layoutGrid do
    // nothing while the spinner is up, when a resize may still ask for it.
    grid_ = nullptr;
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("tillLoginBody"));
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(kSidePadding, 18, kSidePadding, 24);
    column->setSpacing(12);

    // Nothing tappable is put in the body while busy, so a flow that sets busy_ must clear it and
    // render again to give the page back, unless another page replaces this one.
    if (busy_) {
        column->addStretch();
        column->addWidget(new BusySpinner(40), 0, Qt::AlignHCenter);
        column->addStretch();
        scroll_->setWidget(body_);
        return;
    }

    if (api().signIn().loginListOffline) {
        // clang-format off
        const QString offline = zamo::tr("No internet. You can still log in with your PIN and sell; sales are sent when the internet is back.");
        // clang-format on
        column->addWidget(noticeBox(
            QStringLiteral("offlineBanner"), QStringLiteral("cloud_off"),
            themeLabel(QStringLiteral("offlineBannerText"), offline, textColor, 14, 400)));
    }

    if (error_) {
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("loadError"));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        auto* text = new QLabel(*error_);
        text->setObjectName(QStringLiteral("loadErrorText"));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        auto* retry = styledButton(QStringLiteral("tryAgain"), zamo::tr("Try again"), "secondary");
        connect(retry, &QPushButton::clicked, this, [this] { loadTillLogin(); });
        row->addWidget(retry);
        column->addWidget(box);
    }

    column->addWidget(themeLabel(QStringLiteral("tillTitle"), zamo::tr("Who is on the till?"),
                                 textColor, 24, 800));
    column->addWidget(themeLabel(QStringLiteral("tillSubtitle"),
                                 zamo::tr("Tap your photo and type your PIN."), mutedTextColor, 15,
                                 400));

    // An empty list after a failed load says nothing about the shop, so the hint is held back
    // while there is an error. Tiles from an earlier load stay below the error box, because a
    // failure does not clear cashiers_.
    if (!error_ && cashiers_.isEmpty()) {
        column->addWidget(themeLabel(
            QStringLiteral("noCashiers"),
            zamo::tr("No cashiers yet. The owner adds them; until then, use Owner login."),
            mutedTextColor, 15, 400));
    }
    grid_ = new QWidget;
    grid_->setObjectName(QStringLiteral("cashierGrid"));
    auto* gridLayout = new QGridLayout(grid_);
    gridLayout->setContentsMargins(0, 4, 0, 4);
    gridLayout->setHorizontalSpacing(kTileGap);
    gridLayout->setVerticalSpacing(kTileGap);
    column->addWidget(grid_);
    layoutGrid();

    column->addSpacing(4);
    column->addWidget(buildOwnerCard());
    auto* forgot = themeLabel(QStringLiteral("forgotPin"),
                              zamo::tr("Forgot your PIN? Ask the owner for a new one."),
                              mutedTextColor, 13, 400);
    forgot->setAlignment(Qt::AlignCenter);
    column->addSpacing(6);
    column->addWidget(forgot);
    column->addStretch();
    scroll_->setWidget(body_);
}

void TillLoginPage::layoutGrid() {
    if (!grid_) return;
    auto* gridLayout = static_cast<QGridLayout*>(grid_->layout());
    while (QLayoutItem* item = gridLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    const int width = gridWidth();
    columns_ = cashierColumns(width);
    // The gaps come off before the division: a width of 360 in two columns gives (360 - 12) / 2 =
    // 174. columns_ must be at least 1 here. QGridLayout does not give columns back, so after a
    // change from four columns to two the loop below sets the minimum width of the two left over
    // to 0.
    const int tileWidth = std::max(80, (width - kTileGap * (columns_ - 1)) / columns_);
    // Every column keeps a tile's width, so that a short list stands in tile-wide steps from
    // the left instead of being spread over the row.
    for (int c = 0; c < std::max(columns_, gridLayout->columnCount()); ++c)
        gridLayout->setColumnMinimumWidth(c, c < columns_ ? tileWidth : 0);
    for (int i = 0; i < cashiers_.size(); ++i) {
        const QJsonObject person = cashiers_[i];
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        auto* avatar = new PersonAvatar(person, 21);
        avatar->setObjectName(QStringLiteral("staff-%1").arg(intOf(person, QStringLiteral("id"))));
        row->addWidget(avatar);
        const QString name = textOf(person, QStringLiteral("name"));
        auto* nameLabel = themeLabel(QStringLiteral("cashierName"), QString(), textColor, 15, 600);
        nameLabel->setWordWrap(false);
        // What is left for the name after the padding on both sides, the avatar and the row's
        // spacing: a tile of 174 leaves 94, the smallest tile of 80 leaves 0. The tooltip and the
        // accessible name keep the name uncut.
        const int room = tileWidth - 2 * 14 - 42 - 10;
        nameLabel->setText(QFontMetrics(nameLabel->font()).elidedText(name, Qt::ElideRight, room));
        nameLabel->setToolTip(name);
        row->addWidget(nameLabel, 1);

        auto* tile = new AppCard(content);
        tile->setPadding(14);
        tile->setObjectName(QStringLiteral("cashier-%1").arg(intOf(person, QStringLiteral("id"))));
        tile->setAccessibleName(name);
        tile->setFixedWidth(tileWidth);
        tile->setOnTap([this, person] { openPinPad(person); });
        // Fills row by row: with three columns, index 5 lands in row 1, column 2, both counted
        // from 0.
        gridLayout->addWidget(tile, i / columns_, i % columns_, Qt::AlignLeft);
    }
}

void TillLoginPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The viewport has its new width only once the layout ran.
    QTimer::singleShot(0, this, [this] {
        if (grid_) layoutGrid();
    });
}

QCoro::Task<> TillLoginPage::loadTillLogin() {
    // loading_ keeps out a second load, while busy_ is the wider lock shared with the logins. Both
    // are cleared together, once the list and the device key have been asked for, so the owner
    // card appears in its right form at once.
    if (loading_) co_return;
    QPointer self(this);
    loading_ = true;
    busy_ = true;
    error_.reset();
    render();
    shopName_ = cachedShopName(shopName_);
    try {
        const QList<QJsonObject> people = co_await loadCashierList();
        if (!self) co_return;
        cashiers_ = tillCashiers(people, loadTillLoginUsage());
    } catch (const std::exception& e) {
        if (!self) co_return;
        error_ = failureText(e);
    }
    // Asked even when the list failed to load, so the owner card still fits the till beside the
    // error. The answer waits in a local because the page may be gone before the member can be
    // set.
    const bool key = co_await hasDeviceKey();
    if (!self) co_return;
    hasDeviceKey_ = key;
    busy_ = false;
    loading_ = false;
    render();
    // A keychain that let a call (this one, or start-up's) run out of time counted as holding
    // nothing; the person hears why once, not at every load.
    if (platform::secureStore().takeUnansweredNotice())
        // clang-format off
        showErrorSnack(this, zamo::tr(
            "The system keychain does not answer: logins saved on this computer cannot be used for now. Log in with your PIN or password."));
    // clang-format on
    Q_EMIT loaded();
}

QCoro::Task<> TillLoginPage::openPinPad(QJsonObject cashier) {
    // The cashier is taken by value: a resize can delete the tapped tile, and its handler with it,
    // while the pad is open.
    Navigator* nav = Navigator::of(this);
    if (!nav || busy_) co_return;
    QPointer self(this);
    const qint64 id = intOf(cashier, QStringLiteral("id"));
    const QString name = textOf(cashier, QStringLiteral("name"));
    auto* pad =
        new PinPadSheet(cashier, [id, name](QString pin) { return checkPin(id, name, pin); });
    // Lives in the coroutine's frame, which is kept across the wait below, so the handler can
    // write to it. If the pad closes without a login it stays false: the usage is not counted and
    // the home does not open.
    bool loggedIn = false;
    connect(pad, &PinPadSheet::loggedIn, pad, [&loggedIn] { loggedIn = true; });
    flySharedElement(globalRectOf(findChild<QWidget*>(QStringLiteral("staff-%1").arg(id))),
                     pad->findChild<QWidget*>(QStringLiteral("pinAvatar")));
    co_await nav->pushAndWait(pad, QStringLiteral("pinPad"));
    if (!self || !loggedIn) co_return;
    bumpTillLoginUsage(id);
    openSignedInHome(this);
}

QCoro::Task<> TillLoginPage::ownerPasswordLogin() {
    if (busy_) co_return;
    QPointer self(this);
    QPointer<OwnerLoginDialog> dialog = new OwnerLoginDialog(this);
    const int outcome = co_await openAndWait(dialog);
    if (!self || !dialog) co_return;
    // Copied out before deleteLater, since the waits that follow return to the event loop, where
    // the dialog is destroyed. The phone also serves the forgotten-password page.
    const QString phone = dialog->phone();
    const QString password = dialog->password();
    dialog->deleteLater();

    if (outcome == OwnerLoginDialog::ForgotPassword) {
        const bool signedIn = co_await openForgotPassword(this, phone);
        if (self && signedIn) openSignedInHome(this);
        co_return;
    }
    if (outcome != OwnerLoginDialog::LogIn) co_return;

    // Locked only once there is a login to send, so a cancelled dialog leaves the page as it was.
    // On success the lock is not released here, as the home takes the page's place.
    busy_ = true;
    render();
    const std::optional<ApiError> failure = co_await failureOf(
        continueOwnerLogin(this, ownerLogin(phone, password), password, phone, true));
    if (!self || !failure) co_return;
    showFailure(*failure);
}

QCoro::Task<> TillLoginPage::ownerFingerprintLogin() {
    if (busy_) co_return;
    QPointer self(this);
    // Busy from the prompt on: a second tap while it is up would start a second login.
    busy_ = true;
    render();
    const std::optional<QString> key = co_await unlockDeviceKey(zamo::tr("Log in to Zamo"));
    if (!self) co_return;
    if (!key) {
        busy_ = false;
        render();
        co_return;
    }
    const std::optional<ApiError> failure =
        co_await failureOf(continueOwnerLogin(this, fingerprintLogin(*key)));
    if (!failure) co_return;
    // Only status 401 gives the key up; after a 503, for example, it stays for the next try.
    // takeDeviceKey is called even if the page has gone, and self is tested before the member is
    // changed. Clearing hasDeviceKey_ before showFailure renders makes the card offer phone and
    // password.
    if (failure->status == 401) {
        // The server no longer knows this key: it is of no use on the till either.
        co_await takeDeviceKey();
        if (!self) co_return;
        hasDeviceKey_ = false;
    }
    if (!self) co_return;
    showFailure(*failure);
}

void TillLoginPage::showFailure(const ApiError& failure) {
    // The lock has to go before render, which would otherwise draw the spinner again. Callers test
    // self first, as this touches the page.
    busy_ = false;
    render();
    showErrorSnack(this, failure);
}

QCoro::Task<> TillLoginPage::turnOffFingerprint() {
    if (busy_) co_return;
    QPointer self(this);
    co_await revokeDeviceKey();
    if (!self) co_return;
    hasDeviceKey_ = false;
    render();
    showMessageBar(this, zamo::tr("Fingerprint login turned off on this phone."));
}

QCoro::Task<> TillLoginPage::disconnectTill() {
    // Not under a load, which would write the login list back after the log-out cleared it,
    // nor under a login, which would sign someone in on a till that is no longer connected.
    if (busy_) co_return;
    QPointer self(this);
    const bool confirmed = co_await confirmDialog(
        this, zamo::tr("Disconnect this till?"),
        zamo::tr("The owner will need to set it up again."), zamo::tr("Disconnect"),
        zamo::tr("Cancel"), ConfirmKind::Destructive);
    // busy_ is looked at again because a load or a login may have begun while the question was
    // open.
    if (!self || !confirmed || busy_) co_return;
    busy_ = true;
    render();
    const std::optional<ApiError> failure = co_await failureOf(logOut());
    if (!self) co_return;
    if (failure) {
        showFailure(*failure);
        co_return;
    }
    if (Navigator* nav = Navigator::of(this)) nav->replaceAll(new WelcomePage);
}

}  // namespace zamo
