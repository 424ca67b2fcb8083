/*
 * Copies a file through one slice-sized buffer, letting a journal flush under way go ahead of each
 * slice. The first error ends the loop, but both files are still closed.
 */
#include "store/file_copy.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/platform.h"
#include "store/disk_turns.h"

namespace store {

Status copyFileInSlices(const std::string& from, const std::string& to) {
  std::FILE* in = platform::openFile(from, "rb");
  if (!in) return Status::Error(from + ": " + std::strerror(errno));
  platform::OutFile out;
  Status s = out.open(to, 0644);
  std::unique_ptr<char[]> buffer(new char[kDiskSlice]);
  while (s.ok()) {
    std::size_t n = std::fread(buffer.get(), 1, kDiskSlice, in);
    if (n == 0) {
      if (std::ferror(in)) s = Status::Error(from + ": " + std::strerror(errno));
      break;
    }
    s = out.write(std::string_view(buffer.get(), n));
    if (!s.ok()) break;
    awaitDiskTurn();  // between journal flushes (disk_turns.h)
    s = out.writeBack();
  }
  std::fclose(in);
  Status closed = out.close();
  // A copy error wins over a close error; without one, a failed close still makes the whole copy
  // fail.
  return s.ok() ? closed : s;
}

}  // namespace store
