#include "httpserver/server.h"

#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <filesystem>
#include <memory>
#include <thread>
#include <unordered_set>

#include "common/build_info.h"
#include "common/log.h"
#include "common/time_text.h"
#include "common/zone_rules.h"
#include "export/export_all.h"
#include "export/exporter.h"
#include "httpserver/event_stream.h"
#include "httpserver/first_copy.h"
#include "httpserver/lan_ips.h"
#include "httpserver/page_settings.h"
#include "httpserver/reply_head.h"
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
constexpr auto kHeaderTimeout = std::chrono::seconds(10);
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

// Connections waiting for a request header, each with the moment it gives
// up. One timer walks them every second and shuts the late ones: cheaper
// than a timer armed and cancelled for every request.
class HeaderDeadlines {
 public:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    beast::tcp_stream* stream;
    Clock::time_point deadline = Clock::time_point::max();
  };

  // Registered for a connection's whole life, so the socket is open while
  // the entry exists.
  class Watch {
   public:
    Watch(HeaderDeadlines& all, beast::tcp_stream& stream) : all_(all), entry_{&stream} {
      std::lock_guard lock(all_.mu_);
      all_.entries_.insert(&entry_);
    }
    ~Watch() {
      std::lock_guard lock(all_.mu_);
      all_.entries_.erase(&entry_);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    void waitingForHeader() { set(Clock::now() + kHeaderTimeout); }
    void headerRead() { set(Clock::time_point::max()); }

   private:
    void set(Clock::time_point deadline) {
      std::lock_guard lock(all_.mu_);
      entry_.deadline = deadline;
    }
    HeaderDeadlines& all_;
    Entry entry_;
  };

  awaitable<void> run() {
    asio::steady_timer tick(co_await asio::this_coro::executor);
    for (;;) {
      tick.expires_after(std::chrono::seconds(1));
      auto [ec] = co_await tick.async_wait(tuple);
      if (ec) co_return;
      auto now = Clock::now();
      std::lock_guard lock(mu_);
      for (Entry* e : entries_) {
        if (e->deadline > now) continue;
        // A shutdown is a plain call on the socket, safe beside the read
        // that another thread may have under way on it: that read ends.
        beast::error_code ignored;
        e->stream->socket().shutdown(tcp::socket::shutdown_both, ignored);
        e->deadline = Clock::time_point::max();
      }
    }
  }

 private:
  std::mutex mu_;
  std::unordered_set<Entry*> entries_;
};

struct Services {
  const RouteDeps& deps;
  HeaderDeadlines& deadlines;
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
  HeaderDeadlines::Watch watch(services.deadlines, stream);
  // Requests are read and replies written on the socket itself: the stream's
  // own timeouts are not used (HeaderDeadlines keeps those), and its wrapping
  // of every read and write costs a sale's answer time.
  tcp::socket& socket = stream.socket();
  beast::flat_buffer buffer;
  std::string remote;
  {
    beast::error_code ec;
    auto ep = stream.socket().remote_endpoint(ec);
    if (!ec) remote = ep.address().to_string();
  }
  for (;;) {
    http::request_parser<http::string_body> parser;
    parser.body_limit(kMaxBodyBytes);
    watch.waitingForHeader();
    auto [hec, hn] = co_await http::async_read_header(socket, buffer, parser, tuple);
    watch.headerRead();
    // A declared length over the limit is refused as soon as the header is read.
    bool tooLarge = hec == http::error::body_limit;
    if (hec && !tooLarge) break;
    if (!tooLarge && !parser.is_done()) {
      // A small body comes in the header's packet: taken from the buffer now.
      // A read would hand the rest of the request, the sale with it, to
      // whichever thread takes the queue next.
      beast::error_code ec;
      parser.eager(true);
      buffer.consume(parser.put(buffer.data(), ec));
      if (ec == http::error::body_limit) tooLarge = true;
      else if (ec && ec != http::error::need_more) break;
    }
    if (!tooLarge && !parser.is_done()) {
      auto [bec, bn] = co_await http::async_read(socket, buffer, parser, tuple);
      if (bec == http::error::body_limit) {
        tooLarge = true;
      } else if (bec) {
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
        // Named, not a temporary inside the co_await: GCC 12 destroys such
        // temporaries twice.
        auto waiting = awaitReply(std::move(res.pending));
        res = co_await std::move(waiting);
      }
    }
    if (res.eventStream) {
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
    const std::array<asio::const_buffer, 2> reply{asio::buffer(head),
                                                  asio::buffer(isHead ? std::string_view() : res.body)};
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
      continue;  // e.g. too many open files: keep serving the others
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
  // Two threads answer requests. A journal flush runs on one of them, right
  // after the requests it read (so an operation is never handed to another
  // thread and back), while the other goes on serving.
  constexpr int kIoThreads = 2;
  asio::io_context ioc(kIoThreads);
  tcp::acceptor acceptor(ioc);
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

  asio::signal_set signals(ioc, SIGINT, SIGTERM);
  signals.async_wait([&](beast::error_code ec, int) {
    if (!ec) quit();
  });

  logLine(std::string("Zelvano ") + build::version + " escuchando en :" + std::to_string(port) +
          " (datos: " + dataDir + ")");
  // After that line, so the log of a start always opens with it.
  vendors.startPrefetch();  // on a thread of its own; requests never wait for it
  HeaderDeadlines deadlines;
  Services services{deps, deadlines, background.context().get_executor()};
  asio::co_spawn(ioc, acceptLoop(acceptor, services), asio::detached);
  asio::co_spawn(ioc, deadlines.run(), asio::detached);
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
  db->flush();
  return Status::Ok();
}

}  // namespace httpserver
