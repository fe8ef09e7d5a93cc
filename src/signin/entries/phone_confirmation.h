#pragma once

#include <QString>
#include <QUrl>

// What the Telegram confirmation of a phone sends and opens, apart from its dialog.
namespace zamo {

// GET /public/phone/tg/{token}, the token percent-encoded into the one segment: a token the
// server made up with "/" or "?" in it still asks about itself, not another path.
QString phoneConfirmationPath(const QString& token);

// Whether the server's bot link may be opened: Telegram's own scheme, https, or http to this
// machine (the local server's stand-in for the bot). Nothing else, however the server wrote it.
bool isBotLink(const QUrl& url);
// Opens the bot link as the server gave it; a link of another kind, or one the platform does
// not take, is let go quietly (the person can press "Open Telegram" again).
void openBotLink(const QString& url);

}  // namespace zamo
