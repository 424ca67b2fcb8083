#pragma once
// Business records as the exports read them. An export never holds a parsed
// copy of the store: it finds each record's sort key and month in its bytes
// (Entry), puts the entries in order, and parses the records one at a time
// while it writes them (DocReader). A stored document never changes, so no
// lock is needed to read it.
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/object.hpp>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/doc_map.h"

namespace exports {

struct Record {
  std::string_view id;  // the last part of the path; a stored "id" field is ignored
  const boost::json::object* fields;
};

// A top-level text field of a document read from its canonical bytes
// without a parse: the empty text when it is missing or not a text. Texts
// with escapes are decoded into `decoded`, whose strings stay put.
std::string_view fieldText(const store::Doc& doc, std::string_view key, std::deque<std::string>& decoded);

// A record of one collection as an export puts it in order.
struct Entry {
  const store::Doc* doc;
  std::string_view id;
  std::string_view key;  // the text the family sorts by
  std::string month;     // the month whose file holds it ("2025-03"), if any
};
// The objects stored directly under "<collection>/", in path order. Deeper
// paths and values that are not objects are left out.
std::vector<Entry> children(const store::ChunkedDocs::View& view, std::string_view collection);
// Ascending by key, byte by byte; equal keys in path order.
void sortByKey(std::vector<Entry>& entries);
void sortByKey(std::vector<const Entry*>& entries);

// Parses one record at a time; a record is valid until the next parse.
class DocReader {
 public:
  DocReader() = default;
  DocReader(const DocReader&) = delete;
  DocReader& operator=(const DocReader&) = delete;
  // The record's fields; an empty object when it does not parse.
  Record read(const Entry& entry);

 private:
  unsigned char buffer_[16 * 1024];
  std::optional<boost::json::value> value_;  // made afresh on each record's arena
  boost::json::object empty_;
};

// A text field; missing or not a text reads as the empty text.
std::string_view text(const Record& r, std::string_view key);
// A number field through num().
double number(const Record& r, std::string_view key);
// A flag counts as set only when it is the boolean true.
bool flag(const Record& r, std::string_view key);
const boost::json::value* field(const Record& r, std::string_view key);

}  // namespace exports
