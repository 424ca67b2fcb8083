/*
 * Holds the function that ends a stream under a mutex, so that close either takes and runs it or,
 * coming first, makes attach refuse.
 */
#include "httpserver/stream_ticket.h"

namespace httpserver {

bool StreamTicket::attach(std::function<void()> end) {
  std::lock_guard lock(mu_);
  if (closed_) return false;
  end_ = std::move(end);
  return true;
}

void StreamTicket::detach() {
  std::lock_guard lock(mu_);
  end_ = nullptr;
}

void StreamTicket::close() {
  std::function<void()> end;
  {
    std::lock_guard lock(mu_);
    closed_ = true;
    end = std::move(end_);
    end_ = nullptr;
  }
  // Called after unlocking, so it may call detach without deadlock.
  if (end) end();
}

bool StreamTicket::closed() const {
  std::lock_guard lock(mu_);
  return closed_;
}

}  // namespace httpserver
