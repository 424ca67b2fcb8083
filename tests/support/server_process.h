#pragma once
// Runs the real executable as a child process for integration tests.
#include <string>
#include <vector>

#include "temp_dir.h"

int freePort();

class ServerProcess {
 public:
  // Starts `tindaro --serve --port <free> --data <dataDir>` with `extraEnv`
  // added to the environment (TINDARO_CDN and TINDARO_PHOTOS default to a closed local port),
  // and waits until /api/whoami answers.
  explicit ServerProcess(std::string dataDir, std::vector<std::string> extraEnv = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }
  int pid() const { return pid_; }
  bool running();
  void kill();  // SIGKILL, as a power cut would
  void signal(int sig);
  // Waits for the process to end; its exit status, or -1 after the time-out.
  int wait(int seconds = 20);

 private:
  int pid_ = -1;
  int port_ = 0;
  int status_ = -1;
};

// Runs the executable with the arguments to its end; gives the exit status.
int runTindaro(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {},
               int timeoutSeconds = 30);
