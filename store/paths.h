#pragma once
#include <string_view>

namespace store {
inline constexpr std::size_t kMaxPathBytes = 300;
// A document path is a flat key: not empty, at most 300 bytes, no "..".
bool validPath(std::string_view path);
}  // namespace store
