#pragma once
// Whether a request is addressed to this server (its Host header) and sent by
// this server's own pages (its Origin header). A web page of another site may
// make the owner's browser send requests here; the Host check stops a name of
// another site that resolves to this PC (DNS rebinding), the Origin check
// stops another site's page.
#include <string>
#include <string_view>
#include <vector>

namespace httpserver {

// The names under which this server is reached.
struct ServerNames {
  int port = 0;
  std::vector<std::string> ips;  // the PC's network addresses (lanIPs)
  std::string hostName;          // the PC's own name; empty when unknown
};

// "localhost", a loopback address, one of the PC's addresses ("[::1]" in
// brackets) or the PC's name (also with ".local"), each with or without
// ":<port>"; a port that is given must be this server's.
bool isOwnHost(std::string_view host, const ServerNames& names);
// "http://" and an own host; a missing port means 80, as browsers write it.
bool isOwnOrigin(std::string_view origin, const ServerNames& names);
// The media type is application/json (parameters such as charset allowed).
bool isJsonContentType(std::string_view contentType);

}  // namespace httpserver
