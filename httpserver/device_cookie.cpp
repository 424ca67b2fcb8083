/*
 * Finds one named cookie in a request's Cookie header and builds the Set-Cookie text that gives a
 * device its secret.
 */
#include "httpserver/device_cookie.h"

namespace httpserver {
namespace {
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

// The first cookie with the name wins, and the name must match in case too. The result is a view
// into `header`, so it lives only as long as that text.
std::string_view cookieValue(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    std::size_t semi = header.find(';');
    std::string_view pair = trim(header.substr(0, semi));
    std::size_t eq = pair.find('=');
    if (eq != std::string_view::npos && trim(pair.substr(0, eq)) == name) {
      std::string_view value = trim(pair.substr(eq + 1));
      // A lone quote is one character long and stays as it is.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      return value;
    }
    if (semi == std::string_view::npos) break;
    header.remove_prefix(semi + 1);
  }
  return {};
}

std::string deviceCookie(std::string_view secret) {
  // Ten years: the device stays approved until the owner removes it.
  return std::string(kDeviceCookie) + "=" + std::string(secret) +
         "; Path=/; Max-Age=315360000; HttpOnly; SameSite=Strict";
}

}  // namespace httpserver
