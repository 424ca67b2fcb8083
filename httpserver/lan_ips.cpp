/*
 * Lists the PC's IPv4 addresses as dotted text and tests whether an address text means the PC
 * itself. Incoming text is parsed and brought to one form, so that it can be compared with the
 * list as a string. The cache keeps the last list under a mutex until it is too old.
 */
#include "httpserver/lan_ips.h"

#include <algorithm>
#include <optional>
#include <boost/asio/ip/address.hpp>

namespace httpserver {

std::vector<std::string> lanIPs(const std::vector<platform::NetInterface>& interfaces) {
  static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  std::vector<std::string> ips;
  for (const auto& iface : interfaces) {
    if (!iface.up || iface.loopback) continue;
    for (const auto& a : iface.addresses) {
      const unsigned char* v4 = nullptr;
      if (a.size() == 4) v4 = a.data();
      // The IPv4 address is the last four bytes of the mapped form: c0 a8 00 14 there gives
      // 192.168.0.20.
      if (a.size() == 16 && std::equal(mapped, mapped + 12, a.data())) v4 = a.data() + 12;
      if (!v4 || (v4[0] == 169 && v4[1] == 254)) continue;
      ips.push_back(std::to_string(v4[0]) + "." + std::to_string(v4[1]) + "." +
                    std::to_string(v4[2]) + "." + std::to_string(v4[3]));
    }
  }
  return ips;
}

std::vector<std::string> lanIPs() { return lanIPs(platform::netInterfaces()); }

namespace {
// The address of a text, IPv4-mapped IPv6 addresses as their IPv4 form.
std::optional<boost::asio::ip::address> parsedAddress(std::string_view host) {
  boost::system::error_code ec;
  auto addr = boost::asio::ip::make_address(std::string(host), ec);
  if (ec) return std::nullopt;
  if (addr.is_v6() && addr.to_v6().is_v4_mapped())
    return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, addr.to_v6());
  return addr;
}
}  // namespace

bool isLoopback(std::string_view host) {
  auto addr = parsedAddress(host);
  return addr && addr->is_loopback();
}

bool isLocalAddress(std::string_view host, const std::vector<std::string>& ownIps) {
  auto addr = parsedAddress(host);
  if (!addr) return false;
  if (addr->is_loopback()) return true;
  return std::find(ownIps.begin(), ownIps.end(), addr->to_string()) != ownIps.end();
}

std::vector<std::string> LanIpsCache::within(std::chrono::milliseconds age) {
  // Held during the listing too, so callers arriving together wait instead of listing at the same
  // time.
  std::lock_guard lock(mu_);
  auto now = std::chrono::steady_clock::now();
  // The flag forces the first listing, when asked_ holds no real time yet.
  if (!known_ || now - asked_ >= age) {
    ips_ = lanIPs();
    asked_ = now;
    known_ = true;
  }
  return ips_;
}

}  // namespace httpserver
