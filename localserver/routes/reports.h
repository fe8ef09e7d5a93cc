#pragma once

namespace zamo::local {

class LocalServer;

// The fiscal year's earlier months of sales, before the demo's recent weeks, so the tax
// report and the year's report have every month to show.
void seedReportsDemo(LocalServer& server);

}  // namespace zamo::local
