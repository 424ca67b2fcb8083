/*
 * Makes, names and prunes the copies kept in the backups folder. Daily copies, copies on request
 * and copies before an upgrade share that folder and are told apart by file name alone, so the
 * functions that build names and those that select files for removal must agree. Pruning sorts
 * names instead of reading file times, which works because the date in a name runs from year to
 * second. Folder listing and removal report no errors: a folder that can't be read counts as
 * empty.
 */
#include "store/backups.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "common/build_info.h"
#include "common/log.h"
#include "common/time_text.h"
#include "platform/path.h"
#include "platform/platform.h"
#include "store/file_copy.h"
#include "store/journal_reader.h"
#include "store/replace_file.h"

namespace store {
namespace fs = std::filesystem;

namespace {
// Snapshots this short ("{}", empty) hold no data worth a copy.
constexpr std::size_t kMinCopyBytes = 3;
// Taken from the end of the list that journalFiles returns.
constexpr std::size_t kJournalFilesCopied = 7;

// The previous version's text comes from a file and goes into a file name:
// no separators or other odd characters, so it cannot point anywhere else.
std::string fileNamePart(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    // std::isalnum is undefined for negative values, which a plain char can hold for bytes from
    // 0x80.
    unsigned char u = static_cast<unsigned char>(c);
    if (!(std::isalnum(u) || c == '.' || c == '-' || c == '_')) c = '-';
  }
  return out;
}

std::string trimmed(const std::string& s) {
  auto first = s.find_first_not_of(" \t\r\n");
  // Without this check, text made only of whitespace would reach substr with npos as its start,
  // which throws.
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}
}  // namespace

std::string backupsDir(const std::string& dataDir) {
  return (platform::fsPath(dataDir) / "backups").string();
}

std::string dailyBackupName(std::int64_t unixMillis) { return "datos-" + localDay(unixMillis) + ".json"; }

std::string cleanReason(const std::string& reason) {
  if (reason.empty()) return "manual";
  std::string out;
  // One hyphen per character: walk UTF-8 sequences, not bytes.
  for (size_t i = 0; i < reason.size();) {
    unsigned char c = static_cast<unsigned char>(reason[i]);
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes are taken and
    // "año" becomes "a-o". A byte that can't lead a sequence counts as one character.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    bool keep = len == 1 && (std::isalnum(c) || c == '-');
    out.push_back(keep ? static_cast<char>(c) : '-');
    // A sequence cut off at the end of the text advances only over the bytes that are left.
    i += std::min(len, reason.size() - i);
    if (out.size() == kReasonMaxChars) break;  // a file name, not a message
  }
  return out;
}

std::vector<std::string> dailyBackups(const std::string& dataDir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(platform::fsPath(backupsDir(dataDir)), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.starts_with("datos-") && name.ends_with(".json")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  // The folder is added after sorting, so that the order rests on the names alone.
  for (auto& n : names) n = (platform::fsPath(backupsDir(dataDir)) / n).string();
  return names;
}

std::string latestBackup(const std::string& dataDir) {
  auto all = dailyBackups(dataDir);
  return all.empty() ? "" : all.back();
}

void pruneBackups(const std::string& dataDir, int keep) {
  auto all = dailyBackups(dataDir);
  // With 32 copies and keep = 30, i takes 0 and 1, the two oldest. Adding keep to i, rather than
  // subtracting it from the size, avoids unsigned wrap-around when there are fewer copies than
  // keep.
  for (size_t i = 0; i + static_cast<size_t>(keep) < all.size(); ++i) {
    std::error_code ec;
    fs::remove(platform::fsPath(all[i]), ec);
  }
}

void takeDailyBackup(const std::string& dataDir, std::uint64_t snapshotBytes, std::int64_t now,
                     const Later& later) {
  std::string target = (platform::fsPath(backupsDir(dataDir)) / dailyBackupName(now)).string();
  std::string snapshot = (platform::fsPath(dataDir) / "datos.json").string();
  std::error_code ec;
  if (!fs::exists(platform::fsPath(target), ec) && snapshotBytes >= kMinCopyBytes) {
    if (platform::hardLink(snapshot, target).ok()) {
      later([target] {
        // Read through the second name, so it is still the file read at start.
        std::string tmp = target + ".tmp";
        // The copy is finished under the temporary name before it replaces the link. That name
        // ends in ".tmp", so dailyBackups doesn't list it in the meantime.
        if (!copyFileInSlices(target, tmp).ok() || !replaceFile(tmp, target).ok()) platform::removeFile(tmp);
      });
    } else {
      platform::copyFile(snapshot, target);
    }
  }
  // Runs even when no copy was made today.
  pruneBackups(dataDir, kDailyBackupsKept);
}

void backupBeforeUpgrade(const std::string& dataDir, std::int64_t now) {
  std::string previous;
  platform::readFile((platform::fsPath(dataDir) / "version.txt").string(), previous);
  // A line break at the end of version.txt would otherwise make the same version look like another
  // one.
  previous = trimmed(previous);
  if (previous == build::version) return;
  // A missing or blank version.txt still leads to a copy, under this placeholder name.
  if (previous.empty()) previous = "anterior";
  std::string base = "antes-de-actualizar-" + fileNamePart(previous) + "-a-" + build::version + "-" +
                     compactStamp(now);

  std::error_code sizeErr;
  std::uintmax_t snapshotBytes = fs::file_size(platform::fsPath(dataDir) / "datos.json", sizeErr);
  // A missing or nearly empty snapshot is no failure: its copy is skipped and the version is still
  // recorded below.
  if (!sizeErr && snapshotBytes >= kMinCopyBytes) {
    std::string name = base + ".json";
    Status s = platform::copyFile((platform::fsPath(dataDir) / "datos.json").string(),
                                  (platform::fsPath(backupsDir(dataDir)) / name).string());
    if (!s.ok()) {
      logError("no se pudo guardar la copia previa a la actualización:", s);
      return;  // tried again at the next start
    }
    logError("copia de seguridad previa a la actualización:", name);
  }

  auto journals = journalFiles((platform::fsPath(dataDir) / "diario").string());
  if (!journals.empty()) {
    fs::path copyDir = platform::fsPath(backupsDir(dataDir)) / (base + "-diario");
    std::error_code ec;
    fs::create_directories(copyDir, ec);
    if (!ec) {
      // With 10 journals, from is 3 and indexes 3 to 9 are copied.
      size_t from = journals.size() > kJournalFilesCopied ? journals.size() - kJournalFilesCopied : 0;
      for (size_t i = from; i < journals.size(); ++i)
        platform::copyFile(journals[i], (copyDir / platform::fsPath(journals[i]).filename()).string());
    }
  }
  // Written last, because the early return after a failed snapshot copy must leave the old version
  // here for the next start to try again.
  platform::writeFile((platform::fsPath(dataDir) / "version.txt").string(), build::version, 0644, false);
}

void pruneRequestedBackups(const std::string& dataDir, const std::string& reason, int keep) {
  // "antes-de-<reason>-" and the stamp "20250305-143000.json": only this
  // reason's copies, never an upgrade's or another reason's.
  const std::string prefix = "antes-de-" + cleanReason(reason) + "-";
  auto isStamp = [](std::string_view rest) {
    // Eight digits, a hyphen, six digits and ".json" make 20 characters. The exact length
    // separates reasons that begin alike: for reason "a", the file
    // "antes-de-a-b-20250305-143000.json" leaves 22 characters after the prefix and is kept.
    if (rest.size() != 20 || rest[8] != '-' || !rest.ends_with(".json")) return false;
    for (std::size_t i = 0; i < 15; ++i)
      if (i != 8 && !std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
    return true;
  };
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(platform::fsPath(backupsDir(dataDir)), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.starts_with(prefix) && isStamp(std::string_view(name).substr(prefix.size())))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (size_t i = 0; i + static_cast<size_t>(keep) < names.size(); ++i) {
    std::error_code removeErr;
    fs::remove(platform::fsPath(backupsDir(dataDir)) / names[i], removeErr);
  }
}

std::string requestedBackupName(const std::string& reason, std::int64_t now) {
  // Uses cleanReason just as pruneRequestedBackups does; a different cleaning here would leave
  // these copies out of its reach.
  return "antes-de-" + cleanReason(reason) + "-" + compactStamp(now) + ".json";
}

}  // namespace store
