#include "httpserver/routes.h"

#include <algorithm>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value.hpp>

#include "common/build_info.h"
#include "common/log.h"
#include "common/time_text.h"
#include "httpserver/device_cookie.h"
#include "httpserver/device_routes.h"
#include "httpserver/device_writes.h"
#include "httpserver/json_reply.h"
#include "httpserver/lan_ips.h"
#include "httpserver/phones_page.h"
#include "httpserver/range_route.h"
#include "httpserver/sse_gzip.h"
#include "httpserver/purge_route.h"
#include "httpserver/request_gate.h"
#include "httpserver/static_files.h"
#include "httpserver/vendor_route.h"
#include "store/canonical_json.h"
#include "store/json_read.h"
#include "store/op_ids.h"

namespace httpserver {
namespace json = boost::json;

namespace {
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percentDecode(std::string_view s, bool plusIsSpace) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(plusIsSpace && s[i] == '+' ? ' ' : s[i]);
  }
  return out;
}

const char* const kNotApproved =
    "Este dispositivo todavía no está aprobado. Pedile al dueño que lo apruebe en la PC.";
const char* const kBackupAdminsOnly = "Solo un administrador puede pedir una copia de seguridad.";
const char* const kBackupTooSoon =
    "Ya se hicieron varias copias de seguridad recién. Probá de nuevo en un minuto.";
const char* const kBackupFailed =
    "No se pudo guardar la copia de seguridad. Revisá que la PC tenga espacio libre.";
const char* const kOwnerOnly =
    "Solo el dueño puede cambiar los administradores, desde la PC del local.";

// Who sent a request: the PC itself (the owner), or a device in its standing.
struct Caller {
  bool owner = false;
  std::string_view secret;  // the device's cookie value
  DeviceStatus device;      // a device's standing, read once per request
  // The owner, or an approved device (whose use is noted).
  bool mayUseData() const { return owner || device.access == DeviceAccess::Approved; }
};

// The PC, or an approved device of a person the administrators' list names.
bool isAdministrator(const Caller& caller, const RouteDeps& deps) {
  if (caller.owner) return true;
  if (caller.device.access != DeviceAccess::Approved || !deps.admins) return false;
  return deps.admins->contains(*deps.db, caller.device.uid);
}

Response opReply(int status, std::string body) {
  Response r;  // no content type, as browsers of older builds expect
  r.status = status;
  r.body = std::move(body);
  return r;
}

Response whoami(const Caller& caller, const RouteDeps& deps) {
  std::string body = "{\"brand\":";
  store::appendJsonString(body, build::appName);
  body += caller.owner ? ",\"isOwner\":true" : ",\"isOwner\":false";
  body += ",\"version\":";
  store::appendJsonString(body, build::version);
  body += accessMembers(caller.owner, caller.device);
  // What the server found that the owner must hear of (a damaged journal),
  // for the PC alone and only when there is something to tell.
  if (caller.owner && deps.ownerNotices) {
    const std::vector<std::string> notices = deps.ownerNotices();
    if (!notices.empty()) {
      body += ",\"notices\":[";
      for (std::size_t i = 0; i < notices.size(); ++i) {
        if (i) body.push_back(',');
        store::appendJsonString(body, notices[i]);
      }
      body.push_back(']');
    }
  }
  body += "}\n";
  Response r = jsonReply(200, std::move(body));
  r.set("Cache-Control", "no-store");
  return r;
}

// The PC's addresses and the port the server listens on: with them the orders
// page writes the address at which phones of the shop open the price list, also
// when the page itself was loaded without a port.
Response info(const std::vector<std::string>& ips, int port) {
  std::string body = "{\"ips\":";
  if (ips.empty()) {
    body += "null";
  } else {
    body.push_back('[');
    for (size_t i = 0; i < ips.size(); ++i) {
      if (i) body.push_back(',');
      store::appendJsonString(body, ips[i]);
    }
    body.push_back(']');
  }
  body += ",\"port\":" + std::to_string(port) + ",\"version\":";
  store::appendJsonString(body, build::version);
  body += "}\n";
  return jsonReply(200, std::move(body));
}

// The op, path and data of one operation object; false when a key has the wrong type.
bool readOp(const json::object& obj, store::OpIn& out) {
  for (auto [key, target] : {std::pair{"op", &out.op}, std::pair{"path", &out.path}}) {
    if (auto* v = obj.if_contains(key)) {
      if (v->is_string()) *target = v->get_string();
      else if (!v->is_null()) return false;
    }
  }
  if (auto* v = obj.if_contains("data"); v && !v->is_null()) out.data = v;
  return true;
}

Response operation(const Request& req, const RouteDeps& deps, const Caller& caller) {
  if (!caller.mayUseData()) return opReply(403, errorObject("not_approved", kNotApproved));
  auto bad = [] { return opReply(400, errorObject("invalid_argument", "Pedido inválido")); };
  if (req.bodyTooLarge) return bad();
  // The parsed body lives only while the operation is checked and queued
  // (submit keeps its own text of it): a sale's fits in this buffer, so it
  // costs no allocation of its own.
  unsigned char arena[8192];
  json::monotonic_resource memory(arena, sizeof arena);
  json::storage_ptr storage(&memory);
  json::value body(storage);
  // The document sits two levels below the body in a batch.
  if (!store::parseFirstJson(req.body, body, store::kMaxDocumentDepth + 3, storage).ok()) return bad();
  if (!body.is_object()) return bad();
  const json::object& obj = body.get_object();
  store::OpIn single;
  if (!readOp(obj, single)) return bad();
  // A device's own id for the operation, so a resent one is applied once.
  std::string_view id;
  if (const json::value* v = obj.if_contains("id"); v && !v->is_null()) {
    if (!v->is_string() || !store::validOpId(v->get_string())) return bad();
    id = v->get_string();
  }
  std::vector<store::OpIn> ops;
  const bool batch = single.op == "batch";
  if (batch) {
    const json::value* list = obj.if_contains("ops");
    if (!list || !list->is_array()) return bad();
    ops.reserve(list->get_array().size());
    for (const auto& member : list->get_array()) {
      if (!member.is_object() || !readOp(member.get_object(), ops.emplace_back())) return bad();
    }
  } else {
    ops.push_back(single);
  }
  // A device's resent operation that the store accepted before is answered
  // as the first time, before its members are weighed against documents
  // changed since (an employee's sale an administrator voided meanwhile). The
  // PC's own go straight to the store, which answers repeats itself.
  if (!caller.owner && !id.empty() && deps.db->accepted(id)) return opReply(200, "{\"ok\":true}");
  // A device may not touch the administrators, alone or inside a batch.
  auto ownerOnly = [](const store::OpIn& o) { return isOwnerOnlyPath(o.path); };
  if (!caller.owner && std::any_of(ops.begin(), ops.end(), ownerOnly))
    return opReply(403, errorObject("forbidden", kOwnerOnly));
  // An employee's device writes what its screens offer, as the person approved on it.
  if (!caller.owner) {
    DeviceWriter writer{isAdministrator(caller, deps) ? Role::Administrator : Role::Employee,
                        caller.device.uid, caller.device.name};
    if (!admitDeviceWrite(*deps.db, writer, body, batch, ops))
      return opReply(403, errorObject("forbidden", kEmployeeRefused));
  }
  // Checked now; an accepted one is answered once its journal flush is done.
  auto reply = std::make_shared<PendingReply>();
  deps.db->submit(
      ops, batch,
      [reply](store::OpResult err) {
        reply->resolve(err ? opReply(400, errorObject(err->code, err->message))
                           : opReply(200, "{\"ok\":true}"));
      },
      id);
  Response r;
  r.pending = std::move(reply);
  return r;
}

// Work of seconds (a whole-store copy, a removal waiting for its journal
// flush) runs off the io threads, which run the flushes; the reply comes later.
Response replyLater(const RouteDeps& deps, std::function<Response()> make) {
  auto reply = std::make_shared<PendingReply>();
  auto work = [reply, make = std::move(make)] { reply->resolve(make()); };
  if (deps.inBackground) deps.inBackground(std::move(work));
  else work();
  Response r;
  r.pending = std::move(reply);
  return r;
}

Response backup(const Request& req, const RouteDeps& deps) {
  return replyLater(deps, [backupNow = deps.backupNow, reason = queryParam(req.target, "motivo")] {
    std::string fileName;
    Status s = backupNow ? backupNow(reason, fileName) : Status::Error("respaldos no disponibles");
    if (!s.ok()) {
      // The error names files of the PC: it goes to the log, not to the device.
      logError("copia de seguridad:", s);
      return textReply(500, kBackupFailed);
    }
    std::string body = "{\"file\":";
    store::appendJsonString(body, fileName);
    body += ",\"ok\":true}\n";
    return jsonReply(200, std::move(body));
  });
}

Response quit(const Request& req, const RouteDeps& deps) {
  if (!isLoopback(req.remoteAddress)) return textReply(403, "solo desde esta PC");
  Response r;
  r.body = "ok";
  r.set("Content-Type", "text/plain; charset=utf-8");
  r.afterSend = deps.quit;
  return r;
}

Response stream(const Request& req, const RouteDeps& deps, const Caller& caller) {
  Response r;
  if (!caller.owner) {
    // A device's stream ends at once when the owner removes its access.
    r.streamTicket = deps.devices ? deps.devices->openStream(caller.secret) : nullptr;
    if (!r.streamTicket) return textReply(403, kNotApproved);
  }
  r.eventStream = true;
  r.gzipStream = acceptsGzip(req.acceptEncoding);
  return r;
}

Response site(std::string_view path, const Request& req, const RouteDeps& deps,
              const std::vector<std::string>& ips) {
  Response r;
  if (path == "/celulares") {
    r = phonesPage(req, ips, deps.port);
  } else {
    // Every page address of the application is the same page; only names
    // with a dot are files.
    std::string_view file = path;
    if (path != "/" && path.find('.') == std::string_view::npos) file = "/";
    r = deps.site.serve(file, req.ifNoneMatch, req.acceptEncoding);
  }
  r.set("Cache-Control", "no-cache");
  return r;
}
}  // namespace

std::string requestPath(std::string_view target) {
  return percentDecode(target.substr(0, target.find('?')), false);
}

std::string queryParam(std::string_view target, std::string_view name) {
  size_t q = target.find('?');
  if (q == std::string_view::npos) return "";
  std::string_view query = target.substr(q + 1);
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    size_t eq = pair.find('=');
    if (percentDecode(pair.substr(0, eq), true) == name)
      return eq == std::string_view::npos ? "" : percentDecode(pair.substr(eq + 1), true);
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return "";
}

bool isOwnerOnlyPath(std::string_view path) { return path == "config/admins"; }

Response handleRequest(const RouteDeps& deps, const Request& req) {
  std::string path = requestPath(req.target);
  std::vector<std::string> ips = deps.lanIps ? deps.lanIps() : std::vector<std::string>();
  auto refused = refuseForeign(req, path, ServerNames{deps.port, ips, deps.hostName});
  if (refused && deps.lanIpsRecheck) {
    ips = deps.lanIpsRecheck();
    refused = refuseForeign(req, path, ServerNames{deps.port, ips, deps.hostName});
  }
  if (refused) return std::move(*refused);
  Caller caller;
  caller.owner = isLocalAddress(req.remoteAddress, ips);
  if (!caller.owner) {
    caller.secret = cookieValue(req.cookie, kDeviceCookie);
    if (deps.devices) caller.device = deps.devices->status(caller.secret);
  }

  if (path == "/api/op") return operation(req, deps, caller);
  if (path == "/api/stream") return stream(req, deps, caller);
  if (path == "/api/whoami") return whoami(caller, deps);
  if (path == "/api/range") {
    // Older records: the same access as the change stream.
    if (!caller.mayUseData()) return errorReply(403, "not_approved", kNotApproved);
    return rangeRead(req, *deps.db);
  }
  if (path == "/api/quit") return quit(req, deps);
  if (path == "/api/catalog" || path.starts_with("/api/catalog/")) {
    if (!deps.catalog) return textReply(404, "404 no encontrado");
    return deps.catalog->handle(*deps.db, std::string_view(path).substr(12), req);
  }
  if (path == "/api/devices" || path.starts_with("/api/devices/")) {
    if (!deps.devices) return textReply(404, "404 no encontrado");
    return deviceRoute(path, req, *deps.devices, caller.owner);
  }
  if (path == "/api/purge") {
    if (!caller.mayUseData()) return errorReply(403, "not_approved", kNotApproved);
    return replyLater(deps, [&deps, req, administrator = isAdministrator(caller, deps)] {
      return purgeRoute(deps, req, administrator);
    });
  }
  if (path == "/api/info" || path == "/api/backup") {
    if (!caller.mayUseData()) return textReply(403, kNotApproved);
    if (path == "/api/info") return info(ips, deps.port);
    if (!isAdministrator(caller, deps)) return textReply(403, kBackupAdminsOnly);
    if (deps.backupPacer && !deps.backupPacer->take("", nowUnixMillis()))
      return textReply(429, kBackupTooSoon);
    return backup(req, deps);
  }
  if (path.starts_with("/vendor/"))
    return vendorFile(deps.vendors, std::string_view(path).substr(8), req);
  return site(path, req, deps, ips);
}

}  // namespace httpserver
