#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "http/http_answer.h"
#include "http/http_request.h"
#include "server/guess_limits.h"

namespace zamo::local {

class LocalServer;

// 429, worded as "why. Wait how long and try again." in the asker's language; Retry-After
// says the same to a program.
http::HttpResponse tooManyTries(const http::HttpRequest& request, const QString& why,
                                qint64 secondsLeft);
// The same with "Too many wrong tries."
http::HttpResponse tooManyWrongTries(const http::HttpRequest& request, qint64 secondsLeft);

// What the questions that tell whether a phone has an account (a reset code asked for, a
// sign-up) are counted under: the client's address, as kAccountQuestionRule allows.
QString accountQuestionSubject(const http::HttpRequest& request);
// 429 for an address past kAccountQuestionRule.
http::HttpResponse tooManyQuestions(const http::HttpRequest& request, qint64 secondsLeft);

// The one way a secret is checked under a guess limit. A try of subject's allowance is taken
// before the key derivation (refused with 429 at once while the subject is locked); the
// derivation runs on a worker thread; a right secret gives the try back. `then` runs on the
// server's thread with the verdict. Without a stored hash the secret is checked against the
// stand-in all the same, so the time of a refusal does not tell whether the account exists.
http::HttpAnswer verifyGuessLimited(LocalServer& server, const http::HttpRequest& request,
                                    const QString& subject, const GuessRule& rule,
                                    const QString& secret, const std::optional<QString>& stored,
                                    std::function<http::HttpAnswer(bool right)> then);

// What the staff app's own login (phone and PIN) counts its wrong PINs under: the phone, in
// its one stored form, whichever of that phone's staff records the PIN was tried on.
QString staffAppLoginSubject(const QString& phone);
// The staff app's login check: pin against the chosen staff record's stored hash, limited
// as the till's PIN login is (the fifth wrong PIN for a phone locks it for 5 minutes).
http::HttpAnswer verifyStaffAppPin(LocalServer& server, const http::HttpRequest& request,
                                   const QString& phone, const QString& pin,
                                   const std::optional<QString>& storedPinHash,
                                   std::function<http::HttpAnswer(bool right)> then);

}  // namespace zamo::local
