#include "store/journal_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "platform/path.h"
#include "platform/platform.h"
#include "store/canonical_scan.h"
#include "store/journal_check.h"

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

bool leadingSeq(std::string_view line, std::uint64_t& seq) {
  constexpr std::string_view kHead = "{\"seq\":";
  if (!line.starts_with(kHead)) return false;
  const char* end = line.data() + line.size();
  auto [next, ec] = std::from_chars(line.data() + kHead.size(), end, seq);
  return ec == std::errc() && next != end && *next == ',';
}

std::uint64_t lastLineSeq(const std::string& file) {
  std::FILE* f = platform::openFile(file, "rb");
  if (!f) return 0;
  // Lines are a few hundred bytes; a batch of a big bulk change may be far
  // longer, and then the whole file is read as it always was.
  constexpr long kLook = 256 * 1024;
  std::string tail;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    long size = std::ftell(f);
    long from = size > kLook ? size - kLook : 0;
    if (size > 0 && std::fseek(f, from, SEEK_SET) == 0) {
      tail.resize(static_cast<std::size_t>(size - from));
      tail.resize(std::fread(tail.data(), 1, tail.size(), f));
      // Without the whole file, the first piece may be the end of a longer line.
      if (from > 0) {
        std::size_t nl = tail.find('\n');
        tail.erase(0, nl == std::string::npos ? tail.size() : nl + 1);
      }
    }
  }
  std::fclose(f);
  // The last line that carries a number (a torn last line does not).
  std::string_view rest = tail;
  while (!rest.empty()) {
    if (rest.back() == '\n') rest.remove_suffix(1);
    std::size_t start = rest.rfind('\n');
    std::string_view line = rest.substr(start == std::string_view::npos ? 0 : start + 1);
    std::uint64_t seq = 0;
    // A line whose check fails says nothing about its number.
    if (leadingSeq(line, seq) && checkJournalLine(line) != LineCheck::Damaged) return seq;
    if (start == std::string_view::npos) break;
    rest.remove_suffix(line.size());
  }
  return 0;
}

namespace {
bool take(std::string_view text, std::size_t& pos, std::string_view expected) {
  if (text.substr(pos, expected.size()) != expected) return false;
  pos += expected.size();
  return true;
}

// {"op":..,"path":..[,"data":..]} from `pos`, as the store writes one operation.
bool splitOp(std::string_view text, std::size_t& pos, JournalOp& out) {
  if (!take(text, pos, "\"op\":\"")) return false;
  for (std::string_view op : {"set", "update", "delete", "add"}) {
    if (take(text, pos, op)) {
      out.op = op;
      break;
    }
  }
  if (out.op.empty() || !take(text, pos, "\",\"path\":")) return false;
  std::string_view path;
  std::string storage;
  pos = canonicalStringEnd(text, pos, path, storage);
  if (pos == kNotCanonical) return false;
  out.path = path;
  out.data = {};
  if (take(text, pos, ",\"data\":")) {
    std::size_t end = canonicalValueEnd(text, pos);
    if (end == kNotCanonical) return false;
    out.data = text.substr(pos, end - pos);
    pos = end;
  }
  return take(text, pos, "}");
}
}  // namespace

bool splitJournalLine(std::string_view line, std::uint64_t& seq, std::vector<JournalOp>& ops) {
  ops.clear();
  if (!leadingSeq(line, seq)) return false;
  std::size_t pos = line.find(',');
  if (!take(line, pos, ",\"t\":")) return false;
  std::string_view stamp;
  std::string storage;
  pos = canonicalStringEnd(line, pos, stamp, storage);
  if (pos == kNotCanonical || !take(line, pos, ",")) return false;
  if (take(line, pos, "\"id\":")) {
    std::string_view id;
    pos = canonicalStringEnd(line, pos, id, storage);
    if (pos == kNotCanonical || !take(line, pos, ",")) return false;
  }
  if (take(line, pos, "\"op\":\"batch\",\"ops\":[")) {
    for (;;) {
      if (!take(line, pos, "{")) return false;
      if (!splitOp(line, pos, ops.emplace_back())) return false;
      if (take(line, pos, "]")) break;
      if (!take(line, pos, ",")) return false;
    }
  } else {
    // One operation: its keys follow in the line's own object.
    if (!splitOp(line, pos, ops.emplace_back())) return false;
    return pos == line.size();
  }
  return take(line, pos, "}") && pos == line.size();
}

bool journalLineId(std::string_view line, std::string_view& stamp, std::string_view& id) {
  std::uint64_t seq = 0;
  if (!leadingSeq(line, seq)) return false;
  // Stamps and ids hold no character that JSON escapes: each ends at its quote.
  std::size_t pos = line.find(',');
  if (!take(line, pos, ",\"t\":\"")) return false;
  std::size_t end = line.find('"', pos);
  if (end == std::string_view::npos) return false;
  stamp = line.substr(pos, end - pos);
  pos = end + 1;
  if (!take(line, pos, ",\"id\":\"")) return false;
  end = line.find('"', pos);
  if (end == std::string_view::npos) return false;
  id = line.substr(pos, end - pos);
  return true;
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
