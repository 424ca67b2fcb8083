// POSIX side: the list of network interfaces.
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>

#include "platform/platform.h"

namespace platform {

bool reuseListenAddress() { return true; }

std::vector<NetInterface> netInterfaces() {
  std::vector<NetInterface> result;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return result;
  // getifaddrs gives one entry per address; group them by interface, keeping
  // the order in which interfaces first appear.
  for (ifaddrs* it = list; it; it = it->ifa_next) {
    if (!it->ifa_name) continue;
    NetInterface* iface = nullptr;
    for (auto& known : result)
      if (known.name == it->ifa_name) iface = &known;
    if (!iface) {
      result.push_back({it->ifa_name, (it->ifa_flags & IFF_UP) != 0,
                        (it->ifa_flags & IFF_LOOPBACK) != 0, {}});
      iface = &result.back();
    }
    if (!it->ifa_addr) continue;
    if (it->ifa_addr->sa_family == AF_INET) {
      auto* sin = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
      const auto* b = reinterpret_cast<const unsigned char*>(&sin->sin_addr);
      iface->addresses.emplace_back(b, b + 4);
    } else if (it->ifa_addr->sa_family == AF_INET6) {
      auto* sin6 = reinterpret_cast<const sockaddr_in6*>(it->ifa_addr);
      const auto* b = reinterpret_cast<const unsigned char*>(&sin6->sin6_addr);
      iface->addresses.emplace_back(b, b + 16);
    }
  }
  freeifaddrs(list);
  return result;
}

}  // namespace platform
