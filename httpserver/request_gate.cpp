/*
 * Decides whether a request may go on to its route, from its path, method and headers. The host is
 * checked for every path, the origin for everything under "/api/", and the method and content type
 * only for the routes that isChangeRoute lists.
 */
#include "httpserver/request_gate.h"

namespace httpserver {

// Paths must match exactly. A new route that changes data has to be added here, or refuseForeign
// lets it through with any method except OPTIONS and any content type.
bool isChangeRoute(std::string_view path) {
  static constexpr std::string_view kChanges[] = {"/api/op",
                                                  "/api/backup",
                                                  "/api/purge",
                                                  "/api/quit",
                                                  "/api/devices/request",
                                                  "/api/devices/approve",
                                                  "/api/devices/reject",
                                                  "/api/devices/revoke"};
  for (std::string_view c : kChanges)
    if (path == c) return true;
  return false;
}

std::optional<Response> refuseForeign(const Request& req, std::string_view path,
                                      const ServerNames& names) {
  if (!isOwnHost(req.host, names)) return textReply(403, kForeignHost);
  if (!path.starts_with("/api/")) return std::nullopt;
  // A request without an Origin header passes, since only an origin that is present can be
  // compared.
  if (!req.origin.empty() && !isOwnOrigin(req.origin, names)) return textReply(403, kForeignOrigin);
  if (req.method == "OPTIONS") return textReply(405, kMethodNotAllowed);
  if (!isChangeRoute(path)) return std::nullopt;
  if (req.method != "POST") return textReply(405, kMethodNotAllowed);
  if (!isJsonContentType(req.contentType)) return textReply(415, kNotJson);
  return std::nullopt;
}

}  // namespace httpserver
