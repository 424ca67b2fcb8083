#pragma once
// Opening the store at server start, and backups on request.
#include <memory>
#include <string>

#include "common/status.h"
#include "store/db.h"

namespace store {
Status openDB(const std::string& dataDir, DB::Scheduler scheduler, std::unique_ptr<DB>& out);
// Saves the snapshot and copies it into the backups folder; gives the file name.
Status backupNow(DB& db, const std::string& reason, std::string& fileName);
}  // namespace store
