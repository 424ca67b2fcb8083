// Reading a whole file needs only openFile, which each system side provides.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace platform {

Status readFile(const std::string& path, std::string& out, bool* missing) {
  out.clear();
  std::FILE* f = openFile(path, "rb");
  if (missing) *missing = !f && errno == ENOENT;
  if (!f) return Status::Error(path + ": " + std::strerror(errno));
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  Status result = std::ferror(f) ? Status::Error(path + ": " + std::strerror(errno)) : Status::Ok();
  std::fclose(f);
  return result;
}

}  // namespace platform
