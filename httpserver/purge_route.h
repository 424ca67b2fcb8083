#pragma once
// POST /api/purge: the removal of a period's records, whole or not at all,
// after a backup; or, with "preview", only the counts of what would go.
#include "httpserver/routes.h"

namespace httpserver {

Response purgeRoute(const RouteDeps& deps, const Request& req);

// The media type is application/json (parameters such as the charset aside).
bool isJsonContent(std::string_view contentType);

}  // namespace httpserver
