// The server's speed as a shop sees it, against the real executable (or
// several, to compare builds in one run, taking turns):
//   server_bench HISTORY_DIR [--exe PATH[@batch|@ids]]... [--seconds N] [--only empty,year,start,purge]
// For each executable: the raw append + fdatasync of one journal line on the
// same disk (with one client, taking turns with the operations one by one);
// "/api/op" at 1, 8 and 32 clients (ops/s, median and p99) with an
// empty store and with the year of HISTORY_DIR loaded while saves (a backup
// request every few seconds) and exports happen and a change stream reads;
// start-up time, MB/s and peak memory with the year. Ratios are to the raw
// figures of the same run. HISTORY_DIR holds a datos.json made by
// bench/history/generate.mjs; it is first saved in the store's own form, as a
// server that ran once leaves it.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "bench/stats.h"
#include "common/time_text.h"
#include "platform/platform.h"
#include "store/db.h"
#include "store/journal.h"
#include "tests/support/child_process.h"
#include "tests/support/http_client.h"
#include "tests/support/server_process.h"

namespace fs = std::filesystem;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

namespace {
double millis(BenchClock::duration d) { return micros(d) / 1000; }

// A figure of /proc/PID/status in MiB ("VmHWM", "VmRSS").
double statusMiB(int pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) / 1024;
  return 0;
}

// A POST that may take minutes on a loaded machine (the test client gives up
// after 20 s of silence).
HttpReply longRequest(int port, const std::string& target, const std::string& body) {
  boost::asio::io_context ioc;
  beast::tcp_stream stream(ioc);
  stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
  http::request<http::string_body> req{http::verb::post, target, 11};
  req.set(http::field::host, "127.0.0.1");
  req.set(http::field::content_type, "application/json");
  req.body() = body;
  req.prepare_payload();
  http::write(stream, req);
  beast::flat_buffer buf;
  http::response<http::string_body> res;
  http::read(stream, buf, res);
  HttpReply reply;
  reply.status = res.result_int();
  reply.body = res.body();
  return reply;
}

// What a server is sent as its sale, by its port: "" the sale alone; "batch"
// the sale and its product's new stock written back, as a device that read
// the stock does; "ids" the sale with its operation id and the stock taken
// down by one on the server. An executable named PATH@batch or PATH@ids gets it.
std::map<int, std::string> gSaleKind;

// User and system time of a process so far, from /proc/PID/stat.
double cpuSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream rest(text.substr(text.rfind(')') + 2));  // the name may hold spaces
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

class Server {
 public:
  Server(std::string exe, const fs::path& dir) {
    port_ = freePort();
    std::string kind;
    if (std::size_t at = exe.rfind('@'); at != std::string::npos && exe.find('/', at) == std::string::npos) {
      kind = exe.substr(at + 1);
      exe.resize(at);
    }
    started_ = BenchClock::now();
    pid_ = spawnChild({exe, "--serve", "--port", std::to_string(port_), "--data", dir.string()},
                      environmentWith({"TINDARO_CDN=http://127.0.0.1:1", "TINDARO_PHOTOS=http://127.0.0.1:1"}),
                      ChildOptions{false, true});
    while (httpRequest(port_, "GET", "/api/whoami").status != 200) {
      if (waitProcess(pid_, 0) >= 0 || BenchClock::now() - started_ > std::chrono::seconds(180))
        throw std::runtime_error("the server did not start");
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    startSeconds_ = micros(BenchClock::now() - started_) / 1e6;
    peakAtAnswer_ = statusMiB(pid_, "VmHWM");
    gSaleKind[port_] = kind;
    if (!kind.empty())
      for (int p = 0; p < 64; ++p)
        httpRequest(port_, "POST", "/api/op",
                    R"({"op":"set","path":"products/bench-p)" + std::to_string(p) +
                        R"(","data":{"name":"Yerba","price":2500,"stock":1000000}})");
  }
  ~Server() {
    httpRequest(port_, "POST", "/api/quit", "{}", "127.0.0.1", {{"Content-Type", "application/json"}});
    if (waitProcess(pid_, 60) < 0) killProcess(pid_);
  }
  int port() const { return port_; }
  int pid() const { return pid_; }
  double startSeconds() const { return startSeconds_; }
  double peakAtAnswer() const { return peakAtAnswer_; }

 private:
  int pid_ = -1, port_ = 0;
  BenchClock::time_point started_;
  double startSeconds_ = 0, peakAtAnswer_ = 0;
};

// Operations timed over some seconds, possibly in several slices.
struct Load {
  std::vector<double> latencies;  // microseconds
  double seconds = 0;
  double serverCpu = 0;  // the server's processor seconds meanwhile (0: not taken)
  void add(const Load& other) {
    latencies.insert(latencies.end(), other.latencies.begin(), other.latencies.end());
    seconds += other.seconds;
    serverCpu += other.serverCpu;
  }
  double opsPerSecond() const { return seconds > 0 ? static_cast<double>(latencies.size()) / seconds : 0; }
  Summary latency() const { return summarize(latencies); }
};

std::string saleBody(int client, int i, int port = 0) {
  std::string sale = R"({"op":"set","path":"sales/V-bench-)" + std::to_string(client) + "-" + std::to_string(i) +
                     R"(","data":{"at":"2025-03-05T17:07:09.123Z","items":[{"name":"Yerba","qty":1,"price":2500}],"total":2500,"method":"efectivo"}})";
  auto kind = gSaleKind.find(port);
  if (kind == gSaleKind.end() || kind->second.empty()) return sale;
  const std::string product = R"("path":"products/bench-p)" + std::to_string(client % 64) + "\"";
  if (kind->second == "batch")
    return R"({"op":"batch","ops":[)" + sale + R"(,{"op":"update",)" + product + R"(,"data":{"stock":)" +
           std::to_string(1000000 - i) + "}}]}";
  // Each id once in the whole run: the loads restart their counts.
  static std::atomic<long> serial{0};
  return R"({"op":"batch","id":"bench-)" + std::to_string(client) + "-" + std::to_string(i) + "-" +
         std::to_string(serial++) + R"(","ops":[)" + sale + R"(,{"op":"add",)" + product + R"(,"data":{"stock":-1}}]})";
}

// An update of a sale that was never made: checked and refused before the journal.
std::string missingSaleUpdate(int i) {
  return R"({"op":"update","path":"sales/V-missing-)" + std::to_string(i) + R"(","data":{"total":2500}})";
}

// The raw figure's line: as long as the journal line of a bench sale.
std::string rawLine() {
  return store::journalLine(1000, "2026-03-05T17:07:09.123-03:00", "set", "sales/V-bench-0-1000",
                            R"({"at":"2025-03-05T17:07:09.123Z","items":[{"name":"Yerba","qty":1,"price":2500}],"total":2500,"method":"efectivo"})");
}

// One append of `line` and its flush, timed.
double rawOnce(platform::AppendFile& f, const std::string& line) {
  auto start = BenchClock::now();
  f.append(line);
  f.sync();
  return micros(BenchClock::now() - start);
}

// The raw flush from each processor in turn, 1 ms apart. Where the disk's
// completions are signalled to one processor, a thread that waits for its
// flush on another one is woken later: on a virtual machine the difference
// can exceed the whole of a server's own work, and whichever processor a
// server's flushing thread sleeps on moves its one-client figure with it.
void printRawPerProcessor(const fs::path& dir) {
  cpu_set_t before;
  if (sched_getaffinity(0, sizeof before, &before) != 0) return;
  platform::AppendFile f;
  f.open((dir / "raw-cpu.jsonl").string());
  const std::string line = rawLine();
  // The processors take turns flush by flush, so all see the disk of the same moments.
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &before)) cpus.push_back(cpu);
  std::vector<std::vector<double>> times(cpus.size());
  for (int i = 0; i < 300; ++i)
    for (std::size_t k = 0; k < cpus.size(); ++k) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpus[k], &one);
      if (sched_setaffinity(0, sizeof one, &one) != 0) continue;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      times[k].push_back(rawOnce(f, line));
    }
  std::printf("  raw flush from each processor, 1 ms apart:");
  for (std::size_t k = 0; k < cpus.size(); ++k) std::printf("  cpu%d median %.0f us", cpus[k], summarize(times[k]).median);
  std::printf("\n");
  sched_setaffinity(0, sizeof before, &before);
  f.close();
  fs::remove(dir / "raw-cpu.jsonl");
}

// `clients` connections, each sending one operation after another as a
// browser's write queue does, for `seconds` (after a short warm-up).
Load runClients(int port, int clients, double seconds, const std::function<void()>& onMeasuring = {}) {
  std::vector<std::vector<double>> times(static_cast<std::size_t>(clients));
  std::atomic<bool> measuring{false}, stop{false};
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      boost::asio::io_context ioc;
      beast::tcp_stream stream(ioc);
      stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
      stream.socket().set_option(tcp::no_delay(true));
      beast::flat_buffer buf;
      for (int i = 0; !stop; ++i) {
        http::request<http::string_body> req{http::verb::post, "/api/op", 11};
        req.set(http::field::host, "127.0.0.1");
        req.set(http::field::content_type, "application/json");
        req.body() = saleBody(c, i, port);
        req.prepare_payload();
        auto start = BenchClock::now();
        http::write(stream, req);
        http::response<http::string_body> res;
        http::read(stream, buf, res);
        if (res.result() != http::status::ok) {
          std::fprintf(stderr, "the server refused an operation: %d %s\n", res.result_int(), res.body().c_str());
          std::exit(1);
        }
        if (measuring) times[static_cast<std::size_t>(c)].push_back(micros(BenchClock::now() - start));
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  if (onMeasuring) onMeasuring();
  measuring = true;
  auto t0 = BenchClock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  measuring = false;
  double elapsed = micros(BenchClock::now() - t0) / 1e6;
  stop = true;
  for (auto& t : threads) t.join();
  Load load;
  for (auto& v : times) load.latencies.insert(load.latencies.end(), v.begin(), v.end());
  load.seconds = elapsed;
  return load;
}

// runClients, with the server's processor time over the same seconds (the
// warm-up's operations are left out of both).
Load runClientsOn(const Server& server, int clients, double seconds) {
  double cpu0 = 0;
  Load load = runClients(server.port(), clients, seconds, [&] { cpu0 = cpuSeconds(server.pid()); });
  load.serverCpu = cpuSeconds(server.pid()) - cpu0;
  return load;
}

// One journal-sized append and its flush, one after another: the disk's limit.
Load rawAppendSync(const fs::path& dir, double seconds) {
  platform::AppendFile f;
  f.open((dir / "raw.jsonl").string());
  const std::string line = rawLine();
  std::vector<double> t;
  auto t0 = BenchClock::now();
  while (micros(BenchClock::now() - t0) < seconds * 1e6) t.push_back(rawOnce(f, line));
  double elapsed = micros(BenchClock::now() - t0) / 1e6;
  fs::remove(dir / "raw.jsonl");
  return Load{std::move(t), elapsed};
}

void printLoad(const std::string& label, const Load& l, const Load& raw) {
  Summary lat = l.latency(), rawLat = raw.latency();
  std::printf("  %-24s %6.0f ops/s (%5.2fx raw %5.0f)  median %6.0f us (%5.2fx raw %5.0f)  p99 %6.0f us (raw %5.0f)",
              label.c_str(), l.opsPerSecond(), l.opsPerSecond() / raw.opsPerSecond(), raw.opsPerSecond(),
              lat.median, lat.median / rawLat.median, rawLat.median, lat.p99, rawLat.p99);
  // The server's processor time per operation: steadier than latency on a
  // shared machine, and what the clients compete with for the processors.
  if (l.serverCpu > 0 && !l.latencies.empty())
    std::printf("  cpu %4.0f us/op", l.serverCpu * 1e6 / static_cast<double>(l.latencies.size()));
  std::printf("\n");
}

// What one client's operation costs besides the journal's flush: the same
// request refused before the journal, and how far a sale's median lies above
// that plus the raw flush.
void printNoDisk(const Load& refused, const Load& sale, const Load& raw) {
  Summary r = refused.latency(), s = sale.latency(), w = raw.latency();
  std::printf("    refused, no disk                                        median %6.0f us (%5.2fx raw)        "
              "p99 %6.0f us;  sale - (refused + raw) %4.0f us\n",
              r.median, r.median / w.median, r.p99, s.median - (r.median + w.median));
}

// The load, with the raw figures taken right before and right after it.
void measureSlice(const fs::path& work, const std::function<Load()>& load, Load& raw, Load& measured) {
  raw.add(rawAppendSync(work, 1));
  measured.add(load());
  raw.add(rawAppendSync(work, 1));
}

// One client of each server and the raw append + flush, taking turns one
// operation at a time (in the reverse order every other turn), each after a
// pause of 1 ms so none starts while another's after-work (a server's
// threads going back to sleep, the disk's own) still runs: all of them see
// the disk and the machine of the same moments, where slices a second apart
// see their drift. The seconds are those of each one's operations alone.
// Each server also gets, in its own turns, an operation it refuses before
// the journal (an update of a sale that does not exist): the same request,
// read, checked and answered, without the disk.
void measureTurns(const std::vector<int>& ports, const fs::path& rawFile, double seconds,
                  std::vector<Load>& measured, std::vector<Load>& refused, Load& raw) {
  boost::asio::io_context ioc;
  std::vector<std::unique_ptr<beast::tcp_stream>> streams;
  for (int port : ports) {
    streams.push_back(std::make_unique<beast::tcp_stream>(ioc));
    streams.back()->connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    streams.back()->socket().set_option(tcp::no_delay(true));
  }
  platform::AppendFile rawOut;
  rawOut.open(rawFile.string());
  const std::string line = rawLine();
  beast::flat_buffer buf;
  auto opOnce = [&](std::size_t e, int i, bool refusedOne) {
    http::request<http::string_body> req{http::verb::post, "/api/op", 11};
    req.set(http::field::host, "127.0.0.1");
    req.set(http::field::content_type, "application/json");
    req.body() = refusedOne ? missingSaleUpdate(i) : saleBody(0, i, ports[e]);
    req.prepare_payload();
    auto start = BenchClock::now();
    http::write(*streams[e], req);
    http::response<http::string_body> res;
    http::read(*streams[e], buf, res);
    if ((res.result() == http::status::ok) == refusedOne) {
      std::fprintf(stderr, "unexpected answer to an operation: %d %s\n", res.result_int(), res.body().c_str());
      std::exit(1);
    }
    return micros(BenchClock::now() - start);
  };
  // Turns 0..s-1: the servers' sales; s..2s-1: their refused operations; the last: raw.
  const std::size_t servers = ports.size(), n = 2 * servers + 1;
  const auto t0 = BenchClock::now();
  for (int i = 0; micros(BenchClock::now() - t0) < seconds * 1e6; ++i) {
    const bool measuring = micros(BenchClock::now() - t0) > 300e3;  // after a warm-up
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t who = i % 2 ? n - 1 - k : k;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const double t = who == n - 1 ? rawOnce(rawOut, line) : opOnce(who % servers, i, who >= servers);
      if (!measuring) continue;
      Load& into = who == n - 1 ? raw : who < servers ? measured[who] : refused[who - servers];
      into.latencies.push_back(t);
      into.seconds += t / 1e6;
    }
  }
  rawOut.close();
  fs::remove(rawFile);
}

// A data folder holding the year as a server leaves it: the snapshot in the
// store's own form, this version's mark, and (unless `firstOfDay`) today's backup.
void prepareYear(const fs::path& canonical, const fs::path& dir, bool firstOfDay) {
  fs::remove_all(dir);
  fs::create_directories(dir / "backups");
  fs::copy_file(canonical, dir / "datos.json");
  std::ofstream(dir / "version.txt") << "2.0.0";
  if (!firstOfDay)
    fs::copy_file(canonical, dir / "backups" / ("datos-" + localDay(nowUnixMillis()) + ".json"));
  // On disk before any server starts: the copies' hundreds of MB left in the
  // page cache would otherwise be written back during the measurements, and
  // the journal's flushes would wait behind them.
  for (const auto& f : fs::recursive_directory_iterator(dir))
    if (f.is_regular_file())
      if (int fd = ::open(f.path().c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
      }
}

// The disk's speed drifts by the minute on a shared machine: each load is
// measured right after the raw figures it is compared with, and the builds
// take turns at each step.
void compare(const std::vector<std::string>& exes, const fs::path& canonical, const fs::path& work, double seconds,
             const std::string& only, const std::vector<int>& clientCounts) {
  auto wanted = [&only](const char* part) { return only.empty() || only.find(part) != std::string::npos; };
  fs::create_directories(work);
  std::vector<std::string> names;
  for (const auto& exe : exes) names.push_back(fs::path(exe).parent_path().parent_path().filename().string() + "/" +
                                               fs::path(exe).filename().string());
  std::printf("\n== /api/op: ops/s and latency against raw append + fdatasync of a journal line: one client takes "
              "turns with it op by op, more clients are measured between two seconds of it ==\n");
  if (wanted("empty")) {
    std::vector<std::unique_ptr<Server>> servers;
    for (std::size_t e = 0; e < exes.size(); ++e) {
      fs::path dir = work / ("empty" + std::to_string(e));
      fs::create_directories(dir);
      servers.push_back(std::make_unique<Server>(exes[e], dir));
    }
    for (int clients : clientCounts) {
      std::printf("empty store, %d client(s):\n", clients);
      std::vector<Load> raw(exes.size()), measured(exes.size());
      if (clients == 1) {
        // The raw file beside the servers' journal folders: the same disk and
        // file system, the same line, a file growing as a journal does.
        std::vector<int> ports;
        for (const auto& server : servers) ports.push_back(server->port());
        Load sharedRaw;
        std::vector<Load> refused(exes.size());
        measureTurns(ports, work / "empty0" / "raw.jsonl", seconds * 2, measured, refused, sharedRaw);
        for (std::size_t e = 0; e < exes.size(); ++e) {
          printLoad(names[e], measured[e], sharedRaw);
          printNoDisk(refused[e], measured[e], sharedRaw);
        }
        printRawPerProcessor(work / "empty0");
        continue;
      }
      // Four short turns each, in alternating order, each followed by a pause
      // that lets the export it set off (5 s after its first change) run, so
      // no build is measured while another one writes its files.
      constexpr int kRounds = 4;
      for (int round = 0; round < kRounds; ++round)
        for (std::size_t i = 0; i < exes.size(); ++i) {
          std::size_t e = round % 2 ? exes.size() - 1 - i : i;
          measureSlice(work, [&] { return runClientsOn(*servers[e], clients, seconds / kRounds); }, raw[e],
                       measured[e]);
          std::this_thread::sleep_for(std::chrono::milliseconds(5500));
        }
      for (std::size_t e = 0; e < exes.size(); ++e) printLoad(names[e], measured[e], raw[e]);
    }
  }
  if (wanted("year")) {
    std::vector<std::unique_ptr<Server>> servers;
    for (std::size_t e = 0; e < exes.size(); ++e) {
      fs::path dir = work / ("year" + std::to_string(e));
      prepareYear(canonical, dir, false);
      servers.push_back(std::make_unique<Server>(exes[e], dir));
    }
    double yearSeconds = std::max(seconds, 6.0);  // an export 5 s after the first change
    for (int clients : clientCounts) {
      std::printf("a year loaded, saves and exports running, a stream reading, %d client(s):\n", clients);
      std::vector<Load> raw(exes.size()), measured(exes.size());
      for (std::size_t e = 0; e < exes.size(); ++e) {
        Server& server = *servers[e];
        // A browser reading the change stream, and a backup request (a
        // snapshot save and a copy of it) every three seconds.
        std::atomic<bool> stop{false};
        std::thread reader([&] {
          EventStreamReader stream(server.port());
          while (!stop) stream.readEvents(SIZE_MAX, 300);
        });
        std::thread saver([&] {
          while (!stop) {
            for (int i = 0; i < 30 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!stop) httpRequest(server.port(), "POST", "/api/backup?motivo=bench", "");
          }
        });
        measureSlice(work, [&] { return runClientsOn(server, clients, yearSeconds); }, raw[e], measured[e]);
        stop = true;
        saver.join();
        reader.join();
        // The saves and the export this load set off, done before the next one.
        std::this_thread::sleep_for(std::chrono::seconds(8));
        for (const auto& f : fs::directory_iterator(work / ("year" + std::to_string(e)) / "backups"))
          if (f.path().filename().string().starts_with("antes-de-bench")) fs::remove(f.path());
      }
      for (std::size_t e = 0; e < exes.size(); ++e) printLoad(names[e], measured[e], raw[e]);
    }
  }

  const double snapshotMB = static_cast<double>(fs::file_size(canonical)) / 1e6;
  if (wanted("start")) std::printf("\n== start-up with the year (%.1f MB): median of 3 ==\n", snapshotMB);
  for (bool firstOfDay : {true, false}) {
    if (!wanted("start")) break;
    std::printf("%s:\n", firstOfDay ? "first start of the day (daily backup taken)" : "later start");
    for (std::size_t e = 0; e < exes.size(); ++e) {
      std::vector<double> secs, atAnswer, peak, steady;
      for (int round = 0; round < 3; ++round) {
        fs::path dir = work / "start";
        prepareYear(canonical, dir, firstOfDay);
        Server server(exes[e], dir);
        secs.push_back(server.startSeconds());
        atAnswer.push_back(server.peakAtAnswer());
        // Until the export at start has written the folder, and a little more.
        for (int i = 0; i < 600 && !fs::exists(dir / "Registros" / "resumen-diario.csv"); ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::seconds(2));
        peak.push_back(statusMiB(server.pid(), "VmHWM"));
        steady.push_back(statusMiB(server.pid(), "VmRSS"));
      }
      double s = summarize(secs).median, st = summarize(steady).median, pk = summarize(peak).median;
      std::printf("  %-34s %6.2f s to the first answer (%4.0f MB/s); peak %4.0f MiB at the answer, %4.0f MiB "
                  "after the first export; steady %4.0f MiB (peak %.2fx)\n",
                  names[e].c_str(), s, snapshotMB / s, summarize(atAnswer).median, pk, st, pk / st);
    }
  }
  if (wanted("purge")) {
    // The removal of the whole year (its backup first), as "Borrar datos"
    // asks it of the PC: the request's time and the server's processor time
    // for it (the steadier figure on a shared machine), and how long a sale
    // made meanwhile waits. The builds take turns each round.
    std::printf("\n== removal of the whole year: median of 3 ==\n");
    std::vector<std::vector<double>> request(exes.size()), cpu(exes.size()), peak(exes.size()),
        saleWorst(exes.size()), saleMedian(exes.size());
    for (int round = 0; round < 3; ++round) {
      for (std::size_t turn = 0; turn < exes.size(); ++turn) {
        // Each round in the other order, each build from a disk with nothing
        // left to write back (the copies just made, the last build's backup).
        const std::size_t e = round % 2 ? exes.size() - 1 - turn : turn;
        fs::path dir = work / "purge";
        prepareYear(canonical, dir, false);
        ::sync();
        Server server(exes[e], dir);
        std::this_thread::sleep_for(std::chrono::seconds(3));  // the export at start
        // A counter selling every 50 ms meanwhile.
        std::atomic<bool> removing{true};
        std::vector<double> sales;
        std::thread counter([&] {
          for (int i = 0; removing; ++i) {
            auto start = BenchClock::now();
            HttpReply sale = httpRequest(server.port(), "POST", "/api/op", saleBody(99, i), "127.0.0.1",
                                         {{"Content-Type", "application/json"}});
            if (sale.status != 200) {
              std::fprintf(stderr, "a sale during the removal failed: %d %s\n", sale.status, sale.body.c_str());
              std::exit(1);
            }
            sales.push_back(micros(BenchClock::now() - start) / 1e3);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
          }
        });
        double cpu0 = cpuSeconds(server.pid());
        auto t0 = BenchClock::now();
        HttpReply r = longRequest(server.port(), "/api/purge",
                                  R"({"from":"","to":"","label":"todo","stamp":{"userId":"owner","userName":"Marta"}})");
        request[e].push_back(micros(BenchClock::now() - t0) / 1e6);
        cpu[e].push_back(cpuSeconds(server.pid()) - cpu0);
        removing = false;
        counter.join();
        if (!sales.empty()) {
          saleWorst[e].push_back(*std::max_element(sales.begin(), sales.end()));
          saleMedian[e].push_back(summarize(sales).median);
        }
        if (r.status != 200) {
          std::fprintf(stderr, "the removal failed: %d %s\n", r.status, r.body.c_str());
          std::exit(1);
        }
        peak[e].push_back(statusMiB(server.pid(), "VmHWM"));
      }
    }
    for (std::size_t e = 0; e < exes.size(); ++e)
      std::printf("  %-34s %6.2f s for the request (%.2f s of processor); peak %4.0f MiB; a sale meanwhile "
                  "waits %.0f ms (median), %.0f ms at worst\n",
                  names[e].c_str(), summarize(request[e]).median, summarize(cpu[e]).median,
                  summarize(peak[e]).median, summarize(saleMedian[e]).median, summarize(saleWorst[e]).median);
  }
  fs::remove_all(work);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: server_bench CARPETA_HISTORIA [--exe PROGRAMA]... [--seconds N] [--only empty,year,start,purge] "
                         "[--clients 1,8,32]\n");
    return 2;
  }
  fs::path history = argv[1];
  std::vector<std::string> exes;
  std::string only;  // "empty", "year", "start", "purge" or several of them
  double seconds = 3;
  std::vector<int> clientCounts{1, 8, 32};
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--exe") {
      // PATH@batch or PATH@ids: the kind of sale it is sent (saleBody).
      std::string exe = argv[i + 1], kind;
      if (std::size_t at = exe.rfind('@'); at != std::string::npos && exe.find('/', at) == std::string::npos) {
        kind = exe.substr(at);
        exe.resize(at);
      }
      exes.push_back(fs::absolute(exe).string() + kind);
    }
    if (flag == "--seconds") seconds = std::atof(argv[i + 1]);
    if (flag == "--only") only = argv[i + 1];
    if (flag == "--clients") {
      clientCounts.clear();
      std::stringstream list(argv[i + 1]);
      for (std::string n; std::getline(list, n, ',');) clientCounts.push_back(std::atoi(n.c_str()));
    }
  }
  if (exes.empty()) exes.push_back(TINDARO_EXE);
  signal(SIGPIPE, SIG_IGN);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as it comes, also into a file

  fs::path work = history.parent_path() / "server-bench-work";
  fs::remove_all(work);
  fs::create_directories(work / "canonical");
  {
    // The year saved once by the store, as the server writes it.
    store::DB db((work / "canonical").string(), nullptr);
    std::ifstream in(history / "datos.json", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (Status s = db.loadSnapshot(bytes); !s.ok()) {
      std::fprintf(stderr, "no se pudo leer la historia: %s\n", s.message().c_str());
      return 1;
    }
    db.markDirty();
    db.flush();
  }
  fs::path canonical = work / "canonical" / "datos.json";
  std::printf("history: %.1f MB snapshot\n", static_cast<double>(fs::file_size(canonical)) / 1e6);
  compare(exes, canonical, work / "run", seconds, only, clientCounts);
  fs::remove_all(work);
  return 0;
}
