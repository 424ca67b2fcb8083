#include "httpserver/purge_route.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <optional>

#include "../support/temp_dir.h"
#include "store/json_read.h"

namespace {
using httpserver::Request;
using httpserver::Response;

boost::json::value parse(const std::string& text) {
  boost::json::value v;
  EXPECT_TRUE(store::parseJson(text, v).ok()) << text;
  return v;
}

class PurgeRouteTest : public ::testing::Test {
 protected:
  PurgeRouteTest() {
    if (const char* tz = getenv("TZ")) saved_ = tz;
    setenv("TZ", "<-03>3", 1);
    tzset();
    std::filesystem::create_directories(dir.path() / "diario");
    db = std::make_unique<store::DB>(dir.str(), nullptr);
    deps.db = db.get();
    deps.lanIps = [] { return std::vector<std::string>{"192.168.0.10"}; };
    deps.backupNow = [this](const std::string& reason, std::string& fileName) {
      reasons.push_back(reason);
      if (!backupWorks) return Status::Error("backups: disco lleno");
      fileName = "antes-de-" + reason + "-20250314-120000.json";
      return Status::Ok();
    };
    const char* docs[][2] = {
        {"sales/V1", R"({"at":"2025-03-10T15:00:00.000Z","items":[{"qty":2,"components":[{"productId":"p1","qty":1}]}]})"},
        {"sales/V2", R"({"at":"2025-03-11T15:00:00.000Z","items":[]})"},
        {"expenses/g1", R"({"date":"2025-03-10","amount":100})"},
        {"products/p1", R"({"name":"Yerba","stock":5})"},
    };
    for (auto [path, json] : docs) {
      boost::json::value v = parse(json);
      EXPECT_FALSE(db->apply("set", path, &v));
    }
  }
  ~PurgeRouteTest() override {
    if (saved_) setenv("TZ", saved_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

  Response post(const std::string& body, const std::string& from = "127.0.0.1",
                const std::string& contentType = "application/json") {
    Request req;
    req.method = "POST";
    req.target = "/api/purge";
    req.body = body;
    req.remoteAddress = from;
    req.contentType = contentType;
    return httpserver::handleRequest(deps, req);
  }
  bool has(const char* path) { return db->get(path) != nullptr; }

  TempDir dir;
  std::unique_ptr<store::DB> db;
  httpserver::RouteDeps deps;
  std::vector<std::string> reasons;
  bool backupWorks = true;
  std::optional<std::string> saved_;
};

const std::string kDay = R"({"from":"2025-03-10","to":"2025-03-10","label":"10/03/2025",)"
                         R"("stamp":{"userId":"owner-pc","userName":"Marta","shiftId":"sh1"}})";

TEST_F(PurgeRouteTest, RemovesThePeriodAsOneBatchAfterTheBackup) {
  std::uint64_t before = db->seq();
  Response r = post(kDay);
  ASSERT_EQ(r.status, 200) << r.body;
  boost::json::value reply = parse(r.body);
  EXPECT_EQ(reply.at("backup").as_string(), "antes-de-borrar-datos-20250314-120000.json");
  EXPECT_EQ(reply.at("counts").at("sales").as_double(), 1);
  EXPECT_EQ(reply.at("counts").at("expenses").as_double(), 1);
  EXPECT_EQ(reasons, std::vector<std::string>{"borrar-datos"});
  EXPECT_EQ(db->seq(), before + 1);  // one journal line: all or nothing
  EXPECT_FALSE(has("sales/V1"));
  EXPECT_TRUE(has("sales/V2"));
  EXPECT_FALSE(has("expenses/g1"));
  EXPECT_EQ(parse(db->get("products/p1")->bytes).at("stock").as_double(), 7);

  store::DocMap audit = db->docs({"audit"});
  ASSERT_EQ(audit.size(), 1u);
  boost::json::value entry = parse(audit.begin()->second->bytes);
  EXPECT_EQ(entry.at("action").as_string(), "datos_borrados");
  EXPECT_EQ(entry.at("detail").as_string(), "10/03/2025: 1 ventas, 1 gastos, 0 compras, 0 retiros");
  EXPECT_EQ(entry.at("userName").as_string(), "Marta");
  EXPECT_EQ(entry.at("shiftId").as_string(), "sh1");
  EXPECT_EQ(entry.at("at").as_string().size(), 24u);
  EXPECT_EQ(audit.begin()->first.size(), std::string("audit/").size() + 11);
}

TEST_F(PurgeRouteTest, APreviewOnlyCounts) {
  std::uint64_t before = db->seq();
  Response r = post(R"({"from":"","to":"","preview":true})");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(parse(r.body).at("counts").at("sales").as_double(), 2);
  EXPECT_TRUE(reasons.empty());
  EXPECT_EQ(db->seq(), before);
}

TEST_F(PurgeRouteTest, RefusalsDeleteNothing) {
  std::uint64_t before = db->seq();
  struct Case {
    std::string body, from, contentType;
    int status;
    std::string message;
  } cases[] = {
      {kDay, "192.168.0.50", "application/json", 403, "Solo un administrador puede borrar datos."},
      {kDay, "127.0.0.1", "text/plain", 415, "Pedido inválido"},
      {kDay, "127.0.0.1", "application/x-www-form-urlencoded", 415, "Pedido inválido"},
      {kDay, "127.0.0.1", "", 415, "Pedido inválido"},
      {"not json", "127.0.0.1", "application/json", 400, "Pedido inválido"},
      {R"({"from":5})", "127.0.0.1", "application/json", 400, "Pedido inválido"},
      {R"({"from":"10/03/2025"})", "127.0.0.1", "application/json", 400, "Fecha inválida: 10/03/2025"},
      {R"({"to":"2025-3-1"})", "127.0.0.1", "application/json", 400, "Fecha inválida: 2025-3-1"},
  };
  for (const auto& c : cases) {
    Response r = post(c.body, c.from, c.contentType);
    EXPECT_EQ(r.status, c.status) << c.body << " " << c.contentType;
    EXPECT_EQ(parse(r.body).at("message").as_string(), c.message) << c.body;
  }
  backupWorks = false;
  Response r = post(kDay);
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(parse(r.body).at("message").as_string(),
            "No se pudo guardar la copia de seguridad, así que no se borró nada. backups: disco lleno");
  EXPECT_EQ(db->seq(), before);
  EXPECT_TRUE(has("sales/V1"));

  Request get;
  get.method = "GET";
  get.target = "/api/purge";
  get.remoteAddress = "127.0.0.1";
  EXPECT_EQ(httpserver::handleRequest(deps, get).status, 405);
}

TEST_F(PurgeRouteTest, TheAdministratorHookDecidesWhoMayRemove) {
  deps.isAdministrator = [](const Request& req) { return req.remoteAddress == "192.168.0.50"; };
  EXPECT_EQ(post(kDay, "127.0.0.1").status, 403);
  EXPECT_EQ(post(kDay, "192.168.0.50").status, 200);
  // Without the hook, the PC itself: loopback or its own network address.
  deps.isAdministrator = nullptr;
  EXPECT_EQ(post(R"({"preview":true})", "192.168.0.10").status, 200);
}

TEST(JsonContent, OnlyTheJsonMediaType) {
  EXPECT_TRUE(httpserver::isJsonContent("application/json"));
  EXPECT_TRUE(httpserver::isJsonContent("Application/JSON; charset=utf-8"));
  EXPECT_FALSE(httpserver::isJsonContent("text/plain"));
  EXPECT_FALSE(httpserver::isJsonContent("application/jsonx"));
  EXPECT_FALSE(httpserver::isJsonContent(""));
}
}  // namespace
