#include "store/journal_reader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/path.h"
#include "platform/platform.h"

namespace store {
namespace fs = std::filesystem;

std::vector<std::string> journalFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(platform::fsPath(folder), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() > 6 && name.ends_with(".jsonl")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (auto& n : names) n = (platform::fsPath(folder) / n).string();
  return names;
}

bool forEachLine(const std::string& file, const std::function<void(std::string_view)>& onLine) {
  std::FILE* f = platform::openFile(file, "rb");
  if (!f) return false;
  std::string buf(1 << 20, '\0');
  std::string partial;  // a line that spans reads
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
    std::string_view chunk(buf.data(), n);
    while (!chunk.empty()) {
      size_t nl = chunk.find('\n');
      if (nl == std::string_view::npos) {
        partial.append(chunk);
        break;
      }
      std::string_view line = chunk.substr(0, nl);
      if (!partial.empty()) {
        partial.append(line);
        line = partial;
      }
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      onLine(line);
      partial.clear();
      chunk.remove_prefix(nl + 1);
    }
  }
  if (!partial.empty()) {
    std::string_view line = partial;
    if (line.back() == '\r') line.remove_suffix(1);
    onLine(line);  // a last line without its line feed (a torn write decodes as nothing)
  }
  std::fclose(f);
  return true;
}

}  // namespace store
