#pragma once
// The document map: documents in ascending path order, split into chunks of
// a few dozen, so that a consistent view of the whole map costs one pointer
// copy per chunk. Views are taken under the store's lock and read without
// it: a write copies a chunk only while some view still shares it, and
// changes it in place otherwise. Being in path order, a view is encoded
// without sorting and a collection (or a range of days of one, whose ids
// start with the date) is a contiguous run of it.
#include <boost/json/value.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store {

// A stored document never changes. Only its path and canonical bytes are
// kept: made once when it is stored, reused by the snapshot and the change
// streams, and parsed again by the few readers that need the value (an
// update's merge, the exports). A parsed tree would cost five to six times the
// memory, and a shop keeps years of sales in it. The documents read from the
// snapshot at start stay where they were read, in the one block of the whole
// file: no copy each, and no second copy of the store while it loads.
struct Doc {
  std::string_view path;
  std::string_view bytes;  // canonical JSON
  bool isObject() const { return !bytes.empty() && bytes.front() == '{'; }
};
using DocPtr = std::shared_ptr<const Doc>;
// A document that owns copies of its path and bytes (already canonical).
DocPtr makeDoc(std::string_view path, std::string bytes);
DocPtr makeDoc(std::string_view path, const boost::json::value& v);
// The documents sorted by path (byte order).
using DocMap = std::map<std::string, DocPtr, std::less<>>;

class ChunkedDocs {
 public:
  using Chunk = std::vector<DocPtr>;  // ascending by path
  using View = std::vector<std::shared_ptr<const Chunk>>;  // chunks in path order

  DocPtr find(std::string_view path) const;
  // Stores the document at its own path, replacing any there; returns the
  // one replaced (null when none), found by the same search.
  DocPtr set(DocPtr doc);
  // Returns the document erased (null when none).
  DocPtr erase(std::string_view path);
  // Erases every document at these paths (ascending, repeats allowed) in one
  // walk of the map, returning the documents erased: a removal of a year of
  // records costs one pass, not a search and a shift each.
  std::vector<DocPtr> eraseSorted(const std::vector<std::string_view>& paths);
  // Replaces everything with documents already in strictly ascending path order.
  void assignSorted(std::vector<DocPtr> docs);
  // `out` should have room for chunkCount() pointers already, so taking the
  // view under the store's lock allocates nothing.
  void viewInto(View& out) const { out.assign(chunks_.begin(), chunks_.end()); }
  View view() const { return View(chunks_.begin(), chunks_.end()); }
  std::size_t chunkCount() const { return chunks_.size(); }
  std::size_t size() const { return size_; }

 private:
  static constexpr std::size_t kChunkSize = 64;
  // The chunk whose range holds the path: the last one starting at or before it.
  std::size_t chunkFor(std::string_view path) const;
  Chunk& writable(std::size_t index);
  void refreshFirst(std::size_t index);

  std::vector<std::shared_ptr<Chunk>> chunks_;  // never an empty one
  std::vector<std::string_view> firsts_;        // each chunk's first path
  std::size_t size_ = 0;
};

// Calls `f` for each document of the view, in path order.
template <class F>
void forEachDoc(const ChunkedDocs::View& v, F&& f) {
  for (const auto& chunk : v)
    for (const DocPtr& doc : *chunk) f(doc);
}
// The documents whose path starts with `prefix`, in path order.
template <class F>
void forEachDocUnder(const ChunkedDocs::View& v, std::string_view prefix, F&& f) {
  // The first chunk that may hold the prefix: the last one starting before it.
  std::size_t lo = 0, hi = v.size();
  while (hi - lo > 1) {
    std::size_t mid = (lo + hi) / 2;
    if (v[mid]->front()->path < prefix) lo = mid;
    else hi = mid;
  }
  for (std::size_t i = lo; i < v.size(); ++i) {
    for (const DocPtr& doc : *v[i]) {
      if (doc->path < prefix) continue;
      if (!doc->path.starts_with(prefix)) return;
      f(doc);
    }
  }
}

// before + {"path":doc,...} + after, keys in byte order, from the cached bytes;
// built in one buffer, since the whole map runs to a hundred MB and more.
std::string encodeDocs(const ChunkedDocs::View& v, std::string_view before = {},
                       std::string_view after = {});
// The same text handed to `sink` in pieces of about `piece` bytes, for a
// writer that must never hold the whole map twice; false from the sink stops.
bool encodeDocsInPieces(const ChunkedDocs::View& v, std::string_view before,
                        std::string_view after, std::size_t piece,
                        const std::function<bool(std::string_view)>& sink);
// The documents of the view, or only those of the named collections.
DocMap sortedMap(const ChunkedDocs::View& v, const std::vector<std::string>& collections = {});

}  // namespace store
