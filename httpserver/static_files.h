#pragma once
#include <string_view>

#include "httpserver/http_types.h"

namespace httpserver {
// The embedded site: "/" is index.html, "/index.html" redirects to "/", an
// unknown file answers 404. Replies carry an ETag so a reload costs a 304.
// A non-empty indexPage is served in place of the embedded index.html.
Response serveStatic(std::string_view path, std::string_view ifNoneMatch,
                     std::string_view indexPage = {});
// The embedded index.html.
std::string_view embeddedIndexPage();
}  // namespace httpserver
