/*
 * Picks the usable accounts out of the server's JSON reply, words one for display and builds the
 * body that declares a new one from typed text. It keeps no state, and a reply that is no array
 * gives an empty list.
 */
#include "till/review/payment_account.h"

#include <QRegularExpression>

#include "core/api/json_fields.h"

namespace zamo {

QList<PaymentAccount> activeAccounts(const QJsonValue& reply) {
    QList<PaymentAccount> out;
    for (const QJsonValue& v : reply.toArray()) {
        const QJsonObject account = v.toObject();
        if (flagOf(account, QStringLiteral("active"))) out << account;
    }
    return out;
}

QString accountLine(const PaymentAccount& account) {
    return textOf(account, QStringLiteral("holder_name")) + QStringLiteral(" · …") +
           textOf(account, QStringLiteral("last4"));
}

QString digitsOf(const QString& typed) {
    QString out;
    // Compares with ASCII digits because QChar::isDigit also accepts those of other scripts.
    for (const QChar c : typed)
        if (c >= u'0' && c <= u'9') out += c;
    return out;
}

std::optional<QJsonObject> newAccountBody(const QString& provider, const QString& typedName,
                                          const QString& typedNumber) {
    const QString name = typedName.trimmed();
    const QString number = digitsOf(typedNumber);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // A run of blanks is one gap, and only digits count: "12-34" passes with 4, "12-3" fails.
    if (name.split(blanks, Qt::SkipEmptyParts).size() < 2 || number.size() < 4) return std::nullopt;
    return QJsonObject{{"provider", provider}, {"holder_name", name}, {"number", number}};
}

}  // namespace zamo
