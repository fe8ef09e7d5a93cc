/*
 * Shows a staff member's coming days and time-off requests, and lets them send or cancel a
 * request. The tab draws everything from the last schedule reply; after a request is sent or
 * cancelled it fetches the schedule again instead of editing its own copy. Sending runs through a
 * dialog that edits a private TimeOffAsk and hands it back only when accepted. The dialog and its
 * date picker are both reached through replaceable functions. Each coroutine holds a QPointer to
 * its widget and tests it after a wait, since the widget can be destroyed meanwhile.
 */
#include "staff/screens/app/staff_schedule_tab.h"

#include <qcorosignal.h>

#include <QCalendarWidget>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/idempotent_post.h"
#include "core/api/json_fields.h"
#include "core/api/record_path.h"
#include "core/i18n/money_format.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/choice_chips.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/section_header.h"
#include "core/ui/setting_row.h"
#include "core/ui/tag_chip.h"
#include "core/ui/theme_label.h"
#include "money/dashboard_figures.h"
#include "staff/app/staff_app_call.h"
#include "staff/screens/app/staff_app_widgets.h"

namespace zamo {

namespace {

// The order here is the order of the segments in the sheet, and a segment's index is turned back
// into a kind through this list. Index 0, "off", is also the fallback.
const QStringList kKinds = {QStringLiteral("off"), QStringLiteral("sick"), QStringLiteral("leave")};

// One picker serves all sheets. It is looked up at each tap, so a replacement also applies to a
// sheet that is already open.
AskDatePicker& datePicker() {
    static AskDatePicker picker = pickCalendarDate;
    return picker;
}

// Opens the sheet and gives back what was written, or nothing if it was dismissed or destroyed
// while open. The sheet is a child of context, which may go away during the wait; the QPointer
// then reads null and neither ask() nor deleteLater() is called.
QCoro::Task<std::optional<TimeOffAsk>> runAskSheet(QWidget* context, TimeOffAsk ask) {
    QPointer<TimeOffAskSheet> sheet = new TimeOffAskSheet(ask, context);
    const int answer = co_await openAndWait(sheet);
    std::optional<TimeOffAsk> written;
    // The ask is copied out while the sheet still exists, because ask() returns a reference into
    // it.
    if (sheet && answer == QDialog::Accepted) written = sheet->ask();
    if (sheet) sheet->deleteLater();
    co_return written;
}

StaffScheduleTab::AskSheetRunner& askSheetRunner() {
    static StaffScheduleTab::AskSheetRunner runner = runAskSheet;
    return runner;
}

}  // namespace

// Asks for one day inside the window, starting from window.selected. Only an accepted dialog
// yields a date; closing it any other way, or losing it with its parent, yields none.
QCoro::Task<std::optional<QDate>> pickCalendarDate(QWidget* context, DateWindow window) {
    QPointer<QDialog> dialog = new QDialog(context);
    QVBoxLayout* column =
        dialogColumn(dialog, QStringLiteral("askDateDialog"), zamo::tr("Choose a day"));
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("askDateCalendar"));
    calendar->setAccessibleName(zamo::tr("Choose a day"));
    calendar->setDateRange(window.first, window.last);
    calendar->setSelectedDate(window.selected);
    column->addWidget(calendar);
    const DialogAnswers answers =
        dialogAnswers(dialog, column, QStringLiteral("askDate"), zamo::tr("OK"));
    QObject::connect(answers.confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    // Activating a day, by double click or Enter, accepts at once, the same as pressing OK.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    const int answer = co_await openAndWait(dialog);
    std::optional<QDate> picked;
    // The calendar sits inside the dialog and dies with it, so the dialog test also guards this
    // read.
    if (dialog && answer == QDialog::Accepted) picked = calendar->selectedDate();
    if (dialog) dialog->deleteLater();
    co_return picked;
}

// --- the sheet

void TimeOffAskSheet::setDatePicker(AskDatePicker picker) {
    // An empty picker restores the calendar dialog, so datePicker() can always be called.
    datePicker() = picker ? std::move(picker) : AskDatePicker(pickCalendarDate);
}

TimeOffAskSheet::TimeOffAskSheet(TimeOffAsk ask, QWidget* parent)
    : QDialog(parent), ask_(std::move(ask)) {
    setObjectName(QStringLiteral("timeOffAskSheet"));
    QVBoxLayout* column =
        dialogColumn(this, QStringLiteral("timeOffAskTitle"), zamo::tr("Ask for time off"));
    QList<SegmentedControl::Segment> segments;
    for (const QString& kind : kKinds)
        segments << SegmentedControl::Segment{QStringLiteral("askKind_") + kind,
                                              timeOffKindLabel(kind), QString()};
    kinds_ = new SegmentedControl(QStringLiteral("askKinds"), segments);
    // A kind missing from the list gives indexOf -1, which max lifts to 0, the first segment. The
    // signal is connected only afterwards: its handler calls render(), which needs the day labels
    // created further down.
    kinds_->setChosen(std::max<qsizetype>(0, kKinds.indexOf(ask_.kind)));
    connect(kinds_, &SegmentedControl::chosenChanged, this, [this](int i) {
        ask_.kind = kKinds.value(i, QStringLiteral("off"));
        render();
    });
    column->addWidget(kinds_);
    // Builds a tappable row and returns it, passing the label for its day back through value. The
    // label starts empty; render() fills it at the end of the constructor.
    auto dayRow = [column](const QString& name, const char* iconName, const QString& label,
                           ThemeLabel** value) {
        auto* row = new SettingRow(name, QLatin1String(iconName), label);
        *value = themeLabel(name + QStringLiteral("Day"), QString(), textColor, 15, 700);
        (*value)->setWordWrap(false);
        row->setTrailing(*value);
        column->addWidget(row);
        return row;
    };
    from_ = dayRow(QStringLiteral("askFrom"), "event", zamo::tr("From"), &fromDay_);
    from_->setOnTap([this] { pickAskStart(); });
    until_ = dayRow(QStringLiteral("askUntil"), "today", zamo::tr("Until (last day)"), &untilDay_);
    until_->setOnTap([this] { pickAskEnd(); });
    note_ = new QLineEdit;
    note_->setObjectName(QStringLiteral("askReason"));
    note_->setPlaceholderText(zamo::tr("Reason (optional)"));
    note_->setAccessibleName(zamo::tr("Reason (optional)"));
    note_->setText(ask_.note);
    column->addWidget(note_);
    auto* send = styledButton(QStringLiteral("askSend"), zamo::tr("Send to the owner"), "primary");
    send->setMinimumHeight(50);
    // As the default button it also answers Enter in the dialog.
    send->setDefault(true);
    connect(send, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(send);
    render();
}

// The reason lives in the line edit until it is asked for, so it is merged into a copy here and
// ask_ keeps the note it started with. The returned reference points at read_, which the next call
// overwrites and which ends with the sheet.
const TimeOffAsk& TimeOffAskSheet::ask() const {
    read_ = ask_;
    read_.note = note_->text();
    return read_;
}

// Writes both days again on each call, so a change to ask_ shows in whichever row it touched. The
// accessible names repeat the day, because the row would otherwise be announced by its label
// alone.
void TimeOffAskSheet::render() {
    const QDateTime now = QDateTime::currentDateTime();
    const QString from = formatRelativeDay(ask_.start.startOfDay(), now);
    const QString until = formatRelativeDay(ask_.end.startOfDay(), now);
    fromDay_->setText(from);
    from_->setAccessibleName(labelled(zamo::tr("From"), from));
    untilDay_->setText(until);
    until_->setAccessibleName(labelled(zamo::tr("Until (last day)"), until));
}

// The window is worked out from the ask before the picker opens, with today as a further input.
// Without a picked day ask_ stays as it was. The picked day goes through setAskStart() rather than
// straight into the field, and the later render() shows both ends of the result.
QCoro::Task<> TimeOffAskSheet::pickAskStart() {
    QPointer self(this);
    const DateWindow window = askStartWindow(ask_, QDate::currentDate());
    const std::optional<QDate> picked = co_await datePicker()(this, window);
    if (!self || !picked) co_return;
    setAskStart(ask_, *picked);
    render();
}

// Works like pickAskStart(), but the window comes from the ask alone, without today's date.
QCoro::Task<> TimeOffAskSheet::pickAskEnd() {
    QPointer self(this);
    const DateWindow window = askEndWindow(ask_);
    const std::optional<QDate> picked = co_await datePicker()(this, window);
    if (!self || !picked) co_return;
    setAskEnd(ask_, *picked);
    render();
}

// --- the tab

void StaffScheduleTab::setAskSheetRunner(AskSheetRunner runner) {
    // An empty runner restores the real sheet.
    askSheetRunner() = runner ? std::move(runner) : AskSheetRunner(runAskSheet);
}

// render() puts up the loading view, and the load that follows replaces it when the reply arrives.
// The task is not awaited; it runs on from the event loop.
StaffScheduleTab::StaffScheduleTab(StaffAppHost* host, QWidget* parent)
    : StaffTab(host, QStringLiteral("staffScheduleTab")) {
    if (parent) setParent(parent);
    render();
    loadStaffSchedule();
}

// Rebuilds the whole view from data_. One moment is taken as now for the request titles and the
// days, so a build around midnight cannot mix two ideas of today.
void StaffScheduleTab::render() {
    if (!data_) {
        showContent(loadingView());
        return;
    }
    QVBoxLayout* col;
    QWidget* view = column(&col);
    col->addWidget(headerRow(zamo::tr("Schedule"), true));
    auto* ask = styledButton(QStringLiteral("askTimeOff"), zamo::tr("Ask for time off"), "primary");
    ask->setIcon(icon(QStringLiteral("sun"), Qt::white, 20));
    ask->setMinimumHeight(48);
    connect(ask, &QPushButton::clicked, this, [this] { askTimeOff(); });
    col->addWidget(ask);
    const QDateTime now = QDateTime::currentDateTime();
    const QList<QJsonObject> asks = objectsOf(data_->value(QStringLiteral("requests")));
    // With no requests the heading is left out too, so it never stands above an empty card.
    if (!asks.isEmpty()) {
        col->addWidget(new SectionHeader(zamo::tr("My requests")));
        QVBoxLayout* list;
        AppCard* card = columnCard(QStringLiteral("scheduleRequests"), &list, 4);
        for (const QJsonObject& a : asks) {
            auto* trailing = new QWidget;
            auto* row = new QHBoxLayout(trailing);
            row->setContentsMargins(0, 0, 0, 0);
            // Only a waiting request gets a cancel button; an answered one shows just its chip.
            switch (askStateOf(a)) {
                case AskState::Waiting: {
                    row->addWidget(new TagChip(zamo::tr("Waiting"), warningColor()));
                    // The record's id makes the name unique per row: id 7 gives "askCancel7".
                    auto* cancel = styledButton(QStringLiteral("askCancel%1").arg(intOf(a, "id")),
                                                zamo::tr("Cancel"), "text");
                    cancel->setIcon(icon(QStringLiteral("close"), accentColor(), 16));
                    // The request is captured by value, because the list it comes from ends with
                    // this render() while the button lives on.
                    connect(cancel, &QPushButton::clicked, this,
                            [this, a] { cancelTimeOffAsk(a); });
                    row->addWidget(cancel);
                    break;
                }
                case AskState::Approved:
                    row->addWidget(new TagChip(zamo::tr("Approved"), accentColor()));
                    break;
                case AskState::Declined:
                    row->addWidget(new TagChip(zamo::tr("Declined"), dangerColor()));
                    break;
            }
            list->addWidget(listRow(nullptr, askTitle(a, now), askSubtitle(a), trailing));
        }
        col->addWidget(card);
    }
    col->addWidget(new SectionHeader(zamo::tr("Next 4 weeks")));
    QVBoxLayout* days;
    AppCard* card = columnCard(QStringLiteral("scheduleDays"), &days, 2);
    for (const QJsonObject& d : objectsOf(data_->value(QStringLiteral("days")))) {
        // A date that does not parse is invalid, and its weekday is then left blank further down.
        const QDate date = QDate::fromString(textOf(d, "date"), Qt::ISODate);
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 3, 0, 3);
        auto* day =
            themeLabel(QString(), formatRelativeDay(date.startOfDay(), now), textColor, 14, 700);
        // Fixed widths here and on the weekday line the columns up across rows that have separate
        // layouts.
        day->setFixedWidth(92);
        line->addWidget(day);
        auto* weekday = themeLabel(QString(), date.isValid() ? weekdayShortName(date) : QString(),
                                   mutedTextColor, 13, 400);
        weekday->setFixedWidth(44);
        line->addWidget(weekday);
        // The tone is worked out once and captured, while the colour is looked up when the label
        // asks for it.
        const Tone tone = dayStatusTone(textOf(d, "status"));
        auto* status = themeLabel(
            QStringLiteral("scheduleDayStatus"), scheduleDayText(d),
            [tone] { return tone == Tone::Muted ? mutedTextColor() : toneColor(tone); }, 14, 700);
        status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(status, 1);
        days->addWidget(row);
    }
    col->addWidget(card);
    col->addSpacing(24);
    col->addStretch();
    showContent(view);
}

// Fetches 28 days, the 4 x 7 promised by the "Next 4 weeks" heading. data_ is replaced only by a
// reply that arrives while the host is shown; a failure leaves the earlier schedule on screen and
// shows a message.
QCoro::Task<> StaffScheduleTab::loadStaffSchedule() {
    QPointer self(this);
    try {
        const StaffRequest request{"GET", QStringLiteral("/me/schedule?days=28")};
        const auto reply = co_await staffAppCall(request, host_);
        if (!self || !reply || !host_ || !host_->isShown()) co_return;
        data_ = reply->toObject();
        render();
    } catch (const std::exception& e) {
        if (self && host_ && host_->isShown()) showErrorSnack(this, failureText(e));
    }
}

// Runs the sheet, posts the result and reloads. A dismissed sheet ends here without a request.
// Reloading after the post is what makes the new request appear in the list.
QCoro::Task<> StaffScheduleTab::askTimeOff() {
    QPointer self(this);
    const TimeOffAsk fresh = newTimeOffAsk(QDateTime::currentDateTime());
    // One key per opening of the sheet: a repeat after a lost reply makes one ask.
    const QByteArray key = newIdempotencyKey();
    const std::optional<TimeOffAsk> written = co_await askSheetRunner()(this, fresh);
    if (!self || !written) co_return;
    try {
        const StaffRequest request{"POST", QStringLiteral("/me/time-off"), timeOffAskBody(*written),
                                   key};
        const auto reply = co_await staffAppCall(request, host_);
        if (!self || !reply || !host_ || !host_->isShown()) co_return;
        showMessageBar(this, zamo::tr("Sent. You will see the answer here."));
        co_await loadStaffSchedule();
    } catch (const std::exception& e) {
        if (self && host_ && host_->isShown()) showErrorSnack(this, failureText(e));
    }
}

// Takes the request by value so that the coroutine owns its copy: the button that started it can
// be deleted by a reload before the reply comes. If no path can be formed from the id, nothing is
// sent.
QCoro::Task<> StaffScheduleTab::cancelTimeOffAsk(QJsonObject ask) {
    QPointer self(this);
    const std::optional<QString> path =
        recordPath(QStringLiteral("/me/time-off"), ask.value(QStringLiteral("id")));
    if (!path) co_return;
    try {
        const StaffRequest request{"DELETE", *path};
        const auto reply = co_await staffAppCall(request, host_);
        if (!self || !reply) co_return;
        co_await loadStaffSchedule();
    } catch (const std::exception& e) {
        if (self && host_ && host_->isShown()) showErrorSnack(this, failureText(e));
    }
}

}  // namespace zamo
