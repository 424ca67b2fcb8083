#pragma once
// The status line and header block of a reply, in the bytes Beast's
// serializer writes for it (the headers in their order, then Connection as
// the version needs it, then Content-Length), made in one string so a reply
// goes out in one send without building Beast's header object.
#include <string>

#include "httpserver/http_types.h"

namespace httpserver {

// `version` is 10 or 11, as in the request; `keepAlive` whether the
// connection stays open after this reply.
std::string replyHead(const Response& r, unsigned version, bool keepAlive);

}  // namespace httpserver
