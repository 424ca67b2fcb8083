#pragma once
// The daily journal: one JSON line per accepted operation, forced to disk
// before the operation touches memory. Files live in the "diario" folder and
// are named by the local date of the write ("2025-03-05.jsonl").
#include <cstdint>
#include <string>
#include <string_view>

#include "common/status.h"
#include "platform/platform.h"

namespace store {

// {"seq":..,"t":..,"op":..,"path":..,"data":..,"c":..}\n  where `data` is the
// data's canonical text; "data" is left out when that is empty (absent or
// null); "c" is the line's check (journal_check.h). An operation sent with an
// id carries it right after "t" ({"seq":..,"t":..,"id":..,).
std::string journalLine(std::uint64_t seq, std::string_view t, std::string_view op,
                        std::string_view path, std::string_view data, std::string_view id = {});
// {"op":..,"path":..,"data":..}: one operation as the change stream sends it and
// as a batch lists its members; "data" left out as in journalLine.
void appendOpJson(std::string& out, std::string_view op, std::string_view path, std::string_view data);
// {"seq":..,"t":..,"op":"batch","ops":[..],"c":..}\n  where `ops` is the text
// of the members' JSON array (and the id as in journalLine).
std::string batchJournalLine(std::uint64_t seq, std::string_view t, std::string_view ops,
                             std::string_view id = {});

// ,"id":".." when the operation was sent with an id; nothing otherwise.
void appendIdMember(std::string& out, std::string_view id);

class Journal {
 public:
  explicit Journal(std::string folder) : folder_(std::move(folder)) {}
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Appends the line to the file of `day`, opening that file when the day
  // changed, and returns once it is on disk.
  Status append(std::string_view day, const std::string& line);

 private:
  std::string folder_;
  std::string day_;
  platform::AppendFile file_;
};

}  // namespace store
