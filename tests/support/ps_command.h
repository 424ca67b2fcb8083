/*
 * Undoes the two layers of the encoding in turn: a bit accumulator turns Base64 characters into
 * bytes, then byte pairs are joined into code points and appended as UTF-8.
 */
#pragma once
// Reads back what PowerShell receives: the Base64 text of -EncodedCommand,
// decoded from UTF-16LE into UTF-8.
#include <string>

#include "common/utf8.h"

inline std::string decodePsCommand(const std::string& b64) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (char c : b64) {
    if (c == '=') break;
    // For "SQA=", S and Q give 18 and 16: 12 bits, of which the top 8 are 0x49. A then completes
    // the byte 0x00, and the pair reads as "I".
    bits = (bits << 6) | static_cast<unsigned>(alphabet.find(c));
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  auto unit = [&bytes](size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                 static_cast<unsigned char>(bytes[i + 1]) << 8);
  };
  std::string out;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < bytes.size()) {
      // A surrogate pair becomes one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    }
    utf8::append(out, cp);
  }
  return out;
}
