#include "store/write_atomic.h"

#include <cstdio>

#include "common/log.h"
#include "platform/platform.h"

namespace store {

void writeAtomic(const std::string& path, const std::string& bytes) {
  std::string tmp = path + ".tmp";
  // In slices, each pushed to the disk before the next: a file of the
  // exports never lands in front of a journal flush all at once.
  constexpr std::size_t kSlice = 1024 * 1024;
  platform::OutFile out;
  Status s = out.open(tmp, 0644);
  for (std::size_t at = 0; s.ok() && at < bytes.size(); at += kSlice) {
    s = out.write(std::string_view(bytes).substr(at, kSlice));
    if (s.ok()) s = out.writeBack();
  }
  Status closed = out.close();
  if (s.ok()) s = closed;
  if (!s.ok()) {
    logError("exportar:", s);
    return;
  }
  s = platform::renameReplace(tmp, path);
  if (!s.ok()) {
    logError("exportar:", s);
    platform::removeFile(tmp);
  }
}

}  // namespace store
