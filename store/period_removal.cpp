#include "store/period_removal.h"

#include <charconv>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "export/local_stamp.h"
#include "export/numbers.h"
#include "export/records.h"
#include "store/json_read.h"

namespace store {
namespace {
using exports::Record;
using exports::text;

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

// The local day of the PC for the instant field `key`; empty when it is not one.
class InstantDays {
 public:
  std::string_view dayOf(const Record& r, std::string_view key) {
    auto secs = exports::parseRfc3339(text(r, key));
    if (!secs) return {};
    day_ = dates_.at(*secs).day;
    return day_;
  }

 private:
  exports::LocalDates dates_;
  std::string day_;
};

std::string pathOf(std::string_view collection, std::string_view id) {
  std::string path;
  path.reserve(collection.size() + 1 + id.size());
  path.append(collection).push_back('/');
  path.append(id);
  return path;
}

class StockChanges {
 public:
  void add(std::string_view productId, double units) {
    if (productId.empty() || units == 0) return;
    std::string path = pathOf("products", productId);
    auto [it, fresh] = index_.try_emplace(path, list_.size());
    if (fresh) list_.emplace_back(std::move(path), 0.0);
    list_[it->second].second += units;
  }
  std::vector<std::pair<std::string, double>> take() {
    std::vector<std::pair<std::string, double>> out;
    for (auto& entry : list_)
      if (entry.second != 0) out.push_back(std::move(entry));
    return out;
  }

 private:
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<std::pair<std::string, double>> list_;
};

double num(const boost::json::value& v) { return exports::num(v); }
}  // namespace

const std::vector<std::string>& removalCollections() {
  static const std::vector<std::string> names = {
      "sales",  "movements",    "expenses",     "withdrawals", "purchases", "orders", "accountMoves",
      "cashClosings", "closings", "shifts",     "audit",       "products",  "promos"};
  return names;
}

bool dayInRange(std::string_view day, const RemovalRange& range) {
  if (day.empty()) return false;
  day = day.substr(0, 10);
  return (range.from.empty() || day >= range.from) && (range.to.empty() || day <= range.to);
}

RemovalPlan planRemoval(const DocMap& docs, const RemovalRange& range) {
  exports::ParsedDocs parsed;
  InstantDays days;
  RemovalPlan plan;
  StockChanges stock;
  const bool restore = range.restoreStock && !range.alsoProducts;
  auto take = [&](std::string_view collection, const Record& r, std::size_t& count) {
    plan.deletes.push_back(pathOf(collection, r.id));
    ++count;
  };
  auto byDate = [&](std::string_view collection, std::size_t& count) {
    for (const Record& r : exports::children(docs, collection, parsed))
      if (dayInRange(text(r, "date"), range)) take(collection, r, count);
  };

  for (const Record& sale : exports::children(docs, "sales", parsed)) {
    if (!dayInRange(days.dayOf(sale, "at"), range)) continue;
    take("sales", sale, plan.counts.sales);
    if (!restore || exports::flag(sale, "voided")) continue;
    const boost::json::value* items = exports::field(sale, "items");
    if (!items || !items->is_array()) continue;
    for (const auto& line : items->get_array()) {
      if (!line.is_object()) continue;
      const boost::json::value* qty = line.get_object().if_contains("qty");
      const boost::json::value* parts = line.get_object().if_contains("components");
      if (!parts || !parts->is_array()) continue;
      for (const auto& part : parts->get_array()) {
        if (!part.is_object()) continue;
        const boost::json::value* id = part.get_object().if_contains("productId");
        const boost::json::value* partQty = part.get_object().if_contains("qty");
        if (id && id->is_string())
          stock.add(id->get_string(), (partQty ? num(*partQty) : 0) * (qty ? num(*qty) : 0));
      }
    }
  }

  // A withdrawal of goods and its own-use movement are one record: they go
  // together, by the withdrawal's day.
  std::vector<Record> withdrawals = exports::children(docs, "withdrawals", parsed);
  std::unordered_map<std::string_view, bool> movementOfWithdrawal;
  for (const Record& w : withdrawals) {
    std::string_view movement = text(w, "movementId");
    if (!movement.empty()) movementOfWithdrawal[movement] = dayInRange(text(w, "date"), range);
  }
  for (const Record& m : exports::children(docs, "movements", parsed)) {
    auto owned = movementOfWithdrawal.find(m.id);
    bool selected = owned != movementOfWithdrawal.end() ? owned->second : dayInRange(days.dayOf(m, "at"), range);
    if (!selected) continue;
    take("movements", m, plan.counts.moves);
    if (!restore) continue;
    std::string_view type = text(m, "type");
    double qty = exports::number(m, "qty");
    if (type == "entrada") stock.add(text(m, "productId"), -qty);
    else if (type == "baja" || type == "autoconsumo") stock.add(text(m, "productId"), qty);
  }

  byDate("expenses", plan.counts.expenses);
  for (const Record& w : withdrawals)
    if (dayInRange(text(w, "date"), range)) take("withdrawals", w, plan.counts.withdrawals);
  byDate("purchases", plan.counts.purchases);
  byDate("orders", plan.counts.orders);
  byDate("accountMoves", plan.counts.accountMoves);
  for (const Record& c : exports::children(docs, "cashClosings", parsed))
    if (dayInRange(c.id, range)) take("cashClosings", c, plan.counts.cashClosings);
  for (const Record& c : exports::children(docs, "closings", parsed))
    if (wholeMonthInRange(c.id, range)) take("closings", c, plan.counts.closings);
  for (const Record& s : exports::children(docs, "shifts", parsed)) {
    // A shift still open belongs to someone working now: their tab closes it later.
    if (text(s, "end").empty()) continue;
    if (dayInRange(days.dayOf(s, "start"), range)) take("shifts", s, plan.counts.shifts);
  }
  for (const Record& a : exports::children(docs, "audit", parsed))
    if (dayInRange(days.dayOf(a, "at"), range)) take("audit", a, plan.counts.audit);

  if (range.alsoProducts) {
    for (const Record& p : exports::children(docs, "products", parsed)) take("products", p, plan.counts.products);
    for (const Record& p : exports::children(docs, "promos", parsed)) take("promos", p, plan.counts.promos);
  } else if (restore) {
    plan.stock = stock.take();
  }
  return plan;
}

OpResult applyRemoval(DB& db, const RemovalPlan& plan, const std::string& logPath,
                      const boost::json::value& log) {
  std::vector<boost::json::value> stockData;
  stockData.reserve(plan.stock.size());
  std::vector<OpIn> ops;
  ops.reserve(plan.deletes.size() + plan.stock.size() + 1);
  for (const std::string& path : plan.deletes) ops.push_back(OpIn{"delete", path, nullptr});
  std::vector<const std::string*> updated;
  for (const auto& [path, units] : plan.stock) {
    DocPtr doc = db.get(path);
    if (!doc || !doc->isObject()) continue;
    boost::json::value product;
    if (!parseJson(doc->bytes, product).ok() || !product.is_object()) continue;
    double now = exports::num(product.get_object().if_contains("stock"));
    stockData.push_back(boost::json::object{{"stock", std::max(0.0, now + units)}});
    updated.push_back(&path);
  }
  for (std::size_t i = 0; i < updated.size(); ++i) ops.push_back(OpIn{"update", *updated[i], &stockData[i]});
  ops.push_back(OpIn{"set", logPath, &log});
  return db.applyBatch(ops);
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
    out += "\"" + std::string(name) + "\":" + std::to_string(n);
  }
  out.push_back('}');
  return out;
}

}  // namespace store
