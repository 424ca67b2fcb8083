#pragma once
#include <string>

namespace store {
// Replaces the file through "<path>.tmp" and a rename, so a reader never sees
// it half-written (no flush to disk: the journal is what makes data durable).
// A failure is logged as "exportar:" and leaves the previous file in place.
void writeAtomic(const std::string& path, const std::string& bytes);
}  // namespace store
