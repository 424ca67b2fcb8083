// The shop's real program: Tindaro.exe, cross-built for Windows, run under
// Wine in a prefix of its own. It serves, takes operations, keeps every
// acknowledged one through a kill, and writes its files in a data folder
// whose name has accents (UTF-8 inside, UTF-16 at the Windows calls).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "../support/fake_cdn.h"
#include "../support/http_client.h"
#include "../support/server_process.h"  // freePort
#include "../support/temp_dir.h"
#include "../support/wine_process.h"
#include "httpserver/vendor_cache.h"
#include "install/program_icon.h"
#include "store/json_read.h"
#include "wine_fixture.h"

namespace {
namespace fs = std::filesystem;
namespace json = boost::json;

json::object snapshotDocs(const fs::path& dir) {
  json::value v;
  EXPECT_TRUE(store::parseJson(readFile(dir / "datos.json"), v).ok());
  return v.at("docs").as_object();
}

std::string setOp(const std::string& path, const std::string& data) {
  return R"({"op":"set","path":")" + path + R"(","data":)" + data + "}";
}

TEST_F(WineTest, ServesAndWritesItsFilesInAFolderWithAccents) {
  TempDir parent;
  const fs::path data = parent.path() / "Datos de Muñoz y Cía";
  const int port = freePort();
  int pid = startServer(data, port);

  HttpReply who = httpRequest(port, "GET", "/api/whoami");
  EXPECT_EQ(who.status, 200);
  EXPECT_NE(who.body.find(R"("brand":"Norvi Administración")"), std::string::npos) << who.body;
  EXPECT_EQ(httpRequest(port, "GET", "/").status, 200);
  for (const std::string& body :
       {setOp("products/p1", R"({"name":"Café","stock":3,"price":1500})"),
        std::string(R"({"op":"update","path":"products/p1","data":{"stock":2}})"),
        setOp("sales/s1", R"({"total":3000,"date":"2025-03-14"})"), setOp("tmp/x", "1"),
        std::string(R"({"op":"delete","path":"tmp/x"})")}) {
    HttpReply r = httpRequest(port, "POST", "/api/op", body);
    EXPECT_EQ(r.status, 200) << body << " -> " << r.body;
  }
  HttpReply refused =
      httpRequest(port, "POST", "/api/op", R"({"op":"update","path":"products/nada","data":{}})");
  EXPECT_EQ(refused.status, 400);
  EXPECT_NE(refused.body.find("invalid_argument"), std::string::npos);

  EXPECT_EQ(httpRequest(port, "POST", "/api/quit", "{}").status, 200);
  EXPECT_EQ(waitProcess(pid, 30), 0);

  // Every file lies in the folder with its accented name, and nowhere else.
  std::vector<std::string> entries;
  for (const auto& e : fs::directory_iterator(parent.path()))
    entries.push_back(e.path().filename());
  EXPECT_EQ(entries, std::vector<std::string>{"Datos de Muñoz y Cía"});
  json::object docs = snapshotDocs(data);
  ASSERT_TRUE(docs.contains("products/p1"));
  EXPECT_EQ(docs.at("products/p1").at("name").as_string(), "Café");
  EXPECT_EQ(docs.at("products/p1").at("stock").as_double(), 2);
  EXPECT_FALSE(docs.contains("tmp/x"));
  int journalLines = 0;
  for (const auto& e : fs::directory_iterator(data / "diario"))
    for (char c : readFile(e.path())) journalLines += c == '\n';
  EXPECT_EQ(journalLines, 5);
  EXPECT_NE(
      readFile(data / "zelvano.log")
          .find("escuchando en :" + std::to_string(port) + " (datos: " + windowsPath(data) + ")"),
      std::string::npos)
      << readFile(data / "zelvano.log");
  EXPECT_EQ(readFile(data / "version.txt"), "2.0.0");
  EXPECT_TRUE(fs::is_directory(data / "backups"));
  EXPECT_TRUE(fs::exists(data / "Registros" / "inventario-actual.csv"));
}

TEST_F(WineTest, AcknowledgedOperationsSurviveAKill) {
  TempDir dir;
  const fs::path data = dir.path() / "datos";
  const int port = freePort();
  int pid = startServer(data, port);
  std::atomic<int> acked{0};
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int n = 0; !stop; ++n) {
      HttpReply r =
          httpRequest(port, "POST", "/api/op",
                      setOp("sales/" + std::to_string(n), R"({"n":)" + std::to_string(n) + "}"));
      if (r.status != 200) break;  // the server is gone
      acked = n + 1;
    }
  });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (acked < 150 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  killProcess(pid);  // in the middle of the writes, as a power cut would
  stop = true;
  writer.join();
  ASSERT_GE(acked, 150);

  // Started again on the same folder, it replays its journal.
  startServer(data, port);
  EventStreamReader stream(port);
  std::string snap = stream.readUntil("\n\n", 20000);
  for (int n = 0; n < acked; ++n)
    ASSERT_NE(snap.find("\"sales/" + std::to_string(n) + "\""), std::string::npos)
        << "sales/" << n << " was acknowledged but is gone";
  EXPECT_NE(readFile(data / "zelvano.log").find("recuperados"), std::string::npos);
}

TEST_F(WineTest, FetchesTheBrowserLibrariesThroughWinHttp) {
  FakeCdn cdn;
  const std::string lucide = fakeLibrary("lucide", 150000);
  cdn.set(std::string(httpserver::kVendorSources[0].path), {200, lucide});
  cdn.set(std::string(httpserver::kVendorSources[1].path), {503, "Service Unavailable"});
  TempDir dir;
  const int port = freePort();
  startServer(dir.path(), port, {"TINDARO_CDN=" + cdn.base()});
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  HttpReply r;
  while (std::chrono::steady_clock::now() < deadline &&
         (r = httpRequest(port, "GET", "/vendor/lucide.js")).status != 200)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(r.status, 200);
  EXPECT_TRUE(r.body == lucide);
  EXPECT_TRUE(readFile(dir.path() / "vendor" / "lucide.js") == lucide);
  EXPECT_EQ(httpRequest(port, "GET", "/vendor/zxing.js").status, 404);
  // The failed one is logged by the background fetch that started with the server.
  const std::string line = " vendor zxing.js: HTTP 503\n";
  deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (readFile(dir.path() / "zelvano.log").find(line) == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NE(readFile(dir.path() / "zelvano.log").find(line), std::string::npos);
}

TEST_F(WineTest, ATakenPortEndsTheSecondServer) {
  TempDir dir;
  const int port = freePort();
  startServer(dir.path() / "uno", port);
  int status = prefix_->run(TINDARO_WIN_EXE, {"--serve", "--port", std::to_string(port), "--data",
                                              windowsPath(dir.path() / "dos")});
  EXPECT_EQ(status, 1);
  EXPECT_NE(readFile(dir.path() / "dos" / "zelvano.log").find("el servidor terminó: listen tcp :"),
            std::string::npos);
}

TEST_F(WineTest, TheCopiedProgramIsTheLauncherFromProgramFiles) {
  // Wine's ProgramFiles is the prefix's "C:\Program Files".
  TempDir dir;
  EXPECT_EQ(prefix_->run(TINDARO_WIN_EXE, {"--copiar-programa", "--data", windowsPath(dir.path())}),
            0);
  const fs::path folder = prefix_->driveC() / "Program Files" / "Tindaro";
  EXPECT_TRUE(readFile(folder / "Tindaro.exe") == readFile(TINDARO_WIN_EXE));
  EXPECT_TRUE(readFile(folder / "logo.ico") == std::string(programIcon()));
  EXPECT_FALSE(fs::exists(folder / "Tindaro.exe.new"));

  // Started without a mode from there (its path spelt in other letter case),
  // it is the launcher: no server answers, so it starts one in the background
  // with the default data folder, waits for it and opens the browser, which
  // Wine hands to xdg-open and so to $BROWSER.
  const int port = freePort();
  const fs::path urls = dir.path() / "urls";
  writeFile(dir.path() / "browser", "#!/bin/sh\necho \"$1\" >> '" + urls.string() + "'\n");
  fs::permissions(dir.path() / "browser", fs::perms(0755));
  EXPECT_EQ(
      prefix_->run("C:\\PROGRAM FILES\\TINDARO\\TINDARO.EXE", {"--port", std::to_string(port)}, 60,
                   {"BROWSER=" + (dir.path() / "browser").string()}),
      0);
  EXPECT_EQ(httpRequest(port, "GET", "/api/whoami").status, 200);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (readFile(urls).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(readFile(urls), "http://localhost:" + std::to_string(port) + "/\n");
  bool defaultDataUsed = false;  // %LOCALAPPDATA%\Tindaro\data of the prefix's user
  for (const auto& user : fs::directory_iterator(prefix_->driveC() / "users"))
    defaultDataUsed = defaultDataUsed || fs::exists(user.path() / "AppData" / "Local" / "Tindaro" /
                                                    "data" / "zelvano.log");
  EXPECT_TRUE(defaultDataUsed);
  EXPECT_EQ(httpRequest(port, "POST", "/api/quit", "{}").status, 200);
  fs::remove_all(folder);
}
}  // namespace
