// The shop's real program: Tindaro.exe, cross-built for Windows, run under
// Wine in a prefix of its own. It serves, takes operations, keeps every
// acknowledged one through a kill, and writes its files in a data folder
// whose name has accents (UTF-8 inside, UTF-16 at the Windows calls).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "../support/http_client.h"
#include "../support/server_process.h"  // freePort
#include "../support/temp_dir.h"
#include "../support/wine_process.h"
#include "install/program_icon.h"
#include "store/json_read.h"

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

class WineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!wineInstalled() || !fs::exists(TINDARO_WIN_EXE)) return;
    root_ = std::make_unique<TempDir>();
    prefix_ = std::make_unique<WinePrefix>(root_->path() / "prefijo");
  }
  static void TearDownTestSuite() {
    prefix_.reset();
    root_.reset();
  }
  void SetUp() override {
    if (!wineInstalled())
      GTEST_SKIP() << "wine no está instalado (apt-get install wine wine64): no se prueba "
                      "Tindaro.exe";
    ASSERT_TRUE(fs::exists(TINDARO_WIN_EXE))
        << "falta " << TINDARO_WIN_EXE << ": compilalo con bash scripts/windows.sh";
    ASSERT_EQ(prefix_->error(), "");
  }
  void TearDown() override {
    for (int pid : pids_) killProcess(pid);
  }

  // Starts the server on the port with the data folder (a Linux path) and
  // waits until it answers.
  int startServer(const fs::path& data, int port) {
    int pid = prefix_->start(TINDARO_WIN_EXE, {"--serve", "--port", std::to_string(port), "--data",
                                               windowsPath(data)});
    pids_.push_back(pid);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      if (httpRequest(port, "GET", "/api/whoami").status == 200) return pid;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "Tindaro.exe no respondió en el puerto " << port << ":\n"
                  << readFile(data / "zelvano.log");
    return pid;
  }

  static std::unique_ptr<TempDir> root_;
  static std::unique_ptr<WinePrefix> prefix_;
  std::vector<int> pids_;
};
std::unique_ptr<TempDir> WineTest::root_;
std::unique_ptr<WinePrefix> WineTest::prefix_;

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
        setOp("sales/s1", R"({"total":3000,"date":"2025-03-14"})"),
        setOp("tmp/x", "1"), std::string(R"({"op":"delete","path":"tmp/x"})")}) {
    HttpReply r = httpRequest(port, "POST", "/api/op", body);
    EXPECT_EQ(r.status, 200) << body << " -> " << r.body;
  }
  HttpReply refused =
      httpRequest(port, "POST", "/api/op", R"({"op":"update","path":"products/nada","data":{}})");
  EXPECT_EQ(refused.status, 400);
  EXPECT_NE(refused.body.find("invalid_argument"), std::string::npos);

  EXPECT_EQ(httpRequest(port, "GET", "/api/quit").status, 200);
  EXPECT_EQ(waitProcess(pid, 30), 0);

  // Every file lies in the folder with its accented name, and nowhere else.
  std::vector<std::string> entries;
  for (const auto& e : fs::directory_iterator(parent.path())) entries.push_back(e.path().filename());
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
  EXPECT_NE(readFile(data / "zelvano.log")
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
      HttpReply r = httpRequest(port, "POST", "/api/op",
                                setOp("sales/" + std::to_string(n), R"({"n":)" + std::to_string(n) + "}"));
      if (r.status != 200) break;  // the server is gone
      acked = n + 1;
    }
  });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (acked < 60 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  killProcess(pid);  // in the middle of the writes, as a power cut would
  stop = true;
  writer.join();
  ASSERT_GE(acked, 60);

  // Started again on the same folder, it replays its journal.
  startServer(data, port);
  EventStreamReader stream(port);
  std::string snap = stream.readUntil("\n\n", 20000);
  for (int n = 0; n < acked; ++n)
    ASSERT_NE(snap.find("\"sales/" + std::to_string(n) + "\""), std::string::npos)
        << "sales/" << n << " was acknowledged but is gone";
  EXPECT_NE(readFile(data / "zelvano.log").find("recuperados"), std::string::npos);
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

TEST_F(WineTest, TheCopyModePutsTheProgramAndIconInProgramFiles) {
  // Wine's ProgramFiles is the prefix's "C:\Program Files".
  TempDir dir;
  EXPECT_EQ(prefix_->run(TINDARO_WIN_EXE, {"--copiar-programa", "--data", windowsPath(dir.path())}), 0);
  const fs::path folder = prefix_->driveC() / "Program Files" / "Tindaro";
  EXPECT_EQ(readFile(folder / "Tindaro.exe"), readFile(TINDARO_WIN_EXE));
  EXPECT_EQ(readFile(folder / "logo.ico"), std::string(programIcon()));
  EXPECT_FALSE(fs::exists(folder / "Tindaro.exe.new"));
  fs::remove_all(folder);
}
}  // namespace
