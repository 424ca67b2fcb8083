#pragma once
// Removal of a period's records ("Borrar datos de prueba"): what goes, chosen
// from the whole store by the PC's local day of each record, and the stock
// that the removed sales and movements had moved.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "common/zone_rules.h"
#include "store/db.h"
#include "store/doc_map.h"

namespace store {

struct RemovalRange {
  std::string from, to;  // days as 2025-03-05, compared as texts; empty: no bound
  bool restoreStock = true;
  bool alsoProducts = false;
  bool countOnly = false;  // a preview: the counts, without the stock to restore
};

struct RemovalCounts {
  std::size_t sales = 0, moves = 0, expenses = 0, withdrawals = 0, purchases = 0, orders = 0,
              accountMoves = 0, cashClosings = 0, closings = 0, shifts = 0, audit = 0, products = 0,
              promos = 0;
};

struct RemovalPlan {
  // The documents read, held so that the paths below (views into them) stay valid.
  ChunkedDocs::View view;
  std::vector<std::string_view> deletes;  // paths, collection by collection
  // Units each product gets back (negative: gives up), in the order first met.
  std::vector<std::pair<std::string, double>> stock;
  RemovalCounts counts;
};

// A day in range: not empty, and within the bounds given (its first ten
// characters are compared, so a day text with more after it still counts).
bool dayInRange(std::string_view day, const RemovalRange& range);

// What removing the range takes away, from a consistent view of the store
// (read in place: a year of records is not copied), with days of instants by
// the PC's zone rules (the ones the browsers count by):
// - sales (voided ones too) and stock movements by the local day of `at`;
//   expenses, withdrawals, purchases, orders and account moves by `date`;
//   cash closings by their day; shifts by the local day of `start`, except
//   open ones (someone is working in them); change-log entries by `at`;
// - a withdrawal's own-use movement goes with its withdrawal, whatever its day;
// - a month closing only when its whole month lies in range;
// - every product and combo when `alsoProducts`;
// - with `restoreStock` (and products kept): each removed sale that was not
//   voided gives its units back, each removed intake takes its units away, and
//   each removed write-off or own use gives its units back.
RemovalPlan planRemoval(ChunkedDocs::View view, const RemovalRange& range, const ZoneRules& zone);

// Carries the plan out as one batch (all of it or, after a crash or a
// refusal, none of it), with `log` set at `logPath` in the same batch. Each
// product's stock is read just before the batch and becomes the larger of 0
// and stock + units, so the window for another device's sale is that short;
// products deleted meanwhile are passed by.
// The plan is consumed: the documents it read are let go once the batch is
// queued.
OpResult applyRemoval(DB& db, RemovalPlan plan, const std::string& logPath, const boost::json::value& log);

// {"accountMoves":1,"audit":0,...}: every count, keys in byte order.
std::string countsJson(const RemovalCounts& counts);

}  // namespace store
