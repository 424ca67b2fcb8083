#include "store/canonical_scan.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "store/canonical_json.h"

namespace store {

namespace {
// Bytes a canonical string holds as they are: printable ASCII but for the
// quote, the backslash and < > &, which the writer escapes.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x80; ++c) t[c] = true;
  for (unsigned char c : {'"', '\\', '<', '>', '&'}) t[c] = false;
  return t;
}();

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // the writer uses lower case only
}

bool continuation(const unsigned char* p) { return (*p & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at p (RFC 3629: no overlong forms,
// no surrogates, nothing past U+10FFFF), or 0.
std::size_t utf8Length(const unsigned char* p, const unsigned char* end) {
  unsigned char c = *p;
  std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
  if (n == 0 || c > 0xF4 || static_cast<std::size_t>(end - p) < n) return 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (c == 0xE0) lo = 0xA0;
  if (c == 0xED) hi = 0x9F;
  if (c == 0xF0) lo = 0x90;
  if (c == 0xF4) hi = 0x8F;
  if (p[1] < lo || p[1] > hi) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (!continuation(p + i)) return 0;
  return n;
}

// The content of a canonical string's raw text (between its quotes).
std::string decodeRaw(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    char e = raw[++i];
    switch (e) {
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'u': {
        int v = 0;
        for (int k = 1; k <= 4; ++k) v = v * 16 + hexDigit(raw[i + k]);
        i += 4;
        if (v < 0x80) {
          out.push_back(static_cast<char>(v));
        } else {  // U+2028 or U+2029
          out += "\xE2\x80";
          out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
        }
        break;
      }
      default: out.push_back(e);  // a quote or a backslash
    }
  }
  return out;
}

class Scanner {
 public:
  Scanner(std::string_view text, std::size_t pos)
      : begin_(reinterpret_cast<const unsigned char*>(text.data())),
        p_(begin_ + pos),
        end_(begin_ + text.size()) {}

  std::size_t pos() const { return static_cast<std::size_t>(p_ - begin_); }

  bool value(std::size_t depth) {
    if (p_ >= end_) return false;
    switch (*p_) {
      case '{': return object(depth + 1);
      case '[': return array(depth + 1);
      case '"': {
        bool escaped = false;
        return string(escaped);
      }
      case 't': return literal("true");
      case 'f': return literal("false");
      case 'n': return literal("null");
      default: return number();
    }
  }

  // At the opening quote; moves past the closing one. `escaped` tells whether
  // the content differs from the raw bytes.
  bool string(bool& escaped) {
    ++p_;
    for (;;) {
      skipPlain();
      if (p_ >= end_) return false;
      unsigned char c = *p_;
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c == '\\') {
        if (!escape()) return false;
        escaped = true;
      } else if (c >= 0x80) {
        std::size_t n = utf8Length(p_, end_);
        // U+2028 and U+2029 are written escaped.
        if (n == 0 || (c == 0xE2 && p_[1] == 0x80 && (p_[2] & 0xFE) == 0xA8)) return false;
        p_ += n;
      } else {
        return false;  // a control byte, or < > & unescaped
      }
    }
  }

  std::size_t maxDepth = kMaxDocumentDepth;

 private:
  // Moves past the plain bytes of a string (kPlain), sixteen at a time where
  // the processor allows: most of a snapshot is text, and this is where a
  // start-up spends its time.
  void skipPlain() {
#if defined(__SSE2__)
    const __m128i below = _mm_set1_epi8(0x20);  // signed: also every byte from 0x80
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
    const __m128i lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>'), amp = _mm_set1_epi8('&');
    while (end_ - p_ >= 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_));
      __m128i stop = _mm_or_si128(
          _mm_or_si128(_mm_cmplt_epi8(v, below), _mm_cmpeq_epi8(v, quote)),
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, backslash), _mm_cmpeq_epi8(v, lt)),
                       _mm_or_si128(_mm_cmpeq_epi8(v, gt), _mm_cmpeq_epi8(v, amp))));
      unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stop));
      if (mask != 0) {
        p_ += __builtin_ctz(mask);
        return;
      }
      p_ += 16;
    }
#endif
    while (p_ < end_ && kPlain[*p_]) ++p_;
  }

  // The escapes the writer makes, and no others.
  bool escape() {
    if (end_ - p_ < 2) return false;
    switch (p_[1]) {
      case '"':
      case '\\':
      case 'n':
      case 'r':
      case 't': p_ += 2; return true;
      case 'u': break;
      default: return false;
    }
    if (end_ - p_ < 6) return false;
    int v = 0;
    for (int i = 2; i < 6; ++i) {
      int d = hexDigit(static_cast<char>(p_[i]));
      if (d < 0) return false;
      v = v * 16 + d;
    }
    bool ok = (v < 0x20 && v != '\n' && v != '\r' && v != '\t') || v == '<' || v == '>' || v == '&' ||
              v == 0x2028 || v == 0x2029;
    p_ += 6;
    return ok;
  }

  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
      return false;
    p_ += word.size();
    return true;
  }

  static bool digit(unsigned char c) { return c >= '0' && c <= '9'; }

  bool number() {
    const unsigned char* start = p_;
    bool negative = p_ < end_ && *p_ == '-';
    if (negative) ++p_;
    if (p_ >= end_ || !digit(*p_)) return false;
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ < end_ && digit(*p_)) ++p_;
    }
    bool whole = true;
    if (p_ < end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (p_ >= end_ || !digit(*p_)) return false;
      while (p_ < end_ && digit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ >= end_ || !digit(*p_)) return false;
      while (p_ < end_ && digit(*p_)) ++p_;
    }
    std::size_t length = static_cast<std::size_t>(p_ - start);
    std::size_t digits = length - (negative ? 1 : 0);
    // Whole numbers below 10^15 are written as their digits; "-0" is written "0".
    if (whole && digits <= 15 && !(negative && start[1] == '0')) return true;
    // Anything else is canonical only when it is what the writer makes of it.
    const char* text = reinterpret_cast<const char*>(start);
    double d = 0;
    auto [next, ec] = std::from_chars(text, text + length, d);
    if (ec != std::errc() || next != text + length || !std::isfinite(d)) return false;
    std::string written;
    appendJsonNumber(written, d);
    return written == std::string_view(text, length);
  }

  bool object(std::size_t depth) {
    if (depth > maxDepth) return false;
    ++p_;
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    // Keys in strictly ascending byte order of their content, as the writer sorts them.
    std::string_view previous;
    bool previousEscaped = false;
    for (bool first = true;; first = false) {
      if (p_ >= end_ || *p_ != '"') return false;
      const unsigned char* keyStart = p_;
      bool escaped = false;
      if (!string(escaped)) return false;
      std::string_view raw(reinterpret_cast<const char*>(keyStart) + 1,
                           static_cast<std::size_t>(p_ - keyStart) - 2);
      if (!first && !ascending(previous, previousEscaped, raw, escaped)) return false;
      previous = raw;
      previousEscaped = escaped;
      if (p_ >= end_ || *p_ != ':') return false;
      ++p_;
      if (!value(depth)) return false;
      if (p_ >= end_) return false;
      if (*p_ == '}') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
    }
  }

  static bool ascending(std::string_view a, bool aEscaped, std::string_view b, bool bEscaped) {
    if (!aEscaped && !bEscaped) return a < b;
    return decodeRaw(a) < decodeRaw(b);
  }

  bool array(std::size_t depth) {
    if (depth > maxDepth) return false;
    ++p_;
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    for (;;) {
      if (!value(depth)) return false;
      if (p_ >= end_) return false;
      if (*p_ == ']') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
    }
  }

  const unsigned char* begin_;
  const unsigned char* p_;
  const unsigned char* end_;
};

}  // namespace

std::size_t canonicalValueEnd(std::string_view text, std::size_t pos, std::size_t maxDepth) {
  Scanner s(text, pos);
  s.maxDepth = maxDepth;
  return s.value(0) ? s.pos() : kNotCanonical;
}

std::size_t canonicalStringEnd(std::string_view text, std::size_t pos, std::string_view& decoded,
                               std::string& storage) {
  if (pos >= text.size() || text[pos] != '"') return kNotCanonical;
  Scanner s(text, pos);
  bool escaped = false;
  if (!s.string(escaped)) return kNotCanonical;
  std::size_t end = s.pos();
  std::string_view raw = text.substr(pos + 1, end - pos - 2);
  if (escaped) {
    storage = decodeRaw(raw);
    decoded = storage;
  } else {
    decoded = raw;
  }
  return end;
}

}  // namespace store
