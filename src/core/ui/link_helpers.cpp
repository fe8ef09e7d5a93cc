/*
 * Builds the warning card and takes links to the external opener or the clipboard. Opening shows a
 * message only on refusal, copying only on success.
 */
#include "core/ui/link_helpers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QUrl>

#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/url_opener.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"

namespace zamo {

QWidget* warningNoteCard(const QString& text, const QString& objectName) {
    auto* card = new QFrame;
    card->setObjectName(objectName);
    // The selector carries the object name, so the background and corners stay off frames inside
    // the card. The name therefore has to be usable as a style sheet id.
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 14px; }")
                            .arg(objectName, warningSurfaceColor().name()));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    auto* picture = new IconView(QStringLiteral("warning"), warningColor(), 22);
    picture->setObjectName(objectName + QStringLiteral("Icon"));
    markDecorative(picture);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addWidget(themeLabel(objectName + QStringLiteral("Text"), text, textColor, 14, 500), 1);
    return card;
}

void openExternalLink(QWidget* context, const QString& url) {
    // StrictMode turns a malformed address into an invalid QUrl instead of repairing it, and the
    // check below judges that same QUrl that would be opened.
    const QUrl link(url, QUrl::StrictMode);
    if (!isAllowedExternalUrl(link)) {
        showErrorSnack(context, zamo::tr("This link cannot be opened"));
        return;
    }
    openExternalUrl(link);
}

void copyLinkToClipboard(QWidget* context, const QString& text) {
    if (platform::clipboard().setText(text)) showMessageBar(context, zamo::tr("Link copied"));
}

}  // namespace zamo
