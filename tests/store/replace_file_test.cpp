#include "store/replace_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

// A file of `size` bytes, each `fill`.
void writeBytes(const fs::path& p, std::size_t size, char fill) {
  std::ofstream out(p, std::ios::binary);
  std::string block(1 << 16, fill);
  for (std::size_t left = size; left > 0;) {
    std::size_t n = std::min(left, block.size());
    out.write(block.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
}

bool allBytes(const fs::path& p, std::size_t size, char fill) {
  std::string text = readFile(p);
  return text.size() == size && text.find_first_not_of(fill) == std::string::npos;
}

constexpr std::size_t kBig = 2 * store::kReleaseSlice + 12345;

// The old file given back in slices, a small one renamed over, and an old one
// whose blocks another name still holds (a daily backup made as a link) kept
// whole: only this name goes.
TEST(ReplaceFile, ReplacesAndGivesBackOnlyWhatNoOtherNameHolds) {
  struct Case {
    const char* name;
    std::size_t oldSize;
    bool linkedBackup;
  };
  for (const Case& c : {Case{"big, last name", kBig, false}, Case{"small", 100, false},
                        Case{"big, a backup's second name", kBig, true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path target = dir.path() / "datos.json", tmp = dir.path() / "datos.json.tmp",
                   backup = dir.path() / "copia.json";
    writeBytes(target, c.oldSize, 'a');
    if (c.linkedBackup) fs::create_hard_link(target, backup);
    writeBytes(tmp, 5000, 'b');

    ASSERT_TRUE(store::replaceFile(tmp.string(), target.string()).ok());
    EXPECT_TRUE(allBytes(target, 5000, 'b'));
    EXPECT_FALSE(fs::exists(tmp));
    if (c.linkedBackup) EXPECT_TRUE(allBytes(backup, c.oldSize, 'a'));
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, c.linkedBackup ? 2u : 1u) << "a kept old file was left behind";
  }
}

// A crash can leave the kept name behind: a whole old file, or a second name
// of the current one (a crash between the link and the rename). The next
// replace removes it without ever cutting the current file short.
TEST(ReplaceFile, ALeftoverOfACrashIsRemovedWithoutTouchingTheCurrentFile) {
  for (bool secondName : {false, true}) {
    SCOPED_TRACE(secondName ? "second name of the current file" : "a whole old file");
    TempDir dir;
    const fs::path target = dir.path() / "datos.json", kept = dir.path() / "datos.json.anterior",
                   tmp = dir.path() / "datos.json.tmp", backup = dir.path() / "copia.json";
    writeBytes(target, kBig, 'a');
    fs::create_hard_link(target, backup);  // the current file's bytes must survive under this name
    if (secondName) fs::create_hard_link(target, kept);
    else writeBytes(kept, kBig, 'z');
    writeBytes(tmp, 5000, 'b');

    ASSERT_TRUE(store::replaceFile(tmp.string(), target.string()).ok());
    EXPECT_TRUE(allBytes(target, 5000, 'b'));
    EXPECT_TRUE(allBytes(backup, kBig, 'a'));
    EXPECT_FALSE(fs::exists(kept));
  }
}
}  // namespace
