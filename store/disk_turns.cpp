#include "store/disk_turns.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace store {
namespace {
// One disk for the whole process: the turns are shared by every store in it.
struct Turns {
  std::mutex mu;
  std::condition_variable ended;
  int flushing = 0;
  std::uint64_t endedCount = 0;
};

Turns& turns() {
  static Turns t;
  return t;
}
}  // namespace

JournalFlushTurn::JournalFlushTurn() {
  Turns& t = turns();
  std::lock_guard lock(t.mu);
  ++t.flushing;
}

JournalFlushTurn::~JournalFlushTurn() {
  Turns& t = turns();
  {
    std::lock_guard lock(t.mu);
    --t.flushing;
    ++t.endedCount;
  }
  t.ended.notify_all();
}

void awaitDiskTurn(std::chrono::milliseconds limit) {
  Turns& t = turns();
  std::unique_lock lock(t.mu);
  if (t.flushing == 0) return;
  // Right after the flush under way ends, even when the next one has begun
  // meanwhile: that one waits for one slice at most.
  const std::uint64_t seen = t.endedCount;
  t.ended.wait_for(lock, limit, [&] { return t.endedCount != seen; });
}

}  // namespace store
