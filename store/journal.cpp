#include "store/journal.h"

#include "store/canonical_json.h"
#include "store/disk_turns.h"
#include "store/journal_check.h"

namespace store {

void appendIdMember(std::string& out, std::string_view id) {
  if (id.empty()) return;
  out += ",\"id\":";
  appendJsonString(out, id);
}

std::string journalLine(std::uint64_t seq, std::string_view t, std::string_view op,
                        std::string_view path, std::string_view data, std::string_view id) {
  std::string line;
  line.reserve(88 + t.size() + id.size() + op.size() + path.size() + data.size());
  line += "{\"seq\":";
  line += std::to_string(seq);
  line += ",\"t\":";
  appendJsonString(line, t);
  appendIdMember(line, id);
  line += ",\"op\":";
  appendJsonString(line, op);
  line += ",\"path\":";
  appendJsonString(line, path);
  if (!data.empty()) {
    line += ",\"data\":";
    line += data;
  }
  sealJournalLine(line);
  return line;
}

void appendOpJson(std::string& out, std::string_view op, std::string_view path, std::string_view data) {
  out += "{\"op\":";
  appendJsonString(out, op);
  out += ",\"path\":";
  appendJsonString(out, path);
  if (!data.empty()) {
    out += ",\"data\":";
    out += data;
  }
  out.push_back('}');
}

std::string batchJournalLine(std::uint64_t seq, std::string_view t, std::string_view ops,
                             std::string_view id) {
  std::string line;
  line.reserve(72 + t.size() + id.size() + ops.size());
  line += "{\"seq\":";
  line += std::to_string(seq);
  line += ",\"t\":";
  appendJsonString(line, t);
  appendIdMember(line, id);
  line += ",\"op\":\"batch\",\"ops\":";
  line += ops;
  sealJournalLine(line);
  return line;
}

Status Journal::append(std::string_view day, const std::string& line) {
  // Background writers hold their next slice until this flush is done.
  JournalFlushTurn turn;
  if (!file_.isOpen() || day_ != day) {
    file_.close();
    day_.clear();
    Status s = file_.open(folder_ + "/" + std::string(day) + ".jsonl");
    if (!s.ok()) return s;
    day_ = day;
  }
  std::uint64_t before = file_.size();
  Status s = file_.endsWithNewline() ? file_.append(line)
                                     // A torn last line (a crash mid-write) must not swallow this one.
                                     : file_.append("\n" + line);
  if (s.ok()) s = file_.sync();
  if (!s.ok()) {
    // A half-written line would glue itself to the next one, and a line whose
    // flush failed may or may not be on disk: take it back either way, so a
    // refused operation is never replayed. Reopened at the next operation.
    file_.truncate(before);
    file_.close();
  }
  return s;
}

}  // namespace store
