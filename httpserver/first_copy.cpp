#include "httpserver/first_copy.h"

#include <algorithm>
#include <boost/json.hpp>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "common/day_start.h"
#include "common/time_text.h"
#include "store/canonical_json.h"
#include "store/json_scan.h"

namespace httpserver {
namespace {
// THE FIRST COPY
//
// A device joins with every document of the collections that do not grow
// with time: products, combos (promos), customers, staff, the settings and
// administrators, closings of months and of cash days (one small document a
// day).
//
// Of the collections below it receives the recent part: every document whose
// key is at least the start of the current month on this PC, and at least the
// newest `window` of them (what the session's lists show: the newest 5000
// sales, 300 movements, 100 shifts, 300 change-log entries), ties included.
//
// The customers' account moves (accountMoves) are cut by their day, at the
// start of the month or the first day of the sales sent, whichever is older:
// the charge of every sale a device holds, and so can void, is held with it.
// A customer's debt is the sum of all their moves, so with the cut each
// customer comes with what the older moves add up to ("carried" in `held`,
// by customer id: the signed sum of `venta` and `pago` amounts, for every
// customer with an older move). An older move that is changed or deleted
// later reaches the streams with the document it replaces ("was"), so a
// device that does not hold it takes the old value out of its carried sum and
// the new one in: debts stay exact without the device ever holding the move.
// The moves panel reads a customer's older moves by range (customerId).
// The key is the latest of the record's time fields; an unpaid purchase or a
// pending order stays open (kOpenKey) and so is always sent, as is a record
// without a time. Older records come through the range read (/api/range).
//
// An update of a document of these collections reaches the change streams as
// the whole resulting document (a "set"; the journal keeps the update): a
// device that does not hold the record, or holds it in a fetched range, then
// never has to build a document from an update's fields, and needs no second
// request to the PC to learn the rest.
enum class KeyKind { Instant, Day };
struct Cut {
  std::string_view collection;
  std::vector<std::string_view> fields;  // the key is the latest of them
  KeyKind kind;
  std::size_t window;
  // Whether the record is still open (always recent); null: never.
  bool (*open)(std::string_view bytes) = nullptr;
  // Held at least from the day of this collection's cut (cut before it in
  // the table), and sent with the carried sums of the older records.
  std::string_view alongside = {};
};
bool unpaid(std::string_view bytes) { return store::topField(bytes, "paid").text != "true"; }
bool pending(std::string_view bytes) {
  store::RawField f = store::topField(bytes, "status");
  return f.isString && f.text == "pendiente";
}
const std::vector<Cut>& cuts() {
  static const std::vector<Cut> table = {
      {"sales", {"at"}, KeyKind::Instant, 5000},
      {"movements", {"at"}, KeyKind::Instant, 300},
      {"shifts", {"start"}, KeyKind::Instant, 100},
      {"audit", {"at"}, KeyKind::Instant, 300},
      {"expenses", {"date"}, KeyKind::Day, 200},
      {"withdrawals", {"date"}, KeyKind::Day, 200},
      {"purchases", {"date", "paidDate"}, KeyKind::Day, 200, unpaid},
      {"orders", {"date"}, KeyKind::Day, 200, pending},
      {"accountMoves", {"date"}, KeyKind::Day, 0, nullptr, "sales"},
  };
  return table;
}

const Cut* cutOf(std::string_view collection) {
  for (const Cut& c : cuts())
    if (c.collection == collection) return &c;
  return nullptr;
}

// A view into the document's bytes, or kOpenKey.
std::string_view keyOf(const Cut& cut, std::string_view bytes) {
  if (cut.open && cut.open(bytes)) return store::kOpenKey;
  std::string_view key;
  for (std::string_view field : cut.fields) {
    store::RawField f = store::topField(bytes, field);
    if (f.present && f.isString && f.text > key) key = f.text;
  }
  return key.empty() ? store::kOpenKey : key;
}

// Whether some time field of the document lies in [from, to).
bool inRange(const Cut& cut, std::string_view bytes, const KeyRange& range) {
  for (std::string_view field : cut.fields) {
    store::RawField f = store::topField(bytes, field);
    if (f.present && f.isString && !f.text.empty() && f.text >= range.from && f.text < range.to) return true;
  }
  return false;
}

std::string monthStartKey(const Cut& cut, std::int64_t nowMillis) {
  std::string first = localDay(nowMillis).substr(0, 8) + "01";
  if (cut.kind == KeyKind::Day) return first;
  auto start = localDayStart(first);
  return start ? isoUtc(*start) : first;
}

// The local day of an instant key ("2025-03-05T17:07:09.123Z"); empty when unreadable.
std::string dayOfInstant(std::string_view key) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  if (key.size() < 19 || std::sscanf(std::string(key.substr(0, 19)).c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h,
                                     &mi, &sec) != 6)
    return {};
  using namespace std::chrono;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!ymd.ok()) return {};
  const auto at = sys_days{ymd} + hours{h} + minutes{mi} + seconds{sec};
  return localDay(duration_cast<milliseconds>(at.time_since_epoch()).count());
}

// A move's amount as the browser counts it: a number, or a text that is one; else 0.
double amountOf(std::string_view bytes) {
  store::RawField f = store::topField(bytes, "amount");
  if (!f.present) return 0;
  std::string text(f.text);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  std::size_t lead = 0;
  while (lead < text.size() && std::isspace(static_cast<unsigned char>(text[lead]))) ++lead;
  if (lead == text.size() || (!f.isString && text == "null")) return 0;
  char* end = nullptr;
  const double n = std::strtod(text.c_str() + lead, &end);
  return end == text.c_str() + text.size() && std::isfinite(n) ? n : 0;
}

// {"<customer id>":<signed sum>,...} of the moves of the view filed before
// `since`. Read from the view, outside the store's lock: a year of moves
// takes long enough to hold up every sale while it is summed. Added up in the
// order of their filing, as the index keeps them, so every device gets the
// same sums.
std::string carriedSums(const store::ChunkedDocs::View& view, const Cut& cut, const std::string& since) {
  std::vector<store::TimeIndex::Entry> older;
  const std::string prefix = std::string(cut.collection) + "/";
  store::forEachDocUnder(view, prefix, [&](const store::DocPtr& doc) {
    if (doc->path.find('/', prefix.size()) != std::string_view::npos) return;  // not one of its records
    std::string_view key = keyOf(cut, doc->bytes);
    if (key < since) older.push_back({key, doc});
  });
  std::sort(older.begin(), older.end(), store::TimeIndex::Before{});
  std::map<std::string, double> sums;
  for (const auto& entry : older) {
    std::string_view bytes = entry.doc->bytes;
    store::RawField customer = store::topField(bytes, "customerId");
    double& sum = sums[customer.isString ? std::string(customer.text) : std::string()];
    store::RawField type = store::topField(bytes, "type");
    const int sign = !type.isString ? 0 : type.text == "venta" ? 1 : type.text == "pago" ? -1 : 0;
    if (sign) sum += sign * amountOf(bytes);
  }
  std::string out = "{";
  for (const auto& [customer, sum] : sums) {
    if (out.size() > 1) out.push_back(',');
    out.push_back('"');
    out += customer;  // as stored, escapes included
    out += "\":";
    out += boost::json::serialize(boost::json::value(sum));
  }
  out.push_back('}');
  return out;
}

// The first day whose every record is at or after `since`: a day's key is
// its own text; an instant's local day starts near its UTC date.
std::string firstWholeDay(const Cut& cut, const std::string& since) {
  if (cut.kind == KeyKind::Day || since.empty() || since == store::kOpenKey) return since;
  auto utcDay = localDayStart(since.substr(0, 10));
  if (!utcDay) return since;
  std::string day = localDay(*utcDay - 86400000LL);
  for (int i = 0; i < 4; ++i, day = nextDay(day)) {
    auto start = localDayStart(day);
    if (start && isoUtc(*start) >= since) return day;
  }
  return day;
}
}  // namespace

std::vector<store::TimeFiling> timeFilings() {
  std::vector<store::TimeFiling> out;
  for (const Cut& c : cuts()) {
    const Cut* cut = &c;
    out.push_back({std::string(c.collection), [cut](std::string_view bytes) { return keyOf(*cut, bytes); },
                   !c.alongside.empty()});
  }
  return out;
}

bool isCutCollection(std::string_view collection) { return cutOf(collection) != nullptr; }

RecentPart pickRecent(const store::TimeIndex& index, std::int64_t nowMillis) {
  RecentPart out;
  out.held = "{";
  std::map<std::string_view, std::string> sinceOf;
  for (const Cut& cut : cuts()) {
    const store::TimeIndex::Filed* filed = index.filed(cut.collection);
    if (!filed) continue;
    std::string since = monthStartKey(cut, nowMillis);
    if (!cut.alongside.empty()) {
      auto other = sinceOf.find(cut.alongside);
      const std::string& otherSince = other == sinceOf.end() ? std::string() : other->second;
      // All of them when all of the other went; else from its first day.
      if (otherSince.empty()) since.clear();
      else if (std::string day = dayOfInstant(otherSince); !day.empty() && day < since) since = day;
    }
    std::size_t taken = 0;
    for (auto it = filed->rbegin(); it != filed->rend(); ++it) {
      if (it->key < since && taken >= cut.window) break;
      if (it->key < since) since = it->key;  // still filling the window
      out.docs.push_back(it->doc);
      ++taken;
    }
    if (cut.window && taken < cut.window) since.clear();  // the whole collection was sent
    if (!since.empty() && taken < filed->size()) out.cut = true;
    sinceOf[cut.collection] = since;
    if (out.held.size() > 1) out.held += ',';
    store::appendJsonString(out.held, cut.collection);
    out.held += ":{\"since\":";
    store::appendJsonString(out.held, since);
    out.held += ",\"day\":";
    store::appendJsonString(out.held, firstWholeDay(cut, since));
    if (!cut.alongside.empty()) {
      out.held += ",\"carried\":";
      out.carried.push_back({out.held.size(), &cut, since});
    }
    out.held += '}';
  }
  out.held += '}';
  return out;
}

void finishHeld(const store::ChunkedDocs::View& view, RecentPart& part) {
  // From the last, so the places of the earlier ones stay where they were.
  for (auto it = part.carried.rbegin(); it != part.carried.rend(); ++it)
    part.held.insert(it->at, carriedSums(view, *static_cast<const Cut*>(it->cut), it->since));
  part.carried.clear();
}

std::vector<store::DocPtr> firstCopyDocs(const store::ChunkedDocs::View& view, std::vector<store::DocPtr> recent) {
  std::vector<store::DocPtr> all;
  all.reserve(recent.size() + 4096);
  // A run of a cut collection is stepped over by a search, not walked
  // document by document.
  std::size_t i = 0, j = 0;  // chunk, place in it
  while (i < view.size()) {
    const auto& chunk = *view[i];
    if (j >= chunk.size()) {
      ++i;
      j = 0;
      continue;
    }
    const store::DocPtr& doc = chunk[j];
    std::string_view path = doc->path;
    std::size_t slash = path.find('/');
    if (slash == std::string_view::npos || !cutOf(path.substr(0, slash))) {
      all.push_back(doc);
      ++j;
      continue;
    }
    // Past the collection: the first path at or after "<collection>0" ('0' follows '/').
    const std::string bound = std::string(path.substr(0, slash)) + '0';
    std::size_t lo = i, hi = view.size();
    while (hi - lo > 1) {
      std::size_t mid = (lo + hi) / 2;
      if (view[mid]->front()->path < bound) lo = mid;
      else hi = mid;
    }
    i = lo;
    const auto& at = *view[i];
    j = static_cast<std::size_t>(
        std::lower_bound(at.begin(), at.end(), bound,
                         [](const store::DocPtr& d, const std::string& b) { return d->path < b; }) -
        at.begin());
  }
  all.insert(all.end(), recent.begin(), recent.end());
  std::sort(all.begin(), all.end(),
            [](const store::DocPtr& a, const store::DocPtr& b) { return a->path < b->path; });
  return all;
}

std::size_t appendMembers(std::string& out, const std::vector<store::DocPtr>& docs, std::size_t from,
                          std::size_t bytes) {
  std::size_t i = from;
  const std::size_t until = out.size() + bytes;
  for (; i < docs.size() && out.size() < until; ++i) {
    if (i) out.push_back(',');
    store::appendJsonString(out, docs[i]->path);
    out.push_back(':');
    out += docs[i]->bytes;
  }
  return i;
}

std::vector<store::DocPtr> pickRange(const store::TimeIndex& index, std::string_view collection,
                                     const KeyRange& range, std::size_t limit, std::string_view customerId) {
  std::vector<store::DocPtr> out;
  const Cut* cut = cutOf(collection);
  const store::TimeIndex::Filed* filed = index.filed(collection);
  if (!cut || !filed) return out;
  // The key is the latest time field, so a record with a field in the range
  // has its key at or after `from`; with one field the key is that field.
  auto first = filed->lower_bound(std::string_view(range.from));
  auto last = cut->fields.size() == 1 ? filed->lower_bound(std::string_view(range.to)) : filed->end();
  for (auto it = std::make_reverse_iterator(last); it != std::make_reverse_iterator(first); ++it) {
    if (!inRange(*cut, it->doc->bytes, range)) continue;
    if (!customerId.empty()) {
      store::RawField f = store::topField(it->doc->bytes, "customerId");
      if (!f.isString || f.text != customerId) continue;
    }
    out.push_back(it->doc);
    if (limit && out.size() >= limit) break;
  }
  return out;
}

bool keysOfDays(std::string_view collection, std::string_view from, std::string_view to, KeyRange& out) {
  const Cut* cut = cutOf(collection);
  if (!cut) return false;
  auto start = localDayStart(from);
  auto end = localDayStart(to);
  if (!start || !end || to < from) return false;
  if (cut->kind == KeyKind::Day) {
    out = {std::string(from), nextDay(to)};
    return true;
  }
  auto after = localDayStart(nextDay(to));
  if (!after) return false;
  out = {isoUtc(*start), isoUtc(*after)};
  return true;
}

}  // namespace httpserver
