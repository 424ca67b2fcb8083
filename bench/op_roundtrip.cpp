// Round trip of one "/api/op" set against the real server over loopback, on a
// kept-alive connection as a browser sends them:
//   op_roundtrip [HISTORY_DIR] [ops]
// With HISTORY_DIR, the server starts on a copy of its datos.json.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <filesystem>
#include <thread>

#include "bench/stats.h"
#include "platform/platform.h"

namespace fs = std::filesystem;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

namespace {
int startServer(const fs::path& dir, int port) {
  pid_t pid = fork();
  if (pid == 0) {
    std::string p = std::to_string(port), d = dir.string();
    execl(TINDARO_EXE, TINDARO_EXE, "--serve", "--port", p.c_str(), "--data", d.c_str(), nullptr);
    _exit(127);
  }
  return pid;
}

Summary measure(const fs::path& dir, int port, int ops) {
  int pid = startServer(dir, port);
  boost::asio::io_context ioc;
  beast::tcp_stream stream(ioc);
  for (int i = 0; i < 600; ++i) {  // up to a minute for a big history to load
    beast::error_code ec;
    stream.socket().close(ec);
    stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)), ec);
    if (!ec) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  beast::flat_buffer buf;
  std::vector<double> t;
  for (int i = 0; i < ops + 50; ++i) {
    http::request<http::string_body> req{http::verb::post, "/api/op", 11};
    req.set(http::field::host, "127.0.0.1");
    req.body() = R"({"op":"set","path":"sales/V-rt-)" + std::to_string(i) +
                 R"(","data":{"at":"2025-03-05T17:07:09.123Z","items":[{"name":"Yerba","qty":1,"price":2500}],"total":2500,"method":"efectivo"}})";
    req.prepare_payload();
    auto start = BenchClock::now();
    http::write(stream, req);
    http::response<http::string_body> res;
    http::read(stream, buf, res);
    if (i >= 50) t.push_back(micros(BenchClock::now() - start));  // the first ones warm up
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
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

void compare(const std::string& label, const fs::path& dir, int port, int ops) {
  Summary raw = rawAppendSync(dir, ops);
  Summary rt = measure(dir, port, ops);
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
  compare("empty store", work / "empty", 18787, ops);
  if (!history.empty()) {
    fs::create_directories(work / "year");
    fs::copy_file(history / "datos.json", work / "year" / "datos.json");
    compare("a year of history", work / "year", 18788, ops);
  }
  fs::remove_all(work);
  return 0;
}
