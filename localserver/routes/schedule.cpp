// Who works when. A person's day is worked out here, never on the device: time off on that day
// (the latest entry wins where two overlap), else the hours of their weekly day, else their
// weekly day off. The dashboard's "away today" reads the same two tables.
#include "routes/schedule.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>

#include "core/api/json_fields.h"
#include "core/calendar/calendar_dates.h"
#include "core/calendar/calendar_names.h"
#include "core/i18n/translate.h"
#include "routes/bounds.h"
#include "routes/dashboard.h"
#include "routes/refusals.h"
#include "routes/shell.h"
#include "server/database.h"
#include "server/demo_data.h"
#include "server/kept_replies.h"
#include "server/local_server.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

// A schedule asks for a week or a month; a benchmark's six weeks fit too.
constexpr int kMostDays = 62;
// Time off is given a year at most at once.
constexpr qint64 kLongestTimeOff = 366;
// Calendars are worked out for these Gregorian years.
constexpr int kFirstYear = 1900;
// Together with kFirstYear this bounds the days and years callers may send; a window or month that
// starts inside may run a little past the end.
constexpr int kLastYear = 2200;

// Year, month and day with leading zeros sort as text in the order of the dates. The SQL
// comparisons on start_day and end_day depend on that.
QString isoOf(QDate day) {
    return day.toString(Qt::ISODate);
}

// UTC, so the text ends in Z. It is used for moments such as created_at, never for the days of the
// schedule.
QString nowIso() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

HttpResponse ownerOnly() {
    return HttpResponse::error(403, QStringLiteral(ZAMO_TR_NOOP("Only the owner can do this")));
}

// Both the kind and the role must say owner; either one alone is not enough.
bool isOwner(const TokenRecord& who) {
    return who.kind == u"owner" && who.role == u"owner";
}

// The caller's shop for a write: the owner's only.
OrReply<qint64> ownersShop(LocalServer& server, const HttpRequest& r) {
    // The shop is settled first, so a request without a usable token gets that refusal, not the
    // 403. It also makes sure there is a token record before isOwner reads it.
    const auto who = server.auth(r);
    const auto shop = shopOf(who);
    if (!shop) return shop;
    if (!isOwner(*who)) return ownerOnly();
    return shop;
}

// `where` and `field` only tell the refusal what to point at, so the same check serves query and
// body values.
OrReply<QDate> dayOf(const QJsonValue& value, const QString& where, const QString& field) {
    // The pattern wants two digits for month and day: 2025-3-7 fails, and so does 2025-02-30,
    // which is no real day. A missing value reads as empty text and is refused as well.
    const QDate day = QDate::fromString(value.toString(), QStringLiteral("yyyy-MM-dd"));
    if (!value.isString() || !day.isValid() || day.year() < kFirstYear || day.year() > kLastYear)
        return refuse(ZAMO_TR_NOOP("Must be a day such as 2025-03-07"), where, field);
    return day;
}

// A path's {id}: a whole number above 0.
std::optional<qint64> idOf(const HttpRequest& r) {
    // Text, an overflowing number and anything below 1 give no id. The callers turn that into
    // their own 404, the same one as for an id that does not exist.
    bool ok = false;
    const qint64 id = r.params.value(QStringLiteral("id")).toLongLong(&ok);
    if (!ok || id <= 0) return std::nullopt;
    return id;
}

// --- Holidays ---------------------------------------------------------------------------------

struct Holiday {
    QDate date;
    // One of "christian", "national" or "muslim".
    const char* kind;
    // Both names are UTF-8 literals, which last as long as the program, so the entries kept by
    // holidayDays may hold bare pointers to them.
    const char* en;
    const char* am;
    // Set for the Islamic feasts: their dates are calculated here, while the real ones follow the
    // sighting of the moon and can differ by a day.
    bool approximate;
};

// Orthodox Easter: the Julian reckoning, moved onto the Gregorian calendar.
QDate orthodoxEaster(int year) {
    // Traced for 2025: a = 1, b = 2, c = 11, d = 14, e = 2. The sum d + e + 114 is 130, which
    // gives month 4 and day 7, so 7 April in the Julian calendar. With a lag of 13 days that is 20
    // April 2025.
    const int a = year % 4;
    const int b = year % 7;
    const int c = year % 19;
    const int d = (19 * c + 15) % 30;
    // The 34 keeps the sum above 0 even at d = 29, because % of a negative number would give a
    // negative result.
    const int e = (2 * a + 4 * b - d + 34) % 7;
    const int month = (d + e + 114) / 31;
    const int day = (d + e + 114) % 31 + 1;
    // How many days the Julian calendar is behind: 13 from 1900 to 2099, 14 in 2100 (21 - 5 - 2).
    // It must be worked out per year, since the years served reach 2200.
    const int julianLag = year / 100 - year / 400 - 2;
    return QDate(year, month, day).addDays(julianLag);
}

QList<Holiday> holidaysOfYear(int year) {
    QList<Holiday> out;
    // The Ethiopian year that began in September of the year before, and the one that begins
    // in this September.
    const int before = year - 8;
    // For 2025 these are 2017, which covers January to early September, and 2018, which begins
    // that September. A feast must use the one its month falls in, or the filter below drops it
    // for lying in another year.
    const int after = year - 7;
    out << Holiday{fromEthiopian(before, 4, 29), "christian", "Ethiopian Christmas (Genna)", "ገና",
                   false};
    out << Holiday{fromEthiopian(before, 5, 11), "christian", "Epiphany (Timket)", "ጥምቀት", false};
    out << Holiday{fromEthiopian(before, 6, 23), "national", "Victory of Adwa", "የዓድዋ ድል በዓል",
                   false};
    // Good Friday hangs on Easter and moves with it: 18 and 20 April in 2025.
    const QDate easter = orthodoxEaster(year);
    out << Holiday{easter.addDays(-2), "christian", "Good Friday (Siklet)", "ስቅለት", false};
    out << Holiday{easter, "christian", "Easter (Fasika)", "ፋሲካ", false};
    out << Holiday{QDate(year, 5, 1), "national", "International Labour Day", "የሠራተኞች ቀን", false};
    out << Holiday{fromEthiopian(before, 8, 27), "national", "Patriots' Victory Day", "የአርበኞች ቀን",
                   false};
    out << Holiday{fromEthiopian(before, 9, 20), "national", "Downfall of the Derg", "ግንቦት 20",
                   false};
    out << Holiday{fromEthiopian(after, 1, 1), "national", "Ethiopian New Year (Enkutatash)",
                   "እንቁጣጣሽ", false};
    out << Holiday{fromEthiopian(after, 1, 17), "christian", "Finding of the True Cross (Meskel)",
                   "መስቀል", false};
    // An Islamic year is about 11 days shorter, so a Gregorian year touches at least two. A third
    // can begin at the end of December, but the earliest feast listed here is in its third month
    // and falls in the next Gregorian year, so two are enough.
    const int firstIslamic = toIslamic(QDate(year, 1, 1))[0];
    for (int iy = firstIslamic; iy <= firstIslamic + 1; ++iy) {
        out << Holiday{fromIslamic(iy, 10, 1), "muslim", "Eid al-Fitr", "ኢድ አል ፈጥር", true};
        out << Holiday{fromIslamic(iy, 12, 10), "muslim", "Eid al-Adha (Arafa)", "ኢድ አል አድሃ (አረፋ)",
                       true};
        out << Holiday{fromIslamic(iy, 3, 12), "muslim", "Birth of the Prophet (Mawlid)", "መውሊድ",
                       true};
    }
    // The loop above also makes feasts outside the year asked for: for 2025 it yields the Eid
    // al-Fitr of 1447, which falls in March 2026 and is dropped here. A feast that truly falls
    // twice in one year, in January and in December, is kept both times.
    QList<Holiday> kept;
    for (const Holiday& h : out)
        if (h.date.isValid() && h.date.year() == year) kept << h;
    // Stable, so feasts on the same day stay in the order they were added above.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Holiday& x, const Holiday& y) { return x.date < y.date; });
    return kept;
}

// Worked out once per year the server is asked about.
const QMultiMap<QDate, Holiday>& holidayDays(int year) {
    // Filled on first use and kept while the program runs. The reference returned points into this
    // hash, and QHash may move its values when another year is inserted, so a caller should be
    // done with it before asking for the next year.
    static QHash<int, QMultiMap<QDate, Holiday>> years;
    auto it = years.find(year);
    if (it == years.end()) {
        QMultiMap<QDate, Holiday> days;
        const QList<Holiday> list = holidaysOfYear(year);
        // QMultiMap gives equal keys newest first; insert backwards to keep the list's order.
        for (auto h = list.crbegin(); h != list.crend(); ++h) days.insert(h->date, *h);
        it = years.insert(year, days);
    }
    return *it;
}

QJsonObject holidayRecord(const Holiday& h) {
    return {{"date", isoOf(h.date)},
            {"kind", QString::fromUtf8(h.kind)},
            {"name_en", QString::fromUtf8(h.en)},
            {"name_am", QString::fromUtf8(h.am)},
            {"approximate", h.approximate}};
}

// Year, month, day, in that order; calendarMonth reads the first two by position.
QJsonArray triple(const CalendarDay& d) {
    return {d[0], d[1], d[2]};
}

}  // namespace

QJsonArray holidaysOn(QDate day) {
    QJsonArray out;
    // Equal keys stand next to each other in the map and constFind gives the first of them, so the
    // walk ends where the key changes. A day without a holiday gives an empty array.
    const auto& days = holidayDays(day.year());
    for (auto it = days.constFind(day); it != days.cend() && it.key() == day; ++it)
        out.append(holidayRecord(*it));
    return out;
}

// One day as the schedule, the calendar month and the holiday list show it. Qt counts Monday as 1
// and Sunday as 7; the record uses 0 to 6, the numbering of weekly_hours.weekday.
QJsonObject dayRecord(QDate day) {
    return {{"date", isoOf(day)},
            {"ethiopian", triple(toEthiopian(day))},
            {"islamic", triple(toIslamic(day))},
            {"weekday", day.dayOfWeek() - 1},
            {"holidays", holidaysOn(day)}};
}

namespace {

// --- The schedule -----------------------------------------------------------------------------

struct Hours {
    // Start and end are texts such as "08:00", passed on to the app as stored.
    QString start;
    QString end;
};

struct Away {
    qint64 id;
    // Goes out unchanged as the status of each day it covers.
    QString kind;
    // The first and the last day both count, so a single day off has the same date in start and
    // end.
    QDate start;
    QDate end;
};

// Open to anyone with a token of the shop, not just the owner. Hours, time off and staff are each
// read with one query, and the cells are then worked out in memory, so the number of queries does
// not grow with people or days.
HttpResponse schedule(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.auth(r));
    if (!shop) return shop.reply();
    const auto start = dayOf(r.queryValue("start"), "query", "start");
    if (!start) return start.reply();
    bool ok = false;
    // There is no default: a missing value does not parse as a number and is refused like one out
    // of range.
    const int days = r.queryValue("days").toInt(&ok);
    if (!ok || days < 1 || days > kMostDays)
        return refuse(ZAMO_TR_NOOP("Must be a number of days from 1 to 62"), "query", "days");
    // The last day is part of the window: 7 days from 2025-03-03 end on 2025-03-09.
    const QDate last = start->addDays(days - 1);
    Database& db = server.db();

    // One slot per weekday, Monday at 0; an empty slot is the weekly day off. The query leaves out
    // rows with a NULL start because putWeek stores a day off that way.
    QHash<qint64, std::array<std::optional<Hours>, 7>> weeks;
    for (const Row& row :
         db.all("SELECT h.employee_id, h.weekday, h.start_time, h.end_time FROM weekly_hours h "
                "JOIN employees e ON e.id = h.employee_id WHERE e.shop_id = ? AND e.active = 1 "
                "AND h.start_time IS NOT NULL",
                {*shop})) {
        const int weekday = row.value("weekday").toInt();
        // std::array does not check its index, so a weekday out of range must be skipped before it
        // is used as one.
        if (weekday < 0 || weekday > 6) continue;
        weeks[row.value("employee_id").toLongLong()][weekday] =
            Hours{row.value("start_time").toString(), row.value("end_time").toString()};
    }
    QHash<qint64, QList<Away>> away;  // newest first
    QJsonArray timeOff;
    // Time off overlaps the window when it starts by the last day and ends on or after the first,
    // which is why the last day is bound before the first. For 3 to 9 March, an entry from 1 to 4
    // March is found, since 1 <= 9 and 4 >= 3.
    for (const Row& row :
         db.all("SELECT t.id, t.employee_id, t.kind, t.start_day, t.end_day FROM time_off t "
                "JOIN employees e ON e.id = t.employee_id WHERE t.shop_id = ? AND e.active = 1 "
                "AND t.start_day <= ? AND t.end_day >= ? ORDER BY t.start_day, t.id",
                {*shop, isoOf(last), isoOf(*start)})) {
        const Away a{row.value("id").toLongLong(), row.value("kind").toString(),
                     QDate::fromString(row.value("start_day").toString(), Qt::ISODate),
                     QDate::fromString(row.value("end_day").toString(), Qt::ISODate)};
        const qint64 person = row.value("employee_id").toLongLong();
        away[person].prepend(a);
        timeOff.append(QJsonObject{{"id", a.id},
                                   {"employee_id", person},
                                   {"kind", a.kind},
                                   {"start", isoOf(a.start)},
                                   {"end", isoOf(a.end)}});
    }
    // Newest entry first where two overlap.
    for (auto& list : away)
        std::stable_sort(list.begin(), list.end(),
                         [](const Away& x, const Away& y) { return x.id > y.id; });

    QJsonArray staff;
    for (const Row& row : db.all("SELECT id, name, photo_url FROM employees WHERE shop_id = ? "
                                 "AND active = 1 ORDER BY id",
                                 {*shop})) {
        const qint64 id = row.value("id").toLongLong();
        // The [] adds an empty week for someone without stored hours, so they appear with all days
        // off instead of being left out. The reference stays good in this round because nothing
        // more is added to weeks.
        const auto& week = weeks[id];
        // The plain weekly pattern under the keys "0" to "6", null for a day off and untouched by
        // time off. The cells below show what holds on each date.
        QJsonObject weekMap;
        for (int d = 0; d < 7; ++d)
            weekMap.insert(
                QString::number(d),
                week[d] ? QJsonValue(QJsonArray{week[d]->start, week[d]->end}) : QJsonValue());
        const QList<Away>& mine = away[id];
        QJsonArray cells;
        for (QDate day = *start; day <= last; day = day.addDays(1)) {
            QJsonObject cell{{"date", isoOf(day)}};
            const Away* hit = nullptr;
            for (const Away& a : mine)
                if (a.start <= day && a.end >= day) {
                    // The list runs from the highest id down, so the first entry covering the day
                    // is the latest one. Without the break an older entry would win.
                    hit = &a;
                    break;
                }
            if (hit) {
                cell.insert("status", hit->kind);
                // The id that DELETE /time-off/{id} takes, so a cell leads straight to the entry
                // behind it.
                cell.insert("time_off_id", hit->id);
            } else if (const auto& h = week[day.dayOfWeek() - 1]) {
                cell.insert("status", "work");
                cell.insert("start", h->start);
                cell.insert("end", h->end);
            } else {
                cell.insert("status", "weekly_off");
            }
            cells.append(cell);
        }
        const QVariant photo = row.value("photo_url");
        staff.append(QJsonObject{{"employee_id", id},
                                 {"name", row.value("name").toString()},
                                 {"photo_url", photo.isNull() ? QJsonValue() : photo.toString()},
                                 {"week", weekMap},
                                 {"cells", cells}});
    }
    // Runs over the same days as the cells, so the label at an index belongs to the cell at that
    // index for each person.
    QJsonArray labels;
    for (QDate day = *start; day <= last; day = day.addDays(1)) labels.append(dayRecord(day));
    return HttpResponse::json(
        200, QJsonObject{{"staff", staff}, {"time_off", timeOff}, {"labels", labels}});
}

// One of the shop's active people, or 404.
OrReply<qint64> personOf(Database& db, qint64 shop, const QJsonValue& value, const QString& where,
                         const QString& field) {
    // Shared by the body of a time-off entry and the path of putWeek. A number of the wrong form
    // is a validation error; an unknown person, one of another shop and one no longer active all
    // give the same 404.
    const auto id = wholeNumberOf(value);
    if (!id || *id <= 0)
        return refuse(ZAMO_TR_NOOP("Must be a whole number above 0"), where, field);
    if (db.scalar("SELECT COUNT(*) FROM employees WHERE id = ? AND shop_id = ? AND active = 1",
                  {*id, shop})
            .toLongLong() == 0)
        return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("No such person")));
    return *id;
}

HttpResponse postTimeOff(LocalServer& server, const HttpRequest& r) {
    const auto shop = ownersShop(server, r);
    if (!shop) return shop.reply();
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("Must be a JSON object"), "body", "");
    const QJsonObject body = r.jsonObject();
    // Checked before the fields and the insert, so a request whose reply is already kept gets it
    // again and makes no second entry. The shop is part of the key.
    const KeptReplyKey key = keptReplyKey(r, "time-off", QStringLiteral("shop:%1").arg(*shop));
    if (auto kept = keptReply(server, key)) return *kept;
    Database& db = server.db();
    const auto person = personOf(db, *shop, body.value("employee_id"), "body", "employee_id");
    if (!person) return person.reply();
    const auto start = dayOf(body.value("start"), "body", "start");
    if (!start) return start.reply();
    const auto end = dayOf(body.value("end"), "body", "end");
    if (!end) return end.reply();
    // daysTo gives the difference, one less than the days covered. From 2025-01-01 to 2026-01-01
    // it is 365, which covers 366 days and passes; one day more is refused. Start and end on the
    // same day give 0 and pass.
    if (*end < *start || start->daysTo(*end) >= kLongestTimeOff)
        return refuse(ZAMO_TR_NOOP("Time off runs from start to end, a year at most"), "body",
                      "end");
    // A missing kind, or one that is not text, reads as empty and is refused below.
    const QString kind = body.value("kind").toString();
    if (kind != u"off" && kind != u"sick" && kind != u"leave")
        return refuse(ZAMO_TR_NOOP("Must be off, sick or leave"), "body", "kind");
    // Entries that overlap are not refused: schedule lets the one with the highest id win, so
    // adding a new entry is also how an earlier one is overruled for some of its days.
    const qint64 id = db.insert(
        "INSERT INTO time_off (shop_id, employee_id, start_day, end_day, kind, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {*shop, *person, isoOf(*start), isoOf(*end), kind, nowIso()});
    return keepReply(server, key, 201,
                     QJsonObject{{"id", id},
                                 {"employee_id", *person},
                                 {"kind", kind},
                                 {"start", isoOf(*start)},
                                 {"end", isoOf(*end)}});
}

HttpResponse deleteTimeOff(LocalServer& server, const HttpRequest& r) {
    const auto shop = ownersShop(server, r);
    if (!shop) return shop.reply();
    const auto id = idOf(r);
    // One answer for an id that cannot be read, an unknown one and one of another shop.
    const auto notFound = [] {
        return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("No such time off")));
    };
    if (!id) return notFound();
    Database& db = server.db();
    if (db.scalar("SELECT COUNT(*) FROM time_off WHERE id = ? AND shop_id = ?", {*id, *shop})
            .toLongLong() == 0)
        return notFound();
    // The row is really deleted, and the days fall back to an older entry that covers them or to
    // the weekly hours. A request this time off came from keeps its status and its time_off_id.
    db.exec("DELETE FROM time_off WHERE id = ?", {*id});
    return HttpResponse::json(200, QJsonObject{{"id", *id}, {"deleted", true}});
}

bool isTimeOfDay(const QJsonValue& v) {
    // Two digits each, from 00:00 to 23:59: "8:00" and "24:00" do not match. The expression is
    // built once and shared by later calls.
    static const QRegularExpression hhmm(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return v.isString() && hhmm.match(v.toString()).hasMatch();
}

HttpResponse putWeek(LocalServer& server, const HttpRequest& r) {
    const auto shop = ownersShop(server, r);
    if (!shop) return shop.reply();
    const auto id = idOf(r);
    if (!id) return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("No such person")));
    Database& db = server.db();
    // The id from the path is wrapped as JSON so that personOf can check it against the shop and
    // the active staff.
    const auto person = personOf(db, *shop, QJsonValue(*id), "path", "id");
    if (!person) return person.reply();
    // A body that is missing or is no object has no "week" either, so it ends in the refusal
    // below.
    const QJsonValue week = r.jsonObject().value("week");
    if (!week.isObject())
        return refuse(ZAMO_TR_NOOP("Must be the seven days of the week"), "body", "week");
    // All seven days are read and checked before anything is written, so one bad pair leaves the
    // stored week as it was.
    std::array<std::optional<std::pair<QString, QString>>, 7> days;
    for (int d = 0; d < 7; ++d) {
        const QJsonValue v = week.toObject().value(QString::number(d));
        // A day that is null or left out becomes a day off and is not kept from before. Sending
        // only "0" leaves the person working on Mondays alone.
        if (v.isNull() || v.isUndefined()) continue;
        const QJsonArray pair = v.toArray();
        if (!v.isArray() || pair.size() != 2 || !isTimeOfDay(pair[0]) || !isTimeOfDay(pair[1]))
            return HttpResponse::validation(
                QStringLiteral(ZAMO_TR_NOOP("Must be a start and an end such as 08:00")),
                {"body", "week", QString::number(d)});
        days[d] = std::pair{pair[0].toString(), pair[1].toString()};
    }
    QJsonObject stored;
    db.transaction([&] {
        // The whole week is replaced. Deleting and inserting share a transaction, so a failure
        // between them does not leave a person with half a week.
        db.exec("DELETE FROM weekly_hours WHERE employee_id = ?", {*person});
        for (int d = 0; d < 7; ++d) {
            // A day off gets a row too, with NULL times; the query in schedule passes over those
            // rows.
            db.exec(
                "INSERT INTO weekly_hours (employee_id, weekday, start_time, end_time) "
                "VALUES (?, ?, ?, ?)",
                {*person, d, days[d] ? QVariant(days[d]->first) : QVariant(),
                 days[d] ? QVariant(days[d]->second) : QVariant()});
            stored.insert(
                QString::number(d),
                days[d] ? QJsonValue(QJsonArray{days[d]->first, days[d]->second}) : QJsonValue());
        }
    });
    return HttpResponse::json(200, QJsonObject{{"employee_id", *person}, {"week", stored}});
}

// --- Months of the three calendars -------------------------------------------------------------

QString monthTitle(const QString& calendar, int year, int month, bool amharic) {
    // Gregorian titles carry no era, as in "March 2025". The English name comes from a fixed
    // English locale, so the language of the machine does not show up in it.
    if (calendar == u"gregorian") {
        const QString name = amharic ? monthNameIn(calendar, month, true)
                                     : QLocale(QLocale::English).standaloneMonthName(month);
        return QStringLiteral("%1 %2").arg(name).arg(year);
    }
    const bool ethiopian = calendar == u"ethiopian";
    // Each era text begins with its own space, which is why the pattern below has none between %2
    // and %3.
    const QString era = ethiopian ? (amharic ? QStringLiteral(" ዓ.ም") : QStringLiteral(" EC"))
                                  : (amharic ? QStringLiteral(" ሂጅራ") : QStringLiteral(" AH"));
    return QStringLiteral("%1 %2%3").arg(monthNameIn(calendar, month, amharic)).arg(year).arg(era);
}

HttpResponse calendarMonth(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.auth(r));
    if (!shop) return shop.reply();
    const QString calendar = r.queryValue("calendar");
    if (calendar != u"gregorian" && calendar != u"ethiopian" && calendar != u"islamic")
        return refuse(ZAMO_TR_NOOP("Must be gregorian, ethiopian or islamic"), "query", "calendar");
    // Today is taken from the server's clock. When neither year nor month is sent, the month that
    // holds today in the chosen calendar is shown.
    const QDate today = ethiopianDayOf(server.now());
    const CalendarDay now = dayIn(calendar, today);
    int year = now[0];
    int month = now[1];
    const bool hasYear = !r.queryValue("year").isEmpty();
    const bool hasMonth = !r.queryValue("month").isEmpty();
    // One without the other is refused, and the refusal points at the one that is missing.
    if (hasYear != hasMonth)
        return refuse(ZAMO_TR_NOOP("Give both the year and the month, or neither"), "query",
                      hasYear ? "month" : "year");
    if (hasYear) {
        bool okYear = false;
        bool okMonth = false;
        year = r.queryValue("year").toInt(&okYear);
        month = r.queryValue("month").toInt(&okMonth);
        // The month is checked first, so firstDayOf is asked only for months the calendar has. How
        // many there are depends on the calendar: the Ethiopian year has 13.
        if (!okMonth || month < 1 || month > monthsInYear(calendar))
            return refuse(ZAMO_TR_NOOP("No such month in this calendar"), "query", "month");
        // The limits apply to the Gregorian year in which the month begins, not to the year typed.
        // Ethiopian 1892 is refused for month 4, which begins in December 1899, and accepted for
        // month 5, which begins in January 1900.
        const QDate first = okYear ? firstDayOf(calendar, year, month) : QDate();
        if (!okYear || !first.isValid() || first.year() < kFirstYear || first.year() > kLastYear)
            return refuse(ZAMO_TR_NOOP("No such year in this calendar"), "query", "year");
    }
    // Only good for one month either way, as it crosses at most one new year. In the Ethiopian
    // calendar, 1 after month 13 of 2017 is month 1 of 2018, and -1 leads back.
    const auto step = [&](int by) {
        int y = year;
        int m = month + by;
        if (m < 1) {
            --y;
            m = monthsInYear(calendar);
        } else if (m > monthsInYear(calendar)) {
            ++y;
            m = 1;
        }
        return std::pair{y, m};
    };
    const auto [nextYear, nextMonth] = step(1);
    const auto [prevYear, prevMonth] = step(-1);
    const QDate first = firstDayOf(calendar, year, month);
    // The month ends where the next one begins, so its length needs no table. That also gets the
    // last Ethiopian month right, which has 5 or 6 days.
    const QDate after = firstDayOf(calendar, nextYear, nextMonth);
    QJsonArray days;
    for (QDate d = first; d < after; d = d.addDays(1)) days.append(dayRecord(d));
    // Anything other than "am", or no value at all, gives the English title.
    const bool amharic = r.queryValue("lang") == u"am";
    return HttpResponse::json(
        200, QJsonObject{{"calendar", calendar},
                         {"year", year},
                         {"month", month},
                         {"title", monthTitle(calendar, year, month, amharic)},
                         {"start", isoOf(first)},
                         {"today", isoOf(today)},
                         {"days", days},
                         {"prev", QJsonObject{{"year", prevYear}, {"month", prevMonth}}},
                         {"next", QJsonObject{{"year", nextYear}, {"month", nextMonth}}}});
}

HttpResponse holidays(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.auth(r));
    if (!shop) return shop.reply();
    bool ok = false;
    const int year = r.queryValue("year").toInt(&ok);
    if (!ok || year < kFirstYear || year > kLastYear)
        return refuse(ZAMO_TR_NOOP("Must be a year from 1900 to 2200"), "query", "year");
    QJsonArray out;
    // Asks for the list directly, already in the order of the dates, and not through the map kept
    // by holidayDays.
    for (const Holiday& h : holidaysOfYear(year)) {
        QJsonObject record = holidayRecord(h);
        QJsonObject day = dayRecord(h.date);
        // dayRecord lists the day's holidays again, and each record here already is one of them.
        day.remove("holidays");
        record.insert("day", day);
        out.append(record);
    }
    return HttpResponse::json(200, out);
}

// --- Time-off asks ----------------------------------------------------------------------------

HttpResponse listRequests(LocalServer& server, const HttpRequest& r) {
    // Anyone with a token of the shop may read the open requests; only answering them is left to
    // the owner.
    const auto shop = shopOf(server.auth(r));
    if (!shop) return shop.reply();
    QJsonArray out;
    // Oldest first, so whoever has waited longest is on top. Requests of people no longer active
    // are left out but stay pending in the table.
    for (const Row& row : server.db().all(
             "SELECT q.id, q.employee_id, e.name, q.kind, q.start_day, q.end_day, q.note "
             "FROM time_off_requests q JOIN employees e ON e.id = q.employee_id "
             "WHERE q.shop_id = ? AND q.status = 'pending' AND e.active = 1 "
             "ORDER BY q.created_at, q.id",
             {*shop})) {
        const QVariant note = row.value("note");
        out.append(QJsonObject{{"id", row.value("id").toLongLong()},
                               {"employee_id", row.value("employee_id").toLongLong()},
                               {"name", row.value("name").toString()},
                               {"kind", row.value("kind").toString()},
                               {"start", row.value("start_day").toString()},
                               {"end", row.value("end_day").toString()},
                               {"note", note.isNull() ? QJsonValue() : note.toString()}});
    }
    return HttpResponse::json(200, out);
}

// Approving and declining share the checks and the final update; only approval also makes an entry
// of time off.
HttpResponse answerRequest(LocalServer& server, const HttpRequest& r, bool approve) {
    const auto shop = ownersShop(server, r);
    if (!shop) return shop.reply();
    const auto id = idOf(r);
    const auto notFound = [] {
        return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("No such request")));
    };
    if (!id) return notFound();
    const QJsonObject body = r.jsonObject();
    std::optional<QString> answer;
    // The answer is optional. An empty one is treated as none and stored as NULL, so no blank
    // message is kept for the person who asked.
    if (body.contains("answer")) {
        const auto text = textIn(body, "answer", kMaxNoteChars, true);
        if (!text) return text.reply();
        if (!text->isEmpty()) answer = *text;
    }
    Database& db = server.db();
    const auto row = db.one(
        "SELECT employee_id, kind, start_day, end_day, status FROM time_off_requests "
        "WHERE id = ? AND shop_id = ?",
        {*id, *shop});
    if (!row) return notFound();
    // A request is answered once. Without this test, approving it again would make a second entry
    // of time off.
    if (row->value("status").toString() != u"pending")
        return HttpResponse::error(
            409, QStringLiteral(ZAMO_TR_NOOP("This request has already been answered")));
    QJsonObject reply{{"id", *id}, {"status", approve ? "approved" : "declined"}};
    // The new time off and the answer are written together. If only the first were stored, the
    // request would still be pending and could be approved a second time.
    db.transaction([&] {
        // Stays a null value when the request is declined, and the update then writes NULL to
        // time_off_id.
        QVariant timeOff;
        if (approve) {
            // An ask of a kind the schedule does not know is leave, as the panel calls it.
            QString kind = row->value("kind").toString();
            if (kind != u"off" && kind != u"sick") kind = QStringLiteral("leave");
            // request_id points back to the request, and the update below stores the new id in the
            // request, so either row leads to the other. The days are copied as they are stored,
            // without passing through dayOf again.
            const qint64 made = db.insert(
                "INSERT INTO time_off (shop_id, employee_id, start_day, end_day, kind, "
                "created_at, request_id) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {*shop, row->value("employee_id"), row->value("start_day"), row->value("end_day"),
                 kind, nowIso(), *id});
            timeOff = made;
            reply.insert("time_off_id", made);
        }
        db.exec(
            "UPDATE time_off_requests SET status = ?, answer = ?, answered_at = ?, "
            "time_off_id = ? WHERE id = ?",
            {approve ? "approved" : "declined", answer ? QVariant(*answer) : QVariant(), nowIso(),
             timeOff, *id});
    });
    return HttpResponse::json(200, reply);
}

}  // namespace

// Meant to run once, when time_off already exists: only the table and time_off_id below allow for
// being there already, while the plain CREATE INDEX and ADD COLUMN fail on a second run.
void scheduleSchema(Database& db) {
    // What the staff ask for in their own app, until the owner answers; an approved ask
    // becomes the time off it names.
    // The staff app's step may have made the table already; this one adds what it lacks.
    db.exec(R"(CREATE TABLE IF NOT EXISTS time_off_requests (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        employee_id INTEGER NOT NULL REFERENCES employees (id),
        kind TEXT NOT NULL,
        start_day TEXT NOT NULL,
        end_day TEXT NOT NULL,
        note TEXT,
        status TEXT NOT NULL DEFAULT 'pending'
            CHECK (status IN ('pending', 'approved', 'declined')),
        answer TEXT,
        created_at TEXT NOT NULL,
        answered_at TEXT,
        -- The time off an approval made; no foreign key, so the owner can still take that
        -- time off back (and a business's rows go without a cycle).
        time_off_id INTEGER))");
    // Does something only when the table was made earlier without this column, because CREATE
    // TABLE IF NOT EXISTS leaves an existing table as it is.
    addColumnIfMissing(db, "time_off_requests", "time_off_id", "INTEGER");
    // Serves listRequests, which looks for the pending ones of one shop.
    db.exec("CREATE INDEX time_off_requests_shop ON time_off_requests (shop_id, status)");
    // The ask an entry of time off came from, when it came from one.
    db.exec("ALTER TABLE time_off ADD COLUMN request_id INTEGER REFERENCES time_off_requests (id)");
    // The schedule reads a shop's time off by the days it covers.
    db.exec("CREATE INDEX time_off_shop_end ON time_off (shop_id, end_day)");
}

void seedScheduleDemo(LocalServer& server) {
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    // Without a demo shop there is nothing to fill, and the function ends without writing.
    if (shop <= 0) return;
    const QDate today = ethiopianDayOf(server.now());
    // Qt's Monday is 1, so on a Monday this adds 0 and on a Wednesday -2.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    // Gives a null value when nobody in the shop has that name; the loops below then skip the
    // entry, so a changed demo staff does no harm.
    const auto person = [&](const char* name) {
        return db.scalar("SELECT id FROM employees WHERE shop_id = ? AND name = ?",
                         {shop, QString::fromUtf8(name)});
    };
    struct DemoAway {
        const char* name;
        int from;  // days from this week's Monday
        int to;
        const char* kind;
    };
    // This week and the next, beside the barber who is sick today.
    const DemoAway away[] = {
        {"Hanna Girma", 4, 4, "off"},
        {"Dawit Alemu", 8, 12, "leave"},
        {"Meron Haile", 0, 0, "sick"},
        {"Yonas Bekele", 10, 10, "off"},
    };
    // Counted from Monday as 0: 4 is this week's Friday, and 8 to 12 run from Tuesday to Saturday
    // of the next. The entries therefore move with the day the demo is made.
    for (const DemoAway& a : away) {
        const QVariant id = person(a.name);
        if (id.isNull()) continue;
        db.insert(
            "INSERT INTO time_off (shop_id, employee_id, start_day, end_day, kind, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {shop, id, isoOf(monday.addDays(a.from)), isoOf(monday.addDays(a.to)), a.kind,
             nowIso()});
    }
    struct DemoAsk {
        const char* name;
        int from;  // days from today
        int to;
        const char* kind;
        const char* note;
    };
    const DemoAsk asks[] = {
        {"Selam Tesfaye", 3, 3, "off", "My sister's wedding"},
        {"Hanna Girma", 14, 18, "leave", nullptr},
    };
    for (const DemoAsk& a : asks) {
        const QVariant id = person(a.name);
        if (id.isNull()) continue;
        // The status is not given, so the column's default 'pending' applies and the owner finds
        // these requests waiting for an answer.
        db.insert(
            "INSERT INTO time_off_requests (shop_id, employee_id, kind, start_day, end_day, "
            "note, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {shop, id, a.kind, isoOf(today.addDays(a.from)), isoOf(today.addDays(a.to)),
             a.note ? QVariant(QString::fromUtf8(a.note)) : QVariant(), nowIso()});
    }
}

void registerScheduleRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // The server is held by reference, so it must outlive the calls to its routes. The handler is
    // a plain function pointer and is copied.
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) { return handler(server, request); };
    };
    r.get("/schedule", route(schedule));
    r.post("/time-off", route(postTimeOff));
    r.del("/time-off/{id}", route(deleteTimeOff));
    r.put("/employees/{id}/week", route(putWeek));
    r.get("/calendar/month", route(calendarMonth));
    r.get("/holidays", route(holidays));
    r.get("/time-off-requests", route(listRequests));
    // Written out as lambdas because answerRequest takes a third argument, which the function type
    // of route does not allow.
    r.post("/time-off-requests/{id}/approve",
           [&server](const HttpRequest& request) { return answerRequest(server, request, true); });
    r.post("/time-off-requests/{id}/decline",
           [&server](const HttpRequest& request) { return answerRequest(server, request, false); });
}

}  // namespace zamo::local
