// An employee's phone against the real executable: what it may write, alone
// and inside a batch; the records carry the person the owner approved, not
// whom the phone names; backups; and an approval that cannot be swapped.
#include <gtest/gtest.h>

#include <memory>

#include "../support/http_client.h"
#include "../support/phone_network.h"
#include "../support/server_process.h"
#include "../support/temp_dir.h"
#include "store/json_read.h"

namespace {
namespace json = boost::json;

const std::string kRefused =
    "Con tu perfil de empleado no podés hacer este cambio. Pedíselo a un administrador.";

class EmployeeWritesServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!phone.problem().empty()) GTEST_SKIP() << phone.problem();
    server = std::make_unique<ServerProcess>(dir.str());
    const std::string seed[] = {
        R"({"op":"set","path":"products/p1","data":{"name":"Yerba","stock":10,"cost":900,"price":1500}})",
        R"({"op":"set","path":"sales/V-0","data":{"total":1500,"userId":"owner-pc","userName":"Marta"}})",
        R"({"op":"set","path":"audit/a0","data":{"action":"venta","userId":"owner-pc"}})",
        R"({"op":"set","path":"expenses/g0","data":{"amount":500}})",
        R"({"op":"set","path":"shop/settings","data":{"shopName":"Kiosco","deliveryFee":3000}})",
    };
    for (const std::string& op : seed) ASSERT_EQ(pc("POST", "/api/op", op).status, 200) << op;
  }

  HttpReply pc(const std::string& method, const std::string& target, const std::string& body = "") {
    return httpRequest(server->port(), method, target, body);
  }
  HttpReply fromPhone(const std::string& method, const std::string& target,
                      const std::string& body, const std::string& cookie) {
    HttpReply reply;
    std::map<std::string, std::string> headers;
    if (!cookie.empty()) headers["Cookie"] = cookie;
    EXPECT_TRUE(phone.run([&] {
      reply = httpRequest(server->port(), method, target, body, phone.hostIp(), headers);
    }));
    return reply;
  }
  // Asks the owner's approval; the cookie the phone then holds.
  std::string ask(const std::string& name, const std::string& uid, const std::string& cookie = "") {
    HttpReply r = fromPhone("POST", "/api/devices/request",
                            R"({"name":")" + name + R"(","uid":")" + uid + R"("})", cookie);
    EXPECT_EQ(r.status, 200) << r.body;
    const std::string set = r.header("set-cookie");
    return set == "<none>" ? cookie : set.substr(0, set.find(';'));
  }
  // The id of the waiting request of `uid`, as the owner's list shows it.
  std::string pendingId(const std::string& uid) {
    json::value list;
    EXPECT_TRUE(store::parseJson(pc("GET", "/api/devices").body, list).ok());
    for (const json::value& p : list.at("pending").as_array())
      if (p.at("uid").as_string() == uid) return std::string(p.at("id").as_string());
    return "";
  }
  HttpReply approve(const std::string& id) {
    return pc("POST", "/api/devices/approve", R"({"id":")" + id + R"("})");
  }
  // Everything the store holds.
  json::object docs() {
    EventStreamReader reader(server->port());
    auto events = reader.readEvents(1);
    json::value v;
    EXPECT_TRUE(!events.empty() && store::parseJson(events[0].data, v).ok());
    return v.is_object() ? v.get_object() : json::object();
  }

  PhoneNetwork phone;  // before the server, so its side is one of the PC's addresses from the start
  TempDir dir;
  std::unique_ptr<ServerProcess> server;
};

struct Member {
  std::string json;  // "#" stands for a number of its own at each sending
  bool allowed;
};

const Member kMembers[] = {
    // Selling, intake, an expense, an order, the day's closing, a shift.
    {R"({"op":"set","path":"sales/V-#","data":{"total":1500,"userId":"owner-pc","userName":"Marta"}})", true},
    {R"({"op":"update","path":"products/p1","data":{"stock":9,"promoEnded":false}})", true},
    {R"({"op":"set","path":"audit/a#","data":{"action":"venta","userId":"owner-pc","userName":"Marta"}})", true},
    {R"({"op":"update","path":"products/p1","data":{"stock":12,"cost":900,"expiry":"2026-01-01"}})", true},
    {R"({"op":"set","path":"movements/m#","data":{"type":"entrada","qty":2}})", true},
    {R"({"op":"set","path":"expenses/g#","data":{"amount":500}})", true},
    {R"({"op":"set","path":"orders/O-#","data":{"status":"pendiente"}})", true},
    {R"({"op":"set","path":"cashClosings/2025-03-14","data":{"counted":1000}})", true},
    {R"({"op":"set","path":"shifts/s#","data":{"start":"x","end":null}})", true},
    // Erasing or rewriting a sale, the settings, a role, prices, the change log.
    {R"({"op":"delete","path":"sales/V-0"})", false},
    {R"({"op":"set","path":"sales/V-0","data":{"total":0}})", false},
    {R"({"op":"update","path":"sales/V-0","data":{"voided":true}})", false},
    {R"({"op":"update","path":"shop/settings","data":{"deliveryFee":0}})", false},
    {R"({"op":"update","path":"shop/settings","data":{"shopName":"Otro"}})", false},
    {R"({"op":"set","path":"staff/dev-ana1","data":{"name":"Ana","role":"admin"}})", false},
    {R"({"op":"update","path":"products/p1","data":{"price":1}})", false},
    {R"({"op":"delete","path":"audit/a0"})", false},
    {R"({"op":"delete","path":"expenses/g0"})", false},
    {R"({"op":"set","path":"promos/x#","data":{"price":1}})", false},
    {R"({"op":"set","path":"config/admins","data":{"ids":["dev-ana1"]}})", false},
};

std::string numbered(const std::string& text, int n) {
  std::string out = text;
  for (std::size_t at; (at = out.find('#')) != std::string::npos;) out.replace(at, 1, std::to_string(n));
  return out;
}

TEST_F(EmployeeWritesServerTest, AnEmployeesPhoneWritesWhatItsScreensOffer) {
  const std::string ana = ask("Ana", "dev-ana1");
  ASSERT_EQ(approve(pendingId("dev-ana1")).status, 200);
  const json::object before = docs();
  int n = 100;
  for (const Member& m : kMembers) {
    // Alone, then in a batch behind a new sale (which goes or stays with it).
    const std::string sale = numbered(R"({"op":"set","path":"sales/V-#","data":{"total":1}})", ++n);
    const std::string bodies[] = {numbered(m.json, ++n),
                                  R"({"op":"batch","ops":[)" + sale + "," + numbered(m.json, ++n) + "]}"};
    for (const std::string& body : bodies) {
      HttpReply r = fromPhone("POST", "/api/op", body, ana);
      EXPECT_EQ(r.status, m.allowed ? 200 : 403) << body << " → " << r.body;
      if (!m.allowed) EXPECT_NE(r.body.find(R"("code":"forbidden")"), std::string::npos) << r.body;
      if (!m.allowed && m.json.find("config/admins") == std::string::npos)
        EXPECT_NE(r.body.find(kRefused), std::string::npos) << r.body;
    }
    const json::object now = docs();
    if (!m.allowed) EXPECT_FALSE(now.contains("sales/V-" + std::to_string(n - 2))) << m.json;
  }
  const json::object after = docs();
  for (const char* kept : {"sales/V-0", "audit/a0", "expenses/g0", "shop/settings"})
    EXPECT_EQ(after.at(kept), before.at(kept)) << kept;
  EXPECT_FALSE(after.contains("staff/dev-ana1"));
  EXPECT_EQ(after.at("products/p1").at("price").to_number<double>(), 1500);
  // The records carry the person the owner approved, whatever the phone wrote.
  const json::object& sale = after.at("sales/V-102").as_object();
  EXPECT_EQ(sale.at("userId"), "dev-ana1");
  EXPECT_EQ(sale.at("userName"), "Ana");
  EXPECT_EQ(after.at("audit/a108").at("userId"), "dev-ana1");
  EXPECT_EQ(after.at("shifts/s126").at("userName"), "Ana");

  // Made an administrator, the same phone may do all of it; its stamps are its own.
  ASSERT_EQ(pc("POST", "/api/op", R"({"op":"set","path":"config/admins","data":{"ids":["dev-ana1"]}})").status, 200);
  EXPECT_EQ(fromPhone("POST", "/api/op", R"({"op":"delete","path":"expenses/g0"})", ana).status, 200);
  EXPECT_EQ(fromPhone("POST", "/api/op",
                      R"({"op":"set","path":"audit/b1","data":{"action":"x","userName":"Ana G."}})", ana)
                .status,
            200);
  EXPECT_EQ(docs().at("audit/b1").at("userName"), "Ana G.");
}

TEST_F(EmployeeWritesServerTest, BackupsOnRequestAreTheAdministratorsAndPaced) {
  const std::string ana = ask("Ana", "dev-ana1");
  ASSERT_EQ(approve(pendingId("dev-ana1")).status, 200);
  HttpReply employee = fromPhone("POST", "/api/backup?motivo=x", "", ana);
  EXPECT_EQ(employee.status, 403);
  EXPECT_EQ(employee.body, "Solo un administrador puede pedir una copia de seguridad.\n");
  // A long reason makes a short name; a fourth copy within the minute is refused.
  HttpReply first = pc("POST", "/api/backup?motivo=" + std::string(5000, 'a'));
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_NE(first.body.find("antes-de-" + std::string(40, 'a') + "-"), std::string::npos) << first.body;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(pc("POST", "/api/backup?motivo=x").status, 200);
  HttpReply fourth = pc("POST", "/api/backup?motivo=x");
  EXPECT_EQ(fourth.status, 429);
  EXPECT_EQ(fourth.body, "Ya se hicieron varias copias de seguridad recién. Probá de nuevo en un minuto.\n");
  // A copy that cannot be written says so without naming the PC's folders.
  std::filesystem::remove_all(dir.path() / "backups");
  writeFile(dir.path() / "backups", "no es una carpeta");
  HttpReply purge = pc("POST", "/api/purge", R"({"from":"2025-03-10","to":"2025-03-10"})");
  EXPECT_EQ(purge.status, 500);
  EXPECT_EQ(purge.body.find(dir.str()), std::string::npos) << purge.body;
  EXPECT_NE(purge.body.find("no se borró nada"), std::string::npos) << purge.body;
  EXPECT_TRUE(docs().contains("sales/V-0"));
}

// The owner looked at Pedro's request; the phone then asks again with the
// same cookie as someone else. "Aprobar" on what the owner saw lets in nothing.
TEST_F(EmployeeWritesServerTest, AnApprovalCannotBeSwappedAfterTheOwnerLooked) {
  const std::string pedro = ask("Pedro", "dev-pedro1");
  const std::string seen = pendingId("dev-pedro1");
  ASSERT_FALSE(seen.empty());
  const std::string swapped = ask("Pedro", "dev-dueno1", pedro);
  EXPECT_NE(swapped, pedro);
  HttpReply approved = approve(seen);
  EXPECT_EQ(approved.status, 404) << approved.body;
  EXPECT_EQ(pendingId("dev-pedro1"), "");
  for (const std::string& cookie : {pedro, swapped}) {
    EXPECT_EQ(fromPhone("POST", "/api/purge", R"({"preview":true})", cookie).status, 403);
    EXPECT_EQ(fromPhone("POST", "/api/op", R"({"op":"set","path":"sales/V-9","data":{}})", cookie).status, 403);
  }
}
}  // namespace

namespace {
// A sale whose answer the phone lost is sent again from its outbox after an
// administrator voided it: it is answered as the first time, not weighed
// again against the voided record (which an employee may not rewrite).
TEST_F(EmployeeWritesServerTest, AResentSaleIsAnsweredAsTheFirstTimeAfterItWasVoided) {
  const std::string ana = ask("Ana", "dev-ana1");
  ASSERT_EQ(approve(pendingId("dev-ana1")).status, 200);
  const std::string sale =
      R"({"op":"batch","id":"venta-ana-0001","ops":[{"op":"set","path":"sales/V-9","data":{"total":1500}},)"
      R"({"op":"add","path":"products/p1","data":{"stock":-1}}]})";
  ASSERT_EQ(fromPhone("POST", "/api/op", sale, ana).status, 200);
  ASSERT_EQ(pc("POST", "/api/op", R"({"op":"update","path":"sales/V-9","data":{"voided":true}})").status, 200);
  const HttpReply again = fromPhone("POST", "/api/op", sale, ana);
  EXPECT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(again.body, R"({"ok":true})");
  const json::object stored = docs();
  EXPECT_TRUE(stored.at("sales/V-9").at("voided").as_bool());
  EXPECT_EQ(stored.at("products/p1").at("stock").as_double(), 9);
}
}  // namespace
