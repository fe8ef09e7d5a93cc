// The owner's business settings and what sits around them: the shop's own fields, deleting
// the business, the login phone change that support carries out, the notices behind the bell,
// and the Windows release that the server itself serves.
#include "routes/settings.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"
#include "routes/bounds.h"
#include "routes/routes.h"
#include "routes/shell.h"
#include "server/demo_data.h"
#include "server/local_server.h"

namespace zamo::local {
namespace {

using http::HttpAnswer;
using http::HttpRequest;
using http::HttpResponse;

// Serves changes to the shop row, the deletion of a business, login phone changes, the notice list
// and the installer download. Except for the download, handlers take the person and the shop from
// the request's session, not from its body. Shared state is in the database: platform_settings
// holds the fee and release values that offerUpdate and the demo seed write and the phone change
// handlers and download read. An owner asks for a phone change over a route, while
// completePhoneChange, which gets no route here, finishes it. NoticeReader supplies the SQL pieces
// for listing, counting and marking notices, so all three agree on whose notices they touch.
QString nowIso() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// A NULL value reads as an empty string, so callers test for empty and can't tell a cleared
// setting from a NULL one.
QString platformValue(Database& db, const QString& key) {
    return db.scalar("SELECT value FROM platform_settings WHERE key = ?", {key}).toString();
}

// Inserts the key or overwrites its value in one statement, so callers need not know whether the
// key exists. A null QString would be bound as SQL NULL, so it is swapped for an empty text first;
// offerUpdate relies on this when it clears windows_download with QString().
void setPlatformValue(Database& db, const QString& key, const QString& value) {
    db.exec(
        "INSERT INTO platform_settings (key, value) VALUES (?, ?) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
        {key, value.isNull() ? QString::fromLatin1("") : value});  // empty, not NULL
}

// Builds the validation reply for one body field. The location array, such as ["body", "tin"],
// names the field that was refused. The text is the English source marked with ZAMO_TR_NOOP at the
// call.
HttpResponse invalid(const QString& field, const char* why) {
    return HttpResponse::validation(QString::fromUtf8(why),
                                    QJsonArray{QStringLiteral("body"), field});
}

// A business type the app can show: a built-in one, or one of the platform's own.
bool knownType(Database& db, const QString& key) {
    return knownBusinessType(db, key);
}

// Updates only the fields present in the body: a missing key leaves its column alone, while an
// empty or null phone or tin clears it. Every field is checked before the single UPDATE at the
// end, so one bad field means that none of the others is saved either.
HttpAnswer patchShop(LocalServer& server, const HttpRequest& r) {
    const auto shopId = shopOf(server.requireOwner(r));
    if (!shopId) return shopId.reply();
    const QJsonObject body = r.jsonObject();
    // The two lists grow in step: each "column = ?" has its value at the same position. The column
    // names are literals from this function and only values come from the request, which are bound
    // and never joined into the SQL.
    QStringList sets;
    QVariantList values;
    if (body.contains(u"name")) {
        const auto typed = textIn(body, QStringLiteral("name"), kMaxNameChars);
        if (!typed) return typed.reply();
        const QString name = *typed;
        if (name.isEmpty()) return invalid("name", ZAMO_TR_NOOP("The business needs a name"));
        sets << "name = ?";
        values << name;
    }
    if (body.contains(u"phone")) {
        const QJsonValue phone = body.value(u"phone");
        // toString() turns a number or an object into an empty text, which would silently clear
        // the phone, so the type is checked first. Null is let through as the way to clear it.
        if (!phone.isString() && !phone.isNull())
            return invalid("phone", ZAMO_TR_NOOP("The phone is a text"));
        const QString typed = phone.toString().trimmed();
        sets << "phone = ?";
        values << (typed.isEmpty() ? QVariant() : QVariant(typed));
    }
    if (body.contains(u"vertical")) {
        const QString key = body.value(u"vertical").toString();
        if (!knownType(server.db(), key))
            return invalid("vertical", ZAMO_TR_NOOP("Unknown type of business"));
        sets << "vertical = ?";
        values << key;
    }
    if (body.contains(u"house_tip_pct")) {
        const QJsonValue pct = body.value(u"house_tip_pct");
        // The default of -1 puts a value that is not a number outside the range. Comparing with
        // trunc refuses fractions: 12.5 differs from 12 and is turned down, while 12.0 passes and
        // is stored as 12.
        const double d = pct.toDouble(-1);
        if (!pct.isDouble() || d < 0 || d > 100 || d != std::trunc(d))
            return invalid(
                "house_tip_pct",
                ZAMO_TR_NOOP("The shop's share of tips is a whole number from 0 to 100"));
        sets << "house_tip_pct = ?";
        values << int(d);
    }
    if (body.contains(u"tin")) {
        // The taxpayer number is digits only, at most 20; empty clears it.
        const QJsonValue tin = body.value(u"tin");
        const QString typed = tin.toString().trimmed();
        static const QRegularExpression digits(QStringLiteral("^[0-9]{0,20}$"));
        // A tin sent as the JSON number 123 would become an empty text here, and the pattern
        // accepts empty, so without the type test it would erase the stored number instead of
        // being refused.
        if ((!tin.isString() && !tin.isNull()) || !digits.match(typed).hasMatch())
            return invalid("tin", ZAMO_TR_NOOP("The TIN is up to 20 digits"));
        sets << "tin = ?";
        values << (typed.isEmpty() ? QVariant() : QVariant(typed));
    }
    if (body.contains(u"vat_registered")) {
        const QJsonValue vat = body.value(u"vat_registered");
        if (!vat.isBool()) return invalid("vat_registered", ZAMO_TR_NOOP("Must be true or false"));
        sets << "vat_registered = ?";
        values << (vat.toBool() ? 1 : 0);
    }
    // A body with no known field skips the UPDATE, since "SET" with nothing after it is not valid
    // SQL; the reply is then simply the shop as it stands.
    if (!sets.isEmpty()) {
        // The id goes in last because the WHERE placeholder follows all those of the SET list. For
        // a body with name and phone the values are name, phone, id.
        values << *shopId;
        server.db().exec("UPDATE shops SET " + sets.join(", ") + " WHERE id = ?", values);
    }
    return shopRecord(server, r, *shopId);
}

// Saves the location as compact JSON text in the shop row, or as NULL when the body holds a null
// location. A body without the key changes nothing and still gets ok.
HttpAnswer patchStoreSettings(LocalServer& server, const HttpRequest& r) {
    const auto shopId = shopOf(server.requireOwner(r));
    if (!shopId) return shopId.reply();
    const QJsonObject body = r.jsonObject();
    if (body.contains(u"location")) {
        const QJsonValue location = body.value(u"location");
        if (!location.isObject() && !location.isNull())
            return invalid("location", ZAMO_TR_NOOP("The location is an object"));
        if (const auto problem = locationProblem(location.toObject()))
            return HttpResponse::validation(*problem,
                                            {QStringLiteral("body"), QStringLiteral("location")});
        server.db().exec(
            "UPDATE shops SET location = ? WHERE id = ?",
            {location.isNull()
                 ? QVariant()
                 : QVariant(QString::fromUtf8(
                       QJsonDocument(location.toObject()).toJson(QJsonDocument::Compact))),
             *shopId});
    }
    return HttpResponse::json(200, QJsonObject{{"ok", true}});
}

// Every row that hangs off `table`'s rows chosen by `where`, children first, since the
// database keeps its foreign keys. Tables are found from the schema, so a table added later
// goes with the business without this list knowing it.
void purge(Database& db, const QString& table, const QString& where, const QVariantList& values,
           int depth = 0) {
    // A chain of tables that refer to each other in a ring would recurse without end, since only a
    // table's reference to itself is skipped below. The limit turns that into an exception before
    // the rows of this branch are deleted.
    if (depth > 8) throw std::runtime_error("foreign keys nest too deep");
    for (const Row& t : db.all("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                               "LIKE 'sqlite_%'")) {
        const QString child = t.value("name").toString();
        // A table that refers to itself is not followed, as its rows would lead back to the same
        // table at each level.
        if (child == table) continue;
        for (const Row& fk : db.all("SELECT \"table\" AS parent, \"from\" AS col, \"to\" AS "
                                    "target FROM pragma_foreign_key_list(?)",
                                    {child})) {
            if (fk.value("parent").toString() != table) continue;
            // SQLite reports a NULL target when a foreign key names only the parent table, meaning
            // its primary key. This code takes that key to be called id, so a table with another
            // key name must spell the column out in its REFERENCES clause.
            const QString target =
                fk.value("target").isNull() ? QStringLiteral("id") : fk.value("target").toString();
            // The parent's condition is nested in the child's. For a shop, notices get "shop_id"
            // IN (SELECT "id" FROM "shops" WHERE id = ?), and notice_reads wrap that once more
            // through notice_id. The placeholders are carried along unchanged, so the same values
            // fit at every depth.
            purge(db, child,
                  QStringLiteral("\"%1\" IN (SELECT \"%2\" FROM \"%3\" WHERE %4)")
                      .arg(fk.value("col").toString(), target, table, where),
                  values, depth + 1);
        }
    }
    // Runs after the loop, when no row of another table points at these any more. The parent rows
    // must still exist while the children are deleted, because the nested conditions select from
    // them.
    db.exec(QStringLiteral("DELETE FROM \"%1\" WHERE %2").arg(table, where), values);
}

// Deletes the shop of the current session, not one named in the body. The work is in the callback
// handed to withOwnerPassword, so nothing is removed before that helper calls it.
HttpAnswer deleteShop(LocalServer& server, const HttpRequest& r) {
    auto who = server.requireOwner(r);
    if (!who) return who.reply();
    if (!who->shopId)
        return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("Shop not found")));
    const QJsonValue password = r.jsonObject().value(u"password");
    // The ids are copied into the callback, so it does not depend on the session record, whose row
    // in tokens is among those it deletes.
    return withOwnerPassword(
        server, r, who->subjectId, password.toString(),
        [&server, ownerId = who->subjectId, shopId = *who->shopId]() -> HttpAnswer {
            Database& db = server.db();
            db.transaction([&] {
                purge(db, QStringLiteral("shops"), QStringLiteral("id = ?"), {shopId});
                db.exec("DELETE FROM tokens WHERE shop_id = ?", {shopId});
                // The owner account goes with its last business.
                if (!db.one("SELECT id FROM shops WHERE owner_id = ?", {ownerId})) {
                    // Matching on kind as well as subject_id is needed because the ids of other
                    // kinds of account may be the same number. This also ends owner sessions that
                    // are not tied to the deleted shop.
                    db.exec("DELETE FROM tokens WHERE kind = 'owner' AND subject_id = ?",
                            {ownerId});
                    db.exec("DELETE FROM phone_changes WHERE owner_id = ?", {ownerId});
                    purge(db, QStringLiteral("owners"), QStringLiteral("id = ?"), {ownerId});
                }
            });
            return HttpResponse::json(200, QJsonObject{{"ok", true}});
        });
}

// An empty or non-numeric setting converts to 0, which the callers treat as no fee: no payment
// details are shown and no reference is asked for.
int phoneChangeFee(Database& db) {
    return platformValue(db, QStringLiteral("phone_change_fee_birr")).toInt();
}

// Reports the newest request that was not cancelled. If request 1 is done and request 2 was
// cancelled, the answer is request 1; with no such request it is null. The fee is sent either way,
// and pay_to is filled only when there is something to pay.
HttpResponse phoneChangeStatus(LocalServer& server, const HttpRequest& r) {
    auto who = server.requireOwner(r);
    if (!who) return who.reply();
    Database& db = server.db();
    const auto latest = db.one(
        "SELECT status, old_phone, new_phone FROM phone_changes WHERE owner_id = ? AND status "
        "!= 'cancelled' ORDER BY id DESC LIMIT 1",
        {who->subjectId});
    const int fee = phoneChangeFee(db);
    QJsonObject reply{
        {"request",
         latest ? QJsonValue(QJsonObject{{"status", latest->value("status").toString()},
                                         {"old_phone", latest->value("old_phone").toString()},
                                         {"new_phone", latest->value("new_phone").toString()}})
                : QJsonValue()},
        {"fee_birr", fee}};
    if (fee > 0) {
        reply.insert("pay_to",
                     QJsonObject{{"number", platformValue(db, QStringLiteral("fee_pay_number"))},
                                 {"name", platformValue(db, QStringLiteral("fee_pay_name"))}});
    } else {
        reply.insert("pay_to", QJsonValue());
    }
    return HttpResponse::json(200, reply);
}

// Records a request and leaves the login phone as it is. The checks run from the form of the
// number to conflicts with other rows and then the fee, and the password comes last, so a request
// that fails earlier does not reach the password step.
HttpAnswer askPhoneChange(LocalServer& server, const HttpRequest& r) {
    auto who = server.requireOwner(r);
    if (!who) return who.reply();
    const QJsonObject body = r.jsonObject();
    // The number is brought into its normal form before the comparisons below, which are plain
    // text equality against stored phones.
    const QString newPhone = normalOwnerPhone(body.value(u"new_phone").toString());
    const QString reference = body.value(u"reference").toString().trimmed();
    Database& db = server.db();
    const QString oldPhone =
        db.scalar("SELECT phone FROM owners WHERE id = ?", {who->subjectId}).toString();
    static const QRegularExpression phoneShape(QStringLiteral("^(\\+?[0-9]{9,15})$"));
    if (!phoneShape.match(newPhone).hasMatch())
        return invalid("new_phone", ZAMO_TR_NOOP("Type the new phone number"));
    if (newPhone == oldPhone)
        return invalid("new_phone", ZAMO_TR_NOOP("This is already your login phone"));
    if (db.one("SELECT id FROM owners WHERE phone = ?", {newPhone}))
        return HttpResponse::error(
            409, QStringLiteral(ZAMO_TR_NOOP("Another account uses this phone number")));
    // One waiting request per owner keeps cancelPhoneChange and completePhoneChange clear about
    // which one they act on. A done or cancelled request does not block a new one.
    if (db.one("SELECT id FROM phone_changes WHERE owner_id = ? AND status = 'asked'",
               {who->subjectId}))
        return HttpResponse::error(409,
                                   QStringLiteral(ZAMO_TR_NOOP("A change is already waiting")));
    if (phoneChangeFee(db) > 0 && reference.isEmpty())
        return invalid("reference",
                       ZAMO_TR_NOOP("Type the Telebirr transaction number of the fee"));
    return withOwnerPassword(
        server, r, who->subjectId, body.value(u"password").toString(),
        [&server, ownerId = who->subjectId, oldPhone, newPhone, reference]() -> HttpAnswer {
            // The old phone is stored with the request so that completePhoneChange can find it by
            // either number. A missing reference is kept as NULL, which can happen only when no
            // fee is set.
            server.db().insert(
                "INSERT INTO phone_changes (owner_id, old_phone, new_phone, status, reference, "
                "created_at) VALUES (?, ?, ?, 'asked', ?, ?)",
                {ownerId, oldPhone, newPhone,
                 reference.isEmpty() ? QVariant() : QVariant(reference), nowIso()});
            return HttpResponse::json(200, QJsonObject{{"ok", true}});
        });
}

HttpResponse cancelPhoneChange(LocalServer& server, const HttpRequest& r) {
    auto who = server.requireOwner(r);
    if (!who) return who.reply();
    // The UPDATE is both the check and the change: the number of affected rows tells whether a
    // request was waiting. A second cancel finds none and gets 404, and a done request is never
    // touched.
    const int changed =
        server.db()
            .exec(
                "UPDATE phone_changes SET status = 'cancelled' WHERE owner_id = ? AND status = "
                "'asked'",
                {who->subjectId})
            .numRowsAffected();
    if (changed == 0)
        return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("No change is waiting")));
    return HttpResponse::json(200, QJsonObject{{"ok", true}});
}

// Lists the newest 500 notices this person may see, each with their own read mark. Notices with
// the same time are ordered by id, so the list keeps one order between calls.
HttpResponse notices(LocalServer& server, const HttpRequest& r) {
    const auto who = server.auth(r);
    const auto shopId = shopOf(who);
    if (!shopId) return shopId.reply();
    // Reading *who is valid here because shopOf has already returned the reply of a failed login.
    const NoticeReader reader(*who);
    const bool am = r.queryValue(QStringLiteral("lang")) == u"am";
    QJsonArray items;
    for (const Row& row :
         server.db().all("SELECT kind, text_en, text_am, go, at, " + reader.readColumn() +
                             " AS seen FROM notices WHERE shop_id = ? AND " + reader.kindFilter() +
                             " ORDER BY at DESC, id DESC LIMIT 500",
                         reader.bind({*shopId}))) {
        QJsonObject item{{"kind", row.value("kind").toString()},
                         {"text", (am && !row.value("text_am").isNull() ? row.value("text_am")
                                                                        : row.value("text_en"))
                                      .toString()},
                         {"at", row.value("at").toString()},
                         {"read", row.value("seen").toInt() != 0}};
        if (!row.value("go").isNull()) item.insert("go", row.value("go").toString());
        items.append(item);
    }
    return HttpResponse::json(200, QJsonObject{{"items", items}});
}

// Only what the person saw: a notice that came after the newest one shown stays unread.
HttpResponse readNotices(LocalServer& server, const HttpRequest& r) {
    const auto who = server.auth(r);
    const auto shopId = shopOf(who);
    if (!shopId) return shopId.reply();
    const NoticeReader reader(*who);
    const QJsonValue until = r.jsonObject().value(u"until");
    QString picked = QStringLiteral("shop_id = ? AND ") + reader.kindFilter();
    QVariantList values{*shopId};
    // Times are compared as text, which follows time order because they are written as ISO dates
    // in UTC. Without a text in until, every notice this person can see is marked.
    if (until.isString()) {
        picked += QStringLiteral(" AND at <= ?");
        values << until.toString();
    }
    Database& db = server.db();
    // The owner's mark is a flag on the notice itself, while each staff member gets a row in
    // notice_reads. One person's reading therefore leaves the notice unread for the others.
    if (reader.owner()) {
        db.exec("UPDATE notices SET read = 1 WHERE " + picked, values);
    } else {
        // The key comes first in the values because its placeholder stands in the SELECT list,
        // before the condition. OR IGNORE skips pairs of notice and reader that are already there,
        // so marking twice does no harm.
        db.exec(
            "INSERT OR IGNORE INTO notice_reads (notice_id, reader) SELECT id, ? FROM notices "
            "WHERE " +
                picked,
            QVariantList{reader.key()} + values);
    }
    return HttpResponse::json(200, QJsonObject{{"ok", true}});
}

// Serves the installer without asking for a login. The path comes from the settings and not from
// the request, and an unset path or a file that can't be opened gives 404. The whole file is read
// into memory for each answer.
HttpResponse download(LocalServer& server, const HttpRequest&) {
    const QString path = platformValue(server.db(), QStringLiteral("windows_file"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return HttpResponse::notFound();
    return HttpResponse::raw(200, file.readAll());
}

}  // namespace

// Must run once, after platform_settings exists: the tables are created without IF NOT EXISTS, and
// the plain INSERT fails if the key is already there.
void settingsSchema(Database& db) {
    // What the bell lists; text_am is the Amharic of text_en, when there is one.
    db.exec(R"(CREATE TABLE notices (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        kind TEXT NOT NULL,
        text_en TEXT NOT NULL,
        text_am TEXT,
        go TEXT,
        at TEXT NOT NULL,
        read INTEGER NOT NULL DEFAULT 0))");
    // Serves the list and the unread count, which both narrow by shop; the list also sorts by
    // time.
    db.exec("CREATE INDEX notices_shop ON notices (shop_id, at)");
    // An owner's request for another login phone, which support carries out.
    db.exec(R"(CREATE TABLE phone_changes (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        owner_id INTEGER NOT NULL REFERENCES owners (id),
        old_phone TEXT NOT NULL,
        new_phone TEXT NOT NULL,
        status TEXT NOT NULL CHECK (status IN ('asked', 'done', 'cancelled')),
        reference TEXT,
        created_at TEXT NOT NULL))");
    db.exec("INSERT INTO platform_settings (key, value) VALUES ('windows_sha256', '')");
}

void noticeReadsSchema(Database& db) {
    // Who of the staff read which notice; the owner's mark is the notice's own `read`.
    db.exec(R"(CREATE TABLE notice_reads (
        notice_id INTEGER NOT NULL REFERENCES notices (id),
        reader TEXT NOT NULL,
        PRIMARY KEY (notice_id, reader)))");
}

// The key joins kind and id, so kind "owner" with subject 7 gives "owner:7". The kind keeps two
// people apart when accounts of different kinds have the same number.
NoticeReader::NoticeReader(const TokenRecord& token)
    : owner_(token.role == u"owner"),
      key_(token.kind + QLatin1Char(':') + QString::number(token.subjectId)) {}

// Returns a condition without placeholders, so it can be joined into a statement without changing
// the order of its values. "1 = 1" lets callers write AND before it in both cases.
QString NoticeReader::kindFilter() const {
    // The business's own matters (its fees, its support questions, its staff's requests) are
    // the owner's; the work of the shop is everyone's.
    return owner_ ? QStringLiteral("1 = 1")
                  : QStringLiteral("kind NOT IN ('billing', 'support', 'staff')");
}

// Both forms give 0 or 1, so callers treat them alike. The staff form names notices.id, so it
// works only in a statement that reads from notices under that name.
QString NoticeReader::readColumn() const {
    return owner_ ? QStringLiteral("read")
                  : QStringLiteral(
                        "EXISTS (SELECT 1 FROM notice_reads WHERE notice_reads.notice_id "
                        "= notices.id AND notice_reads.reader = ?)");
}

// Must be used together with readColumn(), which adds one placeholder for staff and none for the
// owner. For shop 3 the owner's values stay [3], and a staff member's become [key, 3].
QVariantList NoticeReader::bind(const QVariantList& values) const {
    return owner_ ? values : QVariantList{key_} + values;
}

// Counts with the same filter and read mark as the list, so the badge and the list agree up to the
// list's limit of 500. The read expression stands first in the WHERE clause because bind() puts
// the key before the shop id.
qint64 unreadNotices(Database& db, qint64 shopId, const TokenRecord& token) {
    const NoticeReader reader(token);
    return db
        .scalar("SELECT COUNT(*) FROM notices WHERE " + reader.readColumn() +
                    " = 0 AND shop_id = ? AND " + reader.kindFilter(),
                reader.bind({shopId}))
        .toLongLong();
}

// Empty Amharic text and an empty destination are stored as NULL, since the list tests for NULL to
// fall back to English or leave out "go". Pass the time in UTC, as the seed does: sorting and
// readNotices compare the stored text.
void addNotice(Database& db, qint64 shopId, const QString& kind, const QString& textEn,
               const QString& textAm, const QString& go, const QDateTime& at) {
    db.insert(
        "INSERT INTO notices (shop_id, kind, text_en, text_am, go, at) VALUES (?, ?, ?, ?, "
        "?, ?)",
        {shopId, kind, textEn, textAm.isEmpty() ? QVariant() : QVariant(textAm),
         go.isEmpty() ? QVariant() : QVariant(go), at.toString(Qt::ISODate)});
}

void seedSettingsDemo(LocalServer& server) {
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Demo {
        const char* kind;
        const char* en;
        const char* am;
        const char* go;
        int minutesAgo;
    };
    static const Demo kDemo[] = {
        {"order", "New online order from Hana: 2 items, 450 birr",
         "ከሃና አዲስ የኦንላይን ትዕዛዝ፦ 2 ዕቃ፣ 450 ብር", "orders", 12},
        {"booking", "Dawit booked a haircut for tomorrow 10:00", "ዳዊት ለነገ 10:00 የፀጉር ቀጠሮ ያዘ",
         "bookings", 95},
        {"support", "Zamo support answered your question", "የዛሞ ድጋፍ ለጥያቄዎ መልስ ሰጥቷል", "support",
         300},
        {"staff", "Selam asked for a day off on Friday", "ሰላም ዓርብ ዕረፍት ጠየቀች", "schedule", 1440},
        {"billing", "Your store fee for this month is paid", "የዚህ ወር የመደብር ክፍያዎ ተከፍሏል", "", 2880},
        {"news", "New in My Zamo: Telegram reports every evening", "በማይ ዛሞ አዲስ፦ በየምሽቱ የቴሌግራም ሪፖርት",
         "", 4320},
    };
    for (const Demo& d : kDemo) {
        // Each time is counted back from one shared now, so the order of the list is fixed: 95
        // minutes ago is now minus 5700 seconds.
        addNotice(db, shop, QString::fromUtf8(d.kind), QString::fromUtf8(d.en),
                  QString::fromUtf8(d.am), QString::fromUtf8(d.go),
                  now.addSecs(-60 * d.minutesAgo));
    }
    // Of the six notices the owner then has four unread. Staff see three of them, order, booking
    // and news, all unread, because this flag counts only for the owner.
    db.exec("UPDATE notices SET read = 1 WHERE shop_id = ? AND kind IN ('billing', 'news')",
            {shop});
    db.exec("UPDATE shops SET house_tip_pct = 10 WHERE id = ?", {shop});
    // A fee above 0 makes phoneChangeStatus show the payment details and askPhoneChange insist on
    // a reference.
    setPlatformValue(db, QStringLiteral("phone_change_fee_birr"), QStringLiteral("100"));
    setPlatformValue(db, QStringLiteral("fee_pay_number"), QStringLiteral("0911000111"));
    setPlatformValue(db, QStringLiteral("fee_pay_name"), QStringLiteral("Zamo Technologies"));
}

// Finds the newest waiting request by its old or new number and applies it. An empty result means
// success; otherwise the text gives the reason and nothing has been changed.
QString completePhoneChange(Database& db, const QString& phone) {
    const QString p = normalOwnerPhone(phone);
    const auto asked = db.one(
        "SELECT id, owner_id, new_phone FROM phone_changes WHERE status = 'asked' AND (old_phone "
        "= ? OR new_phone = ?) ORDER BY id DESC LIMIT 1",
        {p, p});
    if (!asked) return QStringLiteral("no change is waiting for %1").arg(p);
    const QVariant owner = asked->value("owner_id");
    const QString newPhone = asked->value("new_phone").toString();
    // Asked again although askPhoneChange checked it, because another account may have taken the
    // number while the request was waiting.
    if (db.one("SELECT id FROM owners WHERE phone = ? AND id != ?", {newPhone, owner}))
        return QStringLiteral("another account uses %1").arg(newPhone);
    db.transaction([&] {
        db.exec("UPDATE owners SET phone = ? WHERE id = ?", {newPhone, owner});
        db.exec("UPDATE phone_changes SET status = 'done' WHERE id = ?", {asked->value("id")});
        // Fingerprint logins were made for the old number: they end, with their sessions.
        db.exec(
            "DELETE FROM tokens WHERE device_key_hash IN (SELECT key_hash FROM device_keys "
            "WHERE owner_id = ?)",
            {owner});
        db.exec("DELETE FROM device_keys WHERE owner_id = ?", {owner});
    });
    return {};
}

// Hashes the file first and writes the settings only when it could be read to the end, so a failed
// offer leaves the previous one in place. The file must then stay unchanged at its path, since
// download reads it anew on each request while the checksum was taken here.
QString offerUpdate(Database& db, const QString& file, int build, const QString& version) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("cannot read %1").arg(file);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f)) return QStringLiteral("cannot read %1").arg(file);
    db.transaction([&] {
        // The absolute path keeps the file reachable when the server later runs from another
        // working directory.
        setPlatformValue(db, QStringLiteral("windows_file"), QFileInfo(file).absoluteFilePath());
        setPlatformValue(db, QStringLiteral("windows_sha256"),
                         QString::fromLatin1(hash.result().toHex()));
        setPlatformValue(db, QStringLiteral("windows_build"), QString::number(build));
        setPlatformValue(db, QStringLiteral("app_version"), version);
        setPlatformValue(db, QStringLiteral("windows_download"), QString());
    });
    return {};
}

void registerSettingsRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // The wrapper is generic because some handlers return HttpResponse and others HttpAnswer; its
    // declared return type brings both to HttpAnswer. The server is captured by reference and must
    // outlive the routes.
    auto route = [&server](auto handler) {
        return [&server, handler](const HttpRequest& request) -> HttpAnswer {
            return handler(server, request);
        };
    };
    r.patch("/shop", route(patchShop));
    r.patch("/store-settings", route(patchStoreSettings));
    r.post("/shop/delete", route(deleteShop));
    r.get("/account/phone-change", route(phoneChangeStatus));
    r.post("/account/phone-change", route(askPhoneChange));
    r.post("/account/phone-change/cancel", route(cancelPhoneChange));
    r.get("/notices", route(notices));
    r.post("/notices/read", route(readNotices));
    r.get(kUpdateDownloadPath, route(download));
}

}  // namespace zamo::local
