// An export that writes only what changed must leave the folder exactly as a
// whole export from scratch would write it.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "export/export_all.h"
#include "store/json_read.h"

namespace {
using Files = std::map<std::string, std::string>;

class Store {
 public:
  void set(const std::string& path, const std::string& json) {
    boost::json::value v;
    ASSERT_TRUE(store::parseJson(json, v).ok()) << json;
    docs_.set(store::makeDoc(path, v));
  }
  void erase(const std::string& path) { docs_.erase(path); }
  store::ChunkedDocs::View view() const { return docs_.view(); }

 private:
  store::ChunkedDocs docs_;
};

std::string day(int month, int d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "2025-%02d-%02d", month, d);
  return buf;
}

// A record of the family, in one of four months; amounts with cents, so the
// order in which a day's figures are summed shows in the summary.
std::string record(int family, std::mt19937& rng) {
  int month = 1 + static_cast<int>(rng() % 4), d = 1 + static_cast<int>(rng() % 28);
  std::string date = day(month, d);
  std::string amount = std::to_string(rng() % 5000) + "." + std::to_string(rng() % 100);
  std::string at = "\"" + date + "T" + std::to_string(10 + rng() % 10) + ":0" + std::to_string(rng() % 10) + ":00.000Z\"";
  switch (family) {
    case 0:
      return R"({"at":)" + at + R"(,"total":)" + amount + R"(,"cost":)" + std::to_string(rng() % 900) +
             R"(.3,"payments":[{"method":"efectivo","amount":)" + amount + R"(}],"userName":"Ana"})";
    case 1:
      return R"({"date":")" + date + R"(","time":"10:00","amount":)" + amount + R"(,"method":"efectivo"})";
    case 2:
      return R"({"at":)" + at + R"(,"date":")" + date + R"(","amount":)" + amount +
             R"(,"paid":true,"paidMethod":"efectivo","paidDate":")" + day(1 + static_cast<int>(rng() % 4), 5) + R"("})";
    case 3:
      return R"({"at":)" + at + R"(,"date":")" + date + R"(","kind":")" + (rng() % 2 ? "mercaderia" : "dinero") +
             R"(","amount":)" + amount + "}";
    case 4:
      return R"({"at":)" + at + R"(,"date":")" + date + R"(","type":")" + (rng() % 2 ? "pago" : "cargo") +
             R"(","customerId":"c)" + std::to_string(rng() % 5) + R"(","amount":)" + amount + "}";
    case 5: return R"({"name":"Cliente )" + std::to_string(rng() % 50) + R"(","limit":1000})";
    default: return R"({"name":"Producto )" + std::to_string(rng() % 50) + R"(","stock":)" + amount + "}";
  }
}

const char* const kCollections[] = {"sales", "expenses", "purchases", "withdrawals", "accountMoves",
                                    "customers", "products"};

TEST(ExportChanges, WriteWhatAWholeExportWouldWrite) {
  std::mt19937 rng(20250305);
  Store store;
  std::vector<std::string> paths;
  for (int i = 0; i < 400; ++i) {
    int family = static_cast<int>(rng() % 7);
    std::string path = std::string(kCollections[family]) + "/r" + std::to_string(i);
    store.set(path, record(family, rng));
    paths.push_back(path);
  }
  exports::ExportState state;
  Files folder;
  int written = 0;
  auto write = [&](const std::string& name, const exports::CsvFile& file) {
    folder[name] = file.bytes();
    ++written;
  };
  auto exists = [&](const std::string& name) { return folder.count(name) > 0; };
  state.buildChanges(store.view(), write, exists);

  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    if (round % 5 == 4) {
      // A burst of new records of one month, all at the same time, stored
      // out of path order: taken in together, ties in path order.
      int family = round / 5 % 4;
      std::string json = record(family, rng);
      for (int k = 0; k < 30; ++k) {
        std::string path = std::string(kCollections[family]) + "/b" + std::to_string(round) + "-" +
                           std::to_string(k % 2 ? 100 - k : 10 + k);
        store.set(path, json);
        paths.push_back(path);
      }
    }
    // A few changes: new records, records moved to another month, deletions.
    for (int k = 0; k < 1 + static_cast<int>(rng() % 4); ++k) {
      std::string& path = paths[rng() % paths.size()];
      int family = 0;
      while (!path.starts_with(std::string(kCollections[family]) + "/")) ++family;
      if (rng() % 5 == 0) store.erase(path);
      else store.set(path, record(family, rng));
    }
    if (round == 10) folder.erase("resumen-diario.csv");  // removed by hand: written again
    written = 0;
    state.buildChanges(store.view(), write, exists);
    EXPECT_LT(written, 12) << "rewrote more than the changes call for";

    Files whole;
    exports::buildExport(store.view(), [&](const std::string& name, const exports::CsvFile& file) {
      whole[name] = file.bytes();
    });
    for (const auto& [name, bytes] : whole) {
      auto it = folder.find(name);
      ASSERT_NE(it, folder.end()) << name;
      EXPECT_EQ(it->second, bytes) << name;
    }
  }
}
}  // namespace
