#include "wine_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "terminal_run.h"

namespace {
bool onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

int spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  pid_t pid = fork();
  if (pid == 0) {
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, STDIN_FILENO);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    execvpe(args[0], args.data(), envp.data());
    _exit(127);
  }
  return pid;
}
}  // namespace

bool wineInstalled() { return onPath("wine") && onPath("wineboot") && onPath("wineserver"); }

std::string windowsPath(const std::filesystem::path& linuxPath) {
  std::string out = "Z:" + linuxPath.string();
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

WinePrefix::WinePrefix(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directories(folder_);
  int status = waitProcess(spawn({"wineboot", "-i"}, env()), 180);
  if (status != 0) error_ = "wineboot -i terminó con estado " + std::to_string(status);
}

WinePrefix::~WinePrefix() { stopAll(); }

void WinePrefix::stopAll() const { waitProcess(spawn({"wineserver", "-k"}, env()), 30); }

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
  changes.insert(changes.end(), extra.begin(), extra.end());
  return environmentWith(changes);
}

int WinePrefix::start(const std::string& exe, const std::vector<std::string>& args,
                      const std::vector<std::string>& extraEnv) const {
  std::vector<std::string> argv{"wine", exe};
  argv.insert(argv.end(), args.begin(), args.end());
  return spawn(argv, env(extraEnv));
}

int WinePrefix::run(const std::string& exe, const std::vector<std::string>& args,
                    int timeoutSeconds, const std::vector<std::string>& extraEnv) const {
  int pid = start(exe, args, extraEnv);
  int status = waitProcess(pid, timeoutSeconds);
  if (status < 0) killProcess(pid);
  return status;
}

int waitProcess(int pid, int timeoutSeconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (got < 0) return -1;  // already waited for
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

void killProcess(int pid) {
  kill(pid, SIGKILL);
  waitProcess(pid, 20);
}
