// The library cache of the real executable against a stand-in CDN.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "../support/fake_cdn.h"
#include "../support/http_client.h"
#include "../support/server_process.h"
#include "../support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

// The exact paths the server must request. Answers are set and requests counted under these
// strings, so a different path or library version on the server's side makes the tests fail.
const std::string kLucide = "/npm/lucide@0.468.0/dist/umd/lucide.min.js";
const std::string kZxing = "/npm/@zxing/library@0.21.3/umd/index.min.js";

// Waits for something the server does in the background; false when it has
// not happened after a generous limit (a failure, not a measurement).
bool eventually(const std::function<bool()>& done, int seconds = 60) {
  // The steady clock keeps the limit right even if the system time is changed during the wait.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // A last look, because the condition may have come true during the final sleep.
  return done();
}

int countOf(const std::string& text, const std::string& needle) {
  int n = 0;
  // The search resumes one character after each match, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that does not exist gives an empty list instead of an exception.
  // Directory order is unspecified, hence the sort below.
  for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The server is not started by the constructor, because its start-up fetch begins on its own and
// must find the CDN's answers and any cached files already in place.
class VendorTest : public ::testing::Test {
 protected:
  // Starts the server once the test has set up the CDN and the data folder.
  void start() {
    server = std::make_unique<ServerProcess>(dir.str(),
                                             std::vector<std::string>{"TINDARO_CDN=" + cdn.base()});
  }
  HttpReply get(const std::string& target, const std::map<std::string, std::string>& headers = {}) {
    // Needs start() first: until then the server pointer is empty.
    return httpRequest(server->port(), "GET", target, "", "127.0.0.1", headers);
  }
  // Read from disk again on each call, so that a wait can poll it for new lines.
  std::string log() const { return readFile(dir.path() / "zelvano.log"); }
  bool logHas(const std::string& line) const { return log().find(line) != std::string::npos; }
  fs::path cached(const std::string& name) const { return dir.path() / "vendor" / name; }

  // Declared first and so destroyed last, after the server that keeps its log and cache in it.
  TempDir dir;
  FakeCdn cdn;  // outlives the server, so a held download never sees it vanish
  std::unique_ptr<ServerProcess> server;
};

TEST_F(VendorTest, FetchesEachLibraryOnceAndServesItWithItsHeaders) {
  const std::string lucide = fakeLibrary("lucide", 150000), zxing = fakeLibrary("ZXing", 400000);
  cdn.set(kLucide, {200, lucide});
  cdn.set(kZxing, {200, zxing});
  start();
  // Page loads while the start-up fetch may still run: 404 until it is there.
  ASSERT_TRUE(eventually([&] { return get("/vendor/zxing.js").status == 200; }));
  ASSERT_TRUE(eventually([&] { return get("/vendor/lucide.js").status == 200; }));

  for (auto [name, body] : {std::pair{"lucide.js", lucide}, std::pair{"zxing.js", zxing}}) {
    // Both libraries are in place by now, so these loads are answered from the cache folder.
    HttpReply r = get(std::string("/vendor/") + name);
    EXPECT_EQ(r.body, body) << name;
    EXPECT_EQ(r.header("content-type"), "application/javascript; charset=utf-8") << name;
    EXPECT_EQ(r.header("cache-control"), "public, max-age=86400") << name;
    EXPECT_EQ(readFile(cached(name)), body) << name;

    HttpReply again =
        get(std::string("/vendor/") + name, {{"If-Modified-Since", r.header("last-modified")}});
    EXPECT_EQ(again.status, 304) << name;
    HttpReply part = get(std::string("/vendor/") + name, {{"Range", "bytes=0-99"}});
    EXPECT_EQ(part.status, 206) << name;
    EXPECT_EQ(part.body, body.substr(0, 100)) << name;
  }
  // However many 404s the waits above received, none of them led to a second download.
  EXPECT_EQ(cdn.requests(kLucide), 1);
  EXPECT_EQ(cdn.requests(kZxing), 1);
  // The exact list also shows that no temporary file stayed behind.
  EXPECT_EQ(filesIn(dir.path() / "vendor"), (std::vector<std::string>{"lucide.js", "zxing.js"}));
  EXPECT_FALSE(logHas("vendor"));
}

TEST_F(VendorTest, RefusesShortAndFailedDownloadsAndCachesNothing) {
  // One byte short of the 10000 a library must have, so even a 200 answer is refused.
  cdn.set(kLucide, {200, fakeLibrary("lucide", 9999)});
  cdn.set(kZxing, {503, "Service Unavailable"});
  start();
  // Both failures must be in the log before the folder is examined; an empty folder any earlier
  // would prove nothing.
  ASSERT_TRUE(eventually([&] {
    return logHas(" vendor lucide.js: descarga incompleta\n") &&
           logHas(" vendor zxing.js: HTTP 503\n");
  })) << log();
  EXPECT_TRUE(filesIn(dir.path() / "vendor").empty());
  for (const char* name : {"/vendor/lucide.js", "/vendor/zxing.js"}) {
    HttpReply r = get(name);
    EXPECT_EQ(r.status, 404) << name;
    EXPECT_EQ(r.body, "no disponible todavía\n") << name;
  }
}

TEST_F(VendorTest, GivesUpOnAStalledDownloadWithoutHoldingPageLoads) {
  const std::string lucide = fakeLibrary("lucide", 20000);
  cdn.set(kLucide, {200, lucide});
  cdn.set(kZxing, {0, "", true});
  start();
  // The start-up fetch takes lucide.js first, so once zxing.js has been requested the other
  // library is already in the cache and can be read below without waiting.
  ASSERT_TRUE(eventually([&] { return cdn.requests(kZxing) == 1; }));
  // While the download hangs, page loads are answered from what is there.
  EXPECT_EQ(get("/vendor/zxing.js").status, 404);
  EXPECT_EQ(get("/vendor/lucide.js").body, lucide);
  // The text is libcurl's own message for a timeout. It has to appear within the 60 seconds that
  // eventually allows.
  ASSERT_TRUE(eventually([&] { return logHas(" vendor zxing.js: Timeout was reached\n"); }))
      << log();
  EXPECT_FALSE(fs::exists(cached("zxing.js")));
  EXPECT_FALSE(fs::exists(cached("zxing.js.tmp")));
}

TEST_F(VendorTest, ACachedFileUnderTenThousandBytesIsFetchedAgain) {
  // lucide.js sits exactly on the floor and is kept, while the 9999 bytes written for zxing.js
  // below are one too few.
  const std::string lucide = fakeLibrary("lucide", 10000), zxing = fakeLibrary("ZXing", 50000);
  fs::create_directories(dir.path() / "vendor");
  writeFile(cached("lucide.js"), lucide);
  writeFile(cached("zxing.js"), fakeLibrary("ZXing", 9999));
  // Differs in size from the cached copy, so a needless download would show in the served body as
  // well as in the request count.
  cdn.set(kLucide, {200, fakeLibrary("lucide", 30000)});
  cdn.set(kZxing, {200, zxing});
  start();
  ASSERT_TRUE(eventually([&] { return get("/vendor/zxing.js").body == zxing; }));
  EXPECT_EQ(get("/vendor/lucide.js").body, lucide);
  // The start-up fetch checks lucide.js before zxing.js: it was kept.
  EXPECT_EQ(cdn.requests(kLucide), 0);
  EXPECT_EQ(cdn.requests(kZxing), 1);
}

// The start-up fetch does not use up the page loads' attempt: the first burst still causes one
// more request per name, and the second burst, inside the five minutes, causes none.
TEST_F(VendorTest, PageLoadsAtOnceStartOneAttemptPerNameEveryFiveMinutes) {
  cdn.set(kLucide, {500, "error"});
  cdn.set(kZxing, {500, "error"});
  start();
  ASSERT_TRUE(eventually([&] {
    return logHas(" vendor lucide.js: HTTP 500\n") && logHas(" vendor zxing.js: HTTP 500\n");
  })) << log();
  ASSERT_EQ(cdn.requests(kLucide), 1);  // the start-up fetch
  ASSERT_EQ(cdn.requests(kZxing), 1);

  auto pageLoadsAtOnce = [&] {
    std::vector<std::thread> loads;
    // Four threads ask for both names, so each name gets four loads close together, of which one
    // may start a download.
    for (int i = 0; i < 4; ++i)
      loads.emplace_back([&] {
        EXPECT_EQ(get("/vendor/lucide.js").status, 404);
        EXPECT_EQ(get("/vendor/zxing.js").status, 404);
      });
    for (auto& t : loads) t.join();
  };
  pageLoadsAtOnce();
  // Waits for log lines rather than requests, since a line appears when an attempt has ended. The
  // next burst then meets the time limit and not a download still in progress.
  ASSERT_TRUE(eventually([&] {
    std::string text = log();
    return countOf(text, " vendor lucide.js: HTTP 500\n") == 2 &&
           countOf(text, " vendor zxing.js: HTTP 500\n") == 2;
  })) << log();

  pageLoadsAtOnce();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // room for a wrong attempt
  EXPECT_EQ(cdn.requests(kLucide), 2);
  EXPECT_EQ(cdn.requests(kZxing), 2);
  // Two libraries times two attempts, one at start-up and one from the first burst.
  EXPECT_EQ(countOf(log(), " vendor "), 4) << log();
}

TEST_F(VendorTest, PathTricksReadNothingOutsideTheCacheAndFetchNothing) {
  cdn.set(kLucide, {200, fakeLibrary("lucide", 20000)});
  cdn.set(kZxing, {200, fakeLibrary("ZXing", 20000)});
  // Longer than the size floor, so its length alone would not keep it from being served.
  const std::string secret = "SECRET" + std::string(20000, 's');
  writeFile(dir.path() / "secret.js", secret);
  start();
  // zxing.js is fetched last, so from here on both start-up requests have been made and any
  // further one is an error. The vendor folder also exists by now, which the next write needs.
  ASSERT_TRUE(eventually([&] { return get("/vendor/zxing.js").status == 200; }));
  writeFile(dir.path() / "vendor" / "other.js", secret);
  for (const char* target :
       {"/vendor/../secret.js", "/vendor/%2e%2e/secret.js", "/vendor/%2E%2E%2Fsecret.js",
        "/vendor/..%2fsecret.js", "/vendor/..%5csecret.js", "/vendor/..\\secret.js",
        "/%76endor/%2e%2e/secret.js", "/vendor/%2e%2e/datos.json", "/vendor/other.js",
        "/vendor/lucide.js%2f..%2f..%2fsecret.js", "/vendor/%2e%2e%2f%2e%2e%2fetc%2fpasswd",
        "/vendor/./zxing.js", "/vendor/zxing.js%00", "/vendor/unknown.js"}) {
    HttpReply r = get(target);
    EXPECT_EQ(r.status, 404) << target;
    EXPECT_EQ(r.body, "no disponible todavía\n") << target;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // room for a wrong download
  // Comparing the whole map also catches a request for a path no test has set.
  EXPECT_EQ(cdn.allRequests(), (std::map<std::string, int>{{kLucide, 1}, {kZxing, 1}}));
  EXPECT_FALSE(logHas("vendor")) << log();
}

// With the real packages installed under web/node_modules, the same path
// serves them byte for byte.
TEST_F(VendorTest, ServesTheRealLibrariesWhenInstalled) {
  const fs::path modules = fs::path(TINDARO_SOURCE_DIR) / "web" / "node_modules";
  const std::string lucide = readFile(modules / "lucide/dist/umd/lucide.min.js");
  const std::string zxing = readFile(modules / "@zxing/library/umd/index.min.js");
  // An empty text is taken to mean the package is not there; the test is then skipped, not failed.
  if (lucide.empty() || zxing.empty()) GTEST_SKIP() << "lucide and @zxing/library not installed";
  cdn.set(kLucide, {200, lucide});
  cdn.set(kZxing, {200, zxing});
  start();
  // Compares the body, since the 404 text sent before the download ends would not match.
  ASSERT_TRUE(eventually([&] { return get("/vendor/zxing.js").body == zxing; }));
  EXPECT_EQ(get("/vendor/lucide.js").body, lucide);
}

}  // namespace
