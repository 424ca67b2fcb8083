/*
 * Builds a second network on the same machine with the ip tool and lets tests act from inside it.
 * The constructor derives its names and addresses from the process id, then runs the ip commands
 * in order and records the outcome. connectFromPhone borrows the namespace on the calling thread
 * to make one socket, while run puts a separate thread there for a whole piece of work.
 */
#include "phone_network.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "child_process.h"

namespace {
bool ip(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"ip"};
  argv.insert(argv.end(), args.begin(), args.end());
  return runToEnd(argv, environmentWith({}), 20, {.quiet = true}) == 0;
}
}  // namespace

PhoneNetwork::PhoneNetwork() {
  // Names and a /30 of 10.214.0.0/16 from the process id, so parallel runs do not meet.
  const int pid = static_cast<int>(getpid());
  const std::string tag = std::to_string(pid);
  ns_ = "norvi-ct-" + tag;
  hostIf_ = "nch" + tag;
  phoneIf_ = "ncp" + tag;
  const std::string net = "10.214." + std::to_string((pid >> 6) % 256) + ".";
  hostIp_ = net + std::to_string((pid % 64) * 4 + 1);
  phoneIp_ = net + std::to_string((pid % 64) * 4 + 2);
  if (geteuid() != 0 || !onPath("ip")) {
    error_ = "needs root and the ip tool";
    return;
  }
  // The phone's end is moved before it gets its address, because an interface loses its addresses
  // when it changes namespace. The chain stops at the first command that fails.
  ok_ = ip({"netns", "add", ns_}) &&
        ip({"link", "add", hostIf_, "type", "veth", "peer", "name", phoneIf_}) &&
        ip({"link", "set", phoneIf_, "netns", ns_}) &&
        ip({"addr", "add", hostIp_ + "/30", "dev", hostIf_}) &&
        ip({"link", "set", hostIf_, "up"}) &&
        ip({"-n", ns_, "addr", "add", phoneIp_ + "/30", "dev", phoneIf_}) &&
        ip({"-n", ns_, "link", "set", phoneIf_, "up"}) && ip({"-n", ns_, "link", "set", "lo", "up"});
  if (!ok_) error_ = "ip could not make the namespace " + ns_;
}

PhoneNetwork::~PhoneNetwork() {
  ip({"netns", "del", ns_});  // takes the veth pair with it
  ip({"link", "del", hostIf_});  // in case the namespace was never made
}

int PhoneNetwork::connectFromPhone(int port, int receiveBuffer) const {
  // A socket belongs to the namespace its thread was in when it was made:
  // this thread steps into the phone's network for that moment only.
  int own = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
  int phone = open(("/run/netns/" + ns_).c_str(), O_RDONLY | O_CLOEXEC);
  int fd = -1;
  if (own >= 0 && phone >= 0 && setns(phone, CLONE_NEWNET) == 0) {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    setns(own, CLONE_NEWNET);
  }
  if (own >= 0) close(own);
  if (phone >= 0) close(phone);
  if (fd < 0) return -1;
  if (receiveBuffer > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, hostIp_.c_str(), &addr.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool PhoneNetwork::run(const std::function<void()>& work) const {
  bool joined = false;
  // setns changes the calling thread alone, so using a thread that ends here leaves the caller's
  // network as it was, with no way back needed.
  std::thread inside([&] {
    int fd = open(("/run/netns/" + ns_).c_str(), O_RDONLY | O_CLOEXEC);
    joined = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
    if (fd >= 0) close(fd);
    if (joined) work();
  });
  inside.join();
  return joined;
}
