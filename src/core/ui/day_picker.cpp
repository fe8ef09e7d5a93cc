/*
 * Asks for a day or a time of day in a dialog and returns it through a coroutine. Both functions
 * build the frame with dialogColumn, put one editor in it, add the answer row with dialogAnswers
 * and await openAndWait. The editor is owned by the dialog, so its value is read only after the
 * QPointer shows that the dialog still exists.
 */
#include "core/ui/day_picker.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"

namespace zamo {

QCoro::Task<std::optional<QDate>> pickDay(QWidget* parent, QString name, QString title, QDate first,
                                          QDate last, QDate selected) {
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(name + QStringLiteral("Dialog"));
    QVBoxLayout* column = dialogColumn(dialog, name + QStringLiteral("Title"), title);
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(name + QStringLiteral("Calendar"));
    calendar->setAccessibleName(title);
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(selected);
    column->addWidget(calendar);
    const DialogAnswers answers = dialogAnswers(dialog, column, name, zamo::tr("OK"));
    // dialogAnswers ties up Cancel alone; confirming is left to the caller.
    QObject::connect(answers.confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    // A single click just moves the selection; activating a day ends the dialog the same way as
    // OK.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    const int answer = co_await openAndWait(dialog);
    // The calendar is a plain pointer to a child of the dialog, so this test must come before
    // selectedDate().
    if (!dialog) co_return std::nullopt;
    const QDate picked = calendar->selectedDate();
    // Runs before the answer is looked at, so a cancelled dialog is cleaned up too.
    dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return std::nullopt;
    co_return picked;
}

QCoro::Task<std::optional<QTime>> pickTimeOfDay(QWidget* parent, QString name, QString title,
                                                QTime selected) {
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(name + QStringLiteral("Dialog"));
    QVBoxLayout* column = dialogColumn(dialog, name + QStringLiteral("Title"), title);
    auto* time = new QTimeEdit(selected);
    time->setObjectName(name + QStringLiteral("Time"));
    time->setAccessibleName(title);
    time->setDisplayFormat(QStringLiteral("HH:mm"));
    time->setMinimumHeight(48);
    column->addWidget(time);
    const DialogAnswers answers = dialogAnswers(dialog, column, name, zamo::tr("OK"));
    QObject::connect(answers.confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    time->setFocus();
    const int answer = co_await openAndWait(dialog);
    if (!dialog) co_return std::nullopt;
    const QTime picked = time->time();
    dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return std::nullopt;
    // The editor shows no seconds but can keep those `selected` came with, so the time is rebuilt:
    // 14:05:37 comes back as 14:05:00.
    co_return QTime(picked.hour(), picked.minute());
}

}  // namespace zamo
