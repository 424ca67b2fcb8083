#pragma once
// The cookie that carries an approved device's secret. HttpOnly keeps it from
// the page's scripts; SameSite=Strict keeps other sites' pages from sending it.
#include <string>
#include <string_view>

namespace httpserver {

inline constexpr std::string_view kDeviceCookie = "norvi_dispositivo";

// The value of the named cookie in a Cookie header ("" when absent).
std::string_view cookieValue(std::string_view header, std::string_view name);
// The Set-Cookie value that hands the secret to the device for good.
std::string deviceCookie(std::string_view secret);

}  // namespace httpserver
