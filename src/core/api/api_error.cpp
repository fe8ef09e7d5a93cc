#include "core/api/api_error.h"

#include <QDebug>

#include "core/i18n/translate.h"

namespace zamo {

QString failureText(const std::exception& e) {
    if (const auto* api = dynamic_cast<const ApiError*>(&e)) return api->message;
    // The technical reason helps whoever reads the log; the person at the till
    // gets a sentence they can act on.
    qWarning().noquote() << "request failed:" << e.what();
    if (dynamic_cast<const DecodeError*>(&e)) {
        return zamo::tr("The server sent an answer this app cannot read. Try again in a moment.");
    }
    if (dynamic_cast<const TransportError*>(&e)) {
        return zamo::tr(
            "The download did not finish. Check the internet connection and try again.");
    }
    return zamo::tr("Something went wrong. Try again.");
}

}  // namespace zamo
