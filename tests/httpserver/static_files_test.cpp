// The embedded site's files: scripts and stylesheets in gzip to a browser
// that accepts it, as they are otherwise, each form with its own ETag.
#include "httpserver/static_files.h"

#include <gtest/gtest.h>

#include "../support/gunzip.h"
#include "../support/response_header.h"
#include "httpserver/embedded_files.h"

namespace {
using httpserver::Response;
using httpserver::StaticSite;

std::string embedded(std::string_view name) {
  for (const auto& f : httpserver::embeddedFiles())
    if (f.name == name) return std::string(f.data);
  return "<missing>";
}

TEST(StaticSite, ScriptsAndStylesheetsTravelInGzipWhenAccepted) {
  const StaticSite site;
  for (const char* name : {"catalogo.js", "catalogo.css", "app.js", "logo.svg"}) {
    const std::string path = std::string("/") + name;
    const Response plain = site.serve(path, "");
    const Response packed = site.serve(path, "", "gzip, deflate, br");
    EXPECT_EQ(plain.status, 200) << name;
    EXPECT_EQ(header(plain, "Content-Encoding"), "<none>") << name;
    EXPECT_EQ(plain.bytes(), embedded(name)) << name;
    EXPECT_EQ(header(packed, "Content-Encoding"), "gzip") << name;
    EXPECT_EQ(header(packed, "Vary"), "Accept-Encoding") << name;
    EXPECT_EQ(header(packed, "Content-Type"), header(plain, "Content-Type")) << name;
    EXPECT_EQ(gunzip(std::string(packed.bytes())), plain.bytes()) << name;
    EXPECT_LT(packed.bytes().size(), plain.bytes().size()) << name;
    // Each form revalidates with its own ETag only.
    EXPECT_NE(header(packed, "ETag"), header(plain, "ETag")) << name;
    EXPECT_EQ(site.serve(path, header(packed, "ETag"), "gzip").status, 304) << name;
    EXPECT_EQ(site.serve(path, header(plain, "ETag")).status, 304) << name;
    EXPECT_EQ(site.serve(path, header(plain, "ETag"), "gzip").status, 200) << name;
    EXPECT_EQ(site.serve(path, "", "gzip;q=0").bytes(), plain.bytes()) << name;
  }
  // Pictures are already packed: sent as they are.
  const Response png = site.serve("/logo.png", "", "gzip");
  EXPECT_EQ(header(png, "Content-Encoding"), "<none>");
  EXPECT_EQ(png.bytes(), embedded("logo.png"));
}
}  // namespace
