// The store's costs with an empty store and with a year of history loaded:
//   store_bench HISTORY_DIR [ops]
// HISTORY_DIR holds a datos.json made by bench/history/generate.mjs. Works in a
// temporary copy next to it, so the disk is the same one the history lives on.
#include <filesystem>
#include <thread>

#include "bench/stats.h"
#include "common/time_text.h"
#include "platform/platform.h"
#include "store/canonical_json.h"
#include "store/doc_map.h"
#include "store/json_read.h"
#include "store/op_ids.h"
#include "store/open_db.h"

#include <malloc.h>

namespace fs = std::filesystem;
namespace json = boost::json;

namespace {
std::string readAll(const fs::path& p) {
  std::string out;
  if (FILE* f = std::fopen(p.c_str(), "rb")) {
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

// i fills both seq and the path, so opLine(7) has seq 7 and path sales/V-bench-7, and no two lines
// of a run name the same document.
std::string opLine(int i) {
  return "{\"seq\":" + std::to_string(i) +
         ",\"t\":\"2025-03-05T14:07:09-03:00\",\"op\":\"set\",\"path\":\"sales/V-bench-" + std::to_string(i) +
         "\",\"data\":{\"at\":\"2025-03-05T17:07:09.123Z\",\"items\":[{\"name\":\"Yerba\",\"qty\":1,\"price\":"
         "2500}],\"total\":2500,\"method\":\"efectivo\"}}\n";
}

// The floor for applyLoop's numbers: one append and one sync per line in the store's own folder,
// with no store in between. Building the line falls within the timed span.
Summary rawAppendSync(const fs::path& dir, int n) {
  platform::AppendFile f;
  f.open((dir / "raw.jsonl").string());
  std::vector<double> t;
  for (int i = 0; i < n; ++i) {
    auto start = BenchClock::now();
    f.append(opLine(i));
    f.sync();
    t.push_back(micros(BenchClock::now() - start));
  }
  return summarize(t);
}

// Each i makes a new path, so the calls add documents instead of replacing one. The data is parsed
// once, before any timing starts.
Summary applyLoop(store::DB& db, int n, const char* prefix) {
  std::vector<double> t;
  json::value data;
  store::parseJson(R"({"at":"2025-03-05T17:07:09.123Z","items":[{"name":"Yerba","qty":1,"price":2500}],"total":2500})", data);
  for (int i = 0; i < n; ++i) {
    auto start = BenchClock::now();
    db.apply("set", std::string(prefix) + std::to_string(i), &data);
    t.push_back(micros(BenchClock::now() - start));
  }
  return summarize(t);
}

// A failed open is printed and ends this run only; main goes on to the next one.
void run(const std::string& label, const fs::path& dir, int ops) {
  std::printf("\n== %s ==\n", label.c_str());
  // Taken before opening, because start-up also writes a fresh snapshot. Without a file the size
  // is 0 and the speed prints as 0 MB/s.
  std::uintmax_t snapshotBytes = fs::exists(dir / "datos.json") ? fs::file_size(dir / "datos.json") : 0;
  auto start = BenchClock::now();
  std::unique_ptr<store::DB> db;
  Status s = store::openDB(dir.string(), nullptr, db);
  if (!s.ok()) {
    std::printf("openDB: %s\n", s.message().c_str());
    return;
  }
  double openSecs = micros(BenchClock::now() - start) / 1e6;
  std::printf("start-up (snapshot load, daily backup, fresh snapshot): %.2f s for %.1f MB (%.0f MB/s)\n",
              openSecs, snapshotBytes / 1e6, snapshotBytes / 1e6 / openSecs);
  std::printf("documents: %zu\n", db->docs().size());

  report("raw append + fsync of one journal line", rawAppendSync(dir, ops));
  report("store apply (journal + fsync + map + broadcast)", applyLoop(*db, ops, "sales/V-a-"));

  // Lock holds: the view taken by a snapshot save or a new reader is one pointer
  // copy per chunk; measure the apply latency seen while those run beside it.
  std::vector<double> saveTotal, subTotal, during;
  std::atomic<bool> stop{false};
  // Until the join below only this thread touches during, so it needs no lock; stop is atomic
  // because both threads use it.
  std::thread writer([&] {
    json::value data(1.0);
    for (int i = 0; !stop; ++i) {
      auto t0 = BenchClock::now();
      db->apply("set", "bench/c" + std::to_string(i), &data);
      during.push_back(micros(BenchClock::now() - t0));
    }
  });
  for (int i = 0; i < 10; ++i) {
    // Called outside the timed spans, as unsubscribe is, so saveTotal holds flush alone and
    // subTotal holds subscribe alone.
    db->markDirty();
    auto t0 = BenchClock::now();
    db->flush();
    saveTotal.push_back(micros(BenchClock::now() - t0) / 1000);
    auto t1 = BenchClock::now();
    auto sub = db->subscribe();
    subTotal.push_back(micros(BenchClock::now() - t1) / 1000);
    db->unsubscribe(sub.queue);
  }
  stop = true;
  // stop must be set first or the join would wait forever, and during may be read only once the
  // writer has ended.
  writer.join();
  report("snapshot save, whole (unlocked encode + write)", summarize(saveTotal), "ms");
  report("new reader, whole (unlocked encode)", summarize(subTotal), "ms");
  report("apply while saves and new readers run beside it", summarize(during));

  std::vector<double> viewTimes;
  // Fifty samples put p99 at index 50 * 99 / 100 = 49, the last one, so it equals max; the ten
  // saves above do the same at index 9.
  for (int i = 0; i < 50; ++i) {
    auto t0 = BenchClock::now();
    auto view = db->view();
    viewTimes.push_back(micros(BenchClock::now() - t0));
  }
  report("lock hold: taking the view (save / new reader)", summarize(viewTimes));
}
}  // namespace

// The heap the remembered operation ids take: a busy kiosk's year is about
// 100,000 sales, each sent with an id, and as many change-log entries; ids
// are kept for eight days. Also at the bound, with the longest ids.
void opIdMemory() {
  std::printf("\n== remembered operation ids: heap ==\n");
  // Multiplied before the integer division: 200,000 * 8 / 365 = 4,383 ids.
  const std::size_t busyWeek = (100000 + 100000) * 8 / 365;
  for (auto [count, length] : {std::pair<std::size_t, std::size_t>{busyWeek, 22}, {busyWeek, 32},
                               {store::kMaxOpIds, 22}, {store::kMaxOpIds, 64}}) {
    const std::size_t before = mallinfo2().uordblks;
    {
      // Scoped so that the ids are freed before the next case takes its starting heap figure.
      store::OpIds ids;
      // Spreads the times so that the last one, (count - 1) * step, stays below kOpIdKeepMillis
      // and all ids fall within one keeping period.
      const std::int64_t step = store::kOpIdKeepMillis / static_cast<std::int64_t>(count);
      for (std::size_t i = 0; i < count; ++i) {
        std::string id = std::to_string(i);
        // Pads on the left: 42 at length 22 becomes twenty k's and then 42. The length must not be
        // below the digit count, or the subtraction wraps.
        id.insert(0, length - id.size(), 'k');
        ids.remember(id, static_cast<std::int64_t>(i) * step);
      }
      // Read while ids is still alive. The average divides by ids.size(), the number kept, not by
      // the number sent.
      const double bytes = static_cast<double>(mallinfo2().uordblks - before);
      std::printf("%zu ids of %zu characters: %.2f MB, %.0f bytes each\n", ids.size(), length, bytes / 1e6,
                  bytes / static_cast<double>(ids.size()));
    }
  }
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: store_bench CARPETA_HISTORIA [ops]\n");
    return 2;
  }
  opIdMemory();
  fs::path history = argv[1];
  int ops = argc > 2 ? std::atoi(argv[2]) : 2000;
  fs::path work = history.parent_path() / "store-bench-work";
  // Leftovers of an earlier run would be loaded as data, and copy_file fails when its target
  // exists.
  fs::remove_all(work);

  fs::create_directories(work / "empty");
  run("empty store", work / "empty", ops);

  fs::create_directories(work / "year");
  // run writes into its folder, so it gets a copy and the history stays unchanged.
  fs::copy_file(history / "datos.json", work / "year" / "datos.json");
  run("a year of history", work / "year", ops);

  // Replay speed: the same history as journal lines and no snapshot.
  fs::create_directories(work / "replay" / "diario");
  {
    json::value snap;
    store::parseJson(readAll(history / "datos.json"), snap);
    std::string lines;
    int seq = 0;
    for (const auto& kv : snap.at("docs").as_object()) {
      json::object line;
      line["seq"] = ++seq;
      line["t"] = "2025-03-05T14:07:09-03:00";
      line["op"] = "set";
      line["path"] = kv.key();
      line["data"] = kv.value();
      lines += store::toJson(line) + "\n";
    }
    FILE* f = std::fopen((work / "replay" / "diario" / "2025-03-05.jsonl").c_str(), "wb");
    std::fwrite(lines.data(), 1, lines.size(), f);
    // Closing flushes the buffer, so the store opened next can read the last lines too.
    std::fclose(f);
    auto start = BenchClock::now();
    std::unique_ptr<store::DB> db;
    store::openDB((work / "replay").string(), nullptr, db);
    double secs = micros(BenchClock::now() - start) / 1e6;
    std::printf("\njournal replay at start: %zu lines, %.1f MB in %.2f s (%.0f MB/s)\n", db->docs().size(),
                lines.size() / 1e6, secs, lines.size() / 1e6 / secs);
  }
  // db went out of scope with the block above, so the store is destroyed before its folder is
  // removed.
  fs::remove_all(work);
  return 0;
}
