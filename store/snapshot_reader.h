#pragma once
// Reading the snapshot file at start without building a tree of it.
#include <cstdint>
#include <memory>
#include <string>

#include "store/doc_map.h"

namespace store {

// Reads a snapshot in the exact form the store writes it, {"_seq":N,"docs":{..}}
// with every document canonical and the paths in ascending order. Each
// document stays a slice of `buffer`, checked as it is passed. False (and `out`
// left in an unspecified state) when the text is anything else: an older or
// hand-edited file then takes the full parse.
bool readCanonicalSnapshot(const std::shared_ptr<const std::string>& buffer, std::uint64_t& seq,
                           ChunkedDocs& out);

}  // namespace store
