/*
 * Pure helpers for the connection loop in server.cpp: they size each transfer's deadline, reject
 * body framing it will not read, and tell a broken request from a read that merely ended.
 */
#include "httpserver/request_limits.h"

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>

namespace httpserver {

std::chrono::steady_clock::duration transferTime(std::size_t bytes) {
  // Multiplying before dividing keeps fractions of a second: 49152 bytes give 1500 ms, so 11.5 s
  // with the grace.
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      kTransferGrace + std::chrono::milliseconds(bytes * 1000 / kSlowestBytesPerSecond));
}

bool readableTransferCoding(const std::vector<std::string_view>& values) {
  if (values.empty()) return true;
  if (values.size() > 1) return false;
  std::string_view v = values.front();
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!v.empty() && blank(v.front())) v.remove_prefix(1);
  while (!v.empty() && blank(v.back())) v.remove_suffix(1);
  return boost::beast::iequals(v, std::string_view("chunked"));
}

bool isMalformed(const boost::system::error_code& ec) {
  namespace http = boost::beast::http;
  // Error numbers mean something only within their category, so a socket error must not reach the
  // switch.
  if (!ec || ec.category() != make_error_code(http::error::bad_method).category()) return false;
  switch (static_cast<http::error>(ec.value())) {
    case http::error::end_of_stream:
    case http::error::partial_message:
    case http::error::short_read:
    case http::error::need_more:
    case http::error::need_buffer:
    case http::error::body_limit:
    case http::error::stale_parser:
      return false;
    default:
      return true;
  }
}

}  // namespace httpserver
