// The change stream of the real executable: what a browser receives, and what
// happens to readers that fall behind or leave.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "../support/http_client.h"
#include "../support/server_process.h"
#include "../support/temp_dir.h"
#include "store/json_read.h"
#include "store/sub_queue.h"

namespace {
namespace json = boost::json;

json::value parse(const std::string& text) {
  json::value v;
  EXPECT_TRUE(store::parseJson(text, v).ok()) << text.substr(0, 200);
  return v;
}

std::string setBody(const std::string& path, const std::string& data) {
  return R"({"op":"set","path":")" + path + R"(","data":)" + data + "}";
}

int post(int port, const std::string& body) {
  return httpRequest(port, "POST", "/api/op", body).status;
}

// The paths of the operation messages, in arrival order.
std::vector<std::string> opPaths(const std::vector<StreamEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events)
    if (e.event == "op") out.emplace_back(parse(e.data).at("path").as_string());
  return out;
}

class StreamTest : public ::testing::Test {
 protected:
  TempDir dir;
  ServerProcess server{dir.str()};
};

TEST_F(StreamTest, EachOperationArrivesOnceWhileWritersRunAndAReaderJoins) {
  ASSERT_EQ(post(server.port(), setBody("seed/1", R"({"v":1})")), 200);
  // Two readers from the start see every operation; they must agree on the order.
  EventStreamReader first(server.port()), second(server.port());
  ASSERT_EQ(first.readEvents(1).size(), 1u);
  ASSERT_EQ(second.readEvents(1).size(), 1u);

  constexpr int kWriters = 4, kEach = 150, kTotal = kWriters * kEach;
  std::atomic<int> done{0}, failed{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < kEach; ++i) {
        std::string n = std::to_string(i);
        std::string path = "w/" + std::to_string(w) + "-" + n;
        if (post(server.port(), setBody(path, R"({"i":)" + n + "}")) != 200) ++failed;
        ++done;
      }
    });
  }
  while (done < kTotal / 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EventStreamReader middle(server.port());
  // The snapshot may come in the same read as the first operations after it.
  bool joined = !middle.readEvents(1, 10000).empty();
  for (auto& t : writers) t.join();
  ASSERT_TRUE(joined);
  ASSERT_EQ(failed, 0);

  auto all = opPaths(first.readEvents(1 + kTotal, 20000));
  ASSERT_EQ(all.size(), std::size_t{kTotal});
  EXPECT_EQ(opPaths(second.readEvents(1 + kTotal, 20000)), all);
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size()) << "doubled";

  // The joining reader: its snapshot holds exactly the operations before some
  // point of that order, and its messages are exactly the ones after it.
  auto got = middle.readEvents(1, 0);
  json::object snap = parse(got.at(0).data).as_object();
  EXPECT_TRUE(snap.contains("seed/1"));
  std::size_t before = 0;
  while (before < all.size() && snap.contains(all[before])) ++before;
  EXPECT_GT(before, 0u);
  EXPECT_LT(before, all.size());
  EXPECT_EQ(snap.size(), before + 1) << "the snapshot skips or adds an operation";
  std::vector<std::string> after(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  auto rest = opPaths(middle.readEvents(1 + after.size(), 20000));
  EXPECT_EQ(rest, after);
  EXPECT_EQ(middle.readEvents(2 + after.size(), 300).size(), 1 + after.size()) << "extra messages";
}

TEST_F(StreamTest, OperationMessagesCarryDataOnlyWhenItIsThere) {
  ASSERT_EQ(post(server.port(), setBody("a/1", R"({"v":1})")), 200);
  EventStreamReader reader(server.port());
  ASSERT_EQ(reader.readEvents(1).size(), 1u);
  const struct {
    const char* body;
    const char* message;
  } cases[] = {
      {R"({"op":"update","path":"a/1","data":{"w":"x"}})",
       R"({"op":"update","path":"a/1","data":{"w":"x"}})"},
      {R"({"op":"update","path":"a/1","data":5})", R"({"op":"update","path":"a/1","data":5})"},
      {R"({"op":"delete","path":"a/1"})", R"({"op":"delete","path":"a/1"})"},
      {R"({"op":"delete","path":"nada/x"})", R"({"op":"delete","path":"nada/x"})"},
      {R"({"op":"set","path":"a/2","data":null})", R"({"op":"set","path":"a/2"})"},
      {R"({"op":"set","path":"a/3"})", R"({"op":"set","path":"a/3"})"},
      {R"({"path":"a/4","data":[1,"dos"],"op":"set"})",
       R"({"op":"set","path":"a/4","data":[1,"dos"]})"},
  };
  std::size_t count = 1;
  for (const auto& c : cases) {
    ASSERT_EQ(post(server.port(), c.body), 200) << c.body;
    auto events = reader.readEvents(++count);
    ASSERT_EQ(events.size(), count) << c.body;
    EXPECT_EQ(events.back().event, "op");
    EXPECT_EQ(events.back().data, c.message);
  }
  // A refused operation sends nothing.
  ASSERT_EQ(post(server.port(), R"({"op":"update","path":"a/1","data":{}})"), 400);
  ASSERT_EQ(post(server.port(), setBody("a/5", "1")), 200);
  auto events = reader.readEvents(count + 1);
  ASSERT_EQ(events.size(), count + 1);
  EXPECT_EQ(events.back().data, R"({"op":"set","path":"a/5","data":1})");
}

TEST_F(StreamTest, AReaderThatReadsNothingIsDroppedAndStartsAgainFromASnapshot) {
  // The operations are big, so a few fill the kernel's buffers and the rest
  // wait in the reader's queue.
  const std::string pad(32 * 1024, 'x');
  constexpr int kOps = 1500;
  EventStreamReader idle(server.port(), "127.0.0.1", 4096);
  EventStreamReader keen(server.port());
  ASSERT_EQ(keen.readEvents(1).size(), 1u);
  std::thread keenReads([&] { keen.readEvents(1 + kOps, 60000); });
  for (int i = 0; i < kOps; ++i) {
    std::string n = std::to_string(i);
    ASSERT_EQ(post(server.port(), setBody("t/" + n, R"({"i":)" + n + R"(,"pad":")" + pad + "\"}")),
              200);
  }
  keenReads.join();
  EXPECT_EQ(opPaths(keen.readEvents(1 + kOps, 0)).size(), std::size_t{kOps})
      << "a reader that keeps up receives everything";

  // The idle reader gets what was queued for it, in order, then the end.
  EXPECT_TRUE(idle.closedByServer(30000));
  auto delivered = opPaths(idle.readEvents(1 + kOps, 0));
  ASSERT_GE(delivered.size(), store::SubQueue::kCapacity);
  ASSERT_LT(delivered.size(), std::size_t{kOps}) << "never dropped";
  for (std::size_t i = 0; i < delivered.size(); ++i)
    ASSERT_EQ(delivered[i], "t/" + std::to_string(i));

  EventStreamReader again(server.port());
  auto events = again.readEvents(1, 30000);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, "snap");
  json::object snap = parse(events[0].data).as_object();
  EXPECT_EQ(snap.size(), std::size_t{kOps});
  EXPECT_EQ(snap.at("t/" + std::to_string(kOps - 1)).at("i").as_double(), kOps - 1);
}

// The state of the server's end of a loopback connection, from /proc/net/tcp;
// 0 when the server has let it go.
int serverSideState(int serverPort, int clientPort) {
  std::ifstream in("/proc/net/tcp");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    auto port = [](const std::string& addr) {
      return std::stoi(addr.substr(addr.find(':') + 1), nullptr, 16);
    };
    if (port(local) == serverPort && port(remote) == clientPort)
      return std::stoi(state, nullptr, 16);
  }
  return 0;
}

TEST_F(StreamTest, ALeavingReaderIsLetGo) {
  // The handler notices the client's departure on its own (no write needed),
  // ends, and leaves the store's subscriber set on its way out. What shows from
  // outside is that the server closes its end of each connection.
  constexpr int kEstablished = 1, kCloseWait = 8;
  std::vector<int> ports;
  for (int i = 0; i < 5; ++i) {
    EventStreamReader reader(server.port());
    ASSERT_EQ(reader.readEvents(1).size(), 1u);
    ports.push_back(reader.localPort());
    ASSERT_EQ(serverSideState(server.port(), ports.back()), kEstablished);
  }
  for (int port : ports) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int state = kCloseWait;
    while ((state == kCloseWait || state == kEstablished) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      state = serverSideState(server.port(), port);
    }
    EXPECT_NE(state, kCloseWait) << "the server still holds the stream of port " << port;
    EXPECT_NE(state, kEstablished) << port;
  }
  // More than a queue's worth of operations later, the server still streams.
  EventStreamReader reader(server.port());
  ASSERT_EQ(reader.readEvents(1).size(), 1u);
  for (int i = 0; i < 600; ++i)
    ASSERT_EQ(post(server.port(), setBody("x/" + std::to_string(i), "1")), 200);
  EXPECT_EQ(reader.readEvents(601, 20000).size(), 601u);
}

TEST_F(StreamTest, StoppingTheServerEndsOpenStreams) {
  EventStreamReader a(server.port()), b(server.port());
  ASSERT_EQ(a.readEvents(1).size(), 1u);
  ASSERT_EQ(b.readEvents(1).size(), 1u);
  ASSERT_EQ(post(server.port(), setBody("a/1", "1")), 200);
  ASSERT_EQ(a.readEvents(2).size(), 2u);
  EXPECT_EQ(httpRequest(server.port(), "POST", "/api/quit", "{}").status, 200);
  EXPECT_TRUE(a.closedByServer(10000));
  EXPECT_TRUE(b.closedByServer(10000));
  EXPECT_EQ(server.wait(), 0);
  EXPECT_EQ(parseEventStream(b.received()).size(), 2u);
}

}  // namespace
