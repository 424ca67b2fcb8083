#pragma once
// The change stream compressed for a browser that accepts gzip: one deflate
// stream for the connection's life, flushed after every message (a sync
// flush), so each message leaves whole at once and live changes are never
// held back waiting for more bytes.
#include <memory>
#include <string>
#include <string_view>

namespace httpserver {

// Whether an Accept-Encoding header value admits gzip.
bool acceptsGzip(std::string_view acceptEncoding);
// Level 1 of 9: on the shop's Wi-Fi (20 Mbit/s and more) the time level 6
// takes to compress a device's first copy is longer than what its smaller
// output (about a fifth less) saves on the air, and on the PC itself only
// the time counts.
inline constexpr int kGzipLevel = 1;
// A whole reply body in gzip; empty when compression failed.
std::string gzipWhole(std::string_view text);

class GzipStream {
 public:
  GzipStream();
  ~GzipStream();
  GzipStream(const GzipStream&) = delete;
  GzipStream& operator=(const GzipStream&) = delete;

  // The compressed bytes of `text`, flushed so the reader can decode all of it.
  std::string message(std::string_view text);
  // The same for several pieces sent as one.
  std::string messages(std::initializer_list<std::string_view> pieces);
  // Part of a message that goes on in the next call: the bytes deflate has
  // ready, without a flush (a flush costs bytes and compression).
  std::string part(std::string_view text);

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::string run(std::initializer_list<std::string_view> pieces, bool flush);
};

}  // namespace httpserver
