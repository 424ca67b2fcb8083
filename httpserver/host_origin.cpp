/*
 * Decides from the text of a request's headers whether it is addressed to this server and sent by
 * its own page. The Host and Origin checks share one path: the text is split into name and port,
 * the port is compared with the server's, and the name is matched against localhost, the PC's name
 * and its addresses. Text that cannot be split is refused. The media type test stands apart from
 * that path.
 */
#include "httpserver/host_origin.h"

#include <cctype>

#include "httpserver/lan_ips.h"

namespace httpserver {
namespace {
bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Five digits at most keep the value at 99999 or less, so the int cannot overflow. Leading zeros
// pass: "0080" equals port 80.
bool isPort(std::string_view text, int port) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value == port;
}

bool isOwnName(std::string_view name, const ServerNames& names, bool bracketed) {
  if (name.empty()) return false;
  if (bracketed) return isLocalAddress(name, names.ips);  // an IPv6 literal
  if (equalsNoCase(name, "localhost")) return true;
  if (!names.hostName.empty()) {
    if (equalsNoCase(name, names.hostName)) return true;
    // The 6 is the length of ".local": with the PC name "caja", only a ten-character text goes on
    // to the comparisons. Testing the size first also keeps the substr start from wrapping below
    // zero.
    if (name.size() == names.hostName.size() + 6 &&
        equalsNoCase(name.substr(name.size() - 6), ".local") &&
        equalsNoCase(name.substr(0, names.hostName.size()), names.hostName))
      return true;
  }
  // Only dotted IPv4 literals here: an IPv6 literal must come in brackets.
  if (name.find(':') != std::string_view::npos) return false;
  return isLocalAddress(name, names.ips);
}

// `hostPort` is "name", "name:port", "[v6]" or "[v6]:port"; `port` empty
// when absent.
bool splitHost(std::string_view hostPort, std::string_view& name, std::string_view& port,
               bool& bracketed) {
  bracketed = !hostPort.empty() && hostPort.front() == '[';
  std::string_view rest;
  if (bracketed) {
    std::size_t close = hostPort.find(']');
    if (close == std::string_view::npos) return false;
    name = hostPort.substr(1, close - 1);
    rest = hostPort.substr(close + 1);
  } else {
    // An IPv6 literal without brackets is cut at its first colon: "::1" gives an empty name and
    // the port ":1", which isPort refuses.
    std::size_t colon = hostPort.find(':');
    name = hostPort.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : hostPort.substr(colon);
  }
  if (rest.empty()) {
    port = {};
    return true;
  }
  if (rest.front() != ':') return false;
  port = rest.substr(1);
  // A bare colon, as in "localhost:", is refused rather than taken as no port.
  return !port.empty();
}
}  // namespace

bool isOwnHost(std::string_view host, const ServerNames& names) {
  std::string_view name, port;
  bool bracketed = false;
  if (!splitHost(host, name, port, bracketed)) return false;
  if (!port.empty() && !isPort(port, names.port)) return false;
  return isOwnName(name, names, bracketed);
}

bool isOwnOrigin(std::string_view origin, const ServerNames& names) {
  constexpr std::string_view kScheme = "http://";
  if (origin.size() <= kScheme.size() || !equalsNoCase(origin.substr(0, kScheme.size()), kScheme))
    return false;
  std::string_view name, port;
  bool bracketed = false;
  if (!splitHost(origin.substr(kScheme.size()), name, port, bracketed)) return false;
  if (!isPort(port.empty() ? std::string_view("80") : port, names.port)) return false;
  return isOwnName(name, names, bracketed);
}

bool isJsonContentType(std::string_view contentType) {
  std::string_view type = contentType.substr(0, contentType.find(';'));
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.remove_suffix(1);
  while (!type.empty() && (type.front() == ' ' || type.front() == '\t')) type.remove_prefix(1);
  return equalsNoCase(type, "application/json");
}

}  // namespace httpserver
