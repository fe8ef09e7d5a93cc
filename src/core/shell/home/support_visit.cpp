/*
 * Turns a support grant, a JSON object, into the countdown and banner texts of a visit, and ends
 * the visit. The text helpers keep no state. Leaving runs in a fixed order: tell the desk, restore
 * the own sign-in, then close the shell's page.
 */
#include "core/shell/home/support_visit.h"

#include <QPointer>
#include <QWidget>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/shell/navigator.h"

namespace zamo {

QString countdownText(qint64 seconds) {
    const qint64 s = std::max<qint64>(0, seconds);
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // 75 seconds give "1:15" and 3725 give "1:02:05"; the leading part is not padded.
    if (s < 3600) return QString::number(s / 60) + u':' + two(s % 60);
    return QString::number(s / 3600) + u':' + two(s / 60 % 60) + u':' + two(s % 60);
}

qint64 secondsLeftOf(const QJsonObject& grant, const QDateTime& now) {
    const QDateTime ends =
        QDateTime::fromString(textOf(grant, QStringLiteral("ends_at")), Qt::ISODateWithMs);
    if (!ends.isValid()) return 0;
    // Negative once the end has passed; countdownText clamps that to "0:00".
    return now.secsTo(ends);
}

bool isTemplateVisit(const QJsonObject& grant) {
    return textOf(grant, QStringLiteral("kind")) == QLatin1String("template");
}

// The two visit banners are read by the operators, in English whatever the shop's language.
QString templateVisitText(const QJsonObject& grant) {
    return QStringLiteral("Template · ") + textOf(grant, QStringLiteral("name")) +
           QStringLiteral(" · add, change or remove items like an owner, then Done");
}

QString supportVisitText(const QJsonObject& grant) {
    return QStringLiteral("Support · ") + textOf(grant, QStringLiteral("code")) +
           QStringLiteral(" · ") + textOf(grant, QStringLiteral("name")) + QStringLiteral(" (") +
           textOf(grant, QStringLiteral("owner_name")) + u')';
}

QCoro::Task<> leaveSupportSession(QWidget& shell) {
    // The shell may be deleted while the request is awaited, so it is reached through this pointer
    // afterwards, not through the reference.
    QPointer<QWidget> self(&shell);
    const QJsonObject grant = api().signIn().supportGrant.value_or(QJsonObject{});
    const QString ticket = textOf(grant, QStringLiteral("ticket_id"));
    // A grant without a ticket skips the request but still goes through the rest of the exit.
    if (!ticket.isEmpty()) {
        try {
            co_await api().deskRequest(
                QStringLiteral("POST"),
                QStringLiteral("/tickets/") + ticket + QStringLiteral("/end-access"));
        } catch (const std::exception&) {
            // The visit ends here whatever the desk answered.
        }
    }
    // Runs before the check on `self`, so the own sign-in returns even when the shell is already
    // gone.
    api().restoreOwnSignIn();
    if (!self) co_return;
    if (Navigator* nav = Navigator::of(self)) nav->popPage(self);
}

}  // namespace zamo
