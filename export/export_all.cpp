#include "export/export_all.h"

#include <filesystem>

#include "store/write_atomic.h"

namespace exports {

void buildExport(const store::DocMap& docs, const FileSink& write) {
  DaySums days;
  exportSales(children(docs, "sales"), days, write);
  exportExpenses(children(docs, "expenses"), days, write);
  exportPurchases(children(docs, "purchases"), days, write);
  exportCredit(children(docs, "accountMoves"), children(docs, "customers"), write);
  exportWithdrawals(children(docs, "withdrawals"), days, write);
  exportSummary(days, write);
  exportInventory(children(docs, "products"), write);
}

void writeExport(const store::DocMap& docs, const std::string& folder) {
  // Made again in case someone removed it while the server runs; when this
  // fails, every write below logs why.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  buildExport(docs, [&folder](const std::string& name, const CsvFile& file) {
    store::writeAtomic(folder + "/" + name, file.bytes());
  });
}

void exportAll(const store::DB& db) {
  store::DocMap docs = db.docs();
  writeExport(docs, db.dir() + "/" + kExportFolder);
}

}  // namespace exports
