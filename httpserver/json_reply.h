#pragma once
// JSON replies of the API: a body with its content type, and the refusal
// object {"code","message"} that the browser shows as "No se pudo guardar: ...".
#include <string>

#include "httpserver/http_types.h"

namespace httpserver {

Response jsonReply(int status, std::string body);
// {"code":...,"message":...} and a line feed.
std::string errorObject(const std::string& code, const std::string& message);
// A refusal as a JSON reply.
Response errorReply(int status, const std::string& code, const std::string& message);

}  // namespace httpserver
