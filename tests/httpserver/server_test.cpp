// The real executable on a loopback port with a temporary data folder.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "../support/http_client.h"
#include "httpserver/static_files.h"
#include "../support/server_process.h"
#include "../support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

// Every test gets a fresh process and data folder. dir is declared before server, so the folder
// exists when the process starts and outlives it at the end. Both helpers connect from this
// machine, so the server treats them as the owner.
class ServerTest : public ::testing::Test {
 protected:
  TempDir dir;
  ServerProcess server{dir.str()};
  HttpReply get(const std::string& target) { return httpRequest(server.port(), "GET", target); }
  HttpReply post(const std::string& target, const std::string& body) {
    return httpRequest(server.port(), "POST", target, body);
  }
};

TEST_F(ServerTest, ApiRoutesReplyByteForByte) {
  HttpReply who = get("/api/whoami");
  EXPECT_EQ(who.status, 200);
  EXPECT_EQ(who.body, "{\"brand\":\"Norvi Administración\",\"isOwner\":true,\"version\":\"2.0.0\",\"access\":\"owner\"}\n");
  EXPECT_EQ(who.header("cache-control"), "no-store");

  HttpReply info = get("/api/info");
  EXPECT_EQ(info.status, 200);
  // The addresses depend on the machine that runs the tests, so the pattern takes null or any list
  // of them, while the port must be exactly the one in use.
  EXPECT_TRUE(std::regex_match(info.body, std::regex(R"(\{"ips":(null|\[("[0-9.]+",?)+\]),"port":)" +
                                                         std::to_string(server.port()) + R"(,"version":"2\.0\.0"\}\n)")))
      << info.body;

  HttpReply ok = post("/api/op", R"({"op":"set","path":"products/p1","data":{"name":"Yerba","price":1500}})");
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, "{\"ok\":true}");
  EXPECT_EQ(ok.header("content-type"), "<none>");

  HttpReply refused = post("/api/op", R"({"op":"set","path":"","data":{}})");
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body, "{\"code\":\"invalid_argument\",\"message\":\"Ruta inválida\"}\n");

  HttpReply wrongMethod = get("/api/op");
  EXPECT_EQ(wrongMethod.status, 405);
  EXPECT_EQ(wrongMethod.body, "método no permitido\n");
  EXPECT_EQ(wrongMethod.header("content-type"), "text/plain; charset=utf-8");
  EXPECT_EQ(get("/api/backup").status, 405);
  EXPECT_EQ(get("/vendor/other.js").body, "no disponible todavía\n");
}

TEST_F(ServerTest, ServesTheApplicationPageForEveryPageAddress) {
  HttpReply root = get("/");
  EXPECT_EQ(root.status, 200);
  EXPECT_EQ(root.header("content-type"), "text/html; charset=utf-8");
  EXPECT_EQ(root.header("cache-control"), "no-cache");
  EXPECT_NE(root.body.find("<div id=\"root\"></div>"), std::string::npos);
  EXPECT_NE(root.body.find("window.__ZELVANO_SERVER__"), std::string::npos);
  // Addresses that match no route or file get the very bytes of the root page, so the application
  // can resolve them itself. This includes unknown names under /api/ and /celulares/ with its
  // final slash.
  for (const char* page : {"/inventario", "/api/nothing", "/celulares/", "/a/b/c"}) {
    HttpReply r = get(page);
    EXPECT_EQ(r.status, 200) << page;
    EXPECT_EQ(r.body, root.body) << page;
  }
  const std::pair<const char*, const char*> files[] = {
      {"/app.js", "text/javascript; charset=utf-8"},
      {"/app.css", "text/css; charset=utf-8"},
      {"/catalogo.js", "text/javascript; charset=utf-8"},
      {"/catalogo.css", "text/css; charset=utf-8"},
      {"/xlsx.js", "text/javascript; charset=utf-8"},
      {"/logo.svg", "image/svg+xml"},
      {"/logo.png", "image/png"},
  };
  for (auto [path, type] : files) {
    HttpReply r = get(path);
    EXPECT_EQ(r.status, 200) << path;
    EXPECT_EQ(r.header("content-type"), type) << path;
    EXPECT_FALSE(r.body.empty()) << path;
  }
  // The fallback to the page stops short of this one: a missing script answers 404, not HTML that
  // the browser would try to run.
  EXPECT_EQ(get("/missing.js").status, 404);
  HttpReply redirect = get("/index.html");
  EXPECT_EQ(redirect.status, 301);
  EXPECT_EQ(redirect.header("location"), "/");

  // Sends back the tag of the reply just fetched, so the server can answer that nothing changed
  // and leave the body empty.
  HttpReply again = httpRequest(server.port(), "GET", "/app.js", "", "127.0.0.1",
                                {{"If-None-Match", get("/app.js").header("etag")}});
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());
}

TEST(ServerPage, ThePhotoServiceSettingAndTheZoneReachThePage) {
  // The three servers run at the same time, so each needs a folder of its own.
  TempDir plain, set, bad;
  // The PC's zone reaches every page; an empty photo base sets nothing.
  const std::string zoneLine = "\n      window.__NORVI_ZONE__ = {\"base\":-180,\"changes\":[]};";
  std::string withZone(httpserver::embeddedIndexPage());
  const std::string flag = "window.__ZELVANO_SERVER__ = true;";
  // The expected page is the embedded one with the zone line right after the flag's statement,
  // which lets the whole body be compared.
  withZone.insert(withZone.find(flag) + flag.size(), zoneLine);
  // In a POSIX zone string the offset counts westward, so <-03>3 means three hours behind UTC: a
  // base of -180 minutes, with no changes because no summer time is given.
  ServerProcess withNone(plain.str(), {"TINDARO_PHOTOS=", "TZ=<-03>3"});
  EXPECT_EQ(httpRequest(withNone.port(), "GET", "/").body, withZone);

  // TZ is left as the machine has it, so only the beginning of the zone line can be checked here.
  // The photo base has to come between the flag and the zone.
  ServerProcess withBase(set.str(), {"TINDARO_PHOTOS=http://127.0.0.1:9"});
  HttpReply page = httpRequest(withBase.port(), "GET", "/inventario");
  EXPECT_NE(page.body.find("window.__ZELVANO_SERVER__ = true;\n      "
                           "window.__NORVI_PHOTO_BASE__ = \"http://127.0.0.1:9\";\n      "
                           "window.__NORVI_ZONE__ = {"),
            std::string::npos)
      << page.body;
  // The tag came from /inventario and is used for /: both addresses serve one page, so its tag
  // holds for either.
  HttpReply again = httpRequest(withBase.port(), "GET", "/", "", "127.0.0.1",
                                {{"If-None-Match", page.header("etag")}});
  EXPECT_EQ(again.status, 304);

  // A value that is not accepted does not stop the server. The page comes out as if nothing had
  // been set, and the log tells why.
  ServerProcess withBad(bad.str(), {"TINDARO_PHOTOS=javascript:alert(1)", "TZ=<-03>3"});
  EXPECT_EQ(httpRequest(withBad.port(), "GET", "/").body, withZone);
  EXPECT_NE(readFile(bad.path() / "zelvano.log").find("TINDARO_PHOTOS inválido: javascript:alert(1)"),
            std::string::npos);
}

TEST_F(ServerTest, BadBodiesAreRefusedAndTheServerKeepsServing) {
  const std::string bad = "{\"code\":\"invalid_argument\",\"message\":\"Pedido inválido\"}\n";
  std::string tooBig = R"({"op":"set","path":"a/1","data":")" + std::string(2 * 1024 * 1024, 'x') + "\"}";
  // The list mixes two reasons for one answer. tooBig and the 3,000,000 brackets exceed the limit
  // of 2,097,152 bytes, while the million braces fit within it and fail as JSON.
  const std::string bodies[] = {"not json", "{\"op\":", tooBig, std::string(3'000'000, '['),
                                std::string(1'000'000, '{')};
  for (const auto& body : bodies) {
    HttpReply r = post("/api/op", body);
    EXPECT_EQ(r.status, 400) << body.substr(0, 40);
    EXPECT_EQ(r.body, bad) << body.substr(0, 40);
  }
  // A body of exactly 2 MiB is still read.
  std::string head = R"({"op":"set","path":"a/big","data":")";
  // The 2 taken off is for the closing quote and brace: head, filler and those two bytes add up to
  // exactly 2 MiB.
  std::string fits = head + std::string(2 * 1024 * 1024 - head.size() - 2, 'y') + "\"}";
  ASSERT_EQ(fits.size(), 2u * 1024 * 1024);
  EXPECT_EQ(post("/api/op", fits).status, 200);
  // Asked after all the refusals, to show that none of them ended the process or left it unable to
  // answer.
  EXPECT_EQ(get("/api/whoami").status, 200);
  EXPECT_TRUE(server.running());
}

// Sends each piece on one connection, a moment apart, and gives back
// everything the server answered until it closed the connection.
std::string exchange(int port, const std::vector<std::string>& pieces) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A failed connection gives an empty string, which the callers count as zero replies, so their
  // checks fail without a separate error path.
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return "";
  }
  // A request the server never finishes reading fails the test instead of hanging it.
  timeval wait{20, 0};
  // The limit applies to each recv, not to the whole exchange. When it expires recv returns -1,
  // and the reading loop ends with whatever had arrived.
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  for (const std::string& piece : pieces) {
    sendAll(fd, piece);
    // Without the pause TCP could join the pieces into one packet, and the split that the caller
    // asked for would not be tried.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  std::string answered;
  char buf[4096];
  // Ends only when the server closes or the timeout expires, so the last request sent must ask for
  // Connection: close or the call waits the full 20 seconds.
  for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) answered.append(buf, static_cast<size_t>(n));
  close(fd);
  return answered;
}

TEST_F(ServerTest, ABodyIsReadWholeHoweverItArrives) {
  // last adds Connection: close. It belongs only on the final request of a connection, since the
  // server would close before answering any that follow.
  auto op = [](const std::string& path, bool last = false) {
    std::string body = R"({"op":"set","path":")" + path + R"(","data":{"total":1}})";
    return "POST /api/op HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
           std::string(last ? "Connection: close\r\n" : "") + "Content-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
  };
  const std::string ok = "HTTP/1.1 200 OK";
  auto count = [](const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  // With its header in one packet; three back to back in one packet, each
  // read up to its own end; a body that comes later, in two pieces.
  EXPECT_EQ(count(exchange(server.port(), {op("sales/A", true)}), ok), 1u);
  // Each path differs, so the snapshot at the end can tell whether one request took bytes that
  // belonged to the next.
  EXPECT_EQ(count(exchange(server.port(), {op("sales/B1") + op("sales/B2") + op("sales/B3", true)}), ok), 3u);
  std::string late = op("sales/C", true);
  // The 4 skips the blank line itself, so the first piece is exactly the header and the body comes
  // as 10 bytes and then the rest.
  std::size_t headEnd = late.find("\r\n\r\n") + 4;
  EXPECT_EQ(count(exchange(server.port(), {late.substr(0, headEnd), late.substr(headEnd, 10), late.substr(headEnd + 10)}),
                  ok),
            1u);
  // Chunked, whole in the first packet and split across two.
  const std::string chunkedHead =
      "POST /api/op HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
      "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
  const std::string body = R"({"op":"set","path":"sales/D","data":{"total":1}})";
  // Writes one chunk as HTTP/1.1 defines it: the size in hexadecimal, a line end, the data and
  // another line end. Twenty bytes begin with "14".
  auto chunk = [](const std::string& part) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", part.size());
    return size + part + "\r\n";
  };
  // The body has 48 bytes, split into 20 and 28. The first chunk takes 4 + 20 + 2 = 26 bytes, so a
  // cut at 15 falls in its data and a cut at 27 falls between the two digits of "1c". Three from
  // the end falls inside the line end after the final 0. Changing the body's length moves these
  // places.
  const std::string chunks = chunk(body.substr(0, 20)) + chunk(body.substr(20)) + "0\r\n\r\n";
  EXPECT_EQ(count(exchange(server.port(), {chunkedHead + chunks}), ok), 1u);
  // Cut inside the first chunk's data, inside the second one's size line, inside the last chunk.
  for (std::size_t cut : {std::size_t{15}, std::size_t{27}, chunks.size() - 3})
    EXPECT_EQ(count(exchange(server.port(), {chunkedHead + chunks.substr(0, cut), chunks.substr(cut)}), ok), 1u) << cut;
  // A chunked body over the limit is refused, however it is cut.
  std::string big = chunk(std::string(1024 * 1024, ' ')) + chunk(std::string(1024 * 1024 + 10, ' ')) + "0\r\n\r\n";
  // Neither chunk is over the limit alone; together they exceed 2 MiB by 10 bytes, so the server
  // has to add up the sizes as it reads.
  EXPECT_EQ(count(exchange(server.port(), {chunkedHead + big}), "HTTP/1.1 400 Bad Request"), 1u);

  // The replies only show that the bodies were accepted. The first event of a new reader is the
  // whole store, which shows that each was stored under its own path with its data intact.
  EventStreamReader reader(server.port());
  auto snapshot = reader.readEvents(1);
  ASSERT_EQ(snapshot.size(), 1u);
  for (const char* path : {"sales/A", "sales/B1", "sales/B2", "sales/B3", "sales/C", "sales/D"})
    EXPECT_NE(snapshot[0].data.find(std::string("\"") + path + "\":{\"total\":1}"), std::string::npos) << path;
}

TEST_F(ServerTest, QuitFromThePCSavesTheSnapshotAndEnds) {
  ASSERT_EQ(post("/api/op", R"({"op":"set","path":"a/1","data":{"v":1}})").status, 200);
  HttpReply r = post("/api/quit", "{}");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "ok");
  // Waiting for the exit comes before reading any file: the snapshot is complete only once the
  // process has ended, and status 0 means it ended in order.
  EXPECT_EQ(server.wait(), 0);
  EXPECT_EQ(readFile(dir.path() / "datos.json"), R"({"_seq":1,"docs":{"a/1":{"v":1}}})");
  std::string log = readFile(dir.path() / "zelvano.log");
  // Any line: the library download, on a thread of its own, may log first.
  EXPECT_TRUE(std::regex_search(
      log, std::regex(R"(^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d Zelvano 2\.0\.0 escuchando en :\d+ \(datos: .*\)\n)",
                      std::regex::ECMAScript | std::regex::multiline)))
      << log;
}

TEST_F(ServerTest, TerminationSignalAlsoSavesTheSnapshot) {
  ASSERT_EQ(post("/api/op", R"({"op":"set","path":"a/1","data":2})").status, 200);
  server.signal(SIGTERM);  // at once, before the quarter-second save would run
  EXPECT_EQ(server.wait(), 0);
  EXPECT_EQ(readFile(dir.path() / "datos.json"), R"({"_seq":1,"docs":{"a/1":2}})");
}

TEST_F(ServerTest, ChangeStreamSendsTheSnapshotThenOperations) {
  ASSERT_EQ(post("/api/op", R"({"op":"set","path":"a/1","data":{"v":"<b>"}})").status, 200);
  EventStreamReader stream(server.port());
  // The header's own blank line is "\r\n\r\n", which does not contain "\n\n", so this read goes on
  // to the end of the first event.
  std::string got = stream.readUntil("\n\n", 5000);
  EXPECT_NE(got.find("Content-Type: text/event-stream\r\n"), std::string::npos);
  EXPECT_NE(got.find("Cache-Control: no-cache\r\n"), std::string::npos);
  EXPECT_NE(got.find("X-Accel-Buffering: no\r\n"), std::string::npos);
  EXPECT_NE(got.find("\r\n\r\nretry: 2000\nevent: snap\ndata: {\"a/1\":{\"v\":\"\\u003cb\\u003e\"}}\n\n"),
            std::string::npos)
      << got;
  ASSERT_EQ(post("/api/op", R"({"op":"delete","path":"a/1"})").status, 200);
  // Waits for the event's name and then for the end of its data, so that the check does not run on
  // half an event.
  got = stream.readUntil("event: op", 5000);
  got = stream.readUntil("\"}\n\n", 5000);
  EXPECT_NE(got.find("event: op\ndata: {\"op\":\"delete\",\"path\":\"a/1\"}\n\n"), std::string::npos) << got;
}

TEST_F(ServerTest, ABatchLandsWholeOrNotAtAll) {
  ASSERT_EQ(post("/api/op", R"({"op":"set","path":"products/p1","data":{"stock":5}})").status, 200);
  EventStreamReader stream(server.port());
  // Taking the snapshot before the batches are sent makes sure the reader is connected and will
  // receive what follows.
  ASSERT_EQ(stream.readEvents(1).size(), 1u);
  // The first two members could be applied on their own; only the third fails, because sales/none
  // does not exist. This catches a store that applies members one by one and stops at the error.
  HttpReply refused = post("/api/op", R"({"op":"batch","ops":[{"op":"update","path":"products/p1","data":{"stock":3}},)"
                                      R"({"op":"set","path":"sales/V0","data":{"total":1}},)"
                                      R"({"op":"update","path":"sales/none","data":{"x":1}}]})");
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body, "{\"code\":\"invalid_argument\",\"message\":\"El documento no existe\"}\n");
  // Nothing of it landed: a new reader's snapshot is the store as before.
  {
    EventStreamReader after(server.port());
    auto snap = after.readEvents(1);
    ASSERT_EQ(snap.size(), 1u);
    EXPECT_EQ(snap[0].data, R"({"products/p1":{"stock":5}})");
  }
  // Four wrong shapes: ops missing, ops not a list, a member that is not an object, and a path
  // that is not a string. They fail as malformed requests, before any document is looked at.
  for (const char* body : {R"({"op":"batch"})", R"({"op":"batch","ops":{}})", R"({"op":"batch","ops":[1]})",
                           R"({"op":"batch","ops":[{"op":"set","path":7}]})"})
    EXPECT_EQ(post("/api/op", body).body, "{\"code\":\"invalid_argument\",\"message\":\"Pedido inválido\"}\n") << body;

  // Kept apart from the request because the event must repeat the members exactly, in the same
  // order.
  const std::string members = R"([{"op":"set","path":"sales/V1","data":{"total":10}},)"
                              R"({"op":"update","path":"products/p1","data":{"stock":4}}])";
  HttpReply ok = post("/api/op", R"({"op":"batch","ops":)" + members + "}");
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, "{\"ok\":true}");
  // The count includes the snapshot read earlier, so events[0] is that one. The accepted batch
  // coming right after it also shows that the refused ones sent no event.
  auto events = stream.readEvents(2);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].event, "op");
  EXPECT_EQ(events[1].data, R"({"op":"batch","ops":)" + members + "}");

  server.signal(SIGTERM);
  ASSERT_EQ(server.wait(), 0);
  // The sequence is 2: one for the first set and one for the batch as a whole, however many
  // members it has.
  EXPECT_EQ(readFile(dir.path() / "datos.json"),
            R"({"_seq":2,"docs":{"products/p1":{"stock":4},"sales/V1":{"total":10}}})");
}

TEST_F(ServerTest, TwoDevicesChargingOneOrderAtOnceMakeOneSale) {
  ASSERT_EQ(post("/api/op", R"({"op":"set","path":"orders/O1","data":{"status":"pendiente","total":3000}})").status, 200);
  ASSERT_EQ(post("/api/op", R"({"op":"set","path":"products/p1","data":{"stock":5}})").status, 200);
  // Each device read the order as pending and charges it within the same moment.
  std::vector<HttpReply> replies(4);
  std::vector<std::thread> devices;
  // replies already has its final size, so each thread writes only its own element and needs no
  // lock.
  for (std::size_t d = 0; d < replies.size(); ++d) {
    // d is captured by value: by reference, the threads would read the loop's counter while it
    // changes.
    devices.emplace_back([&, d] {
      const std::string ticket = "V" + std::to_string(d);
      // expect comes first and holds the batch to the order still being "pendiente". The last
      // member sets it to "entregado", so once one batch has landed, the expect of the others
      // fails and their sale and stock change are dropped with it.
      replies[d] = post("/api/op", R"({"op":"batch","ops":[)"
                                   R"({"op":"expect","path":"orders/O1","data":{"status":"pendiente"}},)"
                                   R"({"op":"set","path":"sales/)" + ticket + R"(","data":{"total":3000}},)"
                                   R"({"op":"update","path":"products/p1","data":{"stock":4}},)"
                                   R"({"op":"update","path":"orders/O1","data":{"status":"entregado","saleId":")" +
                                   ticket + R"("}}]})");
    });
  }
  // All threads must have finished before the replies are read.
  for (auto& t : devices) t.join();
  int charged = 0;
  for (const HttpReply& r : replies) {
    if (r.status == 200) {
      ++charged;
      continue;
    }
    // Whoever loses gets failed_precondition, not invalid_argument, so the page can tell a
    // conflict with another device from a malformed request.
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(r.body, "{\"code\":\"failed_precondition\",\"message\":\"Otro dispositivo lo cambió recién, así que "
                      "no se guardó nada. Fijate cómo quedó.\"}\n");
  }
  EXPECT_EQ(charged, 1);

  // After a power cut the journal gives back the one sale, and the order names it.
  server.kill();
  // Starts on the same folder after a kill that gave the first process no chance to save its
  // snapshot on the way out.
  ServerProcess again(dir.str());
  EventStreamReader stream(again.port());
  auto snap = stream.readEvents(1);
  ASSERT_EQ(snap.size(), 1u);
  const std::string& docs = snap[0].data;
  std::size_t sales = 0;
  // Searching with the opening quote and the slash finds the document keys only; the order's
  // saleId holds just the ticket, such as "V2", and is not counted.
  for (std::size_t at = docs.find("\"sales/"); at != std::string::npos; at = docs.find("\"sales/", at + 1)) ++sales;
  EXPECT_EQ(sales, 1u) << docs;
  EXPECT_NE(docs.find(R"("products/p1":{"stock":4})"), std::string::npos) << docs;
  // The order names the sale that was kept.
  std::smatch kept;
  // Which of the four wins varies from run to run, so the ticket is taken from the order and then
  // looked for among the sales.
  ASSERT_TRUE(std::regex_search(docs, kept, std::regex(R"re("saleId":"(V\d)")re"))) << docs;
  EXPECT_NE(docs.find("\"sales/" + kept[1].str() + "\":{\"total\":3000}"), std::string::npos) << docs;
  EXPECT_NE(docs.find(R"("status":"entregado")"), std::string::npos) << docs;
  // The condition is only checked, so it must leave no trace in the recovered data.
  EXPECT_EQ(docs.find("expect"), std::string::npos) << docs;
}

TEST(ServerStart, ASecondServerOnATakenPortFailsAtOnce) {
  TempDir first, second;
  ServerProcess server(first.str());
  auto started = std::chrono::steady_clock::now();
  // Runs the program to its end and gives its exit status. It gets a folder of its own, so the
  // port is the only thing the two servers share.
  int status = runTindaro({"--serve", "--port", std::to_string(server.port()), "--data", second.str()});
  EXPECT_EQ(status, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_NE(readFile(second.path() / "zelvano.log").find("el servidor terminó: listen tcp"),
            std::string::npos);
  // The failed start leaves a log but no data: neither the snapshot nor the journal folder may
  // appear when the port could not be taken.
  EXPECT_FALSE(fs::exists(second.path() / "datos.json"));
  EXPECT_FALSE(fs::exists(second.path() / "diario"));
}

TEST(ServerStart, TheLogIsEmptiedOnlyWhenOverOneMebibyte) {
  // One size exactly at the limit and one a single byte over it, so a comparison of the wrong kind
  // fails one of the two.
  for (std::uintmax_t size : {std::uintmax_t{1024 * 1024}, std::uintmax_t{1024 * 1024 + 1}}) {
    TempDir dir;
    writeFile(dir.path() / "zelvano.log", std::string(size, 'x'));
    // The failing-listen path opens the log, writes one line and ends.
    TempDir holderDir;
    // Keeps the port taken for the duration of the iteration; it needs its own folder so that it
    // does not write to the log under test.
    ServerProcess holder(holderDir.str());
    runTindaro({"--serve", "--port", std::to_string(holder.port()), "--data", dir.str()});
    std::string log = readFile(dir.path() / "zelvano.log");
    if (size == 1024 * 1024) {
      // At the limit the old text stays untouched and the new line is added after it, which is why
      // the file must also have grown.
      EXPECT_EQ(log.substr(0, size), std::string(size, 'x'));
      EXPECT_GT(log.size(), size);
    } else {
      // One byte over, the old content is gone completely, and the line of this run is written
      // after the emptying, so it survives.
      EXPECT_EQ(log.find('x'), std::string::npos);
      EXPECT_NE(log.find("el servidor terminó:"), std::string::npos);
    }
  }
}
}  // namespace
