// The public booking link: settings the owner changes one key at a time, the link's QR picture
// and printable poster, and the page customers book through. Everything under /b/ is public:
// it shows the shop's services, people and free times, and never a customer's data.
#include "routes/booking_link.h"

#include <qrencode.h>

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include "core/i18n/translate.h"
#include "routes/bookings.h"
#include "routes/bounds.h"
#include "routes/customers.h"
#include "routes/shell.h"
#include "server/database.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "server/pdf_document.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

// linkNameProblem builds its pattern from these two limits, but its message and the one in
// changeSetting spell out 3 and 40, so a new limit needs new texts too.
constexpr int kMinSlugChars = 3;
constexpr int kMaxSlugChars = 40;
// The hours the public page offers, in minutes after midnight, and the step of its times.
constexpr int kDayStart = 9 * 60;
// The day's end is when a visit must be over, not the last start: a 30 minute visit can start at
// 17:30 at the latest, since 1050 + 30 = 1080.
constexpr int kDayEnd = 18 * 60;
// Also the length used for a service that has no minutes of its own.
constexpr int kSlotMinutes = 30;
constexpr int kMaxPhoneChars = 30;
// The same three words stand in the CHECK of bookingLinkSchema; a mode added only here would pass
// changeSetting and then be refused by the table.
const QStringList kModes = {QStringLiteral("auto"), QStringLiteral("approve"),
                            QStringLiteral("off")};
// Repeated in the CHECK on the days column and in the text changeSetting answers with, so all
// three change together.
const QList<int> kDayChoices = {7, 14, 30};
// What customers may book: the items that take time (the services), or every item of a shop
// that has given none a length.
const char* const kBookableItems =
    "shop_id = ? AND active = 1 AND deleted_at IS NULL AND (minutes > 0 OR NOT EXISTS "
    "(SELECT 1 FROM items t WHERE t.shop_id = ? AND t.active = 1 AND t.deleted_at IS NULL "
    "AND t.minutes > 0))";

// Keeps a to z and 0 to 9 and turns each run of other characters into one dash, with none at the
// start: "Anna's Hair & Spa" gives "anna-s-hair-spa". A name with no such letters or digits, for
// example one written wholly in Cyrillic, gives an empty string, which firstSlug replaces.
QString slugFromName(const QString& name) {
    QString slug;
    for (const QChar c : name.toLower()) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (plain)
            slug += c;
        else if (!slug.isEmpty() && !slug.endsWith(u'-'))
            slug += u'-';
    }
    while (slug.endsWith(u'-')) slug.chop(1);
    // Stops at 28 characters so that firstSlug can add a dash and up to 11 digits of shop id and
    // still stay within 40.
    return slug.left(kMaxSlugChars - 12);
}

// Leaves the asking shop out of the search, so saving the name it already has does not count as a
// conflict.
bool slugTaken(Database& db, const QString& slug, qint64 shop) {
    return db
        .one("SELECT shop_id FROM booking_settings WHERE slug = ? AND shop_id <> ?", {slug, shop})
        .has_value();
}

// A first link name from the shop's name, made unique with the shop's id where needed.
QString firstSlug(Database& db, qint64 shop) {
    const QString name = db.scalar("SELECT name FROM shops WHERE id = ?", {shop}).toString();
    QString slug = slugFromName(name);
    // Covers empty and very short results: a shop named "Jo" gives "jo", which is under three
    // characters, and starts from "shop" instead.
    if (slug.size() < kMinSlugChars) slug = QStringLiteral("shop");
    // The id is added only on a conflict: if "shop" belongs to someone else, shop 7 gets "shop-7".
    if (linkNameProblem(slug) || slugTaken(db, slug, shop))
        slug = QStringLiteral("%1-%2").arg(slug).arg(shop);
    return slug;
}

// Returns the shop's settings and creates them on first use, so even a plain read may write a row.
// Until that has happened the shop has no slug, and shopBySlug cannot find it.
Row settingsRow(Database& db, qint64 shop) {
    if (auto row =
            db.one("SELECT mode, days, slug FROM booking_settings WHERE shop_id = ?", {shop}))
        return *row;
    // A new link starts in mode auto with 14 days, written out here as well as in the table's
    // defaults.
    db.exec("INSERT INTO booking_settings (shop_id, mode, days, slug) VALUES (?, 'auto', 14, ?)",
            {shop, firstSlug(db, shop)});
    return *db.one("SELECT mode, days, slug FROM booking_settings WHERE shop_id = ?", {shop});
}

// The address the links start with. The server listens on this machine only; a Host header of
// anything else (typed by whoever sent the request) is not taken into the links.
QString siteBase(LocalServer& server, const HttpRequest& request) {
    static const QRegularExpression loopback(
        QStringLiteral("^(localhost|127\\.0\\.0\\.1)(:[0-9]{1,5})?$"));
    const QString host = QString::fromLatin1(request.header("Host"));
    if (loopback.match(host).hasMatch()) return QStringLiteral("http://") + host;
    return QStringLiteral("http://127.0.0.1:%1").arg(server.port());
}

// Counts the same people that publicPage lists and bookOnline accepts. The condition on active and
// role is written out in each of them, so a change here belongs there too.
int workersOf(Database& db, qint64 shop) {
    return db
        .scalar(
            "SELECT COUNT(*) FROM employees WHERE shop_id = ? AND active = 1 AND role = 'barber'",
            {shop})
        .toInt();
}

// Builds the reply for both reading and changing settings. It reads the row again, so after a
// change the client sees what was stored, with the links already made from the new slug.
QJsonObject settingsOf(LocalServer& server, const HttpRequest& request, qint64 shop) {
    Database& db = server.db();
    const Row row = settingsRow(db, shop);
    const QString slug = row.value("slug").toString();
    const QString link = siteBase(server, request) + QStringLiteral("/b/") + slug;
    QJsonObject settings{{"mode", row.value("mode").toString()},
                         {"days", row.value("days").toInt()},
                         {"slug", slug},
                         {"url", link},
                         {"qr_url", link + QStringLiteral("/qr.png")},
                         {"poster_url", link + QStringLiteral("/poster.pdf")},
                         {"workers", workersOf(db, shop)}};
    // The bot's name goes into a link, so it has to match this shape first. If it does not,
    // telegram_url is left out of the reply, and clients must treat that key as optional.
    static const QRegularExpression botName(QStringLiteral("^[A-Za-z0-9_]{3,64}$"));
    const QString bot =
        db.scalar("SELECT value FROM platform_settings WHERE key = 'telegram_bot'").toString();
    // Telegram's start parameter takes at most 64 letters, digits, _ and -. The prefix "book-"
    // with the longest slug makes 45, and a slug has no other characters.
    if (botName.match(bot).hasMatch())
        settings.insert("telegram_url",
                        QStringLiteral("https://t.me/%1?start=book-%2").arg(bot, slug));
    return settings;
}

HttpResponse readSettings(LocalServer& server, const HttpRequest& request) {
    // shopOf gives either the shop's id or a finished error reply, which is passed on unchanged.
    // Reading goes through auth, while changeSetting goes through requireOwner.
    const auto shop = shopOf(server.auth(request));
    if (!shop) return shop.reply();
    return HttpResponse::json(200, settingsOf(server, request, *shop));
}

// Checks the body's form first, then the one key in it, and writes only after the value has
// passed. Each refusal returns before its UPDATE, so a rejected value leaves the stored setting as
// it was.
HttpResponse changeSetting(LocalServer& server, const HttpRequest& request) {
    const auto shop = shopOf(server.requireOwner(request));
    if (!shop) return shop.reply();
    if (!request.json() || !request.json()->isObject())
        return HttpResponse::validation(
            QStringLiteral(ZAMO_TR_NOOP("The body must be a JSON object")));
    const QJsonObject body = request.jsonObject();
    // This also refuses an empty object, which the calls to begin() below rely on: they need a
    // first entry to exist.
    if (body.size() != 1)
        return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("Send one setting at a time")));
    Database& db = server.db();
    // Makes sure the row exists. Without it, the UPDATE for a shop that never opened its settings
    // would match nothing and the change would be lost.
    settingsRow(db, *shop);
    const QString key = body.begin().key();
    const QJsonValue value = body.begin().value();
    // Points the validation error at the key that was sent, for example body, days.
    const QJsonArray loc{QStringLiteral("body"), key};
    if (key == QLatin1String("mode")) {
        if (!value.isString() || !kModes.contains(value.toString()))
            return HttpResponse::validation(
                QStringLiteral(ZAMO_TR_NOOP("The mode is auto, approve or off")), loc);
        db.exec("UPDATE booking_settings SET mode = ? WHERE shop_id = ?",
                {value.toString(), *shop});
    } else if (key == QLatin1String("days")) {
        // toInt gives 0 for a number that is not whole, so 7.5 is compared with 0 and refused,
        // while 7 equals itself and goes on to the list of choices.
        const bool whole = value.isDouble() && value.toDouble() == double(value.toInt());
        if (!whole || !kDayChoices.contains(value.toInt()))
            return HttpResponse::validation(
                QStringLiteral(ZAMO_TR_NOOP("Customers may book 7, 14 or 30 days ahead")), loc);
        db.exec("UPDATE booking_settings SET days = ? WHERE shop_id = ?", {value.toInt(), *shop});
    } else if (key == QLatin1String("slug")) {
        // A new slug replaces the old one at once: shopBySlug knows only the current name, so
        // links and posters made with the old one then answer with not found.
        const QString slug = value.toString();
        if (!value.isString() || linkNameProblem(slug))
            return HttpResponse::validation(
                QStringLiteral(ZAMO_TR_NOOP(
                    "The link name takes 3 to 40 small English letters, numbers and - only")),
                loc);
        // Set inside the transaction and read after it, so the error reply is made once the
        // transaction is over.
        bool taken = false;
        // The search and the update share one transaction, so the answer from slugTaken belongs to
        // the write that follows it. The UNIQUE slug column stands behind this as the last guard.
        db.transaction([&] {
            taken = slugTaken(db, slug, *shop);
            if (!taken)
                db.exec("UPDATE booking_settings SET slug = ? WHERE shop_id = ?", {slug, *shop});
        });
        if (taken)
            return HttpResponse::validation(
                QStringLiteral(
                    ZAMO_TR_NOOP("Another business has this link name. Choose another.")),
                loc);
    } else {
        return HttpResponse::validation(
            QStringLiteral(ZAMO_TR_NOOP("The setting is mode, days or slug")), loc);
    }
    return HttpResponse::json(200, settingsOf(server, request, *shop));
}

// --- the public side

struct PublicShop {
    // shopBySlug fills these fields by position, so their order must match the list of values
    // there.
    qint64 id = 0;
    QString name;
    QString phone;
    QString mode;
    int days = 14;
    QString slug;
};

// The way in for every public route. A malformed slug is turned away before the database is asked,
// and it gets the same empty result as an unknown one. A shop whose mode is off is still returned:
// publicPage and bookOnline test the mode themselves, while the QR picture and the poster are
// served in any mode.
std::optional<PublicShop> shopBySlug(Database& db, const QString& slug) {
    if (linkNameProblem(slug)) return std::nullopt;
    const auto row = db.one(
        "SELECT s.id, s.name, s.phone, b.mode, b.days, b.slug FROM booking_settings b "
        "JOIN shops s ON s.id = b.shop_id WHERE b.slug = ?",
        {slug});
    if (!row) return std::nullopt;
    return PublicShop{row->value("id").toLongLong(),  row->value("name").toString(),
                      row->value("phone").toString(), row->value("mode").toString(),
                      row->value("days").toInt(),     row->value("slug").toString()};
}

// This is the value the form sends back as start, and bookOnline tries this same layout first. It
// carries no time zone: both sides mean the machine's local time.
QString startText(const QDateTime& at) {
    return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:00"));
}

// Takes the time from the server's clock, so the page and the booking check share one source, and
// turns it into local time, in which the opening hours are meant.
QDateTime localNow(LocalServer& server) {
    return QDateTime::fromSecsSinceEpoch(server.now());
}

// Walks each day in half-hour steps and keeps the starts that lie ahead and do not clash. Nine
// hours make 18 starts a day, so a 14 day link looks at up to 252 and a 30 day link at up to 540,
// with one clash check for each start still to come.
QList<QDateTime> freeTimes(LocalServer& server, const PublicShop& shop) {
    Database& db = server.db();
    const QDateTime now = localNow(server);
    const QDate first = now.date();
    // Today counts as the first day: with 7 days, a page opened on the 1st offers times up to the
    // 7th. bookOnline sets the same limit.
    const QDate last = first.addDays(shop.days - 1);
    QList<QDateTime> times;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        for (int m = kDayStart; m + kSlotMinutes <= kDayEnd; m += kSlotMinutes) {
            const QDateTime at(day, QTime(m / 60, m % 60));
            // The cheap test comes first, so times already past cost no query. The clash check
            // uses one slot and no person, because neither the service nor the person is known
            // when the page is drawn; bookOnline checks again with the real values.
            if (at > now &&
                !bookingClash(db, shop.id, bookingMinuteOf(at), kSlotMinutes, std::nullopt))
                times << at;
        }
    }
    return times;
}

// Also turns double quotes into entities, so the result fits into an attribute as long as that
// attribute is written with double quotes, as they are throughout this page.
QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Escapes the title itself but inserts the body as it is, so callers must pass markup whose texts
// are already escaped.
HttpResponse htmlPage(const QString& title, const QString& body) {
    // Both values go into one arg call, which replaces all markers in a single pass. With chained
    // calls, a "%2" inside a shop's name would be taken for a marker.
    const QString html =
        QStringLiteral(
            "<!doctype html><html><head><meta charset=\"utf-8\">"
            "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
            "<style>body{font-family:sans-serif;max-width:560px;margin:2em auto;padding:0 1em;"
            "line-height:1.5}label{display:block;margin-top:.8em}input,select{width:100%;"
            "padding:.4em;font-size:1em}button{margin-top:1em;padding:.6em 1.2em;font-size:1em}"
            "#m{font-weight:bold;margin-top:1em}</style></head><body><h1>%1</h1>%2</body></html>")
            .arg(escaped(title), body);
    HttpResponse response = HttpResponse::raw(200, html.toUtf8(), "text/html; charset=utf-8");
    // Only the page's own script runs and it talks only to this server; nothing may frame it.
    response.withHeader(
        "Content-Security-Policy",
        "default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; "
        "connect-src 'self'; form-action 'none'; base-uri 'none'; "
        "frame-ancestors 'none'");
    // Tells the browser to keep to the declared content type instead of guessing one from the
    // bytes.
    response.withHeader("X-Content-Type-Options", "nosniff");
    return response;
}

// The form posts JSON with fetch: the server takes no form posts from pages.
const char* const kFormScript = R"(<script>
document.getElementById('f').addEventListener('submit', function (e) {
  e.preventDefault();
  var f = e.target, b = f.querySelector('button'), m = document.getElementById('m');
  var body = {name: f.elements['customer'].value, phone: f.elements['tel'].value,
              service_id: Number(f.elements['service'].value), start: f.elements['start'].value};
  if (f.elements['person'].value) body.employee_id = Number(f.elements['person'].value);
  b.disabled = true;
  fetch(location.pathname.replace(/\/$/, '') + '/bookings', {method: 'POST',
        headers: {'Content-Type': 'application/json'}, body: JSON.stringify(body)})
    .then(function (r) { return r.json().then(function (j) { return [r.ok, j]; }); })
    .then(function (a) {
      var d = a[1].detail;
      m.textContent = a[0] ? a[1].message : (typeof d === 'string' ? d : d[0].msg);
      if (!a[0]) b.disabled = false;
    })
    .catch(function () { b.disabled = false; });
});
</script>)";

// Escapes both parts, so callers pass plain text; text that was already escaped would show its
// entities to the customer.
QString option(const QString& value, const QString& label) {
    return QStringLiteral("<option value=\"%1\">%2</option>").arg(escaped(value), escaped(label));
}

// Returns plain text with the shop's phone filled in. publicPage escapes it for HTML, while
// bookOnline uses it unescaped in its error reply.
QString offText(const HttpRequest& request, const PublicShop& shop) {
    return LocalServer::worded(
        request, QStringLiteral(ZAMO_TR_NOOP("Online booking is off. Call the shop: {phone}")),
        {{"phone", shop.phone}});
}

HttpResponse publicPage(LocalServer& server, const HttpRequest& request) {
    const auto shop = shopBySlug(server.db(), request.params.value("slug"));
    if (!shop) return HttpResponse::notFound();
    // For translations that go straight into the markup. Texts meant for option() use wordFor
    // directly, as option() does its own escaping.
    const auto word = [&](const QString& english) {
        return escaped(LocalServer::wordFor(request, english));
    };
    if (shop->mode == QLatin1String("off"))
        return htmlPage(
            shop->name,
            QStringLiteral("<p id=\"off\">%1</p>").arg(escaped(offText(request, *shop))));
    Database& db = server.db();
    QString services;
    // The condition holds two placeholders, one for the item's shop and one for the inner search,
    // so the shop's id is bound twice.
    for (const Row& row :
         db.all(QStringLiteral("SELECT id, name FROM items WHERE %1 ORDER BY position, id")
                    .arg(QLatin1String(kBookableItems)),
                {shop->id, shop->id}))
        services += option(row.value("id").toString(), row.value("name").toString());
    // The empty value stands for no preference: the script then leaves employee_id out, and
    // bookOnline stores the booking without a person.
    QString people =
        option({}, LocalServer::wordFor(request, QStringLiteral(ZAMO_TR_NOOP("Anyone"))));
    for (const Row& row : db.all("SELECT id, name FROM employees WHERE shop_id = ? AND active = 1 "
                                 "AND role = 'barber' ORDER BY id",
                                 {shop->id}))
        people += option(row.value("id").toString(), row.value("name").toString());
    QString times;
    // Starts out invalid, so the first time always opens a group and no closing tag is written
    // before it.
    QDate day;
    for (const QDateTime& at : freeTimes(server, *shop)) {
        // The times come in date order, so a change of date is enough to close one day's group and
        // open the next.
        if (at.date() != day) {
            if (day.isValid()) times += QStringLiteral("</optgroup>");
            day = at.date();
            times += QStringLiteral("<optgroup label=\"%1\">").arg(day.toString(Qt::ISODate));
        }
        times += option(startText(at), at.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    }
    // Closes the last group. If there were no free times, the day is still invalid and nothing is
    // written; the required list stays empty, and the browser will not submit the form.
    if (day.isValid()) times += QStringLiteral("</optgroup>");
    // The ten values must stay in the order of the markers. They are replaced in one pass, so a
    // percent sign in a service's or person's name is left alone. The script finds the fields by
    // the names service, person, start, customer and tel, so renaming one here means renaming it
    // there.
    const QString form =
        QStringLiteral(
            "<p>%1</p><form id=\"f\">"
            "<label>%2<select name=\"service\" required>%3</select></label>"
            "<label>%4<select name=\"person\">%5</select></label>"
            "<label>%6<select name=\"start\" required>%7</select></label>"
            "<label>%8<input name=\"customer\" required maxlength=\"120\"></label>"
            "<label>%9<input name=\"tel\" type=\"tel\" required maxlength=\"30\"></label>"
            "<button type=\"submit\">%10</button></form><p id=\"m\" role=\"status\"></p>")
            .arg(word(QStringLiteral(ZAMO_TR_NOOP("Choose the service, person and a free time."))),
                 word(QStringLiteral(ZAMO_TR_NOOP("Service"))), services,
                 word(QStringLiteral(ZAMO_TR_NOOP("Person"))), people,
                 word(QStringLiteral(ZAMO_TR_NOOP("Time"))), times,
                 word(QStringLiteral(ZAMO_TR_NOOP("Your name"))),
                 word(QStringLiteral(ZAMO_TR_NOOP("Phone number"))),
                 word(QStringLiteral(ZAMO_TR_NOOP("Book this time"))));
    // The script comes after the form because it looks the form up as soon as it runs. It is
    // joined on rather than passed through arg, so its text is never searched for markers.
    return htmlPage(shop->name, form + QString::fromUtf8(kFormScript));
}

// Accepts only a whole number above zero: 3 passes, while 3.5, 0, -1, the string "3" and a missing
// value are refused. It checks the form only; the caller must still look the id up within the
// shop.
OrReply<qint64> idIn(const QJsonValue& value, const QJsonArray& loc) {
    const bool whole =
        value.isDouble() && value.toDouble() == double(value.toInteger()) && value.toInteger() > 0;
    if (!whole)
        return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("Choose from the list")), loc);
    return value.toInteger();
}

// Takes a booking from anyone who has the link, without signing in. Nothing the page offered is
// taken as given: the service, the person and the time are checked again here, because the request
// can hold any values and the page may have been open for a while.
HttpResponse bookOnline(LocalServer& server, const HttpRequest& request) {
    Database& db = server.db();
    const auto shop = shopBySlug(db, request.params.value("slug"));
    if (!shop) return HttpResponse::notFound();
    // The mode is tested again because the owner may have turned booking off after the page was
    // loaded.
    if (shop->mode == QLatin1String("off"))
        return HttpResponse::error(403, offText(request, *shop));
    if (!request.json() || !request.json()->isObject())
        return HttpResponse::validation(
            QStringLiteral(ZAMO_TR_NOOP("The body must be a JSON object")));
    const QJsonObject body = request.jsonObject();
    const auto name = textIn(body, QStringLiteral("name"), kMaxNameChars);
    if (!name) return name.reply();
    if (name->isEmpty())
        return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("Write your name")),
                                        {QStringLiteral("body"), QStringLiteral("name")});
    const auto phone = textIn(body, QStringLiteral("phone"), kMaxPhoneChars);
    if (!phone) return phone.reply();
    // An optional plus, then 7 to 20 digits or spaces; letters, dashes and brackets are refused.
    static const QRegularExpression phoneShape(QStringLiteral("^\\+?[0-9 ]{7,20}$"));
    if (!phoneShape.match(*phone).hasMatch())
        return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("Enter a valid phone number")),
                                        {QStringLiteral("body"), QStringLiteral("phone")});
    const auto service =
        idIn(body.value("service_id"), {QStringLiteral("body"), QStringLiteral("service_id")});
    if (!service) return service.reply();
    // Uses the same condition as the page's list, so an item that is inactive, deleted or of
    // another shop is refused even if its id exists. The name and minutes read here are used for
    // the booking below.
    const auto item = db.one(QStringLiteral("SELECT name, minutes FROM items WHERE id = ? AND %1")
                                 .arg(QLatin1String(kBookableItems)),
                             {*service, shop->id, shop->id});
    if (!item)
        return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("Choose from the list")),
                                        {QStringLiteral("body"), QStringLiteral("service_id")});
    std::optional<qint64> employee;
    const QJsonValue person = body.value("employee_id");
    // A missing employee_id and an explicit null both mean that anyone will do.
    if (!person.isUndefined() && !person.isNull()) {
        const auto id = idIn(person, {QStringLiteral("body"), QStringLiteral("employee_id")});
        if (!id) return id.reply();
        // An id alone proves nothing about the shop, so the person must be found among this shop's
        // active barbers.
        if (!db.one("SELECT id FROM employees WHERE id = ? AND shop_id = ? AND active = 1 "
                    "AND role = 'barber'",
                    {*id, shop->id}))
            return HttpResponse::validation(
                QStringLiteral(ZAMO_TR_NOOP("Choose from the list")),
                {QStringLiteral("body"), QStringLiteral("employee_id")});
        employee = *id;
    }
    // Items without a length can be booked only when no active item of the shop has one; such a
    // visit takes one slot of 30 minutes.
    const int minutes =
        item->value("minutes").toInt() > 0 ? item->value("minutes").toInt() : kSlotMinutes;
    // A missing or non-string start becomes an empty string, which neither layout below can read,
    // so it ends as not offered. The second layout allows a time without seconds.
    const QString startValue = body.value("start").toString();
    QDateTime start = QDateTime::fromString(startValue, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!start.isValid())
        start = QDateTime::fromString(startValue, QStringLiteral("yyyy-MM-ddTHH:mm"));
    const QDateTime now = localNow(server);
    // For an unreadable start, hour and minute are both -1 and this gives -61; the isValid test
    // below comes first, so the number is not used then.
    const int startMinute = start.time().hour() * 60 + start.time().minute();
    // Uses the service's real length: a 60 minute visit may start at 17:00, as 1020 + 60 is
    // exactly 1080, but not at 17:30. The date must fall before today plus the shop's days, the
    // same range freeTimes walks.
    const bool offered = start.isValid() && start > now &&
                         start.date() < now.date().addDays(shop->days) &&
                         startMinute >= kDayStart && startMinute + minutes <= kDayEnd;
    if (!offered)
        return HttpResponse::validation(
            QStringLiteral(ZAMO_TR_NOOP("Choose one of the free times")),
            {QStringLiteral("body"), QStringLiteral("start")});
    const QString status = shop->mode == QLatin1String("approve") ? QStringLiteral("requested")
                                                                  : QStringLiteral("booked");
    // The moment of creation is kept in UTC, unlike the start of the visit, which is local time.
    const QString createdAt =
        QDateTime::fromSecsSinceEpoch(server.now()).toUTC().toString(Qt::ISODate);
    std::optional<QString> clash;
    // The clash check is made again in the transaction that writes, now with the real length and
    // person. On a clash, the return leaves only the lambda, before anything is written, and the
    // 409 reply follows below.
    db.transaction([&] {
        clash = bookingClash(db, shop->id, bookingMinuteOf(start), minutes, employee);
        if (clash) return;
        // The phone is the customer: one the book knows is that customer, else a new one.
        const auto customer = customerForPhone(db, shop->id, *name, *phone, {}, createdAt);
        // The name and phone are stored on the booking itself, so it can be read even where
        // customerForPhone gave no customer and customer_id is NULL. A NULL employee_id means no
        // person was chosen.
        const qint64 booking = db.insert(
            "INSERT INTO bookings (shop_id, customer_id, name, phone, employee_id, start_at, "
            "minutes, status, source, telegram, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'web', 0, ?)",
            {shop->id, customer ? QVariant(*customer) : QVariant(), *name, *phone,
             employee ? QVariant(*employee) : QVariant(), bookingMinuteOf(start), minutes, status,
             createdAt});
        // An online booking has exactly one service, hence position 1. The name is copied from the
        // item, so renaming the item later does not change this row.
        db.exec(
            "INSERT INTO booking_services (booking_id, position, service_id, name) "
            "VALUES (?, 1, ?, ?)",
            {booking, *service, item->value("name").toString()});
    });
    if (clash)
        return HttpResponse::error(
            409, QStringLiteral(ZAMO_TR_NOOP("This time was just taken. Choose another time.")));
    // The page's script shows this message as it is, so it has to tell a request that awaits
    // approval from a visit that is already booked.
    const QString message =
        status == QLatin1String("requested")
            ? QStringLiteral(ZAMO_TR_NOOP("Thank you. The shop will confirm your booking soon."))
            : QStringLiteral(ZAMO_TR_NOOP("Thank you. Your visit is booked."));
    return HttpResponse::json(
        201, QJsonObject{{"status", status}, {"message", LocalServer::wordFor(request, message)}});
}

// Draws one black square of 8 by 8 pixels for each dark module on a white image. Returns a null
// image if the text cannot be encoded.
QImage qrImage(const QString& text) {
    constexpr int scale = 8;
    // The white border of four modules that a QR code needs on each side for scanners to find it.
    constexpr int quiet = 4;
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library choose the smallest size that fits, and the last argument keeps
    // upper and lower case apart.
    QRcode* code = QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code) return {};
    const int modules = code->width;
    // The border counts on both sides: a code of 29 modules gives (29 + 8) * 8 = 296 pixels.
    const int side = (modules + 2 * quiet) * scale;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(0xff);
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            if (code->data[y * modules + x] & 1)
                for (int py = 0; py < scale; ++py) {
                    // Rows are fetched with scanLine because QImage pads each row to a multiple of
                    // four bytes. Only the lowest bit of a module's byte, tested above, says
                    // whether it is dark; the other bits hold details of the symbol.
                    uchar* line = image.scanLine((y + quiet) * scale + py);
                    std::fill_n(line + (x + quiet) * scale, scale, uchar(0));
                }
    // The library allocated the code, and it must be released with its own function. There is no
    // return between the null check and here, so this is always reached.
    QRcode_free(code);
    return image;
}

// Builds the same address as url in settingsOf, so the QR picture and the poster lead to the link
// the owner sees.
QString publicLink(LocalServer& server, const HttpRequest& request, const PublicShop& shop) {
    return siteBase(server, request) + QStringLiteral("/b/") + shop.slug;
}

HttpResponse qrPicture(LocalServer& server, const HttpRequest& request) {
    const auto shop = shopBySlug(server.db(), request.params.value("slug"));
    if (!shop) return HttpResponse::notFound();
    const QImage image = qrImage(publicLink(server, request, *shop));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Catches both a text that could not be encoded and a failed PNG write, so no empty picture
    // goes out with status 200.
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return HttpResponse::error(500, QStringLiteral("The QR code could not be made"));
    return HttpResponse::raw(200, png, "image/png");
}

HttpResponse poster(LocalServer& server, const HttpRequest& request) {
    const auto shop = shopBySlug(server.db(), request.params.value("slug"));
    if (!shop) return HttpResponse::notFound();
    const QString link = publicLink(server, request, *shop);
    PdfDocument pdf(shop->name);
    pdf.space(40);
    pdf.heading(shop->name);
    pdf.subheading(
        LocalServer::wordFor(request, QStringLiteral(ZAMO_TR_NOOP("Book your visit online"))));
    pdf.paragraph(LocalServer::wordFor(
        request,
        QStringLiteral(ZAMO_TR_NOOP(
            "Scan the code with your phone's camera, then choose the service, the person and a free time."))));
    pdf.space(24);
    pdf.picture(qrImage(link), 300);
    pdf.space(12);
    pdf.paragraph(link);
    // The document's bytes exist only after finish; an empty result is treated as failure and
    // answered with 500.
    const QByteArray bytes = pdf.finish();
    if (bytes.isEmpty())
        return HttpResponse::error(500, QStringLiteral("The poster could not be made"));
    HttpResponse response = HttpResponse::raw(200, bytes, "application/pdf");
    // Lets the browser show the poster in place, with a file name ready if it is saved.
    response.withHeader("Content-Disposition", "inline; filename=\"booking-poster.pdf\"");
    return response;
}

}  // namespace

// A value means the name is refused, so a plain if on the result reads as "has a problem". The
// same rule guards the owner's change, the first generated name and the lookup of public links, so
// tightening it would also cut off slugs already stored.
std::optional<QString> linkNameProblem(const QString& slug) {
    static const QRegularExpression shape(
        QStringLiteral("^[a-z0-9-]{%1,%2}$").arg(kMinSlugChars).arg(kMaxSlugChars));
    if (!shape.match(slug).hasMatch())
        return QStringLiteral(
            "The link name takes 3 to 40 small English letters, numbers and - only");
    return std::nullopt;
}

// One row per shop through the primary key, and one shop per slug through UNIQUE, so a lookup by
// slug finds at most one shop.
void bookingLinkSchema(Database& db) {
    db.exec(R"(CREATE TABLE booking_settings (
        shop_id INTEGER PRIMARY KEY REFERENCES shops (id),
        mode TEXT NOT NULL DEFAULT 'auto' CHECK (mode IN ('auto', 'approve', 'off')),
        days INTEGER NOT NULL DEFAULT 14 CHECK (days IN (7, 14, 30)),
        slug TEXT NOT NULL UNIQUE))");
}

void seedBookingLinkDemo(LocalServer& server) {
    // The demo's online requests are among its bookings; the link takes them for approval.
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    // Called for its side effect: it creates the row that the UPDATE below needs.
    settingsRow(db, shop);
    db.exec("UPDATE booking_settings SET mode = 'approve' WHERE shop_id = ?", {shop});
}

void registerBookingLinkRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // Turns a plain handler function into one that takes only the request. The server is captured
    // by reference, so it must outlive the routes registered here.
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) { return handler(server, request); };
    };
    r.get("/booking-settings", route(readSettings));
    r.patch("/booking-settings", route(changeSetting));
    // The {slug} part of the path is what the handlers read from request.params.
    r.get("/b/{slug}", route(publicPage));
    r.post("/b/{slug}/bookings", route(bookOnline));
    r.get("/b/{slug}/qr.png", route(qrPicture));
    r.get("/b/{slug}/poster.pdf", route(poster));
}

}  // namespace zamo::local
