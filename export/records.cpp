#include "export/records.h"

#include <algorithm>
#include <string>
#include <utility>

#include "export/lower_text.h"
#include "export/numbers.h"
#include "store/json_read.h"

namespace exports {

const boost::json::value& ParsedDocs::parse(const store::Doc& doc) {
  boost::json::value& v = values_.emplace_back(arena_);
  if (!store::parseJson(doc.bytes, v, store::kMaxFileDepth, arena_).ok()) v = nullptr;
  return v;
}

std::vector<Record> children(const store::DocMap& docs, std::string_view collection,
                             ParsedDocs& parsed) {
  std::string prefix = std::string(collection) + "/";
  std::vector<Record> out;
  for (auto it = docs.lower_bound(prefix); it != docs.end(); ++it) {
    std::string_view path = it->first;
    if (!path.starts_with(prefix)) break;
    std::string_view id = path.substr(prefix.size());
    if (id.find('/') != std::string_view::npos) continue;
    if (!it->second->isObject()) continue;
    const boost::json::value& value = parsed.parse(*it->second);
    if (!value.is_object()) continue;
    out.push_back(Record{id, &value.get_object()});
  }
  return out;
}

const boost::json::value* field(const Record& r, std::string_view key) {
  return r.fields->if_contains(key);
}

std::string_view text(const Record& r, std::string_view key) {
  const boost::json::value* v = field(r, key);
  if (!v || !v->is_string()) return {};
  const boost::json::string& s = v->get_string();
  return std::string_view(s.data(), s.size());
}

double number(const Record& r, std::string_view key) { return num(field(r, key)); }

bool flag(const Record& r, std::string_view key) {
  const boost::json::value* v = field(r, key);
  return v && v->is_bool() && v->get_bool();
}

void sortByText(std::vector<Record>& records, std::string_view key) {
  std::vector<std::pair<std::string_view, Record>> keyed;
  keyed.reserve(records.size());
  for (const Record& r : records) keyed.emplace_back(text(r, key), r);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) records[i] = keyed[i].second;
}

void sortByName(std::vector<Record>& records) {
  std::vector<std::pair<std::string, Record>> keyed;
  keyed.reserve(records.size());
  for (const Record& r : records) keyed.emplace_back(lowerText(text(r, "name")), r);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) records[i] = keyed[i].second;
}

}  // namespace exports
