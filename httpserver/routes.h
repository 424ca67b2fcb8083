#pragma once
// The server's routes, each a plain function from request to reply.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/status.h"
#include "httpserver/administrators.h"
#include "httpserver/device_registry.h"
#include "httpserver/http_types.h"
#include "httpserver/public_catalog.h"
#include "httpserver/request_pacer.h"
#include "httpserver/static_files.h"
#include "httpserver/vendor_cache.h"
#include "store/db.h"

namespace httpserver {

struct RouteDeps {
  store::DB* db = nullptr;
  // Asks the server to stop; extra requests while one is pending are dropped.
  std::function<void()> quit;
  // The PC's own network addresses (lanIPs); the server asks the system at
  // most every few seconds.
  std::function<std::vector<std::string>()> lanIps;
  // The list asked again, for a Host the cached list lacks; may be empty.
  std::function<std::vector<std::string>()> lanIpsRecheck;
  // The PC's own name, under which browsers of the shop may reach it.
  std::string hostName;
  // The devices other than the PC that may read and write; without it none may.
  DeviceRegistry* devices = nullptr;
  // The public price catalog; without it the route answers 404.
  PublicCatalog* catalog = nullptr;
  // Takes a backup now; on success gives the file name.
  std::function<Status(const std::string& reason, std::string& fileName)> backupNow;
  // Backups asked for through the route: at most three a minute (each is a
  // whole copy of the data).
  std::shared_ptr<RequestPacer> backupPacer = std::make_shared<RequestPacer>(3, 60'000);
  // Who the administrators are, read again when their list changes.
  std::shared_ptr<Administrators> admins = std::make_shared<Administrators>();
  // Runs slow work (a backup) off the thread that answers requests; without
  // it the work runs at once.
  std::function<void(std::function<void()>)> inBackground;
  // The browser libraries under "/vendor/"; without it they answer 404.
  const VendorCache* vendors = nullptr;
  // The embedded files, the application page carrying the server's settings.
  StaticSite site;
  // The port the server listens on.
  int port = 0;
  // What the server found wrong at start and the owner should know (whole
  // Spanish sentences); only the PC's page is told.
  std::function<std::vector<std::string>()> ownerNotices;
};

// Every request: the checks of request_gate.h, then who may do what (the PC
// is the owner; other devices once approved; the public catalog, the page and
// its files for everyone), then the route. Gives a reply, or one with
// `pending` set that comes later (an accepted operation waits for its journal
// flush; a backup runs in the background).
Response handleRequest(const RouteDeps& deps, const Request& req);

// Paths that only the PC may write: the administrators' list.
bool isOwnerOnlyPath(std::string_view path);

// The path of a target, percent-decoded, without the query.
std::string requestPath(std::string_view target);
// The first value of a query parameter, percent-decoded ("" when absent).
std::string queryParam(std::string_view target, std::string_view name);

}  // namespace httpserver
