// Round trip of one "/api/op" set against the real server over loopback, on a
// kept-alive connection as a browser sends them:
//   op_roundtrip [HISTORY_DIR] [ops]
// With HISTORY_DIR, the server starts on a copy of its datos.json.
#include <signal.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <filesystem>

#include "bench/stats.h"
#include "platform/platform.h"
#include "tests/support/server_process.h"

namespace fs = std::filesystem;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

namespace {
Summary measure(const fs::path& dir, int ops) {
  ServerProcess server(dir.string());  // answers once the history is loaded
  boost::asio::io_context ioc;
  beast::tcp_stream stream(ioc);
  stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server.port())));
  beast::flat_buffer buf;
  std::vector<double> t;
  for (int i = 0; i < ops + 50; ++i) {
    http::request<http::string_body> req{http::verb::post, "/api/op", 11};
    req.set(http::field::host, "127.0.0.1");
    req.set(http::field::content_type, "application/json");
    req.body() = R"({"op":"set","path":"sales/V-rt-)" + std::to_string(i) +
                 R"(","data":{"at":"2025-03-05T17:07:09.123Z","items":[{"name":"Yerba","qty":1,"price":2500}],"total":2500,"method":"efectivo"}})";
    req.prepare_payload();
    auto start = BenchClock::now();
    http::write(stream, req);
    http::response<http::string_body> res;
    http::read(stream, buf, res);
    if (i >= 50) t.push_back(micros(BenchClock::now() - start));  // the first ones warm up
  }
  server.signal(SIGTERM);
  server.wait();
  return summarize(t);
}
}  // namespace

// The physical limit: one journal-sized append and flush, on the same disk.
Summary rawAppendSync(const fs::path& dir, int n) {
  platform::AppendFile f;
  f.open((dir / "raw.jsonl").string());
  std::string line(230, 'x');
  line.back() = '\n';
  std::vector<double> t;
  for (int i = 0; i < n; ++i) {
    auto start = BenchClock::now();
    f.append(line);
    f.sync();
    t.push_back(micros(BenchClock::now() - start));
  }
  fs::remove(dir / "raw.jsonl");
  return summarize(t);
}

void compare(const std::string& label, const fs::path& dir, int ops) {
  Summary raw = rawAppendSync(dir, ops);
  Summary rt = measure(dir, ops);
  report("raw append + fsync, " + label, raw);
  report("/api/op round trip, " + label, rt);
  std::printf("%-58s median %.2fx   p99 %.2fx\n", ("round trip / raw, " + label).c_str(), rt.median / raw.median,
              rt.p99 / raw.p99);
}

int main(int argc, char** argv) {
  fs::path history = argc > 1 ? fs::path(argv[1]) : fs::path();
  int ops = argc > 2 ? std::atoi(argv[2]) : 2000;
  fs::path work = fs::temp_directory_path() / ("op-roundtrip-" + std::to_string(getpid()));
  fs::create_directories(work / "empty");
  compare("empty store", work / "empty", ops);
  if (!history.empty()) {
    fs::create_directories(work / "year");
    fs::copy_file(history / "datos.json", work / "year" / "datos.json");
    compare("a year of history", work / "year", ops);
  }
  fs::remove_all(work);
  return 0;
}
