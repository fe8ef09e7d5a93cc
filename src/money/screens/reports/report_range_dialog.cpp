/*
 * Lets the user pick a run of days and hands it to an awaiting caller. pickReportRange opens the
 * dialog and waits; meanwhile presses on the calendar go to pressDay, which moves start_ and end_
 * and then redraws the shading and the label from them. Those two fields are the whole result: the
 * calendar's own selection is not read.
 */
#include "money/screens/reports/report_range_dialog.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "money/reports/report_period.h"

namespace zamo {

ReportRangeDialog::ReportRangeDialog(QDate firstAllowed, QDate lastAllowed, QDate start, QDate end,
                                     QWidget* parent)
    : QDialog(parent), start_(start), end_(end) {
    setObjectName(QStringLiteral("reportRangeDialog"));
    QVBoxLayout* column =
        dialogColumn(this, QStringLiteral("reportRangeTitle"), zamo::tr("Choose dates"));
    calendar_ = new QCalendarWidget;
    calendar_->setObjectName(QStringLiteral("reportRangeCalendar"));
    calendar_->setAccessibleName(zamo::tr("Choose dates"));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setGridVisible(false);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setDateRange(firstAllowed, lastAllowed);
    // Selecting a day in code does not emit clicked, so start_ and end_ keep the values passed in.
    calendar_->setSelectedDate(end);
    column->addWidget(calendar_);
    label_ = new QLabel;
    label_->setObjectName(QStringLiteral("reportRangeLabel"));
    column->addWidget(label_);
    const DialogAnswers answers =
        dialogAnswers(this, column, QStringLiteral("reportRange"), zamo::tr("Save"));
    connect(answers.confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(calendar_, &QCalendarWidget::clicked, this, &ReportRangeDialog::pressDay);
    connect(calendar_, &QCalendarWidget::activated, this, &ReportRangeDialog::pressDay);
    shade();
    showRange();
}

// Presses alternate between the first and the last day. Press 10, then 4: the first gives 10 to
// 10, the second 4 to 10, and a third starts a new run. Saving after one press returns that single
// day.
void ReportRangeDialog::pressDay(QDate day) {
    if (!choosingEnd_) {
        start_ = end_ = day;
    } else if (day < start_) {
        // The old first day has to reach end_ before start_ is overwritten.
        end_ = start_;
        start_ = day;
    } else {
        end_ = day;
    }
    choosingEnd_ = !choosingEnd_;
    shade();
    showRange();
}

void ReportRangeDialog::shade() {
    // A null date clears the formats of all days; without this the previous run would stay shaded.
    calendar_->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat in;
    in.setBackground(colorWithOpacity(accentColor(), 0.25));
    for (QDate d = start_; d.isValid() && d <= end_; d = d.addDays(1))
        calendar_->setDateTextFormat(d, in);
}

void ReportRangeDialog::showRange() {
    label_->setText(reportRangeLabel(start_, end_));
}

QCoro::Task<std::optional<std::pair<QDate, QDate>>> pickReportRange(QWidget* context,
                                                                    QDate firstAllowed,
                                                                    QDate lastAllowed, QDate start,
                                                                    QDate end) {
    QPointer dialog = new ReportRangeDialog(firstAllowed, lastAllowed, start, end, context);
    const int answer = co_await openAndWait(dialog);
    // The dialog can be destroyed with its parent during the wait; the QPointer is then null,
    // which counts as no choice.
    if (!dialog) co_return std::nullopt;
    const std::pair<QDate, QDate> range = dialog->range();
    // The range is already copied out, and the dialog is freed for either answer.
    dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return std::nullopt;
    co_return range;
}

}  // namespace zamo
