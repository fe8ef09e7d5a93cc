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

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/rules/password_rule.h"
#include "routes/item_photos.h"
#include "routes/places.h"
#include "routes/routes.h"
#include "routes/shell.h"
#include "server/local_server.h"

namespace zamo::local {
namespace {

using http::HttpAnswer;
using http::HttpRequest;
using http::HttpResponse;

constexpr int kMaxNameLength = 120;
constexpr int kMaxServices = 2000;
// The one phone the demo keeps an earlier business for.
constexpr auto kDemoReturningPhone = "0922334455";

QString nowIso() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

HttpResponse refuse(const char* english, const QString& field) {
    return HttpResponse::validation(QString::fromUtf8(english), {QStringLiteral("body"), field});
}

HttpResponse phoneTaken() {
    // clang-format off
    return HttpResponse::error(409, QStringLiteral(ZAMO_TR_NOOP("This phone already has My Zamo. Use its password to add this business, or log in.")));
    // clang-format on
}

struct ReadyItem {
    const char* nameEn;
    const char* nameAm;
    qint64 priceSantim;
    const char* categoryEn;  // nullptr: none
    const char* categoryAm;
    bool selected;
};

struct ReadyList {
    const char* vertical;
    QList<ReadyItem> items;
};

// The platform's suggested lists; a type without one (real estate, a car dealer) starts empty.
const QList<ReadyList>& readyLists() {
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

// --- The same request sent again -------------------------------------------------------------
// A create whose reply was lost is sent again with its key; the first reply is the answer and
// nothing is made twice. The key is scoped by route and by who sends it.

QString keyScope(const HttpRequest& r, const QString& route) {
    const QByteArray key = r.header("Idempotency-Key").trimmed();
    if (key.isEmpty() || key.size() > 200) return {};
    return route + u'|' + QString::fromLatin1(key);
}

std::optional<HttpResponse> keptReply(Database& db, const QString& scope) {
    if (scope.isEmpty()) return std::nullopt;
    const auto row = db.one("SELECT body FROM kept_replies WHERE scope = ?", {scope});
    if (!row) return std::nullopt;
    return HttpResponse::json(
        200, QJsonDocument::fromJson(row->value("body").toString().toUtf8()).object());
}

HttpResponse keep(Database& db, const QString& scope, const QJsonObject& reply) {
    if (!scope.isEmpty())
        db.exec("INSERT OR IGNORE INTO kept_replies (scope, body, created_at) VALUES (?, ?, ?)",
                {scope, QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)),
                 nowIso()});
    return HttpResponse::json(200, reply);
}

// --- What a new business is made of ------------------------------------------------------------

struct NewBusiness {
    QString shopName;
    QString vertical;
    std::optional<QString> tin;
    QJsonValue location;  // an object, or null
    QJsonArray services;  // checked: name, price_santim above 0, category text or null
};

OrReply<NewBusiness> newBusinessOf(const QJsonObject& body) {
    NewBusiness b;
    b.shopName = body.value("shop_name").toString().trimmed();
    if (b.shopName.isEmpty() || b.shopName.size() > kMaxNameLength)
        return refuse(ZAMO_TR_NOOP("Enter the business name"), "shop_name");
    b.vertical = body.value("vertical").toString().trimmed();
    if (b.vertical.isEmpty() || b.vertical.size() > 60)
        return refuse(ZAMO_TR_NOOP("Choose the kind of business"), "vertical");
    const QJsonValue tin = body.value("tin");
    if (!tin.isUndefined() && !tin.isNull()) {
        static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
        if (!tenDigits.match(tin.toString()).hasMatch())
            return refuse(ZAMO_TR_NOOP("The TIN has 10 digits"), "tin");
        b.tin = tin.toString();
    }
    const QJsonValue location = body.value("location");
    if (location.isObject()) {
        b.location = location;
    } else if (!location.isUndefined() && !location.isNull()) {
        return refuse(ZAMO_TR_NOOP("The location must be a JSON object"), "location");
    }
    const QJsonValue services = body.value("services");
    if (!services.isUndefined() && !services.isArray())
        return refuse(ZAMO_TR_NOOP("Check the name and price of every item"), "services");
    if (services.toArray().size() > kMaxServices)
        return refuse(ZAMO_TR_NOOP("Check the name and price of every item"), "services");
    for (const QJsonValue& v : services.toArray()) {
        const QJsonObject s = v.toObject();
        const QString name = s.value("name").toString().trimmed();
        const auto price = wholeNumberOf(s.value("price_santim"));
        const QJsonValue category = s.value("category");
        if (name.isEmpty() || name.size() > kMaxNameLength || !price || *price <= 0 ||
            *price > kMaxPaymentSantim ||
            !(category.isString() || category.isNull() || category.isUndefined()))
            return refuse(ZAMO_TR_NOOP("Check the name and price of every item"), "services");
        b.services.append(QJsonObject{{"name", name},
                                      {"price_santim", *price},
                                      {"category", category.isString() ? category : QJsonValue()}});
    }
    return b;
}

qint64 createShop(Database& db, qint64 ownerId, const NewBusiness& b) {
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
    const QString scope = keyScope(r, QStringLiteral("signup"));
    if (auto kept = keptReply(server.db(), scope)) return *kept;
    const QJsonObject body = r.jsonObject();
    const auto business = newBusinessOf(body);
    if (!business) return business.reply();
    const QString name = body.value("name").toString().trimmed();
    if (name.isEmpty() || name.size() > kMaxNameLength)
        return refuse(ZAMO_TR_NOOP("Enter your name"), "name");
    const QString phone = normalOwnerPhone(body.value("phone").toString());
    QString digits = phone;
    digits.remove(u'+');
    if (digits.size() < 9 || digits.size() > 15)
        return refuse(ZAMO_TR_NOOP("Enter a valid phone number"), "phone");
    if (!body.value("password").isString())
        return refuse(ZAMO_TR_NOOP("Field required"), "password");
    const QString password = body.value("password").toString();
    const auto owner = server.db().one("SELECT * FROM owners WHERE phone = ?", {phone});

    // The business goes to the account with its own id: made now, or the one found.
    auto finish = [&server, scope, b = *business](qint64 ownerId, bool added) -> HttpAnswer {
        Database& db = server.db();
        if (auto kept = keptReply(db, scope)) return *kept;
        qint64 shop = 0;
        db.transaction([&] { shop = createShop(db, ownerId, b); });
        const QString token =
            server.issueToken(QStringLiteral("owner"), ownerId, shop, QStringLiteral("owner"));
        return keep(db, scope,
                    QJsonObject{{"token", token},
                                {"shop_id", shop},
                                {"vertical", b.vertical},
                                {"added_to_account", added}});
    };

    if (owner) {
        // A known phone with its own password adds the business to that account. The password
        // is guessed at here as at the login, so the login's count and lock apply.
        const QString subject = QStringLiteral("password:") + phone;
        if (const qint64 left = server.guessLimits().lockedFor(subject))
            return HttpResponse::error(
                       429, LocalServer::worded(r, QStringLiteral(ZAMO_TR_NOOP(
                                                       "Too many wrong tries. Try again later."))))
                .withHeader("Retry-After", QByteArray::number(left));
        const qint64 ownerId = owner->value("id").toLongLong();
        return server.verifySecretThen(
            password, owner->value("password_hash").toString(),
            [&server, finish, ownerId, subject](bool right) -> HttpAnswer {
                if (!right) {
                    server.guessLimits().count(subject, kWrongSecretRule);
                    return phoneTaken();
                }
                server.guessLimits().clear(subject);
                return finish(ownerId, true);
            });
    }
    if (passwordProblem(password))
        return refuse(ZAMO_TR_NOOP("At least 8 characters, with letters and numbers"), "password");
    return server.hashSecretThen(
        password, [&server, finish, phone, name, scope](const QString& hash) -> HttpAnswer {
            Database& db = server.db();
            if (auto kept = keptReply(db, scope)) return *kept;
            // The same phone may have signed up meanwhile.
            if (db.one("SELECT id FROM owners WHERE phone = ?", {phone})) return phoneTaken();
            const qint64 ownerId = db.insert(
                "INSERT INTO owners (phone, name, password_hash, created_at) VALUES (?, ?, ?, ?)",
                {phone, name, hash, nowIso()});
            return finish(ownerId, false);
        });
}

HttpResponse addBusiness(LocalServer& server, const HttpRequest& r) {
    auto who = server.requireOwner(r);
    if (!who) return who.reply();
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), "body");
    const QString scope = keyScope(r, QStringLiteral("businesses:%1").arg(who->subjectId));
    Database& db = server.db();
    if (auto kept = keptReply(db, scope)) return *kept;
    const auto business = newBusinessOf(r.jsonObject());
    if (!business) return business.reply();
    NewBusiness b = *business;
    // A branch without a TIN of its own uses the owner's other business's.
    if (!b.tin) {
        const QVariant tin = db.scalar(
            "SELECT tin FROM shops WHERE owner_id = ? AND tin IS NOT NULL ORDER BY id LIMIT 1",
            {who->subjectId});
        if (!tin.isNull()) b.tin = tin.toString();
    }
    qint64 shop = 0;
    db.transaction([&] { shop = createShop(db, who->subjectId, b); });
    const QString token = server.issueToken(QStringLiteral("owner"), who->subjectId, shop,
                                            QStringLiteral("owner"), who->deviceKeyHash);
    return keep(db, scope,
                QJsonObject{{"token", token}, {"shop_id", shop}, {"vertical", b.vertical}});
}

// --- An earlier business -----------------------------------------------------------------------

QString ownerPhoneOf(Database& db, qint64 ownerId) {
    return db.scalar("SELECT phone FROM owners WHERE id = ?", {ownerId}).toString();
}

HttpResponse savedBusiness(LocalServer& server, const HttpRequest& r) {
    auto who = server.requireOwner(r);
    if (!who) return who.reply();
    Database& db = server.db();
    const auto row = db.one(
        "SELECT * FROM saved_businesses WHERE owner_phone = ? AND restored_at IS NULL "
        "ORDER BY id LIMIT 1",
        {ownerPhoneOf(db, who->subjectId)});
    if (!row) return HttpResponse::json(200, QJsonValue());
    const QJsonArray items =
        QJsonDocument::fromJson(row->value("items").toString().toUtf8()).array();
    const QJsonArray staff =
        QJsonDocument::fromJson(row->value("staff").toString().toUtf8()).array();
    return HttpResponse::json(200, QJsonObject{{"id", row->value("id").toLongLong()},
                                               {"shop_name", row->value("shop_name").toString()},
                                               {"items", items.size()},
                                               {"staff", staff.size()}});
}

// A PIN no other person of the shop has; only its hash is kept.
QString freshPin(Database& db, LocalServer& server, qint64 shop) {
    QSet<QString> used;
    // Hashes cannot be compared with a PIN cheaply, so the PINs of a shop are told apart by
    // trying them as its staff login does.
    const QList<Row> staff =
        db.all("SELECT pin_hash FROM employees WHERE shop_id = ? AND pin_hash IS NOT NULL", {shop});
    for (int attempt = 0; attempt < 50; ++attempt) {
        const QString pin =
            QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(10000), 4, 10, QChar('0'));
        const bool taken = std::any_of(staff.begin(), staff.end(), [&](const Row& s) {
            return server.verifySecret(pin, s.value("pin_hash").toString());
        });
        if (!taken) return pin;
    }
    return {};
}

QJsonObject addPerson(LocalServer& server, qint64 shop, const QString& name, const QString& role) {
    Database& db = server.db();
    const QString pin = freshPin(db, server, shop);
    const qint64 id = db.insert(
        "INSERT INTO employees (shop_id, name, role, pin_hash, created_at) VALUES (?, ?, ?, ?, ?)",
        {shop, name, role, server.hashSecret(pin), nowIso()});
    // The PIN is in this reply only.
    return QJsonObject{{"id", id}, {"name", name}, {"role", role}, {"pin", pin}};
}

HttpResponse restoreSavedBusiness(LocalServer& server, const HttpRequest& r) {
    auto who = server.requireOwner(r);
    if (!who) return who.reply();
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    Database& db = server.db();
    const qint64 id = r.params.value(QStringLiteral("id")).toLongLong();
    const auto row = db.one(
        "SELECT * FROM saved_businesses WHERE id = ? AND owner_phone = ? AND restored_at IS NULL",
        {id, ownerPhoneOf(db, who->subjectId)});
    if (!row)
        return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("Nothing to bring back")));
    const QJsonArray items =
        QJsonDocument::fromJson(row->value("items").toString().toUtf8()).array();
    const QJsonArray staff =
        QJsonDocument::fromJson(row->value("staff").toString().toUtf8()).array();
    QJsonArray people;
    int added = 0;
    db.transaction([&] {
        // A name the shop already has (from the sign-up's own list) stays as the owner set it,
        // as a template applied twice adds nothing twice.
        ShopItemNames names(db, *shop);
        qint64 position = names.lastPosition();
        for (const QJsonValue& v : items) {
            const QJsonObject i = v.toObject();
            const QString name = i.value("name").toString();
            if (name.trimmed().isEmpty() || names.has(name)) continue;
            names.add(name);
            ++added;
            db.insert(
                "INSERT INTO items (shop_id, name, category, price_santim, position, created_at) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {*shop, name,
                 i.value("category").isString() ? QVariant(i.value("category").toString())
                                                : QVariant(),
                 i.value("price_santim").toInteger(), ++position, nowIso()});
        }
        for (const QJsonValue& v : staff) {
            const QJsonObject p = v.toObject();
            const QJsonObject added = addPerson(server, *shop, p.value("name").toString(),
                                                p.value("role").toString(QStringLiteral("barber")));
            people.append(QJsonObject{{"name", added.value("name")}, {"pin", added.value("pin")}});
        }
        db.exec("UPDATE saved_businesses SET restored_at = ? WHERE id = ?", {nowIso(), id});
    });
    return HttpResponse::json(200, QJsonObject{{"items", added}, {"staff", people}});
}

// --- The first staff -----------------------------------------------------------------------

HttpResponse addEmployee(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), "body");
    const QJsonObject body = r.jsonObject();
    const QString name = body.value("name").toString().trimmed();
    if (name.isEmpty() || name.size() > kMaxNameLength)
        return refuse(ZAMO_TR_NOOP("Enter a name"), "name");
    const QString role = body.value("role").toString();
    if (role != u"barber" && role != u"cashier")
        return refuse(ZAMO_TR_NOOP("The role is barber or cashier"), "role");
    const QJsonObject person = addPerson(server, *shop, name, role);
    if (person.value("pin").toString().isEmpty())
        return HttpResponse::error(409, QStringLiteral(ZAMO_TR_NOOP("No free PIN is left")));
    return HttpResponse::json(200, person);
}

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
    db.exec("CREATE INDEX saved_businesses_phone ON saved_businesses (owner_phone)");
}

void seedSignupDemo(LocalServer& server) {
    QJsonArray items;
    for (const ReadyItem& i : readyLists()[2].items)
        items.append(
            QJsonObject{{"name", QString::fromUtf8(i.nameEn)},
                        {"price_santim", i.priceSantim},
                        {"category", QString::fromUtf8(i.categoryEn ? i.categoryEn : "")}});
    const QJsonArray staff{QJsonObject{{"name", "Meron Alemu"}, {"role", "cashier"}},
                           QJsonObject{{"name", "Kidus Haile"}, {"role", "barber"}}};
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
    r.post("/store/saved-business/{id}/restore", route(restoreSavedBusiness));
    r.post("/employees", route(addEmployee));
}

}  // namespace zamo::local
