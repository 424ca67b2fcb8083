/*
 * Lower-cases text by decoding two-byte UTF-8 sequences, mapping the code point by range and
 * encoding it again. ASCII takes a shortcut, and other bytes are copied one by one.
 */
#include "export/lower_text.h"

#include "common/utf8.h"

namespace exports {
namespace {
char32_t lowerCodePoint(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;  // À..Þ, but not ×
  // Tested before the pair rule below, which would turn 0x130 into 0x131.
  if (c == 0x130) return 'i';
  if (c == 0x178) return 0xFF;
  // Capitals are even here and the small letter is the next odd code: 0x100 gives 0x101. In the
  // next ranges capitals are odd.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  return c;
}

}  // namespace

std::string lowerText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out.push_back(b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : static_cast<char>(b));
      ++i;
      continue;
    }
    // Only two-byte sequences hold letters that change; copy the rest as is.
    if ((b & 0xE0) == 0xC0 && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      // Ñ is C3 91: 3 << 6 | 0x11 gives 0xD1, which maps to 0xF1, ñ.
      char32_t c = ((b & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
      // Below 0x80 the sequence is overlong, not valid UTF-8, so its bytes are copied.
      if (c >= 0x80) {
        utf8::append(out, lowerCodePoint(c));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
    ++i;
  }
  return out;
}

}  // namespace exports
