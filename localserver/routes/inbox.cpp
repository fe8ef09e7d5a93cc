// The decisions on the payments inbox: assign, not a sale and back, the owner's answer on an
// undeclared receiving account, the "always" rules, and pairing the shop phone.
#include "routes/inbox.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <chrono>

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "routes/bounds.h"
#include "routes/refusals.h"
#include "routes/routes.h"
#include "routes/shell.h"
#include "routes/till.h"
#include "server/demo_data.h"
#include "server/guess_limits.h"
#include "server/local_server.h"

namespace zamo::local {
namespace {

using http::HttpAnswer;
using http::HttpRequest;
using http::HttpResponse;

// Measured after trimming. The refusal text in notSale names 500 too, so the two must change
// together.
constexpr int kMaxNoteLength = 500;
constexpr int kMaxPayerLength = 200;
// In seconds, 600 in all. newPairingCode uses it for the stored expiry and for both expiry fields
// of its answer.
constexpr qint64 kPairingLifetimeSecs = 10 * 60;
// Wrong pairing codes from one address, and for one shop when the claim names it: six digits
// are a million guesses, far more than twenty in ten minutes. Counted per address, so nobody
// locks the claims of every shop.
constexpr GuessRule kWrongPairingRule{20, std::chrono::minutes(10), std::chrono::minutes(10)};

// These must stay within the CHECK on set_aside.kind: a reason added only here would pass notSale
// and then fail at the insert. The table also allows "account", which is left out here because
// only the answer on an account sets it, not a caller's choice.
const char* const kReasons[] = {"personal", "transfer", "loan", "refund", "other"};

// UTC to the whole second in one fixed format, so comparing these texts as text also puts them in
// time order. notSales sorts on that.
QString nowIso() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// One answer for a malformed id, an unknown one and another shop's payment, so a caller cannot
// tell from it that an id exists elsewhere.
HttpResponse notInInbox() {
    return HttpResponse::error(404,
                               QStringLiteral(ZAMO_TR_NOOP("This payment is not in the inbox")));
}

// Gives either the object or a ready refusal. Callers test it and return reply() before they read
// any field.
OrReply<QJsonObject> objectBody(const HttpRequest& r) {
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), {QStringLiteral("body")});
    return r.jsonObject();
}

// The {id} of the path: a payment's id is a whole number above 0, anything else names none.
std::optional<qint64> paymentIdIn(const HttpRequest& r) {
    bool ok = false;
    const qint64 id = r.params.value(QStringLiteral("id")).toLongLong(&ok);
    // "abc" and a missing id fail the conversion, while "0" and "-3" convert and are stopped by
    // the second test.
    if (!ok || id <= 0) return std::nullopt;
    return id;
}

// The shop is part of the lookup, so a payment of another shop comes back as empty, the same as
// one that does not exist.
std::optional<Row> paymentOf(Database& db, qint64 shop, qint64 id) {
    return db.one("SELECT * FROM payments WHERE id = ? AND shop_id = ?", {id, shop});
}

// Asks server.auth, where the other inbox decisions ask requireOwner. The sale itself, with its
// checks and its answer, is left to recordInboxSale.
HttpResponse assign(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.auth(r));
    if (!shop) return shop.reply();
    const auto id = paymentIdIn(r);
    if (!id) return notInInbox();
    return recordInboxSale(r, server.db(), *shop, *id);
}

// The owner's answer settles two things at once: the payments already held for the account, and
// what happens to later ones, through a row in payment_accounts or in ignored_accounts.
HttpResponse answerAccount(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const auto body = objectBody(r);
    if (!body) return body.reply();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4}$"));
    // A value that is not a string reads as empty text and is refused below. The digits stay text
    // throughout, so "0042" keeps its zeros.
    const QString last4 = body->value("last4").toString();
    if (!digits.match(last4).hasMatch())
        return refuse(ZAMO_TR_NOOP("The account is its last four digits"), bodyAt("last4"));
    // Checked by type, because toBool() would turn a missing or misspelt answer into false and
    // disown the account.
    if (!body->value("mine").isBool())
        return refuse(ZAMO_TR_NOOP("Must be true or false"), bodyAt("mine"));
    const bool mine = body->value("mine").toBool();
    Database& db = server.db();
    qint64 moved = 0;
    // The account's row and the change to its held payments belong together: if only one were
    // kept, the payments would no longer agree with the owner's answer.
    db.transaction([&] {
        const QList<Row> held = db.all(
            "SELECT id FROM payments WHERE shop_id = ? AND status = 'held' AND provider = 'cbe' "
            "AND account_last4 = ? ORDER BY id",
            {*shop, last4});
        // Counted from the rows read before either branch changes a status. With three held
        // payments the answer is {"released": 3} or {"ignored": 3}, and 0 is a normal result when
        // none is held.
        moved = held.size();
        if (mine) {
            // The new account takes the name of the shop's owner as its holder, since the request
            // carries only the digits.
            const QVariant holder = db.scalar(
                "SELECT owners.name FROM shops JOIN owners ON owners.id = shops.owner_id "
                "WHERE shops.id = ?",
                {*shop});
            db.insert(
                "INSERT INTO payment_accounts (shop_id, provider, holder_name, last4, created_at) "
                "VALUES (?, 'cbe', ?, ?, ?)",
                {*shop, holder.toString(), last4, nowIso()});
            // The same conditions as the read above, so the payments released are the ones counted
            // in moved.
            db.exec(
                "UPDATE payments SET status = 'waiting' WHERE shop_id = ? AND status = 'held' "
                "AND provider = 'cbe' AND account_last4 = ?",
                {*shop, last4});
            // Takes back an earlier "not mine". If the row stayed, setAsideRuleFor would go on
            // answering "ignored" for this account. Payments already set aside under it keep that
            // state.
            db.exec("DELETE FROM ignored_accounts WHERE shop_id = ? AND last4 = ?", {*shop, last4});
            // Leaves only the lambda. The handler goes on to build its answer from moved.
            return;
        }
        // The key is shop and last4, so giving the same answer twice keeps the first row and its
        // time instead of failing.
        db.exec(
            "INSERT OR IGNORE INTO ignored_accounts (shop_id, last4, created_at) VALUES (?, ?, ?)",
            {*shop, last4, nowIso()});
        for (const Row& p : held)
            setPaymentAside(db, *shop, p.value("id").toLongLong(),
                            {QStringLiteral("ignored"), QStringLiteral("account")});
    });
    return HttpResponse::json(
        200, mine ? QJsonObject{{"released", moved}} : QJsonObject{{"ignored", moved}});
}

// Checks the whole body before it touches the payment, so a refused request changes nothing.
HttpResponse notSale(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const auto id = paymentIdIn(r);
    if (!id) return notInInbox();
    const auto body = objectBody(r);
    if (!body) return body.reply();
    const QString kind = body->value("kind").toString();
    // An exact match: "Loan" is refused, and so is a missing kind, which reads as empty text.
    if (std::none_of(std::begin(kReasons), std::end(kReasons),
                     [&kind](const char* k) { return kind == QLatin1String(k); }))
        return refuse(ZAMO_TR_NOOP("The reason is personal, transfer, loan, refund or other"),
                      bodyAt("kind"));
    // A missing note and a null one both mean no note. Another type is refused, as toString()
    // would silently drop it.
    const QJsonValue noteValue = body->value("note");
    if (!noteValue.isUndefined() && !noteValue.isNull() && !noteValue.isString())
        return refuse(ZAMO_TR_NOOP("Must be a text"), bodyAt("note"));
    // A note of spaces only becomes empty here, and setPaymentAside then stores it as NULL.
    const QString note = noteValue.toString().trimmed();
    if (note.size() > kMaxNoteLength)
        return refuse(ZAMO_TR_NOOP("The note may have at most 500 characters"), bodyAt("note"));
    // May be left out, which means no rule. Unlike the note, an explicit null is refused.
    const QJsonValue always = body->value("always");
    if (!always.isUndefined() && !always.isBool())
        return refuse(ZAMO_TR_NOOP("Must be true or false"), bodyAt("always"));

    Database& db = server.db();
    const auto payment = paymentOf(db, *shop, *id);
    if (!payment) return notInInbox();
    // Only a waiting payment can be set aside here. One that is held, or was set aside before,
    // gets the 409, which also keeps a second request from replacing the kind and note of the
    // first.
    if (payment->value("status").toString() != u"waiting")
        return HttpResponse::error(
            409,
            QStringLiteral(ZAMO_TR_NOOP(
                "This payment is no longer in the inbox. Someone else may have assigned it.")));
    // The payment and the payer's rule are written together or not at all.
    db.transaction([&] {
        setPaymentAside(db, *shop, *id, {QStringLiteral("dismissed"), kind}, note);
        if (always.toBool()) {
            // One rule per payer and shop, and the first one wins: if a payer already has a "loan"
            // rule, setting this payment aside as "refund" leaves the rule at "loan". Other
            // payments of that payer already in the inbox are not touched.
            db.exec(
                "INSERT OR IGNORE INTO not_sale_rules (shop_id, payer_name, kind, created_at) "
                "VALUES (?, ?, ?, ?)",
                {*shop, payment->value("payer_name").toString(), kind, nowIso()});
        }
    });
    return HttpResponse::json(200, QJsonObject{{"id", *id}, {"status", "dismissed"}});
}

// Two lists for one screen: the payers with a standing rule, oldest rule first, and the payments
// set aside, latest first. Payments set aside within the same second are ordered by the higher id.
HttpResponse notSales(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    Database& db = server.db();
    QJsonArray always;
    for (const Row& rule :
         db.all("SELECT payer_name FROM not_sale_rules WHERE shop_id = ? ORDER BY id", {*shop}))
        always.append(rule.value("payer_name").toString());
    QJsonArray payments;
    for (const Row& row : db.all(
             "SELECT payments.id, amount_santim, payer_name, received_at, set_aside.note, "
             "set_aside.status FROM set_aside JOIN payments ON payments.id = set_aside.payment_id "
             "WHERE set_aside.shop_id = ? ORDER BY set_aside.at DESC, payments.id DESC",
             {*shop})) {
        // NULL goes out as JSON null, so "no note" stays distinct from a text. The status field
        // tells which entries restore accepts: "dismissed" ones, not "ignored" ones.
        const QVariant note = row.value("note");
        payments.append(QJsonObject{{"id", row.value("id").toLongLong()},
                                    {"amount_santim", row.value("amount_santim").toLongLong()},
                                    {"payer_name", row.value("payer_name").toString()},
                                    {"received_at", row.value("received_at").toString()},
                                    {"note", note.isNull() ? QJsonValue() : note.toString()},
                                    {"status", row.value("status").toString()}});
    }
    return HttpResponse::json(200, QJsonObject{{"always", always}, {"payments", payments}});
}

// Undoes notSale for one payment. A rule made with "always" stays in force, so the payer's later
// payments are still set aside until forgetAlways removes it.
HttpResponse restore(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const auto id = paymentIdIn(r);
    if (!id) return notInInbox();
    Database& db = server.db();
    // Reads set_aside and not payments: a payment that was never set aside has no row here and
    // gets the 404.
    const auto row =
        db.one("SELECT status FROM set_aside WHERE payment_id = ? AND shop_id = ?", {*id, *shop});
    if (!row) return notInInbox();
    // A payment of an account the owner disowned goes back through the account's question.
    if (row->value("status").toString() != u"dismissed")
        return HttpResponse::error(
            409,
            QStringLiteral(ZAMO_TR_NOOP("Only a payment set aside as not a sale can come back")));
    // Both writes or neither, otherwise a payment could be waiting in the inbox and still be
    // listed as not a sale.
    db.transaction([&] {
        // The payment id alone is enough here, because the lookup above has already tied this row
        // to the shop.
        db.exec("DELETE FROM set_aside WHERE payment_id = ?", {*id});
        db.exec("UPDATE payments SET status = 'waiting' WHERE id = ?", {*id});
    });
    return HttpResponse::json(200, QJsonObject{{"id", *id}, {"status", "waiting"}});
}

// Stops the rule for later payments only. Those it has already set aside stay so until each is
// restored.
HttpResponse forgetAlways(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const auto body = objectBody(r);
    if (!body) return body.reply();
    // Compared as sent, without trimming, so it has to be the name exactly as notSales lists it.
    const QString payer = body->value("payer").toString();
    if (!body->value("payer").isString() || payer.isEmpty() || payer.size() > kMaxPayerLength)
        return refuse(ZAMO_TR_NOOP("Field required"), bodyAt("payer"));
    const qint64 gone =
        server.db()
            .exec("DELETE FROM not_sale_rules WHERE shop_id = ? AND payer_name = ?", {*shop, payer})
            .numRowsAffected();
    // The pair of shop and payer is unique, so the delete removes one row or none, and none means
    // there was no such rule.
    if (gone == 0)
        return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("There is no such rule")));
    return HttpResponse::json(200, QJsonObject{{"forgotten", payer}});
}

QString sixDigits() {
    // The bound is exclusive, giving 0 to 999999, and the padding keeps the length at six: 42
    // becomes "000042". system() draws on the operating system's random source, not on a seeded
    // sequence that could be predicted.
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10,
                                    QLatin1Char('0'));
}

// A new code for the shop phone; the codes asked for before it no longer pair. The code is
// shown to the owner once and stored only as its hashes: the salted slow one that proves it,
// and the keyed one by which a claim finds it.
HttpAnswer newPairingCode(LocalServer& server, const HttpRequest& r) {
    // Kept as its own value because the owner's id is needed below, besides the shop.
    const auto who = server.requireOwner(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    // Two shops' open codes never coincide, so a claim finds one shop only.
    QString code = sixDigits();
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Looks across every shop, since a claim may name none. Used and expired codes do not
        // count as taken: claimPairingCode applies the same two conditions and would not find them
        // either.
        if (!server.db().one("SELECT id FROM pairing_codes WHERE code_key = ? AND used_at IS NULL "
                             "AND expires_at > ?",
                             {server.keyedHash(QStringLiteral("pairing"), code), server.now()}))
            break;
        code = sixDigits();
    }
    // The answer is built in the callback, once the hash is ready. It holds copies of the shop,
    // the owner and the code, so it does not depend on this function's locals. The server is held
    // by reference and has to outlive it.
    return server.hashSecretThen(
        code, [&server, shop = *shop, owner = who->subjectId, code](const QString& hash) {
            Database& db = server.db();
            // Read once, so the stored expiry and the answered one agree: at 1000 the row gets
            // expires_at 1600, and the answer says 600 seconds and the same moment as UTC text.
            const qint64 now = server.now();
            db.transaction([&] {
                // Has to come before the insert, or it would delete the new code as well. Used
                // codes stay in the table.
                db.exec("DELETE FROM pairing_codes WHERE shop_id = ? AND used_at IS NULL", {shop});
                db.insert(
                    "INSERT INTO pairing_codes (shop_id, code_hash, code_key, owner_id, "
                    "created_at, expires_at) VALUES (?, ?, ?, ?, ?, ?)",
                    {shop, hash, server.keyedHash(QStringLiteral("pairing"), code), owner, now,
                     now + kPairingLifetimeSecs});
            });
            return HttpAnswer(HttpResponse::json(
                200, QJsonObject{{"code", code},
                                 {"expires_in", kPairingLifetimeSecs},
                                 {"expires_at",
                                  QDateTime::fromSecsSinceEpoch(now + kPairingLifetimeSecs, Qt::UTC)
                                      .toString(Qt::ISODate)}}));
        });
}

// The same words for a code that is unknown, expired, used, of another shop than the one named, or
// lost to a parallel claim, so the answer does not tell which it was.
HttpResponse wrongPairingCode() {
    return HttpResponse::error(
        422, QStringLiteral(ZAMO_TR_NOOP("This code is not valid. Ask for a new code.")));
}

HttpResponse pairingLocked() {
    return HttpResponse::error(
        429, QStringLiteral(ZAMO_TR_NOOP("Too many wrong codes. Try again in a few minutes.")));
}

// The shop phone's side: a code typed on it pairs it with the code's shop, once, within its
// ten minutes. The code is found by its keyed hash, so a claim costs one lookup and at most one
// key derivation, on a worker thread, whatever the number of open codes.
HttpAnswer claimPairingCode(LocalServer& server, const HttpRequest& r) {
    // No sign-in is asked for on this route: the code itself is the proof.
    const auto body = objectBody(r);
    if (!body) return body.reply();
    const QJsonValue named = body->value("shop_id");
    if (!named.isUndefined() && !named.isNull() && !wholeNumberOf(named))
        return refuse(ZAMO_TR_NOOP("Field required"), bodyAt("shop_id"));
    // 0: the claim names no shop.
    const qint64 namedShop =
        named.isUndefined() || named.isNull() ? 0 : wholeNumberOf(named).value_or(0);
    GuessLimits& limits = server.guessLimits();
    // The tries this claim has taken. They are handed to the callback, which gives them back only
    // if the pairing succeeds.
    QList<GuessTry> taken;
    // Taken before the code is looked up, so claims whose check is still running count towards the
    // limit too.
    const GuessTry fromAddress =
        limits.reserve(QStringLiteral("pairing:") + r.remoteAddress.toString(), kWrongPairingRule);
    if (!fromAddress.granted()) return pairingLocked();
    taken.append(fromAddress);
    // A second count under the shop's own key, so wrong codes aimed at one shop add up even when
    // they come from different addresses.
    if (namedShop != 0) {
        const GuessTry forShop =
            limits.reserve(QStringLiteral("pairing-shop:%1").arg(namedShop), kWrongPairingRule);
        if (!forShop.granted()) return pairingLocked();
        taken.append(forShop);
    }
    // Spaces are dropped, so "123 456" finds the code 123456.
    const QString code = body->value("code").toString().remove(QLatin1Char(' '));
    // namedShop is bound twice: 0 makes the first half true and lets a code of any shop match,
    // while 7 admits only codes of shop 7. The expiry is strict: a code with expires_at 1600 still
    // pairs at 1599 and no longer at 1600.
    const auto row = server.db().one(
        "SELECT pairing_codes.id, pairing_codes.shop_id, code_hash, shops.name FROM "
        "pairing_codes JOIN shops ON shops.id = pairing_codes.shop_id "
        "WHERE code_key = ? AND used_at IS NULL AND expires_at > ? "
        "AND (? = 0 OR pairing_codes.shop_id = ?) ORDER BY pairing_codes.id LIMIT 1",
        {server.keyedHash(QStringLiteral("pairing"), code), server.now(), namedShop, namedShop});
    if (!row) return wrongPairingCode();
    // The keyed hash only found the row; the salted hash decides. The row and the tries are copied
    // into the callback, which does not read the request again.
    return server.verifySecretThen(
        code, row->value("code_hash").toString(),
        [&server, row = *row, taken](bool right) -> HttpAnswer {
            if (!right) return wrongPairingCode();
            // Another claim may have used the code while it was checked.
            const bool claimed = server.db()
                                     .exec(
                                         "UPDATE pairing_codes SET used_at = ? WHERE id = ? "
                                         "AND used_at IS NULL",
                                         {server.now(), row.value("id")})
                                     .numRowsAffected() > 0;
            // No row changed means another claim was first, or newPairingCode deleted this code in
            // the meantime. Only the claim that changed the row may answer with the shop.
            if (!claimed) return wrongPairingCode();
            // Reached on success only. Each refusal above returns earlier, so its tries stay
            // counted.
            for (const GuessTry& t : taken) server.guessLimits().release(t);
            return HttpResponse::json(200,
                                      QJsonObject{{"shop_id", row.value("shop_id").toLongLong()},
                                                  {"name", row.value("name").toString()}});
        });
}

}  // namespace

// Says how an arriving payment is to be set aside, or nothing if no rule applies. The account is
// asked before the payer: when both match, the result is "ignored", which restore refuses, and not
// "dismissed", which it accepts.
std::optional<SetAsideRule> setAsideRuleFor(Database& db, qint64 shop, const QString& provider,
                                            const QString& payer,
                                            const std::optional<QString>& account) {
    // ignored_accounts stores no provider, so the test for "cbe" keeps the same four digits at
    // another provider from matching. A payment without an account skips this step.
    if (provider == u"cbe" && account &&
        db.one("SELECT last4 FROM ignored_accounts WHERE shop_id = ? AND last4 = ?",
               {shop, *account}))
        return SetAsideRule{QStringLiteral("ignored"), QStringLiteral("account")};
    // The name has to equal the stored one. The rule's own kind is passed on, so the payment is
    // filed under the reason the owner gave when making the rule.
    if (const auto rule = db.one(
            "SELECT kind FROM not_sale_rules WHERE shop_id = ? AND payer_name = ?", {shop, payer}))
        return SetAsideRule{QStringLiteral("dismissed"), rule->value("kind").toString()};
    return std::nullopt;
}

// Makes two writes and opens no transaction, so a caller that needs them to stand together wraps
// the call, as notSale and answerAccount do. It does not check that the payment belongs to the
// shop; the caller must have done so.
void setPaymentAside(Database& db, qint64 shop, qint64 paymentId, const SetAsideRule& rule,
                     const QString& note) {
    // The payment gets "not_sale" whichever rule applies. Whether it was dismissed or ignored is
    // recorded only in set_aside.
    db.exec("UPDATE payments SET status = 'not_sale' WHERE id = ?", {paymentId});
    // One row per payment: setting it aside again replaces the kind, note, status and time of the
    // earlier row.
    db.exec(
        "INSERT OR REPLACE INTO set_aside (payment_id, shop_id, kind, note, status, at) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {paymentId, shop, rule.kind, note.isEmpty() ? QVariant() : QVariant(note), rule.status,
         nowIso()});
}

// Needs the shops and payments tables that its foreign keys name. The tables are created without
// IF NOT EXISTS, so a second run on the same database fails.
void inboxSchema(Database& db) {
    // A payment out of the inbox and never income: set aside by the owner ("dismissed", which
    // can come back), or sent to an account the owner said is not the shop's ("ignored").
    db.exec(R"(CREATE TABLE set_aside (
        payment_id INTEGER PRIMARY KEY REFERENCES payments (id),
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        kind TEXT NOT NULL
            CHECK (kind IN ('personal', 'transfer', 'loan', 'refund', 'other', 'account')),
        note TEXT,
        status TEXT NOT NULL CHECK (status IN ('dismissed', 'ignored')),
        at TEXT NOT NULL))");
    // Serves the list in notSales, which filters by shop and sorts by this time.
    db.exec("CREATE INDEX set_aside_shop ON set_aside (shop_id, at)");

    // "Always not a sale" for a payer: their later payments are set aside as they arrive.
    db.exec(R"(CREATE TABLE not_sale_rules (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        payer_name TEXT NOT NULL,
        kind TEXT NOT NULL,
        created_at TEXT NOT NULL,
        UNIQUE (shop_id, payer_name)))");

    // CBE accounts the owner said are not the shop's; their payments never reach the inbox.
    db.exec(R"(CREATE TABLE ignored_accounts (
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        last4 TEXT NOT NULL,
        created_at TEXT NOT NULL,
        PRIMARY KEY (shop_id, last4)))");

    // One-time codes that pair a shop phone: kept as salted hashes, good for ten minutes and
    // one use; times in seconds since the epoch.
    db.exec(R"(CREATE TABLE pairing_codes (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        code_hash TEXT NOT NULL,
        owner_id INTEGER NOT NULL,
        created_at INTEGER NOT NULL,
        expires_at INTEGER NOT NULL,
        used_at INTEGER))");
}

// A payment held back for a CBE account the owner has not declared, and one set aside as a
// refund, so the question card and the not-a-sale list have something to show.
void seedInboxDemo(LocalServer& server) {
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    QString error;
    // The id is not needed here, only whether it worked. A failure is thrown, so the demo does not
    // carry on with half its data.
    if (!addIncomingPayment(
            db, {shop, "cbe", 45000, "Bereket Alemu", QString("FT24DEMO0301"), QString("5521")},
            &error))
        throw DbError(error.toStdString());
    const auto refund = addIncomingPayment(
        db, {shop, "telebirr", 80000, "Ethio Supplies", QString("DEMO1TB301"), {}}, &error);
    if (!refund) throw DbError(error.toStdString());
    // Set aside directly and not through the notSale route, with the same status and kind that
    // route would write, so the owner can restore it in the demo.
    setPaymentAside(db, shop, *refund, {QStringLiteral("dismissed"), QStringLiteral("refund")},
                    QStringLiteral("Returned towels"));
}

void registerInboxRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // Turns a plain handler function into what the router takes. The lambdas keep the server by
    // reference, so it has to outlive the router's use of them.
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) { return handler(server, request); };
    };
    r.post("/inbox/{id}/assign", route(assign));
    r.post("/inbox/{id}/not-sale", route(notSale));
    r.post("/inbox/{id}/restore", route(restore));
    r.get("/inbox/not-sales", route(notSales));
    // Has the same number of segments as the {id} routes above, but no other route ends in
    // "forget", so the two cannot be confused.
    r.post("/inbox/always/forget", route(forgetAlways));
    r.post("/accounts/unknown", route(answerAccount));
    // The two pairing handlers return HttpAnswer, since they finish in a callback, and so do not
    // fit the function type that route accepts.
    r.post("/devices/pairing",
           [&server](const HttpRequest& request) { return newPairingCode(server, request); });
    r.post("/devices/pairing/claim",
           [&server](const HttpRequest& request) { return claimPairingCode(server, request); });
}

}  // namespace zamo::local
