#include "export/export_all.h"

#include <filesystem>

#include "platform/path.h"
#include "platform/platform.h"
#include "store/write_atomic.h"

namespace exports {

void buildExport(const store::DocMap& docs, const FileSink& write) {
  ParsedDocs parsed;
  auto children = [&](std::string_view collection) {
    return exports::children(docs, collection, parsed);
  };
  DaySums days;
  exportSales(children("sales"), days, write);
  exportExpenses(children("expenses"), days, write);
  exportPurchases(children("purchases"), days, write);
  exportCredit(children("accountMoves"), children("customers"), write);
  exportWithdrawals(children("withdrawals"), days, write);
  exportSummary(days, write);
  exportInventory(children("products"), write);
}

void writeExport(const store::DocMap& docs, const std::string& folder) {
  // Made again in case someone removed it while the server runs; when this
  // fails, every write below logs why.
  std::error_code ignored;
  std::filesystem::create_directories(platform::fsPath(folder), ignored);
  buildExport(docs, [&folder](const std::string& name, const CsvFile& file) {
    store::writeAtomic(folder + "/" + name, file.bytes());
  });
}

void exportAll(const store::DB& db) {
  {
    store::DocMap docs = db.docs(kExportedCollections);
    writeExport(docs, db.dir() + "/" + kExportFolder);
  }
  platform::releaseFreeMemory();  // the copy of the map was many small blocks
}

}  // namespace exports
