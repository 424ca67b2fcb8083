#pragma once
// Replacing a big file at once frees all of its old blocks in one go; on a
// disk mounted to discard freed blocks (most SSDs and virtual disks) the next
// journal flush then waits while the whole file is discarded (~30 ms for a
// year's snapshot here). The old file is instead kept under a second name and
// cut down a slice at a time between journal flushes, each slice freed on
// its own.
#include <cstdint>
#include <string>

#include "common/status.h"

namespace store {

// How much of an old file is given back at a time.
inline constexpr std::uint64_t kReleaseSlice = 4u << 20;

// Renames `from` over `to` in one step, as platform::renameReplace does; the
// old `to`, when this was its last name and it is bigger than a slice, is
// then given back in slices once the rename is durable (its folder synced).
Status replaceFile(const std::string& from, const std::string& to);
// Removes the file, first cutting it down a slice at a time when this is its
// last name (never when it has another: that one keeps its bytes).
void removeInSlices(const std::string& path);

}  // namespace store
