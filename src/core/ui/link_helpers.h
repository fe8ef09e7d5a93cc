#pragma once

#include <QString>

class QWidget;

namespace zamo {

// A note card that asks for a look: the warning icon and the text beside it, on the warning
// surface of the theme.
QWidget* warningNoteCard(const QString& text,
                         const QString& objectName = QStringLiteral("warningNote"));

// Opens a link the server or a person gave in the browser (or Telegram for its links) through
// the one checked opener; a link of a kind the app does not open is refused with a message
// over `context` instead of reaching the platform.
void openExternalLink(QWidget* context, const QString& url);

// Puts the text on the clipboard and says "Link copied" over `context`, only when the
// clipboard took it.
void copyLinkToClipboard(QWidget* context, const QString& text);

}  // namespace zamo
