/*
 * Starts the executable on a port picked beforehand and follows its life through one cached exit
 * status. The constructor polls the server over HTTP until it answers, so a constructed object
 * stands for a server that has replied once. running, kill and the destructor all go through wait,
 * which is where the status gets recorded. runTindaro shares the same command line and environment
 * but runs the program to its end.
 */
#include "server_process.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "child_process.h"
#include "http_client.h"

namespace {
// TINDARO_BIN runs another build of the executable (a benchmark comparing two).
std::vector<std::string> commandLine(const std::vector<std::string>& args) {
  const char* other = std::getenv("TINDARO_BIN");
  // An empty TINDARO_BIN counts as unset, so the built-in TINDARO_EXE is used.
  std::vector<std::string> argv{other && *other ? other : TINDARO_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

// The library CDN and the photo service point at a closed local port unless the test gives its
// own, so no test reaches out; extraEnv comes later and so wins.
std::vector<std::string> environment(const std::vector<std::string>& extraEnv) {
  std::vector<std::string> changes{"TINDARO_CDN=http://127.0.0.1:1", "TINDARO_PHOTOS=http://127.0.0.1:1"};
  changes.insert(changes.end(), extraEnv.begin(), extraEnv.end());
  return environmentWith(changes);
}
}  // namespace

int freePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in addr is still 0, which asks the kernel to choose a free one; getsockname then
  // reads back which it chose. The socket is closed so that the server can bind that port itself.
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

ServerProcess::ServerProcess(std::string dataDir, std::vector<std::string> extraEnv) {
  port_ = freePort();
  pid_ = spawnChild(commandLine({"--serve", "--port", std::to_string(port_), "--data", dataDir}),
                    environment(extraEnv));
  if (pid_ < 0) throw std::runtime_error("fork failed");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    // A refused connection gives status 0, so the loop goes on until the server is listening and
    // answers 200. A child that has already ended breaks the loop at once instead of using up the
    // 20 seconds.
    if (httpRequest(port_, "GET", "/api/whoami").status == 200) return;
    if (!running()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (running()) kill();  // no destructor runs after a throwing constructor
  throw std::runtime_error("the server did not start");
}

ServerProcess::~ServerProcess() {
  if (running()) kill();
}

bool ServerProcess::running() {
  if (status_ >= 0) return false;
  // Asking also reaps: if the child has just ended, wait(0) stores its status, and later calls
  // answer from status_.
  return wait(0) < 0;
}

void ServerProcess::kill() {
  ::kill(pid_, SIGKILL);
  // Collects the killed child, so that the destructor finds it ended and does not signal the pid
  // again.
  wait();
}

void ServerProcess::signal(int sig) { ::kill(pid_, sig); }

int ServerProcess::wait(int seconds) {
  if (status_ >= 0) return status_;
  int s = waitProcess(pid_, seconds);
  // A child can be reaped only once, so its status is kept for later callers. A time-out stores
  // nothing, and a later call can wait again.
  if (s >= 0) status_ = s;
  return s;
}

int runTindaro(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
               int timeoutSeconds) {
  return runToEnd(commandLine(args), environment(extraEnv), timeoutSeconds);
}
