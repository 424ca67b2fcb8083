#pragma once
// A minimal blocking HTTP/1.1 client for talking to the server under test.
#include <map>
#include <string>
#include <vector>

struct HttpReply {
  int status = 0;  // 0 when the connection failed
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? "<none>" : it->second;
  }
};

// Sends all of `data` on the socket; false when the peer is gone.
bool sendAll(int fd, const std::string& data);

// A POST without a Content-Type of its own is sent as JSON, as the application
// and the PC's own scripts send their changes. `host` is where to connect and,
// unless `headers` has one, the Host header.
HttpReply httpRequest(int port, const std::string& method, const std::string& target,
                      const std::string& body = "", const std::string& host = "127.0.0.1",
                      const std::map<std::string, std::string>& headers = {});

// One complete message of an event stream; comments (": ping") are left out.
struct StreamEvent {
  std::string event;
  std::string data;
};
// The complete messages in `received` (which may start with the HTTP head).
std::vector<StreamEvent> parseEventStream(const std::string& received);

// Reads an event stream: connects, then hands over raw bytes as they come.
class EventStreamReader {
 public:
  // A `receiveBuffer` above 0 is set as SO_RCVBUF before connecting, so a
  // reader that stops reading fills the server's side quickly.
  explicit EventStreamReader(int port, const std::string& host = "127.0.0.1",
                             int receiveBuffer = 0);
  ~EventStreamReader();
  EventStreamReader(const EventStreamReader&) = delete;
  EventStreamReader& operator=(const EventStreamReader&) = delete;
  // Reads until `text` has been seen in everything received (or the time-out);
  // returns everything received so far.
  std::string readUntil(const std::string& text, int timeoutMs = 5000);
  // Reads until `count` complete messages have come in all (or the time-out);
  // gives every complete message so far.
  std::vector<StreamEvent> readEvents(std::size_t count, int timeoutMs = 5000);
  bool closedByServer(int timeoutMs = 5000);
  const std::string& received() const { return received_; }
  int localPort() const;  // this end's port, to find the connection in /proc/net/tcp
  void close();

 private:
  int fd_ = -1;
  std::string received_;
  size_t parsed_ = 0;   // where the next unparsed message starts
  size_t scanned_ = 0;  // how much of received_ has been searched for message ends
  std::vector<StreamEvent> events_;
};
