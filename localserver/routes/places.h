#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

#include "http/http_request.h"

namespace zamo::local {

// GET /public/places: the cities the platform lists, each with its English and Amharic name,
// and the sub cities of the cities that have them.
QJsonObject placesReply();

// A shop's stored `location` column as the object the client sent, or null.
QJsonValue storedLocation(const QVariant& column);

// The one-line address of a stored location in the request's language ("Megenagna, Yeka,
// Addis Ababa, near Edna Mall"); null without a location or with nothing to say.
QJsonValue locationLine(const http::HttpRequest& request, const QJsonValue& location);

}  // namespace zamo::local
