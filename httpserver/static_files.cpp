/*
 * Answers requests for the site from a table of embedded files, built on first use with a hash of
 * each file's bytes as its ETag. A matching tag from the client turns the reply into a 304 without
 * a body. Compressible files are packed at the first request that accepts gzip, and the result is
 * kept for later ones. An index page given to the constructor is served ahead of the embedded one,
 * uncompressed.
 */
#include "httpserver/static_files.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "httpserver/embedded_files.h"
#include "httpserver/sse_gzip.h"

namespace httpserver {
namespace {
std::string_view contentType(std::string_view name) {
  auto ends = [&](std::string_view ext) {
    return name.size() >= ext.size() && name.substr(name.size() - ext.size()) == ext;
  };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".js")) return "text/javascript; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".png")) return "image/png";
  if (ends(".ico")) return "image/x-icon";
  return "application/octet-stream";
}

std::string etagOf(std::string_view data) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : data) h = (h ^ c) * 1099511628211ull;
  // Two quotes, 16 hex digits and the terminator take 19 bytes.
  char buf[24];
  std::snprintf(buf, sizeof buf, "\"%016llx\"", static_cast<unsigned long long>(h));
  return buf;
}

bool packable(std::string_view name) {
  return name.ends_with(".js") || name.ends_with(".css") || name.ends_with(".svg");
}

struct Entry {
  Entry(const EmbeddedFile* f, std::string tag) : file(f), etag(std::move(tag)) {}
  const EmbeddedFile* file;
  std::string etag;
  // The file in gzip, made on its first request (empty: sent as it is), with an ETag of its own.
  mutable std::once_flag packOnce;
  mutable std::string packed;
  mutable std::string packedEtag;

  bool pack() const {
    // Simultaneous first requests wait here for one compression; afterwards the packed fields no
    // longer change and are read without a lock. An empty result is kept too and not tried again.
    std::call_once(packOnce, [this] {
      if (!packable(file->name)) return;
      packed = gzipWhole(file->data);
      // The closing quote is cut off and put back after the suffix, so "12ab" becomes "12ab-gz",
      // quotes included.
      if (!packed.empty()) packedEtag = etag.substr(0, etag.size() - 1) + "-gz\"";
    });
    return !packed.empty();
  }
};

const Entry* find(std::string_view name) {
  // A once_flag can be neither copied nor moved, so Entry needs a container that builds in place
  // and does not relocate its elements; a vector would not compile.
  static const std::deque<Entry> entries = [] {
    std::deque<Entry> v;
    for (const auto& f : embeddedFiles()) v.emplace_back(&f, etagOf(f.data));
    return v;
  }();
  for (const auto& e : entries)
    if (e.file->name == name) return &e;
  return nullptr;
}

Response fileReply(std::string_view name, std::string_view data, const std::string& etag,
                   std::string_view ifNoneMatch) {
  Response r;
  r.set("ETag", etag);
  if (ifNoneMatch == etag) {
    r.status = 304;
    return r;
  }
  r.set("Content-Type", std::string(contentType(name)));
  r.fixedBody = data;
  return r;
}
}  // namespace

std::string_view embeddedIndexPage() {
  const Entry* e = find("index.html");
  return e ? e->file->data : std::string_view();
}

StaticSite::StaticSite(std::string indexPage)
    : indexPage_(std::move(indexPage)), indexEtag_(etagOf(indexPage_)) {}

Response StaticSite::serve(std::string_view path, std::string_view ifNoneMatch,
                           std::string_view acceptEncoding) const {
  if (path == "/index.html") {
    Response r;
    r.status = 301;
    r.set("Location", "/");
    return r;
  }
  // The path must not be empty, as substr(1) would throw; "/app.js" looks up "app.js".
  std::string_view name = path == "/" ? "index.html" : path.substr(1);
  if (name == "index.html" && !indexPage_.empty())
    return fileReply(name, indexPage_, indexEtag_, ifNoneMatch);
  const Entry* e = find(name);
  if (!e) return textReply(404, "404 no encontrado");
  // The header is tested first, so a file is not compressed before some client accepts gzip.
  const bool packed = acceptsGzip(acceptEncoding) && e->pack();
  Response r = packed ? fileReply(name, e->packed, e->packedEtag, ifNoneMatch)
                      : fileReply(name, e->file->data, e->etag, ifNoneMatch);
  // Set on the plain form and on a 304 too, so that caches keep the two forms apart.
  if (packable(name)) r.set("Vary", "Accept-Encoding");
  if (packed && r.status == 200) r.set("Content-Encoding", "gzip");
  return r;
}

}  // namespace httpserver
