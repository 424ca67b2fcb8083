#pragma once
// Where the program and the shop's data live. Nothing records which kind of
// install was made: every call works it out again from where the executable
// is found, so an install, an uninstall or a moved file shows at once.
#include <string>

// The per-user folder: LOCALAPPDATA (or the system's fallback) + "Tindaro".
std::string userDir();
// The programs folder: ProgramFiles (or the system's fallback) + "Tindaro".
std::string programDir();
// The programs folder, unless "Tindaro.exe" is only in the per-user folder.
std::string installDir();
std::string installedExe();
// The per-user folder + "data".
std::string defaultDataDir();
// Whether the running executable is installedExe(), ignoring letter case.
bool runningFromInstallDir();

// Whether two paths name the same file once cleaned, ignoring letter case
// as Windows does.
bool samePath(const std::string& a, const std::string& b);

// `base` joined with `name` by the system's separator, cleaned (no doubled
// separators, no "." parts).
std::string joinPath(const std::string& base, const std::string& name);
// Cleaned form of a path, as joinPath gives.
std::string cleanPath(const std::string& path);
// Whether anything can be found at the path.
bool pathExists(const std::string& path);
