#pragma once
// Paths travel through the program as UTF-8 text. std::filesystem on Windows
// reads a plain char string in the ANSI code page, so a folder named "Muñoz"
// would become another folder: every text-to-path conversion goes through
// char8_t instead. Turning a path back into text with .string() gives UTF-8 on
// both systems.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

inline std::filesystem::path fsPath(std::string_view utf8) {
  return std::filesystem::path(
      std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

}  // namespace platform
