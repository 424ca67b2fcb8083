// psRun against a stand-in PowerShell on the PATH: what it is given, and how
// its failures come back.
#include "install/ps_run.h"

#include <gtest/gtest.h>

#include "../support/temp_dir.h"
#include "env_guard.h"
#include "stubs.h"

namespace {
class PsRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeStubs(tmp_.path() / "bin", tmp_.path() / "rec");
    env_.set("PATH", (tmp_.path() / "bin").string() + ":/usr/bin:/bin");
  }
  std::string recorded(const std::string& name) { return readFile(tmp_.path() / "rec" / name); }

  TempDir tmp_;
  EnvGuard env_;
};

TEST_F(PsRunTest, RunsTheScriptThroughAnEncodedCommand) {
  // Accents, both kinds of quote and line breaks are what a plain command line could damage; the
  // recorded script must match byte for byte.
  const std::string script = "Write-Output \"Administración\"\n$x = 'O''Brien'\n";
  ASSERT_TRUE(psRun(script).ok());
  EXPECT_EQ(recorded("ps-0.ps1"), script);
  EXPECT_EQ(recorded("ps-0.args"),
            "-NoProfile\n-NonInteractive\n-ExecutionPolicy\nBypass\n-WindowStyle\nHidden\n"
            "-EncodedCommand\n" +
                psEncode(script) + "\n");
}

TEST_F(PsRunTest, AFailingScriptGivesItsStatusAndOutput) {
  env_.set("STUB_PS_EXIT", "3");
  // The spaces around the text must be gone from the message, which joins status and output on one
  // line.
  env_.set("STUB_PS_OUTPUT", "  Acceso denegado.  ");
  Status s = psRun("New-Item x");
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.message(), "PowerShell terminó con estado 3: Acceso denegado.");
}

TEST_F(PsRunTest, WithoutPowerShellTheErrorSaysSo) {
  // Replaces the PATH from SetUp with a folder that was never created, so no PowerShell can be
  // found. The guard still restores the value from before SetUp.
  env_.set("PATH", (tmp_.path() / "vacio").string());
  Status s = psRun("Write-Output 1");
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.message(), "no se encontró PowerShell (pwsh o powershell) en el PATH");
}
}  // namespace
