// POSIX side: other programs the installer runs. There is no consent dialog
// here, and PowerShell and cmd.exe are whatever the PATH offers, which is how
// tests put stand-ins in their place.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/find_on_path.h"

namespace platform {

// Looks up executables along PATH and runs them, either with their output captured or through
// startDetached. powerShellProgram and startCommandInterpreter resolve their names with findOnPath
// first and give nothing or an error when it finds no match. runHidden also takes a bare name,
// since execvp searches PATH itself, and it blocks until the child has ended.
std::optional<std::string> findOnPath(const std::string& name) {
  std::string path = getEnv("PATH");
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) {
      std::string candidate = path.substr(start, end - start) + "/" + name;
      struct stat st {};
      if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
          ::access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    // With end at path.size() this steps one past it and ends the loop: for "/a:/b", size 5, start
    // runs 0, 3, 6. Empty entries are skipped, not read as the current directory.
    start = end + 1;
  }
  return std::nullopt;
}

bool startElevated(const std::string&, const std::string&) { return false; }

Status runHidden(const std::string& program, const std::vector<std::string>& args,
                 ProcessResult& result) {
  result = ProcessResult{};
  int out[2], errPipe[2];
  if (pipe2(out, O_CLOEXEC) != 0) return Status::Error(std::strerror(errno));
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    int err = errno;
    close(out[0]);
    close(out[1]);
    return Status::Error(std::strerror(err));
  }
  pid_t pid = fork();
  if (pid < 0) {
    int err = errno;
    for (int fd : {out[0], out[1], errPipe[0], errPipe[1]}) close(fd);
    return Status::Error(std::strerror(err));
  }
  if (pid == 0) {
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, STDIN_FILENO);
    // The dup2 copies do not carry O_CLOEXEC, so they survive exec while the original pipe ends
    // close.
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    int err = errno;
    ssize_t ignored = write(errPipe[1], &err, sizeof err);
    (void)ignored;
    _exit(127);
  }
  close(out[1]);
  close(errPipe[1]);
  char buf[4096];
  // Drained before waitpid: a child blocked on a full pipe would never exit.
  for (;;) {
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.output.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  int execErr = 0;
  // A successful exec closes the write end with nothing written, so read gives 0; a whole int is
  // the errno of a failed exec.
  ssize_t n = read(errPipe[0], &execErr, sizeof execErr);
  close(errPipe[0]);
  if (n == static_cast<ssize_t>(sizeof execErr))
    return Status::Error("no se pudo ejecutar " + program + ": " + std::strerror(execErr));
  // Death by signal is reported the way shells do: SIGKILL, 9, gives 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return Status::Ok();
}

std::optional<std::string> powerShellProgram() {
  for (const char* name : {"pwsh", "powershell"})
    if (auto found = findOnPath(name)) return found;
  return std::nullopt;
}

Status startCommandInterpreter(const std::string& command) {
  auto cmd = findOnPath("cmd.exe");
  if (!cmd) return Status::Error("no hay cmd.exe en el PATH");
  return startDetached(*cmd, {"/c", command});
}

}  // namespace platform
