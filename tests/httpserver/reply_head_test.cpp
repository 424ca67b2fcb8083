// A reply's head as the server writes it: the same bytes Beast's serializer
// writes for the same reply, so clients see no difference.
#include <gtest/gtest.h>

#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/http.hpp>

#include "httpserver/reply_head.h"

namespace {
namespace http = boost::beast::http;

// Builds the reference bytes for replyHead by letting Beast serialize the same reply.
// prepare_payload runs after the body is set because it derives the length header from that body.
std::string beastHead(const httpserver::Response& r, unsigned version, bool keepAlive) {
  http::response<http::string_body> res{static_cast<http::status>(r.status), version};
  // insert adds a field even when the name is already there, so both Set-Cookie values of the 206
  // case reach the output; set would keep only the last one.
  for (const auto& [name, value] : r.headers) res.insert(name, value);
  res.body() = r.body;
  res.keep_alive(keepAlive);
  res.prepare_payload();
  http::response_serializer<http::string_body> sr{res};
  std::string out;
  boost::beast::error_code ec;
  // Splitting makes the serializer hand out the header apart from the body, so the loop can stop
  // before any body byte gets into out.
  sr.split(true);
  while (!sr.is_header_done()) {
    sr.next(ec, [&](boost::beast::error_code&, const auto& buffers) {
      out += boost::beast::buffers_to_string(buffers);
      // The serializer advances only by what is consumed; without this call is_header_done would
      // stay false and the loop would not end.
      sr.consume(boost::beast::buffer_bytes(buffers));
    });
  }
  return out;
}

httpserver::Response reply(int status, std::vector<std::pair<std::string, std::string>> headers, std::string body) {
  httpserver::Response r;
  r.status = status;
  r.headers = std::move(headers);
  r.body = std::move(body);
  return r;
}

TEST(ReplyHead, SameBytesAsBeast) {
  const httpserver::Response cases[] = {
      reply(200, {}, "{\"ok\":true}"),
      reply(400, {}, "{\"code\":\"invalid_argument\",\"message\":\"Pedido inválido\"}\n"),
      reply(200, {{"Content-Type", "application/json; charset=utf-8"}, {"Cache-Control", "no-store"}}, "{}\n"),
      reply(304, {{"ETag", "\"abc\""}, {"Cache-Control", "no-cache"}}, ""),
      reply(206, {{"Content-Range", "bytes 0-1/10"}, {"Set-Cookie", "a=1"}, {"Set-Cookie", "b=2"}}, "ab"),
      reply(403, {{"Content-Type", "text/plain; charset=utf-8"}}, "solo desde esta PC"),
      reply(404, {{"x-custom", "valor"}}, "404 no encontrado"),
      reply(416, {}, ""),
  };
  // Each reply is compared four times, since the HTTP version and keep-alive together decide the
  // Connection field.
  for (const auto& r : cases)
    for (unsigned version : {10u, 11u})
      for (bool keepAlive : {false, true})
        EXPECT_EQ(httpserver::replyHead(r, version, keepAlive), beastHead(r, version, keepAlive))
            << r.status << " HTTP/" << version << (keepAlive ? " keep-alive" : " close");
}

}  // namespace
