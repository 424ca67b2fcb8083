/*
 * Runs child programs for the tests in steps that can be used apart: what exec needs is laid out
 * in memory, fork() splits the process, and the parent polls waitpid() until the child ends or a
 * deadline passes. runToEnd joins these steps and kills a child that overstays, while a test that
 * works beside a running child calls spawnChild and later waitProcess or killProcess with the pid.
 * A child's end can be collected once, so a second wait for the same pid answers -1.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

extern char** environ;

std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
  // The name keeps its '=', so "PATH=" does not match "PATHS=x". An entry without '=' gives npos +
  // 1, which is 0, and so an empty name.
  auto nameOf = [](std::string_view e) { return e.substr(0, e.find('=') + 1); };
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const auto& c : changes) {
    bool replaced = false;
    for (auto& e : env)
      if (nameOf(e) == nameOf(c)) {
        e = c;
        replaced = true;
      }
    if (!replaced) env.push_back(c);
  }
  return env;
}

std::string findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (end > start) {
      std::string candidate = dirs.substr(start, end - start) + "/" + name;
      struct stat st {};
      if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
          access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    start = end + 1;
  }
  return "";
}

ExecArgs::ExecArgs(const std::vector<std::string>& argv, std::vector<std::string> env)
    : argv_(argv), env_(std::move(env)) {
  if (!argv_.empty() && argv_[0].find('/') == std::string::npos)
    if (std::string found = findOnPath(argv_[0]); !found.empty()) argv_[0] = found;
  // Pointers are taken once argv_[0] has its final value; changing the strings or vectors after
  // this could leave them dangling.
  for (auto& a : argv_) argvPtrs_.push_back(a.data());
  argvPtrs_.push_back(nullptr);
  for (auto& e : env_) envPtrs_.push_back(e.data());
  envPtrs_.push_back(nullptr);
}

void ExecArgs::exec() const {
  if (argvPtrs_[0]) execve(argvPtrs_[0], argvPtrs_.data(), envPtrs_.data());
  // execve() returns only on failure. _exit() skips the exit handlers and the stdio buffers copied
  // from the parent.
  _exit(127);
}

int spawnChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               ChildOptions options) {
  ExecArgs args(argv, env);
  pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: async-signal-safe calls only.
  if (options.newSession) setsid();
  if (options.quiet) {
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, STDIN_FILENO);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
  }
  args.exec();
}

int exitStatus(int waitStatus) {
  // A child ended by SIGKILL, signal 9, gives 137.
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

int waitProcess(int pid, int timeoutSeconds) {
  if (pid <= 0) return -1;  // waitpid would take any child
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  for (;;) {
    int status = 0;
    pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == pid) return exitStatus(status);
    if (got < 0) return -1;  // already waited for
    // Checked after waitpid(), so a child that ended during the last sleep is still reported.
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void killProcess(int pid) {
  if (pid <= 0) return;  // kill(-1) would reach every process of the user
  kill(pid, SIGKILL);
  waitProcess(pid, 20);
}

int runToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             int timeoutSeconds, ChildOptions options) {
  int pid = spawnChild(argv, env, options);
  if (pid < 0) return -1;
  int status = waitProcess(pid, timeoutSeconds);
  if (status < 0) killProcess(pid);
  return status;
}
