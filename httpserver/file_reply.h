#pragma once
// A file's bytes as a reply, with the usual conditional and partial requests:
// Last-Modified / If-Modified-Since (304) and one byte range (206 or 416).
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "httpserver/http_types.h"

namespace httpserver {

// "Sun, 06 Nov 1994 08:49:37 GMT"
std::string httpDate(std::chrono::sys_seconds t);
// Reads the form httpDate writes; nothing for any other text.
std::optional<std::chrono::sys_seconds> parseHttpDate(std::string_view text);

// Several ranges in one request are answered with the whole file.
Response fileReply(std::string bytes, std::chrono::sys_seconds modified, const Request& req);

}  // namespace httpserver
