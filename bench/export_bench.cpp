// One full spreadsheet export of a year of shop history, as the export timer
// runs it:
//   export_bench HISTORY_DIR [runs=5]
// HISTORY_DIR holds a datos.json made by bench/history/generate.mjs. The files
// go to a temporary folder next to it, so the disk is the one the history
// lives on. Memory: the heap the export itself takes at its peak (counted by
// the operator new below) and the resident size from /proc (Linux only).
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <thread>

#include "bench/stats.h"
#include "export/export_all.h"
#include "store/db.h"
#include "store/doc_map.h"
#include <boost/json/value.hpp>

namespace fs = std::filesystem;

namespace {
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);  // holds the size
}  // namespace

void* operator new(std::size_t n) {
  void* p = std::malloc(n + kHeader);
  if (!p) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  std::size_t live = liveBytes += n;
  std::size_t peak = peakBytes.load();
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
  }
  return static_cast<char*>(p) + kHeader;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  char* base = static_cast<char*>(p) - kHeader;
  liveBytes -= *reinterpret_cast<std::size_t*>(base);
  std::free(base);
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Resident memory figures of this process in MiB ("VmRSS", "VmHWM").
double statusMiB(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) / 1024;
  return 0;
}

double millis(BenchClock::duration d) { return micros(d) / 1000; }
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: export_bench CARPETA_HISTORIA [veces]\n");
    return 2;
  }
  fs::path history = argv[1];
  int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  fs::path work = history.parent_path() / "export-bench-work";
  fs::remove_all(work);
  fs::create_directories(work / "diario");

  store::DB db(work.string(), nullptr);
  if (Status s = db.loadSnapshot(readAll(history / "datos.json")); !s.ok()) {
    std::fprintf(stderr, "no se pudo leer la historia: %s\n", s.text().c_str());
    return 1;
  }
  std::printf("store: %zu documents, %zu sales; resident %.0f MiB\n", db.docs().size(),
              exports::children(db.view(), "sales").size(), statusMiB("VmRSS"));

  // The heap one call takes at its peak, above what was live before it.
  // Wall and processor time, and the heap one call takes at its peak above
  // what was live before it.
  struct Figures {
    std::vector<double> wall, cpu;
    double peak = 0;
  };
  auto measured = [](const std::function<void()>& f, Figures& into) {
    std::size_t before = liveBytes;
    peakBytes = before;
    auto t0 = BenchClock::now();
    double c0 = threadCpuMillis();
    f();
    into.cpu.push_back(threadCpuMillis() - c0);
    into.wall.push_back(millis(BenchClock::now() - t0));
    into.peak = std::max(into.peak, (peakBytes - before) / 1048576.0);
  };
  Figures whole, build, oneMonth;
  double residentBefore = statusMiB("VmRSS");
  std::size_t bytes = 0;
  for (int i = 0; i < runs; ++i) {
    // The export at start: every file.
    measured([&] { exports::exportAll(db); }, whole);
    bytes = 0;
    measured([&] {
      exports::buildExport(db.view(), [&bytes](const std::string&, const exports::CsvFile& f) { bytes += f.bytes().size(); });
    }, build);
  }
  std::printf("files: %.1f MB in all\n", bytes / 1e6);
  // A sale changed in one month: that month's file and the summary.
  exports::ExportState state;
  state.exportChanges(db);
  for (int i = 0; i < runs; ++i) {
    std::vector<exports::Entry> sales = exports::children(db.view(), "sales");
    boost::json::value change = boost::json::object{{"note", "cambio " + std::to_string(i)}};
    db.apply("update", sales[sales.size() / 2].doc->path, &change);
    measured([&] { state.exportChanges(db); }, oneMonth);
  }
  report("whole export (every file, written)", summarize(whole.wall), "ms");
  report("  its processor time", summarize(whole.cpu), "ms");
  report("  building every file, without the disk", summarize(build.wall), "ms");
  report("export after one sale changed (its month + summary)", summarize(oneMonth.wall), "ms");
  report("  its processor time", summarize(oneMonth.cpu), "ms");
  std::printf("whole export's own heap at its peak: %.1f MiB; one month's: %.1f MiB\n", whole.peak, oneMonth.peak);
  std::printf("resident %.0f MiB before, %.0f MiB after\n", residentBefore, statusMiB("VmRSS"));

  // How long an operation waits for the store lock while exports run beside
  // it. Only the slow calls are kept, so the probe itself never stops to grow
  // a buffer; the rest count as 0.
  std::atomic<bool> stop{false};
  std::vector<double> waits;
  waits.reserve(1 << 20);
  std::size_t calls = 0;
  std::thread probe([&] {
    while (!stop) {
      auto t0 = BenchClock::now();
      db.get("products/none");
      double us = micros(BenchClock::now() - t0);
      ++calls;
      if (us >= 1 && waits.size() < waits.capacity()) waits.push_back(us);
    }
  });
  for (int i = 0; i < runs; ++i) exports::exportAll(db);
  stop = true;
  probe.join();
  waits.resize(std::max(calls, waits.size()), 0.0);
  report("store lock wait beside whole exports", summarize(waits));

  std::vector<double> holds;
  for (int i = 0; i < 50; ++i) {
    auto t0 = BenchClock::now();
    auto view = db.view();
    holds.push_back(micros(BenchClock::now() - t0));
  }
  report("lock hold: taking the view of the map", summarize(holds));

  fs::remove_all(work);
  return 0;
}
