// A business coming into being: the places a shop can be in, the ready-made item lists, the
// owner's sign-up or a further business, an earlier business brought back, and the first
// accounts and staff the wizard adds.
#include <QJsonObject>

#include "routes/places.h"
#include "routes/routes.h"
#include "server/local_server.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

HttpResponse places(LocalServer&, const HttpRequest&) {
    return HttpResponse::json(200, placesReply());
}

}  // namespace

void registerSignupRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) { return handler(server, request); };
    };
    r.get("/public/places", route(places));
}

}  // namespace zamo::local
