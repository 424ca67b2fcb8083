#include "install/locations.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/build_info.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {
std::string joined(const std::string& base, const std::string& name) {
  return (fs::path(base) / name).lexically_normal().string();
}

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

std::string userDir() {
  std::string base = platform::getEnv("LOCALAPPDATA");
  if (base.empty()) base = platform::localAppDataFallback();
  return joined(base, build::brandDir);
}

std::string programDir() {
  std::string base = platform::getEnv("ProgramFiles");
  if (base.empty()) base = platform::programFilesFallback();
  return joined(base, build::brandDir);
}

std::string installDir() {
  if (exists(joined(programDir(), build::brandExe))) return programDir();
  if (exists(joined(userDir(), build::brandExe))) return userDir();
  return programDir();
}

std::string installedExe() { return joined(installDir(), build::brandExe); }

std::string defaultDataDir() { return joined(userDir(), "data"); }

bool runningFromInstallDir() {
  auto exe = platform::executablePath();
  if (!exe) return false;
  // Windows paths compare without regard to letter case.
  return lowered(fs::path(*exe).lexically_normal().string()) == lowered(installedExe());
}
