#pragma once
// Reading one member of a stored object straight from its bytes, without
// building a tree: a removal over a year of records reads a day or an instant
// of each, and parsing every document whole would cost ten times as much.
#include <string_view>

namespace store {

struct RawField {
  bool present = false;
  bool isString = false;
  // A string's characters as stored (escapes left as they are), or the value's JSON text.
  std::string_view text;
};

// The top-level member `key` of a JSON object; not present when the text is
// not an object or has no such member.
RawField topField(std::string_view json, std::string_view key);

}  // namespace store
