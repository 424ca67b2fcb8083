/*
 * Sliding-window counter: under one lock, each call expires old times for every key, drops emptied
 * keys, then counts the request if its key has room.
 */
#include "httpserver/request_pacer.h"

#include <algorithm>

namespace httpserver {

RequestPacer::RequestPacer(std::size_t count, std::int64_t windowMs, std::size_t maxKeys)
    : count_(count), windowMs_(windowMs), maxKeys_(std::max<std::size_t>(maxKeys, 1)) {}

bool RequestPacer::take(std::string_view key, std::int64_t now) {
  std::lock_guard lock(mu_);
  for (Key& k : keys_)
    while (!k.times.empty() && now - k.times.front() >= windowMs_) k.times.pop_front();
  std::erase_if(keys_, [](const Key& k) { return k.times.empty(); });
  auto it = std::find_if(keys_.begin(), keys_.end(), [&](const Key& k) { return k.key == key; });
  if (it == keys_.end()) {
    if (keys_.size() >= maxKeys_) {
      // Emptied keys were erased above, so back() always exists here.
      auto quietest = std::min_element(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
        return a.times.back() < b.times.back();
      });
      keys_.erase(quietest);
    }
    keys_.push_back(Key{std::string(key), {}});
    it = keys_.end() - 1;
  }
  // With 3 per 60000 ms, calls at 0, 10000 and 20000 fill the window; 59999 is refused, 60000
  // passes.
  if (it->times.size() >= count_) return false;
  it->times.push_back(now);
  return true;
}

}  // namespace httpserver
