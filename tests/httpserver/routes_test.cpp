/*
 * Runs requests through handleRequest in process, with no socket, and checks status, body, headers
 * and what is left in the store. A fixture holds a store in a temporary folder, a fixed clock, a
 * device registry and a changeable list of the PC's addresses, all reached by the handler through
 * one RouteDeps. Requests are built to pass the host and content type checks by default, and tests
 * then alter single fields. The sender's address and the cookie's secret decide whether a request
 * counts as the owner, an approved device or neither. The device test depends on its order: ask,
 * approve, use, revoke.
 */
#include "httpserver/routes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <regex>

#include "../support/response_header.h"
#include "../support/settled_reply.h"
#include "../support/temp_dir.h"
#include "httpserver/device_cookie.h"
#include "httpserver/request_gate.h"
#include "httpserver/stream_ticket.h"
#include "platform/platform.h"

namespace {
using httpserver::Request;
using httpserver::Response;

// Members are built in the order they are declared and destroyed in reverse, so dir has to stay
// first: the registry's path and the store lie inside it. The callbacks in deps capture this,
// which ties them to the fixture's lifetime.
class RoutesTest : public ::testing::Test {
 protected:
  RoutesTest() {
    std::filesystem::create_directories(dir.path() / "diario");
    db = std::make_unique<store::DB>(dir.str(), nullptr);
    deps.db = db.get();
    deps.quit = [this] { ++quits; };
    // The list is read at each call, so a test that changes ips afterwards sees the change in its
    // next request.
    deps.lanIps = [this] { return ips; };
    deps.port = 8787;
    deps.devices = &devices;
    deps.catalog = &catalog;
  }
  // A request as the application's page sends it: to this server, a change
  // as JSON; `cookie` is the device's secret.
  Request make(const std::string& method, const std::string& target, std::string body = "",
               const std::string& from = "127.0.0.1", const std::string& secret = "") {
    Request req;
    req.method = method;
    req.target = target;
    req.body = std::move(body);
    req.remoteAddress = from;
    req.host = from == "127.0.0.1" || from == "::1" ? "localhost:8787" : "192.168.0.10:8787";
    // A POST without the JSON type is answered 415, so tests about anything else need it filled
    // in.
    if (method == "POST") req.contentType = "application/json";
    // An unrelated cookie comes first, so the handler has to find the device's secret by name and
    // not by position.
    if (!secret.empty()) req.cookie = "tema=oscuro; norvi_dispositivo=" + secret;
    return req;
  }
  // Shorthand for the common case. Tests that need another Host, Origin or ETag take the request
  // from make, change it and call handleRequest themselves.
  Response call(const std::string& method, const std::string& target, std::string body = "",
                const std::string& from = "127.0.0.1", const std::string& secret = "") {
    return settled(httpserver::handleRequest(deps, make(method, target, std::move(body), from, secret)));
  }

  TempDir dir;
  std::unique_ptr<store::DB> db;
  // Milliseconds since 1970. The clock stands still unless a test changes it, so the device list
  // can be expected to say exactly 2025-03-05T17:07:09.000Z.
  std::int64_t now = 1741194429000;  // 2025-03-05
  httpserver::DeviceRegistry devices{(dir.path() / "dispositivos.json").string(), [this] { return now; },
                                     platform::randomBytes};
  httpserver::PublicCatalog catalog{[this] { return now; }};
  httpserver::RouteDeps deps;
  std::vector<std::string> ips = {"192.168.0.10"};
  int quits = 0;
};

// The cases run in order on one store: a/2 is set by the second and deleted by the third. The
// second also shows that text after the first complete JSON value is ignored. The last one is
// well-formed JSON, so its 600 nested arrays are refused for their depth alone.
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
  // Two sets and one delete were accepted, which makes 3; a refused operation does not advance the
  // sequence.
  EXPECT_EQ(db->seq(), 3u);
  EXPECT_EQ(db->get("a/1")->bytes, R"({"x":1})");
}

TEST_F(RoutesTest, OperationRefusesOtherMethodsAndOversizeBodies) {
  Response r = call("GET", "/api/op");
  EXPECT_EQ(r.status, 405);
  EXPECT_EQ(r.body, "método no permitido\n");
  EXPECT_EQ(header(r, "Content-Type"), "text/plain; charset=utf-8");
  Request big = make("POST", "/api/op");
  // An oversize body is reported to the handler by this flag, so the test has no need to build
  // one.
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
                          (owner ? "true" : "false") + ",\"version\":\"2.0.0\",\"access\":" +
                          (owner ? "\"owner\"" : "\"none\"") + "}\n")
        << from;
  }
}

TEST_F(RoutesTest, WhoamiGivesTheServersNoticesToThePCOnly) {
  deps.ownerNotices = [] { return std::vector<std::string>{"El diario 2025-03-05.jsonl tenía 1 línea dañada."}; };
  // The closing brace in the expected text fixes notices as the last member of the object.
  EXPECT_NE(call("GET", "/api/whoami").body.find(
                ",\"notices\":[\"El diario 2025-03-05.jsonl tenía 1 línea dañada.\"]}"),
            std::string::npos);
  EXPECT_EQ(call("GET", "/api/whoami", "", "192.168.0.33").body.find("notices"), std::string::npos);
  // With nothing to report the member is left out altogether, not sent as an empty array.
  deps.ownerNotices = [] { return std::vector<std::string>{}; };
  EXPECT_EQ(call("GET", "/api/whoami").body.find("notices"), std::string::npos);
}

TEST_F(RoutesTest, InfoListsTheAddressesOrNullAndThePort) {
  ips = {"192.168.0.10", "10.0.0.2"};
  EXPECT_EQ(call("GET", "/api/info").body,
            "{\"ips\":[\"192.168.0.10\",\"10.0.0.2\"],\"port\":8787,\"version\":\"2.0.0\"}\n");
  // An empty list is written as null, not as [], and the page has to cope with both forms.
  ips.clear();
  EXPECT_EQ(call("GET", "/api/info").body, "{\"ips\":null,\"port\":8787,\"version\":\"2.0.0\"}\n");
}

TEST_F(RoutesTest, QuitOnlyFromThisPCAndOnlyAsAJsonPost) {
  // The handler does not stop anything itself. It returns afterSend for the server to run once the
  // reply is out, so a refusal is proved by that callback being empty.
  Response phone = call("POST", "/api/quit", "{}", "192.168.0.33");
  EXPECT_EQ(phone.status, 403);
  EXPECT_EQ(phone.body, "solo desde esta PC\n");
  EXPECT_FALSE(phone.afterSend);
  // The PC's own network address is not loopback: only the PC's loopback may stop it.
  EXPECT_EQ(call("POST", "/api/quit", "{}", "192.168.0.10").status, 403);
  // An image or a link of another page cannot stop it: GET is refused.
  Response get = call("GET", "/api/quit", "", "::1");
  EXPECT_EQ(get.status, 405);
  EXPECT_FALSE(get.afterSend);
  // The body may be empty; the method, the JSON type and the loopback address are what count.
  Response pc = call("POST", "/api/quit", "", "::1");
  EXPECT_EQ(pc.status, 200);
  EXPECT_EQ(pc.body, "ok");
  ASSERT_TRUE(pc.afterSend);
  // Takes the server's part after sending the reply. Quitting any earlier could cut off the "ok"
  // that the page waits for.
  pc.afterSend();
  EXPECT_EQ(quits, 1);
}

TEST_F(RoutesTest, QueryParametersAreDecoded) {
  EXPECT_EQ(httpserver::queryParam("/api/backup?motivo=borrar-datos", "motivo"), "borrar-datos");
  // Both %20 and + become spaces, and the first of two equal names wins, so the later motivo=2 is
  // ignored.
  EXPECT_EQ(httpserver::queryParam("/api/backup?a=1&motivo=a%20b+c&motivo=2", "motivo"), "a b c");
  EXPECT_EQ(httpserver::queryParam("/api/backup", "motivo"), "");
  // The path is decoded as well as cut at the question mark, so an encoded slash leads to the same
  // route as a plain one.
  EXPECT_EQ(httpserver::requestPath("/api%2Fop?x=1"), "/api/op");
}

// Requests another site's page could make the owner's browser send: refused
// before any route runs, so nothing changes.
TEST_F(RoutesTest, RequestsFromOtherSitesAreRefusedAndChangeNothing) {
  // Sent as the body of every case, from the loopback address make uses by default. Coming from
  // the PC is therefore not enough: Host, Origin, type and method must be right too.
  const std::string admins = R"({"op":"set","path":"config/admins","data":{"ids":["dev-x"]}})";
  const std::string host = std::string(httpserver::kForeignHost) + "\n";
  const std::string origin = std::string(httpserver::kForeignOrigin) + "\n";
  const std::string json = std::string(httpserver::kNotJson) + "\n";
  struct Case {
    const char* what;
    std::string method, target, host, origin, contentType;
    int status;
    std::string body;
  } cases[] = {
      {"a name of another site (DNS rebinding)", "GET", "/api/stream", "evil.example:8787", "", "", 403, host},
      {"the page under another name", "GET", "/", "evil.example", "", "", 403, host},
      {"another port", "GET", "/api/whoami", "127.0.0.1:9999", "", "", 403, host},
      {"no Host at all", "GET", "/api/whoami", "", "", "", 403, host},
      {"a fetch of another site", "POST", "/api/op", "127.0.0.1:8787", "http://evil.example", "application/json",
       403, origin},
      {"a read of another site", "GET", "/api/whoami", "localhost:8787", "http://localhost:9999", "", 403,
       origin},
      {"a page opened from a file", "POST", "/api/op", "localhost:8787", "null", "application/json", 403,
       origin},
      {"a form of another site", "POST", "/api/op", "127.0.0.1:8787", "", "text/plain", 415,
       json},
      {"a form without a type", "POST", "/api/op", "127.0.0.1:8787", "", "", 415,
       json},
      {"a url-encoded form", "POST", "/api/devices/approve", "127.0.0.1:8787", "",
       "application/x-www-form-urlencoded", 415,
       json},
      {"a preflight", "OPTIONS", "/api/op", "127.0.0.1:8787", "", "", 405, "método no permitido\n"},
      {"a GET that would change", "GET", "/api/op", "127.0.0.1:8787", "", "", 405, "método no permitido\n"},
      {"a backup by GET", "GET", "/api/backup", "127.0.0.1:8787", "", "", 405, "método no permitido\n"},
  };
  for (const auto& c : cases) {
    Request req = make(c.method, c.target, admins);
    // These replace the values make filled in, which would pass the checks; an empty string stands
    // for a header that was not sent.
    req.host = c.host;
    req.origin = c.origin;
    req.contentType = c.contentType;
    Response r = httpserver::handleRequest(deps, req);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.body, c.body) << c.what;
    EXPECT_FALSE(r.eventStream) << c.what;
    // Without Access-Control headers a browser does not let a page of another origin read the
    // reply.
    for (const auto& [name, value] : r.headers) EXPECT_FALSE(name.starts_with("Access-Control")) << c.what;
  }
  EXPECT_EQ(db->seq(), 0u);
  // The application's own requests, under each of the PC's names, go through.
  deps.hostName = "Kiosco-PC";
  // Names are compared without regard to case, the PC's name is accepted with and without .local,
  // and the port may be left out.
  for (const char* host : {"localhost:8787", "127.0.0.1:8787", "[::1]:8787", "192.168.0.10:8787",
                           "kiosco-pc:8787", "KIOSCO-PC.local:8787", "127.0.0.1"}) {
    Request req = make("POST", "/api/op", R"({"op":"set","path":"a/1","data":1})");
    req.host = host;
    // A script on the PC sends no Origin; a browser's page, its own.
    if (std::string_view(host).ends_with(":8787")) req.origin = std::string("http://") + host;
    EXPECT_EQ(settled(httpserver::handleRequest(deps, req)).status, 200) << host;
  }
}

// The PC took a new address a moment ago (another Wi-Fi): the first phone that
// comes by it is not refused for a list of addresses asked before.
TEST_F(RoutesTest, AnAddressNewerThanTheListIsAskedAgain) {
  Request req = make("GET", "/api/whoami", "", "10.0.0.2");
  req.host = "10.0.0.1:8787";
  EXPECT_EQ(httpserver::handleRequest(deps, req).status, 403);
  int rechecks = 0;
  deps.lanIpsRecheck = [&] {
    ++rechecks;
    return std::vector<std::string>{"192.168.0.10", "10.0.0.1"};
  };
  EXPECT_EQ(httpserver::handleRequest(deps, req).status, 200);
  // A foreign name also triggers a recheck, but the fresh list does not contain it either.
  req.host = "evil.example:8787";
  EXPECT_EQ(httpserver::handleRequest(deps, req).status, 403);
  EXPECT_EQ(rechecks, 2);
}

// A device other than the PC: refused until the owner approves it on the PC,
// then an employee that may not touch the administrators, until its access is
// removed.
TEST_F(RoutesTest, ADeviceUsesTheDataOnlyWhileTheOwnerApprovesIt) {
  const std::string phone = "192.168.0.33";
  const std::string sale = R"({"op":"set","path":"sales/V-1","data":{"total":100}})";
  const std::string notApproved =
      "Este dispositivo todavía no está aprobado. Pedile al dueño que lo apruebe en la PC.";
  const std::string range = "/api/range?collection=sales&from=2025-03-01&to=2025-03-31";
  // Pages and streams get the refusal as plain text, while /api/op wraps the same sentence in JSON
  // with a code the page can test.
  EXPECT_EQ(call("GET", "/api/stream", "", phone).body, notApproved + "\n");
  EXPECT_EQ(call("GET", range, "", phone).status, 403);
  Response write = call("POST", "/api/op", sale, phone);
  EXPECT_EQ(write.status, 403);
  EXPECT_EQ(write.body, "{\"code\":\"not_approved\",\"message\":\"" + notApproved + "\"}\n");
  EXPECT_EQ(call("GET", "/api/info", "", phone).status, 403);
  EXPECT_EQ(call("POST", "/api/backup?motivo=x", "{}", phone).status, 403);
  // What an unapproved device still gets: the page, its files, the phones page, who it is, the catalog.
  for (const char* open : {"/", "/app.js", "/celulares", "/api/whoami", "/api/catalog"})
    EXPECT_EQ(call("GET", open, "", phone).status, 200) << open;

  // The spaces around the name are sent on purpose: later replies must show it trimmed, as "Ana".
  Response asked = call("POST", "/api/devices/request", R"({"name":"  Ana ","uid":"dev-abc123"})", phone);
  ASSERT_EQ(asked.status, 200) << asked.body;
  const std::string cookie = header(asked, "Set-Cookie");
  ASSERT_TRUE(cookie.starts_with("norvi_dispositivo=")) << cookie;
  // Max-Age is 3650 days of 86400 seconds. HttpOnly keeps the secret from the page's scripts, and
  // SameSite=Strict keeps browsers from sending it with requests started by other sites.
  EXPECT_TRUE(cookie.ends_with("; Path=/; Max-Age=315360000; HttpOnly; SameSite=Strict")) << cookie;
  // "norvi_dispositivo=" is 18 characters long, and the 64 after it are the secret.
  const std::string secret = cookie.substr(18, 64);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(asked.body, m,
                               std::regex(R"re(\{"access":"pending","code":"([2-9A-Z]{4})","name":"Ana","uid":"dev-abc123"\}\n)re")))
      << asked.body;
  // Copied into a string of its own because m is filled again by the next match.
  const std::string code = m[1];
  EXPECT_NE(call("GET", "/api/whoami", "", phone, secret).body.find(",\"access\":\"pending\",\"code\":\"" + code),
            std::string::npos);
  // Having asked grants nothing: a pending device is refused the same routes as an unknown one.
  EXPECT_EQ(call("GET", "/api/stream", "", phone, secret).status, 403);
  EXPECT_EQ(call("GET", range, "", phone, secret).status, 403);
  EXPECT_EQ(call("POST", "/api/op", sale, phone, secret).status, 403);

  // Only the PC sees the list and answers.
  EXPECT_EQ(call("GET", "/api/devices", "", phone, secret).status, 403);
  Response list = call("GET", "/api/devices", "", "127.0.0.1");
  ASSERT_EQ(list.status, 200);
  ASSERT_TRUE(std::regex_match(list.body, m, std::regex(R"re(\{"approved":\[\],"pending":\[\{"at":"2025-03-05T17:07:09\.000Z","code":")re" +
                                                        code + R"re(","id":"([0-9a-f]{16})","name":"Ana","uid":"dev-abc123"\}\]\})re")))
      << list.body;
  // This id names the device in approve and revoke. It is separate from the secret, which the next
  // check keeps out of the list even for the owner.
  const std::string id = m[1];
  EXPECT_EQ(list.body.find(secret), std::string::npos);
  Request again = make("GET", "/api/devices");
  again.ifNoneMatch = header(list, "ETag");
  EXPECT_EQ(httpserver::handleRequest(deps, again).status, 304);
  // A device cannot approve itself, even with a valid id and its own cookie.
  EXPECT_EQ(call("POST", "/api/devices/approve", "{\"id\":\"" + id + "\"}", phone, secret).status, 403);
  EXPECT_EQ(call("POST", "/api/devices/approve", "{\"id\":\"" + id + "\"}").body, "{\"ok\":true}\n");
  // The first approval moved the device out of the pending list, so the same id is no longer found
  // there.
  EXPECT_EQ(call("POST", "/api/devices/approve", "{\"id\":\"" + id + "\"}").status, 404);

  // Approved: an employee's device.
  EXPECT_NE(call("GET", "/api/whoami", "", phone, secret).body.find(",\"access\":\"approved\",\"name\":\"Ana\",\"uid\":\"dev-abc123\"}"),
            std::string::npos);
  // The cookie is the one given when asking; approval changes what the server grants to it, so the
  // phone needs no new secret.
  EXPECT_EQ(call("POST", "/api/op", sale, phone, secret).status, 200);
  Response admins = call("POST", "/api/op", R"({"op":"set","path":"config/admins","data":{"ids":["dev-abc123"]}})",
                         phone, secret);
  EXPECT_EQ(admins.status, 403);
  EXPECT_EQ(admins.body,
            "{\"code\":\"forbidden\",\"message\":\"Solo el dueño puede cambiar los administradores, desde la PC del local.\"}\n");
  EXPECT_EQ(call("POST", "/api/op", R"({"op":"delete","path":"config/admins"})", phone, secret).status, 403);
  // One forbidden member refuses the whole batch, so sales/V-2 is not stored either; the final
  // sequence check would notice it.
  EXPECT_EQ(call("POST", "/api/op", R"({"op":"batch","ops":[{"op":"set","path":"sales/V-2","data":{}},{"op":"delete","path":"config/admins"}]})",
                 phone, secret)
                .status,
            403);
  // The same operation succeeds without the phone's address and cookie, so it was the sender that
  // was refused and not the data.
  EXPECT_EQ(call("POST", "/api/op", R"({"op":"set","path":"config/admins","data":{"ids":["dev-abc123"]}})").status, 200);
  EXPECT_EQ(call("GET", "/api/info", "", phone, secret).status, 200);
  EXPECT_EQ(call("GET", range, "", phone, secret).status, 200);
  Response stream = call("GET", "/api/stream", "", phone, secret);
  ASSERT_TRUE(stream.eventStream);
  // The ticket ties an open stream to the device's approval. It is asserted first because the next
  // line dereferences it.
  ASSERT_TRUE(stream.streamTicket);
  EXPECT_FALSE(stream.streamTicket->closed());
  // Another browser of the same address without the cookie is a device of its own.
  EXPECT_EQ(call("POST", "/api/op", sale, phone).status, 403);

  // Access removed: the open stream ends and the next request is refused.
  EXPECT_EQ(call("POST", "/api/devices/revoke", "{\"id\":\"" + id + "\"}").body, "{\"ok\":true}\n");
  // The ticket was handed out before the revocation, so closing it reaches a stream that is
  // already open and not only later requests.
  EXPECT_TRUE(stream.streamTicket->closed());
  EXPECT_EQ(call("POST", "/api/op", sale, phone, secret).status, 403);
  EXPECT_EQ(call("GET", "/api/stream", "", phone, secret).status, 403);
  EXPECT_EQ(call("GET", range, "", phone, secret).status, 403);
  // Access goes back to "none", not to "pending": the old request does not revive.
  EXPECT_NE(call("GET", "/api/whoami", "", phone, secret).body.find(",\"access\":\"none\"}"), std::string::npos);
  EXPECT_EQ(db->seq(), 2u);  // the approved sale and the owner's list
}

TEST_F(RoutesTest, ThePCAsksNoApproval) {
  Response r = call("POST", "/api/devices/request", R"({"name":"Marta","uid":"dev-abc"})");
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(header(r, "Set-Cookie"), "<none>");
  // The owner's stream carries no ticket, so revoking devices cannot close it.
  Response stream = call("GET", "/api/stream");
  EXPECT_TRUE(stream.eventStream);
  EXPECT_FALSE(stream.streamTicket);  // nothing ends the PC's streams
}
}  // namespace
