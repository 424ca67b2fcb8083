#include "store/journal.h"

#include "store/canonical_json.h"

namespace store {

std::string journalLine(std::uint64_t seq, std::string_view t, std::string_view op,
                        std::string_view path, const boost::json::value* data) {
  std::string line = "{\"seq\":" + std::to_string(seq) + ",\"t\":";
  appendJsonString(line, t);
  line += ",\"op\":";
  appendJsonString(line, op);
  line += ",\"path\":";
  appendJsonString(line, path);
  if (data && !data->is_null()) {
    line += ",\"data\":";
    appendJson(line, *data);
  }
  line += "}\n";
  return line;
}

Status Journal::append(std::string_view day, const std::string& line) {
  if (!file_.isOpen() || day_ != day) {
    file_.close();
    day_.clear();
    Status s = file_.open(folder_ + "/" + std::string(day) + ".jsonl");
    if (!s.ok()) return s;
    day_ = day;
  }
  Status s = file_.append(line);
  if (!s.ok()) return s;
  return file_.sync();
}

}  // namespace store
