#include "store/write_atomic.h"

#include <cstdio>

#include "common/log.h"
#include "platform/platform.h"

namespace store {

void writeAtomic(const std::string& path, const std::string& bytes) {
  std::string tmp = path + ".tmp";
  Status s = platform::writeFile(tmp, bytes, 0644, false);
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
