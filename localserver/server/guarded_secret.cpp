/*
 * Checks secrets under a limit on tries and words the refusals. verifyGuessLimited takes a try
 * from the server's GuessLimits, has the secret checked, gives the try back if it was right and
 * hands the verdict to the caller's continuation. verifyStaffAppPin is the same path with its
 * subject and rule filled in, and the refusals here are all built by tooManyTries.
 */
#include "server/guarded_secret.h"

#include "core/i18n/translate.h"
#include "routes/routes.h"
#include "server/local_server.h"

namespace zamo::local {

using http::HttpAnswer;
using http::HttpRequest;
using http::HttpResponse;

HttpResponse tooManyTries(const HttpRequest& r, const QString& why, qint64 secondsLeft) {
    QString wait;
    // Rounds up, so that the wait told is not shorter than the real one: 60 seconds give 1 minute,
    // 61 give 2.
    const qint64 minutes = (secondsLeft + 59) / 60;
    if (minutes <= 1) {
        wait = LocalServer::worded(r, QStringLiteral(ZAMO_TR_NOOP("Wait a minute and try again.")));
    } else if (minutes <= 90) {
        wait = LocalServer::worded(
            r, QStringLiteral(ZAMO_TR_NOOP("Wait {minutes} minutes and try again.")),
            {{"minutes", minutes}});
    } else {
        // Hours round up as well: 5401 seconds are 91 minutes, and (91 + 59) / 60 gives 2 hours.
        wait = LocalServer::worded(
            r, QStringLiteral(ZAMO_TR_NOOP("Wait {hours} hours and try again.")),
            {{"hours", (minutes + 59) / 60}});
    }
    // The header carries the exact seconds, not the rounded wait of the text.
    return HttpResponse::error(429, LocalServer::worded(r, why) + u' ' + wait)
        .withHeader("Retry-After", QByteArray::number(secondsLeft));
}

HttpResponse tooManyWrongTries(const HttpRequest& r, qint64 secondsLeft) {
    return tooManyTries(r, QStringLiteral(ZAMO_TR_NOOP("Too many wrong tries.")), secondsLeft);
}

QString accountQuestionSubject(const HttpRequest& request) {
    // A request handed to the router without a socket has no address; such callers (tests,
    // the server's own commands) share one count.
    return QStringLiteral("asks:") + request.remoteAddress.toString();
}

HttpResponse tooManyQuestions(const HttpRequest& request, qint64 secondsLeft) {
    return tooManyTries(
        request, QStringLiteral(ZAMO_TR_NOOP("Too many requests from this device.")), secondsLeft);
}

HttpAnswer verifyGuessLimited(LocalServer& server, const HttpRequest& request,
                              const QString& subject, const GuessRule& rule, const QString& secret,
                              const std::optional<QString>& stored,
                              std::function<HttpAnswer(bool right)> then) {
    // The try counts as wrong until proven right, so a check that never finishes still uses it up.
    const GuessTry taken = server.guessLimits().reserve(subject, rule);
    if (!taken.granted()) return tooManyWrongTries(request, taken.refusedFor);
    return server.verifySecretThen(secret, stored,
                                   [&server, taken, then = std::move(then)](bool right) {
                                       // The captured try tells release whether it started the
                                       // lock itself.
                                       if (right) server.guessLimits().release(taken);
                                       return then(right);
                                   });
}

QString staffAppLoginSubject(const QString& phone) {
    // The prefix keeps this count apart from others kept for the same phone.
    return QStringLiteral("staff-app:") + normalOwnerPhone(phone);
}

HttpAnswer verifyStaffAppPin(LocalServer& server, const HttpRequest& request, const QString& phone,
                             const QString& pin, const std::optional<QString>& storedPinHash,
                             std::function<HttpAnswer(bool right)> then) {
    return verifyGuessLimited(server, request, staffAppLoginSubject(phone), kWrongSecretRule, pin,
                              storedPinHash, std::move(then));
}

}  // namespace zamo::local
