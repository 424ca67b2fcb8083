#include "store/doc_map.h"

#include <algorithm>

#include "store/canonical_json.h"

namespace store {

ChunkedDocs::ChunkedDocs() {
  chunks_.reserve(kChunks);
  for (std::size_t i = 0; i < kChunks; ++i) chunks_.push_back(std::make_shared<Chunk>());
}

ChunkedDocs::Chunk& ChunkedDocs::writable(std::size_t index) {
  auto& chunk = chunks_[index];
  // Shared with a view that is still being read: leave that copy alone.
  if (chunk.use_count() > 1) chunk = std::make_shared<Chunk>(*chunk);
  return *chunk;
}

DocPtr ChunkedDocs::find(std::string_view path) const {
  const Chunk& chunk = *chunks_[indexOf(path)];
  auto it = chunk.find(path);
  return it == chunk.end() ? nullptr : it->second;
}

void ChunkedDocs::set(std::string_view path, DocPtr doc) {
  Chunk& chunk = writable(indexOf(path));
  auto it = chunk.find(path);
  if (it != chunk.end()) {
    it->second = std::move(doc);
  } else {
    chunk.emplace(std::string(path), std::move(doc));
  }
}

void ChunkedDocs::erase(std::string_view path) {
  std::size_t index = indexOf(path);
  if (chunks_[index]->find(path) == chunks_[index]->end()) return;
  Chunk& chunk = writable(index);
  chunk.erase(chunk.find(path));
}

namespace {
// Entries of a view in path order.
std::vector<std::pair<const std::string*, const DocPtr*>> sortedEntries(const ChunkedDocs::View& v) {
  std::vector<std::pair<const std::string*, const DocPtr*>> entries;
  std::size_t total = 0;
  for (const auto& chunk : v) total += chunk->size();
  entries.reserve(total);
  for (const auto& chunk : v)
    for (const auto& [path, doc] : *chunk) entries.emplace_back(&path, &doc);
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
  return entries;
}
}  // namespace

std::string encodeDocs(const ChunkedDocs::View& v, std::string_view before,
                       std::string_view after) {
  std::string out;
  encodeDocsInPieces(v, before, after, std::size_t(-1), [&out](std::string_view piece) {
    out += piece;
    return true;
  });
  return out;
}

bool encodeDocsInPieces(const ChunkedDocs::View& v, std::string_view before,
                        std::string_view after, std::size_t piece,
                        const std::function<bool(std::string_view)>& sink) {
  auto entries = sortedEntries(v);
  std::size_t size = before.size() + 2 + after.size();
  for (const auto& [path, doc] : entries) size += path->size() + (*doc)->bytes.size() + 4;
  std::string out;
  out.reserve(piece >= size ? size : piece + (1 << 16));
  out += before;
  out.push_back('{');
  bool first = true;
  for (const auto& [path, doc] : entries) {
    if (!first) out.push_back(',');
    first = false;
    appendJsonString(out, *path);
    out.push_back(':');
    out += (*doc)->bytes;
    if (out.size() >= piece) {
      if (!sink(out)) return false;
      out.clear();
    }
  }
  out.push_back('}');
  out += after;
  return sink(out);
}

DocPtr makeDoc(const boost::json::value& v) { return makeDoc(toJson(v)); }

DocPtr makeDoc(std::string bytes) { return std::make_shared<const Doc>(std::move(bytes)); }

DocPtr makeDoc(std::string_view bytes, const std::shared_ptr<const std::string>& buffer) {
  return std::make_shared<const Doc>(bytes, buffer);
}

void ChunkedDocs::reserve(std::size_t documents) {
  std::size_t each = documents / kChunks + documents / kChunks / 4 + 1;
  for (std::size_t i = 0; i < kChunks; ++i) writable(i).reserve(each);
}

std::size_t ChunkedDocs::size() const {
  std::size_t n = 0;
  for (const auto& chunk : chunks_) n += chunk->size();
  return n;
}

DocMap sortedMap(const ChunkedDocs::View& v, const std::vector<std::string>& collections) {
  auto wanted = [&](const std::string& path) {
    if (collections.empty()) return true;
    for (const auto& c : collections)
      if (path.size() > c.size() && path.compare(0, c.size(), c) == 0 && path[c.size()] == '/') return true;
    return false;
  };
  DocMap map;
  for (const auto& chunk : v)
    for (const auto& [path, doc] : *chunk)
      if (wanted(path)) map.emplace(path, doc);
  return map;
}

}  // namespace store
