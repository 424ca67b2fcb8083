#pragma once
// Starting, waiting for and ending the child processes the tests run. The
// tests run threads of their own (a FakeCdn serves while a child starts), and
// in the child of a threaded process only async-signal-safe calls are sound
// until exec: a malloc there can wait forever on a lock another thread held at
// fork(). So everything the child needs is made before fork().
#include <string>
#include <vector>

// The current environment with `changes` ("NAME=value") replacing or adding;
// of two changes to one name the later wins.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes);

// The full path of the program `name` on the PATH; empty when it is not there.
std::string findOnPath(const std::string& name);
inline bool onPath(const std::string& name) { return !findOnPath(name).empty(); }

// argv and envp in the form execve() takes, made before fork().
class ExecArgs {
 public:
  // An argv[0] without a slash is looked up on the PATH.
  ExecArgs(const std::vector<std::string>& argv, std::vector<std::string> env);
  ExecArgs(const ExecArgs&) = delete;
  ExecArgs& operator=(const ExecArgs&) = delete;

  // In the child: becomes the program, or ends with status 127.
  [[noreturn]] void exec() const;

 private:
  std::vector<std::string> argv_, env_;
  std::vector<char*> argvPtrs_, envPtrs_;
};

struct ChildOptions {
  bool newSession = false;  // setsid(): no controlling terminal
  bool quiet = false;       // standard input, output and error on /dev/null
};

// Starts argv[0] with the arguments and `env` as its whole environment
// ("NAME=value"); gives the pid, or -1 when fork() failed.
int spawnChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               ChildOptions options = {});

// A waitpid() status as an exit status: the code, or 128 + the signal.
int exitStatus(int waitStatus);

// Waits for the process to end: its exit status, or -1 after the time-out
// (0 seconds looks once) or when there is no such child to wait for.
int waitProcess(int pid, int timeoutSeconds);

void killProcess(int pid);  // SIGKILL, as a power cut would, and waits for the end

// Starts the program and waits for its exit status; after the time-out it is
// killed and the answer is -1.
int runToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             int timeoutSeconds, ChildOptions options = {});
