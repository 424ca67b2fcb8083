#pragma once
// The page "/celulares": which address to type on a phone to open the app.
#include <string>
#include <string_view>
#include <vector>

#include "httpserver/http_types.h"

namespace httpserver {

// The port the browser used, from its Host header ("localhost:8787" gives
// "8787"). The header is the client's text, so only a plain port number is
// taken; without one (no port, "[::1]", junk) the server's own port is shown,
// which is the port that browser reached.
std::string portFromHost(std::string_view host, int serverPort);

// The whole page for the PC's addresses (in order; may be empty) and a port.
std::string phonesPageHtml(const std::vector<std::string>& ips, std::string_view port);

// The reply for "/celulares".
Response phonesPage(const Request& req, const std::vector<std::string>& ips, int serverPort);

}  // namespace httpserver
