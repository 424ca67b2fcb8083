/*
 * Gets the running executable into the programs folder with administrator rights. One function
 * starts a second, elevated process; the other does the copying and only logs its failures.
 */
#include "install/elevation.h"

#include <filesystem>

#include "common/build_info.h"
#include "common/log.h"
#include "install/file_ops.h"
#include "install/locations.h"
#include "platform/path.h"
#include "platform/platform.h"

bool runElevated(const std::string& arguments) {
  auto exe = platform::executablePath();
  if (!exe) return false;
  return platform::startElevated(*exe, arguments);
}

void copiarAProgramas() {
  // The folder must exist first, because copyFile opens its temporary file inside it.
  const std::string dir = programDir();
  std::error_code ec;
  std::filesystem::create_directories(platform::fsPath(dir), ec);
  if (ec) {
    logError("copiar:", ec.message());
    return;
  }
  auto exe = platform::executablePath();
  if (!exe) return;
  if (Status s = copyFile(*exe, joinPath(dir, build::brandExe)); !s.ok()) {
    logError("copiar:", s);
    return;
  }
  writeIcon(dir);  // the shortcuts fall back to the executable's own icon
}
