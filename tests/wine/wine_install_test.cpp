// The Windows installer and uninstaller run whole under Wine, on a screen of
// their own (Xvfb), their message boxes answered by keys as a person would.
// A recorder takes PowerShell's place in the prefix; Wine's own cmd.exe runs
// the deletion of the program files.
#include <gtest/gtest.h>

#include <sstream>

#include "../support/ps_command.h"
#include "../support/server_process.h"  // freePort
#include "../support/virtual_display.h"
#include "install/program_icon.h"
#include "install/scripts.h"
#include "wine_fixture.h"

namespace {
namespace fs = std::filesystem;

bool eventually(const std::function<bool()>& check, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!check()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// The scripts PowerShell received, in order, each checked for the arguments
// that come before it.
std::vector<std::string> receivedScripts(const fs::path& record) {
  std::vector<std::string> scripts;
  std::stringstream lines(readFile(record));
  const std::string flags =
      " -NoProfile -NonInteractive -ExecutionPolicy Bypass -WindowStyle Hidden -EncodedCommand ";
  for (std::string line; std::getline(lines, line);) {
    size_t at = line.find(flags);
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos) scripts.push_back(decodePsCommand(line.substr(at + flags.size())));
  }
  return scripts;
}

class WineInstallTest : public WineTest {
 protected:
  void SetUp() override {
    WineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(virtualDisplayInstalled()) << "faltan Xvfb y xdotool: bash scripts/setup.sh";
    const fs::path ps = prefix_->driveC() / "windows" / "system32" / "WindowsPowerShell" / "v1.0" /
                        "powershell.exe";
    fs::copy_file(ps, dir_.path() / "powershell.exe.orig");
    fs::copy_file(fs::path(TINDARO_WIN_EXE).parent_path() / "ps_recorder.exe", ps,
                  fs::copy_options::overwrite_existing);
    // Wine opens addresses with the first of these programs it finds.
    writeFile(dir_.path() / "browser",
              "#!/bin/sh\necho \"$1\" >> '" + (dir_.path() / "urls").string() + "'\n");
    fs::permissions(dir_.path() / "browser", fs::perms(0755));
    // Wine's desktop comes up with the next process, on the virtual display.
    ASSERT_EQ(display_.error(), "");
    prefix_->stopAll();
    ASSERT_EQ(prefix_->run("reg",
                           {"add", "HKCU\\Software\\Wine\\WineBrowser", "/v", "Browsers", "/t",
                            "REG_SZ", "/d", (dir_.path() / "browser").string(), "/f"},
                           60, {"DISPLAY=" + display_.name()}),
              0);
    for (const auto& user : fs::directory_iterator(prefix_->driveC() / "users"))
      if (fs::exists(user.path() / "AppData" / "Local")) userName_ = user.path().filename();
  }
  void TearDown() override {
    if (fs::exists(dir_.path() / "powershell.exe.orig"))
      fs::copy_file(dir_.path() / "powershell.exe.orig",
                    prefix_->driveC() / "windows" / "system32" / "WindowsPowerShell" / "v1.0" /
                        "powershell.exe",
                    fs::copy_options::overwrite_existing);
    WineTest::TearDown();
  }

  int runAnswering(const std::string& exe, std::vector<std::string> args,
                   std::vector<std::string> keys, int& answered) {
    args.push_back("--port");
    args.push_back(std::to_string(port_));
    DialogAnswerer hand(display_.name(), "Norvi Administración", std::move(keys));
    int status = prefix_->run(
        exe, args, 120,
        {"DISPLAY=" + display_.name(), "TINDARO_PS_RECORD=" + windowsPath(dir_.path() / "ps.txt")});
    answered = hand.answered();
    return status;
  }
  bool alive() const { return httpRequest(port_, "GET", "/api/whoami").status == 200; }

  TempDir dir_;
  VirtualDisplay display_;
  int port_ = freePort();
  std::string userName_;
};

TEST_F(WineInstallTest, InstallsForThePcAndUninstallsWithoutKeepingData) {
  ASSERT_EQ(display_.error(), "");
  ASSERT_FALSE(userName_.empty());
  const fs::path downloads = dir_.path() / "Descargas";
  fs::create_directories(downloads);
  fs::copy_file(TINDARO_WIN_EXE, downloads / "Tindaro (1).exe");
  const fs::path programs = prefix_->driveC() / "Program Files" / "Tindaro";
  const fs::path data =
      prefix_->driveC() / "users" / userName_ / "AppData" / "Local" / "Tindaro" / "data";
  const std::string windowsData = "C:\\users\\" + userName_ + "\\AppData\\Local\\Tindaro\\data";

  // Yes to the question; OK to the final message.
  int answered = 0;
  EXPECT_EQ(
      runAnswering(windowsPath(downloads / "Tindaro (1).exe"), {}, {"Return", "Return"}, answered),
      0);
  EXPECT_EQ(answered, 2);
  EXPECT_TRUE(readFile(programs / "Tindaro.exe") == readFile(TINDARO_WIN_EXE));
  EXPECT_TRUE(readFile(programs / "logo.ico") == std::string(programIcon()));
  auto scripts = receivedScripts(dir_.path() / "ps.txt");
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[0],
            shortcutScript({"C:\\Program Files\\Tindaro\\Tindaro.exe", "C:\\Program Files\\Tindaro",
                            "C:\\Program Files\\Tindaro\\logo.ico", windowsData + "\\Registros"}));
  EXPECT_EQ(scripts[1], firewallScript(port_));
  EXPECT_TRUE(alive());  // the installed copy serves, on the default data folder
  EXPECT_TRUE(fs::exists(data / "datos.json"));
  EXPECT_TRUE(eventually([&] { return !readFile(dir_.path() / "urls").empty(); }, 20));
  EXPECT_EQ(readFile(dir_.path() / "urls"), "http://localhost:" + std::to_string(port_) + "/\n");

  // Yes to uninstalling, No to keeping the data, OK to the final message.
  EXPECT_EQ(runAnswering("C:\\Program Files\\Tindaro\\Tindaro.exe", {"--uninstall"},
                         {"Return", "n", "Return"}, answered),
            0);
  EXPECT_EQ(answered, 3);
  EXPECT_FALSE(alive());
  scripts = receivedScripts(dir_.path() / "ps.txt");
  ASSERT_EQ(scripts.size(), 3u);
  EXPECT_EQ(scripts[2], removalScript());
  // cmd.exe deletes the program and the data once the uninstaller is gone.
  EXPECT_TRUE(eventually([&] { return !fs::exists(programs) && !fs::exists(data); }, 30))
      << fs::exists(programs) << fs::exists(data);
}
}  // namespace
