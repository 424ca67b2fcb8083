// One executable, several roles chosen by the command line: the server, the
// launcher that finds or starts it and opens the browser, the installer and
// the uninstaller.
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/launcher.h"
#include "common/build_info.h"
#include "common/log.h"
#include "httpserver/server.h"
#include "install/elevation.h"
#include "install/installer.h"
#include "install/locations.h"
#include "install/uninstaller.h"
#include "platform/path.h"
#include "platform/platform.h"

namespace {
// Returns the process's exit code. The browser is opened only after ensureServer has had an
// answer, so the page is not requested from a server still starting.
int runLauncher(int port, const std::string& page) {
  if (!ensureServer(port)) {
    platform::msgBox(build::appName,
                     "No se pudo iniciar el programa. Puede que otro programa esté usando el puerto " +
                         std::to_string(port) + ". Reiniciá la PC e intentá de nuevo.",
                     false, true);
    return 1;
  }
  platform::openBrowser("http://localhost:" + std::to_string(port) + "/" + page);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  RunSettings defaults;
  defaults.dataDir = defaultDataDir();
  defaults.port = build::defaultPort;
  RunSettings run = parseArgs(platform::commandLineArgs(argc, argv), defaults);

  std::error_code ignored;
  // The folder is created before openLog is given it. The error_code overload reports a file
  // system failure instead of throwing, and startup goes on regardless.
  std::filesystem::create_directories(platform::fsPath(run.dataDir), ignored);
  openLog(run.dataDir);

  Mode mode = run.mode;
  // With no mode option, the executable's location decides: inside the install folder it opens the
  // program, anywhere else it installs it.
  if (mode == Mode::None) mode = runningFromInstallDir() ? Mode::Open : Mode::Install;

  switch (mode) {
    case Mode::Serve: {
      // A failure that ends the server is logged and becomes exit code 1.
      Status s = httpserver::runServer(run.dataDir, run.port);
      if (!s.ok()) {
        logError("el servidor terminó:", s);
        return 1;
      }
      return 0;
    }
    case Mode::Open: return runLauncher(run.port, "");
    case Mode::Phones: return runLauncher(run.port, "celulares");
    case Mode::Install: doInstall(run.port, run.dataDir); return 0;
    case Mode::Uninstall: doUninstall(run.port, run.dataDir); return 0;
    case Mode::Copiar: copiarAProgramas(); return 0;
    // Not reached, since None was replaced above; it keeps the switch covering each Mode value.
    case Mode::None: break;
  }
  return 0;
}
