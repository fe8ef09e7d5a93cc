#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>
#include <QVariant>

#include "http/http_request.h"

namespace zamo::test {

// The outcome of one request, for tests that talk HTTP directly rather than through the app.
struct HttpOutcome {
    QVariant status;  // invalid when no HTTP answer came
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QJsonValue json() const;  // the body as JSON; undefined when it is not JSON
};

// Sends one request and waits (at most 10 s) for its end. transferTimeoutMs > 0 makes the
// client give up after that much silence.
HttpOutcome sendAndWait(QNetworkAccessManager& nam, const QByteArray& method, const QString& url,
                        const QByteArray& body = {}, const http::HeaderList& headers = {},
                        int transferTimeoutMs = 0);

}  // namespace zamo::test
