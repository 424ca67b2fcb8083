/*
 * Builds the head of a reply as one string: the status line, the reply's own headers in order, a
 * Connection line when needed, then the length and the blank line.
 */
#include "httpserver/reply_head.h"

#include <boost/beast/http/status.hpp>

namespace httpserver {

std::string replyHead(const Response& r, unsigned version, bool keepAlive) {
  namespace http = boost::beast::http;
  const auto reason = http::obsolete_reason(static_cast<http::status>(r.status));
  const std::string length = std::to_string(r.bytes().size());
  // Room for the fixed parts, including the longest Connection line; each header adds 4 for ": "
  // and the line end. A low estimate would only cost another allocation.
  std::size_t size = 64 + reason.size() + length.size();
  for (const auto& [name, value] : r.headers) size += name.size() + value.size() + 4;
  std::string out;
  out.reserve(size);
  out += version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
  out += std::to_string(r.status);
  out.push_back(' ');
  out.append(reason.data(), reason.size());
  out += "\r\n";
  for (const auto& [name, value] : r.headers) {
    out += name;
    out += ": ";
    out += value;
    out += "\r\n";
  }
  // HTTP/1.1 stays open unless told, HTTP/1.0 closes unless told.
  if (version == 10 && keepAlive) out += "Connection: keep-alive\r\n";
  if (version != 10 && !keepAlive) out += "Connection: close\r\n";
  out += "Content-Length: ";
  out += length;
  out += "\r\n\r\n";
  return out;
}

}  // namespace httpserver
