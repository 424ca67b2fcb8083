#pragma once
// What the replay at start found wrong in the journal, per file: kept for the
// log, for a copy of the file as it was found, and for the owner's notice on
// the PC's page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace store {

struct JournalDamage {
  std::string file;            // full path of the journal file
  std::size_t unreadable = 0;  // lines whose check failed or that did not decode: not applied
  std::size_t misplaced = 0;   // lines whose number did not fit where they stood
  std::size_t renumbered = 0;  // of those, applied where they stood (only their number was wrong)
  std::string copy;            // name of the copy kept beside it; empty when it could not be made
  std::size_t total() const { return unreadable + misplaced; }
};

struct ReplayReport {
  std::vector<JournalDamage> files;  // only files with something wrong, in replay order
  // The entry of the file, made when missing.
  JournalDamage& of(const std::string& file);
};

// Copies each damaged file beside itself as "<name>.dañado-<stamp>" (a name
// replay never reads) and writes its log line.
void keepDamagedJournals(ReplayReport& report, const std::string& stamp);

// The owner's notice: a whole Spanish sentence with the file and the count.
std::string damageNotice(const JournalDamage& damage);

}  // namespace store
