#include "install/uninstaller.h"

#include "common/build_info.h"
#include "common/log.h"
#include "install/elevation.h"
#include "install/file_ops.h"
#include "install/installer.h"
#include "install/locations.h"
#include "install/ps_run.h"
#include "install/scripts.h"
#include "platform/platform.h"

void doUninstall(int port, const std::string& dataDir) {
  const std::string name = build::appName;
  if (installDir() == programDir() && !canWrite(programDir())) {
    // The elevated copy does the whole uninstall, with the default port and
    // data folder. Refused: go on without rights; removals in the programs
    // folder then fail silently.
    if (runElevated("--uninstall")) return;
  }
  if (!platform::msgBox(name, "¿Desinstalar " + name + " de este equipo?", true, false)) return;
  const bool keepData = platform::msgBox(
      name,
      "¿Querés CONSERVAR tus datos (productos, ventas, registro de cambios)?\r\n\r\nSí = se "
      "guardan en " +
          dataDir + "\r\nNo = se borra todo",
      true, false);

  stopServer(port);  // releases the executable and the data
  psRun(removalScript());

  DeletionCommand deletion = deletionCommand(installDir(), installedExe(), dataDir, keepData);
  for (const auto& path : deletion.skipped)
    logError("desinstalar:", "no se borra " + path + " (cmd no lo puede citar sin riesgo)");
  platform::msgBox(name, "Se desinstaló correctamente.", false, false);
  if (deletion.text.empty()) return;
  Status s = platform::startCommandInterpreter("ping -n 3 127.0.0.1 >nul & " + deletion.text);
  if (!s.ok()) logError("desinstalar:", s);
}
