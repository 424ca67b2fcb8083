#include "httpserver/routes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "../support/temp_dir.h"

namespace {
using httpserver::Request;
using httpserver::Response;

// An operation's reply comes once its journal flush is done.
Response settled(Response r) {
  if (!r.pending) return r;
  std::promise<Response> ready;
  auto reply = ready.get_future();
  r.pending->onReady([&ready](Response done) { ready.set_value(std::move(done)); });
  return reply.get();
}

std::string header(const Response& r, const std::string& name) {
  for (const auto& [n, v] : r.headers)
    if (n == name) return v;
  return "<none>";
}

class RoutesTest : public ::testing::Test {
 protected:
  RoutesTest() {
    std::filesystem::create_directories(dir.path() / "diario");
    db = std::make_unique<store::DB>(dir.str(), nullptr);
    deps.db = db.get();
    deps.quit = [this] { ++quits; };
    deps.lanIps = [this] { return ips; };
  }
  Response call(const std::string& method, const std::string& target, std::string body = "",
                const std::string& from = "127.0.0.1") {
    Request req;
    req.method = method;
    req.target = target;
    req.body = std::move(body);
    req.remoteAddress = from;
    return settled(httpserver::handleRequest(deps, req));
  }

  TempDir dir;
  std::unique_ptr<store::DB> db;
  httpserver::RouteDeps deps;
  std::vector<std::string> ips = {"192.168.0.10"};
  int quits = 0;
};

TEST_F(RoutesTest, OperationRepliesAsBrowsersExpect) {
  const std::string bad = "{\"code\":\"invalid_argument\",\"message\":\"Pedido inválido\"}\n";
  struct Case {
    std::string body;
    int status;
    std::string reply;
  } cases[] = {
      {R"({"op":"set","path":"a/1","data":{"x":1}})", 200, R"({"ok":true})"},
      {R"({"op":"set","path":"a/2","data":1,"extra":true} and more)", 200, R"({"ok":true})"},
      {R"({"op":"delete","path":"a/2"})", 200, R"({"ok":true})"},
      {R"({"op":"set","path":"","data":{}})", 400,
       "{\"code\":\"invalid_argument\",\"message\":\"Ruta inválida\"}\n"},
      {R"({"path":"a/1"})", 400,
       "{\"code\":\"invalid_argument\",\"message\":\"Operación desconocida\"}\n"},
      {R"({"op":"update","path":"a/9","data":{}})", 400,
       "{\"code\":\"invalid_argument\",\"message\":\"El documento no existe\"}\n"},
      {"not json", 400, bad},
      {"", 400, bad},
      {"[1,2]", 400, bad},
      {R"({"op":5,"path":"a/1"})", 400, bad},
      {R"({"op":"set","path":["a"]})", 400, bad},
      {std::string(100000, '['), 400, bad},
      {R"({"op":"set","path":"a/1","data":)" + std::string(600, '[') + std::string(600, ']') + "}",
       400, bad},
  };
  for (const auto& c : cases) {
    Response r = call("POST", "/api/op", c.body);
    EXPECT_EQ(r.status, c.status) << c.body.substr(0, 80);
    EXPECT_EQ(r.body, c.reply) << c.body.substr(0, 80);
    EXPECT_EQ(header(r, "Content-Type"), "<none>");
  }
  EXPECT_EQ(db->seq(), 3u);
  EXPECT_EQ(db->get("a/1")->bytes, R"({"x":1})");
}

TEST_F(RoutesTest, OperationRefusesOtherMethodsAndOversizeBodies) {
  Response r = call("GET", "/api/op");
  EXPECT_EQ(r.status, 405);
  EXPECT_EQ(r.body, "método no permitido\n");
  EXPECT_EQ(header(r, "Content-Type"), "text/plain; charset=utf-8");
  Request big;
  big.method = "POST";
  big.target = "/api/op";
  big.bodyTooLarge = true;
  EXPECT_EQ(httpserver::handleRequest(deps, big).status, 400);
  EXPECT_EQ(call("PUT", "/api/backup").body, "método no permitido\n");
}

TEST_F(RoutesTest, WhoamiTellsTheOwnerByAddress) {
  const std::pair<const char*, bool> cases[] = {
      {"127.0.0.1", true}, {"::1", true}, {"192.168.0.10", true}, {"192.168.0.33", false}};
  for (auto [from, owner] : cases) {
    Response r = call("GET", "/api/whoami", "", from);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(header(r, "Cache-Control"), "no-store");
    EXPECT_EQ(r.body, std::string("{\"brand\":\"Norvi Administración\",\"isOwner\":") +
                          (owner ? "true" : "false") + ",\"version\":\"2.0.0\"}\n")
        << from;
  }
}

TEST_F(RoutesTest, InfoListsTheAddressesOrNull) {
  ips = {"192.168.0.10", "10.0.0.2"};
  EXPECT_EQ(call("GET", "/api/info").body,
            "{\"ips\":[\"192.168.0.10\",\"10.0.0.2\"],\"version\":\"2.0.0\"}\n");
  ips.clear();
  EXPECT_EQ(call("GET", "/api/info").body, "{\"ips\":null,\"version\":\"2.0.0\"}\n");
}

TEST_F(RoutesTest, QuitOnlyFromThisPC) {
  Response phone = call("GET", "/api/quit", "", "192.168.0.33");
  EXPECT_EQ(phone.status, 403);
  EXPECT_EQ(phone.body, "solo desde esta PC\n");
  EXPECT_FALSE(phone.afterSend);
  // The PC's own network address is not loopback: only the PC's loopback may stop it.
  EXPECT_EQ(call("GET", "/api/quit", "", "192.168.0.10").status, 403);
  Response pc = call("POST", "/api/quit", "", "::1");
  EXPECT_EQ(pc.status, 200);
  EXPECT_EQ(pc.body, "ok");
  ASSERT_TRUE(pc.afterSend);
  pc.afterSend();
  EXPECT_EQ(quits, 1);
}

TEST_F(RoutesTest, QueryParametersAreDecoded) {
  EXPECT_EQ(httpserver::queryParam("/api/backup?motivo=borrar-datos", "motivo"), "borrar-datos");
  EXPECT_EQ(httpserver::queryParam("/api/backup?a=1&motivo=a%20b+c&motivo=2", "motivo"), "a b c");
  EXPECT_EQ(httpserver::queryParam("/api/backup", "motivo"), "");
  EXPECT_EQ(httpserver::requestPath("/api%2Fop?x=1"), "/api/op");
}
}  // namespace
