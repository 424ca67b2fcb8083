#pragma once
// POSIX side, internal: finding a program the way a shell would.
#include <optional>
#include <string>

namespace platform {
// The first regular, executable `name` in the PATH's folders. Empty entries
// are skipped rather than read as the working folder, so no file that happens
// to lie there is run in place of the real program.
std::optional<std::string> findOnPath(const std::string& name);
}  // namespace platform
