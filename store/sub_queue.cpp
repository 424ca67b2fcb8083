/*
 * One mutex guards the items, the closed flag and the waker; the waker itself is called after that
 * mutex is released, so it may call drain() without deadlock.
 */
#include "store/sub_queue.h"

namespace store {

bool SubQueue::tryPush(Message m) {
  if (!tryPushQuietly(std::move(m))) return false;
  wake();
  return true;
}

bool SubQueue::tryPushQuietly(Message m) {
  std::lock_guard lock(mu_);
  if (closed_ || items_.size() >= capacity_) return false;
  items_.push_back(std::move(m));
  return true;
}

void SubQueue::close() {
  {
    std::lock_guard lock(mu_);
    if (closed_) return;
    closed_ = true;
  }
  wake();
}

// Messages queued before close() still come out, and once `closed` is true no later push succeeds.
std::vector<Message> SubQueue::drain(bool& closed) {
  std::lock_guard lock(mu_);
  std::vector<Message> out(std::make_move_iterator(items_.begin()),
                           std::make_move_iterator(items_.end()));
  items_.clear();
  closed = closed_;
  return out;
}

void SubQueue::setWaker(std::function<void()> waker) {
  std::lock_guard lock(mu_);
  waker_ = std::move(waker);
}

void SubQueue::wake() {
  std::function<void()> w;
  {
    std::lock_guard lock(mu_);
    w = waker_;
  }
  if (w) w();
}

}  // namespace store
