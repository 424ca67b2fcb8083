#pragma once
// A header of a route's reply, for tests of the routes without sockets.
#include <string>

#include "httpserver/http_types.h"

// The first value of the header, or "<none>".
inline std::string header(const httpserver::Response& r, const std::string& name) {
  for (const auto& [n, v] : r.headers)
    if (n == name) return v;
  return "<none>";
}
