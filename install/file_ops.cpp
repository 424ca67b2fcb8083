/*
 * Does the disk work of installing and hands failures back as return values. A folder is tested by
 * writing to it, a file is copied by filling a neighbour and renaming it over the target, and two
 * files are compared by size and then by bytes. Copying and comparing go through 64 KB buffers, so
 * large files are never held in memory whole.
 */
#include "install/file_ops.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "install/locations.h"
#include "install/program_icon.h"
#include "platform/path.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {
Status errnoStatus(const std::string& what) {
  return Status::Error(what + ": " + std::strerror(errno));
}

bool copyBytes(std::FILE* in, std::FILE* out) {
  char buf[64 * 1024];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
    if (std::fwrite(buf, 1, n, out) != n) return false;
  // fread gives 0 both at the end of the file and on a read error; only ferror tells them apart.
  return !std::ferror(in);
}
}  // namespace

bool canWrite(const std::string& folder) {
  std::error_code ec;
  // A folder created here stays, even when the probe then fails.
  fs::create_directories(platform::fsPath(folder), ec);
  if (ec) return false;
  std::string probe = joinPath(folder, ".permiso");
  if (!platform::writeFile(probe, "ok", 0644, false).ok()) return false;
  platform::removeFile(probe);
  return true;
}

Status copyFile(const std::string& source, const std::string& target) {
  std::FILE* in = platform::openFile(source, "rb");
  if (!in) return errnoStatus("open " + source);
  const std::string temp = target + ".new";
  std::FILE* out = platform::openFile(temp, "w+b");
  if (!out) {
    Status s = errnoStatus("open " + temp);
    std::fclose(in);
    return s;
  }
  if (!copyBytes(in, out)) {
    // The message is built before the cleanup, whose calls could change errno.
    Status s = errnoStatus("copy " + temp);
    std::fclose(out);
    platform::removeFile(temp);
    std::fclose(in);
    return s;
  }
  // Buffered bytes may be written only at fclose, so a full disk can show up here after every
  // fwrite succeeded.
  if (std::fclose(out) != 0) {
    Status s = errnoStatus("close " + temp);
    std::fclose(in);
    return s;
  }
  // The copy keeps the source's permission bits, so on systems with an
  // execute bit the installed program can still be started.
  std::error_code ec;
  fs::permissions(platform::fsPath(temp), fs::status(platform::fsPath(source), ec).permissions(),
                  ec);
  Status s = platform::renameReplace(temp, target);
  std::fclose(in);
  return s;
}

bool sameContent(const std::string& a, const std::string& b) {
  std::error_code ea, eb;
  auto sizeA = fs::file_size(platform::fsPath(a), ea);
  auto sizeB = fs::file_size(platform::fsPath(b), eb);
  if (ea || eb || sizeA != sizeB) return false;
  std::FILE* fa = platform::openFile(a, "rb");
  std::FILE* fb = platform::openFile(b, "rb");
  bool same = fa && fb;
  char bufA[64 * 1024], bufB[64 * 1024];
  while (same) {
    size_t na = std::fread(bufA, 1, sizeof bufA, fa);
    size_t nb = std::fread(bufB, 1, sizeof bufB, fb);
    // Two equal files of 100,000 bytes give reads of 65,536, 34,464 and 0; the last ends the loop
    // with `same` still true.
    same = na == nb && std::memcmp(bufA, bufB, na) == 0;
    if (na == 0) break;
  }
  if (fa) std::fclose(fa);
  if (fb) std::fclose(fb);
  return same;
}

Status writeIcon(const std::string& folder) {
  return platform::writeFile(joinPath(folder, "logo.ico"), std::string(programIcon()), 0644, false);
}
