#pragma once
// Every open connection of the server, so no device can lock the owner out:
// each connection has a deadline (a client that sends or reads too slowly is
// cut), one address may hold only a few connections, and devices the server
// does not know share a bounded number of places, the oldest cut first when
// a new one comes. The PC itself is never refused or cut for room, and an
// approved device, once its first request shows its cookie, leaves that
// shared pool for places of its own.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace httpserver {

struct ConnectionCaps {
  // A phone's browser opens about six at once (one of them a change stream).
  std::size_t perAddress = 16;
  // Devices not (yet) known as approved, in all.
  std::size_t open = 256;
  // Approved devices, in all.
  std::size_t approved = 256;
};

class ConnectionTable {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Kind { PC, Open, Approved };

  // One connection's place, for as long as it exists. Its deadline may be
  // set from the connection's own thread at any time; `cut` runs on the
  // table's lock, from whichever thread finds it late or needs its room.
  class Slot {
   public:
    ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    void expiresAt(Clock::time_point t) {
      deadline_.store(t.time_since_epoch().count(), std::memory_order_relaxed);
    }
    void expiresAfter(Clock::duration d) { expiresAt(Clock::now() + d); }
    void expiresNever() { expiresAt(Clock::time_point::max()); }
    Kind kind() const { return kind_; }
    // An approved device's cookie came: its own share, unless that is full.
    bool approve();

   private:
    friend class ConnectionTable;
    Slot(ConnectionTable& table, std::string address, Kind kind, std::function<void()> cut)
        : table_(table), address_(std::move(address)), kind_(kind), cut_(std::move(cut)) {}
    ConnectionTable& table_;
    const std::string address_;
    Kind kind_;
    const std::function<void()> cut_;
    std::atomic<Clock::rep> deadline_{Clock::time_point::max().time_since_epoch().count()};
    bool cutDone_ = false;  // under the table's lock
    std::list<Slot*>::iterator openAt_;  // in openOrder_ while kind_ is Open and not cut
  };

  explicit ConnectionTable(ConnectionCaps caps = {}) : caps_(caps) {}

  // A new connection from `address`: its slot, or null when its address has
  // no room left (then it is closed at once). `cut` shuts its socket.
  std::unique_ptr<Slot> admit(const std::string& address, bool fromPC, std::function<void()> cut);
  // Cuts every connection past its deadline.
  void cutLate(Clock::time_point now);

  // Connections held now: by one address, and unknown ones in all.
  std::size_t heldBy(const std::string& address);
  std::size_t openCount();

 private:
  void cutLocked(Slot& s);
  void leaveOpenLocked(Slot& s);
  void release(Slot& s);

  const ConnectionCaps caps_;
  std::mutex mu_;  // guards everything below
  std::unordered_set<Slot*> all_;
  std::unordered_map<std::string, std::size_t> byAddress_;  // PC left out
  std::list<Slot*> openOrder_;  // unknown devices, oldest first, cut ones left out
  std::size_t approvedCount_ = 0;
};

}  // namespace httpserver
