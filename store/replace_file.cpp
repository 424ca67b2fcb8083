#include "store/replace_file.h"

#include <filesystem>

#include "platform/path.h"
#include "platform/platform.h"
#include "store/disk_turns.h"

namespace store {
namespace fs = std::filesystem;

namespace {
// The name the old file is kept under while it is given back: a leftover of
// a crash is a plain file again by the next replace, which removes it.
std::string keptName(const std::string& path) { return path + ".anterior"; }

bool onlyName(const fs::path& p, std::uintmax_t& size) {
  std::error_code ec;
  const std::uintmax_t links = fs::hard_link_count(p, ec);
  if (ec || links != 1) return false;
  size = fs::file_size(p, ec);
  return !ec;
}
}  // namespace

void removeInSlices(const std::string& path) {
  const fs::path p = platform::fsPath(path);
  std::uintmax_t size = 0;
  if (onlyName(p, size) && size > kReleaseSlice) {
    platform::AppendFile file;
    if (file.open(path).ok()) {
      // Each cut is made durable at once, so the blocks of one slice are
      // freed (and discarded) per journal commit, not the whole file in one.
      while (size > kReleaseSlice) {
        size -= kReleaseSlice;
        awaitDiskTurn();
        if (!file.truncate(size).ok() || !file.sync().ok()) break;
      }
      file.close();
    }
  }
  awaitDiskTurn();
  std::error_code ignored;
  fs::remove(p, ignored);
}

Status replaceFile(const std::string& from, const std::string& to) {
  const std::string kept = keptName(to);
  removeInSlices(kept);
  std::uintmax_t size = 0;
  // A second name keeps the old blocks past the rename; where links fail the
  // rename frees them at once, as before.
  const bool keep = onlyName(platform::fsPath(to), size) && size > kReleaseSlice && platform::hardLink(to, kept).ok();
  Status s = platform::renameReplace(from, to);
  if (!keep) return s;
  if (s.ok()) {
    // The new name made durable before the old bytes are cut: a crash in
    // between never finds "to" naming a file cut short.
    s = platform::syncDir(platform::fsPath(to).parent_path().string());
    if (s.ok()) removeInSlices(kept);
    // Else the old file stays whole under the kept name, removed by the next replace.
  } else {
    // Still a second name of `to` itself: only the name goes.
    std::error_code ignored;
    fs::remove(platform::fsPath(kept), ignored);
  }
  return s;
}

}  // namespace store
