#pragma once
// The server's routes, each a plain function from request to reply.
#include <functional>
#include <string>
#include <vector>

#include "common/status.h"
#include "httpserver/http_types.h"
#include "httpserver/static_files.h"
#include "httpserver/vendor_cache.h"
#include "store/db.h"

namespace httpserver {

struct RouteDeps {
  store::DB* db = nullptr;
  // Asks the server to stop; extra requests while one is pending are dropped.
  std::function<void()> quit;
  // The PC's own network addresses (lanIPs), asked afresh on each use.
  std::function<std::vector<std::string>()> lanIps;
  // Takes a backup now; on success gives the file name.
  std::function<Status(const std::string& reason, std::string& fileName)> backupNow;
  // Runs slow work (a backup) off the thread that answers requests; without
  // it the work runs at once.
  std::function<void(std::function<void()>)> inBackground;
  // The browser libraries under "/vendor/"; without it they answer 404.
  const VendorCache* vendors = nullptr;
  // The embedded files, the application page carrying the server's settings.
  StaticSite site;
  // The port the server listens on.
  int port = 0;
};

// A reply, or one with `pending` set that comes later (an accepted operation
// waits for its journal flush; a backup runs in the background).
Response handleRequest(const RouteDeps& deps, const Request& req);

// The path of a target, percent-decoded, without the query.
std::string requestPath(std::string_view target);
// The first value of a query parameter, percent-decoded ("" when absent).
std::string queryParam(std::string_view target, std::string_view name);

}  // namespace httpserver
