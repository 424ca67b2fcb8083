#pragma once
// A phone on the shop's Wi-Fi, for tests of the real server: a network
// namespace of the test's own, joined to this machine by a veth pair on a
// private /30. Requests made inside `run` leave from the phone's address, so
// the server sees a device, not the PC. Needs root and the `ip` tool; all of
// it is removed again by the destructor.
#include <functional>
#include <string>

class PhoneNetwork {
 public:
  PhoneNetwork();
  ~PhoneNetwork();
  PhoneNetwork(const PhoneNetwork&) = delete;
  PhoneNetwork& operator=(const PhoneNetwork&) = delete;

  // Why it could not be made; empty when it works.
  const std::string& problem() const { return problem_; }
  // The PC's address as the phone reaches it.
  const std::string& hostIp() const { return hostIp_; }
  // Runs `work` on a thread inside the phone's network and waits for it;
  // false when the thread could not join that network (nothing ran).
  bool run(const std::function<void()>& work) const;

 private:
  std::string ns_, hostIp_, problem_;
};
