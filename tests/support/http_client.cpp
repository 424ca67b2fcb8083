/*
 * Speaks HTTP/1.1 over plain sockets for the tests. httpRequest sends one request, reads until the
 * connection ends and only then parses the reply; EventStreamReader keeps its connection open and
 * turns the bytes into events as messages complete. The reader's methods share one growing buffer,
 * so bytes taken in while waiting for one thing can still be found by a later call. A time-out, an
 * error and a close by the peer look alike to the code that reads through readMore.
 */
#include "http_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace {
// Gives a connected socket that the caller must close, or -1. `host` has to be a numeric IPv4
// address, since inet_pton() looks up no names.
int connectTo(const std::string& host, int port, int receiveBuffer = 0) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Set before connect(), because the TCP window scale is agreed in the handshake and a later
  // change could not alter it.
  if (receiveBuffer > 0)
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, host.c_str(), &addr.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Reads more bytes; false on end, error or time-out.
bool readMore(int fd, std::string& into, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buf[65536];
  ssize_t n = recv(fd, buf, sizeof buf, 0);
  if (n <= 0) return false;
  into.append(buf, static_cast<size_t>(n));
  return true;
}
}  // namespace

// send() may take only part of the data, so the rest is offered again. MSG_NOSIGNAL makes a write
// to a closed connection fail here instead of raising SIGPIPE, which by default ends the process.
bool sendAll(int fd, const std::string& data) {
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return false;
    off += static_cast<size_t>(n);
  }
  return true;
}

HttpReply httpRequest(int port, const std::string& method, const std::string& target,
                      const std::string& body, const std::string& host,
                      const std::map<std::string, std::string>& headers) {
  HttpReply reply;
  int fd = connectTo(host, port);
  if (fd < 0) return reply;
  std::string req = method + " " + target + " HTTP/1.1\r\nConnection: close\r\n";
  // A header given by the caller takes the place of the default one, whatever its case, so that it
  // is not sent twice.
  auto given = [&](const char* name) {
    for (const auto& [k, v] : headers)
      if (strcasecmp(k.c_str(), name) == 0) return true;
    return false;
  };
  if (!given("host")) req += "Host: " + host + "\r\n";
  for (const auto& [k, v] : headers) req += k + ": " + v + "\r\n";
  if (method == "POST" && !given("content-type")) req += "Content-Type: application/json\r\n";
  // A POST with an empty body still states a length of 0, which tells the server not to expect
  // one.
  if (!body.empty() || method == "POST") req += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  req += "\r\n" + body;
  sendAll(fd, req);  // the server may answer before reading it all
  std::string raw;
  // The 20 seconds limit each silence, not the whole reply: every piece that arrives starts the
  // wait anew.
  while (readMore(fd, raw, 20000)) {
  }
  close(fd);
  size_t end = raw.find("\r\n\r\n");
  // "HTTP/1.1 200" is 12 bytes, with the code at 9 to 11. Anything shorter, or without a finished
  // head, gives the reply as it was created.
  if (end == std::string::npos || raw.size() < 12) return reply;
  reply.status = std::stoi(raw.substr(9, 3));
  size_t pos = raw.find("\r\n") + 2;
  // The last header's line ends at `end`, so `pos` becomes end + 2 and the loop stops before the
  // body.
  while (pos < end) {
    size_t eol = raw.find("\r\n", pos);
    std::string line = raw.substr(pos, eol - pos);
    size_t colon = line.find(':');
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    // Names are stored in lower case, and of two headers with one name the later stays.
    reply.headers[name] = value;
    pos = eol + 2;
  }
  reply.body = raw.substr(end + 4);
  if (reply.header("transfer-encoding") == "chunked") {
    std::string decoded, rest = reply.body;
    size_t p = 0;
    for (;;) {
      size_t eol = rest.find("\r\n", p);
      if (eol == std::string::npos) break;
      // For "5\r\nhello\r\n0\r\n\r\n", eol is 1 and n is 5, so "hello" is taken from 3 and p moves
      // to 10, where the closing "0" stands. The size is hexadecimal.
      size_t n = std::stoul(rest.substr(p, eol - p), nullptr, 16);
      if (n == 0) break;
      decoded += rest.substr(eol + 2, n);
      p = eol + 2 + n + 2;
    }
    reply.body = decoded;
  }
  return reply;
}

namespace {
// Appends the complete messages from `pos` on; gives where the next one starts.
// No message ends before `scanFrom`, so a long message is not searched again
// each time a piece of it arrives.
size_t parseMessages(const std::string& received, size_t pos, std::vector<StreamEvent>& out,
                     size_t scanFrom = 0) {
  // Position 0 means that the response head has not been passed yet. It stays 0 until the whole
  // head is there, and afterwards is at least 4.
  if (pos == 0) {
    size_t head = received.find("\r\n\r\n");
    if (head == std::string::npos) return 0;
    pos = head + 4;
  }
  for (;;) {
    size_t end = received.find("\n\n", std::max(pos, scanFrom));
    if (end == std::string::npos) return pos;
    StreamEvent ev;
    // In "event: x\ndata: 1\n\n" the end is at 16: lines start at 0 and 9, and the next start, 17,
    // stops the loop. Of several data lines the last is kept, and a message without an event name
    // is dropped.
    for (size_t line = pos; line <= end;) {
      size_t eol = received.find('\n', line);
      std::string_view text(received.data() + line, eol - line);
      if (text.starts_with("event: ")) ev.event = text.substr(7);
      if (text.starts_with("data: ")) ev.data = text.substr(6);
      line = eol + 1;
    }
    if (!ev.event.empty()) out.push_back(std::move(ev));
    pos = end + 2;
  }
}
}  // namespace

std::vector<StreamEvent> parseEventStream(const std::string& received) {
  std::vector<StreamEvent> out;
  parseMessages(received, 0, out);
  return out;
}

EventStreamReader::EventStreamReader(int port, const std::string& host, int receiveBuffer) {
  fd_ = connectTo(host, port, receiveBuffer);
  if (fd_ >= 0) sendAll(fd_, "GET /api/stream HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
}

EventStreamReader::~EventStreamReader() { close(); }

// Gives everything received since the connection opened, whether or not `text` came, so the caller
// has to look for it in the answer.
std::string EventStreamReader::readUntil(const std::string& text, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (received_.find(text) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !readMore(fd_, received_, static_cast<int>(left.count()))) break;
  }
  return received_;
}

std::vector<StreamEvent> EventStreamReader::readEvents(std::size_t count, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // The search steps back one byte because the two newlines may arrive in separate reads. With
    // 100 bytes scanned, a newline at 99 and another at 100 are found by starting at 99.
    parsed_ = parseMessages(received_, parsed_, events_, scanned_ > 0 ? scanned_ - 1 : 0);
    scanned_ = received_.size();
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // `count` is a total since the connection opened, not a number of new events. Parsing comes
    // before this test, so messages already received count even with a time-out of 0.
    if (events_.size() >= count || left.count() <= 0 ||
        !readMore(fd_, received_, static_cast<int>(left.count())))
      return events_;
  }
}

int EventStreamReader::localPort() const {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
  return ntohs(addr.sin_port);
}

// Bytes that arrive before the close are kept in received_. An error on the connection counts as
// closed, silence until the deadline does not.
bool EventStreamReader::closedByServer(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buf[65536];
    ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) return true;
    received_.append(buf, static_cast<size_t>(n));
  }
}

void EventStreamReader::close() {
  if (fd_ >= 0) ::close(fd_);
  // Lets close() be called again, as the destructor does after an explicit close, without closing
  // a descriptor number that has since been reused.
  fd_ = -1;
}
