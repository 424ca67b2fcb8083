#pragma once
// Turns at the disk between journal flushes and the big writes of the
// background (snapshot saves, backup copies, export files). Those go to the
// disk in slices, and a slice does not start while a journal flush waits on
// the disk: it goes right after that flush, so the next flush finds at most
// one slice ahead of it in the disk's queue, never the megabytes a backup
// writes. A sale's answer then waits for its own flush, not for a backup.
#include <chrono>
#include <cstddef>

namespace store {

// How much a background writer pushes to the disk at a time. The disk's
// cache is emptied by every journal flush, so the next flush pays for the
// slice written just before it: 256 KiB tripled the flushes' p90 beside a
// save here, 64 KiB left them near those of an idle disk.
inline constexpr std::size_t kDiskSlice = 64 * 1024;

// A journal flush is under way for the life of this object.
class JournalFlushTurn {
 public:
  JournalFlushTurn();
  ~JournalFlushTurn();
  JournalFlushTurn(const JournalFlushTurn&) = delete;
  JournalFlushTurn& operator=(const JournalFlushTurn&) = delete;
};

// Called by a background writer before it pushes a slice to the disk: when a
// journal flush is under way, waits until it ends, but no longer than
// `limit`, so flushes that follow each other without a pause slow a save
// down without ever stopping it.
void awaitDiskTurn(std::chrono::milliseconds limit = std::chrono::milliseconds(50));

}  // namespace store
