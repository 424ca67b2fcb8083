#pragma once
// Business records as the exports read them: views into the documents of a
// consistent copy of the store, valid while that copy lives. Nothing is
// copied; a stored document never changes, so no lock is needed to read it.
#include <boost/json/object.hpp>
#include <string_view>
#include <vector>

#include "store/db.h"

namespace exports {

struct Record {
  std::string_view id;  // the last part of the path; a stored "id" field is ignored
  const boost::json::object* fields;
};

// The objects stored directly under "<collection>/", in path order. Deeper
// paths and values that are not objects are left out.
std::vector<Record> children(const store::DocMap& docs, std::string_view collection);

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
