// A seller's free account, the service's terms and privacy pages, and the confirmation of a
// phone through the Telegram bot, for which this server has a stand-in page of its own: the
// hosted service's bot is not reachable from a development machine.
#include "routes/seller.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <algorithm>
#include <cstdio>

#include "routes/routes.h"
#include "server/local_server.h"

namespace zamo::local {
namespace {

using http::HttpAnswer;
using http::HttpRequest;
using http::HttpResponse;

// How long a confirmation may wait for the phone to be shared.
constexpr qint64 kConfirmationLifetimeSecs = 10 * 60;
// Where the stand-in for the bot lives; the start's link points here.
const QString kBotStandInPath = QStringLiteral("/local-tool/phone-bot/");

// A missing key and a value of another type both come back as an empty string, so the form checks
// need only one path. A phone sent as the JSON number 912345678 counts as not given.
QString textOf(const QJsonObject& body, const char* key) {
    const QJsonValue v = body.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

// Counts digits only, so spacing and punctuation in a typed phone don't matter: "0912-34 56 78"
// counts as 10. It tells nothing about the prefix or about letters mixed in.
qsizetype digitCount(const QString& text) {
    return std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The location pair names the request body and the key in it. The field must be spelled as in the
// request, for example "phone", so the answer can be matched to its input.
HttpResponse fieldProblem(const QString& message, const QString& field) {
    return HttpResponse::validation(message, QJsonArray{QStringLiteral("body"), field});
}

// The app's checks of the form, in its order: a request made without the app gets the same
// answers.
std::optional<HttpResponse> sellerFormProblem(const QJsonObject& body) {
    // Length is taken after trimming, so " A " counts as 1 and is refused. sellerSignup trims
    // again before it stores the name, which keeps the stored value to the same minimum.
    if (textOf(body, "name").trimmed().size() < 2)
        return fieldProblem(QStringLiteral(ZAMO_TR_NOOP("Write your name")), "name");
    if (digitCount(textOf(body, "phone")) < 9)
        return fieldProblem(QStringLiteral(ZAMO_TR_NOOP("Enter a valid phone number")), "phone");
    // The password goes in untrimmed, and sellerSignup hashes it untrimmed too. Both must see the
    // same text, or the rule would be checked on a different password from the one stored.
    if (const auto problem = newPasswordRefusal(textOf(body, "password")))
        return fieldProblem(*problem, "password");
    if (textOf(body, "area").trimmed().size() < 2) {
        return fieldProblem(
            QStringLiteral(ZAMO_TR_NOOP("Write your area, for example Bole or CMC")), "area");
    }
    // store_name has no check here because it may be left out: sellerSignup then uses the person's
    // name for the shop.
    return std::nullopt;
}

// Shared by both lookups in sellerSignup, so a phone taken long ago and one taken during the
// hashing get the same 409 answer.
HttpResponse phoneTaken() {
    return HttpResponse::error(
        409, QStringLiteral(ZAMO_TR_NOOP(
                 "This phone number already has an account. Log in with your password.")));
}

// Runs in two stages. The form and a first phone lookup are settled at once; the rows and the
// token are made in the callback, when the password hash is ready. The callback's answer becomes
// the answer to the request.
HttpAnswer sellerSignup(LocalServer& server, const HttpRequest& r) {
    const QJsonObject body = r.jsonObject();
    if (const auto problem = sellerFormProblem(body)) return *problem;
    // The lookups, the insert and the reply all use this normal form. Using the raw text in one of
    // them would let two spellings of a number pass as different phones.
    const QString phone = normalOwnerPhone(textOf(body, "phone"));
    // An early way out that spares the hashing for a phone already known. It doesn't settle the
    // matter; the lookup inside the transaction does.
    if (server.db().one("SELECT id FROM owners WHERE phone = ?", {phone})) return phoneTaken();
    const QString name = textOf(body, "name").trimmed();
    const QString storeName = textOf(body, "store_name").trimmed();
    const QString area = textOf(body, "area").trimmed();
    // The strings are captured by value because the callback can run after this function's locals
    // are gone. The server is captured by reference and must still exist when the hash arrives.
    return server.hashSecretThen(textOf(body, "password"), [&server, phone, name, storeName,
                                                            area](const QString& hash) {
        Database& db = server.db();
        const QString now =
            QDateTime::fromSecsSinceEpoch(server.now(), Qt::UTC).toString(Qt::ISODate);
        // Filled in from inside the transaction's lambda. Both ids stay 0 when the phone turns out
        // to be taken, so they may be used only after that case has been answered.
        qint64 ownerId = 0, shopId = 0;
        bool taken = false;
        db.transaction([&] {
            // Another sign-up may have taken the phone while the password was hashed.
            taken = db.one("SELECT id FROM owners WHERE phone = ?", {phone}).has_value();
            // Leaves only the inner lambda, before anything is inserted; the 409 answer is built
            // after the transaction, from the flag.
            if (taken) return;
            ownerId = db.insert(
                "INSERT INTO owners (phone, name, password_hash, created_at) VALUES (?, ?, ?, ?)",
                {phone, name, hash, now});
            // The owner must be inserted first, since the shop row carries the new owner's id.
            // Both inserts share one transaction so that an owner isn't left without a shop.
            shopId = db.insert(
                "INSERT INTO shops (name, vertical, owner_id, seller_area, created_at) "
                "VALUES (?, 'seller', ?, ?, ?)",
                {storeName.isEmpty() ? name : storeName, ownerId, area, now});
        });
        if (taken) return HttpAnswer(phoneTaken());
        const QString token =
            server.issueToken(QStringLiteral("owner"), ownerId, shopId, QStringLiteral("owner"));
        return HttpAnswer(HttpResponse::json(200, QJsonObject{{"token", token},
                                                              {"shop_id", shopId},
                                                              {"vertical", "seller"},
                                                              {"name", name},
                                                              {"phone", phone}}));
    });
}

// The title is escaped but bodyHtml goes in as it is, so callers must pass finished HTML. The
// two-argument arg() fills both places in one pass, so a percent sequence in the body, such as
// "%2F" in an encoded token, isn't taken for a place marker.
HttpResponse page(const QString& title, const QString& bodyHtml) {
    const QString html = QStringLiteral(
                             "<!doctype html><html><head><meta charset=\"utf-8\">"
                             "<meta name=\"viewport\" content=\"width=device-width\">"
                             "<title>%1</title><style>body{font-family:sans-serif;max-width:640px;"
                             "margin:2em auto;padding:0 1em;line-height:1.5}</style></head>"
                             "<body><h1>%1</h1>%2</body></html>")
                             .arg(title.toHtmlEscaped(), bodyHtml);
    return HttpResponse::raw(200, html.toUtf8(), "text/html; charset=utf-8");
}

// The site's pages, in the words the hosted service's own would put there.
HttpResponse sitePage(const QString& title, const QString& text) {
    return page(title, QStringLiteral("<p>This is the local server that stands in for the hosted "
                                      "service; its page is shown here in its place.</p><p>") +
                           text + QStringLiteral("</p>"));
}

HttpResponse termsPage(LocalServer&, const HttpRequest&) {
    return sitePage(QStringLiteral("My Zamo: terms of use"),
                    QStringLiteral("Sell only what you are allowed to sell. Keep your password to "
                                   "yourself. The service may close an account that breaks these "
                                   "rules."));
}

HttpResponse privacyPage(LocalServer&, const HttpRequest&) {
    return sitePage(QStringLiteral("My Zamo: privacy"),
                    QStringLiteral("Your business data is kept in this server's data folder on "
                                   "this machine. Passwords and PINs are stored only as salted "
                                   "hashes."));
}

// A running confirmation of a token, or none when it is unknown or past its time.
std::optional<Row> confirmationOf(LocalServer& server, const QString& token) {
    // The row is looked up by the token's hash, since the table doesn't hold the token itself. The
    // limit is strict: a confirmation started at 1000 expires at 1600, is found at 1599 and no
    // longer at 1600. A row that is found may still have a NULL phone.
    return server.db().one(
        "SELECT phone FROM phone_confirmations WHERE token_hash = ? AND expires_at > ?",
        {tokenHash(token), server.now()});
}

HttpResponse confirmationStart(LocalServer& server, const HttpRequest&) {
    Database& db = server.db();
    // Expired rows are cleared on each start, which keeps abandoned confirmations from piling up.
    // The condition is the exact opposite of the one in confirmationOf, so a running confirmation
    // isn't removed.
    db.exec("DELETE FROM phone_confirmations WHERE expires_at <= ?", {server.now()});
    const QString token = randomToken();
    // The phone column is left out and so stays NULL, which confirmationStatus reports as
    // "pending".
    db.exec("INSERT INTO phone_confirmations (token_hash, expires_at) VALUES (?, ?)",
            {tokenHash(token), server.now() + kConfirmationLifetimeSecs});
    // The link uses the loopback host because the page behind it answers only requests from this
    // machine. The token is percent-encoded to stay a single path segment.
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(server.port()) + kBotStandInPath +
                        QString::fromLatin1(QUrl::toPercentEncoding(token));
    // The hosted service's link opens its Telegram bot; whoever runs this server opens this one.
    std::fprintf(stderr,
                 "phone confirmation: the Telegram bot's stand-in is %s (a local page, not "
                 "Telegram; valid for 10 minutes)\n",
                 qPrintable(url));
    std::fflush(stderr);
    return HttpResponse::json(200, QJsonObject{{"token", token}, {"url", url}});
}

// Only reads, so the app can ask again and again until the phone is there. The phone is given as
// it was shared; takeConfirmedPhone is the one that returns the normal form.
HttpResponse confirmationStatus(LocalServer& server, const HttpRequest& r) {
    const auto row = confirmationOf(server, r.params.value(QStringLiteral("token")));
    if (!row)
        return HttpResponse::error(404,
                                   QStringLiteral(ZAMO_TR_NOOP("Unknown or expired confirmation")));
    const QVariant phone = row->value("phone");
    if (phone.isNull()) return HttpResponse::json(200, QJsonObject{{"status", "pending"}});
    return HttpResponse::json(200, QJsonObject{{"status", "done"}, {"phone", phone.toString()}});
}

// The stand-in is a tool for the person at this machine: anyone else who could reach the
// server could confirm any number.
bool fromThisMachine(const HttpRequest& r) {
    return r.remoteAddress.isLoopback();
}

HttpResponse notFromThisMachine() {
    return HttpResponse::error(403,
                               QStringLiteral(ZAMO_TR_NOOP("Only this machine may use this page")));
}

QString standInIntro() {
    return QStringLiteral(
        "<p><b>A local tool of the development server.</b> The hosted service sends people to "
        "its Telegram bot, where they share their phone number. This page does the bot's part "
        "on this machine: type the phone number and press the button, then go back to the "
        "app.</p>");
}

HttpResponse botStandInPage(LocalServer& server, const HttpRequest& r) {
    if (!fromThisMachine(r)) return notFromThisMachine();
    const QString token = r.params.value(QStringLiteral("token"));
    // Only the existence of a running row matters here. If a phone was already shared, the form is
    // shown again and a new number replaces the old one.
    if (!confirmationOf(server, token)) {
        return page(QStringLiteral("Phone confirmation"),
                    standInIntro() + QStringLiteral("<p>This confirmation is unknown or has "
                                                    "expired. Start again in the app.</p>"));
    }
    // Every request body of this server is JSON, so the page sends its form as JSON too.
    const QString action = kBotStandInPath + QString::fromLatin1(QUrl::toPercentEncoding(token));
    return page(
        QStringLiteral("Phone confirmation"),
        standInIntro() +
            QStringLiteral(
                "<form id=\"share\"><label>Phone number <input name=\"phone\" "
                "type=\"tel\" autofocus required placeholder=\"09…\"></label> "
                "<button type=\"submit\">Share my phone number</button></form>"
                "<p id=\"result\"></p><script>"
                "document.getElementById('share').onsubmit = async (e) => {"
                " e.preventDefault();"
                " const r = await fetch('%1', {method: 'POST',"
                " headers: {'Content-Type': 'application/json'},"
                " body: JSON.stringify({phone: e.target.phone.value})});"
                " const answer = await r.json();"
                " document.getElementById('result').textContent = r.ok"
                " ? 'Shared: ' + answer.phone + '. Go back to the app: it continues by"
                " itself.' : (Array.isArray(answer.detail) ? answer.detail[0].msg : answer.detail);"
                "};</script>")
                .arg(action));
}

// The phone as the bot would share it: the person's own Telegram number, "+" and digits.
QString sharedPhone(const HttpRequest& r) {
    QString phone;
    // A plus sign is kept only while nothing has been collected yet: "+251 91-234" becomes
    // "+25191234", and "09+12" becomes "0912".
    for (const QChar c : textOf(r.jsonObject(), "phone"))
        if (c.isDigit() || (c == u'+' && phone.isEmpty())) phone += c;
    return phone;
}

HttpResponse botStandInShare(LocalServer& server, const HttpRequest& r) {
    if (!fromThisMachine(r)) return notFromThisMachine();
    const QString token = r.params.value(QStringLiteral("token"));
    const QString phone = sharedPhone(r);
    if (digitCount(phone) < 9)
        return fieldProblem(QStringLiteral(ZAMO_TR_NOOP("Enter a valid phone number")), "phone");
    // The expiry is tested in the same statement that writes the phone, so a confirmation that ran
    // out while the page was open isn't filled in. No changed row means an unknown or expired
    // token, hence the 404 below.
    const bool updated =
        server.db()
            .exec(
                "UPDATE phone_confirmations SET phone = ? WHERE token_hash = ? AND "
                "expires_at > ?",
                {phone, tokenHash(token), server.now()})
            .numRowsAffected() > 0;
    if (!updated)
        return HttpResponse::error(404,
                                   QStringLiteral(ZAMO_TR_NOOP("Unknown or expired confirmation")));
    return HttpResponse::json(200, QJsonObject{{"ok", true}, {"phone", phone}});
}

}  // namespace

// Hands out a confirmed phone once: the row is deleted, so a second call with the same token
// returns nothing. A confirmation still waiting for its phone also returns nothing, but its row
// stays and can be completed later.
std::optional<QString> takeConfirmedPhone(LocalServer& server, const QString& token) {
    const auto row = confirmationOf(server, token);
    if (!row || row->value("phone").isNull()) return std::nullopt;
    server.db().exec("DELETE FROM phone_confirmations WHERE token_hash = ?", {tokenHash(token)});
    // The row was read before the delete, so the phone is still at hand. It is brought to the form
    // in which sellerSignup stores owners' phones, so the two can be compared.
    return normalOwnerPhone(row->value("phone").toString());
}

// Needs the shops table to exist already and is meant to run once per database: neither the CREATE
// nor the ALTER statement allows for a table or column that is already there.
void sellerSchema(Database& db) {
    // phone is NULL until the person shares it through the bot.
    db.exec(R"(CREATE TABLE phone_confirmations (
        token_hash TEXT PRIMARY KEY,
        phone TEXT,
        expires_at INTEGER NOT NULL))");
    // Serves the clearing by expiry in confirmationStart; lookups by token go through the primary
    // key.
    db.exec("CREATE INDEX phone_confirmations_expiry ON phone_confirmations (expires_at)");
    // Where a seller without a shop sells from, as they wrote it.
    db.exec("ALTER TABLE shops ADD COLUMN seller_area TEXT");
}

void registerSellerRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // Binds the server to a handler and turns a plain HttpResponse into the HttpAnswer the router
    // takes, so immediate and deferred handlers register alike. The server is held by reference
    // and must outlive the routes.
    auto route = [&server](auto handler) {
        return [&server, handler](const HttpRequest& request) -> HttpAnswer {
            return handler(server, request);
        };
    };
    r.post("/auth/seller/signup", route(sellerSignup));
    r.get("/terms", route(termsPage));
    r.get("/privacy", route(privacyPage));
    r.post("/public/phone/tg/start", route(confirmationStart));
    r.get("/public/phone/tg/{token}", route(confirmationStatus));
    // The page and its form's target share one path and differ only in method. The name in braces
    // must stay "token", the key under which the handlers look it up in the request's params.
    r.get(kBotStandInPath + QStringLiteral("{token}"), route(botStandInPage));
    r.post(kBotStandInPath + QStringLiteral("{token}"), route(botStandInShare));
}

}  // namespace zamo::local
