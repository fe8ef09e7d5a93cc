#pragma once

#include <QString>
#include <optional>

namespace zamo {

// Whether a newly chosen password may be sent: nothing when it is acceptable,
// otherwise the translated message to show. The text is taken exactly as
// typed. Passwords typed only to log in are never checked.
std::optional<QString> passwordProblem(const QString& password);

// passwordProblem, then whether the repeat matches: what a form that sets a new password checks
// before it sends anything.
std::optional<QString> newPasswordProblem(const QString& password, const QString& again);

// The hint under every new-password field.
QString passwordHint();

}  // namespace zamo
