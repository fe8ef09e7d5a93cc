#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "core/api/idempotent_post.h"
#include "signin/signup/signup_rules.h"

// The wizard's calls that create a business and take it into the session.
namespace zamo {

// The new owner's sign-up at `details.serverAddress` (refused before anything is sent when the
// address is not one a password may go to): the session is the owner's of the new business
// afterwards, its server and business saved, the token not. True when the phone and password
// were those of an existing account, which the business was added to.
QCoro::Task<bool> signUpOwner(SignupDetails details, QString typeKey, QJsonArray services,
                              QByteArray key);

// A signed-in owner's further business; the session moves to it as a business switch does.
QCoro::Task<> addBusinessToOwner(QJsonObject body, QByteArray key);

}  // namespace zamo
