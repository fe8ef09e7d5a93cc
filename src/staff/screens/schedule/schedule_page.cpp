/*
 * Carries out the owner's changes to a person's day for the week and month pages.
 * openScheduleCellSheet() asks what to do and passes the choice to one of the actions, some of
 * which first ask for more in a sheet of their own. Each action sends one request and, if it
 * succeeds, awaits the page's own reload(); a failure leaves the page as it is and shows a
 * message. The page may be deleted during any wait, so each coroutine holds a QPointer to it and
 * checks that before going on.
 */
#include "staff/screens/schedule/schedule_page.h"

#include <QPointer>

#include "core/api/api_session.h"
#include "core/api/idempotent_post.h"
#include "core/api/json_fields.h"
#include "core/api/record_path.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/message_bar.h"
#include "staff/schedule/schedule_dates.h"
#include "staff/schedule/schedule_model.h"
#include "staff/screens/schedule/schedule_sheets.h"

namespace zamo {

SchedulePage::SchedulePage(bool canEdit, const CalendarSettings& settings, QWidget* parent)
    : QWidget(parent), canEdit_(canEdit), settings_(settings) {}

// Draws again from the data already held and asks the server for nothing, so it suits settings
// that affect the drawing alone. The month page, for one, sends the main calendar with its
// request.
void SchedulePage::setSettings(const CalendarSettings& settings) {
    settings_ = settings;
    render();
}

// Read at each call, so a page left open past midnight goes by the new day.
QDate SchedulePage::today() const {
    return QDate::currentDate();
}

// row and cell are taken by value because the coroutine uses them after its waits, when the
// caller's objects may be gone.
QCoro::Task<> SchedulePage::openScheduleCellSheet(QJsonObject row, QJsonObject cell) {
    if (!canEdit_) co_return;
    QPointer self(this);
    const QDate day = dayOfIso(textOf(cell, "date"));
    QPointer<ScheduleCellSheet> sheet = new ScheduleCellSheet(row, cell, this);
    const int answer = co_await openAndWait(sheet);
    if (!self || !sheet) co_return;
    const QString key = sheet->chosen();
    sheet->deleteLater();
    // Closing the sheet without a choice ends here, before any request.
    if (answer != QDialog::Accepted || key.isEmpty()) co_return;
    if (key == u"remove") {
        // A cell without a whole number as its time-off id has nothing to delete, and no request
        // is sent.
        const auto id = wholeNumberOf(cell.value("time_off_id"));
        if (id) co_await deleteTimeOff(*id);
    } else if (key == u"week") {
        co_await editWeeklyHours(row);
    } else if (key == u"leave") {
        co_await pickLeave(row, day);
    } else {
        // Any key not handled above is itself the kind of time off, for the pressed day alone:
        // start and end are the same date.
        co_await addTimeOff(row, day, day, key);
    }
}

QCoro::Task<> SchedulePage::pickLeave(QJsonObject row, QDate tapped) {
    QPointer self(this);
    const LeaveRange window = leaveRangeFor(tapped, today());
    QPointer<LeaveRangeDialog> picker = new LeaveRangeDialog(window, today(), this);
    const int answer = co_await openAndWait(picker);
    if (!self || !picker) co_return;
    const auto range = picker->range();
    // The range was copied out in the line before, so the dialog can go.
    picker->deleteLater();
    if (answer != QDialog::Accepted || !range) co_return;
    co_await addTimeOff(row, range->first, range->second, QStringLiteral("leave"));
}

QCoro::Task<> SchedulePage::addTimeOff(QJsonObject row, QDate start, QDate end, QString kind) {
    QPointer self(this);
    const QJsonObject body = timeOffBody(row, start, end, kind);
    // One key per choice: a lost reply sent again makes the time off once.
    const QByteArray key = newIdempotencyKey();
    try {
        co_await postWithKey(QStringLiteral("/time-off"), body, key);
        if (!self) co_return;
        co_await reload();
    } catch (const std::exception& e) {
        // The request can also fail after the page is gone, and then there is nowhere to show the
        // message.
        if (self) showErrorSnack(this, e);
    }
}

QCoro::Task<> SchedulePage::deleteTimeOff(qint64 id) {
    QPointer self(this);
    const auto path = recordPath(QStringLiteral("/time-off"), QJsonValue(id));
    // No request goes out when no path can be made from the id.
    if (!path) co_return;
    try {
        co_await api().apiDelete(*path);
        if (!self) co_return;
        co_await reload();
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
}

QCoro::Task<> SchedulePage::editWeeklyHours(QJsonObject row) {
    // Checked here as well, since this can be called without going through the cell sheet.
    if (!canEdit_) co_return;
    QPointer self(this);
    QPointer<WeeklyHoursSheet> sheet =
        new WeeklyHoursSheet(textOf(row, "name"), WeekHours::fromRow(row), this);
    const int answer = co_await openAndWait(sheet);
    if (!self || !sheet) co_return;
    // Taken while the sheet still exists; after a cancel it is simply not used.
    const QJsonObject body = sheet->hours().body();
    sheet->deleteLater();
    if (answer != QDialog::Accepted) co_return;
    const auto path =
        recordPath(QStringLiteral("/employees"), row.value("employee_id"), QStringLiteral("week"));
    if (!path) co_return;
    try {
        co_await api().apiPut(*path, body);
        if (!self) co_return;
        co_await reload();
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
}

}  // namespace zamo
