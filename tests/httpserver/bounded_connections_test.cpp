// No device on the shop's network can lock the owner out: a phone that opens
// connections by the thousand, leaves bodies half sent or never reads its
// replies holds only its own share of the server, for a bounded time and a
// bounded amount of memory, while the PC's own requests keep being answered.
// The phone is a network namespace of the test's own (PhoneNetwork).
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "../support/http_client.h"
#include "../support/phone_network.h"
#include "../support/server_process.h"
#include "../support/temp_dir.h"

namespace {
using Clock = std::chrono::steady_clock;

// The most one address may hold; the server cuts or refuses the rest.
constexpr std::size_t kShare = 16;
// What one hostile address may make the server hold.
constexpr long kMemoryBoundKb = 64 * 1024;

// A connection to the server on the PC itself, answered within a second or
// failed (as `curl -m1` would).
int ownerAsk(int port, const std::string& request) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  timeval second{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &second, sizeof second);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return 0;
  }
  const auto deadline = Clock::now() + std::chrono::seconds(1);
  sendAll(fd, request);
  std::string raw;
  char buf[4096];
  while (raw.find("\r\n\r\n") == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    raw.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return raw.size() >= 12 && raw.starts_with("HTTP/1.1 ") ? std::stoi(raw.substr(9, 3)) : 0;
}

long residentKb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  return -1;
}

int openFiles(int pid) {
  int n = 0;
  if (DIR* d = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') ++n;
    closedir(d);
  }
  return n;
}

// Whether the server has closed the connection (an end or a reset is waiting).
bool closedByServer(int fd) {
  pollfd p{fd, POLLIN | POLLRDHUP, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  if (p.revents & (POLLHUP | POLLERR | POLLRDHUP)) return true;
  char buf[65536];
  ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno != EAGAIN);
}

std::size_t stillOpen(const std::vector<int>& fds) {
  std::size_t n = 0;
  for (int fd : fds)
    if (!closedByServer(fd)) ++n;
  return n;
}

// Waits until `done` holds, for at most `limit`; whether it came to hold.
template <class Done>
bool within(std::chrono::seconds limit, Done done) {
  const auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return true;
}

class BoundedConnectionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!phone.ok()) GTEST_SKIP() << phone.error();
    host = phone.hostIp() + ":" + std::to_string(server.port());
    // Settled before measuring: the first requests make the server's lasting buffers.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(ownerAsk(server.port(), whoami), 200);
    baseFiles = openFiles(server.pid());
    baseKb = residentKb(server.pid());
  }
  void TearDown() override {
    for (int fd : phoneFds) close(fd);
  }
  // The owner's requests are answered, each within a second, 3 of 3.
  void expectOwnerServed() {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ownerAsk(server.port(), whoami), 200) << i;
  }
  // Connections from the phone, each sent `request` (as much as fits at once).
  void open(std::size_t count, const std::string& request, int receiveBuffer = 0) {
    for (std::size_t i = 0; i < count; ++i) {
      int fd = phone.connectFromPhone(server.port(), receiveBuffer);
      if (fd < 0) continue;
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      send(fd, request.data(), request.size(), MSG_NOSIGNAL);
      phoneFds.push_back(fd);
    }
  }

  PhoneNetwork phone;
  TempDir dir;
  ServerProcess server{dir.str()};
  std::string host;
  const std::string whoami = "GET /api/whoami HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  std::vector<int> phoneFds;
  int baseFiles = 0;
  long baseKb = 0;
};

TEST_F(BoundedConnectionsTest, AFloodOfHalfSentRequestsHoldsOnlyOneShareAndIsCut) {
  open(1100, "POST /api/op HTTP/1.1\r\nHost: " + host +
                 "\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n");
  ASSERT_GT(phoneFds.size(), 1000u);
  expectOwnerServed();
  EXPECT_TRUE(within(std::chrono::seconds(5), [&] { return stillOpen(phoneFds) <= kShare; }))
      << stillOpen(phoneFds);
  EXPECT_LE(openFiles(server.pid()), baseFiles + static_cast<int>(kShare));
  // None waits for its body for ever.
  EXPECT_TRUE(within(std::chrono::seconds(30), [&] { return stillOpen(phoneFds) == 0; }))
      << stillOpen(phoneFds);
  expectOwnerServed();
}

TEST_F(BoundedConnectionsTest, BodiesLeftHalfSentHoldLittleMemory) {
  // 1.99 MB of a 2 MB body, on each of 150 connections.
  const std::size_t declared = 2'000'000, sent = 1'990'000;
  open(150, "POST /api/op HTTP/1.1\r\nHost: " + host +
                "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(declared) +
                "\r\n\r\n");
  ASSERT_GT(phoneFds.size(), 100u);
  const std::string chunk(64 * 1024, 'x');
  std::vector<std::size_t> done(phoneFds.size(), 0);
  const auto end = Clock::now() + std::chrono::seconds(20);
  long peakKb = residentKb(server.pid());
  for (bool busy = true; busy && Clock::now() < end;) {
    busy = false;
    for (std::size_t i = 0; i < phoneFds.size(); ++i) {
      if (done[i] >= sent) continue;
      ssize_t n = send(phoneFds[i], chunk.data(), std::min(chunk.size(), sent - done[i]),
                       MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) done[i] += static_cast<std::size_t>(n);
      else if (errno != EAGAIN) done[i] = sent;  // closed by the server
      busy = busy || done[i] < sent;
    }
    peakKb = std::max(peakKb, residentKb(server.pid()));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  expectOwnerServed();
  peakKb = std::max(peakKb, residentKb(server.pid()));
  EXPECT_LT(peakKb - baseKb, kMemoryBoundKb) << baseKb << " kB before, " << peakKb << " kB at most";
  EXPECT_LE(openFiles(server.pid()), baseFiles + static_cast<int>(kShare));
  EXPECT_TRUE(within(std::chrono::seconds(30), [&] { return stillOpen(phoneFds) == 0; }))
      << stillOpen(phoneFds);
}

TEST_F(BoundedConnectionsTest, RepliesNeverReadHoldLittleMemoryAndAreCut) {
  open(300, "GET /app.js HTTP/1.1\r\nHost: " + host + "\r\n\r\n", 4096);
  ASSERT_GT(phoneFds.size(), 200u);
  expectOwnerServed();
  const long kb = residentKb(server.pid());
  EXPECT_LT(kb - baseKb, kMemoryBoundKb) << baseKb << " kB before, " << kb << " kB after";
  EXPECT_LE(openFiles(server.pid()), baseFiles + static_cast<int>(kShare));
  // A reply nobody reads is given up, however slowly the phone would take it.
  EXPECT_TRUE(within(std::chrono::seconds(50), [&] { return openFiles(server.pid()) <= baseFiles; }))
      << openFiles(server.pid()) - baseFiles;
  expectOwnerServed();
}

// Requests that break HTTP's rules: one 400, then the connection ends, so
// nothing that followed is taken for a request of its own.
TEST(MalformedRequests, AreAnswered400AndClosed) {
  TempDir dir;
  ServerProcess server{dir.str()};
  const std::string host = "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n";
  const std::string post = "POST /api/op HTTP/1.1\r\n" + host + "Content-Type: application/json\r\n";
  const std::string op = R"({"op":"set","path":"sales/X","data":{"total":1}})";
  const std::string smuggled = "GET /api/whoami HTTP/1.1\r\n" + host + "\r\n";
  struct Case {
    const char* what;
    std::string request;
  } cases[] = {
      {"a 100 KB header", "GET / HTTP/1.1\r\n" + host + "X-Big: " + std::string(100 * 1024, 'a') + "\r\n\r\n"},
      {"a length that is not a number", post + "Content-Length: abc\r\n\r\n" + op},
      {"a negative length", post + "Content-Length: -1\r\n\r\n" + op},
      {"two lengths", post + "Content-Length: 5\r\nContent-Length: 7\r\n\r\n" + op},
      {"a length and chunked", post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"},
      {"an unknown coding", post + "Transfer-Encoding: xchunked\r\n\r\n" + smuggled},
      {"a coding before chunked", post + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n"},
      {"a broken chunk", post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" + op + "\r\n0\r\n\r\n"},
      {"a broken request line", "HELLO\r\n" + host + "\r\n"},
  };
  for (const Case& c : cases) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(server.port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    timeval wait{20, 0};  // a request the server leaves open fails instead of hanging the test
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sendAll(fd, c.request);
    std::string answered;
    char buf[4096];
    for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) answered.append(buf, static_cast<size_t>(n));
    close(fd);
    EXPECT_TRUE(answered.starts_with("HTTP/1.1 400 Bad Request\r\n")) << c.what << ": " << answered.substr(0, 60);
    EXPECT_NE(answered.find("\r\n\r\npedido mal formado\n"), std::string::npos) << c.what;
    EXPECT_EQ(answered.find("HTTP/1.1 ", 1), std::string::npos) << c.what << ": a second reply";
  }
  // Nothing of them was applied, and the server goes on serving.
  EventStreamReader reader(server.port());
  auto snapshot = reader.readEvents(1);
  ASSERT_EQ(snapshot.size(), 1u);
  EXPECT_EQ(snapshot[0].data.find("sales/X"), std::string::npos);
}

}  // namespace
