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
// `recheck` asks again unless asked within `minAge`: a name the list lacks may
// be an address the PC took a moment ago.
class LanIpsCache {
 public:
  explicit LanIpsCache(std::chrono::milliseconds maxAge = std::chrono::seconds(3),
                       std::chrono::milliseconds minAge = std::chrono::milliseconds(250))
      : maxAge_(maxAge), minAge_(minAge) {}
  std::vector<std::string> get() { return within(maxAge_); }
  std::vector<std::string> recheck() { return within(minAge_); }

 private:
  std::vector<std::string> within(std::chrono::milliseconds age);
  const std::chrono::milliseconds maxAge_;
  const std::chrono::milliseconds minAge_;
  std::mutex mu_;
  std::vector<std::string> ips_;
  std::chrono::steady_clock::time_point asked_{};
  bool known_ = false;
};

}  // namespace httpserver
