// A business coming into being: the places a shop can be in, the ready-made item lists, the
// owner's sign-up or a further business, an earlier business brought back, and the first
// accounts and staff the wizard adds.
#include "routes/signup.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <cstdio>
#include <memory>

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/rules/password_rule.h"
#include "routes/bounds.h"
#include "routes/item_photos.h"
#include "routes/places.h"
#include "routes/refusals.h"
#include "routes/routes.h"
#include "routes/seller.h"
#include "routes/shell.h"
#include "server/guarded_secret.h"
#include "server/kept_replies.h"
#include "server/local_server.h"
#include "server/staff_pins.h"

namespace zamo::local {
namespace {

using http::HttpAnswer;
using http::HttpRequest;
using http::HttpResponse;

// Counted in QString units (UTF-16), not bytes, so an Amharic name gets the same room as an
// English one. The limit covers shop names, owner names, item names and item categories.
constexpr int kMaxNameLength = 120;
// Compared with the array's size before the item loop starts, so an oversized list is refused
// without looking at a single entry.
constexpr int kMaxServices = 2000;
// The one phone the demo keeps an earlier business for.
constexpr auto kDemoReturningPhone = "0922334455";

// Text in UTC to the whole second. Rows written within one second get equal values, so these
// columns cannot settle which came first; the queries here order by id instead.
QString nowIso() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// Shared by two moments of ownerSignup: a wrong password for a known phone, and a phone that
// gained an account while the new password was being hashed. The same text suits both, since the
// way on is the account's password.
HttpResponse phoneTaken() {
    // clang-format off
    return HttpResponse::error(409, QStringLiteral(ZAMO_TR_NOOP("This phone already has My Zamo. Use its password to add this business, or log in.")));
    // clang-format on
}

// The pointers refer to string literals, so copying an entry copies no text and nothing has to be
// freed. Prices are santim: 15000 is 150 birr. The two category pointers are set together or are
// both null.
struct ReadyItem {
    const char* nameEn;
    const char* nameAm;
    qint64 priceSantim;
    const char* categoryEn;  // nullptr: none
    const char* categoryAm;
    bool selected;
};

// The vertical becomes the key of this list in the catalog reply.
struct ReadyList {
    const char* vertical;
    QList<ReadyItem> items;
};

// The platform's suggested lists; a type without one (real estate, a car dealer) starts empty.
const QList<ReadyList>& readyLists() {
    // Built on the first call and shared afterwards, so callers hold a reference into it and must
    // not expect a copy. The order matters: seedSignupDemo picks the cafe list by its index, 2, so
    // a new list belongs at the end.
    static const QList<ReadyList> lists = {
        {"barbershop",
         {{"Haircut", "የፀጉር ቁርጥ", 15000, "Hair", "ፀጉር", true},
          {"Kids haircut", "የልጆች ፀጉር ቁርጥ", 10000, "Hair", "ፀጉር", true},
          {"Beard trim", "ጢም ማስተካከል", 8000, "Beard", "ጢም", true},
          {"Shave", "መላጨት", 10000, "Beard", "ጢም", true},
          {"Hair wash", "ፀጉር ማጠብ", 5000, "Hair", "ፀጉር", false},
          {"Hair dye", "ፀጉር ቀለም", 30000, "Colour", "ቀለም", false}}},
        {"salon",
         {{"Hair braiding", "ሹሩባ", 50000, "Hair", "ፀጉር", true},
          {"Blow dry", "ፀጉር ማድረቅ", 20000, "Hair", "ፀጉር", true},
          {"Manicure", "ማኒኩር", 25000, "Nails", "ጥፍር", true},
          {"Pedicure", "ፔዲኩር", 30000, "Nails", "ጥፍር", false},
          {"Make-up", "ሜካፕ", 60000, nullptr, nullptr, false}}},
        {"cafe",
         {{"Macchiato", "ማኪያቶ", 4000, "Hot drinks", "ትኩስ መጠጦች", true},
          {"Coffee", "ቡና", 3000, "Hot drinks", "ትኩስ መጠጦች", true},
          {"Tea", "ሻይ", 2000, "Hot drinks", "ትኩስ መጠጦች", true},
          {"Fresh juice", "ትኩስ ጭማቂ", 8000, "Cold drinks", "ቀዝቃዛ መጠጦች", true},
          {"Cake", "ኬክ", 6000, "Food", "ምግብ", false},
          {"Sandwich", "ሳንድዊች", 12000, "Food", "ምግብ", false}}},
        {"restaurant",
         {{"Shiro", "ሽሮ", 15000, "Fasting", "የጾም", true},
          {"Beyaynetu", "በያይነቱ", 18000, "Fasting", "የጾም", true},
          {"Tibs", "ጥብስ", 35000, "Meat", "የፍስክ", true},
          {"Doro wat", "ዶሮ ወጥ", 45000, "Meat", "የፍስክ", false},
          {"Soft drink", "ለስላሳ", 4000, "Drinks", "መጠጦች", true}}},
        {"shop",
         {{"Bread", "ዳቦ", 1000, "Food", "ምግብ", true},
          {"Sugar 1 kg", "ስኳር 1 ኪሎ", 12000, "Food", "ምግብ", true},
          {"Cooking oil 1 l", "ዘይት 1 ሊትር", 25000, "Food", "ምግብ", true},
          {"Soap", "ሳሙና", 3500, "Home", "የቤት", false},
          {"Mobile card 100", "የሞባይል ካርድ 100", 10000, nullptr, nullptr, true}}},
    };
    return lists;
}

// A type without a ready list has no key at all in the reply, not an empty array. An item without
// a category carries JSON null in both category fields.
QJsonObject catalogReply() {
    QJsonObject out;
    for (const ReadyList& list : readyLists()) {
        QJsonArray entries;
        for (const ReadyItem& i : list.items) {
            entries.append(QJsonObject{
                {"name_en", QString::fromUtf8(i.nameEn)},
                {"name_am", QString::fromUtf8(i.nameAm)},
                {"price_santim", i.priceSantim},
                {"category_en",
                 i.categoryEn ? QJsonValue(QString::fromUtf8(i.categoryEn)) : QJsonValue()},
                {"category_am",
                 i.categoryAm ? QJsonValue(QString::fromUtf8(i.categoryAm)) : QJsonValue()},
                {"selected", i.selected}});
        }
        // Inserting under an existing key replaces its value, so two lists with the same vertical
        // would leave just the later one in the reply.
        out.insert(QString::fromUtf8(list.vertical), entries);
    }
    return out;
}

HttpResponse places(LocalServer&, const HttpRequest&) {
    return HttpResponse::json(200, placesReply());
}

HttpResponse catalog(LocalServer&, const HttpRequest&) {
    return HttpResponse::json(200, catalogReply());
}

HttpResponse channel(LocalServer&, const HttpRequest&) {
    return HttpResponse::json(200, QJsonObject{{"url", "https://t.me/myzamo"}});
}

// --- What a new business is made of ------------------------------------------------------------

struct NewBusiness {
    QString shopName;
    QString vertical;
    // Empty means no TIN was sent. addBusiness can still fill it from another of the owner's
    // shops; ownerSignup stores it as NULL.
    std::optional<QString> tin;
    QJsonValue location;  // an object, or null
    QJsonArray services;  // checked: name, price_santim above 0, category text or null
};

// A name as the person typed it, trimmed; refused when empty, too long or holding a hidden or
// control character.
OrReply<QString> nameIn(const QJsonObject& body, const QString& key, const char* empty) {
    // toString gives an empty string for a missing key or a value that is not text, so a number or
    // null sent as a name ends in the same refusal as a blank one.
    const QString name = body.value(key).toString().trimmed();
    // Length is measured after trimming, and a name over the limit gets the `empty` message too:
    // 120 characters pass this line, 121 do not. What is left for textProblem is the characters
    // themselves.
    if (name.isEmpty() || name.size() > kMaxNameLength) return refuse(empty, key);
    if (const auto problem = textProblem(name, kMaxNameLength))
        return HttpResponse::validation(*problem, {QStringLiteral("body"), key});
    return name;
}

// Turns a request body into a NewBusiness or the first refusal met, in the order name, kind, TIN,
// location, items. It writes nothing, so both callers can run it before they touch an account or a
// shop. createShop relies on these checks and repeats none of them.
OrReply<NewBusiness> newBusinessOf(Database& db, const QJsonObject& body) {
    NewBusiness b;
    const auto shopName =
        nameIn(body, QStringLiteral("shop_name"), ZAMO_TR_NOOP("Enter the business name"));
    if (!shopName) return shopName.reply();
    b.shopName = *shopName;
    b.vertical = body.value("vertical").toString().trimmed();
    if (!knownBusinessType(db, b.vertical))
        return refuse(ZAMO_TR_NOOP("Choose the kind of business"), "vertical");
    const QJsonValue tin = body.value("tin");
    // Null counts as not given. The TIN has to be JSON text: sent as the number 1234567890,
    // toString yields an empty string and the pattern refuses it. Text also keeps leading zeros,
    // as in 0012345678.
    if (!tin.isUndefined() && !tin.isNull()) {
        static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
        if (!tenDigits.match(tin.toString()).hasMatch())
            return refuse(ZAMO_TR_NOOP("The TIN has 10 digits"), "tin");
        b.tin = tin.toString();
    }
    const QJsonValue location = body.value("location");
    // A missing or null location leaves the field at its default, JSON null, which createShop
    // stores as SQL NULL. Other kinds of value, such as text or an array, are refused below.
    if (location.isObject()) {
        if (const auto problem = locationProblem(location.toObject()))
            return HttpResponse::validation(*problem,
                                            {QStringLiteral("body"), QStringLiteral("location")});
        b.location = location;
    } else if (!location.isUndefined() && !location.isNull()) {
        return refuse(ZAMO_TR_NOOP("The location must be a JSON object"), "location");
    }
    const QJsonValue services = body.value("services");
    // Unlike the TIN and the location, an explicit null is refused here. A missing key is fine and
    // gives a business with no items, because toArray below then returns an empty array.
    if (!services.isUndefined() && !services.isArray())
        return refuse(ZAMO_TR_NOOP("Check the name and price of every item"), "services");
    if (services.toArray().size() > kMaxServices)
        return refuse(ZAMO_TR_NOOP("Check the name and price of every item"), "services");
    for (const QJsonValue& v : services.toArray()) {
        // An entry that is not an object becomes an empty object, so its name is empty and the
        // check below refuses it.
        const QJsonObject s = v.toObject();
        const QString name = s.value("name").toString().trimmed();
        // A price is whole santim: 150.5 birr is 15050, never a rounded 15000.
        const auto price =
            moneyIn(s.value("price_santim"), {QStringLiteral("body"), "services"}, 1);
        const QJsonValue category = s.value("category");
        // One bad entry refuses the whole request; nothing is skipped silently. The least price is
        // 1 santim, so 0 is refused, while a missing category is accepted and treated as null.
        if (name.isEmpty() || name.size() > kMaxNameLength || textProblem(name, kMaxNameLength) ||
            !price || !(category.isString() || category.isNull() || category.isUndefined()) ||
            textProblem(category.toString(), kMaxNameLength))
            return refuse(ZAMO_TR_NOOP("Check the name and price of every item"), "services");
        // The entry is rebuilt from the checked values, so the stored name is the trimmed one and
        // other keys the client sent are dropped. A missing category becomes null here, which
        // leaves createShop two cases to tell apart.
        b.services.append(QJsonObject{{"name", name},
                                      {"price_santim", *price},
                                      {"category", category.isString() ? category : QJsonValue()}});
    }
    return b;
}

// Writes the shop row and then its items as separate inserts, so the caller has to wrap the call
// in a transaction, as both callers do. Otherwise a failure halfway would leave a shop with part
// of its list.
qint64 createShop(Database& db, qint64 ownerId, const NewBusiness& b) {
    // The location is stored as compact JSON text in one column, or as SQL NULL when there is
    // none.
    const QVariant location =
        b.location.isObject()
            ? QVariant(QString::fromUtf8(
                  QJsonDocument(b.location.toObject()).toJson(QJsonDocument::Compact)))
            : QVariant();
    const qint64 shop = db.insert(
        "INSERT INTO shops (name, vertical, owner_id, tin, location, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {b.shopName, b.vertical, ownerId, b.tin ? QVariant(*b.tin) : QVariant(), location,
         nowIso()});
    // Raised before use, so positions start at 1 and follow the order in the request: three items
    // get 1, 2 and 3.
    int position = 0;
    for (const QJsonValue& v : b.services) {
        const QJsonObject s = v.toObject();
        const QJsonValue category = s.value("category");
        db.insert(
            "INSERT INTO items (shop_id, name, category, price_santim, position, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {shop, s.value("name").toString(),
             category.isString() ? QVariant(category.toString()) : QVariant(),
             s.value("price_santim").toInteger(), ++position, nowIso()});
    }
    return shop;
}

// --- Sign-up and a further business ------------------------------------------------------------

HttpAnswer ownerSignup(LocalServer& server, const HttpRequest& r) {
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), "body");
    const QJsonObject body = r.jsonObject();
    const auto business = newBusinessOf(server.db(), body);
    if (!business) return business.reply();
    const auto typedName = nameIn(body, QStringLiteral("name"), ZAMO_TR_NOOP("Enter your name"));
    if (!typedName) return typedName.reply();
    const QString name = *typedName;
    // The normalised form is used from here on: for the kept reply, the guess count, the lookup
    // and the stored row. Using the typed text in one of these places would let two spellings of
    // one phone count as different phones.
    const QString phone = normalOwnerPhone(body.value("phone").toString());
    QString digits = phone;
    // The plus sign is left out of the length but stays in `phone`. A normalised +251922334455
    // counts as 12 and passes; the accepted range is 9 to 15.
    digits.remove(u'+');
    if (digits.size() < 9 || digits.size() > 15)
        return refuse(ZAMO_TR_NOOP("Enter a valid phone number"), "phone");
    const KeptReplyKey scope =
        keptReplyKey(r, QStringLiteral("signup"), QStringLiteral("phone:") + phone);
    if (auto kept = keptReply(server, scope)) return *kept;
    if (!body.value("password").isString())
        return refuse(ZAMO_TR_NOOP("Field required"), "password");
    const QString password = body.value("password").toString();
    // Whether a phone has an account shows in the answer, so one address may ask only so often.
    const GuessTry asked =
        server.guessLimits().reserve(accountQuestionSubject(r), kAccountQuestionRule);
    if (!asked.granted()) return tooManyQuestions(r, asked.refusedFor);
    const auto owner = server.db().one("SELECT * FROM owners WHERE phone = ?", {phone});

    // The business goes to the account with its own id: made now, or the one found.
    auto finish = [&server, scope, b = *business](qint64 ownerId, bool added) -> HttpAnswer {
        Database& db = server.db();
        // Asked again because a repeat of the same request may have finished while the password
        // was being checked or hashed. Without this second look, the repeat would create another
        // shop.
        if (auto kept = keptReply(server, scope)) return *kept;
        qint64 shop = 0;
        db.transaction([&] { shop = createShop(db, ownerId, b); });
        const QString token =
            server.issueToken(QStringLiteral("owner"), ownerId, shop, QStringLiteral("owner"));
        // The KeptSession names the same role, owner and shop as the issueToken call above, with
        // an empty device key hash because none is passed there. A change to one call belongs in
        // the other as well.
        return keepReply(
            server, scope, 200,
            QJsonObject{{"token", token},
                        {"shop_id", shop},
                        {"vertical", b.vertical},
                        {"added_to_account", added}},
            KeptSession{QStringLiteral("owner"), ownerId, shop, QStringLiteral("owner"), {}});
    };

    // A known phone takes the password check and gains a shop; an unknown one falls through to
    // hashing and a new owner row. The name typed in the request is not written to an account that
    // already exists.
    if (owner) {
        // A known phone with its own password adds the business to that account. The password
        // is guessed at here as at the login, so the login's count and lock apply.
        const qint64 ownerId = owner->value("id").toLongLong();
        return verifyGuessLimited(server, r, QStringLiteral("password:") + phone, kWrongSecretRule,
                                  password, owner->value("password_hash").toString(),
                                  [finish, ownerId](bool right) -> HttpAnswer {
                                      if (!right) return phoneTaken();
                                      return finish(ownerId, true);
                                  });
    }
    // The strength rule is applied to new accounts alone. An existing owner has already left
    // through the check above, so an older password that would fail this rule can still be used to
    // add a business.
    if (passwordProblem(password))
        return refuse(ZAMO_TR_NOOP("At least 8 characters, with letters and numbers"), "password");
    return server.hashSecretThen(
        password, [&server, finish, phone, name, scope](const QString& hash) -> HttpAnswer {
            Database& db = server.db();
            // This must come before the phone lookup. If a repeat of this request has finished
            // meanwhile, the owner row is its own work, and looking up the phone first would
            // answer 409 to a sign-up that succeeded.
            if (auto kept = keptReply(server, scope)) return *kept;
            // The same phone may have signed up meanwhile.
            if (db.one("SELECT id FROM owners WHERE phone = ?", {phone})) return phoneTaken();
            const qint64 ownerId = db.insert(
                "INSERT INTO owners (phone, name, password_hash, created_at) VALUES (?, ?, ?, ?)",
                {phone, name, hash, nowIso()});
            // The new id comes straight from the insert, so the shop is tied to the account just
            // made, and the reply says added_to_account false.
            return finish(ownerId, false);
        });
}

HttpResponse addBusiness(LocalServer& server, const HttpRequest& r) {
    auto who = server.requireOwner(r);
    if (!who) return who.reply();
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), "body");
    // The scope is bound to the owner's id, so the same Idempotency-Key sent by two owners does
    // not lead to one shared reply.
    const KeptReplyKey scope = keptReplyKey(r, QStringLiteral("businesses"),
                                            QStringLiteral("owner:%1").arg(who->subjectId));
    Database& db = server.db();
    // A repeat is answered before the body is checked again, so it gets the first reply and adds
    // no second shop.
    if (auto kept = keptReply(server, scope)) return *kept;
    const auto business = newBusinessOf(db, r.jsonObject());
    if (!business) return business.reply();
    // A copy, because the checked result is const and the TIN may be filled in below.
    NewBusiness b = *business;
    // A branch without a TIN of its own uses the owner's other business's.
    if (!b.tin) {
        // Takes the TIN of the owner's oldest shop that has one. With shop 3 without a TIN and
        // shops 5 and 9 with one, the new branch gets that of shop 5. If no shop has one, the TIN
        // stays empty and the branch is still created.
        const QVariant tin = db.scalar(
            "SELECT tin FROM shops WHERE owner_id = ? AND tin IS NOT NULL ORDER BY id LIMIT 1",
            {who->subjectId});
        if (!tin.isNull()) b.tin = tin.toString();
    }
    qint64 shop = 0;
    db.transaction([&] { shop = createShop(db, who->subjectId, b); });
    // The new token carries the device key hash of the session that asked, so the session for the
    // new shop stays tied to the same device key. The kept session below repeats these values.
    const QString token = server.issueToken(QStringLiteral("owner"), who->subjectId, shop,
                                            QStringLiteral("owner"), who->deviceKeyHash);
    return keepReply(server, scope, 200,
                     QJsonObject{{"token", token}, {"shop_id", shop}, {"vertical", b.vertical}},
                     KeptSession{QStringLiteral("owner"), who->subjectId, shop,
                                 QStringLiteral("owner"), who->deviceKeyHash});
}

// --- An earlier business -----------------------------------------------------------------------

QString ownerPhoneOf(Database& db, qint64 ownerId) {
    return db.scalar("SELECT phone FROM owners WHERE id = ?", {ownerId}).toString();
}

std::optional<Row> waitingSavedBusiness(Database& db, qint64 ownerId,
                                        std::optional<qint64> id = std::nullopt) {
    // The id is bound twice: once to test whether one was asked for, once to compare. With rows 2
    // (restored), 4 and 7, no id gives 4, id 7 gives 7 and id 2 gives nothing. The phone is
    // matched in each case, so an id kept for another phone is not found.
    return db.one(
        "SELECT * FROM saved_businesses WHERE owner_phone = ? AND restored_at IS NULL "
        "AND (? IS NULL OR id = ?) ORDER BY id LIMIT 1",
        {ownerPhoneOf(db, ownerId), id ? QVariant(*id) : QVariant(),
         id ? QVariant(*id) : QVariant()});
}

bool phoneConfirmed(Database& db, qint64 ownerId) {
    return !db.scalar("SELECT phone_confirmed_at FROM owners WHERE id = ?", {ownerId}).isNull();
}

// Gives the name and two counts, not the lists themselves, so "items" is a number here while the
// stored column of that name holds JSON. Text that does not parse as a JSON array counts as 0.
QJsonObject savedOffer(const Row& row) {
    const QJsonArray items =
        QJsonDocument::fromJson(row.value("items").toString().toUtf8()).array();
    const QJsonArray staff =
        QJsonDocument::fromJson(row.value("staff").toString().toUtf8()).array();
    return QJsonObject{{"id", row.value("id").toLongLong()},
                       {"shop_name", row.value("shop_name").toString()},
                       {"items", items.size()},
                       {"staff", staff.size()}};
}

// Typing a phone at sign-up proves nothing about owning it: a saved business is offered only
// once the phone is confirmed. Until then the answer says only that a confirmation would
// find something, never what.
HttpResponse savedBusiness(LocalServer& server, const HttpRequest& r) {
    auto who = server.requireOwner(r);
    if (!who) return who.reply();
    Database& db = server.db();
    const auto row = waitingSavedBusiness(db, who->subjectId);
    // Nothing waiting is a normal state, so it is a 200 with a null body and not a 404.
    if (!row) return HttpResponse::json(200, QJsonValue());
    if (!phoneConfirmed(db, who->subjectId))
        return HttpResponse::json(200, QJsonObject{{"confirm_phone", true}});
    return HttpResponse::json(200, savedOffer(*row));
}

HttpResponse notYourPhone() {
    return HttpResponse::error(
        403, QStringLiteral(ZAMO_TR_NOOP("The confirmed phone is not this account's phone")));
}

// {tg}: a finished phone confirmation of the account's own phone marks it confirmed and
// answers the offer as GET /store/saved-business then does.
HttpResponse confirmSavedBusinessPhone(LocalServer& server, const HttpRequest& r) {
    auto who = server.requireOwner(r);
    if (!who) return who.reply();
    Database& db = server.db();
    const auto confirmed = takeConfirmedPhone(server, r.jsonObject().value("tg").toString());
    // The comparison is exact text, so both phones must be in the same normal form. No
    // confirmation and a confirmation of some other phone get the same answer.
    if (!confirmed || *confirmed != ownerPhoneOf(db, who->subjectId)) return notYourPhone();
    // The mark stays on the owner row, so later calls to savedBusiness and restoreSavedBusiness
    // pass without another confirmation, for other waiting businesses of this phone too.
    db.exec("UPDATE owners SET phone_confirmed_at = ? WHERE id = ?",
            {server.now(), who->subjectId});
    const auto row = waitingSavedBusiness(db, who->subjectId);
    return HttpResponse::json(200, row ? QJsonValue(savedOffer(*row)) : QJsonValue());
}

}  // namespace

// People added with PINs drawn for them, none a PIN another person of the shop has. Keyed
// hashes tell most PINs apart at once; people whose PIN was stored before keyed hashes were
// kept are told apart by their slow hashes. All of that and the new hashes run on a worker
// thread; the rows are written in one transaction, in which `more` runs too. Each person's
// PIN is in `then`'s list only. A PIN that cannot be drawn gives 409.
HttpAnswer addPeople(LocalServer& server, qint64 shop, const QList<NewPerson>& people,
                     std::function<void()> more,
                     std::function<HttpAnswer(const QJsonArray& added)> then) {
    // Read before the work moves to the other thread and captured by value, so the lambda there
    // runs no query. It is a snapshot, which is why the PINs are checked again afterwards.
    QSet<QString> takenKeys;
    QStringList olderHashes;
    for (const Row& row : server.db().all(
             "SELECT pin_key, pin_hash FROM employees WHERE shop_id = ? AND pin_hash IS NOT NULL",
             {shop})) {
        if (row.value("pin_key").isNull())
            olderHashes << row.value("pin_hash").toString();
        else
            takenKeys << row.value("pin_key").toString();
    }
    const qsizetype wanted = people.size();
    const int iterations = server.options().pbkdf2Iterations;
    const LocalServer* keys = &server;
    return server.offThread(
        [keys, shop, wanted, takenKeys, olderHashes, iterations]() -> QVariant {
            QStringList drawn;
            QStringList hashes;
            // One turn yields at most one PIN, so 200 turns bound both the retries in a crowded
            // shop and the number of people per call. With no people the loop does not run, the
            // result is still valid, and `more` gets its turn.
            for (int attempt = 0; drawn.size() < wanted && attempt < 200; ++attempt) {
                // Padded to four digits, so a draw of 7 becomes 0007. The PIN stays text from here
                // on, since as a number it would lose its zeros.
                const QString pin = QStringLiteral("%1").arg(
                    QRandomGenerator::system()->bounded(10000), 4, 10, QChar('0'));
                // The cheap tests come first: PINs drawn in this run, then the keyed hashes. A PIN
                // that fails here avoids the slow comparison with the older hashes below.
                if (drawn.contains(pin) || takenKeys.contains(pinKey(*keys, shop, pin))) continue;
                if (std::any_of(olderHashes.begin(), olderHashes.end(),
                                [&](const QString& h) { return verifySecret(pin, h); }))
                    continue;
                drawn << pin;
                hashes << hashSecret(pin, iterations);
            }
            // An invalid QVariant is the sign of failure. Returning a short list would leave some
            // people without a PIN, so it is all or nothing.
            if (drawn.size() < wanted) return QVariant();
            return QVariantList{drawn, hashes};
        },
        [&server, shop, people, more = std::move(more),
         then = std::move(then)](const QVariant& result) -> HttpAnswer {
            if (!result.isValid())
                return HttpResponse::error(409,
                                           QStringLiteral(ZAMO_TR_NOOP("No free PIN is left")));
            // The lists come back in the order they were packed, PINs first. They run parallel to
            // `people`: entry i of each belongs to person i.
            const QStringList pins = result.toList().value(0).toStringList();
            const QStringList hashes = result.toList().value(1).toStringList();
            // Another addition may have taken one of the PINs while these were hashed: the
            // people are drawn PINs again, with that one known taken now, rather than refused.
            for (const QString& pin : pins)
                if (pinKeyTaken(server, shop, pin))
                    return addPeople(server, shop, people, more, then);
            Database& db = server.db();
            QJsonArray added;
            db.transaction([&] {
                for (qsizetype i = 0; i < people.size(); ++i) {
                    if (pinKeyTaken(server, shop, pins[i])) throw DbError("PIN taken meanwhile");
                    const qint64 id = db.insert(
                        "INSERT INTO employees (shop_id, name, role, pin_hash, pin_key, "
                        "created_at) VALUES (?, ?, ?, ?, ?, ?)",
                        {shop, people[i].name, people[i].role, hashes[i],
                         pinKey(server, shop, pins[i]), nowIso()});
                    added.append(QJsonObject{{"id", id},
                                             {"name", people[i].name},
                                             {"role", people[i].role},
                                             {"pin", pins[i]}});
                }
                // Runs after the staff rows are in, inside the same transaction, and may be empty.
                // A throw from it skips the rest of the block.
                if (more) more();
            });
            // Called after the transaction block, so the reply with the PINs is built once the
            // rows and the work of `more` are done.
            return then(added);
        });
}

namespace {

// Restores the staff through addPeople and the items through its `more` callback, so both belong
// to one transaction. The staff need new PINs because the kept list holds names and roles alone.
HttpAnswer bringBack(LocalServer& server, qint64 shop, const Row& row) {
    const qint64 id = row.value("id").toLongLong();
    const QJsonArray items =
        QJsonDocument::fromJson(row.value("items").toString().toUtf8()).array();
    QList<NewPerson> people;
    for (const QJsonValue& v :
         QJsonDocument::fromJson(row.value("staff").toString().toUtf8()).array()) {
        const QJsonObject p = v.toObject();
        people.append(
            {p.value("name").toString(), p.value("role").toString(QStringLiteral("barber"))});
    }
    // Shared because two separate callbacks use it: the first counts items, the second reports the
    // count. An int captured by value would still read 0 in the reply. If PINs are drawn again,
    // the copied callbacks keep pointing at the same counter.
    auto added = std::make_shared<int>(0);
    return addPeople(
        server, shop, people,
        [&server, shop, id, items, added] {
            Database& db = server.db();
            // Another request may have brought it back while the PINs were hashed.
            if (db.exec("UPDATE saved_businesses SET restored_at = ? WHERE id = ? AND "
                        "restored_at IS NULL",
                        {nowIso(), id})
                    .numRowsAffected() == 0)
                throw DbError("saved business restored twice");
            // A name the shop already has (from the sign-up's own list) stays as the owner
            // set it, as a template applied twice adds nothing twice.
            ShopItemNames names(db, shop);
            // Restored items go after those the shop already has: if the last position is 4, the
            // first one added gets 5.
            qint64 position = names.lastPosition();
            for (const QJsonValue& v : items) {
                const QJsonObject i = v.toObject();
                const QString name = i.value("name").toString();
                // Names are added to the set as they are written, so a name that occurs twice in
                // the kept list is also inserted once. Skipped entries use up no position.
                if (name.trimmed().isEmpty() || names.has(name)) continue;
                names.add(name);
                ++*added;
                db.insert(
                    "INSERT INTO items (shop_id, name, category, price_santim, position, "
                    "created_at) VALUES (?, ?, ?, ?, ?, ?)",
                    {shop, name,
                     i.value("category").isString() ? QVariant(i.value("category").toString())
                                                    : QVariant(),
                     i.value("price_santim").toInteger(), ++position, nowIso()});
            }
        },
        [added](const QJsonArray& people) -> HttpAnswer {
            // The ids and roles are left out; the owner gets the name and the new PIN of each
            // person. "items" counts what was added, so three kept items with one name already in
            // the shop give 2.
            QJsonArray staff;
            for (const QJsonValue& p : people)
                staff.append(QJsonObject{{"name", p.toObject().value("name")},
                                         {"pin", p.toObject().value("pin")}});
            return HttpResponse::json(200, QJsonObject{{"items", *added}, {"staff", staff}});
        });
}

// Brought back to a confirmed phone, or with that business's own old password (counted as a
// guess at it).
HttpAnswer restoreSavedBusiness(LocalServer& server, const HttpRequest& r) {
    auto who = server.requireOwner(r);
    if (!who) return who.reply();
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    Database& db = server.db();
    bool ok = false;
    // Text that is not a number leaves `ok` false, and like zero or a negative id it ends in the
    // same 404 as a business that was already brought back.
    const qint64 id = r.params.value(QStringLiteral("id")).toLongLong(&ok);
    const auto row = ok && id > 0 ? waitingSavedBusiness(db, who->subjectId, id) : std::nullopt;
    if (!row)
        return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("Nothing to bring back")));
    // A confirmed phone is enough by itself; a password in the request is then not looked at and
    // no guess is counted.
    if (phoneConfirmed(db, who->subjectId)) return bringBack(server, *shop, *row);
    const QJsonValue password = r.jsonObject().value("password");
    if (!password.isString() || row->value("password_hash").isNull())
        return HttpResponse::error(
            403, QStringLiteral(ZAMO_TR_NOOP("Confirm your phone number to bring it back")));
    // The count is kept per saved business, apart from the owner's login, so wrong tries here do
    // not use up tries there. The row is captured by value for the later callback; the conditional
    // update in bringBack notices if it was restored in between.
    return verifyGuessLimited(
        server, r, QStringLiteral("saved-business:%1").arg(id), kWrongSecretRule,
        password.toString(), row->value("password_hash").toString(),
        [&server, shop = *shop, row = *row](bool right) -> HttpAnswer {
            if (!right)
                return HttpResponse::error(400,
                                           QStringLiteral(ZAMO_TR_NOOP("The password is wrong")));
            return bringBack(server, shop, row);
        });
}

// --- The first staff -----------------------------------------------------------------------

}  // namespace

void signupSchema(Database& db) {
    // scope: the route, who sent it and the request's Idempotency-Key.
    db.exec(R"(CREATE TABLE kept_replies (
        scope TEXT PRIMARY KEY,
        body TEXT NOT NULL,
        created_at TEXT NOT NULL))");
    // items: a JSON list of name, price_santim and category; staff: of name and role.
    db.exec(R"(CREATE TABLE saved_businesses (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        owner_phone TEXT NOT NULL,
        shop_name TEXT NOT NULL,
        items TEXT NOT NULL,
        staff TEXT NOT NULL,
        restored_at TEXT))");
    // Serves the lookup in waitingSavedBusiness. It is not unique: one phone may have several
    // businesses waiting, and they are offered one at a time, lowest id first.
    db.exec("CREATE INDEX saved_businesses_phone ON saved_businesses (owner_phone)");
}

// Needs the table from signupSchema. A further call adds another waiting row, since nothing here
// looks for an existing one.
void seedSignupDemo(LocalServer& server) {
    QJsonArray items;
    // Index 2 is the cafe list. All its items go in, selected or not, under their English names.
    for (const ReadyItem& i : readyLists()[2].items)
        items.append(
            QJsonObject{{"name", QString::fromUtf8(i.nameEn)},
                        {"price_santim", i.priceSantim},
                        {"category", QString::fromUtf8(i.categoryEn ? i.categoryEn : "")}});
    const QJsonArray staff{QJsonObject{{"name", "Meron Alemu"}, {"role", "cashier"}},
                           QJsonObject{{"name", "Kidus Haile"}, {"role", "barber"}}};
    // Normalised as at sign-up, because the saved business is found by comparing this text with
    // the owner's stored phone. restored_at is left out of the insert, so the row starts as
    // waiting.
    const QString phone = normalOwnerPhone(QString::fromUtf8(kDemoReturningPhone));
    server.db().insert(
        "INSERT INTO saved_businesses (owner_phone, shop_name, items, staff) VALUES (?, ?, ?, ?)",
        {phone, QStringLiteral("Selam Cafe"),
         QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact)),
         QString::fromUtf8(QJsonDocument(staff).toJson(QJsonDocument::Compact))});
    std::fprintf(stderr,
                 "  an earlier business \"Selam Cafe\" is kept for phone %s: register a business "
                 "with it to be offered it back\n",
                 qPrintable(phone));
    std::fflush(stderr);
}

void registerSignupRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // Fits a handler taking the server and a request to the router's one-argument form, and turns
    // a plain HttpResponse into an HttpAnswer, so both kinds of handler can be registered. The
    // server is held by reference and must outlive the routes.
    auto route = [&server](auto handler) {
        return [&server, handler](const HttpRequest& request) -> HttpAnswer {
            return handler(server, request);
        };
    };
    r.get("/public/places", route(places));
    r.get("/public/channel", route(channel));
    r.get("/catalog", route(catalog));
    r.post("/auth/owner/signup", route(ownerSignup));
    r.post("/auth/owner/businesses", route(addBusiness));
    r.get("/store/saved-business", route(savedBusiness));
    r.post("/store/saved-business/confirm", route(confirmSavedBusinessPhone));
    // The name in braces is the key restoreSavedBusiness reads from r.params; renaming one without
    // the other would make each restore answer 404.
    r.post("/store/saved-business/{id}/restore", route(restoreSavedBusiness));
}

}  // namespace zamo::local
