#pragma once
// Business records as the exports read them: views into the documents of a
// consistent copy of the store, valid while that copy lives. Nothing is
// copied; a stored document never changes, so no lock is needed to read it.
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/object.hpp>
#include <deque>
#include <string_view>
#include <vector>

#include "store/db.h"

namespace exports {

struct Record {
  std::string_view id;  // the last part of the path; a stored "id" field is ignored
  const boost::json::object* fields;
};

// The store keeps documents as bytes: an export parses the ones it reads into
// this arena, freed all at once when the run ends.
class ParsedDocs {
 public:
  ParsedDocs() : arena_(boost::json::make_shared_resource<boost::json::monotonic_resource>()) {}
  ParsedDocs(const ParsedDocs&) = delete;
  ParsedDocs& operator=(const ParsedDocs&) = delete;
  // The document's value; null when it does not parse.
  const boost::json::value& parse(const store::Doc& doc);

 private:
  boost::json::storage_ptr arena_;
  std::deque<boost::json::value> values_;  // stable addresses for the records
};

// The objects stored directly under "<collection>/", in path order. Deeper
// paths and values that are not objects are left out. The records point into
// `parsed`, which must outlive them.
std::vector<Record> children(const store::DocMap& docs, std::string_view collection,
                             ParsedDocs& parsed);

// A text field; missing or not a text reads as the empty text.
std::string_view text(const Record& r, std::string_view key);
// A number field through num().
double number(const Record& r, std::string_view key);
// A flag counts as set only when it is the boolean true.
bool flag(const Record& r, std::string_view key);
const boost::json::value* field(const Record& r, std::string_view key);

// Ascending by a text field, byte by byte; records whose field is not a text
// sort as the empty text. Equal keys keep their order (path order).
void sortByText(std::vector<Record>& records, std::string_view key);
// Ascending by the lower-case "name".
void sortByName(std::vector<Record>& records);

}  // namespace exports
