#pragma once
// Requests and replies as plain values, so every route is a function that can
// be tested without sockets.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace httpserver {

class StreamTicket;

inline constexpr std::size_t kMaxBodyBytes = 2 * 1024 * 1024;

struct Request {
  std::string method;  // "GET", "POST", ...
  std::string target;  // path and query as received
  std::string body;
  bool bodyTooLarge = false;  // the body passed kMaxBodyBytes and was not read
  std::string remoteAddress;  // "127.0.0.1", "::1", "192.168.0.20"
  std::string ifNoneMatch;
  // Headers as the client sent them ("" when absent).
  std::string host;
  std::string range;
  std::string ifRange;
  std::string ifModifiedSince;
  std::string origin;
  std::string contentType;
  std::string cookie;
  std::string acceptEncoding;
};

class PendingReply;

struct Response {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Bytes that outlive every connection (a file of the site), sent in place
  // of `body` when set: a reply nobody reads then holds no copy of its own.
  std::optional<std::string_view> fixedBody;
  bool eventStream = false;          // the session turns into a change stream
  bool gzipStream = false;           // ... compressed (the browser accepts gzip)
  std::shared_ptr<StreamTicket> streamTicket;  // a device's stream: ended when its access is
  std::function<void()> afterSend;   // runs once the reply has been written
  // Set when the reply comes later, from another thread (an operation waits
  // for the journal flush that holds it); the rest of this value is unused.
  std::shared_ptr<PendingReply> pending;

  std::string_view bytes() const { return fixedBody ? *fixedBody : std::string_view(body); }
  void set(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
  }
};

// A reply that is ready later. Whichever comes second, the reply or the one
// waiting for it, hands it over; exactly once, on the thread that came second.
class PendingReply {
 public:
  void resolve(Response r) {
    std::function<void(Response)> waiter;
    {
      std::lock_guard lock(mu_);
      if (!waiter_) {
        ready_ = std::move(r);
        return;
      }
      waiter = std::move(waiter_);
    }
    waiter(std::move(r));
  }
  void onReady(std::function<void(Response)> waiter) {
    std::optional<Response> ready;
    {
      std::lock_guard lock(mu_);
      if (!ready_) {
        waiter_ = std::move(waiter);
        return;
      }
      ready = std::move(ready_);
    }
    waiter(std::move(*ready));
  }
  // The reply, when it came before anyone waited for it (a refusal is known
  // at once); then nobody may wait for it any more.
  std::optional<Response> takeReady() {
    std::lock_guard lock(mu_);
    return std::exchange(ready_, std::nullopt);
  }

 private:
  std::mutex mu_;
  std::optional<Response> ready_;
  std::function<void(Response)> waiter_;
};

// A plain-text reply: the text and one line feed.
inline Response textReply(int status, const std::string& text) {
  Response r;
  r.status = status;
  r.set("Content-Type", "text/plain; charset=utf-8");
  r.set("X-Content-Type-Options", "nosniff");
  r.body = text + "\n";
  return r;
}

}  // namespace httpserver
