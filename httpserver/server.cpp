#include "httpserver/server.h"

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <filesystem>
#include <memory>
#include <thread>

#include "common/build_info.h"
#include "common/log.h"
#include "common/time_text.h"
#include "export/export_all.h"
#include "export/exporter.h"
#include "httpserver/event_stream.h"
#include "httpserver/lan_ips.h"
#include "httpserver/page_settings.h"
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

http::response<http::string_body> toBeast(Response&& r, unsigned version, bool keepAlive) {
  http::response<http::string_body> res{static_cast<http::status>(r.status), version};
  for (auto& [name, value] : r.headers) res.insert(name, value);
  res.body() = std::move(r.body);
  res.keep_alive(keepAlive);
  res.prepare_payload();
  return res;
}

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

awaitable<void> session(beast::tcp_stream stream, const RouteDeps& deps) {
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
    stream.expires_after(kHeaderTimeout);
    auto [hec, hn] = co_await http::async_read_header(stream, buffer, parser, tuple);
    // A declared length over the limit is refused as soon as the header is read.
    bool tooLarge = hec == http::error::body_limit;
    if (hec && !tooLarge) break;
    stream.expires_never();
    if (!tooLarge && !parser.is_done()) {
      auto [bec, bn] = co_await http::async_read(stream, buffer, parser, tuple);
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
    req.host = header(http::field::host);
    req.range = header(http::field::range);
    req.ifRange = header(http::field::if_range);
    req.ifModifiedSince = header(http::field::if_modified_since);
    req.origin = header(http::field::origin);
    req.contentType = header(http::field::content_type);
    req.cookie = header(http::field::cookie);
    if (!tooLarge) req.body = std::move(msg.body());
    Response res = handleRequest(deps, req);
    if (res.eventStream) {
      co_await runEventStream(stream, *deps.db, std::move(res.streamTicket));
      co_return;
    }
    // After an unread body the connection cannot be reused.
    bool keepAlive = msg.keep_alive() && !tooLarge;
    bool head = msg.method() == http::verb::head;
    auto afterSend = std::move(res.afterSend);
    auto out = toBeast(std::move(res), msg.version(), keepAlive);
    if (head) {
      http::response_serializer<http::string_body> sr{out};
      auto [wec, wn] = co_await http::async_write_header(stream, sr, tuple);
      if (wec) break;
    } else {
      auto [wec, wn] = co_await http::async_write(stream, out, tuple);
      if (wec) break;
    }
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

awaitable<void> acceptLoop(tcp::acceptor& acceptor, const RouteDeps& deps) {
  for (;;) {
    auto [ec, socket] = co_await acceptor.async_accept(tuple);
    if (ec) {
      if (!acceptor.is_open()) co_return;
      continue;  // e.g. too many open files: keep serving the others
    }
    auto strand = asio::make_strand(acceptor.get_executor());
    asio::co_spawn(strand, session(beast::tcp_stream(std::move(socket)), deps),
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
}  // namespace

Status runServer(const std::string& dataDir, int port) {
  std::error_code fsErr;
  std::filesystem::create_directories(platform::fsPath(dataDir), fsErr);
  if (fsErr) return Status::Error(fsErr.message());

  // Declared first so it outlives the handlers that the io_context still
  // holds when it is destroyed.
  std::unique_ptr<store::DB> db;
  const unsigned threads = std::max(4u, std::thread::hardware_concurrency());
  asio::io_context ioc(static_cast<int>(threads));
  tcp::acceptor acceptor(ioc);
  if (Status s = listenOn(acceptor, port); !s.ok()) return s;

  // Timers and slow disk work (snapshot saves, exports) run here, never on
  // the threads that answer requests.
  asio::thread_pool background(2);
  store::DB::Scheduler scheduler = [&background](std::chrono::milliseconds delay,
                                                 std::function<void()> task) {
    auto timer = std::make_shared<asio::steady_timer>(background, delay);
    timer->async_wait([timer, task = std::move(task)](beast::error_code) { task(); });
  };
  if (Status s = store::openDB(dataDir, scheduler, db); !s.ok()) return s;
  // The spreadsheet folder is current before the first request; afterwards it
  // follows the changes a few seconds behind.
  auto exporter = std::make_shared<exports::Exporter>(
      scheduler, [d = db.get()] { exports::exportAll(*d); });
  exporter->exportNow();
  db->setOnChange([exporter] { exporter->scheduleExport(); });

  std::atomic<bool> quitPending{false};
  auto quit = [&] {
    if (quitPending.exchange(true)) return;
    asio::post(background, [&] {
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
  PublicCatalog catalog(nowUnixMillis);
  deps.catalog = &catalog;
  deps.backupNow = [&db](const std::string& reason, std::string& fileName) {
    return store::backupNow(*db, reason, fileName);
  };
  const VendorCache vendors(dataDir, cdnBaseFromEnv());
  deps.vendors = &vendors;
  deps.port = port;
  std::string page;
  if (Status s = pageWithSettings(embeddedIndexPage(), photoBaseFromEnv(), page); s.ok())
    deps.site = StaticSite(std::move(page));
  else
    logLine(s.message());  // the page keeps the public photo service
  vendors.startPrefetch();  // on a thread of its own; requests never wait for it

  asio::signal_set signals(ioc, SIGINT, SIGTERM);
  signals.async_wait([&](beast::error_code ec, int) {
    if (!ec) quit();
  });

  logLine(std::string("Zelvano ") + build::version + " escuchando en :" + std::to_string(port) +
          " (datos: " + dataDir + ")");
  asio::co_spawn(ioc, acceptLoop(acceptor, deps), asio::detached);
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back([&ioc] { ioc.run(); });
  ioc.run();
  for (auto& t : pool) t.join();
  background.stop();  // pending timers are dropped; the flush below covers them
  background.join();
  db->flush();
  return Status::Ok();
}

}  // namespace httpserver
