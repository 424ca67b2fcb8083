// The records filed by time: a build from a view gives the same filing as
// keys compared one by one, and a build that the store makes while
// operations go on files every one of them, as a build from the end state.
#include "store/time_index.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "../support/temp_dir.h"
#include "store/db.h"
#include "store/json_read.h"
#include "store/json_scan.h"

namespace {
namespace json = boost::json;

// Sales by "at", the change log by "at" or, without it, the open key.
std::vector<store::TimeFiling> filings() {
  auto byAt = [](std::string_view bytes) -> std::string_view {
    store::RawField f = store::topField(bytes, "at");
    return f.isString && !f.text.empty() ? f.text : store::kOpenKey;
  };
  return {{"sales", byAt}, {"audit", byAt}};
}

// Each filed collection as "key path" lines, in the index's order.
std::vector<std::string> listed(const store::TimeIndex& index) {
  std::vector<std::string> out;
  for (const char* c : {"audit", "sales"}) {
    const store::TimeIndex::Filed* filed = index.filed(c);
    EXPECT_NE(filed, nullptr) << c;
    if (!filed) continue;
    for (const auto& e : *filed) out.push_back(std::string(e.key) + " " + std::string(e.doc->path));
  }
  return out;
}

// The same lines worked out from the documents: sorted by key text, then path.
std::vector<std::string> expected(const store::ChunkedDocs::View& view) {
  std::vector<std::string> out;
  for (const char* c : {"audit", "sales"}) {
    std::vector<std::pair<std::string, std::string>> rows;
    store::forEachDocUnder(view, std::string(c) + "/", [&](const store::DocPtr& doc) {
      if (doc->path.find('/', std::string_view(c).size() + 1) != std::string_view::npos) return;
      store::RawField f = store::topField(doc->bytes, "at");
      rows.emplace_back(f.isString && !f.text.empty() ? std::string(f.text) : "~", std::string(doc->path));
    });
    std::sort(rows.begin(), rows.end());
    for (auto& [key, path] : rows) out.push_back(key + " " + path);
  }
  return out;
}

store::DocPtr doc(const std::string& path, const std::string& at) {
  return store::makeDoc(path, at.empty() ? std::string("{\"total\":1}") : "{\"at\":\"" + at + "\",\"total\":1}");
}

TEST(TimeIndex, BuildOrdersByTheWholeKeyThenThePath) {
  // Keys shorter and longer than the sixteen bytes sorted on first, equal up
  // to them or wholly, a day beside instants of it, and records without a time.
  const std::pair<const char*, const char*> docs[] = {
      {"audit/a1", "2025-03-05T10:00:00.000Z"}, {"audit/a2", "2025-03-05T10:00:00.000Z"},
      {"audit/a3", "2025-03-05T10:00:00.001Z"}, {"audit/a4", "2025-03-05T09:59:59.999Z"},
      {"audit/a5", "2025-03-05"},               {"audit/a6", ""},
      {"audit/a7", "2025-03-05T10:00:00.000"},  {"audit/a8", "2025-03-05T10:00:00.000Z+"},
      {"audit/a9", "2024"},                     {"audit/x/nested", "2025-01-01"},
      {"sales/V-2", "2025-01-01T00:00:00.000Z"}, {"sales/V-1", "2025-01-01T00:00:00.000Z"},
      {"salesman/s1", "2025-01-01"},             {"products/p1", "2025-01-01"},
  };
  store::ChunkedDocs map;
  std::vector<store::DocPtr> sorted;
  for (auto [path, at] : docs) sorted.push_back(doc(path, at));
  std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a->path < b->path; });
  map.assignSorted(sorted);

  store::TimeIndex index;
  index.configure(filings());
  index.rebuild(map.view());
  EXPECT_EQ(listed(index), expected(map.view()));
  EXPECT_EQ(listed(index).size(), 11u);  // neither the nested record nor other collections
}

TEST(TimeIndex, ChangesDuringABuildAreFiledWhenItIsTakenIn) {
  store::ChunkedDocs map;
  map.assignSorted({doc("audit/a1", "2025-01-01T00:00:00.000Z"), doc("sales/V-1", "2025-01-02T00:00:00.000Z"),
                    doc("sales/V-2", "2025-01-03T00:00:00.000Z")});
  store::TimeIndex index;
  index.configure(filings());
  // A change before any build is not kept: the build reads the map as it is then.
  index.replace(nullptr, doc("sales/V-0", "2024-12-31T00:00:00.000Z"));

  index.beginBuild();
  store::ChunkedDocs::View view = map.view();
  // Meanwhile: a new sale, a sale changed twice, one deleted, and a path not filed.
  // The map hands back the document it replaced or erased, as a search finds it.
  auto change = [&](const std::string& path, store::DocPtr after) {
    store::DocPtr found = map.find(path);
    store::DocPtr before = after ? map.set(after) : map.erase(path);
    EXPECT_EQ(before, found) << path;
    index.replace(before, after);
  };
  change("sales/V-3", doc("sales/V-3", "2025-01-04T00:00:00.000Z"));
  change("sales/V-1", doc("sales/V-1", "2025-02-01T00:00:00.000Z"));
  change("sales/V-1", doc("sales/V-1", ""));
  change("sales/V-2", nullptr);
  change("products/p1", doc("products/p1", "2025-01-01"));
  EXPECT_FALSE(index.built());
  index.adopt(index.build(view));
  EXPECT_EQ(listed(index), expected(map.view()));

  // Built, it follows each change at once: records newer than every other
  // (placed at the end), as new as the newest with a path before or after
  // its own, older ones, ones without a time, and the newest taken away.
  const std::pair<const char*, const char*> changes[] = {
      {"audit/a2", "2025-01-05T00:00:00.000Z"}, {"sales/V-5", "2025-03-01T00:00:00.000Z"},
      {"sales/V-4", "2025-03-01T00:00:00.000Z"}, {"sales/V-6", "2025-03-01T00:00:00.000Z"},
      {"sales/V-7", "2025-01-01T00:00:00.000Z"}, {"sales/V-8", ""},
      {"sales/V-9", "2025-04-01T00:00:00.000Z"}, {"sales/V-8", nullptr},
      {"sales/V-6", nullptr},                    {"sales/V-10", "2025-03-01T00:00:00.000Z"},
  };
  for (auto [path, at] : changes) {
    change(path, at ? doc(path, at) : nullptr);
    EXPECT_EQ(listed(index), expected(map.view())) << path;
  }
}

TEST(TimeIndex, TheStoreBuildsItBesideOperationsAndFilesEveryOne) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "diario");
  store::DB db(dir.str(), nullptr);
  std::string snapshot = R"({"_seq":0,"docs":{)";
  for (int i = 0; i < 20000; ++i) {
    char at[32];
    std::snprintf(at, sizeof at, "2025-%02d-%02dT12:00:00.000Z", 1 + i % 12, 1 + i % 28);
    snapshot += (i ? "," : "") + std::string("\"sales/V-") + std::to_string(10000 + i) + R"(":{"at":")" + at + "\"}";
  }
  snapshot += "}}";
  ASSERT_TRUE(db.loadSnapshot(snapshot).ok());
  db.fileByTime(filings());

  // A writer changes, adds and deletes sales while two readers ask for the index.
  std::atomic<bool> stop{false};
  std::atomic<int> done{0};
  std::thread writer([&] {
    for (int i = 0; i < 5000 && (!stop || i < 60); ++i, ++done) {
      json::value at = json::object{{"at", "2026-01-01T00:00:" + std::to_string(10 + i % 50) + ".000Z"}};
      ASSERT_FALSE(db.apply("update", "sales/V-" + std::to_string(10000 + i), &at));
      ASSERT_FALSE(db.apply("set", "sales/N-" + std::to_string(i), &at));
      ASSERT_FALSE(db.apply("delete", "sales/V-" + std::to_string(29999 - i), nullptr));
    }
  });
  while (done < 3) std::this_thread::yield();
  std::vector<std::thread> readers;
  for (int r = 0; r < 2; ++r) readers.emplace_back([&] { db.buildTimeIndex(); });
  for (auto& t : readers) t.join();
  stop = true;
  writer.join();

  std::vector<std::string> got;
  db.readTimeIndex([&](const store::TimeIndex& index) { got = listed(index); });
  EXPECT_EQ(got, expected(db.view()));
}

}  // namespace

namespace {
TEST(TimeIndex, ABatchOfManyDeletionsLeavesTheMapAndTheFilingInOnePass) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "diario");
  store::DB db(dir.str(), nullptr);
  std::string snapshot = R"({"_seq":0,"docs":{"products/p1":{"stock":5})";
  for (int i = 0; i < 3000; ++i)
    snapshot += ",\"sales/V-" + std::to_string(10000 + i) + R"(":{"at":"2025-03-05T12:00:00.000Z"})";
  snapshot += R"(,"audit/a1":{"at":"2025-03-05T12:00:00.000Z"}}})";
  ASSERT_TRUE(db.loadSnapshot(snapshot).ok());
  db.fileByTime(filings());
  db.buildTimeIndex();
  store::ChunkedDocs::View before = db.view();

  // Every other sale, out of path order, one twice, one that is not there,
  // then an update and a set: the deletions are one run of the batch.
  std::vector<std::string> paths;
  for (int i = 2998; i >= 0; i -= 2) paths.push_back("sales/V-" + std::to_string(10000 + i));
  paths.push_back("sales/V-10000");
  paths.push_back("sales/V-99999");
  std::vector<store::OpIn> ops;
  for (const auto& p : paths) ops.push_back(store::OpIn{"delete", p, nullptr});
  json::value stock = json::object{{"stock", 6}}, log = json::object{{"at", "2025-03-06T00:00:00.000Z"}};
  ops.push_back(store::OpIn{"update", "products/p1", &stock});
  ops.push_back(store::OpIn{"set", "audit/a2", &log});
  ASSERT_FALSE(db.applyBatch(ops));

  store::ChunkedDocs::View after = db.view();
  std::size_t sales = 0;
  store::forEachDocUnder(after, "sales/", [&](const store::DocPtr& doc) {
    EXPECT_EQ((doc->path.back() - '0') % 2, 1) << doc->path;
    ++sales;
  });
  EXPECT_EQ(sales, 1500u);
  EXPECT_EQ(db.get("products/p1")->bytes, R"({"stock":6})");
  EXPECT_NE(db.get("audit/a2"), nullptr);
  db.readTimeIndex([&](const store::TimeIndex& index) { EXPECT_EQ(listed(index), expected(after)); });
  // A reader's earlier view keeps every document it had.
  std::size_t seen = 0;
  store::forEachDocUnder(before, "sales/", [&](const store::DocPtr&) { ++seen; });
  EXPECT_EQ(seen, 3000u);
  // Nothing is left waiting: an update of a removed sale is refused, of a kept one applied.
  json::value paid = json::object{{"paid", true}};
  EXPECT_TRUE(db.apply("update", "sales/V-10000", &paid));
  EXPECT_FALSE(db.apply("update", "sales/V-10001", &paid));
}
}  // namespace
