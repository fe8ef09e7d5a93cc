#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <functional>

#include "http/http_answer.h"

namespace zamo::local {

class Database;
class LocalServer;

// The tables of a business coming into being: the replies kept for a repeated request, and the
// businesses an owner had before, kept to be brought back.
void signupSchema(Database& db);
// One person added with a PIN the server draws.
struct NewPerson {
    QString name;
    QString role;
};
// People added with PINs drawn for them, none a PIN another person of the shop has; `more`
// runs inside the transaction that writes them, and `then` gets the added records, each with
// its PIN (the only place the PIN is ever given). A PIN that cannot be drawn gives 409.
http::HttpAnswer addPeople(LocalServer& server, qint64 shop, const QList<NewPerson>& people,
                           std::function<void()> more,
                           std::function<http::HttpAnswer(const QJsonArray& added)> then);

// An earlier business kept for a second phone, so a sign-up with it is offered it back.
void seedSignupDemo(LocalServer& server);

}  // namespace zamo::local
