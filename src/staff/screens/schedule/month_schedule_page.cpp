/*
 * Shows one month of the schedule. MonthSchedulePage asks the server for the month, then for the
 * schedule of exactly its days, keeps both replies and draws from them in render(). One grid
 * widget outlives the redraws and reports a pressed day as an index, which fits both the month's
 * day list and each person's cells. openMonthDaySheet() builds the day sheet from that index and,
 * once a person is chosen there, goes on to the base class's cell sheet, whose successful changes
 * load this page again.
 */
#include "staff/screens/schedule/month_schedule_page.h"

#include <QFrame>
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
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/app_fonts.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/flow_row.h"
#include "core/ui/holiday_tile.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/person_avatar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/section_header.h"
#include "core/ui/tag_chip.h"
#include "core/ui/theme_label.h"
#include "staff/schedule/schedule_dates.h"
#include "staff/schedule/schedule_status.h"
#include "staff/screens/schedule/schedule_widgets.h"

namespace zamo {

namespace {

// A missing or malformed list counts as no holidays, so callers can loop or test isEmpty() without
// looking at the JSON themselves.
QList<QJsonObject> holidaysOf(const QJsonObject& day) {
    const QJsonValue list = day.value("holidays");
    return list.isArray() ? asMapList(list) : QList<QJsonObject>{};
}

// Any key other than "ethiopian" and "islamic" gets the Gregorian label, an empty one included.
QString calendarLabel(const QString& calendar) {
    if (calendar == u"ethiopian") return zamo::tr("Ethiopian");
    if (calendar == u"islamic") return zamo::tr("Islamic (Hijri)");
    return zamo::tr("Gregorian");
}

}  // namespace

// --- The grid ---------------------------------------------------------------------------------

MonthScheduleGrid::MonthScheduleGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("monthGrid"));
    // The grid needs focus for the arrow keys to reach keyPressEvent() and for the dashed frame in
    // paintEvent() to show.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(zamo::tr("Month schedule"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Keeps its own copy of all that painting needs, so a changed month, schedule or setting shows
// only after another call. places_ has to be rebuilt together with days_, because placeOfDay() and
// rows() read it.
void MonthScheduleGrid::setMonth(const QList<QJsonObject>& days, const QList<QJsonObject>& staff,
                                 const QString& today, const CalendarSettings& settings) {
    days_ = days;
    staff_ = staff;
    today_ = today;
    settings_ = settings;
    // The first day's weekday is the offset that brings the days under the column heads, which are
    // painted for weekdays 0 to 6. An empty month has no first day to ask and passes 0.
    const int offset = days.isEmpty() ? 0 : int(intOf(days.first(), "weekday"));
    places_ = monthGridPlaces(offset, int(days.size()));
    // The current day keeps its index from month to month but has to stay valid: index 30 in a
    // month of 30 days becomes 29, and an empty month gives 0.
    current_ = std::clamp(current_, 0, std::max(0, int(days.size()) - 1));
    // Today wins over the index kept above whenever it lies in this month, on a plain redraw too.
    for (int i = 0; i < days.size(); ++i)
        if (textOf(days[i], "date") == today) current_ = i;
    // Months take up different numbers of weeks, so the height is set anew: five rows need 22 + 5
    // * 62 = 332 pixels, six need 394.
    setFixedHeight(heightForWidth(width()));
    update();
}

// The width plays no part, since rows have a fixed height; that is why sizeHint() can pass 0.
int MonthScheduleGrid::heightForWidth(int) const {
    return headHeight() + rows() * dayHeight;
}

QSize MonthScheduleGrid::sizeHint() const {
    return {7 * 56, heightForWidth(0)};
}

// The position in places_ gives the cell: position 9 is column 9 % 7 = 2 and row 9 / 7 = 1, so its
// top is at 22 + 62 = 84. Painting and mouse presses both go through here and so agree. An index
// without a place gives an empty rectangle, which contains no point.
QRect MonthScheduleGrid::placeOfDay(int dayIndex) const {
    const int at = int(places_.indexOf(dayIndex));
    if (at < 0) return {};
    return QRect((at % 7) * columnWidth(), headHeight() + (at / 7) * dayHeight, columnWidth(),
                 dayHeight);
}

void MonthScheduleGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont base = font();
    const int w = columnWidth();
    p.setFont(pixelFont(base, 11, 600));
    p.setPen(mutedTextColor());
    for (int c = 0; c < 7; ++c)
        p.drawText(QRect(c * w, 0, w, 18), Qt::AlignCenter, shortWeekdayName(c));
    const bool second = !settings_.secondCalendar.isEmpty();
    for (int i = 0; i < days_.size(); ++i) {
        const QJsonObject& day = days_[i];
        // Taking 2 pixels off each side leaves a gap of 4 between neighbours. Presses are tested
        // against the full place, so one in the gap still finds its day.
        const QRect box = placeOfDay(i).adjusted(2, 2, -2, -2);
        const QList<QJsonObject> holidays =
            settings_.showHolidays ? holidaysOf(day) : QList<QJsonObject>{};
        const bool isToday = textOf(day, "date") == today_;
        QColor background = pageColor();
        std::optional<HolidayDisplay> mark;
        // The first holiday alone tints the day and gives its mark; further ones appear in the day
        // sheet and in the list under the grid. With holidays switched off the list is empty, mark
        // stays unset and takes no room below.
        if (!holidays.isEmpty()) {
            mark = describeHoliday(holidays.first(), day, settings_);
            background = mark->color;
            background.setAlphaF(0.13);
        }
        p.setPen(isToday ? QPen(accentColor(), 2) : Qt::NoPen);
        p.setBrush(background);
        p.drawRoundedRect(box, 10, 10);
        // A day without a date in the main calendar keeps its box but shows no number.
        const auto main = dayInCalendar(day, settings_.mainCalendar);
        p.setFont(pixelFont(base, 15, 800));
        p.setPen(isToday ? accentColor() : textColor());
        p.drawText(QRect(box.left(), box.top() + 4, box.width(), 20), Qt::AlignCenter,
                   main ? QString::number((*main)[2]) : QString());
        if (second) {
            p.setFont(pixelFont(base, 9, 400));
            p.setPen(mutedTextColor());
            const QRect line(box.left() + 2, box.top() + 24, box.width() - 4, 14);
            // Text wider than the box ends in an ellipsis instead of running into the next day.
            p.drawText(
                line, Qt::AlignCenter,
                p.fontMetrics().elidedText(secondCalendarDayText(day, settings_.secondCalendar),
                                           Qt::ElideRight, line.width()));
        }
        // The marks: the first holiday's icon, then a dot per person away.
        const QStringList dots = awayDots(staff_, i);
        // Icon and dots are centred as one group: a holiday with two people away takes 14 + 2 * 8
        // = 30 pixels and starts 15 left of the middle.
        const int markWidth = mark ? 14 : 0;
        const int total = markWidth + int(dots.size()) * 8;
        int x = box.center().x() - total / 2;
        const int y = box.bottom() - 16;
        if (mark) {
            p.setFont(pixelFont(base, 11, 400));
            p.setPen(mark->color);
            p.drawText(QRect(x, y, 14, 14), Qt::AlignCenter, mark->icon);
            x += markWidth;
        }
        for (const QString& status : dots) {
            p.setPen(Qt::NoPen);
            p.setBrush(scheduleStatusColor(status));
            // A dot of 6 pixels in a slot of 8 keeps neighbours apart, and 4 pixels down centres
            // it on the icon's height of 14.
            p.drawEllipse(QRect(x + 2, y + 4, 6, 6));
            x += 8;
        }
    }
    // current_ is 0 even when there are no days, so the list has to be checked as well as the
    // focus.
    if (hasFocus() && !days_.isEmpty()) {
        p.setPen(QPen(textColor(), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(placeOfDay(current_).adjusted(1, 1, -1, -1), 10, 10);
    }
}

// A press on a blank place before or after the month matches no day and does nothing. current_
// moves before the signal, so the arrow keys carry on from the pressed day.
void MonthScheduleGrid::mouseReleaseEvent(QMouseEvent* event) {
    for (int i = 0; i < days_.size(); ++i)
        if (placeOfDay(i).contains(event->position().toPoint())) {
            current_ = i;
            update();
            Q_EMIT dayPressed(i);
            return;
        }
}

void MonthScheduleGrid::keyPressEvent(QKeyEvent* event) {
    // Without days, last would be -1 and days_[current_] further down would read outside the list.
    if (days_.isEmpty()) return QWidget::keyPressEvent(event);
    const int last = int(days_.size()) - 1;
    switch (event->key()) {
        case Qt::Key_Left:
            current_ = std::max(0, current_ - 1);
            break;
        case Qt::Key_Right:
            current_ = std::min(last, current_ + 1);
            break;
        case Qt::Key_Up:
            // A step past either end stops at the first or last day and may change column: Up from
            // index 3 gives 0, and Down from index 27 of 30 days gives 29.
            current_ = std::max(0, current_ - 7);
            break;
        case Qt::Key_Down:
            current_ = std::min(last, current_ + 7);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Returns at once, because the current day has not changed and needs neither a new
            // description nor a repaint.
            Q_EMIT dayPressed(current_);
            return;
        default:
            // Keys the grid has no use for go to the base class, which leaves them for the parent
            // widget.
            return QWidget::keyPressEvent(event);
    }
    // The days are painted, not widgets of their own, so a screen reader learns of the current one
    // through this description.
    setAccessibleDescription(formatDayInCalendar(days_[current_], settings_.mainCalendar));
    update();
}

// --- The day sheet ----------------------------------------------------------------------------

MonthDaySheet::MonthDaySheet(const QJsonObject& day,
                             const QList<std::pair<QJsonObject, QJsonObject>>& people,
                             const CalendarSettings& settings, bool canEdit, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("monthDaySheet"));
    const QString title = weekdayName(int(intOf(day, "weekday"))) + QStringLiteral(" · ") +
                          formatDayInCalendar(day, settings.mainCalendar);
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(4);
    column->addWidget(themeLabel(QStringLiteral("daySheetTitle"), title, textColor, 19, 800));
    for (const char* key : {"gregorian", "ethiopian", "islamic"}) {
        const QString calendar = QString::fromLatin1(key);
        // The main calendar's date is already in the title.
        if (calendar == settings.mainCalendar) continue;
        column->addWidget(
            themeLabel(QStringLiteral("daySheet-") + calendar,
                       labelled(calendarLabel(calendar), formatDayInCalendar(day, calendar)),
                       mutedTextColor, 13, 400));
    }
    if (settings.showHolidays) {
        for (const QJsonObject& holiday : holidaysOf(day)) {
            const HolidayDisplay d = describeHoliday(holiday, day, settings);
            QString name = holidayName(holiday);
            if (flagOf(holiday, "approximate")) name += QStringLiteral(" ≈");
            column->addSpacing(10);
            auto* chip = new TagChip(d.icon + u' ' + name, d.color);
            chip->setObjectName(QStringLiteral("daySheetHoliday"));
            column->addWidget(chip, 0, Qt::AlignLeft);
        }
    }
    column->addSpacing(12);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (int i = 0; i < people.size(); ++i) {
        const auto& [row, cell] = people[i];
        const QString status = textOf(cell, "status");
        const QString icon =
            status == u"work" ? QStringLiteral("check_circle") : scheduleStatusIcon(status);
        // Stays empty for those who may not edit, so their rows have nothing to run.
        std::function<void()> press;
        if (canEdit)
            press = [this, i] {
                // Set before accept(), because openMonthDaySheet() reads it once the dialog is
                // answered. The index counts within people as passed in, so the caller has to look
                // it up in the same list.
                chosen_ = i;
                accept();
            };
        rows->addWidget(
            scheduleActionRow(QStringLiteral("dayPerson-%1").arg(i), new PersonAvatar(row, 13),
                              textOf(row, "name"), cellHoursOrStatus(cell),
                              statusIconLabel(icon, scheduleStatusColor(status), 20), press));
    }
    addSheetList(this, column, list, list->sizeHint().height());
    // At most 460 pixels wide and three quarters of the window high, less where the window or the
    // content is smaller.
    if (parent)
        resize(std::min(460, parent->window()->width()),
               std::min(sizeHint().height(), parent->window()->height() * 3 / 4));
}

// --- The page ---------------------------------------------------------------------------------

MonthSchedulePage::MonthSchedulePage(bool canEdit, const CalendarSettings& settings,
                                     QWidget* parent)
    : SchedulePage(canEdit, settings, parent) {
    setObjectName(QStringLiteral("monthSchedulePage"));
    column_ = scrollingColumn(this, 900, QMargins(12, 8, 12, 24));
    // Created without a parent; the render() below gives it to the page, and later renders move it
    // into a card.
    grid_ = new MonthScheduleGrid;
    connect(grid_, &MonthScheduleGrid::dayPressed, this, [this](int i) { openMonthDaySheet(i); });
    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    connect(refresh, &QShortcut::activated, this, [this] { loadMonthSchedule(); });
    // loading_ starts out true, so this first render shows the spinner. The base constructor could
    // not make this call, since render() is pure virtual there.
    render();
    loadMonthSchedule();
}

QCoro::Task<> MonthSchedulePage::loadMonthSchedule() {
    // The page can be deleted while a request is under way. self is null from then on, so it is
    // checked after each wait before any member is touched.
    QPointer self(this);
    loading_ = true;
    // A month already held stays on screen during the load; the spinner shows only while there is
    // none.
    render();
    // A copy, because moveMonth() can change yearMonth_ during the waits below. It is empty on the
    // first load, and the reply's own year and month then fill yearMonth_.
    const auto asked = yearMonth_;
    try {
        const QJsonValue month =
            co_await api().apiGet(calendarMonthPath(settings().mainCalendar, asked, appLanguage()));
        if (!self) co_return;
        const QJsonObject m = month.toObject();
        const QList<QJsonObject> days = asMapList(m.value("days"));
        // The range comes from the month's reply, so the two requests cannot run side by side. It
        // starts on the month's first day and has the same length, which makes cell i of a row
        // belong to day i.
        const QString path = schedulePath(dayOfIso(textOf(m, "start")), int(days.size()));
        const QJsonValue schedule = co_await api().apiGet(path);
        if (!self) co_return;
        // The result is dropped on purpose: if reading the reply throws, it does so before
        // anything is stored, and the month on screen stays as it was.
        readSchedule(schedule.toObject());
        // Only the month asked for last stays on screen.
        if (asked == yearMonth_) {
            calendarMonth_ = m;
            schedule_ = schedule.toObject();
            yearMonth_ = std::pair{int(intOf(m, "year")), int(intOf(m, "month"))};
            failed_ = false;
        }
    } catch (const std::exception& e) {
        if (!self) co_return;
        if (!calendarMonth_) failed_ = true;
        showErrorSnack(this, e);
    }
    if (!self) co_return;
    loading_ = false;
    // After a first load that failed there is still no month, and this turns the spinner into the
    // "Try again" button.
    render();
    Q_EMIT loaded();
}

// Only the sign of step counts, and the neighbour is that of the month on screen. Taking it from
// the reply avoids month arithmetic here, which would differ by calendar: an Ethiopian year has
// thirteen months. Setting yearMonth_ before the load makes a reply for another month, still on
// its way, fail the comparison in loadMonthSchedule().
void MonthSchedulePage::moveMonth(int step) {
    if (!calendarMonth_) return;
    const QJsonObject to = mapOf(*calendarMonth_, step < 0 ? "prev" : "next");
    yearMonth_ = std::pair{int(intOf(to, "year")), int(intOf(to, "month"))};
    loadMonthSchedule();
}

// Sends no request and emits no loaded(). Setting yearMonth_ also keeps out the load begun in the
// constructor: it asked with an empty month, which no longer matches when its reply arrives.
void MonthSchedulePage::showMonth(const QJsonObject& month, const QJsonObject& schedule) {
    calendarMonth_ = month;
    schedule_ = schedule;
    yearMonth_ = std::pair{int(intOf(month, "year")), int(intOf(month, "month"))};
    loading_ = false;
    render();
}

// Pairs each person with their cell for day i. A person whose row has no such cell is left out, so
// a position in the result need not match the position in the staff list.
QList<std::pair<QJsonObject, QJsonObject>> MonthSchedulePage::dayPeople(int i) const {
    QList<std::pair<QJsonObject, QJsonObject>> out;
    if (!schedule_) return out;
    for (const QJsonObject& row : readSchedule(*schedule_).staff) {
        const QJsonArray cells = row.value("cells").toArray();
        if (i >= 0 && i < cells.size()) out << std::pair{row, cells[i].toObject()};
    }
    return out;
}

QCoro::Task<> MonthSchedulePage::openMonthDaySheet(int i) {
    if (!calendarMonth_) co_return;
    const QList<QJsonObject> days = asMapList(calendarMonth_->value("days"));
    if (i < 0 || i >= days.size()) co_return;
    QPointer self(this);
    // Kept in this coroutine across the wait, so the index the sheet returns still points at the
    // same person even if the page loads again meanwhile.
    const auto people = dayPeople(i);
    QPointer<MonthDaySheet> sheet = new MonthDaySheet(days[i], people, settings(), canEdit(), this);
    const int answer = co_await openAndWait(sheet);
    // The sheet is a child of the page and goes with it, so both pointers are checked before
    // either is used.
    if (!self || !sheet) co_return;
    const int chosen = sheet->chosenPerson();
    sheet->deleteLater();
    // chosen is still -1 when the sheet was closed without pressing a person.
    if (answer != QDialog::Accepted || chosen < 0 || chosen >= people.size()) co_return;
    co_await openScheduleCellSheet(people[chosen].first, people[chosen].second);
}

void MonthSchedulePage::render() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("monthContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (!calendarMonth_ || !schedule_) {
        // The grid may sit in the old content, and a Qt parent deletes its children with it.
        // Moving it to the page first lets it survive the swap.
        grid_->setParent(this);
        grid_->hide();
        column->addStretch(1);
        if (loading_) {
            column->addWidget(new BusySpinner, 0, Qt::AlignHCenter);
        } else {
            auto* again =
                styledButton(QStringLiteral("monthTryAgain"), zamo::tr("Try again"), "text");
            connect(again, &QPushButton::clicked, this, [this] { loadMonthSchedule(); });
            column->addWidget(again, 0, Qt::AlignHCenter);
        }
        column->addStretch(1);
        replaceColumnContent(column_, content_, content);
        return;
    }
    QList<QJsonObject> days;
    QList<QJsonObject> staff;
    // If reading the schedule throws, days is already filled and staff stays empty, so the month
    // still shows, without its dots.
    try {
        days = asMapList(calendarMonth_->value("days"));
        staff = readSchedule(*schedule_).staff;
    } catch (const std::exception&) {
    }
    const QString second = settings().secondCalendar;
    const QString secondLine = second.isEmpty() || days.isEmpty()
                                   ? QString()
                                   : secondCalendarMonthsLine(days.first(), days.last(), second);
    const ScheduleNavRow nav =
        scheduleNavRow(QStringLiteral("month"), textOf(*calendarMonth_, "title"), secondLine, 20);
    connect(static_cast<QAbstractButton*>(nav.previous), &QAbstractButton::clicked, this,
            [this] { moveMonth(-1); });
    connect(static_cast<QAbstractButton*>(nav.next), &QAbstractButton::clicked, this,
            [this] { moveMonth(1); });
    column->addWidget(nav.row);
    grid_->setMonth(days, staff, textOf(*calendarMonth_, "today"), settings());
    auto* card = new AppCard;
    card->setObjectName(QStringLiteral("monthGridCard"));
    card->setPadding(8);
    // Takes the grid out of the previous card before the new one receives it, so it does not go
    // away with the old content.
    grid_->setParent(nullptr);
    card->setChild(grid_);
    // Changing a widget's parent hides it in Qt, so it has to be shown again.
    grid_->show();
    column->addWidget(card);
    if (settings().showHolidays) {
        bool header = false;
        for (const QJsonObject& day : days)
            for (const QJsonObject& holiday : holidaysOf(day)) {
                // The heading is added with the first holiday found, so a month without any has no
                // empty section.
                if (!header) column->addWidget(new SectionHeader(zamo::tr("Holidays this month")));
                header = true;
                column->addWidget(scheduleHolidayTile(holiday, day, settings()));
            }
    }
    column->addWidget(scheduleLegend(false));
    column->addSpacing(6);
    column->addWidget(themeLabel(QStringLiteral("monthHint"),
                                 zamo::tr("Tap a day to see who works and who is away."),
                                 mutedTextColor, 13, 400));
    column->addStretch(1);
    replaceColumnContent(column_, content_, content);
}

}  // namespace zamo
