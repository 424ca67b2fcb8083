#pragma once
// Reading a snapshot that is not in the store's own byte form: a plain object
// of path -> document (from an earlier version), or {"_seq","docs"} written
// with other spacing, key order or number forms. Each document is read and
// encoded afresh on its own, so no tree of the whole file is ever built: a
// file of years of history is read in slices, with no more memory than its
// documents take once encoded.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "store/doc_map.h"

namespace store {

// `docs` gets the documents in ascending path order (a repeated path keeps
// its last value), `seq` the "_seq" of the {"_seq","docs"} form (0 for the
// plain form). On error nothing is given.
Status convertSnapshotFile(const std::string& file, std::uint64_t& seq, std::vector<DocPtr>& docs);
Status convertSnapshotText(std::string_view text, std::uint64_t& seq, std::vector<DocPtr>& docs);

}  // namespace store
