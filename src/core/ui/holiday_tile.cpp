/*
 * Turns a holiday's JSON and its day record into display values, then builds a card widget from
 * them. describeHoliday makes the choices that depend on the data: colour and glyph by kind, and
 * which calendar the date box follows. The tile's constructor calls it once and lays the results
 * out as date box, texts and icon. Colours, fonts and translated texts are fixed at that point, so
 * a change of theme, language or calendar needs a new tile.
 */
#include "core/ui/holiday_tile.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/calendar/calendar_names.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"

namespace zamo {

namespace {

// Sizes are given in pixels at 96 dpi.
QFont fontOfPixels(const QFont& base, double px, int weight = -1) {
    QFont f = base;
    // Points are 1/72 inch, so 20 px becomes 15 pt, which Qt scales with the screen's logical dpi.
    // A weight below 0 keeps the base weight.
    f.setPointSizeF(px * 72.0 / 96.0);
    if (weight >= 0) f.setWeight(QFont::Weight(weight));
    return f;
}

QString colorRule(const QColor& c) {
    return QStringLiteral("color: %1;").arg(c.name());
}

}  // namespace

HolidayDisplay describeHoliday(const QJsonObject& holiday, const QJsonObject& day,
                               const CalendarSettings& settings) {
    HolidayDisplay d;
    const QString kind = holiday.value(QStringLiteral("kind")).toString();
    if (kind == QLatin1String("christian")) {
        d.color = christianHolidayColor();
        d.icon = QStringLiteral("\u26EA");
        d.kindLabel = ZAMO_TR_NOOP("Christian holiday");
    } else if (kind == QLatin1String("muslim")) {
        d.color = muslimHolidayColor();
        d.icon = QStringLiteral("\u262A");
        d.kindLabel = ZAMO_TR_NOOP("Muslim holiday");
    } else {
        // Every other kind, a missing one included, is shown as national.
        d.color = nationalHolidayColor();
        d.icon = QStringLiteral("\u2691");
        d.kindLabel = ZAMO_TR_NOOP("National holiday");
    }

    d.title = holidayName(holiday);
    if (holiday.value(QStringLiteral("approximate")).toBool()) d.title += QStringLiteral("  ≈");

    // The ethiopian key serves as the sign that the day record holds converted dates; without it
    // only the Gregorian date is used.
    const bool converted = day.contains(QStringLiteral("ethiopian"));
    const auto gregorian = dayInCalendar(day, QLatin1String(kGregorian));
    // The box follows the main calendar only when the server converted the day
    // into it; otherwise the Gregorian date stands.
    QString boxCalendar = QLatin1String(kGregorian);
    auto boxDay = gregorian;
    if (converted) {
        // If the main calendar's date can't be had, the box keeps the Gregorian day and its month
        // name together, so the two never mix calendars.
        if (const auto inMain = dayInCalendar(day, settings.mainCalendar)) {
            boxCalendar = settings.mainCalendar;
            boxDay = inMain;
        }
    }
    // Dates are year, month, day by index. With no date at all the number and month stay empty.
    if (boxDay) {
        d.dayNumber = QString::number((*boxDay)[2]);
        d.monthLabel = shortMonthName(boxCalendar, (*boxDay)[1]);
    }

    if (gregorian) {
        const QDate date(gregorian->at(0), gregorian->at(1), gregorian->at(2));
        // QDate counts Monday as 1 and Sunday as 7; for a valid date weekdayName is given 0 to 6.
        d.details << weekdayName(date.dayOfWeek() - 1);
    }
    if (!converted) {
        // Without a conversion 7 January 2025 reads 7/1/2025, day first and unpadded.
        if (gregorian)
            d.details << QStringLiteral("%1/%2/%3")
                             .arg(gregorian->at(2))
                             .arg(gregorian->at(1))
                             .arg(gregorian->at(0));
    } else {
        d.details << formatDayInCalendar(day, settings.mainCalendar);
        if (!settings.secondCalendar.isEmpty())
            d.details << formatDayInCalendar(day, settings.secondCalendar);
    }
    return d;
}

HolidayTile::HolidayTile(const QJsonObject& holiday, const QJsonObject& day,
                         const CalendarSettings& settings, QWidget* parent)
    : QWidget(parent) {
    const HolidayDisplay d = describeHoliday(holiday, day, settings);
    setObjectName(QStringLiteral("holidayTile"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 8);

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("holidayCard"));
    card->setProperty("kind", "card");
    outer->addWidget(card);

    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(0);

    auto* box = new QFrame(card);
    box->setObjectName(QStringLiteral("holidayDateBox"));
    box->setFixedWidth(52);
    // The selector names this one frame, so the fill and border rule don't spread to the labels
    // inside. HexArgb writes the alpha, which plain name() leaves out.
    box->setStyleSheet(QStringLiteral("QFrame#holidayDateBox { background-color: %1;"
                                      " border-radius: 12px; border: none; }")
                           .arg(colorWithOpacity(d.color, 0.12).name(QColor::HexArgb)));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(2, 6, 2, 6);
    boxLayout->setSpacing(0);

    auto* dayLabel = new QLabel(d.dayNumber, box);
    dayLabel->setObjectName(QStringLiteral("holidayDay"));
    dayLabel->setAlignment(Qt::AlignCenter);
    dayLabel->setFont(fontOfPixels(font(), 20, 800));
    dayLabel->setStyleSheet(colorRule(d.color));
    boxLayout->addWidget(dayLabel);

    auto* monthLabel = new QLabel(d.monthLabel, box);
    monthLabel->setObjectName(QStringLiteral("holidayMonth"));
    monthLabel->setAlignment(Qt::AlignCenter);
    monthLabel->setWordWrap(true);
    monthLabel->setFont(fontOfPixels(font(), 10.5));
    // Caps a long wrapped month name at two lines so the date box can't grow taller.
    monthLabel->setMaximumHeight(QFontMetrics(monthLabel->font()).lineSpacing() * 2);
    monthLabel->setStyleSheet(colorRule(d.color));
    boxLayout->addWidget(monthLabel);
    row->addWidget(box, 0, Qt::AlignVCenter);
    row->addSpacing(12);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(d.title, card);
    title->setObjectName(QStringLiteral("holidayName"));
    title->setWordWrap(true);
    QFont bold = font();
    bold.setBold(true);
    title->setFont(bold);
    title->setStyleSheet(colorRule(textColor()));
    texts->addWidget(title);
    auto* details = new QLabel(d.details.join(QStringLiteral(" · ")), card);
    details->setObjectName(QStringLiteral("holidayDetails"));
    details->setWordWrap(true);
    details->setFont(fontOfPixels(font(), 12.5));
    details->setStyleSheet(colorRule(mutedTextColor()));
    texts->addWidget(details);
    // Stretch 1 gives the texts the width that the fixed box and the icon leave.
    row->addLayout(texts, 1);
    row->addSpacing(8);

    auto* icon = new QLabel(d.icon, card);
    icon->setObjectName(QStringLiteral("holidayKindIcon"));
    icon->setFont(fontOfPixels(font(), 22));
    icon->setStyleSheet(colorRule(d.color));
    // kindLabel was only marked for translation in describeHoliday; the lookup happens here.
    const QString kindName = zamo::tr(d.kindLabel);
    icon->setAccessibleName(kindName);
    icon->setToolTip(kindName);
    row->addWidget(icon, 0, Qt::AlignVCenter);

    setAccessibleName(zamo::joinList(QStringList{d.title} + d.details));
}

}  // namespace zamo
