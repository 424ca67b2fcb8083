#include "store/open_db.h"

#include <filesystem>

namespace store {
namespace fs = std::filesystem;

Status openDB(const std::string& dataDir, DB::Scheduler scheduler, std::unique_ptr<DB>& out) {
  for (const char* sub : {"backups", "diario", "Registros"}) {
    std::error_code ec;
    fs::create_directories(fs::path(dataDir) / sub, ec);
    if (ec) return Status::Error(ec.message());
  }
  out = std::make_unique<DB>(dataDir, std::move(scheduler));
  return Status::Ok();
}

Status backupNow(DB& db, const std::string& reason, std::string& fileName) {
  return Status::Error("respaldos no disponibles todavía");
}

}  // namespace store
