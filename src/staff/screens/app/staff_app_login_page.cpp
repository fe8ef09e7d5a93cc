/*
 * Builds the staff login form and runs a login attempt as a coroutine. Enter in the PIN field and
 * the button both lead to submit(), which checks the fields, waits for staffAppLogin and then
 * either replaces the screens with StaffAppShell or asks for a shop. The chosen id goes back
 * through submit() as a second attempt. busy_ keeps attempts from overlapping and render() mirrors
 * it on the button, while the shop chooser is a static shared by all login pages.
 */
#include "staff/screens/app/staff_app_login_page.h"

#include <qcorosignal.h>

#include <QButtonGroup>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/i18n/translate.h"
#include "core/shell/navigator.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/buttons.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/form_field.h"
#include "core/ui/icons.h"
#include "core/ui/language_switch_button.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "staff/screens/app/staff_app_shell.h"

namespace zamo {

namespace {
StaffAppLoginPage::ShopChooser& shopChooser() {
    static StaffAppLoginPage::ShopChooser chooser = chooseStaffShop;
    return chooser;
}
}  // namespace

void StaffAppLoginPage::setShopChooser(ShopChooser chooser) {
    // An empty function puts chooseStaffShop back, so submit() can call the chooser without
    // testing it.
    shopChooser() = chooser ? std::move(chooser) : ShopChooser(chooseStaffShop);
}

QCoro::Task<std::optional<qint64>> chooseStaffShop(QWidget* context,
                                                   QList<StaffShopChoice> choices) {
    QPointer<QDialog> dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("staffShopChoice"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout* column =
        dialogColumn(dialog, QStringLiteral("staffShopChoiceTitle"), zamo::tr("Which shop?"));
    // The answer is shared between the option handlers and this coroutine rather than kept on the
    // dialog, which WA_DeleteOnClose deletes after closing. It starts empty and stays so when the
    // dialog is dismissed.
    auto chosen = std::make_shared<std::optional<qint64>>();
    for (int i = 0; i < choices.size(); ++i) {
        const StaffShopChoice choice = choices[i];
        auto* option = styledButton(QStringLiteral("staffShop%1").arg(i),
                                    staffShopChoiceText(choice), "secondary");
        option->setMinimumHeight(48);
        // The id is stored before accept(), because accept() emits finished, the signal that lets
        // the coroutine go on and read it.
        QObject::connect(option, &QPushButton::clicked, dialog, [dialog, chosen, choice] {
            *chosen = choice.employeeId;
            dialog->accept();
        });
        column->addWidget(option);
    }
    // open() returns at once, so the event loop keeps running while the coroutine waits; a choice
    // and a dismissal both emit finished.
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    co_return *chosen;
}

StaffAppLoginPage::StaffAppLoginPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("staffAppLoginPage"));
    setAutoFillBackground(true);
    auto* page = scrollingColumn(this, 460, QMargins(24, 12, 24, 24));
    page->setSpacing(10);

    // The switch sits on the page colour here, as in the home shell's top bar.
    auto* barHolder = new QWidget;
    barHolder->setObjectName(QStringLiteral("staffLoginBar"));
    auto* bar = new QHBoxLayout(barHolder);
    bar->setContentsMargins(0, 0, 0, 0);
    auto* back = backButton(QStringLiteral("staffLoginBack"));
    connect(back, &QPushButton::clicked, this, [this] {
        if (Navigator* nav = Navigator::of(this)) nav->popPage(this);
    });
    bar->addWidget(back);
    bar->addWidget(themeLabel(QStringLiteral("staffLoginTitle"), zamo::tr("My Zamo Staff"),
                              textColor, 20, 700),
                   1);
    bar->addWidget(new LanguageSwitchButton);
    page->addWidget(barHolder);
    page->addSpacing(12);

    auto* badge = new IconView(QStringLiteral("badge"), accentColor(), 44, 84,
                               colorWithOpacity(accentColor(), 0.14));
    markDecorative(badge);
    page->addWidget(badge, 0, Qt::AlignHCenter);
    auto* lead = themeLabel(QStringLiteral("staffLoginLead"),
                            zamo::tr("Your sales, tips, pay and schedule, on your own phone."),
                            textColor, 17, 700);
    lead->setAlignment(Qt::AlignHCenter);
    page->addWidget(lead);
    auto* hint = themeLabel(
        QStringLiteral("staffLoginHint"),
        zamo::tr("Use the phone number the owner saved for you and your PIN from the till."),
        mutedTextColor, 14, 400);
    hint->setAlignment(Qt::AlignHCenter);
    page->addWidget(hint);
    page->addSpacing(8);

    phone_ = formField(QStringLiteral("staffLoginPhone"), zamo::tr("Your phone number"),
                       QStringLiteral("phone"));
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    page->addWidget(phone_);
    pin_ =
        formField(QStringLiteral("staffLoginPin"), zamo::tr("PIN"), QStringLiteral("lock"), true);
    pin_->setMaxLength(4);
    pin_->setInputMethodHints(Qt::ImhDigitsOnly);
    // Input hints only steer on-screen keyboards; the validator is what holds typed text to
    // digits. It accepts zero to four of them because QLineEdit emits returnPressed only for
    // acceptable text: with "12", Enter still reaches submit(), where staffAppLoginProblem judges
    // it.
    pin_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), pin_));
    connect(pin_, &QLineEdit::returnPressed, this, [this] { submit(); });
    page->addWidget(pin_);
    page->addSpacing(6);

    login_ = styledButton(QStringLiteral("staffLoginButton"), zamo::tr("Log in"), "primary");
    login_->setMinimumHeight(52);
    login_->setCursor(Qt::PointingHandCursor);
    connect(login_, &QPushButton::clicked, this, [this] { submit(); });
    page->addWidget(login_);
    auto* note =
        themeLabel(QStringLiteral("staffLoginNote"),
                   zamo::tr("Only you see your numbers. Sales are still recorded at the shop."),
                   mutedTextColor, 12, 400);
    note->setAlignment(Qt::AlignHCenter);
    page->addWidget(note);
    page->addStretch();
    render();
}

void StaffAppLoginPage::render() {
    const QString text = busy_ ? zamo::tr("Connecting…") : zamo::tr("Log in");
    login_->setText(text);
    login_->setAccessibleName(text);
    login_->setEnabled(!busy_);
}

QCoro::Task<> StaffAppLoginPage::submit(std::optional<qint64> employeeId) {
    // The disabled button alone would not stop a second attempt, since Enter in the PIN field
    // calls submit() directly.
    if (busy_) co_return;
    const QString phone = phone_->text();
    const QString pin = pin_->text();
    if (const auto problem = staffAppLoginProblem(phone, pin)) {
        showErrorSnack(this, *problem);
        co_return;
    }
    // The page can be destroyed while a call or the dialog is awaited, so self is tested after
    // those waits before a member is touched.
    QPointer self(this);
    busy_ = true;
    render();
    std::optional<QList<StaffShopChoice>> choices;
    bool signedIn = false;
    try {
        choices = co_await staffAppLogin(phone, pin, employeeId);
        // No list means the login went through; a list means a shop has to be chosen. An exception
        // skips this line, leaving signedIn false and choices empty, so the coroutine ends after
        // the message.
        signedIn = !choices;
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, failureText(e));
    }
    if (!self) co_return;
    // Cleared before the shop question, because the nested submit(picked) would otherwise return
    // at its first test.
    busy_ = false;
    render();
    if (signedIn) {
        if (Navigator* nav = Navigator::of(this)) nav->replaceAll(new StaffAppShell);
        co_return;
    }
    if (!choices) co_return;
    const std::optional<qint64> picked = co_await shopChooser()(this, *choices);
    if (!self || !picked) co_return;
    // The second attempt reads the phone and PIN from the fields again and adds the id: picking
    // person 12 runs submit(12).
    co_await submit(picked);
}

}  // namespace zamo
