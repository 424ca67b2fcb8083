#include "store/open_db.h"

#include <filesystem>

#include "common/log.h"
#include "common/time_text.h"
#include "platform/path.h"
#include "platform/platform.h"
#include "store/backups.h"

namespace store {
namespace fs = std::filesystem;

namespace {
// Loads the newest daily backup that decodes; gives its name, or "" when none did.
std::string restoreFromBackups(DB& db, const std::string& dataDir) {
  auto backups = dailyBackups(dataDir);
  for (auto it = backups.rbegin(); it != backups.rend(); ++it) {
    SnapshotBytes bytes;
    if (platform::readWholeFile(*it, bytes.block, bytes.size).ok() && db.loadSnapshotFile(*it, bytes).ok())
      return platform::fsPath(*it).filename().string();
  }
  return "";
}
}  // namespace

Status openDB(const std::string& dataDir, DB::Scheduler scheduler, std::unique_ptr<DB>& out) {
  for (const char* sub : {"backups", "diario", "Registros"}) {
    std::error_code ec;
    fs::create_directories(platform::fsPath(dataDir) / sub, ec);
    if (ec) return Status::Error((platform::fsPath(dataDir) / sub).string() + ": " + ec.message());
  }
  auto db = std::make_unique<DB>(dataDir, std::move(scheduler));
  std::int64_t now = nowUnixMillis();
  backupBeforeUpgrade(dataDir, now);

  // Read once, into one block that the documents then point into.
  SnapshotBytes bytes;
  bool missing = false;
  Status read = platform::readWholeFile(db->snapshotFile(), bytes.block, bytes.size, &missing);
  bool loaded = false;
  bool converted = false;  // read from another form: saved in the store's own at once
  if (missing) {
    if (std::string name = restoreFromBackups(*db, dataDir); !name.empty())
      logError("datos.json no existía: se restauró el respaldo", name);
  } else if (!read.ok()) {
    return read;
  } else if (const std::size_t size = bytes.size;
             (loaded = db->loadSnapshotFile(db->snapshotFile(), bytes, &converted).ok())) {
    // Only a snapshot that decodes becomes the day's backup: a damaged one
    // would otherwise be the newest copy the next recovery reaches for.
    takeDailyBackup(dataDir, size, now,
                    [&db](std::function<void()> task) { db->besideNoSave(std::move(task)); });
  } else {
    // A failed load changes nothing: the store is still empty for the backups.
    std::string aside = db->snapshotFile() + ".dañado-" + compactStamp(now);
    platform::renameReplace(db->snapshotFile(), aside);
    restoreFromBackups(*db, dataDir);
    pruneBackups(dataDir, kDailyBackupsKept);
  }

  bytes = SnapshotBytes();  // the documents keep the block alive if they need it
  // What was replayed is saved when the pacing of saves says so; with nothing
  // replayed the snapshot just read is current. Without a usable "datos.json"
  // (a new folder, or one restored from a backup) a fresh one is written now.
  if (std::size_t n = db->replayJournal(); n > 0)
    logLine("recuperados " + std::to_string(n) + " cambios del diario");
  // A damaged journal is kept as it was found, for whoever looks into it.
  keepDamagedJournals(db->replayReport(), compactStamp(now));
  if (!loaded || converted) {
    db->markDirty();
    db->flush();
  }
  platform::releaseFreeMemory();
  out = std::move(db);
  return Status::Ok();
}

Status backupNow(DB& db, const std::string& reason, std::string& fileName) {
  std::string name = requestedBackupName(reason, nowUnixMillis());
  if (Status s = db.saveAndCopy((platform::fsPath(backupsDir(db.dir())) / name).string()); !s.ok())
    return s;
  logError("copia de seguridad:", name);
  pruneRequestedBackups(db.dir(), reason, kRequestedBackupsKept);
  fileName = name;
  return Status::Ok();
}

}  // namespace store
