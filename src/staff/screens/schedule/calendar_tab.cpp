/*
 * Shows the schedule by week or month or the public holidays of a year, and lets the user choose
 * the calendars that the dates are written in. The shared calendarSettings() value ties the parts
 * together: the sheet changes it through saveCalendarSettings, and its changed signal makes both
 * the sheet and the tab draw themselves again. The tab holds one view at a time and compares an
 * identity string to decide whether a page takes new settings in place or gives way to a fresh
 * one. The holidays view loads its year itself and drops replies for a year the user has left.
 */
#include "staff/screens/schedule/calendar_tab.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/calendar/iso_day.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/theme/theme_controller.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/check_toggle.h"
#include "core/ui/choice_chips.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/flow_row.h"
#include "core/ui/holiday_tile.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "staff/screens/schedule/month_schedule_page.h"
#include "staff/screens/schedule/schedule_widgets.h"
#include "staff/screens/schedule/time_off_requests_panel.h"
#include "staff/screens/schedule/week_schedule_page.h"

namespace zamo {

namespace {

// One calendar on offer: the key is what the settings hold and the store keeps, the label is the
// English source text that is translated when the chips are built.
struct CalendarChoice {
    const char* key;
    const char* label;
};

// The order here is the order of the chips. The labels are only marked for translation, since this
// table is built before a language is asked for; render() passes them through zamo::tr.
const CalendarChoice kCalendars[] = {
    {"gregorian", ZAMO_TR_NOOP("Gregorian")},
    {"ethiopian", ZAMO_TR_NOOP("Ethiopian")},
    {"islamic", ZAMO_TR_NOOP("Islamic (Hijri)")},
};

// Builds one chip per key and label pair and checks the one whose key equals the chosen one. A
// click only calls choose with the chip's key; the row itself changes nothing, because the
// settings change that follows rebuilds it.
QWidget* chipRow(const QString& name, const QList<std::pair<QString, QString>>& choices,
                 const QString& chosen, std::function<void(QString)> choose) {
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* flow = new FlowRow(row, 8);
    for (const auto& [key, label] : choices) {
        // An empty key would leave the name ending in a dash, so it is spelled out: the empty
        // choice of secondCalendar becomes secondCalendar-none.
        auto* chip =
            new ChoiceChip(name + u'-' + (key.isEmpty() ? QStringLiteral("none") : key), label);
        chip->setChecked(key == chosen);
        QObject::connect(chip, &QAbstractButton::clicked, row, [choose, key] { choose(key); });
        flow->addWidget(chip);
    }
    return row;
}

}  // namespace

// Puts the settings into the shared value, which the open widgets follow, and then writes the
// three fields to the store under their own keys. Every change made in the sheet goes through
// here, so the two stay in step.
void saveCalendarSettings(const CalendarSettings& settings) {
    calendarSettings().set(settings);
    SettingsStore& store = SettingsStore::shared();
    store.setText(QString::fromLatin1(keys::calMain), settings.mainCalendar);
    store.setText(QString::fromLatin1(keys::calSecond), settings.secondCalendar);
    store.setFlag(QString::fromLatin1(keys::calHolidays), settings.showHolidays);
}

// --- Settings sheet ---------------------------------------------------------------------------

CalendarSettingsSheet::CalendarSettingsSheet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("calendarSettingsSheet"));
    setWindowTitle(zamo::tr("Calendar"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(20, 16, 20, 20);
    // The handlers in render() only save; this connection is what moves the checked chip and
    // refreshes the second list afterwards.
    connect(&calendarSettings(), &CalendarSettingsValue::changed, this, [this] { render(); });
    render();
    // At most 440 wide, less when the parent's window is narrower: a 360 wide window gives a 360
    // wide sheet. Without a parent the size is left to Qt.
    if (parent) resize(std::min(440, parent->window()->width()), sizeHint().height());
}

// Builds the whole content anew from the current settings and swaps it for the old one. It can run
// inside the click of a chip that sits in the old content.
void CalendarSettingsSheet::render() {
    const CalendarSettings now = calendarSettings().value();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        themeLabel(QStringLiteral("calendarSheetTitle"), zamo::tr("Calendar"), textColor, 19, 800));
    column->addSpacing(14);
    column->addWidget(themeLabel(QStringLiteral("mainCalendarLabel"), zamo::tr("Main calendar"),
                                 textColor, 15, 600));
    column->addSpacing(6);
    QList<std::pair<QString, QString>> mains;
    // The empty key stands for no second calendar and comes first.
    QList<std::pair<QString, QString>> seconds{{QString(), zamo::tr("None")}};
    for (const CalendarChoice& c : kCalendars) {
        mains << std::pair{QString::fromLatin1(c.key), zamo::tr(c.label)};
        // The main calendar is not offered as the second one too: with ethiopian as main, the list
        // holds None, Gregorian and Islamic.
        if (now.mainCalendar != QLatin1String(c.key))
            seconds << std::pair{QString::fromLatin1(c.key), zamo::tr(c.label)};
    }
    column->addWidget(
        chipRow(QStringLiteral("mainCalendar"), mains, now.mainCalendar, [](const QString& key) {
            saveCalendarSettings(calendarSettings().value().withCalendarChanges(key));
        }));
    column->addSpacing(14);
    column->addWidget(themeLabel(QStringLiteral("secondCalendarLabel"), zamo::tr("Also show"),
                                 textColor, 15, 600));
    column->addSpacing(6);
    column->addWidget(chipRow(
        QStringLiteral("secondCalendar"), seconds, now.secondCalendar, [](const QString& key) {
            // nullopt leaves a field as it is, while an empty key is a real choice, None; the two
            // must not be mixed up.
            saveCalendarSettings(calendarSettings().value().withCalendarChanges(std::nullopt, key));
        }));
    column->addSpacing(8);
    auto* row = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(themeLabel(QStringLiteral("holidaysSwitchLabel"),
                                zamo::tr("Show public holidays"), textColor, 15, 600));
    texts->addWidget(themeLabel(QStringLiteral("holidaysSwitchHint"),
                                zamo::tr("Ethiopian national, Christian and Muslim holidays"),
                                mutedTextColor, 13, 400));
    row->addLayout(texts, 1);
    auto* toggle = new CheckToggle;
    toggle->setObjectName(QStringLiteral("holidaysSwitch"));
    toggle->setAccessibleName(zamo::tr("Show public holidays"));
    // Set before the connection below, so showing the stored state does not count as a change and
    // save again.
    toggle->setChecked(now.showHolidays);
    connect(toggle, &CheckToggle::toggled, this, [this](bool on) {
        // Queued: the switch belongs to the content the change rebuilds.
        QMetaObject::invokeMethod(
            this,
            [on] {
                saveCalendarSettings(
                    calendarSettings().value().withCalendarChanges(std::nullopt, std::nullopt, on));
            },
            Qt::QueuedConnection);
    });
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    column->addLayout(row);
    // deleteLater, not delete: the chip whose click led here is a child of the old content and is
    // still emitting its signal.
    if (content_) content_->deleteLater();
    content_ = content;
    column_->addWidget(content);
}

QCoro::Task<> openCalendarSettings(QWidget* context) {
    // The sheet is a child of the context and may be destroyed with it during the wait; the
    // QPointer is then null and the deletion below is skipped.
    QPointer<CalendarSettingsSheet> sheet = new CalendarSettingsSheet(context);
    co_await openAndWait(sheet);
    if (sheet) sheet->deleteLater();
}

// --- Holidays ---------------------------------------------------------------------------------

HolidaysView::HolidaysView(const CalendarSettings& settings, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      year_(QDate::currentDate().year()),
      today_(isoDay(QDate::currentDate())) {
    setObjectName(QStringLiteral("holidaysView"));
    column_ = scrollingColumn(this, 720, QMargins(12, 4, 12, 32));
    render();
    loadHolidays();
}

// Asks the server for the year's holidays and shows them. The constructor and moveYear start it
// without waiting, so several requests can be under way at once.
QCoro::Task<> HolidaysView::loadHolidays() {
    QPointer self(this);
    // Kept to recognise a late reply: if the user steps from 2025 to 2026 before 2025 arrives,
    // asked is 2025 and year_ 2026, and the reply is dropped.
    const int asked = year_;
    try {
        const QJsonValue reply =
            co_await api().apiGet(QStringLiteral("/holidays?year=%1").arg(asked));
        // The view may be gone after the wait, so no member is touched before this check.
        if (!self) co_return;
        if (asked == year_) {
            holidays_ = asMapList(reply);
            render();
        }
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
    // Sent after a failed or dropped reply as well; it tells that a request has ended, not that
    // holidays are shown.
    if (self) Q_EMIT loaded();
}

void HolidaysView::moveYear(int step) {
    year_ += step;
    // No value means still loading, so render() shows the spinner under the new year's title
    // instead of the old year's list.
    holidays_.reset();
    render();
    loadHolidays();
}

// Shows a given list without a request. A reply still on its way for the same year replaces it.
void HolidaysView::showHolidays(int year, const QList<QJsonObject>& holidays) {
    year_ = year;
    holidays_ = holidays;
    render();
}

void HolidaysView::render() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const ScheduleNavRow nav = scheduleNavRow(
        QStringLiteral("holidays"),
        zamo::tr("Public holidays {year}", {{"year", QString::number(year_)}}), {}, 18);
    connect(static_cast<QAbstractButton*>(nav.previous), &QAbstractButton::clicked, this,
            [this] { moveYear(-1); });
    connect(static_cast<QAbstractButton*>(nav.next), &QAbstractButton::clicked, this,
            [this] { moveYear(1); });
    column->addWidget(nav.row);
    column->addSpacing(8);
    // An empty list is not the same as no value: it draws the title row alone, without the
    // spinner.
    if (!holidays_) {
        column->addSpacing(40);
        column->addWidget(new BusySpinner, 0, Qt::AlignHCenter);
        column->addSpacing(40);
    } else {
        bool approximate = false;
        for (const QJsonObject& holiday : *holidays_) {
            auto* tile = scheduleHolidayTile(holiday, mapOf(holiday, "day"), settings_);
            // Compared as text, which follows date order for ISO days: 2025-01-07 comes before
            // 2025-03-01. Today itself is not dimmed.
            if (textOf(holiday, "date") < today_) {
                auto* dim = new QGraphicsOpacityEffect(tile);
                dim->setOpacity(0.55);
                tile->setGraphicsEffect(dim);
                tile->setProperty("past", true);
            }
            // One approximate holiday is enough to bring the note below the list.
            approximate |= flagOf(holiday, "approximate");
            column->addWidget(tile);
        }
        if (approximate) {
            column->addSpacing(8);
            column->addWidget(themeLabel(
                QStringLiteral("holidaysMoonNote"),
                zamo::tr("≈ Islamic holidays depend on the moon sighting and may move by a day."),
                mutedTextColor, 13, 400));
        }
    }
    column->addStretch(1);
    replaceColumnContent(column_, content_, content);
}

// --- The tab ----------------------------------------------------------------------------------

CalendarTab::CalendarTab(bool canEdit, QWidget* parent) : QWidget(parent), canEdit_(canEdit) {
    setObjectName(QStringLiteral("calendarTab"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The panel needs both the right to edit and a session signed in as owner. Its callback raises
    // the reload counter, so the week or month page is built again.
    if (canEdit_ && api().signIn().role == QLatin1String("owner")) {
        panel_ = new TimeOffRequestsPanel([this] { raiseReloadCounter(); });
        layout_->addWidget(panel_);
    }
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 4, 0);
    segments_ = new SegmentedControl(QStringLiteral("calendarViews"),
                                     {{QStringLiteral("view-week"), zamo::tr("Week"), {}},
                                      {QStringLiteral("view-month"), zamo::tr("Month"), {}},
                                      {QStringLiteral("view-holidays"), zamo::tr("Holidays"), {}}});
    connect(segments_, &SegmentedControl::chosenChanged, this, [this](int index) {
        // In the order of the segments above; the index picks the key, and one out of range is
        // held to the nearest end.
        static const char* keys[] = {"week", "month", "holidays"};
        setView(QString::fromLatin1(keys[std::clamp(index, 0, 2)]));
    });
    row->addWidget(segments_);
    row->addStretch(1);
    auto* settings = styledButton(QStringLiteral("calendarSettings"), zamo::tr("Calendar"), "text");
    settings->setIcon(icon(QStringLiteral("tune"), accentColor(), 18));
    connect(settings, &QPushButton::clicked, this, [this] { openCalendarSettings(this); });
    row->addWidget(settings);
    layout_->addWidget(bar);
    connect(&calendarSettings(), &CalendarSettingsValue::changed, this, [this] { rebuild(); });
    rebuild();
}

// Names what the current view depends on, so that a different string calls for a new page. Month
// includes the main calendar, as in methiopian2, because a month's bounds differ between
// calendars; week is just w2 and survives a change of calendar.
QString CalendarTab::identityFor(const CalendarSettings& settings) const {
    if (view_ == u"month")
        return QStringLiteral("m") + settings.mainCalendar + QString::number(counter_);
    if (view_ == u"holidays") return QStringLiteral("holidays");
    return QStringLiteral("w") + QString::number(counter_);
}

void CalendarTab::setView(const QString& key) {
    view_ = key;
    segments_->setChosen(key == u"month" ? 1 : key == u"holidays" ? 2 : 0);
    rebuild();
}

// Changes the identity of the week and month views, which forces rebuild() to replace the page and
// so load again.
void CalendarTab::raiseReloadCounter() {
    ++counter_;
    rebuild();
}

void CalendarTab::rebuild() {
    const CalendarSettings settings = calendarSettings().value();
    const QString identity = identityFor(settings);
    // The same identity keeps its page (and what it loaded) under the new settings.
    if (viewWidget_ && identity == identity_) {
        // HolidaysView is not a SchedulePage and takes its settings only in the constructor, so it
        // goes on to be built anew even when the identity is the same.
        if (auto* page = qobject_cast<SchedulePage*>(viewWidget_)) {
            page->setSettings(settings);
            return;
        }
    }
    QWidget* fresh = nullptr;
    if (view_ == u"month")
        fresh = new MonthSchedulePage(canEdit_, settings);
    else if (view_ == u"holidays")
        fresh = new HolidaysView(settings);
    else
        fresh = new WeekSchedulePage(canEdit_, settings);
    if (viewWidget_) {
        layout_->removeWidget(viewWidget_);
        // Deferred, because the rebuild may have been started by a signal from within the old
        // view.
        viewWidget_->deleteLater();
    }
    viewWidget_ = fresh;
    identity_ = identity;
    layout_->addWidget(fresh, 1);
}

}  // namespace zamo
