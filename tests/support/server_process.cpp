#include "server_process.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "http_client.h"

extern char** environ;

namespace {
int spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
  // extraEnv replaces variables of the same name. The library cache points at
  // a closed local port unless the test gives its own, so no test reaches out.
  std::vector<std::string> given = extraEnv;
  auto nameOf = [](std::string_view e) { return e.substr(0, e.find('=') + 1); };
  bool cdnGiven = false;
  for (const auto& e : given) cdnGiven = cdnGiven || e.starts_with("TINDARO_CDN=");
  if (!cdnGiven) given.emplace_back("TINDARO_CDN=http://127.0.0.1:1");
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    bool replaced = false;
    for (const auto& g : given) replaced = replaced || std::string_view(*e).starts_with(nameOf(g));
    if (!replaced) env.emplace_back(*e);
  }
  env.insert(env.end(), given.begin(), given.end());
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(TINDARO_EXE)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(TINDARO_EXE, argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

int waitFor(int pid, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}
}  // namespace

int freePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

ServerProcess::ServerProcess(std::string dataDir, std::vector<std::string> extraEnv) {
  port_ = freePort();
  pid_ = spawn({"--serve", "--port", std::to_string(port_), "--data", dataDir}, extraEnv);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (httpRequest(port_, "GET", "/api/whoami").status == 200) return;
    if (!running()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  throw std::runtime_error("the server did not start");
}

ServerProcess::~ServerProcess() {
  if (running()) {
    ::kill(pid_, SIGKILL);
    wait();
  }
}

bool ServerProcess::running() {
  if (status_ >= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  return true;
}

void ServerProcess::kill() {
  ::kill(pid_, SIGKILL);
  wait();
}

void ServerProcess::signal(int sig) { ::kill(pid_, sig); }

int ServerProcess::wait(int seconds) {
  if (status_ >= 0) return status_;
  int s = waitFor(pid_, seconds);
  if (s >= 0) status_ = s;
  return s;
}

int runTindaro(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
               int timeoutSeconds) {
  int pid = spawn(args, extraEnv);
  int status = waitFor(pid, timeoutSeconds);
  if (status < 0) {
    ::kill(pid, SIGKILL);
    waitFor(pid, 5);
  }
  return status;
}
