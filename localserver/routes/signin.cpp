// How a device gets a session: the owner by phone and password or by a fingerprint device
// key, a cashier at the till by PIN, and the owner's password change and reset.
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>

#include "core/i18n/translate.h"
#include "routes/routes.h"
#include "server/guarded_secret.h"
#include "server/local_server.h"
#include "server/staff_pins.h"

namespace zamo::local {
namespace {

using http::HttpAnswer;
using http::HttpRequest;
using http::HttpResponse;

constexpr qint64 kResetCodeLifetimeSecs = 15 * 60;
constexpr int kResetCodeTries = 5;

HttpResponse tooManyWrongCodes(const HttpRequest& r, qint64 secondsLeft) {
    return tooManyTries(r, QStringLiteral(ZAMO_TR_NOOP("Too many wrong codes.")), secondsLeft);
}

HttpResponse fieldRequired(const QString& field) {
    return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("Field required")),
                                    QJsonArray{QStringLiteral("body"), field});
}

std::optional<QString> textField(const QJsonObject& body, const QString& key) {
    const QJsonValue v = body.value(key);
    if (!v.isString()) return std::nullopt;
    return v.toString();
}

std::optional<qint64> idField(const QJsonObject& body, const QString& key) {
    const QJsonValue v = body.value(key);
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    // Casting a double beyond qint64's range is undefined, and past 2^53 a JSON number no
    // longer names one whole number anyway.
    constexpr double kLargestExact = 9007199254740992.0;  // 2^53
    if (!(d >= -kLargestExact && d <= kLargestExact) || d != std::trunc(d)) return std::nullopt;
    return qint64(d);
}

// Owners type their number in many ways: 0911 22 33 44, +251911223344, 251-911-223344. They
// are all one account, kept in the local form 09xxxxxxxx.
QString normalPhone(const QString& typed) {
    QString digits;
    bool plus = false;
    for (const QChar c : typed.trimmed()) {
        if (c.isDigit()) {
            digits += c;
        } else if (c == u'+' && digits.isEmpty()) {
            plus = true;
        }
    }
    if (digits.startsWith(QLatin1String("251")) && digits.size() == 12) {
        return QLatin1Char('0') + digits.mid(3);
    }
    if (!plus && digits.size() == 9 && (digits[0] == u'9' || digits[0] == u'7')) {
        return QLatin1Char('0') + digits;
    }
    return plus ? QLatin1Char('+') + digits : digits;
}

// The same rule the app applies before it sends a new password.
std::optional<QString> passwordProblem(const QString& password) {
    if (password.size() < 8)
        return QStringLiteral(ZAMO_TR_NOOP("The password needs at least 8 characters"));
    bool letter = false, digit = false;
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0x1200 && u <= 0x137F))
            letter = true;
        if (u >= '0' && u <= '9') digit = true;
    }
    if (!letter || !digit)
        return QStringLiteral(
            ZAMO_TR_NOOP("Use letters and numbers in the password, for example selam1999"));
    return std::nullopt;
}

QString platformSetting(Database& db, const QString& key) {
    return db.scalar("SELECT value FROM platform_settings WHERE key = ?", {key}).toString();
}

std::optional<Row> ownerByPhone(Database& db, const QString& phone) {
    return db.one("SELECT * FROM owners WHERE phone = ?", {normalPhone(phone)});
}

// What the guess counts are kept under. A phone counts whether an account has it or not, so a
// lock tells nobody which numbers have one.
QString pinSubject(qint64 employeeId) {
    return QStringLiteral("pin:%1").arg(employeeId);
}
QString passwordSubject(const QString& phone) {
    return QStringLiteral("password:") + normalPhone(phone);
}
QString codeSubject(const QString& phone) {
    return QStringLiteral("code:") + normalPhone(phone);
}
QString codeRequestSubject(const QString& phone) {
    return QStringLiteral("code-request:") + normalPhone(phone);
}

std::optional<QString> storedHash(const std::optional<Row>& row, const char* column) {
    if (!row || row->value(column).isNull()) return std::nullopt;
    return row->value(column).toString();
}

// The owner's session for their first business; the app moves it to the till's own
// business with /auth/owner/switch when that is another one. None when the owner has no
// business yet.
std::optional<QJsonObject> ownerSession(LocalServer& server, const Row& owner,
                                        const QString& deviceKeyHash = {}) {
    const qint64 ownerId = owner.value("id").toLongLong();
    const auto shop = server.db().one(
        "SELECT id, vertical FROM shops WHERE owner_id = ? ORDER BY id LIMIT 1", {ownerId});
    if (!shop) return std::nullopt;
    const qint64 shopId = shop->value("id").toLongLong();
    const QString token = server.issueToken(QStringLiteral("owner"), ownerId, shopId,
                                            QStringLiteral("owner"), deviceKeyHash);
    return QJsonObject{{"token", token},
                       {"shop_id", shopId},
                       {"vertical", shop->value("vertical").toString()},
                       {"name", owner.value("name").toString()},
                       {"phone", owner.value("phone").toString()},
                       {"must_change_password", owner.value("must_change_password").toInt() != 0}};
}

HttpResponse ownerSignedIn(LocalServer& server, const Row& owner,
                           const QString& deviceKeyHash = {}) {
    const auto session = ownerSession(server, owner, deviceKeyHash);
    if (!session)
        return HttpResponse::error(
            403, QStringLiteral(ZAMO_TR_NOOP("This account has no business yet")));
    return HttpResponse::json(200, *session);
}

HttpAnswer ownerLogin(LocalServer& server, const HttpRequest& r) {
    const QJsonObject body = r.jsonObject();
    const auto phone = textField(body, QStringLiteral("phone"));
    if (!phone) return fieldRequired(QStringLiteral("phone"));
    const auto password = textField(body, QStringLiteral("password"));
    if (!password) return fieldRequired(QStringLiteral("password"));
    const auto owner = ownerByPhone(server.db(), *phone);
    return verifyGuessLimited(
        server, r, passwordSubject(*phone), kWrongSecretRule, *password,
        storedHash(owner, "password_hash"), [&server, owner](bool right) -> HttpAnswer {
            if (!right)
                return HttpResponse::error(
                    401, QStringLiteral(ZAMO_TR_NOOP("Wrong phone number or password")));
            return ownerSignedIn(server, *owner);
        });
}

HttpResponse ownerSwitch(LocalServer& server, const HttpRequest& r) {
    auto who = server.requireOwner(r);
    if (!who) return who.reply();
    const auto shopId = idField(r.jsonObject(), QStringLiteral("shop_id"));
    if (!shopId) return fieldRequired(QStringLiteral("shop_id"));
    const auto shop = server.db().one(
        "SELECT id, vertical FROM shops WHERE id = ? AND owner_id = ?", {*shopId, who->subjectId});
    if (!shop)
        return HttpResponse::error(403, QStringLiteral(ZAMO_TR_NOOP("This business is not yours")));
    // The business is another, the device the same: a fingerprint session stays one.
    const QString token = server.issueToken(QStringLiteral("owner"), who->subjectId, *shopId,
                                            QStringLiteral("owner"), who->deviceKeyHash);
    return HttpResponse::json(200, QJsonObject{{"token", token},
                                               {"shop_id", *shopId},
                                               {"vertical", shop->value("vertical").toString()}});
}

// A device key stands for the owner on one device; only its hash is kept, like a token's.
HttpResponse issueDeviceKey(LocalServer& server, const HttpRequest& r) {
    auto who = server.requireOwner(r);
    if (!who) return who.reply();
    const QString key = randomToken();
    server.db().exec("INSERT INTO device_keys (key_hash, owner_id, created_at) VALUES (?, ?, ?)",
                     {tokenHash(key), who->subjectId, server.now()});
    return HttpResponse::json(200, QJsonObject{{"key", key}});
}

HttpResponse deviceLogin(LocalServer& server, const HttpRequest& r) {
    const auto key = textField(r.jsonObject(), QStringLiteral("key"));
    if (!key) return fieldRequired(QStringLiteral("key"));
    const QString keyHash = tokenHash(*key);
    const auto owner = server.db().one(
        "SELECT owners.* FROM device_keys JOIN owners ON owners.id = device_keys.owner_id "
        "WHERE device_keys.key_hash = ?",
        {keyHash});
    if (!owner) {
        return HttpResponse::error(
            401, QStringLiteral(ZAMO_TR_NOOP(
                     "This fingerprint login is no longer valid. Log in with your password.")));
    }
    return ownerSignedIn(server, *owner, keyHash);
}

// Whoever holds a key may give it up, signed in or not: a till that is being logged out or
// disconnected has often no owner session left, and the key is proof enough. The sessions the
// key opened end with it.
HttpResponse deleteDeviceKey(LocalServer& server, const HttpRequest& r) {
    const auto key = textField(r.jsonObject(), QStringLiteral("key"));
    if (!key) return fieldRequired(QStringLiteral("key"));
    const QString keyHash = tokenHash(*key);
    Database& db = server.db();
    db.transaction([&] {
        db.exec("DELETE FROM device_keys WHERE key_hash = ?", {keyHash});
        server.tokens().revokeOpenedWith(keyHash);
    });
    return HttpResponse::json(200, QJsonObject{{"ok", true}});
}

HttpAnswer staffLogin(LocalServer& server, const HttpRequest& r) {
    const QJsonObject body = r.jsonObject();
    const auto shopId = idField(body, QStringLiteral("shop_id"));
    if (!shopId) return fieldRequired(QStringLiteral("shop_id"));
    const auto employeeId = idField(body, QStringLiteral("employee_id"));
    if (!employeeId) return fieldRequired(QStringLiteral("employee_id"));
    const auto pin = textField(body, QStringLiteral("pin"));
    if (!pin) return fieldRequired(QStringLiteral("pin"));
    // Refused while locked even with the right PIN, or the lock would only slow the guessing.
    const auto employee = server.db().one(
        "SELECT id, name, role, pin_hash FROM employees WHERE id = ? AND shop_id = ? AND active = "
        "1",
        {*employeeId, *shopId});
    return verifyGuessLimited(
        server, r, pinSubject(*employeeId), kWrongSecretRule, *pin,
        storedHash(employee, "pin_hash"),
        [&server, employee, shopId = *shopId, employeeId = *employeeId,
         pinText = pin](bool right) -> HttpAnswer {
            // One answer for an unknown person and a wrong PIN, so nobody learns who exists.
            if (!right)
                return HttpResponse::error(401,
                                           QStringLiteral(ZAMO_TR_NOOP("Wrong PIN. Try again.")));
            // A PIN stored before keyed hashes were kept gets its keyed hash now that it is
            // known, so the shop's PINs are told apart without key derivations.
            server.db().exec("UPDATE employees SET pin_key = ? WHERE id = ? AND pin_key IS NULL",
                             {pinKey(server, shopId, *pinText), employeeId});
            const QString role = employee->value("role").toString();
            const QString token =
                server.issueToken(QStringLiteral("staff"), employeeId, shopId, role);
            return HttpResponse::json(200,
                                      QJsonObject{{"token", token},
                                                  {"role", role},
                                                  {"employee_id", employeeId},
                                                  {"name", employee->value("name").toString()}});
        });
}

// The till shows this list before anybody is signed in, so it carries nothing but what the
// tiles show.
HttpResponse loginList(LocalServer& server, const HttpRequest& r) {
    bool ok = false;
    const qint64 shopId = r.params.value(QStringLiteral("shopId")).toLongLong(&ok);
    if (!ok || !server.db().one("SELECT id FROM shops WHERE id = ?", {shopId})) {
        return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("Shop not found")));
    }
    QJsonArray list;
    for (const Row& row : server.db().all("SELECT id, name, role, photo_url FROM employees "
                                          "WHERE shop_id = ? AND active = 1 ORDER BY name, id",
                                          {shopId})) {
        const QVariant photo = row.value("photo_url");
        list.append(QJsonObject{{"id", row.value("id").toLongLong()},
                                {"name", row.value("name").toString()},
                                {"role", row.value("role").toString()},
                                {"photo_url", photo.isNull() ? QJsonValue() : photo.toString()}});
    }
    return HttpResponse::json(200, list);
}

HttpAnswer changePassword(LocalServer& server, const HttpRequest& r) {
    auto who = server.requireOwner(r);
    if (!who) return who.reply();
    const QJsonObject body = r.jsonObject();
    const auto oldPassword = textField(body, QStringLiteral("old_password"));
    if (!oldPassword) return fieldRequired(QStringLiteral("old_password"));
    const auto newPassword = textField(body, QStringLiteral("new_password"));
    if (!newPassword) return fieldRequired(QStringLiteral("new_password"));
    Database& db = server.db();
    const auto owner =
        db.one("SELECT phone, password_hash FROM owners WHERE id = ?", {who->subjectId});
    // A session is no licence to guess the password it could then change: the same count
    // as the login's.
    const QString subject = passwordSubject(owner ? owner->value("phone").toString() : QString());
    return verifyGuessLimited(
        server, r, subject, kWrongSecretRule, *oldPassword, storedHash(owner, "password_hash"),
        [&server, ownerId = who->subjectId, newPassword = *newPassword,
         sessionHash = tokenHash(r.bearerToken()),
         deviceKeyHash = who->deviceKeyHash](bool right) -> HttpAnswer {
            if (!right) {
                return HttpResponse::error(
                    400, QStringLiteral(ZAMO_TR_NOOP("The current password is wrong")));
            }
            if (const auto problem = passwordProblem(newPassword)) {
                return HttpResponse::validation(*problem,
                                                QJsonArray{QStringLiteral("body"), "new_password"});
            }
            return server.hashSecretThen(
                newPassword,
                [&server, ownerId, sessionHash, deviceKeyHash](const QString& hash) -> HttpAnswer {
                    // Whoever else knew the old password is let out: every other session
                    // ends, and every device key but the one this session came from, with
                    // the sessions it opened.
                    Database& db = server.db();
                    db.transaction([&] {
                        db.exec(
                            "UPDATE owners SET password_hash = ?, must_change_password = 0 "
                            "WHERE id = ?",
                            {hash, ownerId});
                        server.tokens().revokeSubject(QStringLiteral("owner"), ownerId,
                                                      sessionHash);
                        db.exec("DELETE FROM device_keys WHERE owner_id = ? AND key_hash IS NOT ?",
                                {ownerId, deviceKeyHash});
                    });
                    return HttpResponse::json(200, QJsonObject{{"ok", true}});
                });
        });
}

// The hosted service sends the code through its Telegram bot; this stand-in writes it to its
// own log instead, for whoever runs it.
HttpResponse forgotPassword(LocalServer& server, const HttpRequest& r) {
    const auto phone = textField(r.jsonObject(), QStringLiteral("phone"));
    if (!phone || phone->trimmed().isEmpty()) return fieldRequired(QStringLiteral("phone"));
    Database& db = server.db();
    GuessLimits& limits = server.guessLimits();
    // Every phone gets the same answer, whether an account has it or not, so nobody learns
    // from it which numbers have one; the asks of one address are limited all the same.
    const GuessTry asked = limits.reserve(accountQuestionSubject(r), kAccountQuestionRule);
    if (!asked.granted()) return tooManyQuestions(r, asked.refusedFor);
    // Each code comes with tries of its own, so the codes a phone may have are counted, and
    // so are the wrong codes typed for it, whichever code they were meant for.
    if (const qint64 left = limits.lockedFor(codeSubject(*phone)))
        return tooManyWrongCodes(r, left);
    const GuessTry request = limits.reserve(codeRequestSubject(*phone), kCodeRequestRule);
    if (!request.granted()) {
        return tooManyTries(
            r, QStringLiteral(ZAMO_TR_NOOP("Too many codes were asked for this phone number.")),
            request.refusedFor);
    }
    const QJsonObject alike{{"sent", true},
                            {"bot", platformSetting(db, QStringLiteral("password_bot"))},
                            {"support_phone", platformSetting(db, "support_phone")}};
    const auto owner = ownerByPhone(db, *phone);
    // The code goes out only to an owner the bot can reach.
    if (!owner || owner->value("telegram_chat_id").isNull()) return HttpResponse::json(200, alike);
    const QString code =
        QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QChar('0'));
    db.exec(
        "INSERT OR REPLACE INTO password_resets (owner_id, code_hash, expires_at, wrong_tries) "
        "VALUES (?, ?, ?, 0)",
        {owner->value("id").toLongLong(), tokenHash(code), server.now() + kResetCodeLifetimeSecs});
    std::fprintf(stderr,
                 "password reset code for %s: %s (valid for 15 minutes; the hosted service "
                 "sends it through Telegram)\n",
                 qPrintable(owner->value("phone").toString()), qPrintable(code));
    std::fflush(stderr);
    return HttpResponse::json(200, alike);
}

HttpAnswer resetPassword(LocalServer& server, const HttpRequest& r) {
    const QJsonObject body = r.jsonObject();
    const auto phone = textField(body, QStringLiteral("phone"));
    if (!phone) return fieldRequired(QStringLiteral("phone"));
    const auto code = textField(body, QStringLiteral("code"));
    if (!code) return fieldRequired(QStringLiteral("code"));
    const auto newPassword = textField(body, QStringLiteral("new_password"));
    if (!newPassword) return fieldRequired(QStringLiteral("new_password"));
    const HttpResponse refused = HttpResponse::error(
        400, QStringLiteral(ZAMO_TR_NOOP("Wrong or expired code. Ask for a new code.")));

    Database& db = server.db();
    GuessLimits& limits = server.guessLimits();
    const QString subject = codeSubject(*phone);
    // The try is taken before the code is looked at; only a reset that is carried out gives
    // it back.
    const GuessTry taken = limits.reserve(subject, kWrongCodeRule);
    if (!taken.granted()) return tooManyWrongCodes(r, taken.refusedFor);
    const auto owner = ownerByPhone(db, *phone);
    if (!owner) return refused;
    const qint64 ownerId = owner->value("id").toLongLong();
    const auto reset = db.one("SELECT * FROM password_resets WHERE owner_id = ? AND expires_at > ?",
                              {ownerId, server.now()});
    if (!reset) return refused;
    if (!constantTimeEquals(tokenHash(code->trimmed()).toLatin1(),
                            reset->value("code_hash").toString().toLatin1())) {
        // Six digits are few: a handful of guesses and the code is gone.
        if (reset->value("wrong_tries").toInt() + 1 >= kResetCodeTries) {
            db.exec("DELETE FROM password_resets WHERE owner_id = ?", {ownerId});
        } else {
            db.exec("UPDATE password_resets SET wrong_tries = wrong_tries + 1 WHERE owner_id = ?",
                    {ownerId});
        }
        return refused;
    }
    if (const auto problem = passwordProblem(*newPassword)) {
        limits.release(taken);
        return HttpResponse::validation(*problem,
                                        QJsonArray{QStringLiteral("body"), "new_password"});
    }
    return server.hashSecretThen(
        *newPassword,
        [&server, owner = *owner, ownerId, refused, subject,
         passwordLimit = passwordSubject(*phone),
         codeHash = reset->value("code_hash")](const QString& hash) -> HttpAnswer {
            Database& db = server.db();
            GuessLimits& limits = server.guessLimits();
            // The code may have been used by another reset while the password was hashed.
            // Whoever knew the old password, or holds a device key, is let out: the reply's
            // session is the owner's only one.
            bool used = false;
            db.transaction([&] {
                used = db.exec("DELETE FROM password_resets WHERE owner_id = ? AND code_hash = ?",
                               {ownerId, codeHash})
                           .numRowsAffected() > 0;
                if (!used) return;
                db.exec(
                    "UPDATE owners SET password_hash = ?, must_change_password = 0 WHERE id = ?",
                    {hash, ownerId});
                server.tokens().revokeSubject(QStringLiteral("owner"), ownerId);
                db.exec("DELETE FROM device_keys WHERE owner_id = ?", {ownerId});
                limits.clear(subject);
                limits.clear(passwordLimit);
            });
            if (!used) return refused;
            const auto session = ownerSession(server, owner);
            if (!session)
                return HttpResponse::error(
                    403, QStringLiteral(ZAMO_TR_NOOP("This account has no business yet")));
            return HttpResponse::json(200, QJsonObject{{"token", session->value("token")},
                                                       {"shop_id", session->value("shop_id")}});
        });
}

}  // namespace

HttpAnswer withOwnerPassword(LocalServer& server, const HttpRequest& r, qint64 ownerId,
                             const QString& password, std::function<HttpAnswer()> then) {
    const auto owner =
        server.db().one("SELECT phone, password_hash FROM owners WHERE id = ?", {ownerId});
    const QString subject = passwordSubject(owner ? owner->value("phone").toString() : QString());
    return verifyGuessLimited(
        server, r, subject, kWrongSecretRule, password, storedHash(owner, "password_hash"),
        [then = std::move(then)](bool right) -> HttpAnswer {
            if (!right)
                return HttpResponse::error(400,
                                           QStringLiteral(ZAMO_TR_NOOP("The password is wrong")));
            return then();
        });
}

QString normalOwnerPhone(const QString& typed) {
    return normalPhone(typed);
}

std::optional<QString> newPasswordRefusal(const QString& password) {
    return passwordProblem(password);
}

void registerSigninRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // A handler answers at once (HttpResponse) or after its key derivation (HttpAnswer).
    auto route = [&server](auto handler) {
        return [&server, handler](const HttpRequest& request) -> HttpAnswer {
            return handler(server, request);
        };
    };
    r.post("/auth/owner/login", route(ownerLogin));
    r.post("/auth/owner/switch", route(ownerSwitch));
    r.post("/auth/owner/device-key", route(issueDeviceKey));
    r.post("/auth/owner/device-key/delete", route(deleteDeviceKey));
    r.post("/auth/owner/device-login", route(deviceLogin));
    r.post("/auth/owner/password", route(changePassword));
    r.post("/auth/owner/forgot", route(forgotPassword));
    r.post("/auth/owner/reset", route(resetPassword));
    r.post("/auth/staff/login", route(staffLogin));
    r.get("/staff/login-list/{shopId}", route(loginList));
}

}  // namespace zamo::local
