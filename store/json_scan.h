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

// Calls `fn` with the JSON text of each element of a JSON array, in order;
// false when the text is not a whole array.
template <typename Fn>
bool forEachElement(std::string_view array, Fn fn);

// The number a member holds, or a text that is a decimal number holds; 0
// otherwise, as the records count a missing or unreadable number.
double numberOf(const RawField& field);

namespace detail {
// At the start of a value: moves past it; false when the text ends first.
bool skipValue(std::string_view s, std::size_t& i);
void skipSpace(std::string_view s, std::size_t& i);
}  // namespace detail

template <typename Fn>
bool forEachElement(std::string_view s, Fn fn) {
  std::size_t i = 0;
  detail::skipSpace(s, i);
  if (i >= s.size() || s[i] != '[') return false;
  ++i;
  detail::skipSpace(s, i);
  if (i < s.size() && s[i] == ']') return true;
  for (;;) {
    detail::skipSpace(s, i);
    std::size_t start = i;
    if (!detail::skipValue(s, i)) return false;
    std::string_view element = s.substr(start, i - start);
    while (!element.empty() && (element.back() == ' ' || element.back() == '\n' || element.back() == '\t' ||
                                element.back() == '\r'))
      element.remove_suffix(1);
    fn(element);
    detail::skipSpace(s, i);
    if (i >= s.size()) return false;
    if (s[i] == ']') return true;
    if (s[i] != ',') return false;
    ++i;
  }
}

}  // namespace store
