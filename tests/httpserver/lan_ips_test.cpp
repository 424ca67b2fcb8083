/*
 * Checks, on hand-built interface lists, which addresses are listed as the PC's own, and which
 * request hosts count as the PC itself.
 */
#include "httpserver/lan_ips.h"

#include <gtest/gtest.h>

namespace {
using platform::NetInterface;
using Bytes = std::vector<unsigned char>;

Bytes v6(std::initializer_list<unsigned char> tail, bool mapped) {
  Bytes b(16, 0);
  // Mapped gives the ::ffff:a.b.c.d form, an IPv4 address inside IPv6; otherwise the fe80 prefix
  // gives a link-local one.
  if (mapped) b[10] = b[11] = 0xff;
  else b[0] = 0xfe, b[1] = 0x80;
  // The tail is aligned to the end: four mapped bytes fill positions 12 to 15.
  std::copy(tail.begin(), tail.end(), b.end() - static_cast<long>(tail.size()));
  return b;
}

TEST(LanIPs, KeepsIPv4OfUpNonLoopbackInterfacesInSystemOrder) {
  std::vector<NetInterface> ifaces = {
      {"lo", true, true, {{127, 0, 0, 1}}},
      {"wlan0", true, false, {{192, 168, 0, 10}, v6({1}, false), {169, 254, 3, 4}}},
      {"down0", false, false, {{10, 0, 0, 5}}},
      {"eth0", true, false, {v6({192, 168, 1, 20}, true), {192, 168, 0, 10}}},
  };
  EXPECT_EQ(httpserver::lanIPs(ifaces),
            (std::vector<std::string>{"192.168.0.10", "192.168.1.20", "192.168.0.10"}));
  EXPECT_TRUE(httpserver::lanIPs({}).empty());
}

TEST(LanIPs, TellsRequestsFromThePCItself) {
  const std::vector<std::string> own = {"192.168.0.10"};
  const std::pair<const char*, bool> cases[] = {
      {"127.0.0.1", true},   {"127.8.9.1", true},     {"::1", true},
      {"::ffff:127.0.0.1", true}, {"192.168.0.10", true}, {"::ffff:192.168.0.10", true},
      {"192.168.0.11", false}, {"fe80::1", false},    {"localhost", false},
      {"", false},
  };
  for (auto [host, local] : cases) EXPECT_EQ(httpserver::isLocalAddress(host, own), local) << host;
  EXPECT_FALSE(httpserver::isLoopback("192.168.0.10"));
}
}  // namespace
