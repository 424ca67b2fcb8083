/*
 * Admits connections, moves them from the open group to the approved one, and cuts those that are
 * late or must make room. A Slot enters the table in admit and leaves it in its destructor;
 * cutting only ends its wait in openOrder_ and calls its callback, so its address count stays held
 * until the Slot is destroyed. The table must outlive its slots, because each destructor calls
 * back into it.
 */
#include "httpserver/connection_table.h"

namespace httpserver {

ConnectionTable::Slot::~Slot() { table_.release(*this); }

bool ConnectionTable::Slot::approve() {
  std::lock_guard lock(table_.mu_);
  // A repeated call on an approved slot succeeds without counting it twice; a PC slot gets false.
  if (kind_ != Kind::Open) return kind_ == Kind::Approved;
  if (table_.approvedCount_ >= table_.caps_.approved) return false;
  table_.leaveOpenLocked(*this);
  kind_ = Kind::Approved;
  ++table_.approvedCount_;
  return true;
}

std::unique_ptr<ConnectionTable::Slot> ConnectionTable::admit(const std::string& address,
                                                              bool fromPC,
                                                              std::function<void()> cut) {
  std::lock_guard lock(mu_);
  if (!fromPC) {
    std::size_t& held = byAddress_[address];
    if (held >= caps_.perAddress) return nullptr;
    ++held;
    // Room for the newcomer: the device that has waited longest without
    // showing it is approved goes. A flood from many addresses then cycles
    // through its own connections while approved devices keep theirs.
    while (openOrder_.size() >= caps_.open && !openOrder_.empty()) cutLocked(*openOrder_.front());
  }
  std::unique_ptr<Slot> slot(new Slot(*this, address, fromPC ? Kind::PC : Kind::Open, std::move(cut)));
  all_.insert(slot.get());
  if (!fromPC) slot->openAt_ = openOrder_.insert(openOrder_.end(), slot.get());
  return slot;
}

void ConnectionTable::cutLate(Clock::time_point now) {
  const Clock::rep at = now.time_since_epoch().count();
  std::lock_guard lock(mu_);
  for (Slot* s : all_) {
    if (s->deadline_.load(std::memory_order_relaxed) > at) continue;
    // Without this, each later sweep would pick the slot again until it is destroyed.
    s->expiresNever();
    cutLocked(*s);
  }
}

std::size_t ConnectionTable::heldBy(const std::string& address) {
  std::lock_guard lock(mu_);
  auto it = byAddress_.find(address);
  return it == byAddress_.end() ? 0 : it->second;
}

std::size_t ConnectionTable::openCount() {
  std::lock_guard lock(mu_);
  return openOrder_.size();
}

void ConnectionTable::cutLocked(Slot& s) {
  // Must come before cutDone_ is set, since leaveOpenLocked returns early on a cut slot and its
  // entry would stay in openOrder_.
  leaveOpenLocked(s);
  if (s.cutDone_) return;
  s.cutDone_ = true;
  // Runs with mu_ held, so the callback must not call the table or destroy a Slot on this thread.
  if (s.cut_) s.cut_();
}

void ConnectionTable::leaveOpenLocked(Slot& s) {
  if (s.kind_ != Kind::Open || s.cutDone_) return;
  openOrder_.erase(s.openAt_);
}

void ConnectionTable::release(Slot& s) {
  std::lock_guard lock(mu_);
  leaveOpenLocked(s);
  all_.erase(&s);
  if (s.kind_ == Kind::PC) return;
  if (s.kind_ == Kind::Approved) --approvedCount_;
  // The entry is dropped at zero so the map does not keep addresses that hold no connection.
  auto it = byAddress_.find(s.address_);
  if (it != byAddress_.end() && --it->second == 0) byAddress_.erase(it);
}

}  // namespace httpserver
