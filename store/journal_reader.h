#pragma once
// Reading the journal back at start.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// Journal files ("*.jsonl") of the folder, sorted by name, that is by day.
std::vector<std::string> journalFiles(const std::string& folder);

// Calls onLine for each line of the file (line feed removed, and a carriage
// return before it). Lines of any length are read: a journal line can be
// several times the 2 MiB body limit once escaped, and skipping it would skip
// acknowledged operations. Returns false when the file cannot be opened.
bool forEachLine(const std::string& file, const std::function<void(std::string_view)>& onLine);

}  // namespace store
