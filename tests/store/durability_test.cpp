// The promise the product rests on: an acknowledged operation survives a
// killed process, a failing disk and a restart.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <thread>

#include "../support/http_client.h"
#include "../support/journal_text.h"
#include "../support/server_process.h"
#include "../support/temp_dir.h"
#include "store/json_read.h"

namespace {
namespace fs = std::filesystem;
namespace json = boost::json;

// Every document the running server holds, as a new change stream gets them.
json::object storedDocs(int port) {
  EventStreamReader reader(port);
  auto events = reader.readEvents(1, 30000);
  json::value v;
  EXPECT_FALSE(events.empty());
  if (events.empty() || !store::parseJson(events[0].data, v).ok()) return {};
  return v.as_object();
}

// The complete lines of every journal file, in file order (a torn last line
// of a killed round included: it does not decode).
std::vector<std::string> journalLines(const fs::path& dir) {
  std::vector<std::string> lines;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir / "diario")) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::string text = readFile(f);
    size_t pos = 0;
    while (pos < text.size()) {
      size_t nl = text.find('\n', pos);
      if (nl == std::string::npos) nl = text.size();
      lines.push_back(text.substr(pos, nl - pos));
      pos = nl + 1;
    }
  }
  return lines;
}

// The numbers of the journal lines that decode, in file order; the
// operation of each as the change stream sends it.
struct Journalled {
  std::uint64_t seq;
  std::string message;
};
std::vector<Journalled> journalled(const fs::path& dir) {
  std::vector<Journalled> out;
  for (const auto& line : journalLines(dir)) {
    json::value v;
    if (!store::parseJson(line, v).ok()) continue;  // a torn last line of a killed round
    // {"seq":N,"t":"..","op":..} -> {"op":..}
    const std::string bare = withoutChecks(line);
    out.push_back({static_cast<std::uint64_t>(v.at("seq").as_double()), "{" + bare.substr(bare.find("\"op\":"))});
  }
  return out;
}

std::string setOp(const std::string& path, int n) {
  return R"({"op":"set","path":")" + path + R"(","data":{"n":)" + std::to_string(n) +
         R"(,"pad":"venta de prueba con algo de texto"}})";
}

// A sale with its change to the writer's counter, as one action.
std::string batchOp(const std::string& path, const std::string& counter, int n) {
  return R"({"op":"batch","ops":[{"op":"set","path":")" + path + R"(","data":{"n":)" + std::to_string(n) +
         R"(,"pad":"venta en lote"}},{"op":"update","path":")" + counter + R"(","data":{"last":)" +
         std::to_string(n) + R"(,"w":{"n":)" + std::to_string(n) + "}}}]}";
}

TEST(Durability, KilledMidLoadLosesNoAcknowledgedOperation) {
  TempDir dir;
  constexpr int kWriters = 16, kRounds = 4;
  std::vector<std::pair<std::string, int>> acked;
  std::map<std::string, int> lastCounter;  // counter path -> last acknowledged value
  std::mt19937 rng(12345);
  std::size_t streamed = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::uint64_t before = 0;  // the last number journalled before this round
    if (fs::exists(dir.path() / "diario"))
      for (const auto& j : journalled(dir.path())) before = std::max(before, j.seq);
    ServerProcess server(dir.str());
    // A reader from the start of the round: it must see the journal's order.
    EventStreamReader reader(server.port());
    ASSERT_EQ(reader.readEvents(1, 30000).size(), 1u);
    std::vector<StreamEvent> events;
    std::thread readerThread([&] { events = reader.readEvents(SIZE_MAX, 60000); });

    std::mutex mu;
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        std::string prefix = "r" + std::to_string(round) + "w" + std::to_string(w) + "/";
        std::string counter = prefix + "count";
        if (httpRequest(server.port(), "POST", "/api/op", setOp(counter, -1)).status != 200) return;
        for (int n = 0; !stop; ++n) {
          std::string path = prefix + std::to_string(n);
          bool batch = n % 3 != 0;
          HttpReply r = httpRequest(server.port(), "POST", "/api/op",
                                    batch ? batchOp(path, counter, n) : setOp(path, n));
          if (r.status == 200 && r.body == "{\"ok\":true}") {
            std::lock_guard lock(mu);
            acked.emplace_back(path, n);
            if (batch) lastCounter[counter] = n;
          }
        }
      });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300 + rng() % 700));
    server.kill();
    stop = true;
    for (auto& t : writers) t.join();
    readerThread.join();

    // What the reader got is the journal's order, from this round's first number on.
    std::vector<Journalled> lines = journalled(dir.path());
    std::vector<std::string> expected;
    for (const auto& j : lines)
      if (j.seq > before) expected.push_back(j.message);
    std::size_t i = 0;
    for (const auto& e : events) {
      if (e.event != "op") continue;
      ASSERT_LT(i, expected.size()) << "streamed but not journalled: " << e.data;
      ASSERT_EQ(e.data, expected[i]) << "stream and journal part at message " << i;
      ++i;
    }
    streamed += i;
  }
  ASSERT_GT(acked.size(), 100u);
  EXPECT_GT(streamed, 100u);

  ServerProcess restarted(dir.str());
  json::object docs = storedDocs(restarted.port());
  for (const auto& [path, n] : acked) {
    auto* doc = docs.if_contains(path);
    ASSERT_TRUE(doc) << path << " was acknowledged but is gone";
    EXPECT_EQ(doc->at("n").as_double(), n);
  }
  // Each counter holds at least its last acknowledged value (a later change
  // may have landed without its answer), merged over its first value.
  for (const auto& [counter, n] : lastCounter) {
    auto* doc = docs.if_contains(counter);
    ASSERT_TRUE(doc) << counter;
    EXPECT_GE(doc->at("last").as_double(), n) << counter;
    EXPECT_EQ(doc->at("last").as_double(), doc->at("w").at("n").as_double()) << counter;
  }
  // Every complete journal line carries the next number.
  std::uint64_t expected = 1;
  for (const auto& j : journalled(dir.path())) EXPECT_EQ(j.seq, expected++);
  EXPECT_GT(expected, acked.size());
}

TEST(Durability, AFailingDiskRefusesTheOperationAndChangesNothing) {
  signal(SIGXFSZ, SIG_IGN);  // inherited by the server: a full file gives EFBIG, not death
  TempDir dir;
  std::vector<std::string> accepted;
  {
    ServerProcess server(dir.str());
    for (int n = 0; n < 5; ++n) {
      ASSERT_EQ(httpRequest(server.port(), "POST", "/api/op", setOp("ok/" + std::to_string(n), n)).status, 200);
      accepted.push_back("ok/" + std::to_string(n));
    }
    std::uintmax_t journalSize = 0;
    for (const auto& e : fs::directory_iterator(dir.path() / "diario")) journalSize += fs::file_size(e.path());
    rlimit limit{journalSize + 150, RLIM_INFINITY};  // room for one more line and part of another
    ASSERT_EQ(prlimit(server.pid(), RLIMIT_FSIZE, &limit, nullptr), 0);

    ASSERT_EQ(httpRequest(server.port(), "POST", "/api/op", setOp("ok/5", 5)).status, 200);
    accepted.push_back("ok/5");
    HttpReply refused = httpRequest(server.port(), "POST", "/api/op", setOp("refused/1", 1));
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.body,
              "{\"code\":\"disk\",\"message\":\"No se pudo guardar en el disco de la PC. Revisá que tenga "
              "espacio libre.\"}\n");
    EXPECT_EQ(httpRequest(server.port(), "GET", "/api/whoami").status, 200);
    EventStreamReader stream(server.port());
    std::string snap = stream.readUntil("\n\n");
    EXPECT_EQ(snap.find("refused/1"), std::string::npos);
    EXPECT_NE(snap.find("ok/5"), std::string::npos);

    rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(prlimit(server.pid(), RLIMIT_FSIZE, &unlimited, nullptr), 0);
    ASSERT_EQ(httpRequest(server.port(), "POST", "/api/op", setOp("ok/6", 6)).status, 200);
    accepted.push_back("ok/6");
    server.kill();  // no snapshot at stop: the journal alone must carry it
  }
  for (const auto& line : journalLines(dir.path())) {
    json::value v;
    EXPECT_TRUE(store::parseJson(line, v).ok()) << "journal line: " << line;
  }
  ServerProcess again(dir.str());
  json::object docs = storedDocs(again.port());
  auto lines = journalled(dir.path());
  ASSERT_EQ(lines.size(), accepted.size());  // the refused one took no number
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].seq, i + 1);
  EXPECT_EQ(docs.size(), accepted.size());
  for (const auto& p : accepted) EXPECT_TRUE(docs.contains(p)) << p;
  EXPECT_FALSE(docs.contains("refused/1"));
}

TEST(Durability, BackupsOnRequestAtStartAndBeforeAnUpgrade) {
  TempDir dir;
  fs::create_directories(dir.path() / "backups");
  for (int d = 1; d <= 31; ++d) {
    char name[40];
    std::snprintf(name, sizeof name, "datos-2020-01-%02d.json", d);
    writeFile(dir.path() / "backups" / name, "{\"_seq\":0,\"docs\":{}}");
  }
  writeFile(dir.path() / "datos.json", R"({"_seq":0,"docs":{"a/1":{"v":1}}})");
  writeFile(dir.path() / "version.txt", "1.4.2");
  {
    ServerProcess server(dir.str());
    HttpReply r = httpRequest(server.port(), "POST", "/api/backup?motivo=borrar%20datos%C3%B1", "");
    EXPECT_EQ(r.status, 200);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.body, m, std::regex(R"re(\{"file":"(antes-de-borrar-datos--\d{8}-\d{6}\.json)","ok":true\}\n)re")))
        << r.body;
    EXPECT_EQ(readFile(dir.path() / "backups" / m[1].str()), readFile(dir.path() / "datos.json"));
    HttpReply manual = httpRequest(server.port(), "POST", "/api/backup", "");
    EXPECT_NE(manual.body.find("\"antes-de-manual-"), std::string::npos) << manual.body;
    EXPECT_EQ(httpRequest(server.port(), "GET", "/api/backup").status, 405);
  }
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path() / "backups")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  int daily = 0, upgrade = 0;
  for (const auto& n : names) {
    daily += n.starts_with("datos-");
    upgrade += n.starts_with("antes-de-actualizar-1.4.2-a-2.0.0-") && n.ends_with(".json");
  }
  EXPECT_EQ(daily, 30);  // 31 old + today's, pruned to 30
  EXPECT_EQ(upgrade, 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "datos-2020-01-01.json"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "datos-2020-01-02.json"), 0);
  EXPECT_EQ(readFile(dir.path() / "version.txt"), "2.0.0");
}
}  // namespace
