// The real executable: an operation sent again with its id is applied once,
// also after a power cut, and counts changed by amounts from many devices at
// once all count.
#include <gtest/gtest.h>

#include <thread>

#include "../support/http_client.h"
#include "../support/server_process.h"
#include "../support/temp_dir.h"

namespace {

const char* const kOk = "{\"ok\":true}";

class OpIdsServer : public ::testing::Test {
 protected:
  HttpReply post(const ServerProcess& s, const std::string& body) {
    return httpRequest(s.port(), "POST", "/api/op", body);
  }
  // The whole map as a device joining now receives it.
  std::string snapshot(const ServerProcess& s) {
    EventStreamReader stream(s.port());
    auto events = stream.readEvents(1);
    return events.empty() ? "" : events[0].data;
  }
  TempDir dir;
};

TEST_F(OpIdsServer, TheSameIdIsAppliedOnceAlsoAfterAKillAndARestart) {
  auto server = std::make_unique<ServerProcess>(dir.str());
  ASSERT_EQ(post(*server, R"({"op":"set","path":"products/p1","data":{"stock":10}})").body, kOk);
  // Opened after the first write and read past its opening event, so what arrives from here on is
  // only what the posts below cause.
  EventStreamReader stream(server->port());
  ASSERT_EQ(stream.readEvents(1).size(), 1u);
  // The batch stores the sale and takes 2 from a stock of 10. Applied once it leaves 8; a second
  // time would leave 6, which is how the stock checks below notice a repeat.
  const std::string sale = R"({"op":"batch","id":"V1-0f3a9c2e7b","ops":[)"
                           R"({"op":"set","path":"sales/V1","data":{"total":300}},)"
                           R"({"op":"add","path":"products/p1","data":{"stock":-2}}]})";
  // A repeat must get the same status and body as the first send, so a device that lost the reply
  // can simply send again.
  for (int i = 0; i < 3; ++i) {
    HttpReply r = post(*server, sale);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, kOk);
  }
  // One message, with the resulting stock and the sender's id.
  ASSERT_EQ(post(*server, R"({"op":"set","path":"marks/after","data":1})").body, kOk);
  // The write to marks/after works as an end mark: once it shows up in the stream, a second
  // message for the sale would already be in the text read.
  std::string received = stream.readUntil("marks/after");
  // The add goes out as an update holding the result, 8, and not the amount -2, so a receiver sets
  // the value without doing the sum itself.
  EXPECT_NE(received.find(R"(event: op)" "\n" R"(data: {"op":"batch","ops":[{"op":"set","path":"sales/V1","data":{"total":300}},)"
                          R"({"op":"update","path":"products/p1","data":{"stock":8}}],"id":"V1-0f3a9c2e7b"})"),
            std::string::npos)
      << received;
  // The first and the last place of the id are the same, so it occurs exactly once.
  EXPECT_EQ(received.find("V1-0f3a9c2e7b"), received.rfind("V1-0f3a9c2e7b")) << received;
  stream.close();

  // The old process must be gone before the next one starts on the same directory, because
  // make_unique builds the new server before the old object is destroyed.
  server->kill();  // a power cut
  server = std::make_unique<ServerProcess>(dir.str());
  HttpReply again = post(*server, sale);
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body, kOk);
  std::string docs = snapshot(*server);
  EXPECT_NE(docs.find(R"("products/p1":{"stock":8})"), std::string::npos) << docs;

  // And once more after an orderly stop, whose snapshot holds every line.
  ASSERT_EQ(httpRequest(server->port(), "POST", "/api/quit", "{}").status, 200);
  // Waiting for exit code 0 shows the stop was orderly and keeps two processes from using the
  // directory at once.
  EXPECT_EQ(server->wait(), 0);
  server = std::make_unique<ServerProcess>(dir.str());
  EXPECT_EQ(post(*server, sale).body, kOk);
  docs = snapshot(*server);
  EXPECT_NE(docs.find(R"("products/p1":{"stock":8})"), std::string::npos) << docs;
}

TEST_F(OpIdsServer, IdsOfAnotherFormAndBadAmountsAreRefused) {
  ServerProcess server(dir.str());
  ASSERT_EQ(post(server, R"({"op":"set","path":"products/p1","data":{"stock":1}})").body, kOk);
  const std::string invalid = "{\"code\":\"invalid_argument\",\"message\":\"Pedido inválido\"}\n";
  const std::string missing = "{\"code\":\"invalid_argument\",\"message\":\"El documento no existe\"}\n";
  // The refused ids are one of 5 characters, one with spaces, a number instead of text, and one of
  // 65 characters. An add needs numeric amounts, at least one field, and a document that exists:
  // it does not create one.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"op":"set","path":"a/1","data":1,"id":"short"})", invalid},
      {R"({"op":"set","path":"a/1","data":1,"id":"has space in"})", invalid},
      {R"({"op":"set","path":"a/1","data":1,"id":12345678})", invalid},
      {R"({"op":"set","path":"a/1","data":1,"id":")" + std::string(65, 'x') + R"("})", invalid},
      {R"({"op":"add","path":"products/p1","data":{"stock":"1"}})", invalid},
      {R"({"op":"add","path":"products/p1","data":{}})", invalid},
      {R"({"op":"add","path":"products/none","data":{"stock":-1}})", missing},
  };
  for (const auto& [body, reply] : cases) {
    HttpReply r = post(server, body);
    EXPECT_EQ(r.status, 400) << body;
    EXPECT_EQ(r.body, reply) << body;
  }
  // A refused set must leave nothing behind, so a/1 may not appear in the map.
  EXPECT_EQ(snapshot(server).find("a/1"), std::string::npos);
  // Without an id (scripts on the PC), or with a null one, as always.
  EXPECT_EQ(post(server, R"({"op":"set","path":"a/2","data":1,"id":null})").body, kOk);
}

TEST_F(OpIdsServer, EightDevicesTakingOneEachFiveHundredTimesLeaveExactlyFourThousandLess) {
  ServerProcess server(dir.str());
  ASSERT_EQ(post(server, R"({"op":"set","path":"products/p1","data":{"name":"Yerba","stock":4010}})").body, kOk);
  // Each id joins the device and a running number, so no two requests of a round share one. A
  // device stops at its first wrong reply, which keeps one failure from repeating hundreds of
  // times.
  auto takeOne = [&](int device, int count, int from) {
    for (int i = from; i < from + count; ++i) {
      std::string id = "device" + std::to_string(device) + "-op-" + std::to_string(i);
      HttpReply r = post(server, R"({"op":"add","path":"products/p1","data":{"stock":-1},"id":")" + id + "\"}");
      EXPECT_EQ(r.body, kOk) << id;
      if (r.body != kOk) return;
    }
  };
  // A later round must start after the numbers already used, or its ids would count as repeats and
  // take nothing: the first uses 0 to 499, the second 500 to 504.
  auto round = [&](int count, int from) {
    std::vector<std::thread> devices;
    for (int d = 0; d < 8; ++d) devices.emplace_back(takeOne, d, count, from);
    for (auto& t : devices) t.join();
  };
  round(500, 0);
  std::string docs = snapshot(server);
  // Eight devices times 500 is 4000, and 4010 less 4000 leaves 10; a lost update would leave more.
  EXPECT_NE(docs.find(R"("products/p1":{"name":"Yerba","stock":10})"), std::string::npos) << docs.substr(0, 300);
  // Forty more of the ten left: the stock stops at 0.
  round(5, 500);
  docs = snapshot(server);
  // All forty requests are still answered ok, though only ten units were left to take.
  EXPECT_NE(docs.find(R"("products/p1":{"name":"Yerba","stock":0})"), std::string::npos) << docs.substr(0, 300);

  // The journal gives back the same after a power cut.
  server.kill();
  ServerProcess again(dir.str());
  docs = snapshot(again);
  EXPECT_NE(docs.find(R"("products/p1":{"name":"Yerba","stock":0})"), std::string::npos) << docs.substr(0, 300);
}

}  // namespace
