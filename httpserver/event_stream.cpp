#include "httpserver/event_stream.h"

#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core/buffers_suffix.hpp>
#include <boost/beast/http.hpp>

#include "common/time_text.h"
#include "httpserver/first_copy.h"
#include "httpserver/sse_gzip.h"

namespace httpserver {
namespace asio = boost::asio;
namespace beast = boost::beast;

namespace {
constexpr auto kPingEvery = std::chrono::seconds(20);
// A reader whose socket takes no byte for this long is not reading at all;
// ending its stream frees what the write holds (a whole snapshot, or up to a
// full queue), and its reconnection starts again from a fresh snapshot.
constexpr auto kStallLimit = std::chrono::seconds(120);
constexpr auto tuple = asio::as_tuple(asio::use_awaitable);
constexpr std::string_view kHead =
    "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-cache\r\n"
    "X-Accel-Buffering: no\r\nConnection: close\r\n";
constexpr std::string_view kGzipHead = "Content-Encoding: gzip\r\nVary: Accept-Encoding\r\n";
constexpr std::string_view kRetry = "retry: 2000\n";
// Before the snapshot, when the first copy leaves older records out: from
// where the device holds each collection that grows with time.
constexpr std::string_view kHeld = "event: held\ndata: ";
constexpr std::string_view kSnap = "event: snap\ndata: ";
constexpr std::string_view kEnd = "\n\n";
constexpr std::string_view kPing = ": ping\n\n";

struct StreamState {
  explicit StreamState(asio::any_io_executor ex) : wake(ex) {}
  asio::steady_timer wake;
  std::atomic<bool> notified{false};
  bool clientGone = false;
  // Set while the handler runs, so an end asked from outside can cut a write short.
  beast::tcp_stream* stream = nullptr;
};

// Lets the ticket end the stream from any thread: the work hops onto the
// stream's strand, where the state is only touched while the handler runs.
struct TicketGuard {
  TicketGuard(std::shared_ptr<StreamTicket> t, asio::any_io_executor ex,
              std::shared_ptr<StreamState> st, beast::tcp_stream& stream)
      : ticket(std::move(t)), state(std::move(st)) {
    state->stream = &stream;
    if (!ticket) return;
    std::weak_ptr<StreamState> weak = state;
    allowed = ticket->attach([ex, weak] {
      asio::post(ex, [weak] {
        auto s = weak.lock();
        if (!s || !s->stream) return;
        s->clientGone = true;
        s->wake.cancel();
        s->stream->cancel();
      });
    });
  }
  ~TicketGuard() {
    if (ticket) ticket->detach();
    state->stream = nullptr;
  }
  TicketGuard(const TicketGuard&) = delete;
  TicketGuard& operator=(const TicketGuard&) = delete;

  std::shared_ptr<StreamTicket> ticket;
  std::shared_ptr<StreamState> state;
  bool allowed = true;
};

// The store's subscription for as long as the handler exists. Leaving the set
// in the destructor also covers a server that stops and destroys suspended
// handlers; the waker is cleared first so the store never keeps an executor of
// a finished io_context.
struct Subscriber {
  Subscriber(store::DB& db, const std::function<void(const store::TimeIndex&)>& pick)
      : db(db), sub(db.subscribe(pick)) {}
  ~Subscriber() {
    sub.queue->setWaker(nullptr);
    db.unsubscribe(sub.queue);
  }
  Subscriber(const Subscriber&) = delete;
  Subscriber& operator=(const Subscriber&) = delete;

  store::DB& db;
  store::DB::Subscription sub;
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

// The first copy leaves in pieces of about this much JSON: the first bytes are
// on their way while the rest is encoded and compressed, and the stream never
// holds the whole copy.
constexpr std::size_t kPieceBytes = 256 * 1024;

// What the first copy sends: the documents, never the whole history.
asio::awaitable<std::vector<store::DocPtr>> pickFirstCopy(store::ChunkedDocs::View view,
                                                          std::vector<store::DocPtr> recent) {
  co_return firstCopyDocs(view, std::move(recent));
}

// The bytes of the first copy, piece by piece, made on the background pool.
struct CopyPieces {
  std::vector<store::DocPtr> docs;
  std::size_t next = 0;
  std::shared_ptr<GzipStream> gz;  // null: sent plain
  std::string opening;       // before the object (the held parts, "event: snap")
  bool started = false;
  bool done = false;
};
// Shared, so a server that stops while a piece is made frees nothing under it.
asio::awaitable<std::string> nextPiece(std::shared_ptr<CopyPieces> pieces) {
  CopyPieces& c = *pieces;
  std::string text;
  text.reserve(kPieceBytes + (1 << 16));
  if (!c.started) {
    text += c.opening;
    text.push_back('{');
    c.started = true;
  }
  c.next = appendMembers(text, c.docs, c.next, kPieceBytes);
  if (c.next >= c.docs.size()) {
    text.push_back('}');
    text += kEnd;
    c.done = true;
    std::vector<store::DocPtr>().swap(c.docs);
  }
  if (!c.gz) co_return text;
  co_return c.done ? c.gz->message(text) : c.gz->part(text);
}

// Writes everything unless the reader stops taking bytes for kStallLimit.
template <class Buffers>
asio::awaitable<bool> send(beast::tcp_stream& stream, const Buffers& buffers) {
  beast::buffers_suffix<Buffers> rest(buffers);
  while (beast::buffer_bytes(rest) > 0) {
    stream.expires_after(kStallLimit);
    auto [ec, n] = co_await stream.async_write_some(rest, tuple);
    if (ec) co_return false;
    rest.consume(n);
  }
  stream.expires_never();
  co_return true;
}
}  // namespace

asio::awaitable<void> runEventStream(beast::tcp_stream& stream, store::DB& db,
                                     asio::any_io_executor background,
                                     std::shared_ptr<StreamTicket> ticket, bool gzip) {
  auto ex = co_await asio::this_coro::executor;
  auto st = std::make_shared<StreamState>(ex);
  TicketGuard guard(std::move(ticket), ex, st, stream);
  if (!guard.allowed) co_return;  // the device lost its access meanwhile
  RecentPart recent;
  const std::int64_t now = nowUnixMillis();
  Subscriber subscriber(db, [&](const store::TimeIndex& index) { recent = pickRecent(index, now); });
  auto& sub = subscriber.sub;
  // One deflate stream for the connection, flushed after every message.
  std::shared_ptr<GzipStream> gz = gzip ? std::make_shared<GzipStream>() : nullptr;
  std::weak_ptr<StreamState> weak = st;
  sub.queue->setWaker([weak] {
    auto s = weak.lock();
    // One wake-up covers every push until the loop drains again.
    if (!s || s->notified.exchange(true)) return;
    asio::post(s->wake.get_executor(), [weak] {
      if (auto s = weak.lock()) s->wake.cancel();
    });
  });

  auto pieces = std::make_shared<CopyPieces>();
  CopyPieces& copy = *pieces;
  copy.docs = co_await asio::co_spawn(background, pickFirstCopy(std::move(sub.view), std::move(recent.docs)),
                                      asio::use_awaitable);
  std::string head(kHead);
  if (gz) head += kGzipHead;
  head += "\r\n";
  copy.gz = gz;
  copy.opening = kRetry;
  if (recent.cut) {
    copy.opening += kHeld;
    copy.opening += recent.held;
    copy.opening += kEnd;
  }
  copy.opening += kSnap;
  bool ok = co_await send(stream, asio::buffer(head));
  while (ok && !copy.done && !st->clientGone) {
    std::string piece = co_await asio::co_spawn(background, nextPiece(pieces), asio::use_awaitable);
    ok = co_await send(stream, asio::buffer(piece));
  }
  ok = ok && copy.done;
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
      if (gz) out = gz->message(out);
      ok = co_await send(stream, asio::buffer(out));
      continue;
    }
    if (closed) break;  // dropped by the store after delivering what it queued
    if (st->notified) continue;
    auto now = std::chrono::steady_clock::now();
    if (now >= nextPing) {
      if (gz) ok = co_await send(stream, asio::buffer(gz->message(kPing)));
      else ok = co_await send(stream, asio::buffer(kPing));
      nextPing = now + kPingEvery;  // ticks missed during a slow write are dropped
      continue;
    }
    st->wake.expires_at(nextPing);
    co_await st->wake.async_wait(tuple);
  }
  beast::error_code ignored;
  stream.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  stream.socket().close(ignored);
}

}  // namespace httpserver
