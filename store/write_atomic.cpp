#include "store/write_atomic.h"

#include <cstdio>

#include "common/log.h"
#include "platform/platform.h"
#include "store/disk_turns.h"
#include "store/replace_file.h"

namespace store {

void writeAtomic(const std::string& path, const std::string& bytes) {
  std::string tmp = path + ".tmp";
  // In slices, each pushed to the disk between journal flushes before the
  // next (disk_turns.h): a file of the exports never lands in front of a
  // journal flush all at once.
  platform::OutFile out;
  Status s = out.open(tmp, 0644);
  for (std::size_t at = 0; s.ok() && at < bytes.size(); at += kDiskSlice) {
    s = out.write(std::string_view(bytes).substr(at, kDiskSlice));
    if (!s.ok()) break;
    awaitDiskTurn();
    s = out.writeBack();
  }
  Status closed = out.close();
  if (s.ok()) s = closed;
  if (!s.ok()) {
    logError("exportar:", s);
    platform::removeFile(tmp);
    return;
  }
  s = replaceFile(tmp, path);
  if (!s.ok()) {
    logError("exportar:", s);
    platform::removeFile(tmp);
  }
}

}  // namespace store
