#pragma once
// A phone on the shop's Wi-Fi, for tests of the real executable: a network
// namespace of the test's own, joined to this machine by a veth pair on a
// private /30 subnet. Sockets made inside it reach the server from an address
// that is not the PC's: a device, not the owner. Needs root and the `ip`
// tool; everything made here is removed by the destructor.
#include <functional>
#include <string>

class PhoneNetwork {
 public:
  PhoneNetwork();
  ~PhoneNetwork();
  PhoneNetwork(const PhoneNetwork&) = delete;
  PhoneNetwork& operator=(const PhoneNetwork&) = delete;

  // False when the namespace could not be made (then `error` says why).
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  // Why it could not be made; empty when it works.
  const std::string& problem() const { return error_; }
  // The PC's address as the phone reaches it, and the phone's own.
  const std::string& hostIp() const { return hostIp_; }
  const std::string& phoneIp() const { return phoneIp_; }

  // A TCP socket of the phone, connected to the PC's address on `port`;
  // -1 when it could not connect. A `receiveBuffer` above 0 is set as
  // SO_RCVBUF first, so a reply the phone never reads stays at the server.
  int connectFromPhone(int port, int receiveBuffer = 0) const;
  // Runs `work` on a thread inside the phone's network and waits for it, so
  // every socket it makes leaves from the phone's address; false when the
  // thread could not join that network (nothing ran).
  bool run(const std::function<void()>& work) const;

 private:
  bool ok_ = false;
  std::string error_;
  std::string ns_, hostIf_, phoneIf_, hostIp_, phoneIp_;
};
