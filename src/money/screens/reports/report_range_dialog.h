#pragma once

#include <QCoroTask>
#include <QDate>
#include <QDialog>
#include <optional>
#include <utility>

class QCalendarWidget;
class QLabel;

namespace zamo {

// Picks a run of days on a calendar: the first press sets the first day, the second the last
// (pressed before the first, the two swap); the chosen run is shaded.
class ReportRangeDialog : public QDialog {
    Q_OBJECT
public:
    ReportRangeDialog(QDate firstAllowed, QDate lastAllowed, QDate start, QDate end,
                      QWidget* parent = nullptr);
    std::pair<QDate, QDate> range() const { return {start_, end_}; }
    void pressDay(QDate day);

private:
    void shade();
    void showRange();

    QCalendarWidget* calendar_;
    QLabel* label_;
    QDate start_;
    QDate end_;
    bool choosingEnd_ = false;
};

// The dialog over `context`; none when it was closed without "Save".
QCoro::Task<std::optional<std::pair<QDate, QDate>>> pickReportRange(QWidget* context,
                                                                    QDate firstAllowed,
                                                                    QDate lastAllowed, QDate start,
                                                                    QDate end);

}  // namespace zamo
