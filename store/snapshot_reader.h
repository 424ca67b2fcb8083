#pragma once
// Reading the snapshot file at start without building a tree of it.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "store/doc_map.h"

namespace store {

// The bytes of a snapshot file as read, in one block.
struct SnapshotBytes {
  std::shared_ptr<char[]> block;
  std::size_t size = 0;
  std::string_view text() const { return std::string_view(block.get(), size); }
};

// Reads a snapshot in the exact form the store writes it, {"_seq":N,"docs":{..}}
// with every document canonical and the paths in ascending order. Each
// document stays where it is in the block (which the documents keep alive),
// checked as it is passed; `docs` gets them in path order. False when the
// text is anything else: an older or hand-edited file then takes the full
// parse.
bool readCanonicalSnapshot(const SnapshotBytes& bytes, std::uint64_t& seq, std::vector<DocPtr>& docs);

}  // namespace store
