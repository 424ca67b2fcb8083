/*
 * Puts a fixed byte string through fileReply to check dates, ranges and conditional requests, then
 * checks which names under /vendor/ are ever opened. The route tests run in process: a hand-built
 * Request goes to handleRequest, which reaches a VendorCache over a temporary folder through the
 * deps. Files written straight into the vendor subfolder take the place of finished downloads. The
 * last test asks the cache itself, without the route.
 */
#include "httpserver/vendor_route.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../support/response_header.h"
#include "../support/temp_dir.h"
#include "httpserver/file_reply.h"
#include "httpserver/routes.h"

namespace {
namespace fs = std::filesystem;
using httpserver::Request;
using httpserver::Response;

TEST(FileReply, WritesAndReadsHttpDates) {
  const std::chrono::sys_seconds t{std::chrono::seconds(784111777)};
  EXPECT_EQ(httpserver::httpDate(t), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(httpserver::parseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), t);
  // Apart from the empty string, each is close to a valid date: the older form with a two-digit
  // year, a day February lacks, hour 25, an unknown month. Matching the layout alone would let
  // some of them through.
  for (const char* bad : {"", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun, 31 Feb 1994 08:49:37 GMT",
                          "Sun, 06 Nov 1994 25:49:37 GMT", "Sun, 06 Xxx 1994 08:49:37 GMT"})
    EXPECT_FALSE(httpserver::parseHttpDate(bad)) << bad;
}

TEST(FileReply, AnswersConditionalAndRangeRequests) {
  const std::string bytes = "0123456789abcdefghij";  // 20 bytes
  const std::chrono::sys_seconds modified{std::chrono::seconds(1700000000)};
  const std::string stamp = httpserver::httpDate(modified);
  // One second is the smallest step an HTTP date can show, so this is the nearest stamp that must
  // count as different.
  const std::string older = httpserver::httpDate(modified - std::chrono::seconds(1));
  struct Case {
    std::string range, ifRange, ifModifiedSince;
    int status;
    std::string body, contentRange;
  } cases[] = {
      {"", "", "", 200, bytes, "<none>"},
      {"bytes=0-9", "", "", 206, "0123456789", "bytes 0-9/20"},
      {"bytes=15-", "", "", 206, "fghij", "bytes 15-19/20"},
      {"bytes=-3", "", "", 206, "hij", "bytes 17-19/20"},
      {"bytes=-50", "", "", 206, bytes, "bytes 0-19/20"},
      {"bytes=18-100", "", "", 206, "ij", "bytes 18-19/20"},
      {"bytes=20-", "", "", 416, "", "bytes */20"},
      {"bytes=-0", "", "", 416, "", "bytes */20"},
      {"bytes=5-2", "", "", 200, bytes, "<none>"},
      {"bytes=a-b", "", "", 200, bytes, "<none>"},
      {"bytes=0-1,5-6", "", "", 200, bytes, "<none>"},
      {"items=0-1", "", "", 200, bytes, "<none>"},
      {"bytes=0-1", stamp, "", 206, "01", "bytes 0-1/20"},
      {"bytes=0-1", older, "", 200, bytes, "<none>"},
      {"", "", stamp, 304, "", "<none>"},
      {"", "", older, 200, bytes, "<none>"},
      {"", "", "not a date", 200, bytes, "<none>"},
  };
  // With 20 bytes the last index is 19, so "bytes=-3" starts at 20 - 3 = 17 and "bytes=18-100" is
  // cut to 18-19. A start at 20 or a suffix of zero bytes gives 416, while a reversed, unreadable,
  // multiple or non-byte range is ignored and the whole file goes out with 200.
  for (const auto& c : cases) {
    Request req;
    req.range = c.range;
    req.ifRange = c.ifRange;
    req.ifModifiedSince = c.ifModifiedSince;
    Response r = httpserver::fileReply(bytes, modified, req);
    std::string label = c.range + " | " + c.ifRange + " | " + c.ifModifiedSince;
    EXPECT_EQ(r.status, c.status) << label;
    EXPECT_EQ(r.body, c.body) << label;
    EXPECT_EQ(header(r, "Content-Range"), c.contentRange) << label;
    // Expected with every status, 304 and 416 included.
    EXPECT_EQ(header(r, "Last-Modified"), stamp) << label;
  }
}

class VendorRouteTest : public ::testing::Test {
 protected:
  // The body runs after all members are built, so the folder and the cache already exist here.
  VendorRouteTest() {
    fs::create_directories(dir.path() / "vendor");
    deps.vendors = &cache;
  }
  Response get(const std::string& target) {
    // The target is passed on as written, so percent escapes reach handleRequest still encoded.
    Request req;
    req.method = "GET";
    req.target = target;
    req.host = "localhost";
    return httpserver::handleRequest(deps, req);
  }
  // Must stay declared before cache, which takes its path while being built.
  TempDir dir;
  // No usable CDN: a missing file starts an attempt that fails at once,
  // without touching the network or the folder.
  httpserver::VendorCache cache{dir.str(), "sin-cdn"};
  httpserver::RouteDeps deps;
};

TEST_F(VendorRouteTest, ServesACachedFileFromTheSizeFloorUp) {
  const std::string full(10000, 'a');
  writeFile(dir.path() / "vendor" / "lucide.js", full);
  // One byte under the floor of 10000, against exactly 10000 above.
  writeFile(dir.path() / "vendor" / "zxing.js", std::string(9999, 'z'));

  Response ok = get("/vendor/lucide.js");
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, full);
  EXPECT_EQ(header(ok, "Content-Type"), "application/javascript; charset=utf-8");
  EXPECT_EQ(header(ok, "Cache-Control"), "public, max-age=86400");
  // Only its presence is checked, since the value depends on when the test wrote the file.
  EXPECT_NE(header(ok, "Last-Modified"), "<none>");

  Response small = get("/vendor/zxing.js");
  EXPECT_EQ(small.status, 404);
  EXPECT_EQ(small.body, "no disponible todavía\n");
  EXPECT_EQ(header(small, "Content-Type"), "text/plain; charset=utf-8");
}

TEST_F(VendorRouteTest, OpensNoNameOutsideTheTable) {
  // Over the size floor, so a file placed below cannot be refused for being too small.
  const std::string big(20000, 's');
  writeFile(dir.path() / "secret.js", big);
  writeFile(dir.path() / "vendor" / "other.js", big);
  writeFile(dir.path() / "vendor" / "lucide.js.tmp", big);
  fs::create_directories(dir.path() / "vendor" / "sub");
  writeFile(dir.path() / "vendor" / "sub" / "zxing.js", big);
  for (const char* target :
       {"/vendor/../secret.js", "/vendor/%2e%2e/secret.js", "/vendor/%2E%2E%2Fsecret.js",
        "/vendor/..%2fsecret.js", "/vendor/..%5csecret.js", "/vendor/..\\secret.js",
        "/%76endor/%2e%2e/secret.js", "/vendor/other.js", "/vendor/lucide.js.tmp",
        "/vendor/sub/zxing.js", "/vendor/sub%2fzxing.js", "/vendor/./lucide.js",
        "/vendor//lucide.js", "/vendor/lucide.js/", "/vendor/lucide.js%00", "/vendor/LUCIDE.JS",
        "/vendor/", "/vendor/%2e%2e/vendor/other.js", "/vendor/../../../../etc/passwd"}) {
    Response r = get(target);
    EXPECT_EQ(r.status, 404) << target;
    // The same answer as for a library not fetched yet, so it does not tell whether such a file
    // exists.
    EXPECT_EQ(r.body, "no disponible todavía\n") << target;
  }
}

TEST(VendorNames, AreExactlyTheTable) {
  EXPECT_TRUE(httpserver::isVendorName("lucide.js"));
  EXPECT_TRUE(httpserver::isVendorName("zxing.js"));
  for (const char* other : {"", "lucide", "Lucide.js", "lucide.js ", "../lucide.js", "x/zxing.js"})
    EXPECT_FALSE(httpserver::isVendorName(other)) << other;

  TempDir dir;
  writeFile(dir.path() / "secret.js", std::string(20000, 's'));
  httpserver::VendorCache cache(dir.str(), "http://127.0.0.1:1");
  for (const char* other : {"../secret.js", "other.js", ""}) {
    // A marker that shows whether a refused call wrote to its output argument.
    std::string path = "<none>";
    Status s = cache.ensureVendor(other, path);
    EXPECT_EQ(s.text(), "desconocido") << other;
    EXPECT_EQ(path, "<none>") << other;
  }
  // A refused name does not even create the cache folder.
  EXPECT_FALSE(fs::exists(dir.path() / "vendor"));
}

}  // namespace
