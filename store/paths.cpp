/*
 * Checks the path as plain text, so "a..b" is refused too.
 */
#include "store/paths.h"

namespace store {
bool validPath(std::string_view path) {
  return !path.empty() && path.size() <= kMaxPathBytes && path.find("..") == std::string_view::npos;
}
}  // namespace store
