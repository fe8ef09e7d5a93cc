#pragma once

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

class QWidget;

namespace zamo {

// A month calendar in a dialog titled `title`, from `first` to `last` with `selected` chosen;
// the day picked (OK, or Enter or a double click on a day), or none when cancelled. The
// dialog and its calendar are named `name` + "Dialog" and + "Calendar".
QCoro::Task<std::optional<QDate>> pickDay(QWidget* parent, QString name, QString title, QDate first,
                                          QDate last, QDate selected);

// Hours and minutes in a dialog; the time picked, or none when cancelled. Named as above with
// "Dialog" and "Time".
QCoro::Task<std::optional<QTime>> pickTimeOfDay(QWidget* parent, QString name, QString title,
                                                QTime selected);

}  // namespace zamo
