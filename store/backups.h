#pragma once
// Copies of the snapshot in the "backups" folder: one a day at start (pruned
// to 30), one on request, and one before a new version first touches the data.
#include <cstdint>
#include <string>
#include <vector>

#include "common/status.h"

namespace store {

inline constexpr int kDailyBackupsKept = 30;

// "datos-2025-03-05.json" for the day of the instant.
std::string dailyBackupName(std::int64_t unixMillis);
// Reasons keep ASCII letters, digits and hyphens; anything else becomes a
// hyphen; empty becomes "manual".
std::string cleanReason(const std::string& reason);

// Daily backups ("datos-*.json"), oldest first, with their folder.
std::vector<std::string> dailyBackups(const std::string& dataDir);
std::string latestBackup(const std::string& dataDir);
void pruneBackups(const std::string& dataDir, int keep);
// Writes today's daily backup from the snapshot bytes read at start, unless
// one exists already for today or the bytes are too short to hold data.
void takeDailyBackup(const std::string& dataDir, const std::string& bytes, std::int64_t now);
// Runs once per new program version on a data folder (see "version.txt").
void backupBeforeUpgrade(const std::string& dataDir, std::int64_t now);
// Writes the bytes as "antes-de-<reason>-<stamp>.json"; gives the file name.
Status writeRequestedBackup(const std::string& dataDir, const std::string& reason,
                            const std::string& bytes, std::int64_t now, std::string& fileName);

}  // namespace store
