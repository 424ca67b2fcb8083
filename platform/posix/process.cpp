// POSIX side: processes, the terminal in place of message boxes, the
// environment and local time.
#include <fcntl.h>
#include <malloc.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "common/log.h"
#include "platform/platform.h"
#include "platform/posix/find_on_path.h"

namespace platform {

bool msgBox(const std::string& title, const std::string& text, bool question, bool isError) {
  std::cerr << title << ": " << text << std::endl;
  logLine(text);
  if (!question) return true;
  if (!isatty(STDIN_FILENO)) return false;
  std::cerr << "[s/N] " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) return false;
  return answer == "s" || answer == "S" || answer == "si" || answer == "sí" || answer == "y";
}

void openBrowser(const std::string& url) {
  // xdg-open is the desktop's "open with the default application".
  std::string opener = findOnPath("xdg-open").value_or("/usr/bin/xdg-open");
  Status s = startDetached(opener, {url});
  if (!s.ok()) logError("no se pudo abrir el navegador:", s);
}

Status startDetached(const std::string& executable, const std::vector<std::string>& args) {
  // An error pipe closed on exec tells the parent whether exec worked.
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return Status::Error(std::strerror(errno));
  pid_t pid = fork();
  if (pid < 0) {
    int err = errno;
    close(pipeFds[0]);
    close(pipeFds[1]);
    return Status::Error(std::strerror(err));
  }
  if (pid == 0) {
    // Intermediate child: new session, then a grandchild that init adopts, so
    // the caller never has to wait for it.
    close(pipeFds[0]);
    setsid();
    pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDIN_FILENO);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(executable.c_str(), argv.data());
    int err = errno;
    ssize_t ignored = write(pipeFds[1], &err, sizeof err);
    (void)ignored;
    _exit(127);
  }
  close(pipeFds[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  int execErr = 0;
  ssize_t n = read(pipeFds[0], &execErr, sizeof execErr);
  close(pipeFds[0]);
  if (n == static_cast<ssize_t>(sizeof execErr)) return Status::Error(std::strerror(execErr));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Status::Error("fork falló");
  return Status::Ok();
}

std::optional<std::string> executablePath() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::nullopt;
  return std::string(buf, static_cast<size_t>(n));
}

std::vector<std::string> commandLineArgs(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

std::string getEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string homeDir() {
  std::string home = getEnv("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

std::string localAppDataFallback() { return homeDir() + "/.local/share"; }

std::string programFilesFallback() { return "/opt"; }

void releaseFreeMemory() { malloc_trim(0); }

void adviseLargePages(void* block, std::size_t size) {
#ifdef MADV_HUGEPAGE
  // Each fault of a small page costs microseconds, many more under a
  // hypervisor: a hundred MB read at start is tens of thousands of them.
  constexpr std::uintptr_t kHuge = 2 * 1024 * 1024;
  auto from = (reinterpret_cast<std::uintptr_t>(block) + kHuge - 1) & ~(kHuge - 1);
  auto to = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(kHuge - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

void lowerThreadPriority() {
#ifdef __linux__
  // On Linux both priorities belong to the thread, not the whole process.
  pid_t tid = static_cast<pid_t>(::syscall(SYS_gettid));
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), 10);
  constexpr int kWhoProcess = 1, kClassBestEffort = 2, kLowest = 7;
  ::syscall(SYS_ioprio_set, kWhoProcess, tid, (kClassBestEffort << 13) | kLowest);
#endif
}

LocalTime localTime(std::int64_t unixSeconds) {
  LocalTime lt;
  std::time_t secs = static_cast<std::time_t>(unixSeconds);
  localtime_r(&secs, &lt.tm);
  lt.utcOffsetSeconds = lt.tm.tm_gmtoff;
  return lt;
}

}  // namespace platform
