#pragma once
// Journal text as the tests compare it: each line's check (the last member,
// ,"c":"<8 hex digits>") taken out, so a line reads as the operation it holds.
#include <string>

inline std::string withoutChecks(const std::string& text) {
  const std::string key = ",\"c\":\"";
  std::string out;
  std::size_t at = 0;
  for (;;) {
    std::size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.size() >= key.size() + 10 && line.ends_with("\"}") &&
        line.compare(line.size() - key.size() - 10, key.size(), key) == 0)
      line = line.substr(0, line.size() - key.size() - 10) + "}";
    out += line;
    if (end == std::string::npos) break;
    out += '\n';
    at = end + 1;
  }
  return out;
}
