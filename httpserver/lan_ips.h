#pragma once
// The PC's own IPv4 addresses on its networks, and whether a request came
// from the PC itself.
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace httpserver {

// Addresses of the interfaces that are up and not loopback: IPv4 (or
// IPv4-mapped) and not link-local, in the system's order, duplicates kept.
std::vector<std::string> lanIPs(const std::vector<platform::NetInterface>& interfaces);
std::vector<std::string> lanIPs();

// True for a loopback address, or one of the PC's own addresses.
bool isLocalAddress(std::string_view host, const std::vector<std::string>& ownIps);
bool isLoopback(std::string_view host);

// lanIPs() asked of the system at most once per `maxAge`: every request checks
// its Host against the list, and listing the interfaces costs a system call.
class LanIpsCache {
 public:
  explicit LanIpsCache(std::chrono::milliseconds maxAge = std::chrono::seconds(3))
      : maxAge_(maxAge) {}
  std::vector<std::string> get();

 private:
  const std::chrono::milliseconds maxAge_;
  std::mutex mu_;
  std::vector<std::string> ips_;
  std::chrono::steady_clock::time_point asked_{};
  bool known_ = false;
};

}  // namespace httpserver
