// Whole runs of the real executable as a person at a terminal would make
// them: the downloaded program installs itself, the installed one opens the
// application and uninstalls itself. LOCALAPPDATA and ProgramFiles point into
// a temporary folder; stand-ins on the PATH take the place of PowerShell,
// cmd.exe and the browser and record what they receive.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../support/fake_cdn.h"
#include "../support/http_client.h"
#include "../support/server_process.h"  // freePort
#include "../support/temp_dir.h"
#include "../support/terminal_run.h"
#include "httpserver/vendor_cache.h"
#include "install/program_icon.h"
#include "install/ps_run.h"
#include "install/scripts.h"
#include "stubs.h"

namespace {
namespace fs = std::filesystem;

// SetUp gives each of these an empty value in the child's environment, so the desktop session of
// whoever runs the tests does not decide how the address is opened.
const char* const kDesktopVariables[] = {
    "DISPLAY",         "WAYLAND_DISPLAY",  "XDG_CURRENT_DESKTOP",
    "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"};

// Polls every 50 ms instead of sleeping a fixed time, so a quick result costs little. The check
// after the deadline still counts a condition that came true during the last sleep. On a timeout
// it returns false; callers that ignore this rely on their own later expectations to fail.
bool eventually(const std::function<bool()>& check, int seconds = 20) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (check()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return check();
}

// The search resumes one character after each match, so overlapping matches count: "aa" in "aaa"
// is found at 0 and 1, giving 2.
int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Each test gets its own folder tree, library server and port. All runs within one test share
// them, which is how a later run finds the server and files an earlier one left.
class InstallRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(local());
    fs::create_directories(tmp_.path() / "Descargas");
    // The target's folder must exist before the copy, so this follows the creation of "Descargas".
    fs::copy_file(TINDARO_EXE, installer());
    writeStubs(tmp_.path() / "bin", rec());
    // Every library the program may fetch is served at 20000 bytes, the size expectInstalledIn
    // looks for in the downloaded lucide.js.
    for (const auto& source : httpserver::kVendorSources)
      cdn_.set(std::string(source.path), {200, fakeLibrary(std::string(source.name), 20000)});
    port_ = freePort();
    env_ = {"PATH=" + (tmp_.path() / "bin").string() + ":/usr/bin:/bin",
            "LOCALAPPDATA=" + local().string(), "ProgramFiles=" + programFiles().string(),
            "BROWSER=" + (tmp_.path() / "bin" / "browser").string(), "TINDARO_CDN=" + cdn_.base()};
    // No desktop: xdg-open hands the address to $BROWSER.
    for (const char* name : kDesktopVariables) env_.push_back(std::string(name) + "=");
  }
  void TearDown() override {
    // A server the installer started goes with the test.
    if (alive()) httpRequest(port_, "POST", "/api/quit", "{}");
    // The fixture's members are destroyed after TearDown, so the wait lets the server stop before
    // its data folder and the library server go.
    eventually([this] { return !alive(); });
  }

  // Only changes a variable SetUp has already put in the list; another name is silently ignored.
  // The "=" in the comparison keeps a name from matching a longer one that begins with it.
  void setVar(const std::string& name, const std::string& value) {
    for (auto& e : env_)
      if (e.starts_with(name + "=")) e = name + "=" + value;
  }
  // The space and the ñ make every run carry such a path through scripts, command lines and the
  // log.
  fs::path local() const { return tmp_.path() / "Local ñ"; }
  fs::path programFiles() const { return tmp_.path() / "Program Files"; }
  // Named as a browser names a repeated download; the installed copy must be "Tindaro.exe" all the
  // same.
  fs::path installer() const { return tmp_.path() / "Descargas" / "Tindaro (1).exe"; }
  fs::path rec() const { return tmp_.path() / "rec"; }
  // Lies under LOCALAPPDATA for both kinds of install, so the log is found in the same place in
  // every test.
  fs::path data() const { return local() / "Tindaro" / "data"; }
  std::string recorded(const std::string& name) const { return readFile(rec() / name); }
  std::string log() const { return readFile(data() / "zelvano.log"); }
  bool alive() const { return httpRequest(port_, "GET", "/api/whoami").status == 200; }

  // Adds the test's port to every command line, so install, launch and uninstall all address the
  // same server. The arguments are taken by value because they are extended here.
  TerminalRun run(const fs::path& exe, std::vector<std::string> args,
                  const std::vector<std::string>& answers,
                  const std::vector<std::string>& extraEnv = {}) {
    args.push_back("--port");
    args.push_back(std::to_string(port_));
    std::vector<std::string> changes = env_;
    changes.insert(changes.end(), extraEnv.begin(), extraEnv.end());
    return runInTerminal(exe.string(), args, environmentWith(changes), answers);
  }

  // The checks every complete install passes, into `folder`.
  void expectInstalledIn(const fs::path& folder, int scriptsBefore) {
    fs::path exe = folder / "Tindaro.exe";
    EXPECT_EQ(readFile(exe), readFile(installer()));
    EXPECT_EQ(readFile(folder / "logo.ico"), std::string(programIcon()));
    EXPECT_TRUE(fs::is_directory(data()));
    // Recorded scripts are numbered from 0 and a complete install runs two: shortcuts, then
    // firewall. A first install is ps-0 and ps-1; a repeat passes 2 and is checked against ps-2
    // and ps-3.
    const std::string n = std::to_string(scriptsBefore);
    // The expected text is built by shortcutScript itself, so this checks the paths handed to it,
    // not the wording of the script.
    EXPECT_EQ(recorded("ps-" + n + ".ps1"),
              shortcutScript({exe.string(), folder.string(), (folder / "logo.ico").string(),
                              (data() / "Registros").string()}));
    EXPECT_EQ(recorded("ps-" + n + ".args"),
              "-NoProfile\n-NonInteractive\n-ExecutionPolicy\nBypass\n"
              "-WindowStyle\nHidden\n-EncodedCommand\n" +
                  psEncode(recorded("ps-" + n + ".ps1")) + "\n");
    EXPECT_EQ(recorded("ps-" + std::to_string(scriptsBefore + 1) + ".ps1"), firewallScript(port_));
    EXPECT_TRUE(alive());
    EXPECT_GE(fs::file_size(data() / "vendor" / "lucide.js"), 20000u);
  }

  std::string browserOpened(int n) {
    fs::path file = rec() / ("browser-" + std::to_string(n) + ".url");
    // The file can exist before the address is written into it, so an empty one is not accepted
    // yet.
    eventually([&] { return fs::exists(file) && fs::file_size(file) > 0; });
    return readFile(file);
  }
  std::string cmdRun(int n) {
    fs::path file = rec() / ("cmd-" + std::to_string(n) + ".args");
    eventually([&] { return fs::exists(file); });
    return readFile(file);
  }

  TempDir tmp_;
  FakeCdn cdn_;
  int port_ = 0;
  std::vector<std::string> env_;
};

const char* const kDone =
    "¡Listo! Norvi Administración quedó instalado.\r\n\r\nSe abrió en tu navegador. Para volver a "
    "entrar usá el ícono del Escritorio.\r\n\r\nPara conectar celulares: menú Inicio → Norvi "
    "Administración → Conectar celulares.";
// Follows kDone directly in the closing message when the libraries could not be downloaded.
const char* const kOffline =
    "\r\n\r\nAviso: no se pudieron descargar los íconos y el lector de códigos (sin internet). Se "
    "descargan solos la próxima vez que haya conexión.";

// Answers are "s" for yes and "n" for no. The install uses scripts 0 and 1, and the declined run
// must use none, so the removal script is number 2.
TEST_F(InstallRunTest, MachineWideInstallOpenAndUninstallWithoutKeepingData) {
  TerminalRun install = run(installer(), {"--install"}, {"s"});
  ASSERT_EQ(install.exitCode, 0) << install.output;
  EXPECT_NE(install.output.find("¿Instalar ahora?"), std::string::npos);
  const fs::path folder = programFiles() / "Tindaro";
  expectInstalledIn(folder, 0);
  EXPECT_NE(log().find(std::string(kDone) + "\n"), std::string::npos) << log();
  EXPECT_EQ(browserOpened(0), "http://localhost:" + std::to_string(port_) + "/\n");

  // Started without options, the installed copy is the launcher: it finds the
  // running server and opens the browser; the downloaded one asks to install.
  TerminalRun open = run(folder / "Tindaro.exe", {}, {});
  EXPECT_EQ(open.exitCode, 0) << open.output;
  EXPECT_EQ(browserOpened(1), "http://localhost:" + std::to_string(port_) + "/\n");
  TerminalRun declined = run(installer(), {}, {"n"});
  EXPECT_NE(declined.output.find("¿Instalar ahora?"), std::string::npos);
  EXPECT_FALSE(fs::exists(rec() / "ps-2.args"));  // answered no: nothing ran

  // The first answer confirms the uninstall; the second declines to keep the data.
  TerminalRun uninstall = run(folder / "Tindaro.exe", {"--uninstall"}, {"s", "n"});
  ASSERT_EQ(uninstall.exitCode, 0) << uninstall.output;
  EXPECT_NE(log().find("¿Querés CONSERVAR tus datos (productos, ventas, registro de cambios)?"
                       "\r\n\r\nSí = se guardan en " +
                       data().string() + "\r\nNo = se borra todo\n"),
            std::string::npos);
  EXPECT_NE(uninstall.output.find("Se desinstaló correctamente."), std::string::npos);
  EXPECT_FALSE(alive());  // asked to quit before anything was touched
  EXPECT_EQ(recorded("ps-2.ps1"), removalScript());
  // The three pings give the program a couple of seconds to exit, since Windows does not delete a
  // running executable. The data folder lies outside the program folder here, so it needs its own
  // rmdir.
  EXPECT_EQ(cmdRun(0), "/c\nping -n 3 127.0.0.1 >nul & rmdir /s /q \"" + folder.string() +
                           "\" & rmdir /s /q \"" + data().string() + "\"\n");
}

TEST_F(InstallRunTest, RefusedProgramsFolderGivesAPerUserInstallThatCanBeRepeated) {
  // ProgramFiles names a file: no folder can be made there, as for a user
  // without administrator rights who refuses consent.
  writeFile(tmp_.path() / "bloqueado", "");
  setVar("ProgramFiles", (tmp_.path() / "bloqueado").string());
  const fs::path folder = local() / "Tindaro";

  TerminalRun first = run(installer(), {"--install"}, {"s"});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  expectInstalledIn(folder, 0);
  // The log grows across runs with one such line per server start: 1 now, and 2 after the repeat
  // shows that a new server took over.
  EXPECT_EQ(countOf(log(), "escuchando en :" + std::to_string(port_)), 1);

  // Again while the server runs: it is asked to quit, the executable is
  // replaced and a new server starts.
  TerminalRun second = run(installer(), {"--install"}, {"s"});
  ASSERT_EQ(second.exitCode, 0) << second.output;
  expectInstalledIn(folder, 2);
  EXPECT_EQ(countOf(log(), "escuchando en :" + std::to_string(port_)), 2);

  TerminalRun uninstall = run(folder / "Tindaro.exe", {"--uninstall"}, {"s", "s"});
  ASSERT_EQ(uninstall.exitCode, 0) << uninstall.output;
  EXPECT_FALSE(alive());
  // In a per-user install the data folder lies inside the program folder. Keeping the data
  // therefore means deleting the executable, the icon and the libraries one by one, never the
  // folder itself.
  EXPECT_EQ(cmdRun(0), "/c\nping -n 3 127.0.0.1 >nul & del /f /q \"" +
                           (folder / "Tindaro.exe").string() + "\" & del /f /q \"" +
                           (folder / "logo.ico").string() + "\" & rmdir /s /q \"" +
                           (folder / "vendor").string() + "\"\n");
}

TEST_F(InstallRunTest, FailuresOnTheWayAreReportedAndTheInstallGoesOn) {
  // Offline, and the shortcut script fails.
  setVar("TINDARO_CDN", "http://127.0.0.1:1");
  // The extra variables apply to this run alone: the first script fails and prints "sin COM",
  // which must reach the log with the exit status.
  TerminalRun install =
      run(installer(), {"--install"}, {"s"}, {"STUB_PS_FAIL_FIRST=1", "STUB_PS_OUTPUT=sin COM"});
  ASSERT_EQ(install.exitCode, 0) << install.output;
  const fs::path exe = programFiles() / "Tindaro" / "Tindaro.exe";
  EXPECT_NE(log().find("accesos directos: PowerShell terminó con estado 1: sin COM\n"),
            std::string::npos)
      << log();
  EXPECT_NE(log().find("El programa se copió pero no se pudieron crear los accesos directos. "
                       "Podés abrirlo desde " +
                       exe.string() + "\n"),
            std::string::npos);
  // A failed shortcut script does not replace the closing message; the offline notice is added to
  // it.
  EXPECT_NE(log().find(std::string(kDone) + kOffline + "\n"), std::string::npos) << log();
  EXPECT_TRUE(alive());
}

TEST_F(InstallRunTest, NoAnswerMeansNo) {
  // Without a terminal a question is answered no: nothing is installed.
  int status = runWithoutTerminal(
      installer().string(), {"--install", "--port", std::to_string(port_)}, environmentWith(env_));
  // Declining is a normal end, not an error. The question in the log shows that the program got as
  // far as asking.
  EXPECT_EQ(status, 0);
  EXPECT_NE(log().find("¿Instalar ahora?"), std::string::npos);
  EXPECT_FALSE(fs::exists(programFiles() / "Tindaro"));
  EXPECT_FALSE(alive());
}
}  // namespace
