/*
 * Sends one request through the caller's network manager, waits in a nested event loop for its
 * end, and copies status, body and error out before the reply is let go.
 */
#include "wait_reply.h"

#include <QSignalSpy>

namespace zamo::test {

QJsonValue HttpOutcome::json() const {
    http::HttpRequest r;
    r.body = body;
    return r.json().value_or(QJsonValue(QJsonValue::Undefined));
}

HttpOutcome sendAndWait(QNetworkAccessManager& nam, const QByteArray& method, const QString& url,
                        const QByteArray& body, const http::HeaderList& headers,
                        int transferTimeoutMs) {
    QNetworkRequest request{QUrl(url)};
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    if (transferTimeoutMs > 0) request.setTransferTimeout(transferTimeoutMs);
    QNetworkReply* reply = nam.sendCustomRequest(request, method, body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply that has already finished will not signal again, so waiting on it would use up the
    // full 10 s.
    if (!reply->isFinished() && !finished.wait(10000))
        qWarning("no answer within 10 s: %s", qPrintable(url));
    HttpOutcome out{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute),
                    reply->isOpen() ? reply->readAll() : QByteArray(), reply->error()};
    reply->deleteLater();
    return out;
}

}  // namespace zamo::test
