/*
 * Shows a shop's settings as a scrolling list and carries out the edits behind its rows. The
 * record in shop_ is the shared state: a load or a save updates it, and render then builds the
 * whole list again instead of patching widgets. A tap on a row typically starts a coroutine that
 * opens a dialog or page, waits for the answer, sends the change and refreshes. The page can be
 * destroyed during such a wait, so code that touches it afterwards first checks a QPointer taken
 * before the wait.
 */
#include "core/shell/settings/business_settings_page.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"
#include "core/rules/password_rule.h"
#include "core/shell/home/home_context.h"
#include "core/shell/home/section_page.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/shell/settings/settings_dialogs.h"
#include "core/shell/settings/shop_location_page.h"
#include "core/shell/welcome_page.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/appearance_sheet.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/icons.h"
#include "core/ui/logo_mark.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/section_header.h"
#include "core/ui/setting_row.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

QColor secondaryText() {
    return mutedTextColor();
}

// A section: its header, then a card of rows with a thin line between two, indented past
// the icons.
QWidget* settingsSection(const QString& objectName, const QString& title,
                         const QList<QWidget*>& rows) {
    auto* section = new QWidget;
    section->setObjectName(objectName);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);
    column->addWidget(new SectionHeader(title));
    auto* inner = new QWidget;
    auto* list = new QVBoxLayout(inner);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    bool first = true;
    for (QWidget* row : rows) {
        // A null entry is skipped before `first` is cleared, so it leaves no stray divider: null,
        // A, B gives A, line, B.
        if (!row) continue;
        if (!first) {
            auto* line = new QFrame;
            line->setFixedHeight(1);
            line->setObjectName(QStringLiteral("settingsDivider"));
            auto* indent = new QHBoxLayout;
            indent->setContentsMargins(56, 0, 0, 0);
            indent->addWidget(line);
            list->addLayout(indent);
            line->setStyleSheet(QString());
            line->setFrameShape(QFrame::HLine);
            line->setForegroundRole(QPalette::Mid);
        }
        first = false;
        list->addWidget(row);
    }
    auto* card = new AppCard(inner);
    card->setPadding(QMargins(0, 4, 0, 4));
    column->addWidget(card);
    return section;
}

}  // namespace

BusinessSettingsPage::BusinessSettingsPage(HomeContext* home, std::function<void()> onShopChanged,
                                           QWidget* parent)
    : QWidget(parent), home_(home), onShopChanged_(std::move(onShopChanged)) {
    setObjectName(QStringLiteral("businessSettings"));
    column_ = scrollingColumn(this, 720, QMargins(16, 8, 16, 32));
    // This first render runs while shop_ is empty, so the spinner is in place before the request
    // goes out. The load is not awaited, as a constructor cannot suspend; the coroutine carries on
    // by itself and renders again when the reply arrives.
    render();
    loadShopForSettings();
}

// Builds content for the current shop_, a spinner while it is empty and the full list once it
// holds a record, and puts it in place of the old content. Call it after changing shop_, since the
// row texts are worked out at build time.
void BusinessSettingsPage::render() {
    QWidget* fresh = nullptr;
    if (!shop_) {
        fresh = new QWidget;
        fresh->setObjectName(QStringLiteral("settingsLoading"));
        auto* box = new QVBoxLayout(fresh);
        box->setContentsMargins(0, 80, 0, 0);
        box->addWidget(new BusySpinner(36), 0, Qt::AlignHCenter);
    } else {
        fresh = buildList();
    }
    replaceColumnContent(column_, content_, fresh);
}

// Needs a loaded shop_, which it dereferences at once; render makes that check. Optional rows
// depend on whether screens() provides the feature, whether home_ is set and whether this is a
// support visit. Those tests are made at build time, so handlers that depend on them test again
// when tapped.
QWidget* BusinessSettingsPage::buildList() {
    const QJsonObject& shop = *shop_;
    const Screens& s = screens();
    const bool visit = api().inSupportVisit();
    const BusinessType type = businessTypeFor(textOf(shop, QStringLiteral("vertical")));
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("settingsList"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // The header card: the type's sign, the name, the type and the address.
    {
        auto* inner = new QWidget;
        auto* row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(14);
        const QColor colour = QColor::fromRgba(type.color);
        auto* badge = themeLabel(
            QStringLiteral("settingsTypeBadge"), iconGlyph(type.icon), [colour] { return colour; },
            30, 400);
        badge->setFixedSize(56, 56);
        badge->setAlignment(Qt::AlignCenter);
        badge->setAutoFillBackground(true);
        QPalette tinted = badge->palette();
        tinted.setColor(QPalette::Window, colorWithOpacity(colour, 0.14));
        badge->setPalette(tinted);
        row->addWidget(badge);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(themeLabel(QStringLiteral("settingsShopName"),
                                    textOf(shop, QStringLiteral("name")), textColor, 20, 800));
        QString line = localTypeName(type);
        // This is the record's plain `address` field. The address row further down uses
        // shopAddressLine, which reads `location` and `location_line`, so one can be empty while
        // the other has text.
        const QString address = textOf(shop, QStringLiteral("address"));
        if (!address.isEmpty()) line += QStringLiteral(" · ") + address;
        texts->addWidget(
            themeLabel(QStringLiteral("settingsShopLine"), line, secondaryText, 14, 400));
        row->addLayout(texts, 1);
        auto* card = new AppCard(inner);
        card->setObjectName(QStringLiteral("settingsHeader"));
        column->addWidget(card);
    }

    QPointer self(this);
    // Wraps an action so that it runs with the live page as its argument. Both lambdas hold the
    // QPointer by value, so they stay valid after buildList returns, and a tap that arrives after
    // the page is gone does nothing. The actions below drop the task they start; a QCoro task
    // begins running at the call, so the work goes on without anyone awaiting it.
    auto tap = [self](auto action) {
        return [self, action] {
            if (self) action(self.data());
        };
    };

    // Zamo
    if (home_ && s.sections.count(AppSection::Telegram)) {
        auto* telegram = new SettingRow(QStringLiteral("rowTelegram"), QStringLiteral("send"),
                                        zamo::tr("Telegram reports"));
        telegram->setChevron();
        telegram->setOnTap(tap([](BusinessSettingsPage* p) { p->openTelegramReports(); }));
        column->addWidget(
            settingsSection(QStringLiteral("sectionZamo"), QStringLiteral("Zamo"), {telegram}));
    }

    // Business
    auto* name = new SettingRow(QStringLiteral("rowName"), QStringLiteral("storefront"),
                                zamo::tr("Business name"), textOf(shop, QStringLiteral("name")));
    name->setOnTap(tap([](BusinessSettingsPage* p) {
        p->editShopText(QStringLiteral("name"), zamo::tr("Business name"), false);
    }));
    auto* typeRow = new SettingRow(QStringLiteral("rowType"), {}, zamo::tr("Type of business"),
                                   localTypeName(type));
    typeRow->setGlyph(iconGlyph(type.icon), QColor::fromRgba(type.color));
    typeRow->setOnTap(tap([](BusinessSettingsPage* p) { p->chooseBusinessType(); }));
    const std::optional<QString> line = shopAddressLine(shop);
    auto* addressRow = new SettingRow(
        QStringLiteral("rowAddress"), {}, zamo::tr("Address"),
        line ? *line : zamo::tr("Add it: city, sub city, area, a landmark and the GPS pin"));
    if (line) {
        addressRow->setIconName(QStringLiteral("location_on"), accentColor);
    } else {
        addressRow->setIconName(QStringLiteral("add_location"), [] { return warningColor(); });
        addressRow->setSubtitleStyle([] { return warningColor(); }, 600);
    }
    addressRow->setChevron();
    addressRow->setOnTap(tap([](BusinessSettingsPage* p) { p->editShopAddress(); }));
    const QString phone = textOf(shop, QStringLiteral("phone"));
    auto* phoneRow =
        new SettingRow(QStringLiteral("rowPhone"), QStringLiteral("phone"),
                       zamo::tr("Business phone"), phone.isEmpty() ? QStringLiteral("—") : phone);
    phoneRow->setOnTap(tap([](BusinessSettingsPage* p) {
        p->editShopText(QStringLiteral("phone"), zamo::tr("Business phone"), true);
    }));
    column->addWidget(settingsSection(QStringLiteral("sectionBusiness"), zamo::tr("Business"),
                                      {name, typeRow, addressRow, phoneRow}));

    // Money
    auto* tip = new SettingRow(QStringLiteral("rowTipShare"), QStringLiteral("hand"),
                               zamo::tr("Shop share of tips"), tipShareSubtitle(shop));
    tip->setOnTap(tap([](BusinessSettingsPage* p) { p->editTipShare(); }));
    column->addWidget(settingsSection(QStringLiteral("sectionMoney"), zamo::tr("Money"), {tip}));

    // App
    QList<QWidget*> app;
    app << new AppearanceTile;
    // The fingerprint row needs three things: no support visit, an owner sign-in, and a factory in
    // screens() to make it.
    if (!visit && api().signIn().role == QLatin1String("owner") && s.fingerprintLoginSwitch)
        app << s.fingerprintLoginSwitch();
    auto* language = new SettingRow(QStringLiteral("rowLanguage"), QStringLiteral("public"),
                                    zamo::tr("Language"), currentLanguageName());
    auto* other = new QPushButton(otherLanguageName());
    other->setObjectName(QStringLiteral("settingsLanguageSwitch"));
    other->setProperty("kind", "text");
    other->setAccessibleName(otherLanguageName());
    other->setCursor(Qt::PointingHandCursor);
    connect(other, &QPushButton::clicked, this, [] { toggleLanguage(); });
    language->setTrailing(other);
    app << language;
    if (!visit) {
        auto* password = new SettingRow(QStringLiteral("rowPassword"), QStringLiteral("lock"),
                                        zamo::tr("Change password"), ownerSubtitle(shop));
        password->setOnTap(tap([](BusinessSettingsPage* p) { p->changeOwnerPassword(); }));
        app << password;
        if (s.phoneChangePage) {
            auto* change = new SettingRow(QStringLiteral("rowPhoneChange"), QStringLiteral("phone"),
                                          zamo::tr("Change my phone number"),
                                          zamo::tr("The number you log in with"));
            change->setOnTap(tap([](BusinessSettingsPage* p) { p->openPhoneChange(); }));
            app << change;
        }
    }
    if (home_ && s.sectionOpeners.count(AppSection::Help)) {
        auto* help = new SettingRow(QStringLiteral("rowHelp"), QStringLiteral("help"),
                                    zamo::tr("How to use Zamo"),
                                    zamo::tr("Step-by-step guide, call support"));
        help->setOnTap(tap([](BusinessSettingsPage* p) {
            // The opener is looked up again at tap time and home_ is tested again, so the handler
            // keeps no iterator or reference from the time the list was built.
            const auto& openers = screens().sectionOpeners;
            if (const auto it = openers.find(AppSection::Help); it != openers.end() && p->home_)
                it->second(*p->home_);
        }));
        app << help;
    }
    app << new SettingRow(QStringLiteral("rowServer"), QStringLiteral("dns"),
                          zamo::tr("Server address"), api().signIn().baseUrl);
    if (!visit && s.logOut) {
        auto* disconnect = new SettingRow(QStringLiteral("rowDisconnect"), QStringLiteral("logout"),
                                          zamo::tr("Disconnect this till"));
        disconnect->setIconName(QStringLiteral("logout"), [] { return dangerColor(); });
        disconnect->setTitleStyle([] { return dangerColor(); }, 600);
        disconnect->setOnTap(tap([](BusinessSettingsPage* p) { p->disconnectFromSettings(); }));
        app << disconnect;
    }
    column->addWidget(settingsSection(QStringLiteral("sectionApp"), zamo::tr("App"), app));

    // Deleting ends in logOutToWelcome, which calls screens().logOut, so this row depends on that
    // hook just as the disconnect row does.
    if (!visit && s.logOut) {
        auto* remove = new SettingRow(QStringLiteral("rowDelete"), QStringLiteral("delete"),
                                      zamo::tr("Delete this business"),
                                      zamo::tr("Removes all its data and the owner account"));
        remove->setIconName(QStringLiteral("delete"), [] { return dangerColor(); });
        remove->setTitleStyle([] { return dangerColor(); }, 600);
        remove->setOnTap(tap([](BusinessSettingsPage* p) { p->deleteBusiness(); }));
        column->addWidget(
            settingsSection(QStringLiteral("sectionDanger"), zamo::tr("Danger zone"), {remove}));
    }

    column->addSpacing(28);
    column->addWidget(new LogoMark(40), 0, Qt::AlignHCenter);
    column->addSpacing(8);
    auto* version = themeLabel(QStringLiteral("settingsVersion"),
                               QStringLiteral("Zamo · ዛሞ ሲሰላ · %1 (%2)")
                                   .arg(QStringLiteral(ZAMO_VERSION))
                                   .arg(ZAMO_BUILD_NUMBER),
                               secondaryText, 13, 400);
    version->setAlignment(Qt::AlignCenter);
    column->addWidget(version);
    auto* made = themeLabel(QStringLiteral("settingsMadeIn"), zamo::tr("Made in Addis Ababa"),
                            secondaryText, 12, 400);
    made->setAlignment(Qt::AlignCenter);
    column->addWidget(made);
    column->addStretch();
    return list;
}

// Fetches the shop record and redraws. It catches its own errors, which lets the constructor and
// openTelegramReports start it without awaiting it. On failure shop_ keeps what it had.
QCoro::Task<> BusinessSettingsPage::loadShopForSettings() {
    QPointer self(this);
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/shop"));
        if (!self) co_return;
        shop_ = reply.toObject();
        render();
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
}

// Sends just the fields being changed and takes the server's reply as the new record. `fields` is
// passed by value so that the coroutine owns it across the wait; a reference could dangle if a
// caller did not await the task. Request errors are caught here, so the editors that await this
// need no try block for them.
QCoro::Task<> BusinessSettingsPage::saveShopFields(QJsonObject fields) {
    QPointer self(this);
    try {
        const QJsonValue reply = co_await api().apiPatch(QStringLiteral("/shop"), fields);
        const QJsonValue vertical = fields.value(QLatin1String("vertical"));
        // The session is told of a new type before the page is checked, because the session
        // outlives the page and must follow the server even if the page closed during the request.
        // A body holding just `phone` has no `vertical`, so the session is left alone.
        if (vertical.isString()) api().setVertical(vertical.toString());
        if (!self) co_return;
        // A reply that is not an object leaves the old record in place, so the list keeps its
        // values.
        if (reply.isObject()) shop_ = reply.toObject();
        render();
        if (onShopChanged_) onShopChanged_();
        showMessageBar(this, zamo::tr("Saved"));
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
}

// Serves both the name and the phone row: `key` is the field read for the starting text and also
// the one sent back. The strings are taken by value so that they live in the coroutine's frame
// while the dialog is open. If the text is just spaces, shopTextChange returns nothing and no
// request is sent.
QCoro::Task<> BusinessSettingsPage::editShopText(QString key, QString label, bool phone) {
    if (!shop_) co_return;
    QPointer self(this);
    QPointer<ShopTextDialog> dialog = new ShopTextDialog(label, textOf(*shop_, key), phone, this);
    const int answer = co_await openAndWait(dialog);
    // The dialog is a child of the page and is deleted with it, so both pointers are checked
    // before the answer is read.
    if (!self || !dialog) co_return;
    // The text is copied out before deleteLater, and the answer is tested after it, so the dialog
    // is released on Cancel as well as on Save.
    const QString typed = dialog->text();
    dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return;
    if (const auto change = shopTextChange(key, typed)) co_await saveShopFields(*change);
}

// The dialog edits a copy of the share, so shop_ stays as it was until the server replies to the
// save. A stored 80 accepted without touching the slider goes back as 80, although the slider
// stands at 50; moving it to 40 sends 40.
QCoro::Task<> BusinessSettingsPage::editTipShare() {
    if (!shop_) co_return;
    QPointer self(this);
    QPointer<TipShareDialog> dialog = new TipShareDialog(tipShareOf(*shop_), this);
    const int answer = co_await openAndWait(dialog);
    if (!self || !dialog) co_return;
    const TipShare share = dialog->share();
    dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return;
    co_await saveShopFields(tipShareChange(share));
}

QCoro::Task<> BusinessSettingsPage::chooseBusinessType() {
    if (!shop_) co_return;
    QPointer self(this);
    QPointer<BusinessTypeSheet> sheet =
        new BusinessTypeSheet(textOf(*shop_, QStringLiteral("vertical")), this);
    const int answer = co_await openAndWait(sheet);
    if (!self || !sheet) co_return;
    const QString chosen = sheet->chosen();
    sheet->deleteLater();
    if (answer != QDialog::Accepted) co_return;
    // The comparison uses the record as it is now, which a load may have replaced while the sheet
    // was open. Once filled, shop_ is never emptied again, so the check at the top still holds
    // after the wait. Choosing the type the shop already has sends nothing.
    if (const auto change = businessTypeChange(*shop_, chosen)) co_await saveShopFields(*change);
}

// The place is saved through /store-settings and not /shop, so saveShopFields does not fit here:
// this method sends its own body, reloads the record, and then runs the callback and shows the
// message itself. If openShopLocation comes back empty, nothing is sent.
QCoro::Task<> BusinessSettingsPage::editShopAddress() {
    if (!shop_) co_return;
    QPointer self(this);
    const QJsonValue current = shop_->value(QLatin1String("location"));
    const std::optional<QJsonObject> start =
        current.isObject() ? std::optional(current.toObject()) : std::nullopt;
    const std::optional<QJsonObject> chosen = co_await openShopLocation(this, start);
    if (!self || !chosen) co_return;
    try {
        QJsonObject body;
        body.insert(QStringLiteral("location"), *chosen);
        co_await api().apiPatch(QStringLiteral("/store-settings"), body);
        if (!self) co_return;
        // The shop record brings the stored place back with its address line.
        co_await loadShopForSettings();
        // The reload was another wait, so the page is checked again before the callback and the
        // message use it.
        if (!self) co_return;
        if (onShopChanged_) onShopChanged_();
        showMessageBar(this, zamo::tr("Saved"));
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
}

// Asks for both passwords and posts them. The password rule is applied after the dialog has
// closed, so a new password that breaks it gives a message, sends no request, and the owner opens
// the dialog again to retry. Unlike the shop edits, this does not need shop_.
QCoro::Task<> BusinessSettingsPage::changeOwnerPassword() {
    QPointer self(this);
    QPointer<ChangePasswordDialog> dialog = new ChangePasswordDialog(this);
    const int answer = co_await openAndWait(dialog);
    if (!self || !dialog) co_return;
    const QString current = dialog->currentPassword();
    const QString fresh = dialog->newPassword();
    dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return;
    if (const auto problem = passwordProblem(fresh)) {
        showErrorSnack(this, *problem);
        co_return;
    }
    try {
        QJsonObject body;
        body.insert(QStringLiteral("old_password"), current);
        body.insert(QStringLiteral("new_password"), fresh);
        co_await api().apiPost(QStringLiteral("/auth/owner/password"), body);
        if (self) showMessageBar(this, zamo::tr("Password changed"));
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
}

// Logs out, then replaces the navigator's pages with a new WelcomePage. Callers must make sure
// screens().logOut is set, as it is called here without a test. There is no try block, so a
// failure skips the page change and passes to the awaiting caller, which shows it.
QCoro::Task<> BusinessSettingsPage::logOutToWelcome() {
    QPointer self(this);
    // The one log-out: unsent sales stay for when the till is connected again.
    co_await screens().logOut();
    if (!self) co_return;
    if (Navigator* nav = Navigator::of(this)) nav->replaceAll(new WelcomePage);
}

QCoro::Task<> BusinessSettingsPage::disconnectFromSettings() {
    QPointer self(this);
    const bool yes = co_await confirmDialog(this, zamo::tr("Disconnect this till?"),
                                            zamo::tr("The owner will need to set it up again."),
                                            zamo::tr("Disconnect"), {}, ConfirmKind::Destructive);
    // The hook is tested here as well as in buildList, since this method is public and can be
    // called without the row.
    if (!self || !yes || !screens().logOut) co_return;
    try {
        co_await logOutToWelcome();
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
}

// Asks for the password, has the server delete the shop, then logs out. The order matters: an
// exception from the delete request skips the log-out, so the till stays signed in to a business
// that was not reported as deleted. The record is needed up front because the dialog's title shows
// the shop's name.
QCoro::Task<> BusinessSettingsPage::deleteBusiness() {
    if (!shop_ || !screens().logOut) co_return;
    QPointer self(this);
    QPointer<DeleteBusinessDialog> dialog =
        new DeleteBusinessDialog(textOf(*shop_, QStringLiteral("name")), this);
    const int answer = co_await openAndWait(dialog);
    if (!self || !dialog) co_return;
    const QString password = dialog->password();
    dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return;
    try {
        QJsonObject body;
        body.insert(QStringLiteral("password"), password);
        co_await api().apiPost(QStringLiteral("/shop/delete"), body);
        if (!self) co_return;
        co_await logOutToWelcome();
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
}

QCoro::Task<> BusinessSettingsPage::openTelegramReports() {
    const auto& sections = screens().sections;
    const auto it = sections.find(AppSection::Telegram);
    Navigator* nav = Navigator::of(this);
    if (it == sections.end() || !nav || !home_) co_return;
    // The iterator and home_ are used to build the page before the coroutine suspends, so they
    // need not stay valid afterwards. The page itself must, because the reload touches it.
    QPointer self(this);
    co_await nav->pushAndWait(new SectionPage(zamo::tr("Telegram reports"), it->second(*home_)));
    // The reports page may change the shop's Telegram settings.
    if (self) loadShopForSettings();
}

// Nothing after the wait touches this page, so no QPointer is taken. The shop record is not
// reloaded on return.
QCoro::Task<> BusinessSettingsPage::openPhoneChange() {
    Navigator* nav = Navigator::of(this);
    if (!nav || !screens().phoneChangePage) co_return;
    co_await nav->pushAndWait(
        new SectionPage(zamo::tr("Change my phone number"), screens().phoneChangePage()));
}

}  // namespace zamo
