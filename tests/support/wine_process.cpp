/*
 * Wraps the Wine tools around one prefix folder, with env supplying the variables that tie each
 * command to it. The constructor creates and initialises the prefix, start and run launch programs
 * in it, and stopAll ends whatever is still running there. The folder itself is not deleted here.
 */
#include "wine_process.h"

// wineserver is needed too, because stopAll calls it.
bool wineInstalled() { return onPath("wine") && onPath("wineboot") && onPath("wineserver"); }

// The path must be absolute: without a leading slash the result would be relative to the current
// folder of drive Z:.
std::string windowsPath(const std::filesystem::path& linuxPath) {
  std::string out = "Z:" + linuxPath.string();
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

WinePrefix::WinePrefix(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directories(folder_);
  int status = runToEnd({"wineboot", "-i"}, env(), 180, {.quiet = true});
  // Failure is only recorded, so callers check error() before using the prefix.
  if (status != 0) error_ = "wineboot -i terminó con estado " + std::to_string(status);
}

WinePrefix::~WinePrefix() { stopAll(); }

void WinePrefix::stopAll() const { runToEnd({"wineserver", "-k"}, env(), 30, {.quiet = true}); }

std::vector<std::string> WinePrefix::env(const std::vector<std::string>& extra) const {
  std::vector<std::string> changes{
      "WINEPREFIX=" + folder_.string(), "WINEDEBUG=-all",
      // No Mono or Gecko installers: nothing is downloaded.
      "WINEDLLOVERRIDES=mscoree=;mshtml=",
      // No desktop: Wine's browser, xdg-open, uses $BROWSER.
      "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_CURRENT_DESKTOP=", "DESKTOP_SESSION=",
      "KDE_FULL_SESSION=", "GNOME_DESKTOP_SESSION_ID=",
      // The library cache points at a closed local port.
      "TINDARO_CDN=http://127.0.0.1:1"};
  // The caller's variables go last so that they win over these defaults; passing "DISPLAY=:90"
  // gives a program a screen despite the empty value above.
  changes.insert(changes.end(), extra.begin(), extra.end());
  return environmentWith(changes);
}

int WinePrefix::start(const std::string& exe, const std::vector<std::string>& args,
                      const std::vector<std::string>& extraEnv) const {
  std::vector<std::string> argv{"wine", exe};
  argv.insert(argv.end(), args.begin(), args.end());
  // Returns without waiting; the caller waits on the pid, or stopAll ends the process.
  return spawnChild(argv, env(extraEnv), {.quiet = true});
}

int WinePrefix::run(const std::string& exe, const std::vector<std::string>& args,
                    int timeoutSeconds, const std::vector<std::string>& extraEnv) const {
  std::vector<std::string> argv{"wine", exe};
  argv.insert(argv.end(), args.begin(), args.end());
  return runToEnd(argv, env(extraEnv), timeoutSeconds, {.quiet = true});
}
