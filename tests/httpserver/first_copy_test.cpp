// What a device receives when it joins a store with old and recent records of
// every collection, what it reads of older days on demand, and how a change
// to an old record reaches it: against the real executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

#include "../support/http_client.h"
#include "../support/server_process.h"
#include "../support/temp_dir.h"
#include "common/day_start.h"
#include "common/time_text.h"
#include "store/canonical_json.h"
#include "store/json_read.h"

namespace {
namespace json = boost::json;

json::value parse(const std::string& text) {
  json::value v;
  EXPECT_TRUE(store::parseJson(text, v).ok()) << text.substr(0, 200);
  return v;
}

constexpr std::int64_t kMinute = 60'000, kDay = 86'400'000;

// One seeded record of a cut collection and the key the cut compares.
struct Seeded {
  std::string path;
  std::string key;
};

// A store with two years of records: for each collection that grows with
// time, more old records than its window plus a few of today; the other
// collections with old and new documents alike.
class FirstCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    now = nowUnixMillis();
    monthDay = localDay(now).substr(0, 8) + "01";
    monthInstant = isoUtc(*localDayStart(monthDay));
    const std::int64_t old = now - 730 * kDay;
    auto instantRecords = [&](const std::string& c, const std::string& field, int oldCount, int recent) {
      for (int i = 0; i < oldCount + recent; ++i) {
        std::int64_t t = i < oldCount ? old + i * 37 * kMinute : now - (i - oldCount + 1) * kMinute;
        std::string at = isoUtc(t), id = c + "-" + std::to_string(i);
        json::object doc{{field, at}, {"userId", "u1"}, {"n", i}};
        if (c == "sales") doc["items"] = json::array{json::object{{"name", "Yerba"}, {"qty", 1}}};
        if (c == "sales") saleMillis[at] = t;
        add(c, id, doc, at);
      }
    };
    instantRecords("sales", "at", 5020, 4);
    instantRecords("movements", "at", 310, 3);
    instantRecords("shifts", "start", 105, 1);
    instantRecords("audit", "at", 305, 5);
    auto dayRecords = [&](const std::string& c, int oldCount, int recent,
                          const std::function<void(json::object&, int)>& more = {}) {
      for (int i = 0; i < oldCount + recent; ++i) {
        std::string day = localDay(i < oldCount ? old + i * kDay : now);
        json::object doc{{"date", day}, {"amount", 100 + i}};
        std::string key = day;
        if (more) more(doc, i);
        if (doc.contains("paidDate") && std::string(doc["paidDate"].as_string()) > key)
          key = doc["paidDate"].as_string();
        if ((doc.contains("paid") && !doc["paid"].as_bool()) ||
            (doc.contains("status") && doc["status"].as_string() == "pendiente"))
          key = "~";
        add(c, c + "-" + std::to_string(i), doc, key);
      }
    };
    dayRecords("expenses", 210, 2);
    dayRecords("withdrawals", 205, 1);
    // Two old purchases still unpaid, one old one paid today.
    dayRecords("purchases", 210, 1, [&](json::object& doc, int i) {
      doc["paid"] = i != 3 && i != 4;
      doc["paidDate"] = i == 5 ? localDay(now) : std::string(doc["date"].as_string());
    });
    dayRecords("orders", 203, 1, [](json::object& doc, int i) {
      doc["status"] = i == 7 ? "pendiente" : "entregado";
    });
    // Account moves of three customers over the two years and today, with
    // the amounts a store may hold: numbers, a number as text, junk.
    for (int i = 0; i < 64; ++i) {
      const bool recent = i >= 60;
      const std::int64_t t = recent ? now - i * kMinute : old - 300 * kDay + i * 11 * kDay;
      const char* customers[] = {"c1", "c2", "c3"};
      json::object doc{{"customerId", customers[i % 3]}, {"type", i % 4 == 3 ? "pago" : "venta"},
                       {"date", localDay(t)}, {"at", isoUtc(t)}, {"amount", 100.25 + i}};
      if (i == 5) doc["amount"] = "250";
      if (i == 7) doc["amount"] = "mucho";
      if (i == 9) doc["type"] = "ajuste";
      add("accountMoves", "m" + std::to_string(i), doc, localDay(t));
    }
    // Whole collections, old documents included.
    for (const char* path : {"products/p1", "promos/k1", "customers/c1", "staff/u1", "closings/2023-01",
                             "cashClosings/2023-01-05", "shop/settings", "config/admins"})
      whole[path] = json::object{{"date", "2023-01-05"}};
    json::object docs;
    for (const auto& [c, list] : seeded)
      for (const Seeded& s : list) docs[s.path] = bodies[s.path];
    for (const auto& [p, d] : whole) docs[p] = d;
    std::ofstream(dir.path() / "datos.json") << store::toJson(json::object{{"_seq", 0}, {"docs", docs}});
    server = std::make_unique<ServerProcess>(dir.str());
  }

  void add(const std::string& c, const std::string& id, json::object doc, const std::string& key) {
    std::string path = c + "/" + id;
    bodies[path] = std::move(doc);
    seeded[c].push_back({path, key});
  }

  // The recent part by the cut's rule: keys from the month's start on, and at
  // least the newest `window`, ties included.
  std::set<std::string> recent(const std::string& c, std::size_t window) {
    auto list = seeded[c];
    std::sort(list.begin(), list.end(), [](const Seeded& a, const Seeded& b) { return a.key > b.key; });
    std::string since = c == "sales" || c == "movements" || c == "shifts" || c == "audit" ? monthInstant : monthDay;
    std::set<std::string> out;
    for (const Seeded& s : list) {
      if (s.key < since && out.size() >= window) break;
      if (s.key < since) since = s.key;
      out.insert(s.path);
    }
    return out;
  }

  // Account moves: held from the month's start or the first day of the sales
  // sent, whichever is older.
  std::string movesSince(const std::string& salesSince) {
    std::string day = localDay(saleMillis.at(salesSince));
    return std::min(day, monthDay);
  }

  // Each customer's debt over the moves given, as the browser sums it.
  static std::map<std::string, double> debts(const std::map<std::string, json::object>& moves) {
    std::map<std::string, double> out;
    for (const auto& [path, doc] : moves) out[std::string(doc.at("customerId").as_string())] += worth(doc);
    return out;
  }
  static double worth(const json::object& doc) {
    const auto& type = doc.at("type").as_string();
    const int sign = type == "venta" ? 1 : type == "pago" ? -1 : 0;
    const json::value& a = doc.at("amount");
    double amount = a.is_string() ? (a.as_string() == "250" ? 250 : 0) : a.to_number<double>();
    return sign * amount;
  }
  std::map<std::string, json::object> allMoves() {
    std::map<std::string, json::object> out;
    for (const Seeded& s : seeded["accountMoves"]) out[s.path] = bodies[s.path];
    return out;
  }

  std::set<std::string> rangeRead(const std::string& query, int expectStatus = 200) {
    HttpReply r = httpRequest(server->port(), "GET", "/api/range?" + query);
    EXPECT_EQ(r.status, expectStatus) << r.body;
    std::set<std::string> out;
    if (r.status != 200) return out;
    json::value reply = parse(r.body);
    for (const auto& kv : reply.at("docs").as_object()) out.insert(std::string(kv.key()));
    return out;
  }

  TempDir dir;
  std::int64_t now = 0;
  std::string monthDay, monthInstant;
  std::map<std::string, std::vector<Seeded>> seeded;
  std::map<std::string, json::object> bodies;
  std::map<std::string, std::int64_t> saleMillis;  // instant text → milliseconds
  std::map<std::string, json::value> whole;
  std::unique_ptr<ServerProcess> server;
};

const std::vector<std::pair<std::string, std::size_t>> kWindows = {
    {"sales", 5000}, {"movements", 300}, {"shifts", 100}, {"audit", 300},
    {"expenses", 200}, {"withdrawals", 200}, {"purchases", 200}, {"orders", 200}};

TEST_F(FirstCopyTest, HoldsTheRecentPartAndEveryDocumentOfTheWholeCollections) {
  EventStreamReader reader(server->port());
  auto events = reader.readEvents(2, 20000);
  ASSERT_EQ(events.size(), 2u);
  ASSERT_EQ(events[0].event, "held");
  ASSERT_EQ(events[1].event, "snap");
  json::object held = parse(events[0].data).as_object();
  json::object snap = parse(events[1].data).as_object();

  std::set<std::string> expected;
  for (const auto& [p, d] : whole) expected.insert(p);
  for (const auto& [c, window] : kWindows) {
    auto part = recent(c, window);
    ASSERT_GE(part.size(), window) << c;
    expected.insert(part.begin(), part.end());
    // The device is told from where it holds every record of the collection.
    std::string since(held.at(c).at("since").as_string());
    for (const Seeded& s : seeded[c]) EXPECT_EQ(part.count(s.path) == 1, s.key >= since) << s.path;
  }
  // Account moves from their own point on, and what the older ones add up to.
  const std::string since = movesSince(std::string(held.at("sales").at("since").as_string()));
  ASSERT_LT(since, monthDay);  // five thousand sales reach back before the month
  EXPECT_EQ(held.at("accountMoves").at("since").as_string(), since);
  std::map<std::string, json::object> heldMoves;
  for (const Seeded& s : seeded["accountMoves"]) {
    if (s.key < since) continue;
    expected.insert(s.path);
    heldMoves[s.path] = bodies[s.path];
  }
  ASSERT_FALSE(heldMoves.empty());
  const json::object& carried = held.at("accountMoves").at("carried").as_object();
  auto all = debts(allMoves());
  auto recentDebts = debts(heldMoves);
  ASSERT_EQ(carried.size(), 3u);
  for (const auto& [customer, debt] : all) {
    const double older = carried.at(customer).to_number<double>();
    EXPECT_NEAR(older + recentDebts[customer], debt, 1e-6) << customer;
  }
  std::set<std::string> got;
  for (const auto& kv : snap) got.insert(std::string(kv.key()));
  EXPECT_EQ(got, expected);
  // Unpaid purchases and pending orders are always there, whatever their age.
  for (const char* path : {"purchases/purchases-3", "purchases/purchases-4", "purchases/purchases-5",
                           "orders/orders-7"})
    EXPECT_TRUE(got.count(path)) << path;
  EXPECT_EQ(held.at("expenses").at("day"), held.at("expenses").at("since"));
}

TEST_F(FirstCopyTest, ARangeReadReturnsExactlyTheRecordsOfItsDays) {
  // Ten old days of sales, by the shop's local day of each instant.
  const std::string from = localDay(now - 730 * kDay + 2 * kDay), to = localDay(now - 730 * kDay + 11 * kDay);
  const std::string lo = isoUtc(*localDayStart(from)), hi = isoUtc(*localDayStart(nextDay(to)));
  std::set<std::string> expected;
  for (const Seeded& s : seeded["sales"])
    if (s.key >= lo && s.key < hi) expected.insert(s.path);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(rangeRead("collection=sales&from=" + from + "&to=" + to), expected);

  // Records of a day field, and one with two (a purchase bought long ago, paid today).
  std::set<std::string> expenses;
  for (const Seeded& s : seeded["expenses"])
    if (s.key >= from && s.key <= to) expenses.insert(s.path);
  EXPECT_EQ(rangeRead("collection=expenses&from=" + from + "&to=" + to), expenses);
  EXPECT_TRUE(rangeRead("collection=purchases&from=" + localDay(now) + "&to=" + localDay(now))
                  .count("purchases/purchases-5"));

  // The newest records before a point.
  auto older = rangeRead("collection=audit&before=" + seeded["audit"][10].key + "&limit=4");
  EXPECT_EQ(older, (std::set<std::string>{"audit/audit-6", "audit/audit-7", "audit/audit-8", "audit/audit-9"}));

  // Refusals: a whole collection, a day that is not one, a limit out of bounds.
  rangeRead("collection=products&from=" + from + "&to=" + to, 400);
  rangeRead("collection=sales&from=2025-02-30&to=" + to, 400);
  rangeRead("collection=sales&from=" + to + "&to=" + from, 400);
  rangeRead("collection=audit&before=x&limit=0", 400);
  // Another site's page reads nothing (the server's rules for reading requests).
  HttpReply foreign = httpRequest(server->port(), "GET", "/api/range?collection=sales&from=" + from + "&to=" + to,
                                  "", "127.0.0.1", {{"Origin", "http://evil.example"}});
  EXPECT_EQ(foreign.status, 403);
}

TEST_F(FirstCopyTest, AnUpdateToAnOldRecordReachesTheStreamAsTheWholeDocument) {
  EventStreamReader reader(server->port());
  ASSERT_EQ(reader.readEvents(2, 20000).size(), 2u);
  const std::string path = "sales/sales-0";  // the oldest sale: in no device's first copy
  HttpReply r = httpRequest(server->port(), "POST", "/api/op",
                            R"({"op":"update","path":")" + path + R"(","data":{"voided":true}})");
  ASSERT_EQ(r.status, 200) << r.body;
  auto events = reader.readEvents(3, 5000);
  ASSERT_EQ(events.size(), 3u);
  json::object op = parse(events[2].data).as_object();
  EXPECT_EQ(op.at("op").as_string(), "set");
  EXPECT_EQ(op.at("path").as_string(), path);
  json::object expected = bodies[path];
  expected["voided"] = true;
  EXPECT_EQ(op.at("data"), parse(store::toJson(expected)));  // numbers as the store keeps them
  // A collection kept whole streams updates as they are.
  ASSERT_EQ(httpRequest(server->port(), "POST", "/api/op",
                        R"({"op":"update","path":"products/p1","data":{"stock":3}})")
                .status,
            200);
  events = reader.readEvents(4, 5000);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(parse(events[3].data).at("op").as_string(), "update");
}

// A device holds only the recent moves and the carried sums of the older
// ones. When an older move is changed or deleted, the stream tells what it was
// ("was"), so the device's sums follow the store's exactly.
TEST_F(FirstCopyTest, AChangedOrDeletedOldMoveCorrectsTheCarriedSums) {
  EventStreamReader reader(server->port());
  auto opening = reader.readEvents(2, 20000);
  ASSERT_EQ(opening.size(), 2u);
  json::object held = parse(opening[0].data).as_object();
  json::object snap = parse(opening[1].data).as_object();
  const std::string since(held.at("accountMoves").at("since").as_string());
  std::map<std::string, double> carried;
  for (const auto& kv : held.at("accountMoves").at("carried").as_object())
    carried[std::string(kv.key())] = kv.value().to_number<double>();
  std::map<std::string, json::object> device;  // the moves the device holds
  for (const auto& kv : snap)
    if (kv.key().starts_with("accountMoves/")) device[std::string(kv.key())] = kv.value().as_object();

  // The device's rule for one streamed member (the browser's data layer does the same).
  auto keyOf = [](const json::object& doc) { return std::string(doc.at("date").as_string()); };
  auto apply = [&](const json::object& op) {
    const std::string path(op.at("path").as_string());
    const std::string kind(op.at("op").as_string());
    if (!device.count(path)) {
      if (const json::value* was = op.if_contains("was"); was && keyOf(was->as_object()) < since)
        carried[std::string(was->at("customerId").as_string())] -= worth(was->as_object());
    }
    if (kind == "delete") {
      device.erase(path);
    } else if (device.count(path) || keyOf(op.at("data").as_object()) >= since) {
      device[path] = op.at("data").as_object();
    } else {
      carried[std::string(op.at("data").at("customerId").as_string())] += worth(op.at("data").as_object());
    }
  };

  std::size_t seen = 2;
  auto post = [&](const std::string& body) {
    HttpReply r = httpRequest(server->port(), "POST", "/api/op", body);
    ASSERT_EQ(r.status, 200) << r.body;
    auto events = reader.readEvents(++seen, 5000);
    ASSERT_EQ(events.size(), seen);
    json::object message = parse(events.back().data).as_object();
    if (message.at("op").as_string() == "batch")
      for (const auto& member : message.at("ops").as_array()) apply(member.as_object());
    else
      apply(message);
  };
  auto expectExact = [&](const char* when) {
    auto store = debts(allMoves());
    auto recent = debts(device);
    for (const auto& [customer, debt] : store) EXPECT_NEAR(carried[customer] + recent[customer], debt, 1e-6) << when << customer;
  };

  // An old charge deleted (a sale voided long after), an old payment's amount
  // changed, an old move moved to another customer, a move dated back into
  // the older days, and a batch deleting an old and a recent move.
  post(R"({"op":"delete","path":"accountMoves/m0"})");
  bodies.erase("accountMoves/m0");
  std::erase_if(seeded["accountMoves"], [](const Seeded& s) { return s.path == "accountMoves/m0"; });
  expectExact("delete: ");
  post(R"({"op":"update","path":"accountMoves/m3","data":{"amount":999}})");
  bodies["accountMoves/m3"]["amount"] = 999;
  expectExact("update: ");
  post(R"({"op":"update","path":"accountMoves/m4","data":{"customerId":"c3"}})");
  bodies["accountMoves/m4"]["customerId"] = "c3";
  expectExact("another customer: ");
  json::object backdated{{"customerId", "c2"}, {"type", "pago"}, {"date", localDay(now - 900 * kDay)},
                         {"at", isoUtc(now)}, {"amount", 40}};
  post(R"({"op":"set","path":"accountMoves/late","data":)" + store::toJson(backdated) + "}");
  add("accountMoves", "late", backdated, std::string(backdated["date"].as_string()));
  expectExact("dated back: ");
  post(R"({"op":"batch","ops":[{"op":"delete","path":"accountMoves/m8"},{"op":"delete","path":"accountMoves/m61"}]})");
  for (const char* path : {"accountMoves/m8", "accountMoves/m61"}) {
    bodies.erase(path);
    std::erase_if(seeded["accountMoves"], [&](const Seeded& s) { return s.path == path; });
  }
  expectExact("batch: ");
  // The moves kept whole elsewhere do not carry what they were.
  ASSERT_EQ(httpRequest(server->port(), "POST", "/api/op", R"({"op":"delete","path":"products/p1"})").status, 200);
  auto events = reader.readEvents(++seen, 5000);
  ASSERT_EQ(events.size(), seen);
  EXPECT_FALSE(parse(events.back().data).as_object().contains("was"));
}

TEST_F(FirstCopyTest, ACustomersOlderMovesAreReadByRange) {
  EventStreamReader reader(server->port());
  auto opening = reader.readEvents(1, 20000);
  ASSERT_EQ(opening.size(), 1u);
  const std::string since(parse(opening[0].data).at("accountMoves").at("since").as_string());
  // The newest five of c2's moves before the point, and none of another customer's.
  std::vector<Seeded> c2;
  for (const Seeded& s : seeded["accountMoves"])
    if (s.key < since && bodies[s.path].at("customerId").as_string() == "c2") c2.push_back(s);
  std::sort(c2.begin(), c2.end(), [](const Seeded& a, const Seeded& b) { return a.key > b.key; });
  ASSERT_GE(c2.size(), 5u);
  std::set<std::string> expected;
  for (std::size_t i = 0; i < 5; ++i) expected.insert(c2[i].path);
  EXPECT_EQ(rangeRead("collection=accountMoves&before=" + since + "&limit=5&customerId=c2"), expected);
}

}  // namespace

namespace {
// A small shop: every collection fits in one piece of the map, so runs of cut
// collections lie between whole ones inside it. Nothing is cut, nothing is
// lost, and the device is told nothing about held parts.
TEST(FirstCopySmall, ASmallStoreIsSentWhole) {
  TempDir dir;
  std::string docs;
  for (const char* path : {"accountMoves/a", "audit/a", "customers/c", "expenses/g", "movements/m", "orders/o",
                           "products/p", "purchases/q", "sales/V", "shifts/s", "shop/settings", "staff/u",
                           "withdrawals/w"})
    docs += std::string(docs.empty() ? "" : ",") + "\"" + path + R"(":{"at":"2020-01-01T00:00:00.000Z","date":"2020-01-01"})";
  std::ofstream(dir.path() / "datos.json") << R"({"_seq":0,"docs":{)" + docs + "}}";
  ServerProcess server(dir.str());
  EventStreamReader reader(server.port());
  auto events = reader.readEvents(1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, "snap");
  EXPECT_EQ(parse(events[0].data).as_object().size(), 13u);
}
}  // namespace
