// Reading a whole file needs only openFile, which each system side provides.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/path.h"
#include "platform/platform.h"

namespace platform {

Status readFile(const std::string& path, std::string& out, bool* missing) {
  out.clear();
  std::FILE* f = openFile(path, "rb");
  if (missing) *missing = !f && errno == ENOENT;
  if (!f) return Status::Error(path + ": " + std::strerror(errno));
  // One read into a buffer of the file's size (a snapshot runs to a hundred MB
  // and more: no growing and copying on the way); a file that grew meanwhile
  // is read on to its end.
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(fsPath(path), ec);
  if (ec) size = 0;
  out.resize(static_cast<std::size_t>(size) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == out.size()) out.resize(out.size() * 2 + (1 << 16));
    std::size_t n = std::fread(out.data() + used, 1, out.size() - used, f);
    used += n;
    if (n == 0) break;
  }
  out.resize(used);
  Status result = std::ferror(f) ? Status::Error(path + ": " + std::strerror(errno)) : Status::Ok();
  std::fclose(f);
  return result;
}

Status readWholeFile(const std::string& path, std::shared_ptr<char[]>& block, std::size_t& size,
                     bool* missing) {
  block.reset();
  size = 0;
  std::FILE* f = openFile(path, "rb");
  if (missing) *missing = !f && errno == ENOENT;
  if (!f) return Status::Error(path + ": " + std::strerror(errno));
  std::error_code ec;
  std::uintmax_t expected = std::filesystem::file_size(fsPath(path), ec);
  std::size_t capacity = ec ? (1 << 20) : static_cast<std::size_t>(expected) + 1;
  Status result;
  for (;;) {
    std::shared_ptr<char[]> bigger(new char[capacity]);
    adviseLargePages(bigger.get(), capacity);
    if (size > 0) std::memcpy(bigger.get(), block.get(), size);  // the file grew meanwhile
    block = std::move(bigger);
    std::size_t n;
    while (size < capacity && (n = std::fread(block.get() + size, 1, capacity - size, f)) > 0) size += n;
    if (std::ferror(f)) {
      result = Status::Error(path + ": " + std::strerror(errno));
      break;
    }
    if (size < capacity) break;
    capacity *= 2;
  }
  std::fclose(f);
  if (!result.ok()) {
    block.reset();
    size = 0;
  }
  return result;
}

}  // namespace platform
