#include "export/export_all.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <unordered_set>

#include "export/lower_text.h"
#include "platform/path.h"
#include "platform/platform.h"
#include "store/write_atomic.h"

namespace exports {

namespace {
enum Family { kSales, kExpenses, kPurchases, kWithdrawals, kMoves, kCustomers, kProducts, kFamilies };

struct FamilyInfo {
  std::string_view collection;
  std::string_view sortField;
  std::string_view filePrefix;  // of the monthly files
};
constexpr FamilyInfo kInfo[kFamilies] = {
    {"sales", "at", "ventas-"},
    {"expenses", "date", "gastos-"},
    {"purchases", "at", "compras-"},
    {"withdrawals", "at", "retiros-y-consumo-"},
    {"accountMoves", "at", ""},
    {"customers", "name", ""},
    {"products", "name", ""},
};
constexpr bool monthly(int f) { return f < kProducts && !kInfo[f].filePrefix.empty(); }

// The family a document's path puts it in, or kFamilies.
int familyOf(std::string_view path) {
  std::size_t slash = path.find('/');
  if (slash == std::string_view::npos || path.find('/', slash + 1) != std::string_view::npos) return kFamilies;
  std::string_view collection = path.substr(0, slash);
  for (int f = 0; f < kFamilies; ++f)
    if (kInfo[f].collection == collection) return f;
  return kFamilies;
}

// What an export reads of the store in one run.
class Reading {
 public:
  // The month whose file holds the record: the local month of a sale's
  // instant, the first seven characters of the others' stored date; empty
  // when the record belongs to no file.
  std::string monthOf(int family, const store::Doc& doc) {
    if (!doc.isObject()) return {};
    if (family == kSales) {
      std::optional<std::int64_t> at = parseRfc3339(fieldText(doc, "at", decoded));
      return at ? dates.at(*at).month : std::string();
    }
    std::string_view date = fieldText(doc, "date", decoded);
    return date.size() >= 10 ? std::string(date.substr(0, 7)) : std::string();
  }
  // The family's records with their sort keys (and months), not yet in order;
  // keys that had to be decoded stay in `keys`.
  std::vector<Entry> entries(const store::ChunkedDocs::View& view, int family, std::deque<std::string>& keys) {
    std::vector<Entry> out = children(view, kInfo[family].collection);
    for (Entry& e : out) {
      e.key = fieldText(*e.doc, kInfo[family].sortField, keys);
      // Names sort without regard to letter case.
      if (family == kCustomers || family == kProducts) e.key = keys.emplace_back(lowerText(e.key));
      if (monthly(family)) e.month = monthOf(family, *e.doc);
    }
    return out;
  }

  LocalDates dates;
  DocReader reader;
  std::deque<std::string> decoded;  // texts that were escaped, or lowered
};

Records inOrder(const std::vector<Entry>& entries) {
  Records out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(&e);
  sortByKey(out);
  return out;
}

// Calls `changed` with the old and the new version (either may be null) of
// every document that differs between the two views. Chunks shared by both
// are passed by whole.
template <class F>
void diff(const store::ChunkedDocs::View& before, const store::ChunkedDocs::View& after, F&& changed) {
  std::size_t i = 0, a = 0, j = 0, b = 0;
  while (i < before.size() || j < after.size()) {
    if (a == 0 && b == 0 && i < before.size() && j < after.size() && before[i] == after[j]) {
      ++i;
      ++j;
      continue;
    }
    const store::DocPtr* old = i < before.size() ? &(*before[i])[a] : nullptr;
    const store::DocPtr* now = j < after.size() ? &(*after[j])[b] : nullptr;
    auto nextOld = [&] {
      if (++a == before[i]->size()) a = 0, ++i;
    };
    auto nextNow = [&] {
      if (++b == after[j]->size()) b = 0, ++j;
    };
    if (now == nullptr || (old && (*old)->path < (*now)->path)) {
      changed(old->get(), nullptr);
      nextOld();
    } else if (old == nullptr || (*now)->path < (*old)->path) {
      changed(nullptr, now->get());
      nextNow();
    } else {
      if (*old != *now) changed(old->get(), now->get());
      nextOld();
      nextNow();
    }
  }
}

void addDays(DaySums& into, const DaySums& from) {
  // Each figure of a day comes from one family, and within it from one
  // share: adding to zero keeps it exactly as a whole rebuild sums it.
  for (const auto& [key, d] : from) {
    DaySum& t = into[key];
    t.tickets += d.tickets;
    t.rev += d.rev;
    t.cost += d.cost;
    t.exp += d.exp;
    t.cashSales += d.cashSales;
    t.cashExp += d.cashExp;
    t.own += d.own;
    t.drawn += d.drawn;
    t.cashBuy += d.cashBuy;
  }
}
}  // namespace

namespace {
bool entryBefore(const Entry& a, const Entry& b) { return a.key < b.key || (a.key == b.key && a.id < b.id); }

Records pointers(const std::vector<Entry>& entries) {
  Records out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(&e);
  return out;
}
}  // namespace

void ExportState::buildChanges(const store::ChunkedDocs::View& view, const FileSink& write,
                               const std::function<bool(const std::string& name)>& exists) {
  Reading reading;
  std::array<bool, kFamilies> changed{};
  std::array<std::set<std::string>, kMonthly> dirtyMonths;
  if (first_) {
    changed.fill(true);
    for (int f = 0; f < kMonthly; ++f) {
      for (Entry& e : reading.entries(view, f, keyTexts_)) {
        if (e.month.empty()) continue;
        dirtyMonths[f].insert(e.month);
        index_[f][e.month].push_back(std::move(e));
      }
      for (auto& [m, entries] : index_[f]) std::sort(entries.begin(), entries.end(), entryBefore);
    }
  } else {
    // Out of its month as it was, into its month as it is: gathered by month
    // and taken in with one pass over each, since an erase or an insert at a
    // time moves the month's later entries each time, and a busy minute
    // brings thousands of sales into one month.
    struct MonthChanges {
      std::unordered_set<const store::Doc*> gone;
      std::vector<Entry> added;
    };
    std::array<std::map<std::string, MonthChanges>, kMonthly> changes;
    diff(seen_, view, [&](const store::Doc* old, const store::Doc* now) {
      int f = familyOf(old ? old->path : now->path);
      if (f == kFamilies) return;
      changed[f] = true;
      if (!monthly(f)) return;
      if (old)
        if (std::string m = reading.monthOf(f, *old); !m.empty()) {
          dirtyMonths[f].insert(m);
          changes[f][m].gone.insert(old);
        }
      if (now)
        if (std::string m = reading.monthOf(f, *now); !m.empty()) {
          dirtyMonths[f].insert(m);
          std::string_view prefix = kInfo[f].collection;
          changes[f][m].added.push_back(
              Entry{now, now->path.substr(prefix.size() + 1), fieldText(*now, kInfo[f].sortField, keyTexts_), {}});
        }
    });
    for (int f = 0; f < kMonthly; ++f)
      for (auto& [m, change] : changes[f]) {
        auto& entries = index_[f][m];
        if (!change.gone.empty())
          std::erase_if(entries, [&gone = change.gone](const Entry& e) { return gone.contains(e.doc); });
        // Stable: a new entry goes after those equal to it, as an insert at its upper bound puts it.
        std::stable_sort(change.added.begin(), change.added.end(), entryBefore);
        const auto kept = static_cast<std::ptrdiff_t>(entries.size());
        entries.insert(entries.end(), std::make_move_iterator(change.added.begin()),
                       std::make_move_iterator(change.added.end()));
        std::inplace_merge(entries.begin(), entries.begin() + kept, entries.end(), entryBefore);
      }
  }
  // A file that went missing is written again.
  for (int f = 0; f < kMonthly; ++f)
    for (const auto& [m, entries] : index_[f])
      if (!exists(std::string(kInfo[f].filePrefix) + m + ".csv")) {
        changed[f] = true;
        dirtyMonths[f].insert(m);
      }
  bool summaryDue = first_ || !exists("resumen-diario.csv");
  if (!exists("inventario-actual.csv")) changed[kProducts] = true;
  if (creditWritten_ && (!exists("fiado-movimientos.csv") || !exists("fiado-clientes.csv")))
    changed[kMoves] = true;

  // The families in the order their files have always been written.
  for (int f : {kSales, kExpenses, kPurchases, kMoves, kWithdrawals}) {
    if (f == kMoves) {
      if (!changed[kMoves] && !changed[kCustomers]) continue;
      std::vector<Entry> moves = reading.entries(view, kMoves, reading.decoded);
      std::vector<Entry> customers = reading.entries(view, kCustomers, reading.decoded);
      creditFiles(inOrder(moves), inOrder(customers), reading.reader, write);
      creditWritten_ = creditWritten_ || !moves.empty() || !customers.empty();
      continue;
    }
    if (!changed[f]) continue;
    summaryDue = true;
    for (const std::string& m : dirtyMonths[f]) {
      auto it = index_[f].find(m);
      if (it == index_[f].end() || it->second.empty()) {
        // No record left in that month: its file keeps its last content.
        if (it != index_[f].end()) index_[f].erase(it);
        if (f != kPurchases) monthDays_[f].erase(m);
        continue;
      }
      Records records = pointers(it->second);
      DaySums days;
      CsvFile file = f == kSales       ? salesFile(records, reading.reader, reading.dates, days)
                     : f == kExpenses  ? expensesFile(records, reading.reader, days)
                     : f == kPurchases ? purchasesFile(records, reading.reader)
                                       : withdrawalsFile(records, reading.reader, days);
      if (f != kPurchases) monthDays_[f][m] = std::move(days);
      write(std::string(kInfo[f].filePrefix) + m + ".csv", file);
    }
    if (f == kPurchases) {
      // Few records: their share of the summary is summed afresh, in order.
      Records all;
      for (const auto& [m, entries] : index_[f])
        for (const Entry& e : entries) all.push_back(&e);
      sortByKey(all);
      purchaseDays_.clear();
      purchaseDays(all, reading.reader, purchaseDays_);
    }
  }

  if (summaryDue) {
    DaySums days;
    for (int f : {kSales, kExpenses, kWithdrawals})
      for (const auto& [m, share] : monthDays_[f]) addDays(days, share);
    addDays(days, purchaseDays_);
    write("resumen-diario.csv", summaryFile(days));
  }
  if (changed[kProducts]) {
    std::vector<Entry> products = reading.entries(view, kProducts, reading.decoded);
    write("inventario-actual.csv", inventoryFile(inOrder(products), reading.reader));
  }
  seen_ = view;
  first_ = false;
}

void ExportState::exportChanges(const store::ChunkedDocs::View& view, const std::string& folder) {
  // Made again in case someone removed it while the server runs; when this
  // fails, every write below logs why.
  std::error_code ignored;
  std::filesystem::create_directories(platform::fsPath(folder), ignored);
  buildChanges(
      view,
      [&folder](const std::string& name, const CsvFile& file) {
        store::writeAtomic(folder + "/" + name, file.bytes());
      },
      [&folder](const std::string& name) {
        std::error_code ec;
        return std::filesystem::exists(platform::fsPath(folder + "/" + name), ec);
      });
}

void ExportState::exportChanges(const store::DB& db) {
  const bool whole = first_;
  exportChanges(db.view(), db.dir() + "/" + kExportFolder);
  // Only a whole export frees enough to be worth giving back: the release
  // walks every heap of the process under its lock, holding up the threads
  // that answer sales (for tens of ms, at times hundreds, with a year loaded).
  if (whole) platform::releaseFreeMemory();
}

void exportAll(const store::DB& db) {
  ExportState state;
  state.exportChanges(db);
}

void buildExport(const store::ChunkedDocs::View& view, const FileSink& write) {
  ExportState state;
  state.buildChanges(view, write, [](const std::string&) { return true; });
}

}  // namespace exports
