#pragma once
// A minimal blocking HTTP/1.1 client for talking to the server under test.
#include <map>
#include <string>

struct HttpReply {
  int status = 0;  // 0 when the connection failed
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? "<none>" : it->second;
  }
};

HttpReply httpRequest(int port, const std::string& method, const std::string& target,
                      const std::string& body = "", const std::string& host = "127.0.0.1",
                      const std::map<std::string, std::string>& headers = {});

// Reads an event stream: connects, then hands over raw bytes as they come.
class EventStreamReader {
 public:
  explicit EventStreamReader(int port, const std::string& host = "127.0.0.1");
  ~EventStreamReader();
  EventStreamReader(const EventStreamReader&) = delete;
  EventStreamReader& operator=(const EventStreamReader&) = delete;
  // Reads until `text` has been seen in everything received (or the time-out);
  // returns everything received so far.
  std::string readUntil(const std::string& text, int timeoutMs = 5000);
  bool closedByServer(int timeoutMs = 5000);
  void close();

 private:
  int fd_ = -1;
  std::string received_;
};
