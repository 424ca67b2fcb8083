/*
 * Checks which documents a removal by days would take out of a small made-up shop, and how the
 * stock of its products would have to change. The shop is one JSON text that docsOf turns into a
 * document view; planRemoval gets that view, a range and the zone rules, and returns the paths to
 * delete, counts per kind and stock amounts. Both ends of a range belong to it, and an empty end
 * leaves that side open. No test changes a document: the plan is the whole result.
 */
#include "store/period_removal.h"

#include <gtest/gtest.h>
#include <algorithm>

#include "store/json_read.h"

namespace {
using store::RemovalRange;

store::ChunkedDocs::View docsOf(const char* json) {
  boost::json::value v;
  EXPECT_TRUE(store::parseJson(json, v).ok());
  store::DocMap sorted;
  // The JSON text lists its documents in no particular order, while assignSorted needs them in
  // order of path; the map does the sorting.
  for (const auto& kv : v.as_object()) sorted.emplace(kv.key(), store::makeDoc(kv.key(), kv.value()));
  std::vector<store::DocPtr> docs;
  for (auto& [path, doc] : sorted) docs.push_back(doc);
  store::ChunkedDocs chunked;
  chunked.assignSorted(std::move(docs));
  // The view is returned while chunked itself ends here, so the tests depend on the view keeping
  // its documents alive.
  return chunked.view();
}

// Keeps the order of the plan, so a comparison with a list checks the order too.
std::vector<std::string> pathsOf(const store::RemovalPlan& plan) {
  return std::vector<std::string>(plan.deletes.begin(), plan.deletes.end());
}

// One shop, three hours behind UTC (kZone): 10 March runs from 03:00 UTC that
// day to 03:00 UTC the next.
const char* const kShop = R"({
  "sales/V1": {"at": "2025-03-10T15:00:00.000Z", "items": [{"qty": 2, "components": [{"productId": "p1", "qty": 1}]}]},
  "sales/V2": {"at": "2025-03-11T02:30:00.000Z", "items": [{"qty": 1, "components": [{"productId": "p1", "qty": 1}, {"productId": "p2", "qty": 2}]}]},
  "sales/V3": {"at": "2025-03-10T02:30:00.000Z", "items": [{"qty": 4, "components": [{"productId": "p1", "qty": 1}]}]},
  "sales/V4": {"at": "2025-03-10T16:00:00.000Z", "voided": true, "items": [{"qty": 5, "components": [{"productId": "p1", "qty": 1}]}]},
  "sales/V5": {"at": "ayer", "items": []},
  "movements/m1": {"at": "2025-03-10T13:00:00.000Z", "type": "entrada", "productId": "p1", "qty": 10},
  "movements/m2": {"at": "2025-03-10T13:00:00.000Z", "type": "baja", "productId": "p2", "qty": 1},
  "movements/m3": {"at": "2025-03-11T12:00:00.000Z", "type": "autoconsumo", "productId": "p2", "qty": 3},
  "movements/m4": {"at": "2025-03-10T12:00:00.000Z", "type": "autoconsumo", "productId": "p2", "qty": 7},
  "withdrawals/w1": {"kind": "mercaderia", "date": "2025-03-10", "movementId": "m3", "qty": 3},
  "withdrawals/w2": {"kind": "mercaderia", "date": "2025-03-09", "movementId": "m4", "qty": 7},
  "withdrawals/w3": {"kind": "dinero", "date": "2025-03-10", "amount": 500},
  "expenses/g1": {"date": "2025-03-10", "amount": 100},
  "expenses/g2": {"date": "2025-03-11", "amount": 100},
  "purchases/m1": {"date": "2025-03-10", "amount": 1000},
  "orders/O-1": {"date": "2025-03-10"},
  "accountMoves/p1": {"date": "2025-03-10", "type": "pago"},
  "accountMoves/p2": {"date": "", "type": "pago"},
  "cashClosings/2025-03-10": {"date": "2025-03-10"},
  "cashClosings/2025-03-11": {"date": "2025-03-11"},
  "closings/2025-02": {"ym": "2025-02"},
  "closings/2025-03": {"ym": "2025-03"},
  "shifts/s1": {"start": "2025-03-10T12:00:00.000Z", "end": "2025-03-10T20:00:00.000Z"},
  "shifts/s2": {"start": "2025-03-10T12:00:00.000Z", "end": null},
  "audit/a1": {"at": "2025-03-10T12:00:00.000Z"},
  "audit/a2": {"at": "2025-03-12T12:00:00.000Z"},
  "products/p1": {"stock": 3},
  "products/p2": {"stock": 0},
  "promos/c1": {"active": true}
})";

// The offset is in minutes. With it V2, at 02:30 UTC on the 11th, falls on the 10th at 23:30,
// while V3, at 02:30 UTC on the 10th, falls on the 9th and stays.
const ZoneRules kZone{-180, {}};

class PeriodRemovalTest : public ::testing::Test {};

TEST_F(PeriodRemovalTest, OneDayBySaleInstantsInThePcZoneAndRecordDays) {
  store::RemovalPlan plan = store::planRemoval(docsOf(kShop), RemovalRange{"2025-03-10", "2025-03-10"}, kZone);
  // The order is that of the plan, kind by kind, and not the order of the paths: sales come before
  // movements and expenses.
  const std::vector<std::string> want = {
      "sales/V1",     "sales/V2",        "sales/V4",
      "movements/m1", "movements/m2",    "movements/m3",  // m3 goes with its withdrawal, m4 stays with its
      "expenses/g1",  "withdrawals/w1",  "withdrawals/w3", "purchases/m1", "orders/O-1", "accountMoves/p1",
      "cashClosings/2025-03-10",         // not the month closing: March is not whole in range
      "shifts/s1",                       // the open shift stays
      "audit/a1"};
  EXPECT_EQ(pathsOf(plan), want);
  // Kinds with nothing to remove are listed with 0 and not left out.
  EXPECT_EQ(store::countsJson(plan.counts),
            R"({"accountMoves":1,"audit":1,"cashClosings":1,"closings":0,"expenses":1,"moves":3,)"
            R"("orders":1,"products":0,"promos":0,"purchases":1,"sales":3,"shifts":1,"withdrawals":2})");
  // p1: +2 (V1) +1 (V2) -10 (intake); the voided V4 gave its units back already.
  // p2: +2 (V2) +1 (write-off) +3 (own use of w1).
  using Stock = std::vector<std::pair<std::string, double>>;
  // These are amounts to add to the stock, not new stock values: p1 holds 3 and gets -7. A sale
  // gives back item quantity times component quantity, so V2 returns 1 x 2 units of p2.
  EXPECT_EQ(plan.stock, (Stock{{"products/p1", -7}, {"products/p2", 6}}));
}

TEST_F(PeriodRemovalTest, MonthClosingsGoOnlyWhenTheirWholeMonthIsInRange) {
  auto closings = [](RemovalRange range) {
    std::vector<std::string> out;
    // The prefix is matched from the start of the path, so cashClosings/ is not taken for
    // closings/.
    for (const auto& p : pathsOf(store::planRemoval(docsOf(kShop), range, kZone)))
      if (p.starts_with("closings/")) out.push_back(p);
    return out;
  };
  using Paths = std::vector<std::string>;
  EXPECT_EQ(closings({"2025-03-01", "2025-03-31"}), Paths{"closings/2025-03"});
  EXPECT_EQ(closings({"2025-02-01", "2025-02-31"}), Paths{"closings/2025-02"});  // "31" covers any month
  // February lacks its first day here, so its closing stays, while March is complete.
  EXPECT_EQ(closings({"2025-02-02", "2025-03-31"}), Paths{"closings/2025-03"});
  EXPECT_EQ(closings({"2025-03-01", ""}), Paths{"closings/2025-03"});
  EXPECT_EQ(closings({"", "2025-02-28"}), Paths{"closings/2025-02"});
  // With both ends open every month counts as whole.
  EXPECT_EQ(closings({"", ""}), (Paths{"closings/2025-02", "closings/2025-03"}));
}

TEST_F(PeriodRemovalTest, TheWholeHistoryWithProductsLeavesNoStockToRestore) {
  store::RemovalPlan plan = store::planRemoval(docsOf(kShop), RemovalRange{"", "", true, true}, kZone);
  // The voided V4 is deleted and counted like the others; being voided matters just for the stock.
  EXPECT_EQ(plan.counts.sales, 4u);  // V5 has no instant, so no day
  EXPECT_EQ(plan.counts.moves, 4u);
  EXPECT_EQ(plan.counts.products, 2u);
  EXPECT_EQ(plan.counts.promos, 1u);
  EXPECT_EQ(plan.counts.accountMoves, 1u);  // a move without a day is in no range
  EXPECT_TRUE(plan.stock.empty());
  std::vector<std::string> paths = pathsOf(plan);
  EXPECT_NE(std::find(paths.begin(), paths.end(), "products/p1"), paths.end());
  // s2 has no end, and an open shift stays even when the range has no limits.
  EXPECT_EQ(std::find(paths.begin(), paths.end(), "shifts/s2"), paths.end());

  // With both flags off and both ends open there is still no stock to correct, so the empty list
  // does not depend on the products being deleted.
  plan = store::planRemoval(docsOf(kShop), RemovalRange{"", "", false, false}, kZone);
  EXPECT_TRUE(plan.stock.empty());
}

TEST(DayInRange, ComparesTheDayTexts) {
  RemovalRange march{"2025-03-01", "2025-03-31"};
  EXPECT_TRUE(store::dayInRange("2025-03-01", march));
  EXPECT_TRUE(store::dayInRange("2025-03-31", march));
  // As whole texts this day would sort after the end "2025-03-31", so what follows the ten
  // characters of the date must not take part in the comparison.
  EXPECT_TRUE(store::dayInRange("2025-03-31 tarde", march));
  EXPECT_FALSE(store::dayInRange("2025-02-28", march));
  EXPECT_FALSE(store::dayInRange("2025-04-01", march));
  // A record without a day is in no range, not even in one open at both ends.
  EXPECT_FALSE(store::dayInRange("", RemovalRange{}));
  EXPECT_TRUE(store::dayInRange("1999-01-01", RemovalRange{}));
}
}  // namespace
