#pragma once
#include <string>
#include <string_view>

namespace exports {
// Lower case for sorting names: ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic capitals ("Ñandú" sorts as "ñandú"); other characters and bytes
// that are not UTF-8 stay as they are.
std::string lowerText(std::string_view text);
}  // namespace exports
