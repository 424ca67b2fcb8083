// The write-access test and the copy of the executable through a ".new" file.
#include "install/file_ops.h"

#include <gtest/gtest.h>

#include "../support/temp_dir.h"
#include "install/program_icon.h"

namespace {
namespace fs = std::filesystem;

TEST(CanWrite, CreatesTheFolderAndLeavesNoTrace) {
  TempDir tmp;
  fs::path folder = tmp.path() / "Program Files" / "Tindaro";
  EXPECT_TRUE(canWrite(folder.string()));
  EXPECT_TRUE(fs::is_directory(folder));   // the folder stays
  EXPECT_TRUE(fs::is_empty(folder));       // the probe file does not
  EXPECT_TRUE(canWrite(folder.string()));  // again, over an existing folder
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST(CanWrite, FalseWhereNoFolderCanBe) {
  TempDir tmp;
  writeFile(tmp.path() / "archivo", "x");
  // Below a regular file no folder can be made; a file in the way of the
  // folder itself fails the same way.
  EXPECT_FALSE(canWrite((tmp.path() / "archivo" / "Tindaro").string()));
  EXPECT_FALSE(canWrite((tmp.path() / "archivo").string()));
  EXPECT_EQ(readFile(tmp.path() / "archivo"), "x");
}

TEST(CopyFile, CopiesThroughANewFile) {
  TempDir tmp;
  std::string bytes(300000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  writeFile(tmp.path() / "instalador", bytes);
  fs::permissions(tmp.path() / "instalador", fs::perms(0755));
  const struct {
    const char* name;
    const char* existing;  // content already at the target, or null
  } cases[] = {{"new target", nullptr}, {"older version replaced", "viejo"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path target = tmp.path() / "Tindaro.exe";
    fs::remove(target);
    if (c.existing) writeFile(target, c.existing);
    ASSERT_TRUE(copyFile((tmp.path() / "instalador").string(), target.string()).ok());
    EXPECT_EQ(readFile(target), bytes);
    EXPECT_FALSE(fs::exists(tmp.path() / "Tindaro.exe.new"));
    // Still a program that can be started.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    EXPECT_TRUE(sameContent(target.string(), (tmp.path() / "instalador").string()));
  }
}

TEST(CopyFile, ATargetThatCannotBeReplacedKeepsItsContent) {
  TempDir tmp;
  writeFile(tmp.path() / "instalador", "nuevo");
  // A folder in the target's place, with something in it, cannot be deleted
  // or renamed over: the rename fails as a running executable makes it fail
  // on Windows.
  fs::path target = tmp.path() / "Tindaro.exe";
  fs::create_directories(target);
  writeFile(target / "dentro", "queda");
  Status s = copyFile((tmp.path() / "instalador").string(), target.string());
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("Tindaro.exe"), std::string::npos) << s.message();
  EXPECT_EQ(readFile(target / "dentro"), "queda");
  EXPECT_EQ(readFile(tmp.path() / "Tindaro.exe.new"), "nuevo");  // left beside the target
}

TEST(CopyFile, AMissingSourceCreatesNothing) {
  TempDir tmp;
  Status s = copyFile((tmp.path() / "no-existe").string(), (tmp.path() / "Tindaro.exe").string());
  EXPECT_FALSE(s.ok());
  EXPECT_TRUE(fs::is_empty(tmp.path()));
}

TEST(SameContent, ComparesBytes) {
  TempDir tmp;
  writeFile(tmp.path() / "a", "uno");
  writeFile(tmp.path() / "b", "uno");
  writeFile(tmp.path() / "c", "una");
  writeFile(tmp.path() / "d", "unos");
  EXPECT_TRUE(sameContent((tmp.path() / "a").string(), (tmp.path() / "b").string()));
  EXPECT_FALSE(sameContent((tmp.path() / "a").string(), (tmp.path() / "c").string()));
  EXPECT_FALSE(sameContent((tmp.path() / "a").string(), (tmp.path() / "d").string()));
  EXPECT_FALSE(sameContent((tmp.path() / "a").string(), (tmp.path() / "x").string()));
}

TEST(WriteIcon, WritesTheEmbeddedIcon) {
  TempDir tmp;
  ASSERT_TRUE(writeIcon(tmp.str()).ok());
  std::string icon = readFile(tmp.path() / "logo.ico");
  EXPECT_EQ(icon, std::string(programIcon()));
  // An icon file (reserved 0, type 1) with several sizes, 256 among them.
  ASSERT_GT(icon.size(), 6u);
  EXPECT_EQ(icon.substr(0, 4), std::string("\0\0\1\0", 4));
  int count = static_cast<unsigned char>(icon[4]) | static_cast<unsigned char>(icon[5]) << 8;
  EXPECT_GE(count, 4);
  bool has256 = false;
  for (int i = 0; i < count; ++i) has256 = has256 || icon[6 + 16 * i] == 0;
  EXPECT_TRUE(has256);
}
}  // namespace
