#include "store/period_removal.h"

#include <algorithm>
#include <charconv>
#include <future>
#include <unordered_map>

#include "export/local_stamp.h"
#include "store/json_read.h"
#include "store/json_scan.h"

namespace store {
namespace {

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// "2025-02" gives 2025 and 2; false for anything else.
bool readMonth(std::string_view ym, int& year, int& month) {
  if (ym.size() != 7 || ym[4] != '-') return false;
  auto [p1, e1] = std::from_chars(ym.data(), ym.data() + 4, year);
  auto [p2, e2] = std::from_chars(ym.data() + 5, ym.data() + 7, month);
  return e1 == std::errc() && e2 == std::errc() && p1 == ym.data() + 4 && p2 == ym.data() + 7 &&
         month >= 1 && month <= 12;
}

// Every day of the month lies in range.
bool wholeMonthInRange(std::string_view ym, const RemovalRange& range) {
  if (range.from.empty() && range.to.empty()) return true;
  int year, month;
  if (!readMonth(ym, year, month)) return false;
  static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int last = month == 2 && isLeap(year) ? 29 : lengths[month - 1];
  std::string first = std::string(ym) + "-01";
  std::string end = std::string(ym) + "-" + std::to_string(last);
  return (range.from.empty() || range.from <= first) && (range.to.empty() || end <= range.to);
}

// Each object stored directly under "<collection>/", in path order.
template <typename Fn>
void forEachChild(const ChunkedDocs::View& view, std::string_view collection, Fn fn) {
  std::string prefix = std::string(collection) + "/";
  forEachDocUnder(view, prefix, [&](const DocPtr& doc) {
    std::string_view id = doc->path.substr(prefix.size());
    if (id.find('/') != std::string_view::npos || !doc->isObject()) return;
    fn(id, *doc);
  });
}

std::string pathOf(std::string_view collection, std::string_view id) {
  std::string path;
  path.reserve(collection.size() + 1 + id.size());
  path.append(collection).push_back('/');
  path.append(id);
  return path;
}

// Keyed by the product id as it lies in the documents' bytes (the plan's view
// keeps them), so a year of sale lines makes no text of its own.
class StockChanges {
 public:
  void add(std::string_view productId, double units) {
    if (productId.empty() || units == 0) return;
    auto [it, fresh] = index_.try_emplace(productId, list_.size());
    if (fresh) list_.emplace_back(pathOf("products", productId), 0.0);
    list_[it->second].second += units;
  }
  std::vector<std::pair<std::string, double>> take() {
    std::vector<std::pair<std::string, double>> out;
    for (auto& entry : list_)
      if (entry.second != 0) out.push_back(std::move(entry));
    return out;
  }

 private:
  std::unordered_map<std::string_view, std::size_t> index_;
  std::vector<std::pair<std::string, double>> list_;
};

}  // namespace

bool dayInRange(std::string_view day, const RemovalRange& range) {
  if (day.empty()) return false;
  day = day.substr(0, 10);
  return (range.from.empty() || day >= range.from) && (range.to.empty() || day <= range.to);
}

RemovalPlan planRemoval(ChunkedDocs::View view, const RemovalRange& range, const ZoneRules& zone) {
  ZoneDays days(zone);
  RemovalPlan plan;
  plan.view = std::move(view);
  const ChunkedDocs::View& docs = plan.view;
  StockChanges stock;
  const bool restore = range.restoreStock && !range.alsoProducts && !range.countOnly;
  // Only what decides is read, straight from each document's bytes.
  auto dayOfInstant = [&days](const Doc& doc, std::string_view key) -> std::string {
    RawField f = topField(doc.bytes, key);
    if (!f.isString) return {};
    auto secs = exports::parseRfc3339(f.text);
    return secs ? days.dayOf(*secs * 1000) : std::string();
  };
  auto dateOf = [](const Doc& doc) -> std::string_view {
    RawField f = topField(doc.bytes, "date");
    return f.isString ? f.text : std::string_view();
  };
  // The id is the tail of the document's own path, which the view keeps alive.
  auto take = [&](std::string_view collection, std::string_view id, std::size_t& count) {
    plan.deletes.emplace_back(id.data() - collection.size() - 1, collection.size() + 1 + id.size());
    ++count;
  };
  auto byDate = [&](std::string_view collection, std::size_t& count) {
    forEachChild(docs, collection, [&](std::string_view id, const Doc& doc) {
      if (dayInRange(dateOf(doc), range)) take(collection, id, count);
    });
  };

  forEachChild(docs, "sales", [&](std::string_view id, const Doc& doc) {
    if (!dayInRange(dayOfInstant(doc, "at"), range)) return;
    take("sales", id, plan.counts.sales);
    if (!restore || topField(doc.bytes, "voided").text == "true") return;
    // Each line's units of each of its components, read from the bytes.
    forEachElement(topField(doc.bytes, "items").text, [&](std::string_view line) {
      double qty = numberOf(topField(line, "qty"));
      forEachElement(topField(line, "components").text, [&](std::string_view part) {
        RawField product = topField(part, "productId");
        if (product.isString) stock.add(product.text, numberOf(topField(part, "qty")) * qty);
      });
    });
  });

  // A withdrawal of goods and its own-use movement are one record: they go
  // together, by the withdrawal's day.
  std::unordered_map<std::string_view, bool> movementOfWithdrawal;
  forEachChild(docs, "withdrawals", [&](std::string_view, const Doc& doc) {
    RawField movement = topField(doc.bytes, "movementId");
    if (movement.isString && !movement.text.empty())
      movementOfWithdrawal[movement.text] = dayInRange(dateOf(doc), range);
  });
  forEachChild(docs, "movements", [&](std::string_view id, const Doc& doc) {
    auto owned = movementOfWithdrawal.find(id);
    bool selected = owned != movementOfWithdrawal.end() ? owned->second : dayInRange(dayOfInstant(doc, "at"), range);
    if (!selected) return;
    take("movements", id, plan.counts.moves);
    if (!restore) return;
    RawField type = topField(doc.bytes, "type");
    RawField product = topField(doc.bytes, "productId");
    if (!type.isString || !product.isString) return;
    double qty = numberOf(topField(doc.bytes, "qty"));
    if (type.text == "entrada") stock.add(product.text, -qty);
    else if (type.text == "baja" || type.text == "autoconsumo") stock.add(product.text, qty);
  });

  byDate("expenses", plan.counts.expenses);
  byDate("withdrawals", plan.counts.withdrawals);
  byDate("purchases", plan.counts.purchases);
  byDate("orders", plan.counts.orders);
  byDate("accountMoves", plan.counts.accountMoves);
  forEachChild(docs, "cashClosings", [&](std::string_view id, const Doc&) {
    if (dayInRange(id, range)) take("cashClosings", id, plan.counts.cashClosings);
  });
  forEachChild(docs, "closings", [&](std::string_view id, const Doc&) {
    if (wholeMonthInRange(id, range)) take("closings", id, plan.counts.closings);
  });
  forEachChild(docs, "shifts", [&](std::string_view id, const Doc& doc) {
    // A shift still open belongs to someone working now: their tab closes it later.
    RawField end = topField(doc.bytes, "end");
    if (!end.isString || end.text.empty()) return;
    if (dayInRange(dayOfInstant(doc, "start"), range)) take("shifts", id, plan.counts.shifts);
  });
  forEachChild(docs, "audit", [&](std::string_view id, const Doc& doc) {
    if (dayInRange(dayOfInstant(doc, "at"), range)) take("audit", id, plan.counts.audit);
  });

  if (range.alsoProducts) {
    forEachChild(docs, "products", [&](std::string_view id, const Doc&) { take("products", id, plan.counts.products); });
    forEachChild(docs, "promos", [&](std::string_view id, const Doc&) { take("promos", id, plan.counts.promos); });
  } else if (restore) {
    plan.stock = stock.take();
  }
  return plan;
}

OpResult applyRemoval(DB& db, RemovalPlan plan, const std::string& logPath, const boost::json::value& log) {
  std::vector<boost::json::value> stockData;
  stockData.reserve(plan.stock.size());
  std::vector<OpIn> ops;
  ops.reserve(plan.deletes.size() + plan.stock.size() + 1);
  // In path order, the store's own: it takes them out in one walk, and the
  // sorting is done here rather than under its lock.
  std::sort(plan.deletes.begin(), plan.deletes.end());
  for (std::string_view path : plan.deletes) ops.push_back(OpIn{"delete", path, nullptr});
  // The units given back are added under the store's lock, so a sale made
  // while the removal was planned is never overwritten; the floor at 0 is
  // the store's own.
  std::vector<const std::string*> updated;
  for (const auto& [path, units] : plan.stock) {
    DocPtr doc = db.get(path);
    if (!doc || !doc->isObject() || units == 0) continue;
    stockData.push_back(boost::json::object{{"stock", units}});
    updated.push_back(&path);
  }
  for (std::size_t i = 0; i < updated.size(); ++i) ops.push_back(OpIn{"add", *updated[i], &stockData[i]});
  ops.push_back(OpIn{"set", logPath, &log});
  std::promise<OpResult> result;
  std::future<OpResult> applied = result.get_future();
  db.submit(ops, true, [&result](OpResult r) { result.set_value(std::move(r)); });
  // The store took its own copies of the paths: let go of the documents read,
  // so that the deletions change the store's chunks in place instead of
  // copying every one of them away from this view.
  ops.clear();
  plan.deletes.clear();
  plan.view.clear();
  return applied.get();
}

std::string countsJson(const RemovalCounts& c) {
  const std::pair<const char*, std::size_t> fields[] = {
      {"accountMoves", c.accountMoves}, {"audit", c.audit},       {"cashClosings", c.cashClosings},
      {"closings", c.closings},         {"expenses", c.expenses}, {"moves", c.moves},
      {"orders", c.orders},             {"products", c.products}, {"promos", c.promos},
      {"purchases", c.purchases},       {"sales", c.sales},       {"shifts", c.shifts},
      {"withdrawals", c.withdrawals}};
  std::string out = "{";
  for (const auto& [name, n] : fields) {
    if (out.size() > 1) out.push_back(',');
    out.push_back('"');
    out += name;
    out += "\":";
    out += std::to_string(n);
  }
  out.push_back('}');
  return out;
}

}  // namespace store
