/*
 * Walks the snapshot text once, left to right, with one position that moves past whatever matched;
 * the first mismatch returns false. Paths and values become views gathered in one Loaded, which
 * the documents handed out share. `docs` is replaced only once the whole text has passed, but
 * `seq` may already be written when a later check fails.
 */
#include "store/snapshot_reader.h"

#include <charconv>
#include <deque>
#include <string>

#include "store/canonical_scan.h"

namespace store {

namespace {
// A mismatch leaves `pos` where it was, so a caller can try "}" and then ",".
bool take(std::string_view text, std::size_t& pos, std::string_view expected) {
  if (text.substr(pos, expected.size()) != expected) return false;
  pos += expected.size();
  return true;
}

// Every document read from one snapshot, in one allocation that the block
// of the file lives as long as.
struct Loaded {
  std::shared_ptr<char[]> block;
  std::vector<Doc> docs;
  std::deque<std::string> decodedPaths;  // paths that held escapes
};
}  // namespace

bool readCanonicalSnapshot(const SnapshotBytes& bytes, std::uint64_t& seq, std::vector<DocPtr>& docs) {
  const std::string_view text = bytes.text();
  std::size_t pos = 0;
  if (!take(text, pos, "{\"_seq\":")) return false;
  const char* digits = text.data() + pos;
  auto [next, ec] = std::from_chars(digits, text.data() + text.size(), seq);
  // "0" passes but "07" does not.
  if (ec != std::errc() || (*digits == '0' && next - digits > 1)) return false;
  pos = static_cast<std::size_t>(next - text.data());
  if (!take(text, pos, ",\"docs\":{")) return false;

  auto loaded = std::make_shared<Loaded>();
  loaded->block = bytes.block;
  // A business document is a few hundred bytes: room for about that many.
  loaded->docs.reserve(text.size() / 400 + 16);
  std::string storage;
  std::string_view previous;
  if (!take(text, pos, "}")) {
    for (bool first = true;; first = false) {
      std::string_view path;
      pos = canonicalStringEnd(text, pos, path, storage);
      if (pos == kNotCanonical) return false;
      // Strictly ascending, so a repeated path is refused too.
      if (!first && !(previous < path)) return false;
      // A deque growing at its end never moves its strings, so views into them stay valid.
      if (path.data() == storage.data()) path = loaded->decodedPaths.emplace_back(std::move(storage));
      previous = path;
      if (!take(text, pos, ":")) return false;
      std::size_t end = canonicalValueEnd(text, pos);
      if (end == kNotCanonical) return false;
      loaded->docs.push_back(Doc{path, text.substr(pos, end - pos)});
      pos = end;
      if (take(text, pos, "}")) break;
      if (!take(text, pos, ",")) return false;
    }
  }
  if (!take(text, pos, "}") || pos != text.size()) return false;
  docs.clear();
  docs.reserve(loaded->docs.size());
  // Each pointer shares ownership of `loaded`, so one surviving document keeps the whole block.
  for (const Doc& doc : loaded->docs) docs.emplace_back(loaded, &doc);
  return true;
}

}  // namespace store
