#pragma once
#include <string>

#include "common/status.h"

namespace store {
// Copies a file while the server runs (a backup of a hundred MB and more): in
// slices, each pushed to the disk before the next is written, so the copy
// never piles up in front of the journal's flushes. `to` is replaced.
Status copyFileInSlices(const std::string& from, const std::string& to);
}  // namespace store
