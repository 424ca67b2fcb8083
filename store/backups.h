#pragma once
// Copies of the snapshot in the "backups" folder: one a day at start (pruned
// to 30), one on request, and one before a new version first touches the data.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/status.h"

namespace store {

inline constexpr int kDailyBackupsKept = 30;
// Copies on request kept for each reason, newest first.
inline constexpr int kRequestedBackupsKept = 10;
inline constexpr std::size_t kReasonMaxChars = 40;

// "datos-2025-03-05.json" for the day of the instant.
std::string dailyBackupName(std::int64_t unixMillis);
// Reasons keep ASCII letters, digits and hyphens; anything else becomes a
// hyphen; empty becomes "manual"; the first kReasonMaxChars characters.
std::string cleanReason(const std::string& reason);

// Daily backups ("datos-*.json"), oldest first, with their folder.
std::vector<std::string> dailyBackups(const std::string& dataDir);
std::string latestBackup(const std::string& dataDir);
void pruneBackups(const std::string& dataDir, int keep);
// Runs a task later on another thread (DB::besideNoSave), or at once.
using Later = std::function<void(std::function<void()>)>;
// Today's daily backup of "datos.json" as read at start (`snapshotBytes`
// long), unless one exists already for today or the file is too short to hold
// data. The copy is a second name for the file at once (the store never
// writes the snapshot in place, only replaces it, so that name keeps the
// bytes read at start) and becomes a file of its own later, off the start-up
// path; a plain copy at once where the file system has no such names.
void takeDailyBackup(const std::string& dataDir, std::uint64_t snapshotBytes, std::int64_t now,
                     const Later& later);
// Runs once per new program version on a data folder (see "version.txt").
void backupBeforeUpgrade(const std::string& dataDir, std::int64_t now);
// Removes copies on request of `reason` beyond the newest `keep`; copies of
// other reasons and of upgrades stay.
void pruneRequestedBackups(const std::string& dataDir, const std::string& reason, int keep);
// "antes-de-<reason>-<stamp>.json", the name of a backup on request.
std::string requestedBackupName(const std::string& reason, std::int64_t now);
std::string backupsDir(const std::string& dataDir);

}  // namespace store
