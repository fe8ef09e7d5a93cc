#pragma once

#include <QList>
#include <QUrl>

namespace zamo {

// Hands a link to the platform: the browser, the dialler, the messaging app,
// Telegram or the companion SMS app.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the platform took the link.
    virtual bool open(const QUrl& url) = 0;
};

// Records what would have been opened.
class FakeUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override {
        opened << url;
        return answer;
    }
    QList<QUrl> opened;
    bool answer = true;
};

// Whether a link is of a kind the app opens: https anywhere, http only to this
// machine (the local server), tel, sms, tg and zamosms.
bool isAllowedExternalUrl(const QUrl& url);

// The one way out of the app: a link of another kind (file:, javascript:, a
// custom handler) is refused without reaching the platform, since links can be
// built from what the server or a person typed.
bool openExternalUrl(const QUrl& url);

}  // namespace zamo
