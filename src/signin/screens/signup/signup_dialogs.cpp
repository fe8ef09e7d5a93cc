/*
 * Builds the dialogs that sign-up puts over its page and returns them unopened, so the caller
 * shows them and waits for the result. Each builder starts with dialogBody(), which lays out the
 * icon and title, adds its own text to the returned column, and ends with answers(), which puts
 * the button row under everything added so far. The user's choice travels back only as the
 * dialog's accepted or rejected result. waitingListUrl() makes the link that the "coming soon"
 * dialog opens.
 */
#include "signin/screens/signup/signup_dialogs.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "core/api/json_fields.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/platform/url_opener.h"
#include "core/theme/theme_controller.h"
#include "core/ui/buttons.h"
#include "core/ui/icons.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

// The stored colour carries its alpha in the top byte: fromRgba keeps it, where fromRgb would make
// the colour opaque.
QColor typeColor(const BusinessType& type) {
    return QColor::fromRgba(type.color);
}

// A dialog's column under its icon and title; the caller adds the text and the answers.
QVBoxLayout* dialogBody(QDialog* dialog, const QString& name, const QString& icon,
                        const QColor& iconColor, const QString& title) {
    // The same name also makes the title label's name: "restoredDialog" gives
    // "restoredDialogTitle". Renaming a dialog therefore renames its title too.
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    dialog->setMinimumWidth(360);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(12);
    // An empty icon name leaves the icon out, and the title becomes the first row.
    if (!icon.isEmpty())
        column->addWidget(new IconView(icon, iconColor, 30, 52, colorWithOpacity(iconColor, 0.14)),
                          0, Qt::AlignLeft);
    column->addWidget(themeLabel(name + QStringLiteral("Title"), title, textColor, 19, 800));
    return column;
}

// Puts the buttons at the right in the order given. The last one becomes the default, which Enter
// presses, and takes the focus, so callers pass the main answer last.
void answers(QDialog* dialog, QVBoxLayout* column, QList<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) row->addWidget(b);
    column->addSpacing(6);
    column->addLayout(row);
    if (!buttons.isEmpty()) {
        buttons.last()->setDefault(true);
        buttons.last()->setFocus();
    }
    Q_UNUSED(dialog);
}

}  // namespace

QUrl waitingListUrl(const QString& bot, const QString& typeKey) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("t.me"));
    // The name is already percent-encoded here. TolerantMode keeps those escapes, while setPath's
    // default mode would encode each "%" again as "%25".
    url.setPath(QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(bot)),
                QUrl::TolerantMode);
    // Encoding the key keeps it one value: "a&b" becomes "wait_a%26b" instead of starting a second
    // query item.
    url.setQuery(QStringLiteral("start=") + QString::fromLatin1(QUrl::toPercentEncoding(
                                                QStringLiteral("wait_") + typeKey)),
                 QUrl::TolerantMode);
    return url;
}

QDialog* buildComingSoonDialog(QWidget* parent, const BusinessType& type) {
    auto* dialog = new QDialog(parent);
    auto* column = dialogBody(dialog, QStringLiteral("comingSoonDialog"), QStringLiteral("sparkle"),
                              typeColor(type),
                              zamo::tr("{name} is coming soon", {{"name", localTypeName(type)}}));
    // clang-format off
    const QString text = zamo::tr("My Zamo is getting ready for this kind of business. We can message you on Telegram the day it opens.");
    // clang-format on
    column->addWidget(themeLabel(QStringLiteral("comingSoonText"), text, mutedTextColor, 15, 400));
    QList<QPushButton*> buttons;
    auto* close = styledButton(QStringLiteral("comingSoonClose"), zamo::tr("Close"), "text");
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons << close;
    const QString bot = botName();
    // Without a bot name Close is the only button, and answers() then makes it the default.
    if (!bot.isEmpty()) {
        auto* tell = styledButton(QStringLiteral("comingSoonTelegram"),
                                  zamo::tr("Tell me on Telegram"), "primary");
        // The bot name and key are captured by value, because the click comes long after this
        // function and its `type` reference are done.
        QObject::connect(tell, &QPushButton::clicked, dialog, [dialog, bot, key = type.key] {
            dialog->accept();
            openExternalUrl(waitingListUrl(bot, key));
        });
        buttons << tell;
    }
    answers(dialog, column, buttons);
    return dialog;
}

QDialog* buildWelcomeBackDialog(QWidget* parent, const QJsonObject& saved) {
    auto* dialog = new QDialog(parent);
    auto* column = dialogBody(dialog, QStringLiteral("welcomeBackDialog"),
                              QStringLiteral("history"), accentColor(), zamo::tr("Welcome back!"));
    // A count that is missing or not a whole number is shown as 0.
    const QString text = zamo::tr(
        "Your earlier business {name} was saved: {items} items and {staff} staff. Bring them back?",
        {{"name", textOf(saved, QStringLiteral("shop_name"))},
         {"items", wholeNumberOf(saved.value(QStringLiteral("items"))).value_or(0)},
         {"staff", wholeNumberOf(saved.value(QStringLiteral("staff"))).value_or(0)}});
    column->addWidget(themeLabel(QStringLiteral("welcomeBackText"), text, mutedTextColor, 15, 400));
    auto* fresh = styledButton(QStringLiteral("welcomeBackFresh"), zamo::tr("Start fresh"), "text");
    // Escape and the window's close button also reject, so leaving without an answer means the
    // same as "Start fresh".
    QObject::connect(fresh, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* back =
        styledButton(QStringLiteral("welcomeBackRestore"), zamo::tr("Bring them back"), "primary");
    QObject::connect(back, &QPushButton::clicked, dialog, &QDialog::accept);
    answers(dialog, column, {fresh, back});
    return dialog;
}

QDialog* buildRestoredDialog(QWidget* parent, const QJsonObject& restored) {
    auto* dialog = new QDialog(parent);
    const qint64 items = wholeNumberOf(restored.value(QStringLiteral("items"))).value_or(0);
    auto* column = dialogBody(dialog, QStringLiteral("restoredDialog"), QStringLiteral("check"),
                              accentColor(), zamo::tr("{n} items are back", {{"n", items}}));
    // Here "staff" is a list of people with their PINs, unlike the saved-business record above,
    // where it is a number. Anything but an array counts as empty, which leaves just the title and
    // OK.
    const QJsonArray staff = restored.value(QStringLiteral("staff")).toArray();
    if (!staff.isEmpty()) {
        column->addWidget(themeLabel(QStringLiteral("restoredPinsTitle"),
                                     zamo::tr("New PINs for your staff (write them down):"),
                                     textColor, 15, 700));
        int i = 0;
        for (const QJsonValue& v : staff) {
            const QJsonObject p = v.toObject();
            column->addWidget(themeLabel(
                QStringLiteral("restoredPin%1").arg(i++),
                zamo::labelled(textOf(p, QStringLiteral("name")), textOf(p, QStringLiteral("pin"))),
                textColor, 16, 600));
        }
    }
    auto* ok = styledButton(QStringLiteral("restoredOk"), zamo::tr("OK"), "primary");
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    answers(dialog, column, {ok});
    return dialog;
}

}  // namespace zamo
