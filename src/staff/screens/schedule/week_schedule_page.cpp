/*
 * Paints a staff week as one grid widget and runs the page around it. A load stores the raw reply
 * in data_; render() parses it, hands it to the grid and rebuilds everything else from scratch.
 * Clicks and keys in the grid come back as signals that open the page's sheets. The grid itself is
 * made once and moved from content to content, so its current cell lasts through a reload.
 * Throughout the grid, day -1 means the name column and 0 to 6 the days.
 */
#include "staff/screens/schedule/week_schedule_page.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/calendar/calendar_names.h"
#include "core/calendar/iso_day.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/app_fonts.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/holiday_tile.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/person_avatar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/section_header.h"
#include "core/ui/theme_label.h"
#include "staff/schedule/schedule_dates.h"
#include "staff/schedule/schedule_status.h"
#include "staff/screens/schedule/schedule_widgets.h"

namespace zamo {

namespace {

// Added both above and below a row, so two neighbouring rows stand 8 px apart.
constexpr int kRowGap = 4;

}  // namespace

// --- The grid ---------------------------------------------------------------------------------

WeekScheduleGrid::WeekScheduleGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("weekGrid"));
    // The cells are painted and are not child widgets, so the grid takes the focus as a whole and
    // moves its own current cell with the keys.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(zamo::tr("Week schedule"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Replaces all that the grid draws. cells_ runs parallel to reply_.staff, cells_[r] being the days
// of staff[r], so the two must change together.
void WeekScheduleGrid::setWeek(const ScheduleReply& reply, const QDate& weekStart,
                               const QDate& today, const CalendarSettings& settings, bool canEdit) {
    reply_ = reply;
    cells_.clear();
    for (const QJsonObject& row : reply_.staff) cells_ << cellsOf(row);
    weekStart_ = weekStart;
    today_ = today;
    settings_ = settings;
    canEdit_ = canEdit;
    // Keeps the current row inside the new list: row 4 becomes row 2 when three people are left.
    // The inner max makes the upper bound 0 for an empty list, as std::clamp needs bounds in
    // order.
    currentPerson_ = std::clamp(currentPerson_, 0, std::max(0, int(reply_.staff.size()) - 1));
    // The rows' height does not depend on the width; the card above it lays out by height.
    setFixedHeight(heightForWidth(width()));
    update();
}

// The second calendar's line is painted from 48 to 62, which is where the two heights come from; 6
// px of space follow. The head is thus 68 px high with that line and 54 without.
int WeekScheduleGrid::headHeight() const {
    const bool second = reply_.labels.size() == 7 && !settings_.secondCalendar.isEmpty();
    return (second ? 62 : 48) + 6;
}

// Whole pixels only: up to 6 px can be left over at the right edge. Once less than 168 px remain
// beside the names, the columns stay 24 px wide.
int WeekScheduleGrid::dayWidth() const {
    return std::max(24, (width() - nameWidth) / 7);
}

int WeekScheduleGrid::heightForWidth(int) const {
    return headHeight() + int(reply_.staff.size()) * (cellHeight + 2 * kRowGap);
}

QSize WeekScheduleGrid::sizeHint() const {
    return {nameWidth + 7 * 56, heightForWidth(0)};
}

// The one source of cell geometry: painting, the mouse test and the focus ring all use it, so what
// is drawn and what is clicked cannot drift apart. Row 0 starts 4 px below the head.
QRect WeekScheduleGrid::placeOf(int person, int day) const {
    const int top = headHeight() + person * (cellHeight + 2 * kRowGap) + kRowGap;
    if (day < 0) return QRect(0, top, nameWidth, cellHeight);
    return QRect(nameWidth + day * dayWidth(), top, dayWidth(), cellHeight);
}

// Gives two texts, the weekday and the day of the month, and a third when the second calendar has
// a date. Labels are used only when there is one for each of the seven days; otherwise the number
// comes from the plain date, so a week starting on the 8th shows 8 to 14.
QStringList WeekScheduleGrid::headTexts(int i) const {
    const std::optional<QJsonObject> label =
        reply_.labels.size() == 7 ? std::optional(reply_.labels[i]) : std::nullopt;
    QStringList out{shortWeekdayName(i)};
    const QDate day = weekStart_.addDays(i);
    const auto main = label ? dayInCalendar(*label, settings_.mainCalendar) : std::nullopt;
    out << QString::number(main ? (*main)[2] : day.day());
    if (label && !settings_.secondCalendar.isEmpty()) {
        const auto second = dayInCalendar(*label, settings_.secondCalendar);
        if (second) out << QString::number((*second)[2]);
    }
    return out;
}

void WeekScheduleGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = dayWidth();
    const QFont base = font();
    const bool labelled = reply_.labels.size() == 7;
    for (int i = 0; i < 7; ++i) {
        const QDate day = weekStart_.addDays(i);
        const bool isToday = isoDay(day) == isoDay(today_);
        const bool holiday = settings_.showHolidays && labelled &&
                             !reply_.labels[i].value("holidays").toArray().isEmpty();
        const QStringList texts = headTexts(i);
        const int x = nameWidth + i * w;
        p.setFont(pixelFont(base, 12, 600));
        p.setPen(isToday ? accentColor() : mutedTextColor());
        p.drawText(QRect(x, 0, w, 18), Qt::AlignCenter, texts[0]);
        // A 30 px box centred in the column, 13 px in from each side when the column is 56 wide.
        // Today's solid fill goes before the holiday tint, so a holiday that falls today looks
        // like any other today.
        const QRect box(x + (w - 30) / 2, 20, 30, 26);
        if (isToday) {
            p.setPen(Qt::NoPen);
            p.setBrush(accentColor());
            p.drawRoundedRect(box, 8, 8);
        } else if (holiday) {
            QColor tint = currentPalette().highlight;
            tint.setAlphaF(0.25);
            p.setPen(Qt::NoPen);
            p.setBrush(tint);
            p.drawRoundedRect(box, 8, 8);
        }
        p.setFont(pixelFont(base, 15, 700));
        p.setPen(isToday ? QColor(Qt::white) : textColor());
        p.drawText(box, Qt::AlignCenter, texts[1]);
        if (texts.size() > 2) {
            p.setFont(pixelFont(base, 11, 400));
            p.setPen(mutedTextColor());
            p.drawText(QRect(x, 48, w, 14), Qt::AlignCenter, texts[2]);
        }
    }
    const bool focused = hasFocus();
    for (int r = 0; r < reply_.staff.size(); ++r) {
        const QJsonObject& row = reply_.staff[r];
        const QRect name = placeOf(r, -1);
        // The avatar's letter, then the name in up to two lines.
        const QRect avatar(name.left(), name.center().y() - 9, 18, 18);
        QColor soft = accentColor();
        soft.setAlphaF(0.14);
        p.setPen(Qt::NoPen);
        p.setBrush(soft);
        p.drawEllipse(avatar);
        p.setPen(accentColor());
        p.setFont(pixelFont(base, 10, 700));
        const QString person = textOf(row, "name");
        p.drawText(avatar, Qt::AlignCenter,
                   person.isEmpty() ? QStringLiteral("?") : person.left(1).toUpper());
        p.setFont(pixelFont(base, 12, 700));
        p.setPen(textColor());
        const QRect nameText(avatar.right() + 6, name.top(), name.width() - 26, name.height());
        const QFontMetrics metrics(p.font());
        // A name that would wrap to more than two lines is shortened to about two lines' width,
        // less one average character, and then wrapped.
        QString shown = person;
        if (metrics.boundingRect(nameText, Qt::TextWordWrap, person).height() >
            2 * metrics.height())
            shown = metrics.elidedText(person, Qt::ElideRight,
                                       nameText.width() * 2 - metrics.averageCharWidth());
        p.drawText(nameText, Qt::AlignVCenter | Qt::TextWordWrap, shown);
        // A row with fewer than seven cells leaves the rest of its line blank. press() has the
        // matching check, so a blank place does nothing.
        for (int d = 0; d < std::min<qsizetype>(7, cells_[r].size()); ++d) {
            const QJsonObject& cell = cells_[r][d];
            const QString status = textOf(cell, "status");
            const QRect box = placeOf(r, d).adjusted(2, 0, -2, 0);
            p.setPen(Qt::NoPen);
            p.setBrush(scheduleCellBackground(status));
            p.drawRoundedRect(box, 10, 10);
            if (status == u"work") {
                p.setPen(accentColor());
                p.setFont(pixelFont(base, 11, 600));
                // The start hangs at the bottom of the upper half and the end at the top of the
                // lower half, so the two meet in the middle. In a box 40 px high they get 4 to 20
                // and 20 to 36.
                p.drawText(box.adjusted(0, 4, 0, -box.height() / 2),
                           Qt::AlignHCenter | Qt::AlignBottom,
                           shortHourText(textOf(cell, "start")));
                p.drawText(box.adjusted(0, box.height() / 2, 0, -4),
                           Qt::AlignHCenter | Qt::AlignTop, shortHourText(textOf(cell, "end")));
            } else {
                const QRect glyph(box.center().x() - 9, box.center().y() - 9, 18, 18);
                paintIcon(p, glyph, scheduleStatusIcon(status), scheduleStatusColor(status));
            }
        }
    }
    // Drawn last so that the ring lies over the cells. The brush must be cleared, or the last fill
    // used would cover the current cell.
    if (focused && !reply_.staff.isEmpty()) {
        QPen pen(accentColor(), 2);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(placeOf(currentPerson_, currentDay_).adjusted(1, 1, -1, -1), 10, 10);
    }
}

// The common end of a click and of Enter or Space. A name answers only when the week can be
// edited, while a day is reported to everyone and the receiver decides what to offer.
void WeekScheduleGrid::press(int person, int day) {
    if (person < 0 || person >= reply_.staff.size()) return;
    if (day < 0) {
        if (canEdit_) Q_EMIT namepressed(reply_.staff[person]);
        return;
    }
    if (day < cells_[person].size()) Q_EMIT cellPressed(reply_.staff[person], cells_[person][day]);
}

// Tries each place in turn, names included. The head and the gaps between rows belong to no cell,
// so a release there changes nothing.
void WeekScheduleGrid::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    for (int r = 0; r < reply_.staff.size(); ++r)
        for (int d = -1; d < 7; ++d)
            if (placeOf(r, d).contains(at)) {
                // The current cell moves before the press is reported, so the arrow keys go on
                // from the clicked place.
                currentPerson_ = r;
                currentDay_ = d;
                update();
                press(r, d);
                return;
            }
}

// Arrows stop at the edges and do not wrap: the day stays within -1 to 6 and the person within the
// list. The check for an empty list comes first because Down would otherwise set the person to -1.
// Keys not used here go to QWidget, so that the parents still get them.
void WeekScheduleGrid::keyPressEvent(QKeyEvent* event) {
    if (reply_.staff.isEmpty()) return QWidget::keyPressEvent(event);
    switch (event->key()) {
        case Qt::Key_Left:
            currentDay_ = std::max(-1, currentDay_ - 1);
            break;
        case Qt::Key_Right:
            currentDay_ = std::min(6, currentDay_ + 1);
            break;
        case Qt::Key_Up:
            currentPerson_ = std::max(0, currentPerson_ - 1);
            break;
        case Qt::Key_Down:
            currentPerson_ = std::min(int(reply_.staff.size()) - 1, currentPerson_ + 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            press(currentPerson_, currentDay_);
            // Leaves without describing the cell again, since a press does not move it.
            return;
        default:
            return QWidget::keyPressEvent(event);
    }
    describeCurrent();
    update();
}

void WeekScheduleGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    describeCurrent();
}

// A screen reader sees the grid as a single widget, so the current cell is put into its
// description and the change is announced. With the name column current, or a day the row lacks,
// the text is the name alone. currentPerson_ must be in range here, which setWeek() and the key
// limits ensure.
void WeekScheduleGrid::describeCurrent() {
    if (reply_.staff.isEmpty()) return;
    const QJsonObject& row = reply_.staff[currentPerson_];
    QString text = textOf(row, "name");
    if (currentDay_ >= 0 && currentDay_ < cells_[currentPerson_].size())
        text += u' ' + cellStateLine(cells_[currentPerson_][currentDay_]);
    setAccessibleDescription(text);
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

// --- The page ---------------------------------------------------------------------------------

WeekSchedulePage::WeekSchedulePage(bool canEdit, const CalendarSettings& settings, QWidget* parent)
    : SchedulePage(canEdit, settings, parent) {
    setObjectName(QStringLiteral("weekSchedulePage"));
    column_ = scrollingColumn(this, 900, QMargins(12, 8, 12, 24));
    // Has no parent yet: the first render() below either places it in a card or puts it under the
    // page.
    grid_ = new WeekScheduleGrid;
    connect(grid_, &WeekScheduleGrid::namepressed, this,
            [this](const QJsonObject& row) { editWeeklyHours(row); });
    connect(grid_, &WeekScheduleGrid::cellPressed, this,
            [this](const QJsonObject& row, const QJsonObject& cell) {
                openScheduleCellSheet(row, cell);
            });
    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    connect(refresh, &QShortcut::activated, this, [this] { loadWeekSchedule(); });
    // Must be set before the first render and load, as both read it.
    weekStart_ = thisWeek();
    render();
    loadWeekSchedule();
}

// Replaces the clock for "today" and "this week". It neither redraws nor moves the shown week, so
// the change is seen at the next render.
void WeekSchedulePage::setNow(const QDateTime& now) {
    now_ = now;
}

QDate WeekSchedulePage::thisWeek() const {
    return weekStart(now_.value_or(QDateTime::currentDateTime())).date();
}

// `weeks` may be negative: -1 takes a week starting on the 15th back to the 8th. weekStart_ has to
// change before the load, which asks for whatever week it then holds.
void WeekSchedulePage::moveWeek(int weeks) {
    weekStart_ = weekStart_.addDays(7 * weeks);
    render();
    loadWeekSchedule();
}

void WeekSchedulePage::showThisWeek() {
    weekStart_ = thisWeek();
    render();
    loadWeekSchedule();
}

// Loads may overlap when the week is changed quickly, so each remembers the week it asked for and
// compares it on return.
QCoro::Task<> WeekSchedulePage::loadWeekSchedule() {
    QPointer self(this);
    loading_ = true;
    render();
    // Copied before the first wait, since weekStart_ can move while the request is out.
    const QDate asked = weekStart_;
    try {
        const QJsonValue reply = co_await api().apiGet(schedulePath(asked, 7));
        if (!self) co_return;
        // A reply for a week no longer shown is dropped: the newer load brings its own.
        if (asked == weekStart_) {
            readSchedule(reply.toObject());  // a malformed reply fails here, not while drawing
            data_ = reply.toObject();
        }
    } catch (const std::exception& e) {
        if (!self) co_return;
        // Reached by a failed request and by a reply that readSchedule() rejects. data_ is
        // assigned only after the parse, so in both cases it keeps its earlier value.
        showErrorSnack(this, e);
    }
    if (!self) co_return;
    // An overtaken load leaves the flag set, because the load for the shown week has still to
    // clear it.
    if (asked == weekStart_) loading_ = false;
    render();
    Q_EMIT loaded();
}

// Shows a ready reply without a request and without emitting loaded(). `start` has to be the
// reply's first day, as the grid counts its dates from it.
void WeekSchedulePage::showWeek(const QDate& start, const QJsonObject& reply) {
    weekStart_ = start;
    data_ = reply;
    loading_ = false;
    render();
}

QString WeekSchedulePage::title() const {
    const ScheduleReply reply = data_ ? readSchedule(*data_) : ScheduleReply{};
    if (reply.labels.size() == 7)
        return weekRangeLabel(reply.labels[0], reply.labels[6], settings().mainCalendar);
    // The last day is six days after the first, both included: a week from the 8th ends on the
    // 14th.
    return dayMonthText(weekStart_) + QStringLiteral(" – ") + dayMonthText(weekStart_.addDays(6));
}

// Builds a whole new content widget and swaps it in at the end; only grid_ is reused. It is called
// on every change of week, load state or data, so nothing that must last may live in the content.
void WeekSchedulePage::render() {
    // Stays empty when there is no data or it cannot be read. The parts below that depend on
    // staff, labels or time off then leave themselves out.
    ScheduleReply reply;
    if (data_) {
        try {
            reply = readSchedule(*data_);
        } catch (const std::exception&) {
        }
    }
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("weekContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    const ScheduleNavRow nav = scheduleNavRow(QStringLiteral("week"), title(), {}, 16);
    connect(static_cast<QAbstractButton*>(nav.previous), &QAbstractButton::clicked, this,
            [this] { moveWeek(-1); });
    connect(static_cast<QAbstractButton*>(nav.next), &QAbstractButton::clicked, this,
            [this] { moveWeek(1); });
    column->addWidget(nav.row);
    if (weekStart_ != thisWeek()) {
        auto* back = styledButton(QStringLiteral("thisWeek"), zamo::tr("This week"), "text");
        connect(back, &QPushButton::clicked, this, [this] { showThisWeek(); });
        column->addWidget(back, 0, Qt::AlignHCenter);
    }
    // Only for the first load. Later loads keep the last data on the page while they run.
    if (loading_ && !data_) column->addWidget(new BusySpinner, 0, Qt::AlignHCenter);
    // The test of data_ matters: before the first reply an empty staff list only means that
    // nothing is known yet.
    if (data_ && reply.staff.isEmpty()) {
        auto* empty = new AppCard(themeLabel(QStringLiteral("weekEmpty"),
                                             zamo::tr("Add your team to see who is working"),
                                             mutedTextColor, 15, 400));
        column->addWidget(empty);
    }
    if (!reply.staff.isEmpty()) {
        grid_->setWeek(reply, weekStart_, now_.value_or(QDateTime::currentDateTime()).date(),
                       settings(), canEdit());
        auto* card = new AppCard;
        card->setObjectName(QStringLiteral("weekGridCard"));
        card->setPadding(8);
        // Taken out of the old card before the new one adopts it. Qt hides a widget when its
        // parent changes, hence the show() that follows.
        grid_->setParent(nullptr);
        card->setChild(grid_);
        grid_->show();
        column->addWidget(card);
    } else {
        // With nobody to list, the grid waits hidden under the page. Left in the old card, it
        // would be deleted along with it.
        grid_->setParent(this);
        grid_->hide();
    }
    // A label whose "holidays" is not an array counts as having none. Tiles follow the days, so a
    // holiday listed on two days gets two tiles.
    if (settings().showHolidays)
        for (const QJsonObject& label : reply.labels)
            for (const QJsonObject& holiday :
                 asMapList(label.value("holidays").isArray() ? label.value("holidays")
                                                             : QJsonValue(QJsonArray())))
                column->addWidget(scheduleHolidayTile(holiday, label, settings()));
    // The hint explains how to edit, so it goes only to those who can.
    column->addWidget(scheduleLegend(canEdit()));
    if (!reply.timeOff.isEmpty()) {
        column->addWidget(new SectionHeader(zamo::tr("Time off this week")));
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (const QJsonObject& entry : reply.timeOff) {
            const QString kind = textOf(entry, "kind");
            QWidget* trailing = nullptr;
            if (canEdit()) {
                auto* remove = new IconButton(QStringLiteral("delete"), zamo::tr("Delete"));
                remove->setObjectName(QStringLiteral("deleteTimeOff-%1").arg(intOf(entry, "id")));
                remove->setIconColor(dangerColor);
                // The lambda keeps just the id, so the button does not depend on the local reply,
                // which is gone when render() returns.
                const qint64 id = intOf(entry, "id");
                connect(remove, &QAbstractButton::clicked, this, [this, id] { deleteTimeOff(id); });
                trailing = remove;
            }
            // No `press` here either, which keeps the delete button clickable.
            rows->addWidget(scheduleActionRow(
                QStringLiteral("timeOff-%1").arg(intOf(entry, "id")),
                statusIconLabel(scheduleStatusIcon(kind), scheduleStatusColor(kind), 22),
                timeOffPersonName(entry, reply.staff), timeOffRowSubtitle(entry), trailing, {}));
        }
        auto* card = new AppCard(list);
        card->setPadding(8);
        column->addWidget(card);
    }
    // Takes up the spare height, so a short week stays at the top and its parts are not spread
    // out.
    column->addStretch(1);
    // The grid moves into the new content before the old one is deleted.
    replaceColumnContent(column_, content_, content);
}

}  // namespace zamo
