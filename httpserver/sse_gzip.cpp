/*
 * Reads whether a request header admits gzip, and compresses text with zlib either as one finished
 * body or as a stream that stays open. The stream's public calls all go through run, which feeds
 * one deflate state kept for the object's life. Each output therefore continues the one before,
 * and the reader must get them in call order. A stream whose setup failed returns empty strings.
 */
#include "httpserver/sse_gzip.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <climits>

namespace httpserver {

bool acceptsGzip(std::string_view header) {
  // "gzip", "gzip;q=0.8", "deflate, gzip"; "gzip;q=0" refuses it.
  while (!header.empty()) {
    std::size_t comma = header.find(',');
    std::string_view item = header.substr(0, comma);
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    std::size_t semi = item.find(';');
    std::string_view name = item.substr(0, semi);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string lower;
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower != "gzip") continue;
    if (semi == std::string_view::npos) return true;
    std::string_view q = item.substr(semi + 1);
    std::size_t eq = q.find('=');
    if (eq == std::string_view::npos) return true;
    std::string value(q.substr(eq + 1));
    // For "gzip;q=0.8" the value is "0.8" and the answer true; for "gzip;q=0" it is 0 and false.
    // Text that is not a number also reads as 0 and refuses.
    return std::strtod(value.c_str(), nullptr) > 0;
  }
  return false;
}

struct GzipStream::State {
  z_stream z{};
  bool ok = false;
};

GzipStream::GzipStream() : state_(std::make_unique<State>()) {
  // 15 + 16: a gzip wrapper.
  state_->ok = deflateInit2(&state_->z, kGzipLevel, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

GzipStream::~GzipStream() {
  if (state_->ok) deflateEnd(&state_->z);
}

std::string GzipStream::message(std::string_view text) { return messages({text}); }

std::string GzipStream::messages(std::initializer_list<std::string_view> pieces) { return run(pieces, true); }

std::string GzipStream::part(std::string_view text) { return run({text}, false); }

std::string GzipStream::run(std::initializer_list<std::string_view> pieces, bool flushAtEnd) {
  std::string out;
  if (!state_->ok) return out;
  z_stream& z = state_->z;
  std::size_t total = 0;
  for (auto p : pieces) total += p.size();
  out.reserve(total / 4 + 64);
  std::size_t left = pieces.size();
  for (std::string_view piece : pieces) {
    const bool last = --left == 0;
    // Runs once even for an empty piece, so an empty last piece still brings the flush.
    do {
      // avail_in is a uInt, which can be narrower than size_t, so very large input goes in by
      // chunks.
      const std::size_t chunk = std::min<std::size_t>(piece.size(), UINT_MAX / 2);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
      z.avail_in = static_cast<uInt>(chunk);
      piece.remove_prefix(chunk);
      // Only the last chunk of the last piece flushes: of "a" and "b", "a" goes in with Z_NO_FLUSH
      // and "b" with Z_SYNC_FLUSH, which brings out both.
      const int flush = flushAtEnd && last && piece.empty() ? Z_SYNC_FLUSH : Z_NO_FLUSH;
      // A full buffer may mean that more output is waiting, so deflate is called again until it
      // leaves room.
      do {
        char buf[16384];
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        deflate(&z, flush);
        out.append(buf, sizeof buf - z.avail_out);
      } while (z.avail_out == 0);
    } while (!piece.empty());
  }
  return out;
}

}  // namespace httpserver

namespace httpserver {

std::string gzipWhole(std::string_view text) {
  z_stream z{};
  if (deflateInit2(&z, kGzipLevel, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::string out;
  out.reserve(text.size() / 4 + 64);
  int status = Z_OK;
  do {
    const std::size_t chunk = std::min<std::size_t>(text.size(), UINT_MAX / 2);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(chunk);
    text.remove_prefix(chunk);
    // Empty text goes straight to Z_FINISH and still gives a complete gzip stream.
    const int flush = text.empty() ? Z_FINISH : Z_NO_FLUSH;
    do {
      char buf[16384];
      z.next_out = reinterpret_cast<Bytef*>(buf);
      z.avail_out = sizeof buf;
      status = deflate(&z, flush);
      out.append(buf, sizeof buf - z.avail_out);
    } while (z.avail_out == 0);
  } while (!text.empty());
  deflateEnd(&z);
  // Without Z_STREAM_END the gzip trailer is not fully written, so the partial output is dropped.
  return status == Z_STREAM_END ? out : std::string();
}

}  // namespace httpserver
