#pragma once
// Checks that text is JSON in exactly the byte form the store writes
// (canonical_json.h), without building a tree. That is what lets the snapshot
// and the journal be read at the speed of the disk: a document that passes can
// be kept as the slice of text it is. Anything else (white space, keys out of
// order, other escapes or number forms, bad UTF-8) is refused, and the caller
// takes the slow path of a full parse and a fresh encoding.
#include <cstddef>
#include <string>
#include <string_view>

#include "store/json_read.h"

namespace store {

inline constexpr std::size_t kNotCanonical = std::string_view::npos;

// Where the canonical JSON value that starts at `pos` ends, or kNotCanonical.
std::size_t canonicalValueEnd(std::string_view text, std::size_t pos,
                              std::size_t maxDepth = kMaxDocumentDepth);

// Where the canonical JSON string that starts at `pos` (its opening quote)
// ends, or kNotCanonical. `decoded` gets its content: a view into `text` when
// it holds no escape, otherwise a view into `storage`.
std::size_t canonicalStringEnd(std::string_view text, std::size_t pos, std::string_view& decoded,
                               std::string& storage);

}  // namespace store
