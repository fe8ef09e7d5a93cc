/*
 * Shows the settings of a shop's booking link and sends changes to them. The constructor connects
 * the state's signals and starts the load; each changed signal runs render(), which builds the
 * widgets when the first settings are there and afterwards only refills them. Clicks on a mode or
 * a number of days, and an accepted link name, go to the state's saveBookingLink(), and render()
 * draws from the state again. The QR picture is fetched on its own by showQr(), with qrAddress_
 * telling whether a fetched picture is still the wanted one.
 */
#include "customers/screens/booking_link/booking_link_settings_page.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/platform/url_opener.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/choice_chips.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/flow_row.h"
#include "core/ui/icons.h"
#include "core/ui/link_helpers.h"
#include "core/ui/loading_column.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/section_header.h"
#include "core/ui/theme_label.h"
#include "customers/booking_link/booking_link_settings.h"
#include "customers/booking_link/booking_link_state.h"
#include "customers/screens/booking_link/link_name_dialog.h"
#include "till/payqr/qr_picture.h"

namespace zamo {

namespace {

// The side of the white box, not of the code: 12 pixels of margin all round leave 166 for the
// picture.
constexpr int kQrSide = 190;

// A function and not a constant, because themeLabel() is handed the colour by function, as with
// mutedTextColor.
QColor onBrand() {
    return Qt::white;
}
QColor onBrandSoft() {
    return colorWithOpacity(Qt::white, 0.85);
}

// The palette's gradient behind the link and its code.
class HeroCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 24, 24);
        // The gradient is asked for at each paint, so a changed palette shows with the next
        // repaint.
        p.fillPath(path, brandGradient(QRectF(rect())));
    }
};

// Empty until the first settings are loaded. The buttons call this when clicked instead of keeping
// an address, so they use the link as it is after a reload or a rename.
QString settingText(const BookingLinkState& state, const char* key) {
    return state.settings() ? textOf(*state.settings(), QLatin1String(key)) : QString();
}

QPushButton* actionButton(const QString& name, const QString& text, const QString& iconName,
                          const char* kind) {
    QPushButton* button = styledButton(name, text, kind);
    // Compares the characters; == would compare two pointers, which may differ for the same word.
    const bool filled = qstrcmp(kind, "primary") == 0;
    button->setIcon(icon(iconName, filled ? QColor(Qt::white) : accentColor(), 18));
    return button;
}

}  // namespace

QrBox::QrBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("bookingLinkQr"));
    setFixedSize(kQrSide, kQrSide);
    // The code is only painted, so without this name a screen reader would have nothing to say
    // about it.
    setAccessibleName(zamo::tr("QR code of the booking link"));
}

void QrBox::setPicture(const QImage& picture) {
    // A null picture is a valid value here and brings the placeholder back.
    picture_ = picture;
    update();
}

void QrBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 18, 18);
    // White in a dark theme too, since a QR code is read as dark modules on a light ground.
    p.fillPath(box, QColor(Qt::white));
    if (picture_.isNull()) {
        // Half of 80 is taken from the centre to place the mark in the middle: in a box of 190 the
        // centre is 94, so it runs from 54 to 134.
        const QRectF mark(rect().center() - QPointF(40, 40), QSizeF(80, 80));
        paintIcon(p, mark, QStringLiteral("qr_code"), colorWithOpacity(Qt::black, 0.55));
        return;
    }
    // Modules stay sharp: no smoothing when the code is scaled into the box.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The margin keeps a light border around the code, which scanners need to find its edge.
    const QRectF inner = QRectF(rect()).adjusted(12, 12, -12, -12);
    p.drawImage(inner, picture_);
}

BookingLinkSettingsPage::BookingLinkSettingsPage(QString shopName, QWidget* parent)
    : QWidget(parent), shopName_(std::move(shopName)), state_(new BookingLinkState(this)) {
    // The state is a child of the page and is deleted with it. Both signals are connected before
    // the load starts, so no answer can come unheard.
    setObjectName(QStringLiteral("bookingLinkSettings"));
    const LoadingColumn parts = addLoadingColumn(this);
    spinner_ = parts.spinner;
    list_ = parts.list;
    column_ = parts.column;
    connect(state_, &BookingLinkState::changed, this, &BookingLinkSettingsPage::render);
    connect(state_, &BookingLinkState::failed, this,
            [this](const QString& message) { showErrorSnack(this, message); });
    // With no settings yet, this only shows the spinner and hides the list.
    render();
    state_->loadBookingLink();
}

void BookingLinkSettingsPage::keyPressEvent(QKeyEvent* event) {
    // The first load's failure offers no reload: opening the page again retries.
    if (event->key() == Qt::Key_F5 && state_->settings()) {
        state_->loadBookingLink();
        return;
    }
    // The base class ignores the key, so an F5 before the first settings passes on to the parent
    // widget.
    QWidget::keyPressEvent(event);
}

// Makes the widgets without the values that change; render() calls it once and fills them right
// after. The parts it must reach later are kept in members.
void BookingLinkSettingsPage::build() {
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    rows->addWidget(heroCard());
    warning_ = warningNoteCard(zamo::tr("Add at least one person in Staff so customers can book."),
                               QStringLiteral("bookingLinkStaffWarning"));
    rows->addWidget(warning_);
    rows->addWidget(actionsRow());
    telegram_ = telegramSection();
    rows->addWidget(telegram_);
    rows->addWidget(new SectionHeader(zamo::tr("New bookings")));
    rows->addWidget(modesCard());
    rows->addWidget(new SectionHeader(zamo::tr("How far ahead")));
    rows->addWidget(daysRow());
    rows->addWidget(new SectionHeader(zamo::tr("Link name")));
    rows->addWidget(linkNameCard());
    rows->addWidget(themeLabel(
        QStringLiteral("bookingLinkTip"),
        zamo::tr(
            "Tip: set how long each service takes in Staff & services, so bookings fit the day."),
        mutedTextColor, 12, 400));
    rows->addStretch();
    // Null because there is no earlier content to take out of the column.
    QWidget* current = nullptr;
    replaceColumnContent(column_, current, content);
    // Keeps render() from building again, which would point the members and both maps at a second
    // set of widgets.
    built_ = true;
}

QWidget* BookingLinkSettingsPage::heroCard() {
    auto* card = new HeroCard;
    card->setObjectName(QStringLiteral("bookingLinkHero"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 22, 20, 22);
    column->setSpacing(10);
    auto* title = themeLabel(QStringLiteral("bookingLinkHeroTitle"),
                             zamo::tr("Customers book by themselves"), onBrand, 19, 800);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto* line = themeLabel(
        QStringLiteral("bookingLinkHeroLine"),
        zamo::tr(
            "They scan the code or open the link, choose the service, person and a free time."),
        onBrandSoft, 14, 400);
    line->setAlignment(Qt::AlignHCenter);
    column->addWidget(line);
    // Starts with the placeholder; showQr() puts the picture in once it is fetched.
    qr_ = new QrBox;
    column->addWidget(qr_, 0, Qt::AlignHCenter);
    url_ = new QLabel;
    url_->setObjectName(QStringLiteral("bookingLinkUrl"));
    // A label otherwise guesses whether its text is rich text; the address comes from the server
    // and must show as written.
    url_->setTextFormat(Qt::PlainText);
    url_->setAlignment(Qt::AlignHCenter);
    url_->setWordWrap(true);
    // Selectable by the mouse; from the keyboard "Copy link" takes it whole.
    url_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    url_->setFocusPolicy(Qt::NoFocus);
    QFont f = url_->font();
    f.setPixelSize(13);
    url_->setFont(f);
    // The label lies on the gradient, so its text is white in light and dark themes alike.
    QPalette pal = url_->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    url_->setPalette(pal);
    column->addWidget(url_);
    return card;
}

QWidget* BookingLinkSettingsPage::actionsRow() {
    auto* holder = new QWidget;
    auto* flow = new FlowRow(holder, 8);
    QPushButton* poster =
        actionButton(QStringLiteral("bookingLinkPoster"), zamo::tr("Poster to print"),
                     QStringLiteral("print"), "primary");
    connect(poster, &QPushButton::clicked, this,
            [this] { openExternalLink(this, settingText(*state_, "poster_url")); });
    QPushButton* copy = actionButton(QStringLiteral("bookingLinkCopy"), zamo::tr("Copy link"),
                                     QStringLiteral("copy"), "secondary");
    connect(copy, &QPushButton::clicked, this,
            [this] { copyLinkToClipboard(this, settingText(*state_, "url")); });
    QPushButton* share =
        actionButton(QStringLiteral("bookingLinkShare"), zamo::tr("Share on Telegram"),
                     QStringLiteral("send"), "secondary");
    connect(share, &QPushButton::clicked, this, [this] {
        // Read once, so the shared address and the message around it name the same link.
        const QString url = settingText(*state_, "url");
        const QUrl address = telegramShareUrl(url, bookingShareText(shopName_, url));
        // toEncoded() gives percent-encoded ASCII, so reading it as Latin-1 loses nothing.
        openExternalLink(this, QString::fromLatin1(address.toEncoded()));
    });
    QPushButton* tryIt = actionButton(QStringLiteral("bookingLinkTry"), zamo::tr("Try it"),
                                      QStringLiteral("open_in_new"), "secondary");
    connect(tryIt, &QPushButton::clicked, this,
            [this] { openExternalLink(this, settingText(*state_, "url")); });
    for (QPushButton* button : {poster, copy, share, tryIt}) flow->addWidget(button);
    return holder;
}

// Header, card and note share one widget, so render() can hide them together when the shop has no
// Telegram link.
QWidget* BookingLinkSettingsPage::telegramSection() {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("bookingLinkTelegram"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new SectionHeader(zamo::tr("Telegram booking link")));
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* send = new IconView(QStringLiteral("send"), bookingColor(), 22);
    markDecorative(send);
    row->addWidget(send);
    telegramUrl_ = themeLabel(QStringLiteral("bookingLinkTelegramUrl"), {}, textColor, 13, 500);
    row->addWidget(telegramUrl_, 1);
    auto* copyMark = new IconView(QStringLiteral("copy"), mutedTextColor(), 16);
    markDecorative(copyMark);
    row->addWidget(copyMark);
    auto* card = new AppCard(body);
    card->setObjectName(QStringLiteral("bookingLinkTelegramCard"));
    // The name tells what a tap does, as the card's text is only an address and both icons are
    // marked decorative.
    card->setAccessibleName(zamo::tr("Copy the Telegram booking link"));
    card->setOnTap([this] { copyLinkToClipboard(this, settingText(*state_, "telegram_url")); });
    column->addWidget(card);
    column->addWidget(themeLabel(
        QStringLiteral("bookingLinkTelegramNote"),
        zamo::tr(
            "Customers who open this book with buttons inside Telegram and get a reminder 2 hours before."),
        mutedTextColor, 12, 400));
    return section;
}

QWidget* BookingLinkSettingsPage::modesCard() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* group = new QButtonGroup(body);
    // Each mode becomes a radio button with its description below, and is stored in modes_ under
    // its key for render() to find.
    for (const BookingModeOption& option : bookingModeOptions()) {
        auto* radio = new QRadioButton(zamo::tr(option.title));
        radio->setObjectName(QStringLiteral("bookingMode-") + option.key);
        radio->setAccessibleName(radio->text());
        radio->setAccessibleDescription(zamo::tr(option.description));
        QFont bold = radio->font();
        bold.setBold(true);
        radio->setFont(bold);
        group->addButton(radio);
        // A copy for the handler, which runs long after the loop's option is gone.
        const QString key = option.key;
        // clicked comes from the user and not from setChecked(), so render() can set the marks
        // without starting a save.
        connect(radio, &QRadioButton::clicked, this, [this, key] {
            // A click on the mode already in force sends nothing.
            if (settingText(*state_, "mode") != key) {
                QJsonObject body{{QStringLiteral("mode"), key}};
                state_->saveBookingLink(body);
            }
            // The click has already moved the mark; this sets it again from what the state holds.
            render();
        });
        column->addWidget(radio);
        auto* description = themeLabel(QStringLiteral("bookingModeText-") + option.key,
                                       zamo::tr(option.description), mutedTextColor, 13, 400);
        description->setContentsMargins(26, 0, 0, 8);
        // The radio button carries the same text as its accessible description, so a screen reader
        // would otherwise read it twice.
        markDecorative(description);
        column->addWidget(description);
        modes_.insert(option.key, radio);
    }
    auto* card = new AppCard(body);
    card->setObjectName(QStringLiteral("bookingModes"));
    return card;
}

QWidget* BookingLinkSettingsPage::daysRow() {
    auto* holder = new QWidget;
    auto* flow = new FlowRow(holder, 8);
    for (const int n : bookingDayChoices()) {
        auto* chip = new ChoiceChip(QStringLiteral("bookingDays-%1").arg(n),
                                    zamo::tr("{n} days", {{"n", n}}));
        // n is captured by value because the loop variable is gone when the chip is clicked.
        connect(chip, &QAbstractButton::clicked, this, [this, n] {
            QJsonObject body{{QStringLiteral("days"), n}};
            state_->saveBookingLink(body);
            // Sets the chips from the state again, whatever the click did to this one.
            render();
        });
        flow->addWidget(chip);
        days_.insert(n, chip);
    }
    return holder;
}

QWidget* BookingLinkSettingsPage::linkNameCard() {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    slug_ = new QLabel;
    slug_->setObjectName(QStringLiteral("bookingLinkSlug"));
    slug_->setTextFormat(Qt::PlainText);
    QFont bold = slug_->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    slug_->setFont(bold);
    row->addWidget(slug_, 1);
    auto* pencil = new IconView(QStringLiteral("edit"), mutedTextColor(), 18);
    markDecorative(pencil);
    row->addWidget(pencil);
    auto* card = new AppCard(body);
    card->setObjectName(QStringLiteral("bookingLinkNameCard"));
    card->setAccessibleName(zamo::tr("Change the link name"));
    // The returned task is not awaited: a QCoro task starts at once and goes on without its
    // handle.
    card->setOnTap([this] { editBookingLinkName(); });
    return card;
}

// Can be run at any time and as often as needed. The addresses and the link name come from the
// settings, while the mode and the days come from shown(), which includes a change still being
// saved.
void BookingLinkSettingsPage::render() {
    const std::optional<BookingLinkSettings>& settings = state_->settings();
    spinner_->setVisible(!settings);
    list_->setVisible(bool(settings));
    if (!settings) return;
    // Has to come before the lines below, which use widgets that build() makes.
    if (!built_) build();
    url_->setText(textOf(*settings, QStringLiteral("url")));
    warning_->setVisible(showsStaffWarning(*settings));
    telegram_->setVisible(hasTelegramLink(*settings));
    telegramUrl_->setText(textOf(*settings, QStringLiteral("telegram_url")));
    // The mode and days being saved stay chosen until the answer says otherwise.
    const BookingLinkSettings shown = *state_->shown();
    const QString mode = textOf(shown, QStringLiteral("mode"));
    for (auto it = modes_.begin(); it != modes_.end(); ++it) {
        // Only the chosen button is set; the exclusive group takes the mark off the others by
        // itself.
        if (it.key() == mode) it.value()->setChecked(true);
        // Locked during a save, so a second choice cannot be made before the answer to the first.
        it.value()->setEnabled(!state_->busy());
    }
    // A mode outside the three leaves none chosen.
    if (!modes_.contains(mode))
        for (QAbstractButton* radio : std::as_const(modes_)) {
            // An exclusive group does not let its checked button be unchecked, so the rule is
            // lifted for a moment and then put back.
            radio->group()->setExclusive(false);
            radio->setChecked(false);
            radio->group()->setExclusive(true);
        }
    for (auto it = days_.begin(); it != days_.end(); ++it) {
        // The chips are in no group, so each is switched on or off by itself.
        it.value()->setChecked(isDaysChosen(shown, it.key()));
        it.value()->setEnabled(!state_->busy());
    }
    slug_->setText(QStringLiteral("/b/") + textOf(*settings, QStringLiteral("slug")));
    const QString qrAddress = textOf(*settings, QStringLiteral("qr_url"));
    // render() runs at each change, and without this test a save of the days would blank the code
    // and fetch it again. An empty first address equals the initial value, so nothing is fetched
    // and the placeholder stays.
    if (qrAddress != qrAddress_) {
        // Must be stored before the call: showQr() compares against it and, for an address that is
        // not allowed, gets there without waiting.
        qrAddress_ = qrAddress;
        showQr(qrAddress);
    }
}

// The address is taken by value, since the caller's string is gone by the time the fetch ends.
QCoro::Task<> BookingLinkSettingsPage::showQr(QString address) {
    // The page may be closed during the fetch; the pointer then turns null, and no member may be
    // touched.
    QPointer self(this);
    // Takes the old code away at once, so the placeholder and not an outdated link shows during
    // the fetch.
    qr_->setPicture({});
    // Pictures come only from the addresses links may open, and without the sign-in token.
    const bool allowed = isAllowedExternalUrl(QUrl(address, QUrl::StrictMode)) &&
                         QUrl(address).scheme().startsWith(QLatin1String("http"));
    QImage picture;
    if (allowed) picture = co_await fetchQrPicture(address);
    // A later reply may have named another picture meanwhile.
    if (!self || address != qrAddress_) co_return;
    // An address that is not allowed arrives here with a null picture, so the placeholder stays
    // and qrShown is still sent.
    qr_->setPicture(picture);
    Q_EMIT qrShown();
}

QCoro::Task<> BookingLinkSettingsPage::editBookingLinkName() {
    if (!state_->settings()) co_return;
    QPointer self(this);
    // The dialog is a child of the page and can go while it is open, so it is watched by a pointer
    // of its own.
    QPointer<LinkNameDialog> dialog =
        new LinkNameDialog(textOf(*state_->settings(), QStringLiteral("slug")), this);
    const int answer = co_await openAndWait(dialog);
    // Either may have been deleted during the wait, and both are used below.
    if (!self || !dialog) co_return;
    // Copied out before the dialog is given up for deletion, because the save below still needs
    // the text.
    const QString typed = dialog->typed();
    // Comes before the test of the answer, so a cancelled dialog is deleted as well.
    dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return;
    co_await state_->saveBookingLink(linkNameBody(typed));
}

}  // namespace zamo
