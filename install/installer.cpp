#include "install/installer.h"

#include <filesystem>
#include <thread>

#include "app/launcher.h"
#include "common/build_info.h"
#include "common/log.h"
#include "httpserver/vendor_cache.h"
#include "install/elevation.h"
#include "install/file_ops.h"
#include "install/locations.h"
#include "install/ps_run.h"
#include "install/scripts.h"
#include "platform/path.h"
#include "platform/platform.h"

namespace {
using namespace std::chrono_literals;

bool question(const std::string& text) {
  return platform::msgBox(build::appName, text, true, false);
}
void errorBox(const std::string& text) { platform::msgBox(build::appName, text, false, true); }
void infoBox(const std::string& text) { platform::msgBox(build::appName, text, false, false); }

std::string installQuestion() {
  return std::string("Se va a instalar ") + build::appName +
         " en este equipo.\r\n\r\nSe crean accesos directos en el Escritorio y en el menú Inicio, "
         "y el programa arranca solo cuando prendés la PC (así los celulares se pueden "
         "conectar).\r\n\r\nSi Windows pide permiso para el firewall, aceptalo: es para que los "
         "celulares del local puedan conectarse.\r\n\r\n¿Instalar ahora?";
}

// The elevated copy reports nothing: watch the programs folder until the
// running executable's bytes are there (30 s at most). Only this executable
// counts, not an older version already installed, so an update that could
// not replace a running copy is not taken for done.
void waitForElevatedCopy(const std::string& exe, const std::string& programsExe) {
  for (int look = 0; look < 60; ++look) {
    if (sameContent(programsExe, exe)) return;
    std::this_thread::sleep_for(500ms);
  }
}

std::string chooseTargetFolder(int port, const std::string& exe) {
  std::string target = installDir();
  if (target != programDir() || canWrite(target)) return target;
  // A server running from the programs folder holds its executable: stop it
  // before the elevated copy tries to replace it.
  stopServer(port);
  const std::string programsExe = joinPath(programDir(), build::brandExe);
  if (runElevated("--copiar-programa")) waitForElevatedCopy(exe, programsExe);
  if (!pathExists(programsExe)) return userDir();  // for this user alone
  return target;
}
}  // namespace

void stopServer(int port) {
  if (!alive(port)) return;
  platform::HttpResult ignored;
  // A POST of JSON, which only a program on the PC can send (see the server's request checks).
  platform::httpPostJson("http://127.0.0.1:" + std::to_string(port) + "/api/quit", "{}", 3s, 1 << 20,
                         ignored);
  for (int look = 0; look < 20 && alive(port); ++look) std::this_thread::sleep_for(250ms);
  std::this_thread::sleep_for(400ms);  // the quitting process releases its files
}

void doInstall(int port, const std::string& dataDir) {
  if (!question(installQuestion())) return;
  auto running = platform::executablePath();
  if (!running) {
    errorBox("No se pudo leer el instalador: no se encontró la ruta del programa");
    return;
  }
  const std::string exe = cleanPath(*running);
  const std::string target = chooseTargetFolder(port, exe);
  const std::string targetExe = joinPath(target, build::brandExe);

  std::error_code ec;
  std::filesystem::create_directories(platform::fsPath(target), ec);
  if (ec) {
    errorBox("No se pudo crear la carpeta de instalación: " + ec.message());
    return;
  }
  stopServer(port);

  std::string iconLocation = joinPath(target, "logo.ico");
  if (Status s = writeIcon(target); !s.ok()) {
    logError("ícono:", s);
    iconLocation = targetExe + ",0";
  }
  // Already in place (put there by the elevated copy, or this very file):
  // nothing to copy. Any other file there, an older version too, is replaced.
  if (!sameContent(targetExe, exe)) {
    if (Status s = copyFile(exe, targetExe); !s.ok()) {
      errorBox("No se pudo copiar el programa (" + s.message() +
               "). Cerrá el programa si está abierto y probá de nuevo.");
      return;
    }
  }

  ShortcutPaths paths{targetExe, target, iconLocation, joinPath(dataDir, "Registros")};
  if (Status s = psRun(shortcutScript(paths)); !s.ok()) {
    logError("accesos directos:", s);
    errorBox(
        "El programa se copió pero no se pudieron crear los accesos directos. Podés abrirlo "
        "desde " +
        targetExe);
  }
  // The executable an earlier per-user install left behind is no longer used.
  if (target == programDir()) platform::removeFile(joinPath(userDir(), build::brandExe));
  psRun(firewallScript(port));  // a refused consent leaves the firewall closed

  const bool vendorsCached =
      httpserver::VendorCache(dataDir, httpserver::cdnBaseFromEnv()).prefetchVendors();
  // No --data: the server, like the start-with-Windows shortcut, uses the
  // default data folder.
  if (Status s = platform::startDetached(targetExe, {"--serve", "--port", std::to_string(port)});
      !s.ok())
    logLine(s.message());

  if (!waitAlive(port, 15s)) {
    errorBox(
        "Se instaló, pero el programa no pudo arrancar. Puede que otro programa use el puerto " +
        std::to_string(port) + ". Reiniciá la PC y abrí el acceso directo del Escritorio.");
    return;
  }
  platform::openBrowser("http://localhost:" + std::to_string(port) + "/");
  std::string done = std::string("¡Listo! ") + build::appName +
                     " quedó instalado.\r\n\r\nSe abrió en tu navegador. Para volver a entrar usá "
                     "el ícono del Escritorio.\r\n\r\nPara conectar celulares: menú Inicio → " +
                     build::appName + " → Conectar celulares.";
  if (!vendorsCached)
    done +=
        "\r\n\r\nAviso: no se pudieron descargar los íconos y el lector de códigos (sin internet). "
        "Se descargan solos la próxima vez que haya conexión.";
  infoBox(done);
}
