/*
 * Works out the install and data paths from environment variables, their fallbacks and a look at
 * the disk. The folder functions build on joinPath and so return cleaned text, and the
 * executable's path follows from the folder installDir picks.
 */
#include "install/locations.h"

#include <filesystem>

#include "common/build_info.h"
#include "platform/path.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

std::string joinPath(const std::string& base, const std::string& name) {
  // An absolute `name` would replace `base`, as the path operator / does.
  return (platform::fsPath(base) / platform::fsPath(name)).lexically_normal().string();
}

std::string cleanPath(const std::string& path) {
  return platform::fsPath(path).lexically_normal().string();
}

bool pathExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(platform::fsPath(path), ec);
}

std::string userDir() {
  std::string base = platform::getEnv("LOCALAPPDATA");
  if (base.empty()) base = platform::localAppDataFallback();
  return joinPath(base, build::brandDir);
}

std::string programDir() {
  std::string base = platform::getEnv("ProgramFiles");
  if (base.empty()) base = platform::programFilesFallback();
  return joinPath(base, build::brandDir);
}

std::string installDir() {
  // The programs folder wins when both hold the executable, and is also the answer when neither
  // does, as on a first install.
  if (pathExists(joinPath(programDir(), build::brandExe))) return programDir();
  if (pathExists(joinPath(userDir(), build::brandExe))) return userDir();
  return programDir();
}

std::string installedExe() { return joinPath(installDir(), build::brandExe); }

std::string defaultDataDir() { return joinPath(userDir(), "data"); }

bool samePath(const std::string& a, const std::string& b) {
  // Compares text only: links are not followed and relative paths are not resolved.
  return platform::foldCase(cleanPath(a)) == platform::foldCase(cleanPath(b));
}

bool runningFromInstallDir() {
  auto exe = platform::executablePath();
  return exe && samePath(*exe, installedExe());
}
