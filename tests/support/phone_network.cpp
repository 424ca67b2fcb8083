#include "phone_network.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace {
bool sh(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}
}  // namespace

PhoneNetwork::PhoneNetwork() {
  const int pid = static_cast<int>(getpid());
  const std::string tag = std::to_string(pid);
  ns_ = "norvi-test-" + tag;
  const std::string hostIf = "nth" + tag, phoneIf = "ntp" + tag;
  // A /30 of 10.214.0.0/16 picked from the process id, so parallel runs do not meet.
  const std::string net = "10.214." + std::to_string((pid >> 6) % 256) + ".";
  const int base = (pid % 64) * 4;
  hostIp_ = net + std::to_string(base + 1);
  const std::string phoneIp = net + std::to_string(base + 2);
  const bool made = sh("ip netns add " + ns_) &&
                    sh("ip link add " + hostIf + " type veth peer name " + phoneIf) &&
                    sh("ip link set " + phoneIf + " netns " + ns_) &&
                    sh("ip addr add " + hostIp_ + "/30 dev " + hostIf) &&
                    sh("ip link set " + hostIf + " up") &&
                    sh("ip -n " + ns_ + " addr add " + phoneIp + "/30 dev " + phoneIf) &&
                    sh("ip -n " + ns_ + " link set " + phoneIf + " up") &&
                    sh("ip -n " + ns_ + " link set lo up");
  if (!made) problem_ = "no se pudo armar la red del celular (hace falta root y la herramienta ip)";
}

PhoneNetwork::~PhoneNetwork() {
  sh("ip netns del " + ns_);  // removes the veth pair with it
}

bool PhoneNetwork::run(const std::function<void()>& work) const {
  bool joined = false;
  std::thread inside([&] {
    int fd = open(("/var/run/netns/" + ns_).c_str(), O_RDONLY | O_CLOEXEC);
    joined = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
    if (fd >= 0) close(fd);
    if (joined) work();
  });
  inside.join();
  return joined;
}
