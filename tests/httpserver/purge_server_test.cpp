// The removal of a period against the real executable: the backup it makes
// first, what it removes and restores, a refusal that removes nothing, and a
// crash in the middle that leaves all of it or none of it after a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../support/http_client.h"
#include "../support/server_process.h"
#include "../support/temp_dir.h"
#include "store/json_read.h"

namespace {
namespace fs = std::filesystem;
namespace json = boost::json;

const std::vector<std::string> kZone = {"TZ=<-03>3"};  // the PC's clock: three hours behind UTC

json::object readDocs(const fs::path& dir) {
  json::value v;
  EXPECT_TRUE(store::parseJson(readFile(dir / "datos.json"), v).ok());
  return v.at("docs").as_object();
}

std::size_t countIn(const json::object& docs, const std::string& collection) {
  std::size_t n = 0;
  for (const auto& kv : docs) n += std::string_view(kv.key()).starts_with(collection + "/");
  return n;
}

HttpReply purge(int port, const std::string& body) {
  return httpRequest(port, "POST", "/api/purge", body, "127.0.0.1", {{"Content-Type", "application/json"}});
}

// `inMarch` sales on 10 March 2025 (local), each taking one unit of p1, and
// three outside it, with an intake of 20 units that day.
std::string shop(int inMarch) {
  std::string docs = R"("products/p1":{"name":"Yerba","stock":100},)"
                     R"("movements/m1":{"at":"2025-03-10T12:00:00.000Z","type":"entrada","productId":"p1","qty":20},)"
                     R"("expenses/g1":{"date":"2025-03-10","amount":500},)"
                     R"("expenses/g2":{"date":"2025-04-02","amount":500},)";
  auto sale = [](const std::string& id, const std::string& at) {
    return "\"sales/" + id + R"(":{"at":")" + at +
           R"(","total":1500,"items":[{"name":"Yerba","qty":1,"price":1500,"components":[{"productId":"p1","qty":1}]}]},)";
  };
  for (int i = 0; i < inMarch; ++i) {
    int second = i % 36000;
    char at[32];
    std::snprintf(at, sizeof at, "2025-03-10T%02d:%02d:%02d.000Z", 3 + second / 3600, second / 60 % 60, second % 60);
    docs += sale("V-250310-" + std::to_string(i), at);
  }
  docs += sale("V-250309-A", "2025-03-10T02:59:59.999Z");  // 23:59 on the 9th, local
  docs += sale("V-250311-A", "2025-03-11T03:00:00.000Z");  // midnight of the 11th
  docs += sale("V-250402-A", "2025-04-02T15:00:00.000Z");
  docs.pop_back();
  return R"({"_seq":0,"docs":{)" + docs + "}}";
}

const std::string kMarch10 = R"({"from":"2025-03-10","to":"2025-03-10","label":"10/03/2025",)"
                             R"("stamp":{"userId":"owner-pc","userName":"Marta","shiftId":null}})";

TEST(PurgeServer, RemovesADayAfterItsBackupAndRestoresTheStock) {
  TempDir dir;
  writeFile(dir.path() / "datos.json", shop(5));
  {
    ServerProcess server(dir.str(), kZone);
    HttpReply preview = purge(server.port(), R"({"from":"2025-03-10","to":"2025-03-10","preview":true})");
    ASSERT_EQ(preview.status, 200) << preview.body;
    EXPECT_NE(preview.body.find("\"sales\":5,"), std::string::npos) << preview.body;

    HttpReply r = purge(server.port(), kMarch10);
    ASSERT_EQ(r.status, 200) << r.body;
    json::value reply;
    ASSERT_TRUE(store::parseJson(r.body, reply).ok());
    EXPECT_EQ(reply.at("counts").at("sales").as_double(), 5);
    EXPECT_EQ(reply.at("counts").at("moves").as_double(), 1);
    EXPECT_EQ(reply.at("counts").at("expenses").as_double(), 1);

    // The backup holds the store as it was.
    std::string backup(reply.at("backup").as_string());
    EXPECT_TRUE(backup.starts_with("antes-de-borrar-datos-")) << backup;
    json::value before;
    ASSERT_TRUE(store::parseJson(readFile(dir.path() / "backups" / backup), before).ok());
    EXPECT_EQ(countIn(before.at("docs").as_object(), "sales"), 8u);
    server.kill();
  }
  // After a crash and a restart, from the journal: 5 sold come back, 20 received go.
  // The store as the restarted server holds it (its snapshot file is written
  // later, paced by the journal's growth).
  ServerProcess again(dir.str(), kZone);
  EventStreamReader reader(again.port());
  std::string snap;
  for (const auto& e : reader.readEvents(2, 3000))
    if (e.event == "snap") snap = e.data;
  json::value held;
  ASSERT_TRUE(store::parseJson(snap, held).ok()) << reader.received().substr(0, 300);
  json::object docs = held.as_object();
  EXPECT_EQ(countIn(docs, "sales"), 3u);
  EXPECT_TRUE(docs.contains("sales/V-250309-A"));
  EXPECT_TRUE(docs.contains("sales/V-250311-A"));
  EXPECT_FALSE(docs.contains("movements/m1"));
  EXPECT_EQ(countIn(docs, "expenses"), 1u);
  EXPECT_EQ(docs.at("products/p1").at("stock").as_double(), 85);
  ASSERT_EQ(countIn(docs, "audit"), 1u);
}

TEST(PurgeServer, ABackupThatCannotBeWrittenStopsTheRemoval) {
  TempDir dir;
  writeFile(dir.path() / "datos.json", shop(5));
  ServerProcess server(dir.str(), kZone);
  fs::remove_all(dir.path() / "backups");
  writeFile(dir.path() / "backups", "no es una carpeta");
  HttpReply r = purge(server.port(), kMarch10);
  EXPECT_EQ(r.status, 500);
  EXPECT_NE(r.body.find("No se pudo guardar la copia de seguridad, así que no se borró nada."), std::string::npos)
      << r.body;
  EXPECT_EQ(httpRequest(server.port(), "POST", "/api/quit").status, 200);
  server.wait();
  json::object docs = readDocs(dir.path());
  EXPECT_EQ(countIn(docs, "sales"), 8u);
  EXPECT_EQ(countIn(docs, "audit"), 0u);
  EXPECT_EQ(docs.at("products/p1").at("stock").as_double(), 100);
}

TEST(PurgeServer, ACrashInTheMiddleLeavesAllOrNothing) {
  const int inMarch = 8000;
  const std::string seeded = shop(inMarch);
  int removed = 0, kept = 0;
  for (int delayMs : {5, 15, 25, 35, 50, 100}) {
    SCOPED_TRACE("kill after " + std::to_string(delayMs) + " ms");
    TempDir dir;
    writeFile(dir.path() / "datos.json", seeded);
    {
      ServerProcess server(dir.str(), kZone);
      std::thread call([&] { purge(server.port(), kMarch10); });
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      server.kill();
      call.join();
    }
    ServerProcess again(dir.str(), kZone);  // replays the journal and saves a snapshot
    json::object docs = readDocs(dir.path());
    std::size_t sales = countIn(docs, "sales");
    double stock = docs.at("products/p1").at("stock").as_double();
    if (sales == 3) {
      ++removed;
      EXPECT_EQ(stock, 100 + inMarch - 20);
      EXPECT_EQ(countIn(docs, "audit"), 1u);
      EXPECT_FALSE(docs.contains("movements/m1"));
    } else {
      ++kept;
      EXPECT_EQ(sales, static_cast<std::size_t>(inMarch + 3));
      EXPECT_EQ(stock, 100);
      EXPECT_EQ(countIn(docs, "audit"), 0u);
      EXPECT_TRUE(docs.contains("movements/m1"));
    }
  }
  std::printf("borrados enteros: %d, intactos: %d\n", removed, kept);
}
}  // namespace
