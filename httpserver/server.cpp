#include "httpserver/server.h"

#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "common/build_info.h"
#include "common/log.h"
#include "common/time_text.h"
#include "common/zone_rules.h"
#include "export/export_all.h"
#include "export/exporter.h"
#include "httpserver/connection_table.h"
#include "httpserver/device_cookie.h"
#include "httpserver/event_stream.h"
#include "httpserver/first_copy.h"
#include "httpserver/lan_ips.h"
#include "httpserver/page_settings.h"
#include "httpserver/reply_head.h"
#include "httpserver/request_limits.h"
#include "httpserver/routes.h"
#include "httpserver/static_files.h"
#include "httpserver/vendor_cache.h"
#include "platform/path.h"
#include "platform/platform.h"
#include "store/open_db.h"

namespace httpserver {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using asio::awaitable;
using asio::use_awaitable;

namespace {
constexpr auto tuple = asio::as_tuple(use_awaitable);

// After refusing an oversize body, read and drop what the client still sends
// for a while, so closing does not reset the connection before it has read
// the reply.
awaitable<void> discardRest(beast::tcp_stream& stream) {
  beast::error_code ignored;
  stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
  stream.expires_after(std::chrono::seconds(5));
  char buf[65536];
  for (std::size_t total = 0; total < 64 * kMaxBodyBytes;) {
    auto [ec, n] = co_await stream.async_read_some(asio::buffer(buf), tuple);
    if (ec) break;
    total += n;
  }
}

// A request that breaks HTTP's rules: a 400, then the connection ends (what
// follows on it cannot be told apart from the broken request).
awaitable<void> refuseMalformed(beast::tcp_stream& stream, ConnectionTable::Slot& slot) {
  const Response res = textReply(400, kMalformed);
  const std::string head = replyHead(res, 11, false);
  const std::array<asio::const_buffer, 2> reply{asio::buffer(head), asio::buffer(res.body)};
  slot.expiresAfter(transferTime(head.size() + res.body.size()));
  auto [ec, n] = co_await asio::async_write(stream.socket(), reply, tuple);
  if (!ec) co_await discardRest(stream);
}

// Cuts the connections past their deadline, once a second: cheaper than a
// timer armed and cancelled for every request.
awaitable<void> cutLateConnections(ConnectionTable& connections) {
  asio::steady_timer tick(co_await asio::this_coro::executor);
  for (;;) {
    tick.expires_after(std::chrono::seconds(1));
    auto [ec] = co_await tick.async_wait(tuple);
    if (ec) co_return;
    connections.cutLate(ConnectionTable::Clock::now());
  }
}

struct Services {
  const RouteDeps& deps;
  ConnectionTable& connections;
  asio::any_io_executor background;
};

// Hands a pending reply to a suspended session once it is ready. Deferred:
// when the journal flush answers on a thread of the server, the reply is
// written right after the flush, by that same thread.
struct ReplyWait {
  std::shared_ptr<PendingReply> pending;
  template <class Handler>
  void operator()(Handler handler) {
    auto ex = asio::get_associated_executor(handler);
    auto shared = std::make_shared<Handler>(std::move(handler));
    pending->onReady([shared, ex](Response r) {
      asio::defer(ex, [shared, r = std::move(r)]() mutable { std::move(*shared)(std::move(r)); });
    });
  }
};

// Waits for a reply that another thread completes, without holding a thread.
awaitable<Response> awaitReply(std::shared_ptr<PendingReply> pending) {
  ReplyWait wait{std::move(pending)};
  auto reply = asio::async_initiate<decltype(use_awaitable), void(Response)>(std::move(wait), use_awaitable);
  co_return co_await std::move(reply);
}

// One connection: each request is read, routed and answered by the thread
// that read it; a backup alone runs elsewhere. An operation waits for its
// journal flush suspended, holding no thread.
awaitable<void> session(beast::tcp_stream stream, Services services) {
  const RouteDeps& deps = services.deps;
  // Requests are read and replies written on the socket itself: the stream's
  // own timeouts are not used (the connection table keeps the deadlines), and
  // its wrapping of every read and write costs a sale's answer time.
  tcp::socket& socket = stream.socket();
  beast::flat_buffer buffer;
  std::string remote;
  {
    beast::error_code ec;
    auto ep = stream.socket().remote_endpoint(ec);
    if (!ec) remote = ep.address().to_string();
  }
  const bool fromPC =
      isLoopback(remote) || (!remote.empty() && deps.lanIps && isLocalAddress(remote, deps.lanIps()));
  // A shutdown is a plain call on the socket, safe beside the read or write
  // that another thread may have under way on it: that one ends.
  auto slot = services.connections.admit(remote, fromPC, [&socket] {
    beast::error_code ignored;
    socket.shutdown(tcp::socket::shutdown_both, ignored);
  });
  if (!slot) co_return;  // its address holds its share already: closed unread
  for (;;) {
    http::request_parser<http::string_body> parser;
    parser.body_limit(kMaxBodyBytes);
    slot->expiresAfter(kHeaderTime);
    auto [hec, hn] = co_await http::async_read_header(socket, buffer, parser, tuple);
    // A declared length over the limit is refused as soon as the header is read.
    bool tooLarge = hec == http::error::body_limit;
    if (hec && !tooLarge) {
      if (isMalformed(hec)) co_await refuseMalformed(stream, *slot);
      break;
    }
    {
      const auto& head = parser.get();
      auto codings = head.equal_range(http::field::transfer_encoding);
      if (codings.first != codings.second) {
        std::vector<std::string_view> values;
        for (auto it = codings.first; it != codings.second; ++it) values.push_back(it->value());
        if (!readableTransferCoding(values)) {
          co_await refuseMalformed(stream, *slot);
          break;
        }
      }
    }
    // A device not known as approved sends only small bodies: a hostile one
    // holds little memory however many requests it leaves half sent.
    std::size_t bodyLimit = kMaxBodyBytes;
    if (slot->kind() == ConnectionTable::Kind::Open) {
      auto cookie = parser.get().find(http::field::cookie);
      std::string_view secret =
          cookie == parser.get().end() ? std::string_view() : cookieValue(cookie->value(), kDeviceCookie);
      if (!secret.empty() && deps.devices && deps.devices->isApproved(secret)) slot->approve();
      else bodyLimit = kOpenBodyBytes;
    }
    std::size_t bodyBytes = 0;
    if (!tooLarge && parser.chunked()) {
      bodyBytes = bodyLimit;
      parser.body_limit(bodyLimit);
    } else if (!tooLarge && parser.content_length()) {
      bodyBytes = static_cast<std::size_t>(*parser.content_length());
      tooLarge = bodyBytes > bodyLimit;
    }
    slot->expiresAfter(transferTime(tooLarge ? 0 : bodyBytes));
    if (!tooLarge && !parser.is_done()) {
      // A small body comes in the header's packet: taken from the buffer now.
      // A read would hand the rest of the request, the sale with it, to
      // whichever thread takes the queue next.
      beast::error_code ec;
      parser.eager(true);
      buffer.consume(parser.put(buffer.data(), ec));
      if (ec == http::error::body_limit) {
        tooLarge = true;
      } else if (ec && ec != http::error::need_more) {
        if (isMalformed(ec)) co_await refuseMalformed(stream, *slot);
        break;
      }
    }
    if (!tooLarge && !parser.is_done()) {
      auto [bec, bn] = co_await http::async_read(socket, buffer, parser, tuple);
      if (bec == http::error::body_limit) {
        tooLarge = true;
      } else if (bec) {
        if (isMalformed(bec)) co_await refuseMalformed(stream, *slot);
        break;
      }
    }
    auto& msg = parser.get();
    Request req;
    req.method = std::string(msg.method_string());
    req.target = std::string(msg.target());
    req.remoteAddress = remote;
    req.bodyTooLarge = tooLarge;
    auto header = [&msg](http::field f) {
      auto it = msg.find(f);
      return it == msg.end() ? std::string() : std::string(it->value());
    };
    req.ifNoneMatch = header(http::field::if_none_match);
    req.acceptEncoding = header(http::field::accept_encoding);
    req.host = header(http::field::host);
    req.range = header(http::field::range);
    req.ifRange = header(http::field::if_range);
    req.ifModifiedSince = header(http::field::if_modified_since);
    req.origin = header(http::field::origin);
    req.contentType = header(http::field::content_type);
    req.cookie = header(http::field::cookie);
    if (!tooLarge) req.body = std::move(msg.body());
    Response res = handleRequest(deps, req);
    if (res.pending) {
      if (std::optional<Response> ready = res.pending->takeReady()) {
        // Ready already (an operation refused before the journal): answered
        // now, where a wait would hand it to whichever thread takes the
        // queue next.
        res = std::move(*ready);
      } else {
        slot->expiresNever();  // the server's own time, not the client's
        // Named, not a temporary inside the co_await: GCC 12 destroys such
        // temporaries twice.
        auto waiting = awaitReply(std::move(res.pending));
        res = co_await std::move(waiting);
      }
    }
    if (res.eventStream) {
      slot->expiresNever();  // a change stream keeps its own rules
      // Its own strand: the store and a device's ticket wake it from other threads.
      auto strand = asio::make_strand(stream.get_executor());
      auto streaming = asio::co_spawn(
          strand, runEventStream(stream, *deps.db, services.background, std::move(res.streamTicket),
                                 res.gzipStream),
          use_awaitable);
      co_await std::move(streaming);
      co_return;
    }
    // After an unread body the connection cannot be reused.
    bool keepAlive = msg.keep_alive() && !tooLarge;
    const bool isHead = msg.method() == http::verb::head;
    auto afterSend = std::move(res.afterSend);
    // The head and the body in one send.
    const std::string head = replyHead(res, msg.version(), keepAlive);
    const std::string_view body = isHead ? std::string_view() : res.bytes();
    const std::array<asio::const_buffer, 2> reply{asio::buffer(head), asio::buffer(body)};
    slot->expiresAfter(transferTime(head.size() + body.size()));
    auto [wec, wn] = co_await asio::async_write(socket, reply, tuple);
    if (wec) break;
    if (afterSend) afterSend();
    if (tooLarge) {
      co_await discardRest(stream);
      co_return;
    }
    if (!keepAlive) break;
  }
  beast::error_code ignored;
  stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
}

awaitable<void> acceptLoop(tcp::acceptor& acceptor, Services services) {
  for (;;) {
    auto [ec, socket] = co_await acceptor.async_accept(tuple);
    if (ec) {
      if (!acceptor.is_open()) co_return;
      // E.g. too many open files: a pause, so the loop does not spin while
      // the connections that hold them end; then keep serving.
      asio::steady_timer pause(acceptor.get_executor(), std::chrono::milliseconds(50));
      co_await pause.async_wait(tuple);
      continue;
    }
    socket.set_option(tcp::no_delay(true), ec);
    asio::co_spawn(acceptor.get_executor(), session(beast::tcp_stream(std::move(socket)), services),
                   asio::detached);
  }
}

Status listenOn(tcp::acceptor& acceptor, int port) {
  beast::error_code ec;
  tcp::endpoint ep(asio::ip::address_v4::any(), static_cast<unsigned short>(port));
  acceptor.open(ep.protocol(), ec);
  if (!ec && platform::reuseListenAddress())
    acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(ep, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return Status::Error("listen tcp :" + std::to_string(port) + ": " + ec.message());
  return Status::Ok();
}
// Threads running background work (timers, snapshot saves, exports, backups,
// the snapshot a new change stream starts with) below the priority of the
// thread that answers requests, so none of it ever slows down a sale.
class BackgroundThreads {
 public:
  explicit BackgroundThreads(int count) : guard_(asio::make_work_guard(ioc_)) {
    for (int i = 0; i < count; ++i)
      threads_.emplace_back([this] {
        platform::lowerThreadPriority();
        ioc_.run();
      });
  }
  ~BackgroundThreads() { stop(); }
  BackgroundThreads(const BackgroundThreads&) = delete;
  BackgroundThreads& operator=(const BackgroundThreads&) = delete;

  asio::io_context& context() { return ioc_; }
  // Work not yet begun is dropped; work under way is finished.
  void stop() {
    guard_.reset();
    ioc_.stop();
    for (auto& t : threads_) t.join();
    threads_.clear();
  }

 private:
  asio::io_context ioc_;
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  std::vector<std::thread> threads_;
};
}  // namespace

Status runServer(const std::string& dataDir, int port) {
  std::error_code fsErr;
  std::filesystem::create_directories(platform::fsPath(dataDir), fsErr);
  if (fsErr) return Status::Error(fsErr.message());

  // Declared first so it outlives the handlers that the io_context still
  // holds when it is destroyed.
  std::unique_ptr<store::DB> db;
  // Also before the io_context: the connections it still holds when it is
  // destroyed leave the table as they go.
  ConnectionTable connections;
  // Two threads answer requests. A journal flush runs on one of them, right
  // after the requests it read (so an operation is never handed to another
  // thread and back), while the other goes on serving.
  constexpr int kIoThreads = 2;
  // Held so they can be destroyed before the routes' state (see the end).
  std::optional<asio::io_context> iocHolder(std::in_place, kIoThreads);
  asio::io_context& ioc = *iocHolder;
  std::optional<tcp::acceptor> acceptorHolder(std::in_place, ioc);
  tcp::acceptor& acceptor = *acceptorHolder;
  if (Status s = listenOn(acceptor, port); !s.ok()) return s;

  BackgroundThreads background(2);
  store::DB::Scheduler scheduler = [&background](std::chrono::milliseconds delay,
                                                 std::function<void()> task) {
    if (delay.count() <= 0) return asio::post(background.context(), std::move(task));
    auto timer = std::make_shared<asio::steady_timer>(background.context(), delay);
    timer->async_wait([timer, task = std::move(task)](beast::error_code) { task(); });
  };
  if (Status s = store::openDB(dataDir, scheduler, db); !s.ok()) return s;
  // The records that grow with time, filed so a device's first copy and a
  // range of old days cost what they send (first_copy.cpp). Filed in the
  // background once the server runs, so both io threads answer meanwhile.
  db->fileByTime(timeFilings());
  asio::post(background.context(), [d = db.get()] { d->buildTimeIndex(); });
  db->setFlushRunner([&ioc](std::function<void()> flush) { asio::defer(ioc, std::move(flush)); });
  // The spreadsheet folder follows the changes a few seconds behind; its
  // first export runs once the server answers.
  auto exports = std::make_shared<exports::ExportState>();
  auto exporter = std::make_shared<exports::Exporter>(
      scheduler, [d = db.get(), exports] { exports->exportChanges(*d); });
  db->setOnChange([exporter] { exporter->scheduleExport(); });

  std::atomic<bool> quitPending{false};
  auto quit = [&] {
    if (quitPending.exchange(true)) return;
    asio::post(background.context(), [&] {
      db->flush();
      ioc.stop();  // closes every connection, open streams included
    });
  };
  RouteDeps deps;
  deps.db = db.get();
  deps.quit = quit;
  auto ipsCache = std::make_shared<LanIpsCache>();
  deps.lanIps = [ipsCache] { return ipsCache->get(); };
  deps.lanIpsRecheck = [ipsCache] { return ipsCache->recheck(); };
  deps.hostName = platform::hostName();
  DeviceRegistry devices(dataDir + "/dispositivos.json", nowUnixMillis, platform::randomBytes);
  // Unreadable: no device is approved until the owner approves them again.
  if (Status s = devices.load(); !s.ok()) logError("dispositivos:", s);
  deps.devices = &devices;
  deps.ownerNotices = [&devices, d = db.get()] {
    std::vector<std::string> notices;
    for (const store::JournalDamage& damage : d->replayReport().files)
      notices.push_back(store::damageNotice(damage));
    for (std::string& notice : devices.notices()) notices.push_back(std::move(notice));
    return notices;
  };
  PublicCatalog catalog(nowUnixMillis);
  deps.catalog = &catalog;
  deps.backupNow = [&db](const std::string& reason, std::string& fileName) {
    return store::backupNow(*db, reason, fileName);
  };
  deps.inBackground = [&background](std::function<void()> work) {
    asio::post(background.context(), std::move(work));
  };
  const VendorCache vendors(dataDir, cdnBaseFromEnv());
  deps.vendors = &vendors;
  deps.port = port;
  const std::string zone = zoneRulesJson(shopZoneRules(nowUnixMillis() / 1000));
  std::string page;
  Status pageStatus = pageWithSettings(embeddedIndexPage(), photoBaseFromEnv(), zone, page);
  if (!pageStatus.ok()) {
    logLine(pageStatus.message());  // the page keeps the public photo service
    pageStatus = pageWithSettings(embeddedIndexPage(), "", zone, page);
  }
  if (pageStatus.ok()) deps.site = StaticSite(std::move(page));

  std::optional<asio::signal_set> signalsHolder(std::in_place, ioc, SIGINT, SIGTERM);
  signalsHolder->async_wait([&](beast::error_code ec, int) {
    if (!ec) quit();
  });

  logLine(std::string("Zelvano ") + build::version + " escuchando en :" + std::to_string(port) +
          " (datos: " + dataDir + ")");
  // After that line, so the log of a start always opens with it.
  vendors.startPrefetch();  // on a thread of its own; requests never wait for it
  Services services{deps, connections, background.context().get_executor()};
  asio::co_spawn(ioc, acceptLoop(acceptor, services), asio::detached);
  asio::co_spawn(ioc, cutLateConnections(connections), asio::detached);
  // The public catalog is built once now, on an io thread while the other
  // one answers: a customer's phone may ask for it as soon as the server
  // answers, and a build on a background thread, starved beside the start's
  // own work, would keep that request waiting on the catalog's lock.
  asio::post(ioc, [&catalog, d = db.get()] { catalog.prepare(*d); });
  exporter->exportSoon();
  std::thread second([&ioc] { ioc.run(); });
  ioc.run();
  second.join();
  // Anything still queued is written now, and from now on by the thread that
  // submits it: work under way in the background (a removal) waits for its
  // flush, which the stopped io threads would never run.
  db->setFlushRunner(nullptr);
  background.stop();  // pending timers are dropped; the save below covers them
  // The handlers the stopped io_context still holds (connections and streams
  // suspended mid-way) are destroyed now, while the registry, the catalog and
  // the routes they refer to are still there, not after them.
  signalsHolder.reset();
  acceptorHolder.reset();
  iocHolder.reset();
  db->flush();
  return Status::Ok();
}

}  // namespace httpserver
