/*
 * Keeps documents sorted by path in chunks that views may share, and turns such views into JSON
 * text or a std::map. A single lookup or change picks a chunk through firsts_, then searches
 * inside it; set and erase edit it through writable(), while the bulk operations build new chunks.
 * firsts_ runs parallel to chunks_ and points into the text of each chunk's first document, so
 * both must change together.
 */
#include "store/doc_map.h"

#include <algorithm>

#include "store/canonical_json.h"

namespace store {

namespace {
// A document holding its own text: the bytes, then the path.
struct OwnedDoc : Doc {
  std::string storage;
};

bool pathLess(const DocPtr& doc, std::string_view path) { return doc->path < path; }
}  // namespace

DocPtr makeDoc(std::string_view path, std::string bytes) {
  auto doc = std::make_shared<OwnedDoc>();
  const std::size_t size = bytes.size();
  doc->storage = std::move(bytes);
  // Both parts are in place before any view is taken, since append may move the buffer. The object
  // itself never moves behind its shared_ptr, so the views last as long as it does.
  doc->storage.append(path);
  doc->bytes = std::string_view(doc->storage.data(), size);
  doc->path = std::string_view(doc->storage.data() + size, path.size());
  return doc;
}

DocPtr makeDoc(std::string_view path, const boost::json::value& v) { return makeDoc(path, toJson(v)); }

std::size_t ChunkedDocs::chunkFor(std::string_view path) const {
  // With firsts a, f and m, path g finds m at index 2 and gives chunk 1. A path before every first
  // gives chunk 0, where an insert puts it at the front.
  auto it = std::upper_bound(firsts_.begin(), firsts_.end(), path);
  return it == firsts_.begin() ? 0 : static_cast<std::size_t>(it - firsts_.begin()) - 1;
}

ChunkedDocs::Chunk& ChunkedDocs::writable(std::size_t index) {
  auto& chunk = chunks_[index];
  // Shared with a view that is still being read: leave that copy alone.
  if (chunk.use_count() > 1) chunk = std::make_shared<Chunk>(*chunk);
  return *chunk;
}

// Needed even when the new first document has the same path: the old view points into the replaced
// document's text, which may be freed.
void ChunkedDocs::refreshFirst(std::size_t index) { firsts_[index] = chunks_[index]->front()->path; }

DocPtr ChunkedDocs::find(std::string_view path) const {
  if (chunks_.empty()) return nullptr;
  const Chunk& chunk = *chunks_[chunkFor(path)];
  auto it = std::lower_bound(chunk.begin(), chunk.end(), path, pathLess);
  return it != chunk.end() && (*it)->path == path ? *it : nullptr;
}

DocPtr ChunkedDocs::set(DocPtr doc) {
  const std::string_view path = doc->path;
  if (chunks_.empty()) {
    chunks_.push_back(std::make_shared<Chunk>(Chunk{std::move(doc)}));
    firsts_.push_back(path);
    size_ = 1;
    return nullptr;
  }
  std::size_t index = chunkFor(path);
  Chunk& chunk = writable(index);
  auto it = std::lower_bound(chunk.begin(), chunk.end(), path, pathLess);
  if (it != chunk.end() && (*it)->path == path) {
    DocPtr before = std::exchange(*it, std::move(doc));
    if (it == chunk.begin()) refreshFirst(index);
    return before;
  }
  chunk.insert(it, std::move(doc));
  ++size_;
  refreshFirst(index);
  if (chunk.size() >= 2 * kChunkSize) {
    // Split in two halves; the second becomes a chunk of its own.
    auto second = std::make_shared<Chunk>(chunk.begin() + kChunkSize, chunk.end());
    chunk.resize(kChunkSize);
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(second));
    firsts_.insert(firsts_.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::string_view());
    refreshFirst(index + 1);
  }
  return nullptr;
}

DocPtr ChunkedDocs::erase(std::string_view path) {
  if (chunks_.empty()) return nullptr;
  std::size_t index = chunkFor(path);
  // Searched read-only first, so a path that is missing never copies a shared chunk.
  const Chunk& current = *chunks_[index];
  auto found = std::lower_bound(current.begin(), current.end(), path, pathLess);
  if (found == current.end() || (*found)->path != path) return nullptr;
  // Kept as an offset because writable() may swap in a copy, while `found` would still point into
  // the old chunk.
  std::ptrdiff_t at = found - current.begin();
  Chunk& chunk = writable(index);
  DocPtr gone = std::move(chunk[static_cast<std::size_t>(at)]);
  chunk.erase(chunk.begin() + at);
  --size_;
  if (chunk.empty()) {
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(index));
    firsts_.erase(firsts_.begin() + static_cast<std::ptrdiff_t>(index));
  } else if (at == 0) {
    refreshFirst(index);
  }
  return gone;
}

// Walks chunks and paths side by side, so `next` only moves forward: a path out of order can be
// missed, while a repeat is passed over at the next larger document.
std::vector<DocPtr> ChunkedDocs::eraseSorted(const std::vector<std::string_view>& paths) {
  std::vector<DocPtr> erased;
  std::vector<std::shared_ptr<Chunk>> kept;
  kept.reserve(chunks_.size());
  std::size_t next = 0;  // the first path not yet passed
  for (auto& chunk : chunks_) {
    while (next < paths.size() && paths[next] < chunk->front()->path) ++next;
    // The next path lies beyond this chunk, or none is left, so the chunk is kept as it is,
    // without a copy.
    if (next == paths.size() || paths[next] > chunk->back()->path) {
      kept.push_back(std::move(chunk));
      continue;
    }
    auto left = std::make_shared<Chunk>();
    for (const DocPtr& doc : *chunk) {
      while (next < paths.size() && paths[next] < doc->path) ++next;
      if (next < paths.size() && paths[next] == doc->path) erased.push_back(doc);
      else left->push_back(doc);
    }
    // A chunk a view shares is left to it; this one is new either way.
    if (!left->empty()) kept.push_back(std::move(left));
  }
  chunks_ = std::move(kept);
  firsts_.clear();
  for (const auto& chunk : chunks_) firsts_.push_back(chunk->front()->path);
  size_ -= erased.size();
  return erased;
}

void ChunkedDocs::assignSorted(std::vector<DocPtr> docs) {
  chunks_.clear();
  firsts_.clear();
  size_ = docs.size();
  chunks_.reserve(docs.size() / kChunkSize + 1);
  firsts_.reserve(docs.size() / kChunkSize + 1);
  // 150 documents give chunks of 64, 64 and 22.
  for (std::size_t from = 0; from < docs.size(); from += kChunkSize) {
    std::size_t to = std::min(docs.size(), from + kChunkSize);
    chunks_.push_back(std::make_shared<Chunk>(std::make_move_iterator(docs.begin() + static_cast<std::ptrdiff_t>(from)),
                                              std::make_move_iterator(docs.begin() + static_cast<std::ptrdiff_t>(to))));
    firsts_.push_back(chunks_.back()->front()->path);
  }
}

std::string encodeDocs(const ChunkedDocs::View& v, std::string_view before,
                       std::string_view after) {
  std::string out;
  // No buffer reaches the largest size_t, so the sink runs once, with the whole text.
  encodeDocsInPieces(v, before, after, std::size_t(-1), [&out](std::string_view piece) {
    out += piece;
    return true;
  });
  return out;
}

bool encodeDocsInPieces(const ChunkedDocs::View& v, std::string_view before,
                        std::string_view after, std::size_t piece,
                        const std::function<bool(std::string_view)>& sink) {
  // Counts the braces, then per document two quotes, a colon and a comma. Escapes in a path add
  // more, and the buffer then grows.
  std::size_t size = before.size() + 2 + after.size();
  forEachDoc(v, [&](const DocPtr& doc) { size += doc->path.size() + doc->bytes.size() + 4; });
  std::string out;
  out.reserve(piece >= size ? size : piece + (1 << 16));
  out += before;
  out.push_back('{');
  bool first = true;
  bool going = true;
  for (const auto& chunk : v) {
    for (const DocPtr& doc : *chunk) {
      if (!first) out.push_back(',');
      first = false;
      appendJsonString(out, doc->path);
      out.push_back(':');
      out += doc->bytes;
    }
    // Checked once per chunk, so a piece can pass the limit by up to a chunk's text. The sink must
    // not keep its view after returning, as the buffer is cleared and reused.
    if (out.size() >= piece) {
      going = sink(out);
      if (!going) return false;
      out.clear();
    }
  }
  out.push_back('}');
  out += after;
  return sink(out);
}

DocMap sortedMap(const ChunkedDocs::View& v, const std::vector<std::string>& collections) {
  DocMap map;
  if (collections.empty()) {
    forEachDoc(v, [&](const DocPtr& doc) { map.emplace_hint(map.end(), doc->path, doc); });
    return map;
  }
  // The slash keeps a collection named a from taking in ab/1. A collection named twice adds
  // nothing new, since emplace leaves existing keys alone.
  for (const auto& c : collections)
    forEachDocUnder(v, c + "/", [&](const DocPtr& doc) { map.emplace(doc->path, doc); });
  return map;
}

}  // namespace store
