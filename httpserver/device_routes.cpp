/*
 * Answers the /api/devices requests by turning HTTP into DeviceRegistry calls and their results
 * into JSON. deviceRoute is the way in: without `owner`, which its caller decides, a request can
 * only ask for access, while the list and the approve, reject and revoke answers need it. The
 * registry holds all the state. Its refusals go out through refusalReply, and a new secret leaves
 * in a cookie, not in the body.
 */
#include "httpserver/device_routes.h"

#include <boost/json/value.hpp>

#include "httpserver/device_cookie.h"
#include "httpserver/json_reply.h"
#include "httpserver/sha256.h"
#include "store/canonical_json.h"
#include "store/json_read.h"

namespace httpserver {
namespace json = boost::json;

namespace {
const char* const kOnlyFromPC = "solo desde esta PC";

// Exact statuses are tested before the 500 range; what is left, such as 400, becomes
// invalid_argument. A revoke that could not be saved also arrives here as a 500, though the access
// has already ended.
Response refusalReply(const DeviceRefusal& r) {
  const char* code = r.status == 404   ? "not_found"
                     : r.status == 409 ? "taken"
                     : r.status == 429 ? "too_many"
                     : r.status >= 500 ? "disk"
                                       : "invalid_argument";
  return errorReply(r.status, code, r.message);
}

// The text members of a small JSON body; false when it is not an object.
bool readBody(const Request& req, json::object& out) {
  json::value v;
  if (req.bodyTooLarge || !store::parseFirstJson(req.body, v, 4).ok() || !v.is_object())
    return false;
  out = std::move(v.get_object());
  return true;
}

// A missing member and one that is not a string both give "", which request() refuses as a name or
// a uid.
std::string member(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

Response list(const Request& req, DeviceRegistry& devices) {
  Response r = jsonReply(200, devices.listJson());
  // The tag is made from the body, so it follows the list's content. Last uses are cut to the
  // minute, so repeated polls can match and get a 304 without a body.
  Sha256Digest d = sha256(r.body);
  const std::string etag = "\"" + hexText(d.data(), 16) + "\"";
  r.set("Cache-Control", "no-cache");
  r.set("ETag", etag);
  if (req.ifNoneMatch == etag) {
    r.status = 304;
    r.body.clear();
  }
  return r;
}

Response requestAccess(const Request& req, DeviceRegistry& devices) {
  json::object body;
  if (!readBody(req, body)) return errorReply(400, "invalid_argument", "Pedido inválido");
  DeviceStatus status;
  std::string secret;
  auto refused = devices.request(cookieValue(req.cookie, kDeviceCookie), member(body, "name"),
                                 member(body, "uid"), req.remoteAddress, status, secret);
  if (refused) return refusalReply(*refused);
  // accessMembers starts with a comma so that it can follow other members; here it comes first, so
  // `,"access":"pending"` loses that comma.
  std::string out = "{" + accessMembers(false, status).substr(1) + "}\n";
  Response r = jsonReply(200, std::move(out));
  r.set("Cache-Control", "no-store");
  // Empty when the cookie already belongs to an approved device or to the same waiting request:
  // that secret stays valid.
  if (!secret.empty()) r.set("Set-Cookie", deviceCookie(secret));
  return r;
}

Response answer(std::string_view action, const Request& req, DeviceRegistry& devices) {
  json::object body;
  if (!readBody(req, body)) return errorReply(400, "invalid_argument", "Pedido inválido");
  const std::string id = member(body, "id");
  std::optional<DeviceRefusal> refused = action == "approve"  ? devices.approve(id)
                                         : action == "reject" ? devices.reject(id)
                                                              : devices.revoke(id);
  if (refused) return refusalReply(*refused);
  return jsonReply(200, "{\"ok\":true}\n");
}
}  // namespace

std::string accessMembers(bool owner, const DeviceStatus& device) {
  const char* access = owner                                     ? "owner"
                       : device.access == DeviceAccess::Approved ? "approved"
                       : device.access == DeviceAccess::Pending  ? "pending"
                                                                 : "none";
  std::string out = ",\"access\":\"";
  out += access;
  out += '"';
  if (!owner && device.access != DeviceAccess::None) {
    if (!device.code.empty()) {
      out += ",\"code\":";
      store::appendJsonString(out, device.code);
    }
    out += ",\"name\":";
    store::appendJsonString(out, device.name);
    out += ",\"uid\":";
    store::appendJsonString(out, device.uid);
  }
  return out;
}

Response deviceRoute(std::string_view path, const Request& req, DeviceRegistry& devices,
                     bool owner) {
  if (path == "/api/devices/request") {
    if (owner) return errorReply(400, "invalid_argument", "Esta PC no necesita aprobación.");
    return requestAccess(req, devices);
  }
  // Must stay below the request path, the one path open to others; everything after it may count
  // on the owner.
  if (!owner) return textReply(403, kOnlyFromPC);
  if (path == "/api/devices") return list(req, devices);
  constexpr std::string_view kPrefix = "/api/devices/";
  std::string_view action = path.starts_with(kPrefix) ? path.substr(kPrefix.size()) : "";
  if (action == "approve" || action == "reject" || action == "revoke")
    return answer(action, req, devices);
  return textReply(404, "404 no encontrado");
}

}  // namespace httpserver
