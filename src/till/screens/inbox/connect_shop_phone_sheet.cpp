/*
 * Pairs a phone with the shop through a code from the server. connectShopPhone asks for the code,
 * makes a link from it and opens the sheet with both; if the request fails or no link can be made,
 * it shows a message and opens nothing. The sheet then offers two ways to use the same code: a
 * card that launches the link on this device, or the code in large type to enter on another phone.
 * The sheet itself asks the server for nothing.
 */
#include "till/screens/inbox/connect_shop_phone_sheet.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/platform/url_opener.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"
#include "till/inbox/companion_link.h"

namespace zamo {

namespace {

// A card that is one button: its children only show.
class CardButton : public QAbstractButton {
public:
    // The card is reached by Tab, but a click does not give it the focus, so the thicker focus
    // border marks keyboard use.
    explicit CardButton(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    // The size is that of the layout put inside. Without a layout it is an invalid QSize, which to
    // Qt means no preference.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

protected:
    // Draws the background and border only. The button's text is left out, as the child labels
    // already show it. The half pixel inset keeps the one pixel border inside the widget and on
    // whole pixels.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(hasFocus() ? accentColor() : AppCard::borderColor(), hasFocus() ? 2 : 1));
        p.setBrush(isDown() || underMouse() ? colorWithOpacity(accentColor(), 0.06) : cardColor());
        p.drawRoundedRect(r, 16, 16);
    }
};

// Lets presses fall through `w` to the card behind it; otherwise a label or icon could take the
// mouse and that part of the card would not react. It returns `w` so that it can wrap a widget
// right where it is added.
QWidget* shown(QWidget* w) {
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

// A step's number in a small filled circle of the accent colour.
class StepNumber : public QWidget {
public:
    explicit StepNumber(int number) : number_(QString::number(number)) { setFixedSize(24, 24); }

protected:
    // The pen is off for the circle, so it gets no outline, and must be set again before the
    // number, since text is drawn with the pen.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(accentColor());
        p.drawEllipse(rect());
        QFont f = font();
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, number_);
    }

private:
    QString number_;
};

// Makes one numbered line of the instructions. The circle is aligned to the top so that it stays
// beside the first line of a longer text. The number also goes into the label's object name: step
// 2 is "installStep2".
QWidget* step(int number, const QString& text) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new StepNumber(number), 0, Qt::AlignTop);
    line->addWidget(
        themeLabel(QStringLiteral("installStep%1").arg(number), text, textColor, 14, 400), 1);
    return row;
}

}  // namespace

// Builds everything in one pass from top to bottom: title, this phone, another phone, install
// steps. `link` is kept for a later press, while `code` is needed only for the label made here.
ConnectShopPhoneSheet::ConnectShopPhoneSheet(QUrl link, const QString& code, QWidget* parent)
    : QDialog(parent), link_(std::move(link)) {
    setObjectName(QStringLiteral("connectShopPhone"));
    setWindowTitle(zamo::tr("Connect the shop phone"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);
    column->addWidget(themeLabel(QStringLiteral("connectTitle"), zamo::tr("Connect the shop phone"),
                                 textColor, 18, 700));
    column->addWidget(themeLabel(
        QStringLiteral("connectExplained"),
        zamo::tr(
            "The phone that receives the Telebirr (127) and CBE payment SMS needs My Zamo SMS."),
        mutedTextColor, 14, 400));

    // Made without a parent; adding it to the column below hands it to the sheet, which deletes
    // it.
    auto* thisPhone = new CardButton;
    thisPhone->setObjectName(QStringLiteral("connectThisPhone"));
    thisPhone->setText(zamo::tr("This phone"));
    thisPhone->setAccessibleName(zamo::tr("This phone"));
    thisPhone->setAccessibleDescription(zamo::tr("Opens My Zamo SMS and connects it in one tap"));
    auto* thisRow = new QHBoxLayout(thisPhone);
    thisRow->setContentsMargins(14, 12, 14, 12);
    thisRow->setSpacing(12);
    // Each child of this card goes through shown(), so the whole surface acts as one button. The
    // second card has no press of its own and does without it.
    thisRow->addWidget(shown(new IconView(QStringLiteral("phone"), accentColor(), 22, 40,
                                          colorWithOpacity(accentColor(), 0.12))));
    auto* thisTexts = new QVBoxLayout;
    thisTexts->setSpacing(2);
    thisTexts->addWidget(shown(
        themeLabel(QStringLiteral("thisPhoneTitle"), zamo::tr("This phone"), textColor, 15, 700)));
    thisTexts->addWidget(shown(themeLabel(QStringLiteral("thisPhoneHint"),
                                          zamo::tr("Opens My Zamo SMS and connects it in one tap"),
                                          mutedTextColor, 13, 400)));
    thisRow->addLayout(thisTexts, 1);
    thisRow->addWidget(shown(new IconView(QStringLiteral("open_in_new"), mutedTextColor(), 20)));
    connect(thisPhone, &QAbstractButton::clicked, this, [this] { launchCompanionLink(); });
    thisPhone_ = thisPhone;
    column->addWidget(thisPhone);

    auto* other = new QWidget;
    auto* otherColumn = new QVBoxLayout(other);
    otherColumn->setContentsMargins(0, 0, 0, 0);
    otherColumn->setSpacing(6);
    auto* otherTop = new QHBoxLayout;
    otherTop->setSpacing(12);
    otherTop->addWidget(new IconView(QStringLiteral("devices"), warningColor(), 22, 40,
                                     colorWithOpacity(warningColor(), 0.12)));
    auto* otherTexts = new QVBoxLayout;
    otherTexts->setSpacing(2);
    otherTexts->addWidget(themeLabel(QStringLiteral("otherPhoneTitle"), zamo::tr("Another phone"),
                                     textColor, 15, 700));
    otherTexts->addWidget(themeLabel(QStringLiteral("otherPhoneHint"),
                                     zamo::tr("Open My Zamo SMS on that phone and type this code"),
                                     mutedTextColor, 13, 400));
    otherTop->addLayout(otherTexts, 1);
    otherColumn->addLayout(otherTop);
    auto* codeLabel =
        themeLabel(QStringLiteral("pairingCode"), pairingCodeText(code), textColor, 40, 900);
    // The font is taken from the label, changed and put back, which keeps the size and weight
    // themeLabel gave it and adds 6 pixels after each character.
    QFont spaced = codeLabel->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    codeLabel->setFont(spaced);
    codeLabel->setAlignment(Qt::AlignCenter);
    // Selectable for copying; it takes no Tab stop, since nothing is done with it but reading.
    codeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Must follow the line above: setting the interaction flags makes QLabel pick a focus policy
    // of its own, which would replace this one.
    codeLabel->setFocusPolicy(Qt::NoFocus);
    codeLabel->setAccessibleName(zamo::tr("Pairing code"));
    otherColumn->addWidget(codeLabel);
    auto* valid = themeLabel(QStringLiteral("pairingValid"), zamo::tr("Valid for 10 minutes, once"),
                             mutedTextColor, 13, 400);
    valid->setAlignment(Qt::AlignCenter);
    otherColumn->addWidget(valid);
    auto* otherCard = new AppCard(other);
    otherCard->setPadding(14);
    otherCard->setObjectName(QStringLiteral("connectOtherPhone"));
    column->addWidget(otherCard);

    auto* toggle = new QToolButton;
    toggle->setObjectName(QStringLiteral("installSteps"));
    toggle->setText(zamo::tr("How to install My Zamo SMS"));
    toggle->setAccessibleName(toggle->text());
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setCheckable(true);
    // The steps start open. This is set before the handler below is connected, so the handler does
    // not run for it and the arrow is set by hand to match.
    toggle->setChecked(true);
    toggle->setArrowType(Qt::DownArrow);
    column->addWidget(toggle, 0, Qt::AlignLeft);
    auto* steps = new QWidget;
    auto* stepsColumn = new QVBoxLayout(steps);
    stepsColumn->setContentsMargins(4, 0, 0, 0);
    stepsColumn->setSpacing(8);
    stepsColumn->addWidget(step(
        1, zamo::tr(
               "Install My Zamo SMS on the phone that gets the Telebirr (127) and CBE messages.")));
    stepsColumn->addWidget(
        step(2, zamo::tr("Open it and connect: tap \"This phone\" here, or type the code.")));
    stepsColumn->addWidget(step(3, zamo::tr("Allow SMS access and let it run in the background.")));
    stepsColumn->addWidget(
        step(4, zamo::tr("Done: every payment appears in the Inbox within seconds.")));
    column->addWidget(steps);
    // `toggle` and `steps` are plain pointers, which is enough here: both belong to the sheet, and
    // the connection ends with it.
    connect(toggle, &QToolButton::toggled, this, [toggle, steps](bool open) {
        steps->setVisible(open);
        toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
    column->addStretch();
    // Comes last, because the height is measured from the finished content. The width follows the
    // parent's window up to 560: a window of 400 gives 400, one of 1200 gives 560.
    if (parent) resize(std::min(560, parent->window()->width()), sizeHint().height());
}

// On failure the sheet stays open, so the code and the install steps remain at hand for another
// try.
void ConnectShopPhoneSheet::launchCompanionLink() {
    if (openExternalUrl(link_)) {
        accept();
        return;
    }
    showErrorSnack(
        this, zamo::tr("My Zamo SMS is not installed on this phone. Install it, then tap again."));
}

// `context` may be destroyed while the server answers, so it is watched through a QPointer and
// tested after each wait before it is used. `shopName` is taken by value because the coroutine
// needs it after its first wait.
QCoro::Task<> connectShopPhone(QWidget* context, QString shopName) {
    QPointer<QWidget> self(context);
    QString code;
    try {
        const QJsonValue reply =
            co_await api().apiPost(QStringLiteral("/devices/pairing"), QJsonObject{});
        if (!self) co_return;
        code = textOf(reply.toObject(), QStringLiteral("code"));
    } catch (const std::exception& e) {
        if (self) showErrorSnack(self, e);
        co_return;
    }
    // Nothing is awaited between the test after the reply and this point, so `self` needs no
    // second test.
    const auto link = companionLink(api().signIn().baseUrl, code, shopName);
    if (!link) {
        // The phone would send the shop's payments to an address anybody could read.
        showErrorSnack(self, zamo::tr("The shop phone connects only to a server with https."));
        co_return;
    }
    // The sheet is a child of `context` and goes with it if that is destroyed meanwhile; the
    // QPointer then reads null and the deletion below is skipped. How the sheet was closed makes
    // no difference here.
    QPointer<ConnectShopPhoneSheet> sheet = new ConnectShopPhoneSheet(*link, code, self);
    co_await openAndWait(sheet);
    if (sheet) sheet->deleteLater();
}

}  // namespace zamo
