/*
 * Builds JSON replies: a refusal's code and message are written into one object text, which then
 * becomes the body of a reply with the given status.
 */
#include "httpserver/json_reply.h"

#include "store/canonical_json.h"

namespace httpserver {

Response jsonReply(int status, std::string body) {
  Response r;
  r.status = status;
  r.set("Content-Type", "application/json; charset=utf-8");
  r.body = std::move(body);
  return r;
}

std::string errorObject(const std::string& code, const std::string& message) {
  std::string out = "{\"code\":";
  store::appendJsonString(out, code);
  out += ",\"message\":";
  store::appendJsonString(out, message);
  // The line feed is part of the body that is sent.
  out += "}\n";
  return out;
}

Response errorReply(int status, const std::string& code, const std::string& message) {
  return jsonReply(status, errorObject(code, message));
}

}  // namespace httpserver
