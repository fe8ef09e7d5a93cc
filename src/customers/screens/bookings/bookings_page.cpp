/*
 * Shows the bookings of one day at a time and carries out what the user picks for one of them.
 * BookingsPage holds the shared state: the chosen day, its bookings, the counts behind the strip
 * and the finished filter. A change goes into those fields first, and render() then rebuilds the
 * chips and cards from them. A click on a card opens the action sheet, whose word comes back to
 * runBookingAction(), which acts on it and, unless a sale takes over, loads the day again. The
 * network and dialog steps are coroutines that can outlast the page, so they hold a QPointer to it
 * and test it after a wait before touching a member.
 */
#include "customers/screens/bookings/bookings_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/calendar/calendar_names.h"
#include "core/calendar/iso_day.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/shell/home/shop_data.h"
#include "core/shell/navigator.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/day_picker.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/phone_launchers.h"
#include "core/ui/tag_chip.h"
#include "core/ui/theme_label.h"
#include "customers/bookings/booking_rules.h"
#include "customers/screens/bookings/booking_form_sheet.h"

namespace zamo {

namespace {

constexpr int kStripDays = 14;

QColor lookColor(BookingAction::Look look) {
    // There is no default branch, so a compiler that checks switches over enums can point out a
    // look added later. Plain leaves the switch and gets the text colour.
    switch (look) {
        case BookingAction::Look::Accent:
            return accentColor();
        case BookingAction::Look::Danger:
            return dangerColor();
        case BookingAction::Look::Booking:
            return infoColor();
        case BookingAction::Look::Highlight:
            return currentPalette().highlight;
        case BookingAction::Look::Plain:
            break;
    }
    return textColor();
}

QString sourceTag(const QJsonObject& booking) {
    // An empty result means no tag: cardSummary() leaves the part out and
    // BookingCard::paintEvent() neither measures nor paints one. Any source other than these two
    // words ends up there.
    const QString source = textOf(booking, QStringLiteral("source"));
    if (source == u"web") return zamo::tr("Online");
    if (source == u"telegram") return QStringLiteral("Telegram");
    return {};
}

QString timesOf(const QJsonObject& booking) {
    // Gives the start alone, despite the plural; callers that want the end add endOf().
    return formatTimeOfDay(bookingStartOf(booking));
}

QString endOf(const QJsonObject& booking) {
    // Cuts the clock time out by position: ten characters of day and one separator come before it,
    // so YYYY-MM-DDT14:30:00 gives 14:30. A text of eleven characters or fewer gives an empty
    // string.
    return textOf(booking, QStringLiteral("end")).mid(11, 5);
}

QString nameOf(const QJsonObject& booking) {
    // A booking without a name still needs something to paint and to read aloud, so a translated
    // general word takes its place.
    const QString name = textOf(booking, QStringLiteral("name"));
    return name.isEmpty() ? zamo::tr("Customer") : name;
}

// Every text of a card, as assistive technology reads it.
QString cardSummary(const QJsonObject& booking) {
    // The first part joins start and end with a dash, as in 14:30–15:00. The card paints its texts
    // itself, so without this summary a screen reader would have nothing to read.
    QStringList parts{timesOf(booking) + u'–' + endOf(booking), nameOf(booking),
                      bookingCardLine(booking),
                      bookingStatusLabel(textOf(booking, QStringLiteral("status")))};
    // The same test decides the card's height and whether the note is painted, so all three have
    // to change together. A null or missing note is not a string and adds nothing.
    if (booking.value(QStringLiteral("note")).isString())
        parts << textOf(booking, QStringLiteral("note"));
    if (!sourceTag(booking).isEmpty()) parts << sourceTag(booking);
    return parts.join(QStringLiteral(" · "));
}

}  // namespace

QColor bookingStatusColor(const QString& status) {
    // The comparison is exact, so a word in another case falls through to the muted colour.
    if (status == u"requested") return warningColor();
    if (status == u"booked") return infoColor();
    if (status == u"arrived") return currentPalette().highlight;
    if (status == u"done") return accentColor();
    if (status == u"no_show") return dangerColor();
    return mutedTextColor();
}

// --- the strip -------------------------------------------------------------------------------

DayStripChip::DayStripChip(QDate day, int activeCount, bool chosen, QWidget* parent)
    : QAbstractButton(parent), day_(day), count_(activeCount) {
    setObjectName(QStringLiteral("bookingsDay-") + isoDay(day));
    // The checked state carries "chosen" to paintEvent(). A click toggles it too, but the click
    // also leads to render(), which builds new chips with the state taken from the page's day.
    setCheckable(true);
    setChecked(chosen);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // QDate counts weekdays from 1 for Monday to 7 for Sunday, while the name functions are given
    // 0 to 6, so a Wednesday goes in as 2.
    QString spoken = weekdayName(day.dayOfWeek() - 1) + u' ' + QString::number(day.day());
    // On screen the active bookings are a bare dot; the spoken name carries the number and leaves
    // it out at zero.
    if (activeCount > 0)
        spoken +=
            QStringLiteral(" · ") + zamo::tr("{n} bookings", {{"n", QString::number(activeCount)}});
    setAccessibleName(spoken);
    setText(bookingStripDayName(day.dayOfWeek() - 1));
}

QSize DayStripChip::sizeHint() const {
    // Fits the fixed offsets in paintEvent(): after the 2 px inset the box is 44 by 64, with the
    // weekday from 8 to 24, the number from 24 to 48 and the mark centred at 57.
    return {48, 68};
}

void DayStripChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the focus outline, which is 2 px wide and lies half outside the
    // box; without it the edge would be clipped.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    const bool chosen = isChecked();
    p.setPen(hasFocus() ? QPen(accentColor(), 2) : QPen(lineColor(), 1));
    p.setBrush(chosen ? accentColor() : cardColor());
    p.drawRoundedRect(box, 14, 14);
    const QColor ink = chosen ? QColor(Qt::white) : textColor();
    QFont small = font();
    small.setPixelSize(11);
    p.setFont(small);
    // The muted weekday colour is meant for the card background only; on the accent fill both
    // texts are white.
    p.setPen(chosen ? ink : mutedTextColor());
    p.drawText(QRectF(box.left(), box.top() + 6, box.width(), 16), Qt::AlignCenter, text());
    QFont big = font();
    big.setPixelSize(17);
    big.setWeight(QFont::Bold);
    p.setFont(big);
    p.setPen(ink);
    p.drawText(QRectF(box.left(), box.top() + 22, box.width(), 24), Qt::AlignCenter,
               QString::number(day_.day()));
    if (count_ > 0) {
        p.setPen(Qt::NoPen);
        // The mark changes colour with the fill, so that it stands out from the accent on a chosen
        // day.
        p.setBrush(chosen ? currentPalette().highlight : infoColor());
        p.drawEllipse(QPointF(box.center().x(), box.bottom() - 9), 3.5, 3.5);
    }
}

// --- the cards -------------------------------------------------------------------------------

BookingCard::BookingCard(QJsonObject booking, QWidget* parent)
    : QAbstractButton(parent), booking_(std::move(booking)) {
    // The parameter has been moved into booking_ by now, so everything from here on has to read
    // the member.
    setObjectName(QStringLiteral("bookingCard-%1").arg(intOf(booking_, QStringLiteral("id"))));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(cardSummary(booking_));
    // The width follows the column, while the height stays at sizeHint(), which the offsets in
    // paintEvent() count on.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize BookingCard::sizeHint() const {
    // A note adds a third line and 18 px. Without it the card body is 69 px high, 74 less the 5 px
    // taken off in paintEvent(), and the second line ends at 54. With it the body is 87 px and the
    // note ends at 74.
    const bool note = booking_.value(QStringLiteral("note")).isString();
    return {360, note ? 92 : 74};
}

void BookingCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QString status = textOf(booking_, QStringLiteral("status"));
    const QColor tone = bookingStatusColor(status);
    // Half a pixel of inset puts the 1 px outline on pixel centres, so it stays sharp; the further
    // 4 px at the bottom are left unpainted below the card.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -4.5);
    p.setPen(hasFocus() ? QPen(accentColor(), 2) : QPen(AppCard::borderColor(), 1));
    p.setBrush(underMouse() ? colorWithOpacity(accentColor(), 0.05) : cardColor());
    p.drawRoundedRect(card, 14, 14);

    // The badge follows the card's height less 20. The start sits on its middle line and the end
    // hangs below it, so the pair stays centred at both card heights.
    const QRectF badge(card.left() + 10, card.top() + 10, 60, card.height() - 20);
    p.setPen(Qt::NoPen);
    p.setBrush(colorWithOpacity(tone, 0.12));
    p.drawRoundedRect(badge, 10, 10);
    QFont bold = font();
    bold.setPixelSize(15);
    bold.setWeight(QFont::Bold);
    QFont small = font();
    small.setPixelSize(12);
    p.setFont(bold);
    p.setPen(tone);
    p.drawText(QRectF(badge.left(), badge.center().y() - 20, badge.width(), 20),
               Qt::AlignHCenter | Qt::AlignBottom, timesOf(booking_));
    p.setFont(small);
    p.setPen(mutedTextColor());
    p.drawText(QRectF(badge.left(), badge.center().y(), badge.width(), 18),
               Qt::AlignHCenter | Qt::AlignTop, endOf(booking_));

    // The tags on the right, measured first so the texts leave room for them.
    const QFont tf = tagFont(font());
    const QFontMetrics tm(tf);
    const QString label = bookingStatusLabel(status);
    const QSize statusSize = tagSize(tm, label, false);
    const QString source = sourceTag(booking_);
    const QSize sourceSize = source.isEmpty() ? QSize() : tagSize(tm, source, true);
    // Without a source the size is QSize(), whose width is -1, so the status tag alone sets the
    // width.
    const int tagsWidth = std::max(statusSize.width(), sourceSize.width());
    const int right = int(card.right()) - 12;
    // This has to be the font the tags were measured in, or their texts would not fit the
    // rectangles worked out from tm.
    p.setFont(tf);
    const qreal dpr = devicePixelRatioF();
    paintTag(p,
             QRect(right - statusSize.width(), int(card.top()) + 12, statusSize.width(),
                   statusSize.height()),
             label, tone, {}, status == u"requested", dpr);
    if (!source.isEmpty()) {
        // sourceTag() is non-empty for two words only, so a source that is not web here must be
        // the other one.
        const QIcon glyph = zamo::icon(textOf(booking_, QStringLiteral("source")) == u"web"
                                           ? QStringLiteral("public")
                                           : QStringLiteral("send"),
                                       bookingColor(), 14);
        // The source tag goes 4 px under the status tag: 16 is the 12 px offset from the top plus
        // that gap.
        paintTag(p,
                 QRect(right - sourceSize.width(), int(card.top()) + 16 + statusSize.height(),
                       sourceSize.width(), sourceSize.height()),
                 source, bookingColor(), glyph, false, dpr);
    }

    const int left = int(badge.right()) + 12;
    // At the hinted width of 360, right is 347 and left is 82, so tags 80 px wide leave 347 - 80 -
    // 10 - 82 = 175 px. The texts are elided to this width, so a long name cannot run under the
    // tags.
    const int width = right - tagsWidth - 10 - left;
    QFont name = font();
    name.setPixelSize(15);
    name.setWeight(QFont::DemiBold);
    p.setFont(name);
    p.setPen(textColor());
    int y = int(card.top()) + 12;
    p.drawText(QRect(left, y, width, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(name).elidedText(nameOf(booking_), Qt::ElideRight, width));
    y += 24;
    p.setFont(small);
    p.setPen(mutedTextColor());
    p.drawText(QRect(left, y, width, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(small).elidedText(bookingCardLine(booking_), Qt::ElideRight, width));
    if (booking_.value(QStringLiteral("note")).isString()) {
        y += 20;
        // The note's mark is drawn as an icon: the app's faces have no picture characters.
        paintIcon(p, QRectF(left, y + 2, 14, 14), QStringLiteral("notes"), mutedTextColor());
        // The 18 px step past the mark is its 14 px plus a gap of 4. The same 18 come off the
        // width, so the note ends where the lines above do.
        p.drawText(QRect(left + 18, y, width - 18, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(small).elidedText(textOf(booking_, QStringLiteral("note")),
                                                  Qt::ElideRight, width - 18));
    }
}

// --- the action sheet ------------------------------------------------------------------------

BookingActionSheet::BookingActionSheet(const QJsonObject& booking, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("bookingActions"));
    const QString head =
        timesOf(booking) + QStringLiteral(" · ") + textOf(booking, QStringLiteral("name"));
    setWindowTitle(head);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);
    column->addWidget(themeLabel(QStringLiteral("bookingActionsHead"), head, textColor, 17, 700));
    QStringList under;
    if (booking.value(QStringLiteral("employee_name")).isString())
        under << textOf(booking, QStringLiteral("employee_name"));
    for (const QJsonValue& s : listOf(booking, QStringLiteral("services")))
        under << textOf(s.toObject(), QStringLiteral("name"));
    // With neither a person nor services the label is left out, not added empty.
    if (!under.isEmpty())
        column->addWidget(themeLabel(QStringLiteral("bookingActionsLine"),
                                     under.join(QStringLiteral(" · ")), mutedTextColor, 13, 400));
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    // The entries and their order come from bookingActions(); the sheet does not know what an
    // action does. The word in entry.action is the contract with runBookingAction(), which
    // compares it with its own list, so a new word has to be added there as well.
    for (const BookingAction& entry : bookingActions(booking)) {
        const QString text =
            entry.detail.isEmpty() ? entry.label : entry.label + u'\n' + entry.detail;
        auto* button = styledButton(QStringLiteral("bookingAction-") + entry.action, text, "text");
        // "cancel" is both Decline and Cancel booking; each sheet shows only one of them.
        button->setIcon(zamo::icon(entry.icon, lookColor(entry.look), 22));
        button->setIconSize(QSize(22, 22));
        // An entry with a detail has two lines of text and needs the taller row.
        button->setMinimumHeight(entry.detail.isEmpty() ? 44 : 56);
        // The line break of the visible text becomes a dot here, so that both lines are read as
        // one name.
        button->setAccessibleName(entry.detail.isEmpty()
                                      ? entry.label
                                      : entry.label + QStringLiteral(" · ") + entry.detail);
        if (entry.look == BookingAction::Look::Danger) button->setProperty("tone", "danger");
        // The click comes after this loop is over, so the lambda keeps its own copy of the word
        // and no reference to entry.
        const QString action = entry.action;
        connect(button, &QPushButton::clicked, this, [this, action] {
            // Set before accept(), since accept() ends the wait in bookingActionSheet(), which
            // then reads action(). Closing the sheet in another way leaves the word unset.
            action_ = action;
            accept();
        });
        column->addWidget(button, 0, Qt::AlignLeft);
    }
    setMinimumWidth(360);
}

QCoro::Task<std::optional<QString>> bookingActionSheet(QWidget* parent, QJsonObject booking) {
    // The sheet belongs to parent and may be deleted with it during the wait. The QPointer then
    // turns null, and the caller gets the same nullopt as for a dismissed sheet.
    QPointer<BookingActionSheet> sheet = new BookingActionSheet(booking, parent);
    const int answer = co_await openAndWait(sheet);
    if (!sheet) co_return std::nullopt;
    // Copied out before the sheet is handed to deleteLater(), so the result does not depend on how
    // long the sheet lives.
    const std::optional<QString> action =
        answer == QDialog::Accepted ? sheet->action() : std::nullopt;
    sheet->deleteLater();
    co_return action;
}

// --- the page --------------------------------------------------------------------------------

BookingsPage::BookingsPage(HomeContext& home, StartSale startSale, QWidget* parent)
    : QWidget(parent), home_(home), startSale_(std::move(startSale)), day_(QDate::currentDate()) {
    // Builds the fixed frame once. render() later refills, relabels or hides its parts but does
    // not replace them, so the widget pointers stay good as long as the page does.
    setObjectName(QStringLiteral("bookingsPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // The 96 px at the bottom let the last card scroll clear of the New booking button, which
    // floats over the content and takes up its own height, at least 48, plus 20 px below it.
    column->setContentsMargins(16, 12, 16, 96);
    column->setSpacing(10);
    scroll->setWidget(content);

    strip_ = new QWidget;
    strip_->setObjectName(QStringLiteral("bookingsStrip"));
    auto* stripRow = new QHBoxLayout(strip_);
    stripRow->setContentsMargins(0, 0, 0, 0);
    stripRow->setSpacing(4);
    auto* stripScroll = new QScrollArea;
    stripScroll->setFrameShape(QFrame::NoFrame);
    stripScroll->setWidgetResizable(true);
    stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripScroll->setFocusPolicy(Qt::NoFocus);
    stripScroll->setFixedHeight(84);
    stripScroll->setWidget(strip_);
    auto* stripLine = new QHBoxLayout;
    stripLine->addWidget(stripScroll, 1);
    auto* calendar = new IconButton(QStringLiteral("calendar_month"), zamo::tr("Pick a day"));
    calendar->setObjectName(QStringLiteral("bookingsPickDay"));
    // The returned task is not kept: the coroutine carries on by itself, which is why it has to
    // check that the page is still there.
    connect(calendar, &QAbstractButton::clicked, this, [this] { pickBookingsDay(); });
    stripLine->addWidget(calendar);
    column->addLayout(stripLine);

    auto* titleRow = new QHBoxLayout;
    title_ = themeLabel(QStringLiteral("bookingsDayTitle"), QString(), textColor, 17, 700);
    titleRow->addWidget(title_, 1);
    finished_ = styledButton(QStringLiteral("bookingsFinished"), QString(), "text");
    connect(finished_, &QPushButton::clicked, this, [this] { setShowFinished(!showFinished_); });
    titleRow->addWidget(finished_);
    column->addLayout(titleRow);

    spinner_ = new BusySpinner(36);
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    empty_ = new QWidget;
    empty_->setObjectName(QStringLiteral("bookingsEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addWidget(new IconView(QStringLiteral("calendar_month"), mutedTextColor(), 40), 0,
                           Qt::AlignHCenter);
    emptyColumn->addWidget(
        themeLabel(QStringLiteral("bookingsEmptyText"), zamo::tr("No bookings for this day"),
                   mutedTextColor, 15, 400),
        0, Qt::AlignHCenter);
    column->addWidget(empty_);
    cardsHost_ = new QWidget;
    cardsColumn_ = new QVBoxLayout(cardsHost_);
    cardsColumn_->setContentsMargins(0, 0, 0, 0);
    cardsColumn_->setSpacing(6);
    column->addWidget(cardsHost_);
    column->addStretch();

    newBooking_ = styledButton(QStringLiteral("bookingsNew"), zamo::tr("New booking"), "primary");
    newBooking_->setIcon(zamo::icon(QStringLiteral("add"), Qt::white, 20));
    // The button gets the page as its parent but no layout, so that it can lie over the scroll
    // area; resizeEvent() gives it its size and place.
    newBooking_->setParent(this);
    newBooking_->setMinimumHeight(48);
    connect(newBooking_, &QPushButton::clicked, this, [this] { newBookingFromList(); });

    // render() needs the widget pointers set above, and it comes first so that the page opens with
    // strip, title and spinner. loadBookings() then runs up to its first wait and returns here
    // while the answer is on its way.
    render();
    loadBookings();
}

QList<BookingCard*> BookingsPage::cards() const {
    // Looks up the live widgets and keeps no list; the pointers are good only until the next
    // render(), which deletes the cards.
    return cardsHost_->findChildren<BookingCard*>();
}

QList<DayStripChip*> BookingsPage::stripChips() const {
    return strip_->findChildren<DayStripChip*>();
}

void BookingsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    newBooking_->adjustSize();
    // On a page of 400 by 600 a button of 150 by 48 goes to 230, 532. It has to be raised because
    // the scroll area fills the same space.
    newBooking_->move(width() - newBooking_->width() - 20, height() - newBooking_->height() - 20);
    newBooking_->raise();
}

void BookingsPage::chooseDay(QDate day) {
    day_ = day;
    // Rendering before loading lets the title and the chosen chip change at once, without waiting
    // for the server.
    render();
    loadBookings();
}

void BookingsPage::setShowFinished(bool on) {
    showFinished_ = on;
    // The filter works on the list already held, so no request is needed.
    render();
}

void BookingsPage::render() {
    // The strip starts at the current date each time, so a page left open past midnight moves on
    // at its next render.
    const QDate today = QDate::currentDate();
    for (DayStripChip* chip : stripChips()) delete chip;
    auto* stripRow = static_cast<QHBoxLayout*>(strip_->layout());
    for (int i = 0; i < kStripDays; ++i) {
        const QDate day = today.addDays(i);
        // counts_ is keyed by iso day, and value() gives 0 for a day it does not hold, so that
        // chip has no mark. When the chosen day lies outside the fourteen, say 20 days ahead, no
        // chip is checked.
        auto* chip = new DayStripChip(day, counts_.value(isoDay(day)), isoDay(day) == isoDay(day_));
        connect(chip, &QAbstractButton::clicked, this, [this, day] { chooseDay(day); });
        stripRow->addWidget(chip);
        chip->show();
    }
    title_->setText(dayTitleText(day_));
    // An empty text means there is nothing to switch, and it hides the button.
    const QString finished = finishedButtonText(bookings_, showFinished_);
    finished_->setText(finished);
    finished_->setAccessibleName(finished);
    finished_->setVisible(!finished.isEmpty());

    const QList<QJsonObject> shown = shownBookings(bookings_, showFinished_);
    spinner_->setVisible(loading_);
    // Judged by the filtered list, and held back during the first load so that it does not appear
    // beside the spinner.
    empty_->setVisible(!loading_ && shown.isEmpty());
    for (BookingCard* card : cards()) delete card;
    for (const QJsonObject& booking : shown) {
        auto* card = new BookingCard(booking);
        // The lambda's copy is passed by value into the coroutine, so the action keeps its booking
        // even after a render() has deleted the card.
        connect(card, &QAbstractButton::clicked, this,
                [this, booking] { runBookingAction(booking); });
        cardsColumn_->addWidget(card);
        card->show();
    }
}

QCoro::Task<> BookingsPage::loadBookings() {
    QPointer self(this);
    const QDate today = QDate::currentDate();
    const QString fortnight = bookingsPath(today, kStripDays);
    const QString day = bookingsPath(day_);
    try {
        const QJsonValue counted = co_await api().apiGet(fortnight);
        if (!self) co_return;
        const QJsonValue listed = co_await api().apiGet(day);
        if (!self) co_return;
        const QJsonValue countedList = counted.toObject().value(QStringLiteral("bookings"));
        const QJsonValue dayList = listed.toObject().value(QStringLiteral("bookings"));
        // An answer without a list takes the same route as a failed request; otherwise it could
        // pass for a day with no bookings.
        if (!countedList.isArray() || !dayList.isArray())
            throw ApiError(
                zamo::tr("The server sent an answer this app cannot read. Try again in a moment."),
                0);
        // Both answers are in and checked before either field changes, so a failure in the second
        // request leaves the old counts and the old list together.
        counts_ = activeCountsByDay(objectsOf(countedList));
        bookings_ = objectsOf(dayList);
    } catch (const ApiError& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    // Reached after success and after a reported error, so the spinner goes and loadEnded() is
    // sent in both cases. loading_ starts true and is not set again, so later loads run without
    // the spinner.
    loading_ = false;
    render();
    Q_EMIT loadEnded();
}

QCoro::Task<> BookingsPage::pickBookingsDay() {
    QPointer self(this);
    const QDate today = QDate::currentDate();
    // The picker reaches from 60 days back to 180 ahead, well past the strip. Closing it without a
    // choice leaves the page as it was.
    const std::optional<QDate> picked =
        co_await pickDay(this, QStringLiteral("bookingsDayPicker"), zamo::tr("Pick a day"),
                         today.addDays(-60), today.addDays(180), day_);
    if (!self || !picked) co_return;
    chooseDay(*picked);
}

QCoro::Task<> BookingsPage::newBookingFromList() {
    QPointer self(this);
    BookingFormArgs args;
    // The form is given the day in view. Only a saved booking leads to a load, which renews the
    // strip's counts along with the list.
    args.day = day_;
    const bool saved = co_await openBookingForm(home_, args);
    if (!self || !saved) co_return;
    co_await loadBookings();
}

QCoro::Task<> BookingsPage::runBookingAction(QJsonObject booking) {
    QPointer self(this);
    const std::optional<QString> action = co_await bookingActionSheet(this, booking);
    // A dismissed sheet ends here: nothing is sent or loaded, and actionEnded() is not emitted.
    if (!self || !action) co_return;
    const QString phone = textOf(booking, QStringLiteral("phone"));
    try {
        if (*action == u"sale") {
            // The sale form takes the booking; this page and any above the shell go.
            const StartSale startSale = startSale_;
            // Popping can destroy this page and startSale_ with it, which is why the callback was
            // copied to a local; booking lives in the coroutine's frame. No member may be used
            // after this, so the branch returns without a load or actionEnded().
            if (Navigator* nav = Navigator::of(this))
                while (nav->depth() > 1) nav->pop();
            if (startSale) startSale(booking);
            co_return;
        }
        const std::optional<QString> path = bookingPath(booking);
        if (*action == u"approve" || *action == u"arrived" || *action == u"no_show") {
            // Throwing here leads to the catch below, so a booking without a path is reported in
            // the same way as a server error.
            if (!path) throw ApiError(zamo::tr("This booking cannot be changed"), 0);
            // Approve is the one word that differs from the status it sets: it sends booked, while
            // arrived and no_show go out as they are.
            const QString status = *action == u"approve" ? QStringLiteral("booked") : *action;
            const QJsonObject body{{"status", status}};
            co_await api().apiPatch(*path, body);
        } else if (*action == u"cancel") {
            if (!path) throw ApiError(zamo::tr("This booking cannot be changed"), 0);
            co_await api().apiDelete(*path);
        } else if (*action == u"edit") {
            BookingFormArgs args;
            args.booking = booking;
            // The form's result is not looked at, so the day is loaded again even if nothing was
            // saved.
            co_await openBookingForm(home_, args);
        } else if (*action == u"remind") {
            openSmsApp(phone, bookingReminderText(booking, currentShopName()));
        } else if (*action == u"call") {
            callPhone(phone);
        }
        if (!self) co_return;
        co_await loadBookings();
    } catch (const ApiError& e) {
        if (self) showErrorSnack(this, e);
    }
    // Sent after a finished action and after a reported error. A load that fails with an ApiError
    // has already shown its message inside loadBookings().
    if (self) Q_EMIT actionEnded();
}

}  // namespace zamo
