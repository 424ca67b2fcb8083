// The real executable refuses what another site's page could make the owner's
// browser send, and still serves the application's own requests.
#include <gtest/gtest.h>

#include "../support/http_client.h"
#include "../support/server_process.h"
#include "../support/temp_dir.h"

namespace {

class AccessServerTest : public ::testing::Test {
 protected:
  TempDir dir;
  ServerProcess server{dir.str()};
  std::string own() const { return "127.0.0.1:" + std::to_string(server.port()); }
  HttpReply send(const std::string& method, const std::string& target, const std::string& body,
                 const std::map<std::string, std::string>& headers) {
    return httpRequest(server.port(), method, target, body, "127.0.0.1", headers);
  }
  // Everything the store holds, as a new change stream's first message.
  std::string storeNow() {
    EventStreamReader reader(server.port());
    auto events = reader.readEvents(1);
    return events.empty() ? "<nada>" : events[0].data;
  }
};

TEST_F(AccessServerTest, OtherSitesCannotReadChangeOrStopTheServer) {
  const std::string admins = R"({"op":"set","path":"config/admins","data":{"ids":["dev-x"]}})";
  ASSERT_EQ(send("POST", "/api/op", R"({"op":"set","path":"sales/V-1","data":{"total":1500}})", {})
                .status,
            200);
  const std::string before = storeNow();
  ASSERT_NE(before.find("V-1"), std::string::npos);

  // A site whose name resolves to this PC (DNS rebinding) reads nothing.
  HttpReply rebound =
      send("GET", "/api/stream", "", {{"Host", "evil.example:" + std::to_string(server.port())}});
  EXPECT_EQ(rebound.status, 403);
  EXPECT_EQ(rebound.body, "dirección desconocida: entrá con la dirección de la PC del local\n");
  EXPECT_EQ(send("GET", "/", "", {{"Host", "evil.example"}}).status, 403);
  // A page of another site writes nothing: a fetch (its Origin), a form (text/plain, no custom
  // header).
  HttpReply fetched =
      send("POST", "/api/op", admins,
           {{"Origin", "http://evil.example"}, {"Content-Type", "application/json"}});
  EXPECT_EQ(fetched.status, 403);
  EXPECT_EQ(fetched.body, "pedido rechazado: viene de otro sitio\n");
  EXPECT_EQ(send("POST", "/api/op", admins,
                 {{"Origin", "http://evil.example"}, {"Content-Type", "text/plain"}})
                .status,
            403);
  HttpReply form = send("POST", "/api/op", admins, {{"Content-Type", "text/plain"}});
  EXPECT_EQ(form.status, 415);
  EXPECT_EQ(form.body, "el pedido tiene que ser JSON (Content-Type: application/json)\n");
  EXPECT_EQ(send("POST", "/api/backup?motivo=x", "", {{"Content-Type", "text/plain"}}).status, 415);
  // Its preflight is never approved.
  HttpReply preflight =
      send("OPTIONS", "/api/op", "",
           {{"Origin", "http://evil.example"}, {"Access-Control-Request-Method", "POST"}});
  EXPECT_EQ(preflight.status, 403);
  EXPECT_EQ(preflight.header("access-control-allow-origin"), "<none>");
  // An image of another page cannot stop the shop's day.
  HttpReply quit = send("GET", "/api/quit", "", {});
  EXPECT_EQ(quit.status, 405);
  EXPECT_EQ(quit.body, "método no permitido\n");
  EXPECT_TRUE(server.running());

  EXPECT_EQ(storeNow(), before);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "dispositivos.json"));

  // The application's own page and a script on the PC still work.
  const std::map<std::string, std::string> page{{"Host", own()}, {"Origin", "http://" + own()}};
  EXPECT_EQ(send("GET", "/api/whoami", "", page).status, 200);
  EXPECT_EQ(send("POST", "/api/op", admins,
                 {{"Host", "localhost:" + std::to_string(server.port())},
                  {"Origin", "http://localhost:" + std::to_string(server.port())},
                  {"Content-Type", "application/json; charset=utf-8"}})
                .status,
            200);
  EXPECT_NE(storeNow().find("dev-x"), std::string::npos);
  EXPECT_EQ(send("POST", "/api/quit", "{}", {}).status, 200);
  EXPECT_EQ(server.wait(), 0);
}

TEST_F(AccessServerTest, ThePublicCatalogAndItsPictures) {
  ASSERT_EQ(
      send(
          "POST", "/api/op",
          R"({"op":"set","path":"products/p1","data":{"name":"Yerba","price":1500,"cost":900,"stock":2,"image":"data:image/gif;base64,R0lGODlh"}})",
          {})
          .status,
      200);
  HttpReply list = send("GET", "/api/catalog", "", {});
  ASSERT_EQ(list.status, 200);
  EXPECT_EQ(list.body.find("cost"), std::string::npos);
  const std::size_t at = list.body.find("\"photo\":\"");
  ASSERT_NE(at, std::string::npos) << list.body;
  const std::string version = list.body.substr(at + 9, 16);
  HttpReply photo = send("GET", "/api/catalog/photo/p1?v=" + version, "", {});
  EXPECT_EQ(photo.status, 200);
  EXPECT_EQ(photo.body, "GIF89a");
  EXPECT_EQ(photo.header("content-type"), "image/gif");
  EXPECT_EQ(send("GET", "/api/catalog", "", {{"If-None-Match", list.header("etag")}}).status, 304);
}
}  // namespace
