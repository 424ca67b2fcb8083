#include "httpserver/event_stream.h"

#include <array>
#include <deque>
#include <mutex>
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

// The pieces of the first copy, made in one task on the background pool (so
// it waits for a free thread once, not once a piece) and handed to the stream
// as each is ready. Shared, so a server that stops while pieces are made
// frees nothing under the task.
struct CopyPieces {
  explicit CopyPieces(asio::any_io_executor streamEx) : ready(streamEx) {}
  // Made by the task before its first piece; the stream reads it after the last.
  std::unique_ptr<Subscriber> subscriber;
  std::mutex mu;
  std::deque<std::string> out;  // under mu
  bool finished = false;        // under mu: the last piece is in `out`
  std::atomic<bool> abandoned{false};
  asio::steady_timer ready;  // the stream waits on it; touched on the stream's executor only
};

// Subscribes, picks what the first copy sends (the documents, never the
// whole history) and encodes and compresses it piece by piece. The
// subscription is made here too, off the threads that answer requests: the
// first reader after a start waits for the records to be filed by time.
void makePieces(std::shared_ptr<CopyPieces> c, store::DB& db, std::shared_ptr<GzipStream> gz) {
  if (c->abandoned) return;
  RecentPart recent;
  const std::int64_t now = nowUnixMillis();
  auto subscriber =
      std::make_unique<Subscriber>(db, [&](const store::TimeIndex& index) { recent = pickRecent(index, now); });
  store::ChunkedDocs::View view = std::move(subscriber->sub.view);
  c->subscriber = std::move(subscriber);
  std::string text(kRetry);
  if (recent.cut) {
    finishHeld(view, recent);
    text += kHeld;
    text += recent.held;
    text += kEnd;
  }
  text += kSnap;
  std::vector<store::DocPtr> docs = firstCopyDocs(view, std::move(recent.docs));
  view.clear();
  text.push_back('{');
  std::size_t next = 0;
  for (bool last = false; !last && !c->abandoned;) {
    next = appendMembers(text, docs, next, kPieceBytes);
    last = next >= docs.size();
    if (last) {
      text.push_back('}');
      text += kEnd;
    }
    std::string piece = !gz ? std::move(text) : last ? gz->message(text) : gz->part(text);
    text.clear();
    {
      std::lock_guard lock(c->mu);
      c->out.push_back(std::move(piece));
      c->finished = last;
    }
    asio::post(c->ready.get_executor(), [c] { c->ready.cancel(); });
  }
}

void startPieces(asio::any_io_executor background, std::shared_ptr<CopyPieces> c, store::DB& db,
                 std::shared_ptr<GzipStream> gz) {
  asio::post(background, [c, &db, gz]() mutable { makePieces(c, db, gz); });
}

// Sends the pieces of the first copy as they come; false when the reader is gone.
asio::awaitable<bool> sendPieces(beast::tcp_stream& stream, CopyPieces& pieces);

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
asio::awaitable<bool> sendPieces(beast::tcp_stream& stream, CopyPieces& pieces) {
  for (;;) {
    std::deque<std::string> ready;
    bool last;
    {
      std::lock_guard lock(pieces.mu);
      ready.swap(pieces.out);
      last = pieces.finished;
    }
    for (const std::string& piece : ready)
      if (!co_await send(stream, asio::buffer(piece))) co_return false;
    if (last) co_return true;
    if (!ready.empty()) continue;
    // Woken by the next piece; checked and waited for in one turn of the
    // stream's executor, where the wake-up runs, so none is missed.
    pieces.ready.expires_at(std::chrono::steady_clock::time_point::max());
    co_await pieces.ready.async_wait(tuple);
  }
}
}  // namespace

asio::awaitable<void> runEventStream(beast::tcp_stream& stream, store::DB& db,
                                     asio::any_io_executor background,
                                     std::shared_ptr<StreamTicket> ticket, bool gzip) {
  auto ex = co_await asio::this_coro::executor;
  auto st = std::make_shared<StreamState>(ex);
  TicketGuard guard(std::move(ticket), ex, st, stream);
  if (!guard.allowed) co_return;  // the device lost its access meanwhile
  // One deflate stream for the connection, flushed after every message.
  std::shared_ptr<GzipStream> gz = gzip ? std::make_shared<GzipStream>() : nullptr;
  std::string head(kHead);
  if (gz) head += kGzipHead;
  head += "\r\n";
  auto pieces = std::make_shared<CopyPieces>(ex);
  startPieces(background, pieces, db, gz);
  bool ok = co_await send(stream, asio::buffer(head));
  if (ok) ok = co_await sendPieces(stream, *pieces);
  pieces->abandoned = true;
  // Made before the first piece, so there once the last one is sent; kept
  // with the pieces until the stream ends.
  Subscriber* subscriber = ok ? pieces->subscriber.get() : nullptr;
  if (subscriber) {
    std::weak_ptr<StreamState> weak = st;
    subscriber->sub.queue->setWaker([weak] {
      auto s = weak.lock();
      // One wake-up covers every push until the loop drains again.
      if (!s || s->notified.exchange(true)) return;
      asio::post(s->wake.get_executor(), [weak] {
        if (auto s = weak.lock()) s->wake.cancel();
      });
    });
    asio::co_spawn(ex, watchClient(stream, st), asio::detached);
  }
  ok = subscriber != nullptr;

  auto nextPing = std::chrono::steady_clock::now() + kPingEvery;
  while (ok && !st->clientGone) {
    st->notified = false;
    bool closed = false;
    auto messages = subscriber->sub.queue->drain(closed);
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
