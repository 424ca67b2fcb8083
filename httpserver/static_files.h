#pragma once
#include <string>
#include <string_view>

#include "httpserver/http_types.h"

namespace httpserver {
// The embedded site: "/" is index.html, "/index.html" redirects to "/", an
// unknown file answers 404. Replies carry an ETag so a reload costs a 304,
// and scripts and stylesheets travel in gzip to a browser that accepts it
// (a third of the bytes: a phone on the Wi-Fi starts the page sooner).
class StaticSite {
 public:
  // The embedded files as they are.
  StaticSite() = default;
  // The embedded files with this application page in place of index.html
  // (the page with the server's settings), fixed for the server's life.
  explicit StaticSite(std::string indexPage);

  Response serve(std::string_view path, std::string_view ifNoneMatch,
                 std::string_view acceptEncoding = {}) const;

 private:
  std::string indexPage_;  // empty: the embedded one
  std::string indexEtag_;
};

// The embedded index.html.
std::string_view embeddedIndexPage();
}  // namespace httpserver
