#pragma once

namespace zamo::local {

class LocalServer;

// Each file in routes/ adds the paths of one area of the app to the server's router. The
// list in routes.cpp is the one place that names them all.
void registerCoreRoutes(LocalServer& server);  // /app/version, /catalog/types

void registerAllRoutes(LocalServer& server);

}  // namespace zamo::local
