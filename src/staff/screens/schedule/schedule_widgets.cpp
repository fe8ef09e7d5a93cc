/*
 * Builds the small widgets the schedule screens share and turns a day status into its colours.
 * Status names go through the lookups in schedule_status for tone, label and icon, so no function
 * here keeps a table of its own. The widget builders hold no state and return widgets without a
 * parent: the caller takes ownership by adding them to a layout. Object names are put together
 * from a prefix the caller gives.
 */
#include "staff/screens/schedule/schedule_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/flow_row.h"
#include "core/ui/holiday_tile.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/tag_chip.h"
#include "core/ui/theme_label.h"
#include "staff/schedule/schedule_status.h"

namespace zamo {

QColor scheduleStatusColor(const QString& status) {
    return toneColor(scheduleStatusTone(status));
}

// The weekly day off leaves early with the opaque page colour. Otherwise the alpha is set on a
// copy of the status colour, and a status that isAwayStatus rejects gets the same light tint as
// work.
QColor scheduleCellBackground(const QString& status) {
    if (status == u"weekly_off") return pageColor();
    QColor c = scheduleStatusColor(status);
    c.setAlphaF(status == u"work" || !isAwayStatus(status) ? 0.10 : 0.16);
    return c;
}

QWidget* scheduleLegend(bool showHint) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("scheduleLegend"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* chips = new QWidget;
    auto* flow = new FlowRow(chips, 8);
    for (const QString& status : scheduleLegendStatuses()) {
        auto* chip = new TagChip(scheduleStatusLabel(status), scheduleStatusColor(status),
                                 icon(scheduleStatusIcon(status), scheduleStatusColor(status), 14));
        // Named by the status key and not by the translated label, so the name is the same in
        // every language.
        chip->setObjectName(QStringLiteral("legend-") + status);
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    if (showHint)
        column->addWidget(themeLabel(
            QStringLiteral("scheduleHint"),
            zamo::tr(
                "Tap a name to set weekly hours. Tap a day to give a day off, sick day or leave."),
            mutedTextColor, 13, 400));
    return box;
}

QWidget* statusIconLabel(const QString& name, const QColor& color, int size) {
    auto* label = new QLabel;
    label->setPixmap(iconPixmap(name, color, size, label->devicePixelRatioF()));
    label->setFixedSize(size, size);
    markDecorative(label);
    return label;
}

// The labels are named after the row: "request-7" gives "request-7Title" and "request-7Subtitle".
// `leading` and `trailing` may be null and then take no place; an empty subtitle adds no second
// label.
QWidget* scheduleActionRow(const QString& objectName, QWidget* leading, const QString& title,
                           const QString& subtitle, QWidget* trailing,
                           std::function<void()> press) {
    QWidget* row = nullptr;
    if (press) {
        auto* button = new QPushButton;
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        // The visible texts sit in child labels and the button has no text of its own, so a screen
        // reader needs them joined here.
        button->setAccessibleName(subtitle.isEmpty() ? title : title + u' ' + subtitle);
        // The lambda keeps its own copy of `press`, and with the button as context the connection
        // ends when the button does.
        QObject::connect(button, &QPushButton::clicked, button, [press] { press(); });
        button->setProperty("rowButton", true);
        row = button;
    } else {
        row = new QWidget;
    }
    row->setObjectName(objectName);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(12);
    if (leading) layout->addWidget(leading, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* titleLabel = themeLabel(objectName + QStringLiteral("Title"), title, textColor, 15, 600);
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* sub =
            themeLabel(objectName + QStringLiteral("Subtitle"), subtitle, mutedTextColor, 13, 400);
        sub->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(sub);
    }
    layout->addLayout(texts, 1);
    if (trailing) layout->addWidget(trailing, 0, Qt::AlignVCenter);
    if (press) {
        // Lets a click anywhere in the row reach the button beneath. The search is recursive and
        // runs after all parts are added, so it covers `trailing` too: a control that must be
        // clicked itself belongs in a row without `press`.
        for (QWidget* child : row->findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A push button's own size leaves its layout out.
        row->setMinimumHeight(layout->sizeHint().height() + 4);
    }
    return row;
}

QWidget* scheduleHolidayTile(const QJsonObject& holiday, const QJsonObject& day,
                             const CalendarSettings& settings) {
    auto* tile = new HolidayTile(holiday, day, settings);
    tile->setMinimumHeight(tile->sizeHint().height());
    return tile;
}

// Connects nothing itself: the caller wires the two returned buttons. They come back as QWidget
// pointers but are IconButtons, so a cast to QAbstractButton gives access to clicked(). The prefix
// "week" names the parts weekNav, weekPrevious, weekNext and weekTitle.
ScheduleNavRow scheduleNavRow(const QString& namePrefix, const QString& title,
                              const QString& subtitle, int titlePx) {
    auto* row = new QWidget;
    row->setObjectName(namePrefix + QStringLiteral("Nav"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* previous = new IconButton(QStringLiteral("chevron_left"), zamo::tr("Previous"));
    previous->setObjectName(namePrefix + QStringLiteral("Previous"));
    auto* next = new IconButton(QStringLiteral("chevron_right"), zamo::tr("Next"));
    next->setObjectName(namePrefix + QStringLiteral("Next"));
    layout->addWidget(previous);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* titleLabel =
        themeLabel(namePrefix + QStringLiteral("Title"), title, textColor, titlePx, 800);
    titleLabel->setAlignment(Qt::AlignCenter);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* sub =
            themeLabel(namePrefix + QStringLiteral("Subtitle"), subtitle, mutedTextColor, 13, 400);
        sub->setAlignment(Qt::AlignCenter);
        texts->addWidget(sub);
    }
    // The stretch gives the title all the spare width and so holds the buttons at the two ends.
    layout->addLayout(texts, 1);
    layout->addWidget(next);
    return {row, previous, next};
}

}  // namespace zamo
