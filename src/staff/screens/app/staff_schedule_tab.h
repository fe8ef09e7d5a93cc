#pragma once

#include <QDialog>
#include <QJsonObject>
#include <functional>
#include <optional>

#include "staff/app/staff_app_texts.h"
#include "staff/screens/app/staff_tab.h"

class QLineEdit;
class QPushButton;

namespace zamo {

class SegmentedControl;
class SettingRow;
class ThemeLabel;

// The date picker of the ask sheet; completes with the picked date, or none when cancelled.
using AskDatePicker = std::function<QCoro::Task<std::optional<QDate>>(QWidget*, DateWindow)>;
QCoro::Task<std::optional<QDate>> pickCalendarDate(QWidget* context, DateWindow window);

// "Ask for time off": the kind, the first and the last day off and a reason; closes accepted
// on "Send to the owner".
class TimeOffAskSheet : public QDialog {
    Q_OBJECT
public:
    TimeOffAskSheet(TimeOffAsk ask, QWidget* parent = nullptr);
    const TimeOffAsk& ask() const;

    QCoro::Task<> pickAskStart();
    QCoro::Task<> pickAskEnd();

    static void setDatePicker(AskDatePicker picker);

private:
    void render();

    TimeOffAsk ask_;
    SegmentedControl* kinds_;
    SettingRow* from_;
    SettingRow* until_;
    ThemeLabel* fromDay_;
    ThemeLabel* untilDay_;
    QLineEdit* note_;
    mutable TimeOffAsk read_;
};

// Schedule: the next four weeks day by day and the person's time-off asks with the owner's
// answers; asks are sent and cancelled from here.
class StaffScheduleTab : public StaffTab {
    Q_OBJECT
public:
    explicit StaffScheduleTab(StaffAppHost* host, QWidget* parent = nullptr);

    QCoro::Task<> loadStaffSchedule();
    QCoro::Task<> reload() override { return loadStaffSchedule(); }
    QCoro::Task<> askTimeOff();
    QCoro::Task<> cancelTimeOffAsk(QJsonObject ask);
    const std::optional<QJsonObject>& data() const { return data_; }

    // The sheet's answer; tests replace the sheet with what a person would have done in it.
    using AskSheetRunner =
        std::function<QCoro::Task<std::optional<TimeOffAsk>>(QWidget*, TimeOffAsk)>;
    static void setAskSheetRunner(AskSheetRunner runner);

private:
    void render();

    std::optional<QJsonObject> data_;
};

}  // namespace zamo
