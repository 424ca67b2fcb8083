#include "httpserver/purge_route.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <optional>
#include <regex>

#include "../support/settled_reply.h"
#include "../support/temp_dir.h"
#include "httpserver/request_gate.h"
#include "platform/platform.h"
#include "store/json_read.h"

namespace {
using httpserver::Request;
using httpserver::Response;

boost::json::value parse(std::string_view text) {
  boost::json::value v;
  // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns one.
  EXPECT_TRUE(store::parseJson(text, v).ok()) << text;
  return v;
}

// Where a request comes from and how it is sent.
struct From {
  // The defaults describe the shop's PC itself, which needs no cookie, so a test names only what
  // differs. The field order matters, as the cases fill it by position.
  std::string address = "127.0.0.1";
  std::string secret;  // the device's cookie
  std::string contentType = "application/json";
  std::string origin;
};

class PurgeRouteTest : public ::testing::Test {
 protected:
  PurgeRouteTest() {
    // Kept as an optional because an unset TZ must be unset again afterwards, not set to an empty
    // text.
    if (const char* tz = getenv("TZ")) saved_ = tz;
    // Three hours behind UTC; the POSIX form counts westward, hence the positive 3. Sales carry
    // UTC times but a period is given in local days, so without a fixed zone the results would
    // depend on the machine. V1 at 15:00Z is 12:00 on 10 March here.
    setenv("TZ", "<-03>3", 1);
    tzset();
    std::filesystem::create_directories(dir.path() / "diario");
    db = std::make_unique<store::DB>(dir.str(), nullptr);
    deps.db = db.get();
    deps.lanIps = [] { return std::vector<std::string>{"192.168.0.10"}; };
    deps.port = 8787;
    deps.devices = &devices;
    deps.backupNow = [this](const std::string& reason, std::string& fileName) {
      // Recorded before the failure check, so a backup that was tried and failed also leaves its
      // reason.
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
        {"config/admins", R"({"ids":["dev-admin"]})"},
    };
    for (auto [path, json] : docs) {
      boost::json::value v = parse(json);
      EXPECT_FALSE(db->apply("set", path, &v));
    }
  }
  ~PurgeRouteTest() override {
    // TZ belongs to the whole process, so it is put back for the tests that run after this one.
    if (saved_) setenv("TZ", saved_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

  // A device the owner approved, whose records carry `uid`: the secret of its cookie.
  std::string approvedDevice(const std::string& uid) {
    httpserver::DeviceStatus status;
    std::string secret;
    // The secret is handed out with the request, before approval; the same secret starts to count
    // once approve succeeds below.
    EXPECT_FALSE(devices.request("", "Ana", uid, "192.168.0.50", status, secret).has_value());
    std::string list = devices.listJson();
    std::smatch m;
    // Captures the id of the first pending device. It is the right one because each call approves
    // its device before returning, so no earlier one is still waiting. The match points into list,
    // which must outlive it.
    EXPECT_TRUE(std::regex_search(list, m, std::regex(R"re("pending":\[\{"at":"[^"]*","code":"[^"]*","id":"([0-9a-f]{16})")re")))
        << list;
    EXPECT_FALSE(devices.approve(std::string(m[1])).has_value());
    return secret;
  }

  // As the application's page sends it: to this server, JSON, the device's cookie.
  Response post(const std::string& body, const From& from = {}) {
    Request req;
    req.method = "POST";
    req.target = "/api/purge";
    req.body = body;
    req.remoteAddress = from.address;
    // The host follows the sender: the PC uses localhost, any other address the server's network
    // address, as a browser there would.
    req.host = from.address == "127.0.0.1" ? "localhost:8787" : "192.168.0.10:8787";
    req.contentType = from.contentType;
    req.origin = from.origin;
    if (!from.secret.empty()) req.cookie = "norvi_dispositivo=" + from.secret;
    // The route may answer later than handleRequest returns, so the tests look only at the settled
    // reply.
    return settled(httpserver::handleRequest(deps, req));
  }
  bool has(const char* path) { return db->get(path) != nullptr; }

  // First of the members, so destroyed last: the store and the device file both live in this
  // folder.
  TempDir dir;
  std::unique_ptr<store::DB> db;
  httpserver::DeviceRegistry devices{(dir.path() / "dispositivos.json").string(),
                                     [] { return std::int64_t{1741194429000}; }, platform::randomBytes};
  httpserver::RouteDeps deps;
  std::vector<std::string> reasons;
  bool backupWorks = true;
  std::optional<std::string> saved_;
};

// The sentence of a refusal: the message of a JSON reply, or a plain text.
std::string messageOf(const Response& r) {
  if (r.body.starts_with("{")) return std::string(parse(r.body).at("message").as_string());
  // Drops the line ends at the close of the text. If there is nothing else, find_last_not_of gives
  // npos, which plus 1 is 0, and the result is empty.
  return r.body.substr(0, r.body.find_last_not_of('\n') + 1);
}

// Both ends of a period are included, so the same day twice means that whole day.
const std::string kDay = R"({"from":"2025-03-10","to":"2025-03-10","label":"10/03/2025",)"
                         R"("stamp":{"userId":"owner-pc","userName":"Marta","shiftId":"sh1"}})";

TEST_F(PurgeRouteTest, RemovesThePeriodAsOneBatchAfterTheBackup) {
  std::uint64_t before = db->seq();
  Response r = post(kDay);
  ASSERT_EQ(r.status, 200) << r.body;
  boost::json::value reply = parse(r.body);
  EXPECT_EQ(reply.at("backup").as_string(), "antes-de-borrar-datos-20250314-120000.json");
  // The store's parser keeps whole numbers as doubles too, and as_double throws on any other kind.
  EXPECT_EQ(reply.at("counts").at("sales").as_double(), 1);
  EXPECT_EQ(reply.at("counts").at("expenses").as_double(), 1);
  EXPECT_EQ(reasons, std::vector<std::string>{"borrar-datos"});
  EXPECT_EQ(db->seq(), before + 1);  // one journal line: all or nothing
  EXPECT_FALSE(has("sales/V1"));
  EXPECT_TRUE(has("sales/V2"));
  EXPECT_FALSE(has("expenses/g1"));
  // The removed sale had 2 items with 1 unit of p1 each, so 2 units return to the stock of 5.
  EXPECT_EQ(parse(db->get("products/p1")->bytes).at("stock").as_double(), 7);

  store::DocMap audit = db->docs({"audit"});
  ASSERT_EQ(audit.size(), 1u);
  boost::json::value entry = parse(audit.begin()->second->bytes);
  EXPECT_EQ(entry.at("action").as_string(), "datos_borrados");
  EXPECT_EQ(entry.at("detail").as_string(), "10/03/2025: 1 ventas, 1 gastos, 0 compras, 0 retiros");
  EXPECT_EQ(entry.at("userName").as_string(), "Marta");
  EXPECT_EQ(entry.at("shiftId").as_string(), "sh1");
  // The length of a UTC time with milliseconds, such as 2025-03-10T15:00:00.000Z.
  EXPECT_EQ(entry.at("at").as_string().size(), 24u);
  EXPECT_EQ(audit.begin()->first.size(), std::string("audit/").size() + 11);
}

TEST_F(PurgeRouteTest, APreviewOnlyCounts) {
  std::uint64_t before = db->seq();
  // Empty ends leave the period open on both sides, so both sales are counted.
  Response r = post(R"({"from":"","to":"","preview":true})");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(parse(r.body).at("counts").at("sales").as_double(), 2);
  EXPECT_TRUE(reasons.empty());
  EXPECT_EQ(db->seq(), before);
}

TEST_F(PurgeRouteTest, RefusalsDeleteNothing) {
  const std::string employee = approvedDevice("dev-cajera");
  // Taken after the device is set up and compared at the end, so one number covers all the
  // refusals and the failed backup.
  std::uint64_t before = db->seq();
  const std::string bad = "Pedido inválido";
  const std::string notApproved =
      "Este dispositivo todavía no está aprobado. Pedile al dueño que lo apruebe en la PC.";
  struct Case {
    std::string body;
    From from;
    int status;
    std::string message;
  } cases[] = {
      // Who: a device not approved, or approved for someone who is not an administrator.
      {kDay, {"192.168.0.50"}, 403, notApproved},
      {kDay, {"192.168.0.50", "f00d"}, 403, notApproved},
      {kDay, {"192.168.0.50", employee}, 403, "Solo un administrador puede borrar datos."},
      // How: JSON only, from the shop's own page.
      {kDay, {"127.0.0.1", "", "text/plain"}, 415, httpserver::kNotJson},
      {kDay, {"127.0.0.1", "", "application/x-www-form-urlencoded"}, 415, httpserver::kNotJson},
      {kDay, {"127.0.0.1", "", ""}, 415, httpserver::kNotJson},
      {kDay, {"127.0.0.1", "", "application/json", "http://otro.example"}, 403, httpserver::kForeignOrigin},
      // What: a readable body with real days.
      {"not json", {}, 400, bad},
      {R"({"from":5})", {}, 400, bad},
      {R"({"from":"10/03/2025"})", {}, 400, "Fecha inválida: 10/03/2025"},
      {R"({"to":"2025-3-1"})", {}, 400, "Fecha inválida: 2025-3-1"},
  };
  for (const auto& c : cases) {
    Response r = post(c.body, c.from);
    EXPECT_EQ(r.status, c.status) << c.body << " " << c.from.address << " " << c.from.contentType;
    EXPECT_EQ(messageOf(r), c.message) << c.body << " " << c.from.address;
  }
  EXPECT_TRUE(reasons.empty());  // no backup for a refused request
  backupWorks = false;
  // The same request that succeeds in the first test, so only the failing backup can be what stops
  // it.
  Response r = post(kDay);
  EXPECT_EQ(r.status, 500);
  // The error (which may name the PC's folders) goes to the log, not to the device.
  EXPECT_EQ(messageOf(r),
            "No se pudo guardar la copia de seguridad, así que no se borró nada. Revisá que la PC "
            "tenga espacio libre.");
  EXPECT_EQ(db->seq(), before);
  EXPECT_TRUE(has("sales/V1"));

  // Built by hand because post always sends POST. It comes from the PC, so the method alone is
  // refused.
  Request get;
  get.method = "GET";
  get.target = "/api/purge";
  get.host = "localhost:8787";
  get.remoteAddress = "127.0.0.1";
  EXPECT_EQ(settled(httpserver::handleRequest(deps, get)).status, 405);
}

TEST_F(PurgeRouteTest, ThePCAndAdministratorsDevicesMayRemove) {
  const std::string admin = approvedDevice("dev-admin");
  const std::string employee = approvedDevice("dev-cajera");
  EXPECT_EQ(post(R"({"preview":true})", {"192.168.0.10"}).status, 200);  // the PC by its network address
  EXPECT_EQ(post(R"({"preview":true})", {"192.168.0.50", employee}).status, 403);
  // The uid given at approval, dev-admin, is the one listed in config/admins; that link, not the
  // approval alone, grants the removal.
  EXPECT_EQ(post(kDay, {"192.168.0.50", admin}).status, 200);
  EXPECT_FALSE(has("sales/V1"));
  // The list is read at each request: an administrator removed from it may no longer.
  boost::json::value none = parse(R"({"ids":[]})");
  ASSERT_FALSE(db->apply("set", "config/admins", &none));
  // The cookie and the device's approval are unchanged; only the list is now empty.
  EXPECT_EQ(post(R"({"preview":true})", {"192.168.0.50", admin}).status, 403);
}
}  // namespace
