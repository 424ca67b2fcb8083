#pragma once
// Writes the CSV files of the export folder from the store. The first run
// writes every file; each later one only what its records' changes call
// for: the month's file of a family when one of that month's records was
// added, changed or removed, the daily summary when any of its records
// changed, and the other whole-history files (customer credit, inventory)
// when theirs did. A file that went missing is written again. Records are
// parsed one at a time, and each file is written as soon as it is complete,
// so the memory an export takes follows its largest file, not the history.
#include <array>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "export/families.h"
#include "store/db.h"

namespace exports {

// Inside the data folder.
inline constexpr char kExportFolder[] = "Registros";

class ExportState {
 public:
  // Takes a consistent view of the store (the only moment its lock is held)
  // and writes what changed into <data folder>/Registros. A file that cannot
  // be written is logged and keeps its old content; the others are still
  // written.
  void exportChanges(const store::DB& db);
  // The same from a view, into `folder`.
  void exportChanges(const store::ChunkedDocs::View& view, const std::string& folder);
  // The same handing each file to `write`; `exists` tells whether a file is
  // there already (a missing one is written again).
  void buildChanges(const store::ChunkedDocs::View& view, const FileSink& write,
                    const std::function<bool(const std::string& name)>& exists);

 private:
  static constexpr int kMonthly = 4;  // sales, expenses, purchases, withdrawals

  // The view the last run wrote from: the next one writes what differs. It
  // keeps the documents that the index below points into.
  store::ChunkedDocs::View seen_;
  bool first_ = true;
  // The records of each monthly family by month, each month in the family's
  // order, kept up to date with the changes: a month is rebuilt from here.
  std::array<std::map<std::string, std::vector<Entry>>, kMonthly> index_;
  std::deque<std::string> keyTexts_;  // sort keys that were escaped
  // Each month's share of the daily summary, for sales, expenses and
  // withdrawals (a day's figures of those come from its own month only).
  std::array<std::map<std::string, DaySums>, kMonthly> monthDays_;
  // The purchases' share, from all of them (cash may be paid in a later month).
  DaySums purchaseDays_;
  bool creditWritten_ = false;
};

// Every file at once, as the first run of a new state writes them.
void exportAll(const store::DB& db);
void buildExport(const store::ChunkedDocs::View& view, const FileSink& write);

}  // namespace exports
