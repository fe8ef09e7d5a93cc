/*
 * Holds the dialogs behind the schedule's editing: the choices for one day, the weekly hours, a
 * time picker and the leave range. None of them sends anything; each collects an answer, which the
 * caller reads after the dialog is accepted. The weekly hours and the leave range share a pattern:
 * an edit changes the held value, then render() brings the widgets in line with it.
 */
#include "staff/screens/schedule/schedule_sheets.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/api/json_fields.h"
#include "core/calendar/calendar_names.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/buttons.h"
#include "core/ui/check_toggle.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/icons.h"
#include "core/ui/person_avatar.h"
#include "core/ui/theme_label.h"
#include "staff/schedule/schedule_dates.h"
#include "staff/schedule/schedule_status.h"
#include "staff/screens/schedule/schedule_widgets.h"

namespace zamo {

namespace {

// Width is the wish, the parent's window the limit: 420 in a window of 360 gives 360. It has to
// come after the content is added, because the height is taken from the size hint. Without a
// parent the size is left to Qt.
void fitToWindow(QDialog* dialog, QWidget* parent, int width) {
    if (parent)
        dialog->resize(std::min(width, parent->window()->width()), dialog->sizeHint().height());
}

}  // namespace

ScheduleCellSheet::ScheduleCellSheet(const QJsonObject& row, const QJsonObject& cell,
                                     QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("scheduleCellSheet"));
    const QString name = textOf(row, "name");
    setWindowTitle(name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);
    // The empty function at the end makes this row a plain heading with nothing to run.
    auto* header = scheduleActionRow(QStringLiteral("cellSheetHeader"), new PersonAvatar(row, 13),
                                     name, cellStateLine(cell), nullptr, {});
    column->addWidget(header);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    const QString status = textOf(cell, "status");
    // Makes one handler for each key. The handler holds its own copy of the key, as it runs long
    // after the loop below has ended, and sets chosen_ before accept() so that the caller finds it
    // there.
    const auto choose = [this](const QString& key) {
        return [this, key] {
            chosen_ = key;
            accept();
        };
    };
    // cellActions() decides which rows appear and in what order. The keys are shared with
    // SchedulePage::openScheduleCellSheet(), so a new one needs a branch in both places: here the
    // last branch words it as weekly hours, there the last branch sends it as a kind of time off.
    for (const QString& key : cellActions(cell)) {
        QString title;
        QString subtitle;
        QWidget* icon = nullptr;
        if (key == u"off" || key == u"sick" || key == u"leave") {
            title = key == u"off"    ? zamo::tr("Give a day off")
                    : key == u"sick" ? zamo::tr("Mark as sick")
                                     : zamo::tr("Leave (several days)");
            icon = statusIconLabel(scheduleStatusIcon(key), scheduleStatusColor(key), 22);
        } else if (key == u"remove") {
            title = zamo::tr("Back to normal hours");
            // Names what is being removed by the cell's present status, in lower case because it
            // stands inside a sentence.
            subtitle =
                zamo::tr("Removes this {what}", {{"what", scheduleStatusLabel(status).toLower()}});
            icon = statusIconLabel(QStringLiteral("undo"), accentColor(), 22);
        } else {
            title = zamo::tr("Change weekly hours");
            icon = statusIconLabel(QStringLiteral("edit_calendar"), accentColor(), 22);
        }
        column->addWidget(scheduleActionRow(QStringLiteral("cellAction-") + key, icon, title,
                                            subtitle, nullptr, choose(key)));
    }
    column->addSpacing(8);
    fitToWindow(this, parent, 420);
}

WeeklyHoursSheet::WeeklyHoursSheet(const QString& name, WeekHours week, QWidget* parent)
    : QDialog(parent), week_(std::move(week)) {
    // week_ is the sheet's own copy, so edits reach nobody until the caller reads hours() after
    // Save; closing the sheet drops them.
    setObjectName(QStringLiteral("weeklyHoursSheet"));
    const QString title = zamo::tr("{name} · weekly hours", {{"name", name}});
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(4);
    column->addWidget(themeLabel(QStringLiteral("weeklyHoursTitle"), title, textColor, 18, 700));
    column->addWidget(themeLabel(QStringLiteral("weeklyHoursHint"),
                                 zamo::tr("Switch off the weekly day off."), mutedTextColor, 13,
                                 400));
    column->addSpacing(8);
    auto* days = new QWidget;
    // This inner layout holds just the seven day rows, so render() can empty it without touching
    // the title and the buttons.
    days_ = new QVBoxLayout(days);
    days_->setContentsMargins(0, 0, 0, 0);
    days_->setSpacing(2);
    column->addWidget(days);
    auto* same = styledButton(QStringLiteral("sameHours"),
                              zamo::tr("Same hours on every working day"), "text");
    same->setIcon(icon(QStringLiteral("copy"), accentColor(), 18));
    connect(same, &QPushButton::clicked, this, [this] { sameHoursEveryDay(); });
    column->addWidget(same, 0, Qt::AlignLeft);
    column->addSpacing(8);
    auto* save = styledButton(QStringLiteral("weeklyHoursSave"), zamo::tr("Save"), "primary");
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(save);
    // The rows have to exist before the sheet is sized, or the height would leave them out.
    render();
    fitToWindow(this, parent, 460);
}

void WeeklyHoursSheet::setDayWorking(int day, bool on) {
    week_.setDayWorking(day, on);
    render();
}

void WeeklyHoursSheet::sameHoursEveryDay() {
    week_.sameHoursEveryDay();
    render();
}

// The day is held within 0 to 6, and a day off has no times to change, so the call does nothing
// for it.
void WeeklyHoursSheet::setDayTime(int day, bool start, const QString& time) {
    auto& d = week_.days[size_t(std::clamp(day, 0, 6))];
    if (!d) return;
    (start ? d->first : d->second) = time;
    render();
}

QCoro::Task<> WeeklyHoursSheet::pickTime(int day, bool start) {
    QPointer self(this);
    // Used only before the wait. Afterwards setDayTime() looks the day up again, so a day that has
    // been switched off in the meantime is left alone. The day is not clamped here and has to be 0
    // to 6, as render() passes it.
    const auto& d = week_.days[size_t(day)];
    if (!d) co_return;
    const QString now = start ? d->first : d->second;
    const std::optional<QString> picked = co_await pickHourMinute(this, now);
    // Nothing picked means the dialog was cancelled, and the old time stays.
    if (!self || !picked) co_return;
    setDayTime(day, start, *picked);
}

void WeeklyHoursSheet::render() {
    // Taking an item out of a layout does not delete its widget, so both are disposed of. The
    // widget goes with deleteLater(), since a button in it may still be in the middle of its own
    // click.
    while (QLayoutItem* item = days_->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    for (int d = 0; d < 7; ++d) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("weekDay-%1").arg(d));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 2, 0, 2);
        auto* name =
            themeLabel(QStringLiteral("weekDayName-%1").arg(d), weekdayName(d), textColor, 15, 600);
        name->setFixedWidth(92);
        layout->addWidget(name);
        auto* toggle = new CheckToggle;
        toggle->setObjectName(QStringLiteral("weekDaySwitch-%1").arg(d));
        toggle->setAccessibleName(weekdayName(d));
        // Set before the signal is connected, so filling in the state cannot itself queue a change
        // and with it another rebuild.
        toggle->setChecked(week_.days[size_t(d)].has_value());
        connect(toggle, &CheckToggle::toggled, this, [this, d](bool on) {
            // A queued change: the switch belongs to the rows the change rebuilds.
            QMetaObject::invokeMethod(
                this, [this, d, on] { setDayWorking(d, on); }, Qt::QueuedConnection);
        });
        layout->addWidget(toggle);
        layout->addStretch(1);
        // A day with hours gets a start and an end button with a dash between them; a day without
        // a value reads "Day off".
        if (const auto& hours = week_.days[size_t(d)]) {
            for (bool start : {true, false}) {
                auto* button =
                    styledButton(QStringLiteral("weekDay%1-%2").arg(start ? "Start" : "End").arg(d),
                                 start ? hours->first : hours->second, "text");
                // The button's text is just a time, so the spoken name adds the weekday and which
                // end of the day it is.
                button->setAccessibleName(weekdayName(d) + u' ' +
                                          (start ? zamo::tr("Start") : zamo::tr("End")) + u' ' +
                                          button->text());
                // d and start are captured by value because both belong to loops that have ended
                // by the time of the click.
                connect(button, &QPushButton::clicked, this,
                        [this, d, start] { pickTime(d, start); });
                layout->addWidget(button);
                if (start)
                    layout->addWidget(
                        themeLabel(QString(), QStringLiteral("–"), mutedTextColor, 15, 400));
            }
        } else {
            layout->addWidget(themeLabel(QStringLiteral("weekDayOff-%1").arg(d),
                                         zamo::tr("Day off"), mutedTextColor, 14, 400));
        }
        days_->addWidget(row);
    }
}

// Gives back nothing when the dialog is cancelled or is deleted along with context during the
// wait, so callers have one case to handle. time is taken by value, as suits a coroutine.
QCoro::Task<std::optional<QString>> pickHourMinute(QWidget* context, QString time) {
    QPointer<QDialog> dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("timePicker"));
    QVBoxLayout* column =
        dialogColumn(dialog, QStringLiteral("timePickerTitle"), zamo::tr("Choose a time"));
    auto* edit = new QTimeEdit;
    edit->setObjectName(QStringLiteral("timePickerTime"));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setAccessibleName(zamo::tr("Choose a time"));
    const std::pair<int, int> at = hourMinuteOf(time);
    edit->setTime(QTime(at.first, at.second));
    column->addWidget(edit);
    const DialogAnswers answers =
        dialogAnswers(dialog, column, QStringLiteral("timePicker"), zamo::tr("OK"));
    QObject::connect(answers.confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    edit->setFocus();
    const int answer = co_await openAndWait(dialog);
    // Has to come before edit is used: the field belongs to the dialog and goes with it.
    if (!dialog) co_return std::nullopt;
    const QTime chosen = edit->time();
    dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return std::nullopt;
    co_return hourMinuteText(chosen.hour(), chosen.minute());
}

LeaveRangeDialog::LeaveRangeDialog(const LeaveRange& range, const QDate& today, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("leaveRange"));
    QVBoxLayout* column =
        dialogColumn(this, QStringLiteral("leaveRangeTitle"), zamo::tr("Leave (several days)"));
    column->addWidget(themeLabel(QStringLiteral("leaveRangeHint"),
                                 zamo::tr("Choose the first day, then the last."), mutedTextColor,
                                 13, 400));
    calendar_ = new QCalendarWidget;
    calendar_->setObjectName(QStringLiteral("leaveCalendar"));
    calendar_->setAccessibleName(zamo::tr("Leave (several days)"));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    // The calendar offers no day outside the range, and pick() tests against the same two limits.
    calendar_->setMinimumDate(range.first);
    calendar_->setMaximumDate(range.last);
    calendar_->setSelectedDate(range.initial ? range.initial->first : today);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // A range given from the start counts as complete, so the first press begins a new one instead
    // of extending it.
    if (range.initial) {
        first_ = range.initial->first;
        last_ = range.initial->second;
    }
    connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate day) { pick(day); });
    // A day chosen with the Enter key arrives through activated and not through clicked, so both
    // lead to pick().
    connect(calendar_, &QCalendarWidget::activated, this, [this](QDate day) { pick(day); });
    column->addWidget(calendar_);
    shown_ = new QLabel;
    shown_->setObjectName(QStringLiteral("leaveRangeShown"));
    column->addWidget(shown_);
    const DialogAnswers answers =
        dialogAnswers(this, column, QStringLiteral("leaveRange"), zamo::tr("Save"));
    confirm_ = answers.confirm;
    connect(answers.confirm, &QPushButton::clicked, this, &QDialog::accept);
    // Comes last because it uses the calendar, the label and the confirm button, all of which must
    // exist by now.
    render();
}

// Presses alternate between opening and closing a range. The 10th then the 14th gives 10 to 14;
// the 10th then the 7th swaps them to 7 to 10; a third press starts over with that day alone. An
// invalid last_ means that the range is still open.
void LeaveRangeDialog::pick(const QDate& day) {
    if (!day.isValid() || day < calendar_->minimumDate() || day > calendar_->maximumDate()) return;
    if (!first_.isValid() || last_.isValid()) {
        first_ = day;
        last_ = QDate();
    } else if (day < first_) {
        last_ = first_;
        first_ = day;
    } else {
        // Pressing the same day twice lands here and closes a range of one day.
        last_ = day;
    }
    render();
}

// A range still open counts as one day, so a single press is enough to save. The first date is not
// later than the second, which the loop in render() and the caller rely on.
std::optional<std::pair<QDate, QDate>> LeaveRangeDialog::range() const {
    if (!first_.isValid()) return std::nullopt;
    return std::pair{first_, last_.isValid() ? last_ : first_};
}

void LeaveRangeDialog::render() {
    QTextCharFormat plain;
    // A null date clears the formats of every day in Qt; without this the days of the previous
    // range would keep their tint.
    calendar_->setDateTextFormat(QDate(), plain);
    const auto chosen = range();
    if (chosen) {
        QTextCharFormat marked;
        QColor tint = scheduleStatusColor(QStringLiteral("leave"));
        tint.setAlphaF(0.25);
        marked.setBackground(tint);
        // Both ends are included, so a range of one day is marked once.
        for (QDate d = chosen->first; d <= chosen->second; d = d.addDays(1))
            calendar_->setDateTextFormat(d, marked);
        const QString from = dayMonthText(chosen->first);
        shown_->setText(chosen->first == chosen->second
                            ? from
                            : from + QStringLiteral(" – ") + dayMonthText(chosen->second));
    } else {
        shown_->setText(QString());
    }
    // Without a first day there is nothing to save, so the button stays off.
    confirm_->setEnabled(chosen.has_value());
}

}  // namespace zamo
