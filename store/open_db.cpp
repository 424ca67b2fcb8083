#include "store/open_db.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/log.h"
#include "common/time_text.h"
#include "platform/path.h"
#include "platform/platform.h"
#include "store/backups.h"

namespace store {
namespace fs = std::filesystem;

namespace {
enum class ReadResult { Ok, Missing, Failed };

ReadResult readFile(const std::string& path, std::string& out, std::string& error) {
  std::FILE* f = platform::openFile(path, "rb");
  if (!f) {
    if (errno == ENOENT) return ReadResult::Missing;
    error = path + ": " + std::strerror(errno);
    return ReadResult::Failed;
  }
  out.clear();
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  bool failed = std::ferror(f);
  if (failed) error = path + ": " + std::strerror(errno);
  std::fclose(f);
  return failed ? ReadResult::Failed : ReadResult::Ok;
}

// Loads the newest daily backup that decodes; gives its name, or "" when none did.
std::string restoreFromBackups(DB& db, const std::string& dataDir) {
  auto backups = dailyBackups(dataDir);
  for (auto it = backups.rbegin(); it != backups.rend(); ++it) {
    std::string bytes, error;
    if (readFile(*it, bytes, error) == ReadResult::Ok && db.loadSnapshot(bytes).ok())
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

  std::string bytes, error;
  switch (readFile(db->snapshotFile(), bytes, error)) {
    case ReadResult::Missing:
      if (std::string name = restoreFromBackups(*db, dataDir); !name.empty())
        logError("datos.json no existía: se restauró el respaldo", name);
      break;
    case ReadResult::Failed:
      return Status::Error(error);
    case ReadResult::Ok:
      if (db->loadSnapshot(bytes).ok()) {
        // Only a snapshot that decodes becomes the day's backup: a damaged one
        // would otherwise be the newest copy the next recovery reaches for.
        takeDailyBackup(dataDir, bytes, now);
      } else {
        std::string aside = db->snapshotFile() + ".dañado-" + compactStamp(now);
        platform::renameReplace(db->snapshotFile(), aside);
        db->clear();
        restoreFromBackups(*db, dataDir);
        pruneBackups(dataDir, kDailyBackupsKept);
      }
      break;
  }

  if (std::size_t n = db->replayJournal(); n > 0)
    logLine("recuperados " + std::to_string(n) + " cambios del diario");
  db->markDirty();
  db->flush();
  platform::releaseFreeMemory();
  out = std::move(db);
  return Status::Ok();
}

Status backupNow(DB& db, const std::string& reason, std::string& fileName) {
  db.flush();
  std::string bytes, error;
  if (readFile(db.snapshotFile(), bytes, error) != ReadResult::Ok)
    return Status::Error(error.empty() ? db.snapshotFile() + ": no existe" : error);
  return writeRequestedBackup(db.dir(), reason, bytes, nowUnixMillis(), fileName);
}

}  // namespace store
