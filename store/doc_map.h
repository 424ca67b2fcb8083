#pragma once
// The document map, split into chunks by hash so that a consistent view of the
// whole map costs one pointer copy per chunk. Views are taken under the store's
// lock and read without it: a write copies a chunk only while some view still
// shares it, and mutates it in place otherwise.
#include <boost/json/value.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace store {

// A stored document never changes. Only its canonical bytes are kept: made
// once when it is stored, reused by the snapshot and the change streams, and
// parsed again by the few readers that need the value (an update's merge, the
// exports). A parsed tree would cost five to six times the memory, and a shop
// keeps years of sales in it. The documents read from the snapshot at start
// stay where they were read, in the one buffer of the whole file: no copy
// each, and no second copy of the store while it loads.
class Doc {
 public:
  explicit Doc(std::string bytes) : own_(std::move(bytes)), bytes(own_) {}
  Doc(std::string_view bytes, std::shared_ptr<const std::string> buffer)
      : buffer_(std::move(buffer)), bytes(bytes) {}
  Doc(const Doc&) = delete;
  Doc& operator=(const Doc&) = delete;
  bool isObject() const { return !bytes.empty() && bytes.front() == '{'; }

 private:
  const std::string own_;
  const std::shared_ptr<const std::string> buffer_;

 public:
  const std::string_view bytes;  // canonical JSON
};
using DocPtr = std::shared_ptr<const Doc>;
DocPtr makeDoc(const boost::json::value& v);
// From bytes already in the canonical form.
DocPtr makeDoc(std::string bytes);
// Bytes in the canonical form inside `buffer`, which the document keeps alive.
DocPtr makeDoc(std::string_view bytes, const std::shared_ptr<const std::string>& buffer);
// The documents sorted by path (byte order).
using DocMap = std::map<std::string, DocPtr, std::less<>>;

class ChunkedDocs {
 public:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Chunk = std::unordered_map<std::string, DocPtr, Hash, std::equal_to<>>;
  using View = std::vector<std::shared_ptr<const Chunk>>;

  ChunkedDocs();
  DocPtr find(std::string_view path) const;
  void set(std::string_view path, DocPtr doc);
  void erase(std::string_view path);
  // Room for about `documents` in all, so filling the map at start does not
  // grow every chunk step by step.
  void reserve(std::size_t documents);
  std::size_t size() const;
  // `out` should have room for chunkCount() pointers already, so taking the
  // view under the store's lock allocates nothing.
  void viewInto(View& out) const { out.assign(chunks_.begin(), chunks_.end()); }
  View view() const { return View(chunks_.begin(), chunks_.end()); }
  static constexpr std::size_t chunkCount() { return kChunks; }

 private:
  static constexpr std::size_t kChunks = 4096;
  std::size_t indexOf(std::string_view path) const { return Hash{}(path) % kChunks; }
  Chunk& writable(std::size_t index);

  std::vector<std::shared_ptr<Chunk>> chunks_;
};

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
