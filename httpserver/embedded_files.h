#pragma once
// The browser files carried inside the executable (generated at build time).
#include <string_view>
#include <vector>

namespace httpserver {
struct EmbeddedFile {
  std::string_view name;  // "index.html", "app.js", ...
  std::string_view data;
};
const std::vector<EmbeddedFile>& embeddedFiles();
}  // namespace httpserver
