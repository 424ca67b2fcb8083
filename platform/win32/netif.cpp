// Windows side: the list of network interfaces.
// winsock2.h first: the other headers build on it.
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
// clang-format on

#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace platform {

// Lists the adapters Windows reports, with their unicast addresses as raw bytes, and answers a
// fixed false for listen address reuse. netInterfaces keeps adapters that are down or have no
// address, and returns an empty list if the query fails.
bool reuseListenAddress() { return false; }

std::vector<NetInterface> netInterfaces() {
  std::vector<NetInterface> result;
  const ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
  ULONG size = 16 * 1024;
  std::vector<unsigned char> buf;
  // Preset so that the loop runs at least once.
  ULONG rc = ERROR_BUFFER_OVERFLOW;
  // The list can grow between the two calls; a few rounds settle it.
  for (int round = 0; round < 4 && rc == ERROR_BUFFER_OVERFLOW; ++round) {
    buf.resize(size);
    // size works both ways: if 20000 bytes are needed, the first call fails with the overflow code
    // and sets it to 20000, and the next round resizes buf to that.
    rc = GetAdaptersAddresses(AF_UNSPEC, flags, nullptr,
                              reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buf.data()), &size);
  }
  if (rc != NO_ERROR) return result;
  for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buf.data()); a; a = a->Next) {
    NetInterface iface;
    iface.name = a->FriendlyName ? win32::narrow(a->FriendlyName) : std::string(a->AdapterName);
    iface.up = a->OperStatus == IfOperStatusUp;
    iface.loopback = a->IfType == IF_TYPE_SOFTWARE_LOOPBACK;
    for (auto* u = a->FirstUnicastAddress; u; u = u->Next) {
      const sockaddr* sa = u->Address.lpSockaddr;
      if (!sa) continue;
      if (sa->sa_family == AF_INET) {
        const auto* b = reinterpret_cast<const unsigned char*>(
            &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr);
        iface.addresses.emplace_back(b, b + 4);
      } else if (sa->sa_family == AF_INET6) {
        const auto* b = reinterpret_cast<const unsigned char*>(
            &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr);
        iface.addresses.emplace_back(b, b + 16);
      }
    }
    result.push_back(std::move(iface));
  }
  return result;
}

}  // namespace platform
