// The team as the owner keeps it: people with their role, commission, PIN and photo, their
// identity papers (which only the owner reads) and the owner's feedback, which the person sees.
#include "routes/staff.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>

#include "core/i18n/translate.h"
#include "routes/bounds.h"
#include "routes/money.h"
#include "routes/refusals.h"
#include "routes/routes.h"
#include "routes/shell.h"
#include "routes/signup.h"
#include "server/database.h"
#include "server/demo_data.h"
#include "server/kept_replies.h"
#include "server/local_server.h"
#include "server/photo_store.h"
#include "server/staff_pins.h"

namespace zamo::local {
namespace {

using http::HttpAnswer;
using http::HttpRequest;
using http::HttpResponse;

// The largest paper the server keeps: a phone's photo of a page or a scanned PDF.
constexpr qsizetype kMaxPaperBytes = 10 * 1024 * 1024;
// The text limits below are handed to textIn as the largest length it takes. They count
// characters, unlike kMaxPaperBytes, which is held against the decoded file.
constexpr int kMaxPhoneChars = 30;
constexpr int kMaxPaperNumberChars = 60;
constexpr int kMaxPaperNoteChars = 300;
constexpr int kMaxReviewNoteChars = 500;
// Used as the LIMIT of listReviews, so older feedback stays in the table but is not sent.
constexpr int kReviewsListed = 50;

// UTC in one fixed ISO form down to whole seconds, so stored times sort correctly as plain text.
// Two rows written in the same second get equal times, which is why listReviews also orders by id.
QString nowIso() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// The same answer for an id that is malformed, unknown or from another shop, so a caller cannot
// tell these cases apart.
HttpResponse personNotFound() {
    return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("Person not found")));
}

// Given at two points of both adding and editing: when the first check finds the PIN in use, and
// when the second look after hashing does.
HttpResponse pinTaken() {
    return HttpResponse::error(
        409,
        QStringLiteral(ZAMO_TR_NOOP("Another person of the shop has this PIN. Choose another.")));
}

// Keeps a column that was never filled apart from an empty text: NULL goes out as JSON null, not
// as "".
QJsonValue textOrNullOf(const QVariant& v) {
    return v.isNull() ? QJsonValue() : QJsonValue(v.toString());
}

// Reads an id from the path. At most 18 digits are taken, so the number fits a qint64 and
// toLongLong cannot overflow. "42" gives 42, while "0", "042", "-1" and "4x" give nothing, which
// the callers turn into a 404.
std::optional<qint64> wholeIdOf(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]{0,17}$"));
    if (!digits.match(text).hasMatch()) return std::nullopt;
    return text.toLongLong();
}

// The shared start of each query whose rows go to employeeRecord. The trailing space lets a WHERE
// be appended directly, and a field added to employeeRecord has to be added to this list as well.
const char* kEmployeeColumns =
    "SELECT id, name, role, phone, photo_url, active, commission_pct, staff_app FROM employees ";

// One person as every staff screen reads them; the PIN's hashes stay in the database.
QJsonObject employeeRecord(const Row& row) {
    // SQLite has no boolean type, so active and staff_app are stored as 0 or 1 and turned into
    // JSON booleans here.
    return QJsonObject{{"id", row.value("id").toLongLong()},
                       {"name", row.value("name").toString()},
                       {"role", row.value("role").toString()},
                       {"phone", textOrNullOf(row.value("phone"))},
                       {"photo_url", textOrNullOf(row.value("photo_url"))},
                       {"active", row.value("active").toInt() != 0},
                       {"commission_pct", row.value("commission_pct").toInt()},
                       {"staff_app", row.value("staff_app").toInt() != 0}};
}

// Reads the row afresh, so a reply made after a write shows what the database now holds. An id
// with no row gives an empty object.
QJsonObject employeeById(Database& db, qint64 id) {
    const auto row = db.one(QString::fromUtf8(kEmployeeColumns) + "WHERE id = ?", {id});
    return row ? employeeRecord(*row) : QJsonObject();
}

// A person already matched to the caller's shop by personOf. Handlers take both ids from here and
// so do not repeat the shop check in their own queries.
struct Person {
    qint64 shop = 0;
    qint64 id = 0;
};

// The person of the path in the caller's shop: 401 without a token, 403 for a role that may
// not (ownerOnly), 404 for a person of another shop or no person at all.
OrReply<Person> personOf(LocalServer& server, const HttpRequest& r, bool ownerOnly) {
    // The token is settled before the path is looked at, so a caller who is not signed in gets the
    // refusal for that and learns nothing about which ids exist.
    const auto shop = shopOf(ownerOnly ? server.requireOwner(r) : server.auth(r));
    if (!shop) return shop.reply();
    const auto id = wholeIdOf(r.params.value(QStringLiteral("id")));
    if (!id ||
        !server.db().one("SELECT id FROM employees WHERE id = ? AND shop_id = ?", {*id, *shop}))
        return personNotFound();
    return Person{*shop, *id};
}

// Three outcomes: a refusal, no phone, or a phone. An absent field, null and an empty text all
// mean no phone, which is stored as NULL. Callers therefore test the result first and the optional
// inside it second.
OrReply<std::optional<QString>> phoneIn(const QJsonObject& body) {
    const QJsonValue value = body.value("phone");
    if (value.isUndefined() || value.isNull()) return std::optional<QString>();
    const auto phone = textIn(body, QStringLiteral("phone"), kMaxPhoneChars);
    if (!phone) return phone.reply();
    return phone->isEmpty() ? std::optional<QString>() : std::optional<QString>(*phone);
}

// An absent or null commission counts as 0, so in an edit a null sets the commission to 0, while
// leaving the key out keeps the old one.
OrReply<int> commissionIn(const QJsonObject& body) {
    const QJsonValue value = body.value("commission_pct");
    if (value.isUndefined() || value.isNull()) return 0;
    // JSON numbers arrive as doubles, so wholeness is tested by hand: 40 passes, 12.5 fails
    // because its floor is 12, and 101 is over the range. The text "40" is refused too, since
    // isDouble is false for it.
    const double n = value.toDouble(-1);
    if (!value.isDouble() || n != std::floor(n) || n < 0 || n > 100)
        return refuse(ZAMO_TR_NOOP("Commission must be 0 to 100"),
                      QStringLiteral("commission_pct"));
    return int(n);
}

// Works on text, not on a number, because a PIN may begin with zeros: "0042" is a valid PIN and
// differs from "42", which is refused.
bool fourDigits(const QString& pin) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4}$"));
    return digits.match(pin).hasMatch();
}

// An absent or null PIN is not an error but an empty optional: addEmployee then has one drawn, and
// updateEmployee leaves the old PIN in place. An empty text is refused, as it is not four digits.
// The key differs per caller, so the refusal points at the field that was sent.
OrReply<std::optional<QString>> pinIn(const QJsonObject& body, const QString& key) {
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull()) return std::optional<QString>();
    if (!value.isString() || !fourDigits(value.toString()))
        return refuse(ZAMO_TR_NOOP("PIN must be 4 digits"), key);
    return std::optional<QString>(value.toString());
}

// ---- people ----

HttpResponse listEmployees(LocalServer& server, const HttpRequest& r) {
    // Needs a signed-in caller but not the owner. The list includes people who are turned off,
    // marked by their active field.
    const auto shop = shopOf(server.auth(r));
    if (!shop) return shop.reply();
    QJsonArray list;
    for (const Row& row : server.db().all(
             QString::fromUtf8(kEmployeeColumns) + "WHERE shop_id = ? ORDER BY id", {*shop}))
        list.append(employeeRecord(row));
    return HttpResponse::json(200, list);
}

// The checked fields of a new person, copied into the callbacks of addEmployee because those can
// run after the request handler has returned. The PIN is carried separately.
struct NewEmployee {
    QString name;
    QString role;
    std::optional<QString> phone;
    int commission = 0;
};

// Writes what the insert of a new person leaves out. Both ways of adding, with a given PIN and
// with a drawn one, end here, so phone and commission are stored the same way in each.
void fillIn(Database& db, qint64 id, const NewEmployee& person) {
    db.exec("UPDATE employees SET phone = ?, commission_pct = ? WHERE id = ?",
            {person.phone ? QVariant(*person.phone) : QVariant(), person.commission, id});
}

// The reply of a new person, kept without its PIN: a repeat of the request says the PIN it
// sent, or is given a fresh one, so no PIN waits in the kept replies.
HttpResponse answerAdded(LocalServer& server, const KeptReplyKey& key, qint64 id,
                         const QString& pin) {
    QJsonObject reply = employeeById(server.db(), id);
    // The order matters: the reply is kept first and the PIN is put in afterwards. Swapped, the
    // PIN would be stored along with the reply.
    keepReply(server, key, 200, reply);
    reply.insert("pin", pin);
    return HttpResponse::json(200, reply);
}

// A fresh PIN for a person whose first reply was lost before anybody saw its PIN.
HttpAnswer givePinAgain(LocalServer& server, qint64 shop, qint64 id, QJsonObject reply) {
    QString pin;
    for (int attempt = 0; attempt < 200; ++attempt) {
        // Drawn from the system's random source and padded to four digits, so 42 becomes "0042"
        // and each of the 10000 PINs is equally likely.
        const QString drawn =
            QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(10000), 4, 10, QChar('0'));
        // Draws again when somebody in the shop has this PIN. The 200 attempts bound the loop when
        // nearly all PINs are in use. If each draw is taken, pin stays empty and the answer is
        // 409.
        if (!pinKeyTaken(server, shop, drawn)) {
            pin = drawn;
            break;
        }
    }
    if (pin.isEmpty())
        return HttpResponse::error(409, QStringLiteral(ZAMO_TR_NOOP("No free PIN is left")));
    // The lambda holds its own copies of the PIN and the reply, since the hash may arrive after
    // this function has returned. It is mutable because it adds the PIN to its copy of the reply.
    return server.hashSecretThen(
        pin, [&server, shop, id, pin, reply](const QString& hash) mutable -> HttpAnswer {
            // The hash and the key are always written together: the key is what the shop's PINs
            // are compared by, so a key left from the old PIN would block the wrong one. From here
            // on the PIN drawn for the lost reply no longer works.
            server.db().exec("UPDATE employees SET pin_hash = ?, pin_key = ? WHERE id = ?",
                             {hash, pinKey(server, shop, pin), id});
            reply.insert("pin", pin);
            return HttpResponse::json(200, reply);
        });
}

// Checks the whole body first, then looks for a kept reply, and only then adds. The person is
// written by one of two ways, depending on whether the owner chose a PIN, and both end in fillIn
// and answerAdded.
HttpAnswer addEmployee(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), QStringLiteral("body"));
    const QJsonObject body = r.jsonObject();
    NewEmployee person;
    const auto name = textIn(body, QStringLiteral("name"), kMaxNameChars);
    if (!name) return name.reply();
    if (name->isEmpty()) return refuse(ZAMO_TR_NOOP("Enter a name"), QStringLiteral("name"));
    person.name = *name;
    // A missing role or one that is not text becomes an empty string here and is refused by the
    // next check.
    person.role = body.value("role").toString();
    if (person.role != u"barber" && person.role != u"cashier")
        return refuse(ZAMO_TR_NOOP("The role is barber or cashier"), QStringLiteral("role"));
    const auto phone = phoneIn(body);
    if (!phone) return phone.reply();
    person.phone = *phone;
    const auto commission = commissionIn(body);
    if (!commission) return commission.reply();
    // A cashier earns no commission, whatever was sent.
    person.commission = person.role == u"barber" ? *commission : 0;
    // pin has two layers: the outer one says whether the field was acceptable, the inner one
    // whether a PIN was sent at all. Hence the test of pin here and of *pin further down.
    const auto pin = pinIn(body, QStringLiteral("pin"));
    if (!pin) return pin.reply();

    const qint64 shopId = *shop;
    // The scope names the shop, for example "shop:7", so the kept replies of one shop are held
    // apart from those of another.
    const KeptReplyKey key =
        keptReplyKey(r, QStringLiteral("employees"), QStringLiteral("shop:%1").arg(shopId));
    // A repeat of a request that already succeeded must not add the person twice. A kept refusal
    // is sent back as it was. A kept 200 lacks the PIN, so it is completed with the one in this
    // body, or with a fresh one when none was sent.
    if (auto kept = keptReply(server, key)) {
        if (kept->status != 200) return *kept;
        const QJsonObject first = QJsonDocument::fromJson(kept->body).object();
        const qint64 id = first.value("id").toInteger();
        if (*pin) {
            QJsonObject again = first;
            again.insert("pin", **pin);
            return HttpResponse::json(200, again);
        }
        return givePinAgain(server, shopId, id, first);
    }

    // No PIN was sent, so addPeople draws one. It takes just a name and a role, and the phone and
    // commission follow in fillIn once the new id is known.
    if (!*pin) {
        const QList<NewPerson> people{{person.name, person.role}};
        return addPeople(server, shopId, people, {},
                         [&server, key, person](const QJsonArray& added) -> HttpAnswer {
                             // One person went in, so the first record is that person, and its
                             // "pin" is the only copy of the drawn PIN in plain form.
                             const QJsonObject one = added.first().toObject();
                             const qint64 id = one.value("id").toInteger();
                             fillIn(server.db(), id, person);
                             return answerAdded(server, key, id, one.value("pin").toString());
                         });
    }
    const QString given = **pin;
    // The PIN is checked before the hashing, so a taken one is refused without that work. There is
    // no person to leave out of the comparison, as the new one has no row yet. Everything the
    // callbacks need is captured by value except the server, which has to outlive them.
    return checkPinFreeInShop(
        server, shopId, given, std::nullopt,
        [&server, shopId, given, key, person](bool free) -> HttpAnswer {
            if (!free) return pinTaken();
            return server.hashSecretThen(
                given, [&server, shopId, given, key, person](const QString& hash) -> HttpAnswer {
                    // Another person may have taken the PIN while it was hashed.
                    if (pinKeyTaken(server, shopId, given)) return pinTaken();
                    // Runs straight after the second look at the PIN, with no further callback in
                    // between. The phone and commission are not part of this insert, so fillIn
                    // must follow it.
                    const qint64 id = server.db().insert(
                        "INSERT INTO employees (shop_id, name, role, pin_hash, pin_key, "
                        "created_at) VALUES (?, ?, ?, ?, ?, ?)",
                        {shopId, person.name, person.role, hash, pinKey(server, shopId, given),
                         nowIso()});
                    fillIn(server.db(), id, person);
                    return answerAdded(server, key, id, given);
                });
        });
}

// Changes only the fields the body names. All of them are checked before anything is written, so
// one bad field leaves the person as they were. The write itself runs at once, or after the
// hashing when a new PIN was sent.
HttpAnswer updateEmployee(LocalServer& server, const HttpRequest& r) {
    const auto who = personOf(server, r, true);
    if (!who) return who.reply();
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), QStringLiteral("body"));
    const QJsonObject body = r.jsonObject();
    Database& db = server.db();
    // personOf has just found this row, which is why the result is dereferenced without a test.
    // The role decides below whether a commission may be kept.
    const Row current = *db.one("SELECT role FROM employees WHERE id = ?", {who->id});
    // The two lists grow in step, since each "?" is bound by position. A body with a name and
    // "active": false gives "name = ?, active = ?" with the name and 0, and the person's id is
    // appended last for the WHERE.
    QStringList sets;
    QVariantList values;
    if (body.contains("name")) {
        const auto name = textIn(body, QStringLiteral("name"), kMaxNameChars);
        if (!name) return name.reply();
        if (name->isEmpty()) return refuse(ZAMO_TR_NOOP("Enter a name"), QStringLiteral("name"));
        sets << QStringLiteral("name = ?");
        values << *name;
    }
    if (body.contains("phone")) {
        const auto phone = phoneIn(body);
        if (!phone) return phone.reply();
        sets << QStringLiteral("phone = ?");
        // Sending null or an empty phone clears the stored one, while a body without the key does
        // not touch it.
        values << (*phone ? QVariant(**phone) : QVariant());
    }
    if (body.contains("commission_pct")) {
        const auto commission = commissionIn(body);
        if (!commission) return commission.reply();
        sets << QStringLiteral("commission_pct = ?");
        // The value is checked even for a cashier, so 150 is refused, but an acceptable one is
        // stored as 0 for that role.
        values << (current.value("role").toString() == u"barber" ? *commission : 0);
    }
    // These names go into the SQL text as column names, so they come from this fixed list and not
    // from the body.
    for (const char* flag : {"active", "staff_app"}) {
        if (!body.contains(QLatin1String(flag))) continue;
        const auto on = truthIn(body.value(QLatin1String(flag)),
                                {QStringLiteral("body"), QString::fromLatin1(flag)});
        if (!on) return on.reply();
        sets << QString::fromLatin1(flag) + QStringLiteral(" = ?");
        values << (*on ? 1 : 0);
    }
    // Read after the other fields and still before any write, so a malformed PIN refuses the whole
    // edit.
    const auto pin = pinIn(body, QStringLiteral("new_pin"));
    if (!pin) return pin.reply();
    const Person person = *who;
    // The role is the one thing an edit never changes.
    auto write = [&server, person, sets, values](std::optional<QString> hash,
                                                 std::optional<QString> key) -> HttpAnswer {
        Database& db = server.db();
        QStringList allSets = sets;
        QVariantList all = values;
        // hash and key come both or not at all: the two calls of write pass either a pair or two
        // empty values. Dereferencing key under the test of hash relies on this.
        if (hash) {
            allSets << QStringLiteral("pin_hash = ?") << QStringLiteral("pin_key = ?");
            all << *hash << *key;
        }
        // The changed fields and the end of the sessions belong together, so both happen inside
        // one transaction.
        db.transaction([&] {
            // A body that names no known field leaves the list empty, and an UPDATE with nothing
            // after SET is not valid SQL. Such an edit changes no column and still answers with
            // the record.
            if (!allSets.isEmpty()) {
                all << person.id;
                db.exec(QStringLiteral("UPDATE employees SET %1 WHERE id = ?")
                            .arg(allSets.join(QStringLiteral(", "))),
                        all);
            }
            // Read back after the update, so it sees the value this edit may just have written. A
            // person who was already turned off counts too, whatever field was edited.
            const bool off =
                db.scalar("SELECT active FROM employees WHERE id = ?", {person.id}).toInt() == 0;
            // A changed PIN, or a person who left, ends the sessions opened with the old one.
            if (hash || off) server.tokens().revokeSubject(QStringLiteral("staff"), person.id);
        });
        return HttpResponse::json(200, employeeById(db, person.id));
    };
    if (!*pin) return write(std::nullopt, std::nullopt);
    const QString given = **pin;
    // The person's own id is passed so that their present PIN does not count as taken: sending the
    // same PIN again is accepted.
    return checkPinFreeInShop(
        server, person.shop, given, person.id,
        [&server, person, given, write](bool free) -> HttpAnswer {
            if (!free) return pinTaken();
            return server.hashSecretThen(
                given, [&server, person, given, write](const QString& hash) -> HttpAnswer {
                    // A second look, because somebody else may have been given this PIN during the
                    // hashing. It has its own query to leave out the person being edited, whose
                    // row may already hold this very key.
                    if (server.db().one(
                            "SELECT id FROM employees WHERE shop_id = ? AND pin_key = ? AND id != ?",
                            {person.shop, pinKey(server, person.shop, given), person.id}))
                        return pinTaken();
                    return write(hash, pinKey(server, person.shop, given));
                });
        });
}

// Declared early because deleteEmployee removes a person's papers, while the code for papers
// stands further down.
QDir papersFolder(LocalServer& server);
QList<QString> paperFilesOf(Database& db, qint64 employee);

// Removes a person without history, and turns off one who has some. The answer is 200 either way,
// with "deleted" telling the screen which of the two happened.
HttpResponse deleteEmployee(LocalServer& server, const HttpRequest& r) {
    const auto who = personOf(server, r, true);
    if (!who) return who.reply();
    Database& db = server.db();
    bool deleted = false;
    // One sale is enough to keep the person, as the sale's row names them. LIMIT 1 stops the
    // search at the first.
    if (!db.one("SELECT id FROM sales WHERE employee_id = ? LIMIT 1", {who->id})) {
        // The names of the files are read before the rows are deleted, because afterwards nothing
        // in the database leads to them.
        const QList<QString> files = paperFilesOf(db, who->id);
        const QString photo =
            db.scalar("SELECT photo_url FROM employees WHERE id = ?", {who->id}).toString();
        try {
            // Rows that refer to the person go first and the person last, since a foreign key
            // would refuse the delete while such rows exist. A new table that refers to employees
            // needs its own line here, or people with rows in it can only be turned off.
            db.transaction([&] {
                server.tokens().revokeSubject(QStringLiteral("staff"), who->id);
                db.exec("DELETE FROM employee_documents WHERE employee_id = ?", {who->id});
                db.exec("DELETE FROM staff_reviews WHERE employee_id = ?", {who->id});
                db.exec("DELETE FROM weekly_hours WHERE employee_id = ?", {who->id});
                db.exec("DELETE FROM time_off WHERE employee_id = ?", {who->id});
                db.exec("DELETE FROM time_off_requests WHERE employee_id = ?", {who->id});
                db.exec("DELETE FROM employees WHERE id = ?", {who->id});
            });
            deleted = true;
            // Files cannot be rolled back, so they are removed only after the transaction has gone
            // through. If it fails, the rows remain and so do the files they name.
            for (const QString& file : files) QFile::remove(papersFolder(server).filePath(file));
            photo_store::drop(server, photo_store::nameOfPath(photo));
        } catch (const DbError&) {
            // Some other record of the shop still names the person (a payout, an expense):
            // their history stays, so they are turned off like a person with sales.
            deleted = false;
        }
    }
    // Reached by a person with sales and by one whose delete failed. The sessions are ended here
    // again, because the first case never entered the transaction above and the second did not
    // complete it.
    if (!deleted) {
        db.transaction([&] {
            db.exec("UPDATE employees SET active = 0 WHERE id = ?", {who->id});
            server.tokens().revokeSubject(QStringLiteral("staff"), who->id);
        });
    }
    return HttpResponse::json(200, QJsonObject{{"deleted", deleted}});
}

// The new picture is stored first, then the row is pointed at it, and the old file goes last. In
// this order photo_url does not name a removed file at any step, and a failure to store leaves the
// old photo in use.
HttpResponse uploadEmployeePhoto(LocalServer& server, const HttpRequest& r) {
    const auto who = personOf(server, r, true);
    if (!who) return who.reply();
    const QJsonValue image = r.jsonObject().value("image_base64");
    if (!image.isString())
        return refuse(ZAMO_TR_NOOP("The picture must be a PNG or a JPEG"),
                      QStringLiteral("image_base64"));
    const photo_store::Upload upload = photo_store::decodeUpload(image.toString());
    // A picture that is too large keeps its own status, 413. Any other status but 0 becomes a
    // refusal that points at the field.
    if (upload.status == 413) return HttpResponse::error(413, QString::fromUtf8(upload.refusal));
    if (upload.status != 0) return refuse(upload.refusal, QStringLiteral("image_base64"));
    const QString file = photo_store::store(server, upload.bytes, upload.extension);
    if (file.isEmpty())
        return HttpResponse::error(500,
                                   QStringLiteral(ZAMO_TR_NOOP("The picture could not be stored")));
    Database& db = server.db();
    // Has to be read before the update below, which overwrites the only record of the old file.
    const QString before =
        db.scalar("SELECT photo_url FROM employees WHERE id = ?", {who->id}).toString();
    db.exec("UPDATE employees SET photo_url = ? WHERE id = ?",
            {photo_store::pathOf(file), who->id});
    photo_store::drop(server, photo_store::nameOfPath(before));
    return HttpResponse::json(200, employeeById(db, who->id));
}

// ---- papers ----

const QStringList& paperKinds() {
    static const QStringList kinds{QStringLiteral("kebele_id"), QStringLiteral("fayda_id"),
                                   QStringLiteral("guarantor"), QStringLiteral("other")};
    return kinds;
}

// Papers live apart from the photos, which anybody with a link may fetch: a paper is read only
// through its owner's routes. Every file has a name of the server's.
QDir papersFolder(LocalServer& server) {
    // mkpath creates the folder when it is first needed and succeeds if it already exists, so no
    // separate setup step is required.
    QDir dir(server.options().dataDir);
    dir.mkpath(QStringLiteral("papers"));
    dir.cd(QStringLiteral("papers"));
    return dir;
}

// Matches the names storePaper makes: 32 lowercase hex digits and one of three extensions. It is
// tested before a name from the database becomes a path to read or remove, so one like "../x.pdf"
// is not followed.
bool givenPaperName(const QString& name) {
    static const QRegularExpression given(QStringLiteral("^[0-9a-f]{32}\\.(png|jpg|pdf)$"));
    return given.match(name).hasMatch();
}

// Returns the name to put in the row, or an empty string if the file could not be written in full.
QString storePaper(LocalServer& server, const QByteArray& bytes, const QString& extension) {
    // Two random 64-bit numbers, each padded to 16 hex digits: 255 would give "00000000000000ff".
    // Without the padding a small number would make the name too short for givenPaperName, and the
    // paper could not be read back.
    const QString name = QStringLiteral("%1%2.%3")
                             .arg(QRandomGenerator::system()->generate64(), 16, 16, QChar(u'0'))
                             .arg(QRandomGenerator::system()->generate64(), 16, 16, QChar(u'0'))
                             .arg(extension);
    // QSaveFile writes to a temporary file and puts it under its real name only on commit, so a
    // failed write leaves no half paper there.
    QSaveFile file(papersFolder(server).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {};
    return name;
}

// Needed by deleteEmployee, which has to know the files before it deletes the rows.
QList<QString> paperFilesOf(Database& db, qint64 employee) {
    QList<QString> files;
    for (const Row& row :
         db.all("SELECT file FROM employee_documents WHERE employee_id = ?", {employee}))
        files << row.value("file").toString();
    return files;
}

// The whole list in the order the papers were added. Adding and removing answer with it too, so
// the screen needs no second request. The file's name on disk is left out, and a paper is asked
// for by its id.
QJsonObject papersReply(Database& db, qint64 employee) {
    QJsonArray list;
    for (const Row& row : db.all("SELECT id, kind, number, note, mime, uploaded_at FROM "
                                 "employee_documents WHERE employee_id = ? ORDER BY id",
                                 {employee}))
        list.append(QJsonObject{{"id", row.value("id").toLongLong()},
                                {"kind", row.value("kind").toString()},
                                {"number", textOrNullOf(row.value("number"))},
                                {"note", textOrNullOf(row.value("note"))},
                                {"mime", row.value("mime").toString()},
                                {"uploaded_at", row.value("uploaded_at").toString()}});
    return QJsonObject{{"documents", list}};
}

HttpResponse listPapers(LocalServer& server, const HttpRequest& r) {
    const auto who = personOf(server, r, true);
    if (!who) return who.reply();
    return HttpResponse::json(200, papersReply(server.db(), who->id));
}

// A paper as checked by paperFileIn, with its extension and mime set from the bytes themselves.
struct PaperFile {
    QByteArray bytes;
    QString extension;
    QString mime;
};

// The kind of file is judged by its content, so nothing the sender says about the type is used.
// The size is tested twice: roughly on the text, to avoid decoding something huge, then exactly on
// the decoded bytes.
OrReply<PaperFile> paperFileIn(const QJsonObject& body) {
    const QJsonValue value = body.value("file_base64");
    const auto notAPaper = [] {
        return refuse(ZAMO_TR_NOOP("The paper must be a PDF, a PNG or a JPEG"),
                      QStringLiteral("file_base64"));
    };
    if (!value.isString()) return notAPaper();
    const QString base64 = value.toString();
    const auto tooLarge = [] {
        return HttpResponse::error(
            413, QStringLiteral(ZAMO_TR_NOOP("The file is too large (at most 10 MB)")));
    };
    // Four characters of base64 carry three bytes: a text this long cannot fit the cap.
    if (base64.size() / 4 * 3 > kMaxPaperBytes + 3) return tooLarge();
    // Decoding stops at the first character that is not base64, so a damaged text is refused
    // instead of giving a damaged file. Characters outside Latin-1 become "?" in toLatin1 and are
    // refused in the same way.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) return notAPaper();
    // The exact limit. The check on the text allows 3 bytes more because of padding: a file of
    // exactly 10485760 bytes has 13981016 characters, which the estimate counts as 10485762, and
    // it must still pass.
    if (decoded.decoded.size() > kMaxPaperBytes) return tooLarge();
    PaperFile file{decoded.decoded, {}, {}};
    // A PDF is known by its first five bytes alone, and its pages are not examined. Pictures are
    // held to more: they also have to decode.
    if (file.bytes.startsWith("%PDF-")) {
        file.extension = QStringLiteral("pdf");
        file.mime = QStringLiteral("application/pdf");
        return file;
    }
    file.extension = photo_store::extensionOf(file.bytes);
    if (file.extension.isEmpty() || !photo_store::decodesAsPicture(file.bytes, file.extension))
        return notAPaper();
    // Whatever is not a PNG is called a JPEG here. Another picture type would need its own mime
    // here and its extension in givenPaperName, or the stored file could not be read back.
    file.mime =
        file.extension == u"png" ? QStringLiteral("image/png") : QStringLiteral("image/jpeg");
    return file;
}

// The same three outcomes as phoneIn, for a field named by the caller: a refusal, nothing, or a
// text. Nothing is later stored as NULL.
OrReply<std::optional<QString>> optionalTextIn(const QJsonObject& body, const QString& key,
                                               int maxChars) {
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull()) return std::optional<QString>();
    const auto text = textIn(body, key, maxChars);
    if (!text) return text.reply();
    return text->isEmpty() ? std::optional<QString>() : std::optional<QString>(*text);
}

// All fields are checked before the file is written, so a refused request leaves nothing on disk.
// The row is inserted only after the file is stored, so it names a file that was fully written.
HttpResponse addPaper(LocalServer& server, const HttpRequest& r) {
    const auto who = personOf(server, r, true);
    if (!who) return who.reply();
    const QJsonObject body = r.jsonObject();
    const QString kind = body.value("kind").toString();
    if (!paperKinds().contains(kind))
        return refuse(ZAMO_TR_NOOP("Unknown kind of paper"), QStringLiteral("kind"));
    const auto number = optionalTextIn(body, QStringLiteral("number"), kMaxPaperNumberChars);
    if (!number) return number.reply();
    const auto note = optionalTextIn(body, QStringLiteral("note"), kMaxPaperNoteChars);
    if (!note) return note.reply();
    const auto file = paperFileIn(body);
    if (!file) return file.reply();
    const QString stored = storePaper(server, file->bytes, file->extension);
    if (stored.isEmpty())
        return HttpResponse::error(500,
                                   QStringLiteral(ZAMO_TR_NOOP("The file could not be stored")));
    server.db().insert(
        "INSERT INTO employee_documents (shop_id, employee_id, kind, number, note, mime, file, "
        "uploaded_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {who->shop, who->id, kind, *number ? QVariant(**number) : QVariant(),
         *note ? QVariant(**note) : QVariant(), file->mime, stored,
         QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
    return HttpResponse::json(200, papersReply(server.db(), who->id));
}

// A paper already matched to its person, and through the person to the owner's shop. The routes
// for one paper start from it.
struct Paper {
    Person person;
    qint64 id = 0;
    QString file;
    QString mime;
    QString kind;
};

// The way to a single paper for removing, reading and linking. It goes through personOf with the
// owner's rights required, so no other role gets further.
OrReply<Paper> paperOf(LocalServer& server, const HttpRequest& r) {
    const auto who = personOf(server, r, true);
    if (!who) return who.reply();
    const auto id = wholeIdOf(r.params.value(QStringLiteral("doc")));
    // The query asks for the person as well as the paper, so the id of somebody else's paper under
    // this person's path gives 404. A malformed id skips the query and gets the same answer.
    const auto row = id ? server.db().one(
                              "SELECT id, file, mime, kind FROM employee_documents WHERE id = ? "
                              "AND employee_id = ?",
                              {*id, who->id})
                        : std::nullopt;
    if (!row) return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("Paper not found")));
    return Paper{*who, *id, row->value("file").toString(), row->value("mime").toString(),
                 row->value("kind").toString()};
}

HttpResponse removePaper(LocalServer& server, const HttpRequest& r) {
    const auto paper = paperOf(server, r);
    if (!paper) return paper.reply();
    // The row goes first. Should removing the file fail, the paper is still gone from the list and
    // can no longer be asked for. The id alone is enough here, since paperOf has tied it to the
    // person.
    server.db().exec("DELETE FROM employee_documents WHERE id = ?", {paper->id});
    if (givenPaperName(paper->file)) QFile::remove(papersFolder(server).filePath(paper->file));
    return HttpResponse::json(200, papersReply(server.db(), paper->person.id));
}

// An unexpected name, an unreadable file and an empty one all give empty bytes, which both callers
// answer with 404.
QByteArray paperBytes(LocalServer& server, const Paper& paper) {
    if (!givenPaperName(paper.file)) return {};
    QFile file(papersFolder(server).filePath(paper.file));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

HttpResponse paperFile(LocalServer& server, const HttpRequest& r) {
    const auto paper = paperOf(server, r);
    if (!paper) return paper.reply();
    const QByteArray bytes = paperBytes(server, *paper);
    if (bytes.isEmpty()) return HttpResponse::notFound();
    HttpResponse response = HttpResponse::raw(200, bytes, paper->mime.toLatin1());
    // nosniff makes the browser keep to the stored mime instead of guessing another from the
    // content. no-store keeps identity papers out of the browser's cache and those on the way.
    response.withHeader("X-Content-Type-Options", "nosniff");
    response.withHeader("Cache-Control", "no-store");
    return response;
}

// A short-lived link the browser opens without the owner's token: the link is the key.
HttpResponse paperLink(LocalServer& server, const HttpRequest& r) {
    const auto paper = paperOf(server, r);
    if (!paper) return paper.reply();
    // The bytes are read here and handed to storeExportFile, so the link leads to what was stored
    // for it and not into the papers folder.
    const QByteArray bytes = paperBytes(server, *paper);
    if (bytes.isEmpty()) return HttpResponse::notFound();
    if (paper->mime != u"application/pdf")
        return HttpResponse::error(422,
                                   QStringLiteral(ZAMO_TR_NOOP("Only a PDF paper has a link")));
    // The name is built from the kind and the paper's id, for example "other-12.pdf".
    const QString url = storeExportFile(server, paper->person.shop,
                                        QStringLiteral("%1-%2.pdf").arg(paper->kind).arg(paper->id),
                                        QStringLiteral("pdf"), bytes);
    return HttpResponse::json(200, QJsonObject{{"url", url}});
}

// ---- feedback ----

HttpResponse listReviews(LocalServer& server, const HttpRequest& r) {
    const auto who = personOf(server, r, false);
    if (!who) return who.reply();
    QJsonArray list;
    for (const Row& row :
         server.db().all("SELECT stars, note, created_at FROM staff_reviews WHERE employee_id = ? "
                         "ORDER BY created_at DESC, id DESC LIMIT ?",
                         {who->id, kReviewsListed}))
        list.append(QJsonObject{{"stars", row.value("stars").toInt()},
                                {"note", textOrNullOf(row.value("note"))},
                                {"created_at", row.value("created_at").toString()}});
    return HttpResponse::json(200, list);
}

HttpResponse addReview(LocalServer& server, const HttpRequest& r) {
    const auto who = personOf(server, r, true);
    if (!who) return who.reply();
    const QJsonObject body = r.jsonObject();
    const QJsonValue stars = body.value("stars");
    // A value that is not a number becomes 0 and is refused along with the rest: 4 passes, 4.5
    // fails because its floor is 4, and 0 and 6 are out of range. The table's CHECK holds the same
    // range.
    const double n = stars.toDouble(0);
    if (!stars.isDouble() || n != std::floor(n) || n < 1 || n > 5)
        return refuse(ZAMO_TR_NOOP("Stars must be 1 to 5"), QStringLiteral("stars"));
    const auto note = optionalTextIn(body, QStringLiteral("note"), kMaxReviewNoteChars);
    if (!note) return note.reply();
    server.db().insert(
        "INSERT INTO staff_reviews (shop_id, employee_id, stars, note, created_at) "
        "VALUES (?, ?, ?, ?, ?)",
        {who->shop, who->id, int(n), *note ? QVariant(**note) : QVariant(), nowIso()});
    return HttpResponse::json(200, QJsonObject{{"ok", true}});
}

}  // namespace

// Brings the database to the shape the handlers above need. The tables employees and shops have to
// exist first, as the new tables refer to them.
void staffSchema(Database& db) {
    // The staff app's step may have added the switch, the commission and the feedback already.
    const auto hasColumn = [&db](const char* column) {
        // SQLite has no IF NOT EXISTS for adding a column, and adding one twice is an error, so
        // the table's own column list is asked first.
        return db
            .one("SELECT name FROM pragma_table_info('employees') WHERE name = ?",
                 {QString::fromLatin1(column)})
            .has_value();
    };
    if (!hasColumn("commission_pct"))
        db.exec("ALTER TABLE employees ADD COLUMN commission_pct INTEGER NOT NULL DEFAULT 0");
    // The default fills the rows that exist already: people added before this column get the staff
    // app switched on, and a commission of 0 from the column above.
    if (!hasColumn("staff_app"))
        db.exec("ALTER TABLE employees ADD COLUMN staff_app INTEGER NOT NULL DEFAULT 1");
    // file: the name the server gave it in the data folder's papers/ folder.
    db.exec(R"(CREATE TABLE employee_documents (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        employee_id INTEGER NOT NULL REFERENCES employees (id),
        kind TEXT NOT NULL CHECK (kind IN ('kebele_id', 'fayda_id', 'guarantor', 'other')),
        number TEXT,
        note TEXT,
        mime TEXT NOT NULL,
        file TEXT NOT NULL,
        uploaded_at TEXT NOT NULL))");
    // Papers are looked up by person, both for the list and when the person is deleted.
    db.exec("CREATE INDEX employee_documents_person ON employee_documents (employee_id)");
    // The owner's feedback, which the person reads in their own app (GET /me/reviews).
    db.exec(R"(CREATE TABLE IF NOT EXISTS staff_reviews (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        employee_id INTEGER NOT NULL REFERENCES employees (id),
        stars INTEGER NOT NULL CHECK (stars BETWEEN 1 AND 5),
        note TEXT,
        created_at TEXT NOT NULL))");
    db.exec("CREATE INDEX IF NOT EXISTS staff_reviews_employee ON staff_reviews (employee_id)");
}

// Gives the demo shop faces and papers. The demo shop and its people have to be in the database
// before this runs, because the rows are found by name.
void seedStaffDemo(LocalServer& server) {
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    const auto idOf = [&](const char* name) {
        return db
            .scalar("SELECT id FROM employees WHERE shop_id = ? AND name = ?",
                    {shop, QString::fromUtf8(name)})
            .toLongLong();
    };
    // Two faces drawn by the server: a round head on a tinted ground.
    const auto face = [](quint32 ground, quint32 skin) {
        // Colours a square of 96 pixels point by point. The head is a circle of radius 22 around
        // (48, 40), the shoulders the top of a circle of radius 46 around (48, 110), which begins
        // below y = 64. The point (48, 40) has distance 0 and is skin. The corner (0, 0) has 2304
        // + 1600 = 3904, more than 22 * 22 = 484, lies outside the lower circle too, and is
        // ground.
        return photo_store::rgbPng(96, [ground, skin](int x, int y) {
            const int dx = x - 48, dy = y - 40, bx = x - 48, by = y - 110;
            if (dx * dx + dy * dy < 22 * 22) return skin;
            if (bx * bx + by * by < 46 * 46) return skin;
            return ground;
        });
    };
    const struct {
        const char* name;
        QByteArray picture;
    } faces[] = {{"Selam Tesfaye", face(0x2f6fde, 0x8d5524)},
                 {"Yonas Bekele", face(0x138a5e, 0x6b3e1f)}};
    for (const auto& f : faces) {
        const QString file = photo_store::store(server, f.picture, QStringLiteral("png"));
        // A face that could not be stored is skipped and the person keeps no photo, so the seeding
        // goes on.
        if (!file.isEmpty())
            db.exec("UPDATE employees SET photo_url = ? WHERE id = ?",
                    {photo_store::pathOf(file), idOf(f.name)});
    }

    const qint64 yonas = idOf("Yonas Bekele");
    const QByteArray card = photo_store::rgbPng(
        120, [](int x, int y) { return (y / 12 + x / 40) % 2 ? 0xe3f4ecu : 0x2f6fdeu; });
    // The smallest PDF a viewer opens: one empty page.
    const QByteArray pdf(
        "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
        "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
        "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj\n"
        "trailer<</Root 1 0 R>>\n%%EOF\n");
    // One paper of each kind, so the demo shows both pictures and PDFs. A nullptr becomes NULL in
    // the row, like a field the owner left out.
    const struct {
        const char* kind;
        const char* number;
        const char* note;
        bool isPdf;
    } papers[] = {{"kebele_id", "AA-0412-7781", "front side", false},
                  {"fayda_id", "FN 3021 8890 1145", nullptr, false},
                  {"guarantor", nullptr, "Alemayehu Bekele, 0911 45 67 89", true},
                  {"other", nullptr, "Health certificate", true}};
    for (const auto& p : papers) {
        // Stored through the same function as an uploaded paper, so the name has the form
        // givenPaperName expects and the demo papers open through the normal routes.
        const QString file = storePaper(server, p.isPdf ? pdf : card,
                                        p.isPdf ? QStringLiteral("pdf") : QStringLiteral("png"));
        if (file.isEmpty()) continue;
        db.insert(
            "INSERT INTO employee_documents (shop_id, employee_id, kind, number, note, mime, "
            "file, uploaded_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {shop, yonas, QString::fromUtf8(p.kind),
             p.number ? QVariant(QString::fromUtf8(p.number)) : QVariant(),
             p.note ? QVariant(QString::fromUtf8(p.note)) : QVariant(),
             p.isPdf ? QStringLiteral("application/pdf") : QStringLiteral("image/png"), file,
             QDateTime::currentDateTimeUtc().addDays(-20).toString(Qt::ISODate)});
    }
}

// Ties the paths to the handlers above. The names in braces matter: personOf reads "id" and
// paperOf reads "doc" from the path's parameters.
void registerStaffRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // Turns a handler that takes the server into one that takes just the request. The declared
    // HttpAnswer lets handlers that answer at once with an HttpResponse share this form with those
    // that answer after a hash. The server is held by reference and must outlive its routes.
    auto route = [&server](auto handler) {
        return [&server, handler](const HttpRequest& request) -> HttpAnswer {
            return handler(server, request);
        };
    };
    r.get("/employees", route(listEmployees));
    r.post("/employees", route(addEmployee));
    r.patch("/employees/{id}", route(updateEmployee));
    r.del("/employees/{id}", route(deleteEmployee));
    r.post("/employees/{id}/photo", route(uploadEmployeePhoto));
    r.get("/employees/{id}/documents", route(listPapers));
    r.post("/employees/{id}/documents", route(addPaper));
    r.del("/employees/{id}/documents/{doc}", route(removePaper));
    r.get("/employees/{id}/documents/{doc}/file", route(paperFile));
    r.post("/employees/{id}/documents/{doc}/link", route(paperLink));
    r.get("/employees/{id}/reviews", route(listReviews));
    r.post("/employees/{id}/reviews", route(addReview));
}

}  // namespace zamo::local
