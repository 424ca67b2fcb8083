// Where the program and the data live, worked out afresh on every call from
// LOCALAPPDATA, ProgramFiles and where "Tindaro.exe" is found.
#include "install/locations.h"

#include <gtest/gtest.h>

#include "../support/temp_dir.h"
#include "env_guard.h"
#include "platform/platform.h"

namespace {
namespace fs = std::filesystem;

class LocationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.set("LOCALAPPDATA", (tmp_.path() / "Local ñ").string());
    env_.set("ProgramFiles", (tmp_.path() / "Program Files").string());
  }
  std::string user() const { return (tmp_.path() / "Local ñ" / "Tindaro").string(); }
  std::string programs() const { return (tmp_.path() / "Program Files" / "Tindaro").string(); }
  // Two bytes are enough, because the lookup depends on the file being there and nothing here
  // starts it.
  void placeExe(const std::string& folder) {
    fs::create_directories(folder);
    writeFile(fs::path(folder) / "Tindaro.exe", "MZ");
  }

  TempDir tmp_;
  // Declared after tmp_ and so destroyed first: the variables get their old values back before the
  // folder they name goes.
  EnvGuard env_;
};

TEST_F(LocationsTest, InstallFolderFollowsWhereTheExecutableIs) {
  struct Case {
    const char* name;
    bool inPrograms, inUser;
    bool expectPrograms;
  };
  const Case cases[] = {
      {"in neither: first install goes to the programs folder", false, false, true},
      {"only in the per-user folder", false, true, false},
      {"only in the programs folder", true, false, true},
      {"in both: the programs folder wins", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one temporary folder. A copy left in the programs folder would win over the
    // per-user one and spoil a later per-user case.
    fs::remove_all(tmp_.path() / "Local ñ");
    fs::remove_all(tmp_.path() / "Program Files");
    if (c.inPrograms) placeExe(programs());
    if (c.inUser) placeExe(user());
    std::string want = c.expectPrograms ? programs() : user();
    // These two follow the variables alone and stay the same in all four cases; only installDir
    // and installedExe depend on where a copy was placed.
    EXPECT_EQ(userDir(), user());
    EXPECT_EQ(programDir(), programs());
    EXPECT_EQ(installDir(), want);
    EXPECT_EQ(installedExe(), want + "/Tindaro.exe");
    // The data always lies in the per-user folder, whatever the install.
    EXPECT_EQ(defaultDataDir(), user() + "/data");
  }
}

TEST_F(LocationsTest, EmptyVariablesFallBack) {
  // The variables are set but empty, which must count as missing; otherwise the result would be a
  // path starting at the root.
  env_.set("LOCALAPPDATA", "");
  env_.set("ProgramFiles", "");
  EXPECT_EQ(userDir(), platform::localAppDataFallback() + "/Tindaro");
  EXPECT_EQ(programDir(), platform::programFilesFallback() + "/Tindaro");
  EXPECT_EQ(defaultDataDir(), platform::localAppDataFallback() + "/Tindaro/data");
}

TEST_F(LocationsTest, PathsAreJoinedAndCleaned) {
  env_.set("LOCALAPPDATA", "/datos//usuario/./local/");
  // The ".." cancels the "x" before it, leaving /programas/y.
  env_.set("ProgramFiles", "/programas/x/../y");
  EXPECT_EQ(userDir(), "/datos/usuario/local/Tindaro");
  EXPECT_EQ(programDir(), "/programas/y/Tindaro");
  EXPECT_EQ(joinPath("/a//b/", "./c"), "/a/b/c");
}

// Letter case is ignored beyond ASCII too, so Ñ equals ñ and Á equals á, but an accent still
// counts: munoz and muñoz are different folders. Doubled slashes and "." make no difference.
TEST(SamePath, IgnoresLetterCaseAndSpelling) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"/pf/Tindaro/Tindaro.exe", "/pf/Tindaro/Tindaro.exe", true},
      {"/PF/TINDARO/tindaro.EXE", "/pf/Tindaro/Tindaro.exe", true},
      {"/Users/MUÑOZ/Tindaro.exe", "/Users/muñoz/Tindaro.exe", true},
      {"/Users/ÁLVAREZ/Ö/Tindaro.exe", "/Users/álvarez/ö/Tindaro.exe", true},
      {"/pf//Tindaro/./Tindaro.exe", "/pf/Tindaro/Tindaro.exe", true},
      {"/pf/Tindaro/Tindaro.exe", "/pf/Tindaro2/Tindaro.exe", false},
      {"/Users/munoz/Tindaro.exe", "/Users/muñoz/Tindaro.exe", false},
  };
  for (const auto& c : cases) EXPECT_EQ(samePath(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

}  // namespace
