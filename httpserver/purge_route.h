#pragma once
// POST /api/purge: the removal of a period's records, whole or not at all,
// after a backup; or, with "preview", only the counts of what would go.
// Routed after the checks every change passes (request_gate.h).
#include "httpserver/routes.h"

namespace httpserver {

// `administrator`: the caller is the PC or an approved device of a person the
// administrators' list names; only they may remove (or count) a period.
Response purgeRoute(const RouteDeps& deps, const Request& req, bool administrator);

}  // namespace httpserver
