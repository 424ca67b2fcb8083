/*
 * Runs a program under test either with a pseudo-terminal of its own or with none. The terminal
 * run forks, types the answers up front, then alternates between reading output and checking on
 * the child until it has ended and its output is drained. The other form hands the work to
 * runToEnd.
 */
#include "terminal_run.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

TerminalRun runInTerminal(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& env,
                          const std::vector<std::string>& answers, int timeoutSeconds) {
  TerminalRun run;
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  // Prepared before the fork, so the child has only to call exec.
  ExecArgs exec(argv, env);
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return run;
  if (pid == 0) exec.exec();
  std::string typed;
  for (const auto& a : answers) typed += a + "\n";
  if (!typed.empty() && write(master, typed.data(), typed.size()) < 0) typed.clear();

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  bool ended = false;
  for (;;) {
    pollfd pfd{master, POLLIN, 0};
    // The 100 ms limit lets the loop notice the child's end or the deadline even while the program
    // is silent.
    if (poll(&pfd, 1, 100) > 0) {
      char buf[4096];
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) {
        run.output.append(buf, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // EIO: every holder of the terminal's other side has closed it.
      if (ended) break;
    }
    if (!ended && waitpid(pid, &status, WNOHANG) == pid) ended = true;
    // Output may still be waiting when the child ends, so the loop leaves only after a round with
    // nothing to read. It does not wait for the terminal to close, which a surviving grandchild
    // could hold open.
    if (ended && !(pfd.revents & POLLIN)) break;
    if (std::chrono::steady_clock::now() > deadline) {
      if (!ended) killProcess(pid);
      close(master);
      // The exit code stays -1 here, but the output gathered so far is returned and can show where
      // the program got stuck.
      return run;
    }
  }
  close(master);
  run.exitCode = exitStatus(status);
  return run;
}

int runWithoutTerminal(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& env, int timeoutSeconds) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  return runToEnd(argv, env, timeoutSeconds, {.newSession = true, .quiet = true});
}
