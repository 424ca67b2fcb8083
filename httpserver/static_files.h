#pragma once
#include <string_view>

#include "httpserver/http_types.h"

namespace httpserver {
// The embedded site: "/" is index.html, "/index.html" redirects to "/", an
// unknown file answers 404. Replies carry an ETag so a reload costs a 304.
Response serveStatic(std::string_view path, std::string_view ifNoneMatch);
}  // namespace httpserver
