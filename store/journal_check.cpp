/*
 * Ends a journal line with a CRC-32 of its bytes and later tells whether a line still matches it.
 * Writing and checking share one fixed tail layout, so the check is found by counting back from
 * the line's end, without parsing. That is why a line must come to the check with its line feed
 * already removed.
 */
#include "store/journal_check.h"

#include <zlib.h>

namespace store {
namespace {
constexpr std::string_view kCheckKey = ",\"c\":\"";
// ,"c":"  8 hex digits  "}
constexpr std::size_t kTailSize = kCheckKey.size() + 8 + 2;
constexpr char kHex[] = "0123456789abcdef";

std::uint32_t crcOf(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes a length of 32 bits: a batch line may be longer than that can say.
  while (!bytes.empty()) {
    // The running value is passed back into crc32, so the slices give the same result as one pass:
    // 2.5 GiB goes in as 1, 1 and 0.5 GiB.
    const std::size_t n = std::min<std::size_t>(bytes.size(), 1u << 30);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(n));
    bytes.remove_prefix(n);
  }
  return static_cast<std::uint32_t>(crc);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Where the checked bytes end when the line has the sealed form; npos otherwise.
std::size_t checkedEnd(std::string_view line) {
  // The tail takes 6 + 8 + 2 = 16 bytes, so a line under 18 bytes counts as unsealed, not damaged.
  if (line.size() < kTailSize + 2 || !line.ends_with("\"}")) return std::string_view::npos;
  const std::size_t at = line.size() - kTailSize;
  if (line.substr(at, kCheckKey.size()) != kCheckKey) return std::string_view::npos;
  return at;
}

LineCheck verify(std::string_view line, std::size_t at) {
  std::uint32_t want = 0;
  for (char c : line.substr(at + kCheckKey.size(), 8)) {
    const int v = hexValue(c);
    if (v < 0) return LineCheck::Damaged;
    want = want << 4 | static_cast<std::uint32_t>(v);
  }
  return crcOf(line.substr(0, at)) == want ? LineCheck::Good : LineCheck::Damaged;
}
}  // namespace

void sealJournalLine(std::string& line) {
  const std::uint32_t crc = crcOf(line);
  char tail[kTailSize + 1];
  std::copy(kCheckKey.begin(), kCheckKey.end(), tail);
  // The highest four bits come first, as verify reads them back: 0x1a2b3c4d starts with '1' (shift
  // 28), then 'a' (shift 24).
  for (int i = 0; i < 8; ++i) tail[kCheckKey.size() + i] = kHex[(crc >> (28 - 4 * i)) & 0xF];
  tail[kTailSize - 2] = '"';
  tail[kTailSize - 1] = '}';
  tail[kTailSize] = '\n';
  line.append(tail, sizeof tail);
}

LineCheck checkJournalLine(std::string_view line, std::string& scratch, std::string_view& body) {
  const std::size_t at = checkedEnd(line);
  if (at == std::string_view::npos) {
    body = line;
    return LineCheck::Unsealed;
  }
  const LineCheck result = verify(line, at);
  if (result == LineCheck::Good) {
    // Cutting the tail also cut the closing brace, so it is put back. `body` then points into
    // `scratch` and holds only until that string changes.
    scratch.assign(line.substr(0, at));
    scratch.push_back('}');
    body = scratch;
  } else {
    body = {};
  }
  return result;
}

LineCheck checkJournalLine(std::string_view line) {
  const std::size_t at = checkedEnd(line);
  return at == std::string_view::npos ? LineCheck::Unsealed : verify(line, at);
}

}  // namespace store
