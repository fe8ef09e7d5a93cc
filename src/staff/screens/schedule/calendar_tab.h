#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <optional>

#include "core/calendar/calendar_settings.h"

class QVBoxLayout;

namespace zamo {

class SchedulePage;
class SegmentedControl;
class TimeOffRequestsPanel;

// Writes the settings: the app-wide value at once, then calMain, calSecond and calHolidays.
void saveCalendarSettings(const CalendarSettings& settings);

// The main calendar, a second one beside it and whether holidays are shown; every choice is
// saved at once and the sheet shows it.
class CalendarSettingsSheet : public QDialog {
    Q_OBJECT
public:
    explicit CalendarSettingsSheet(QWidget* parent = nullptr);

private:
    void render();
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
};
QCoro::Task<> openCalendarSettings(QWidget* context);

// The public holidays of a year, a year at a time.
class HolidaysView : public QWidget {
    Q_OBJECT
public:
    explicit HolidaysView(const CalendarSettings& settings, QWidget* parent = nullptr);
    QCoro::Task<> loadHolidays();
    void moveYear(int step);
    int year() const { return year_; }
    const std::optional<QList<QJsonObject>>& holidays() const { return holidays_; }
    void showHolidays(int year, const QList<QJsonObject>& holidays);
    // Today's day text as the dimming compares it; tests set it.
    void setToday(const QString& isoDay) { today_ = isoDay; }

Q_SIGNALS:
    void loaded();

private:
    void render();
    CalendarSettings settings_;
    int year_;
    QString today_;
    std::optional<QList<QJsonObject>> holidays_;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
};

// The page "Schedule": the owner's time-off asks, the Week / Month / Holidays views and the
// calendar settings.
class CalendarTab : public QWidget {
    Q_OBJECT
public:
    explicit CalendarTab(bool canEdit, QWidget* parent = nullptr);

    QString viewKey() const { return view_; }
    int reloadCounter() const { return counter_; }
    // The identity of the view shown ("w0", "methiopian1", "holidays").
    QString viewIdentity() const { return identity_; }
    void setView(const QString& key);
    void raiseReloadCounter();
    QWidget* view() const { return viewWidget_; }
    TimeOffRequestsPanel* requestsPanel() const { return panel_; }

private:
    void rebuild();
    QString identityFor(const CalendarSettings& settings) const;

    bool canEdit_;
    QString view_ = QStringLiteral("week");
    int counter_ = 0;
    QString identity_;
    SegmentedControl* segments_ = nullptr;
    TimeOffRequestsPanel* panel_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QWidget* viewWidget_ = nullptr;
};

}  // namespace zamo
