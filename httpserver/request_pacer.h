#pragma once
// At most `count` requests in any `windowMs`, counted per key (an address, or
// one key for all). Keys that have been quiet for a window are forgotten; past
// `maxKeys` the quietest goes, so a flood of keys cannot fill the memory.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace httpserver {

class RequestPacer {
 public:
  RequestPacer(std::size_t count, std::int64_t windowMs, std::size_t maxKeys = 1024);
  // Counts a request at `now` (Unix milliseconds); false, counting nothing, when
  // the key has had `count` already in the window.
  bool take(std::string_view key, std::int64_t now);

 private:
  struct Key {
    std::string key;
    std::deque<std::int64_t> times;  // oldest first
  };
  const std::size_t count_;
  const std::int64_t windowMs_;
  const std::size_t maxKeys_;
  std::mutex mu_;
  std::vector<Key> keys_;
};

}  // namespace httpserver
