/*
 * Writes a JSON value as text by appending to one string, so nested values need no strings of
 * their own. appendJson picks the form by kind and calls itself for array items and object
 * members, going as deep as the value nests. Strings and keys share appendJsonString, and doubles
 * go through appendJsonNumber. canonical_scan.cpp accepts only the text written here, so a change
 * to escapes, key order or number format has to be made there too.
 */
#include "store/canonical_json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <vector>

#include "common/number_text.h"

namespace store {
namespace json = boost::json;

namespace {
// Bytes that need an escape: controls, the quote, the backslash, < > &, and
// 0xE2, which may start U+2028 or U+2029.
constexpr std::array<bool, 256> kSpecial = [] {
  // Filled at compile time, so the string loop needs one lookup per byte.
  std::array<bool, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = true;
  for (unsigned char c : {'"', '\\', '<', '>', '&'}) t[c] = true;
  t[0xE2] = true;
  return t;
}();
}  // namespace

void appendJsonString(std::string& out, std::string_view s) {
  static const char hex[] = "0123456789abcdef";
  out.push_back('"');
  size_t run = 0;  // start of the pending stretch of plain bytes
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (!kSpecial[c]) continue;
    // Other characters start with 0xE2 too, such as the euro sign (E2 82 AC); they stay in the
    // pending run and are copied with it.
    if (c == 0xE2) {
      // U+2028 and U+2029 end lines in JavaScript source; keep them escaped.
      if (i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
          (static_cast<unsigned char>(s[i + 2]) & 0xFE) == 0xA8) {
        out.append(s.data() + run, i - run);
        out += static_cast<unsigned char>(s[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
        // Together with the loop's own ++i this passes all three bytes of the character.
        i += 2;
        run = i + 1;
      }
      continue;
    }
    // Plain bytes are appended in one piece, only when an escape interrupts them or the string
    // ends.
    out.append(s.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 15]);
    }
  }
  out.append(s.data() + run, s.size() - run);
  out.push_back('"');
}

void appendJsonNumber(std::string& out, double d) {
  if (!std::isfinite(d)) {
    out += "null";  // cannot come from parsed JSON; keep the output valid anyway
    return;
  }
  // Most numbers are whole (prices, quantities): write those directly.
  if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0 && !(d == 0 && std::signbit(d))) {
    char buf[24];
    // Below 2^53 the cast to an integer is exact, so 12.0 is written as 12. The longest result has
    // 16 digits and a sign, which fits the buffer.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(d));
    out.append(buf, end);
    return;
  }
  out += jsNumber(d);
}

void appendJson(std::string& out, const json::value& v) {
  switch (v.kind()) {
    case json::kind::null: out += "null"; return;
    case json::kind::bool_: out += v.get_bool() ? "true" : "false"; return;
    case json::kind::int64: out += std::to_string(v.get_int64()); return;
    case json::kind::uint64: out += std::to_string(v.get_uint64()); return;
    case json::kind::double_: appendJsonNumber(out, v.get_double()); return;
    case json::kind::string: appendJsonString(out, v.get_string()); return;
    case json::kind::array: {
      out.push_back('[');
      bool first = true;
      for (const auto& item : v.get_array()) {
        if (!first) out.push_back(',');
        first = false;
        appendJson(out, item);
      }
      out.push_back(']');
      return;
    }
    case json::kind::object: {
      const auto& obj = v.get_object();
      // Keys usually arrive sorted already (our own files): sort only when not.
      constexpr size_t kInline = 32;
      // Sorting moves pointers, so the object itself stays as it was. Up to 32 members need no
      // heap allocation.
      const json::key_value_pair* inlineItems[kInline];
      std::vector<const json::key_value_pair*> heapItems;
      const json::key_value_pair** items = inlineItems;
      if (obj.size() > kInline) {
        heapItems.resize(obj.size());
        items = heapItems.data();
      }
      size_t n = 0;
      for (const auto& kv : obj) items[n++] = &kv;
      auto byKey = [](auto* a, auto* b) { return a->key() < b->key(); };
      // The check takes one pass, while sorting costs more on keys already in order.
      if (!std::is_sorted(items, items + n, byKey)) std::sort(items, items + n, byKey);
      out.push_back('{');
      for (size_t i = 0; i < n; ++i) {
        if (i) out.push_back(',');
        appendJsonString(out, items[i]->key());
        out.push_back(':');
        appendJson(out, items[i]->value());
      }
      out.push_back('}');
      return;
    }
  }
}

std::string toJson(const json::value& v) {
  std::string out;
  appendJson(out, v);
  return out;
}

}  // namespace store
