#include "httpserver/event_stream.h"

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/http.hpp>

namespace httpserver {
namespace asio = boost::asio;
namespace beast = boost::beast;

namespace {
constexpr auto kPingEvery = std::chrono::seconds(20);
constexpr auto tuple = asio::as_tuple(asio::use_awaitable);

struct StreamState {
  explicit StreamState(asio::any_io_executor ex) : wake(ex) {}
  asio::steady_timer wake;
  std::atomic<bool> notified{false};
  bool clientGone = false;
};

// Reads (and discards) from the client so a closed connection is noticed at
// once instead of at the next write.
asio::awaitable<void> watchClient(beast::tcp_stream& stream, std::shared_ptr<StreamState> st) {
  char buf[512];
  for (;;) {
    auto [ec, n] = co_await stream.socket().async_read_some(asio::buffer(buf), tuple);
    if (ec) break;
  }
  st->clientGone = true;
  st->wake.cancel();
}

asio::awaitable<bool> send(beast::tcp_stream& stream, std::string text) {
  auto [ec, n] = co_await asio::async_write(stream.socket(), asio::buffer(text), tuple);
  co_return !ec;
}
}  // namespace

asio::awaitable<void> runEventStream(beast::tcp_stream& stream, store::DB& db) {
  auto ex = co_await asio::this_coro::executor;
  auto st = std::make_shared<StreamState>(ex);
  auto sub = db.subscribe();
  std::weak_ptr<StreamState> weak = st;
  sub.queue->setWaker([weak, ex] {
    if (auto s = weak.lock()) {
      s->notified = true;
      asio::post(ex, [weak] {
        if (auto s = weak.lock()) s->wake.cancel();
      });
    }
  });

  std::string head =
      "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-cache\r\n"
      "X-Accel-Buffering: no\r\nConnection: close\r\n\r\n";
  head += "retry: 2000\nevent: snap\ndata: ";
  head += sub.snapshot;
  head += "\n\n";
  sub.snapshot.clear();
  bool ok = co_await send(stream, std::move(head));
  if (ok) asio::co_spawn(ex, watchClient(stream, st), asio::detached);

  auto nextPing = std::chrono::steady_clock::now() + kPingEvery;
  while (ok && !st->clientGone) {
    st->notified = false;
    bool closed = false;
    auto messages = sub.queue->drain(closed);
    if (!messages.empty()) {
      std::string out;
      for (const auto& m : messages) {
        out += "event: op\ndata: ";
        out += *m;
        out += "\n\n";
      }
      ok = co_await send(stream, std::move(out));
      continue;
    }
    if (closed) break;  // dropped by the store after delivering what it queued
    if (st->notified) continue;
    if (std::chrono::steady_clock::now() >= nextPing) {
      ok = co_await send(stream, ": ping\n\n");
      nextPing += kPingEvery;
      continue;
    }
    st->wake.expires_at(nextPing);
    co_await st->wake.async_wait(tuple);
  }
  sub.queue->setWaker(nullptr);
  db.unsubscribe(sub.queue);
  beast::error_code ignored;
  stream.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  stream.socket().close(ignored);
}

}  // namespace httpserver
