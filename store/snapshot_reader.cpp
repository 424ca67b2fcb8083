#include "store/snapshot_reader.h"

#include <charconv>

#include "store/canonical_scan.h"

namespace store {

namespace {
bool take(std::string_view text, std::size_t& pos, std::string_view expected) {
  if (text.substr(pos, expected.size()) != expected) return false;
  pos += expected.size();
  return true;
}
}  // namespace

bool readCanonicalSnapshot(const std::shared_ptr<const std::string>& buffer, std::uint64_t& seq,
                           ChunkedDocs& out) {
  const std::string_view text = *buffer;
  std::size_t pos = 0;
  if (!take(text, pos, "{\"_seq\":")) return false;
  const char* digits = text.data() + pos;
  auto [next, ec] = std::from_chars(digits, text.data() + text.size(), seq);
  if (ec != std::errc() || (*digits == '0' && next - digits > 1)) return false;
  pos = static_cast<std::size_t>(next - text.data());
  if (!take(text, pos, ",\"docs\":{")) return false;

  // A business document is a few hundred bytes: room for about that many.
  out.reserve(text.size() / 512);
  std::string storage[2];  // decoded paths that held escapes: this one and the one before
  std::string_view previous;
  bool first = true;
  if (pos < text.size() && text[pos] == '}') {
    ++pos;
  } else {
    for (int turn = 0;; turn ^= 1) {
      std::string_view path;
      pos = canonicalStringEnd(text, pos, path, storage[turn]);
      if (pos == kNotCanonical) return false;
      if (!first && !(previous < path)) return false;
      first = false;
      previous = path;
      if (!take(text, pos, ":")) return false;
      std::size_t end = canonicalValueEnd(text, pos);
      if (end == kNotCanonical) return false;
      out.set(path, makeDoc(text.substr(pos, end - pos), buffer));
      pos = end;
      if (take(text, pos, "}")) break;
      if (!take(text, pos, ",")) return false;
    }
  }
  return take(text, pos, "}") && pos == text.size();
}

}  // namespace store
