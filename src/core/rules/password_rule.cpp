#include "core/rules/password_rule.h"

#include "core/i18n/translate.h"

namespace zamo {

std::optional<QString> passwordProblem(const QString& password) {
    // Counted in UTF-16 code units, spaces included: what the server counts.
    if (password.size() < 8) return zamo::tr("The password needs at least 8 characters");
    bool letter = false;
    bool digit = false;
    for (QChar c : password) {
        const char16_t u = c.unicode();
        // The whole Ethiopic block counts as letters, its numerals included;
        // accented Latin and other scripts do not.
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0x1200 && u <= 0x137F))
            letter = true;
        else if (u >= '0' && u <= '9')
            digit = true;
    }
    if (!letter || !digit)
        return zamo::tr("Use letters and numbers in the password, for example selam1999");
    return std::nullopt;
}

std::optional<QString> newPasswordProblem(const QString& password, const QString& again) {
    if (auto problem = passwordProblem(password)) return problem;
    if (password != again) return zamo::tr("The two passwords are not the same");
    return std::nullopt;
}

QString passwordHint() {
    return zamo::tr("At least 8 characters, with letters and numbers");
}

}  // namespace zamo
