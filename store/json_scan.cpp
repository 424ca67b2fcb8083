/*
 * Picks one top-level member out of a JSON object by walking its bytes, following only strings and
 * bracket depth. topField steps from key to key and uses skipValue to pass over each value unread.
 * The text it returns is a view into the input, so the input must outlive it.
 */
#include "store/json_scan.h"

#include <charconv>

namespace store {
namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// At an opening quote: moves past the closing one; false when there is none.
bool skipString(std::string_view s, std::size_t& i) {
  for (++i; i < s.size(); ++i) {
    // The character after a backslash is passed over, so an escaped quote does not end the string.
    if (s[i] == '\\') ++i;
    else if (s[i] == '"') return ++i, true;
  }
  return false;
}

}  // namespace

namespace detail {
void skipSpace(std::string_view s, std::size_t& i) {
  while (i < s.size() && isSpace(s[i])) ++i;
}

bool skipValue(std::string_view s, std::size_t& i) {
  if (i >= s.size()) return false;
  if (s[i] == '"') return skipString(s, i);
  int depth = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      if (!skipString(s, i)) return false;
      // skipString stops after the closing quote; the loop's own step would then miss one
      // character.
      --i;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      // This bracket closes the container around the value, so `i` stays on it for the caller.
      if (depth == 0) return true;
      if (--depth == 0) return ++i, true;
    } else if (c == ',' && depth == 0) {
      return true;
    }
  }
  // A bare scalar may end with the text; an open bracket may not.
  return depth == 0;
}
}  // namespace detail

using detail::skipSpace;
using detail::skipValue;

RawField topField(std::string_view s, std::string_view key) {
  std::size_t i = 0;
  skipSpace(s, i);
  if (i >= s.size() || s[i] != '{') return {};
  ++i;
  for (;;) {
    skipSpace(s, i);
    if (i >= s.size() || s[i] != '"') return {};
    std::size_t keyStart = i + 1;
    if (!skipString(s, i)) return {};
    std::string_view name = s.substr(keyStart, i - 1 - keyStart);
    skipSpace(s, i);
    if (i >= s.size() || s[i] != ':') return {};
    ++i;
    skipSpace(s, i);
    std::size_t valueStart = i;
    if (!skipValue(s, i)) return {};
    // Keys are compared as stored, escapes included, and the first of two equal keys wins.
    if (name == key) {
      bool isString = s[valueStart] == '"';
      // Drops both quotes: `"ab"` spans four bytes and gives two.
      std::string_view text = isString ? s.substr(valueStart + 1, i - valueStart - 2)
                                       : s.substr(valueStart, i - valueStart);
      while (!isString && !text.empty() && isSpace(text.back())) text.remove_suffix(1);
      return RawField{true, isString, text};
    }
    skipSpace(s, i);
    if (i >= s.size() || s[i] != ',') return {};
    ++i;
  }
}

double numberOf(const RawField& field) {
  if (!field.present || field.text.empty()) return 0;
  double d = 0;
  auto [end, err] = std::from_chars(field.text.data(), field.text.data() + field.text.size(), d);
  // The whole text must be a number: "12.5" gives 12.5, "12 kg" gives 0.
  return err == std::errc() && end == field.text.data() + field.text.size() ? d : 0;
}

}  // namespace store
