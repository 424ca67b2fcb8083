/*
 * Checks that background disk work waits behind a journal flush, but no longer than the limit it
 * passes. A live JournalFlushTurn marks the flush as running, and destroying it lets the waiter
 * go.
 */
#include "store/disk_turns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {
using namespace std::chrono_literals;

TEST(DiskTurns, ABackgroundSliceGoesAtOnceWhenNoJournalFlushRuns) {
  auto waited = std::async(std::launch::async, [] { store::awaitDiskTurn(std::chrono::hours(1)); });
  // Ready within 60 s proves the one-hour limit did not end the wait.
  EXPECT_EQ(waited.wait_for(60s), std::future_status::ready);
}

TEST(DiskTurns, ABackgroundSliceWaitsForTheJournalFlushUnderWay) {
  auto flush = std::make_unique<store::JournalFlushTurn>();
  std::atomic<bool> done{false};
  std::thread writer([&] {
    store::awaitDiskTurn(std::chrono::hours(1));
    done = true;
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(done);  // still behind the flush
  flush.reset();
  writer.join();
  EXPECT_TRUE(done);
}

TEST(DiskTurns, FlushesWithoutAPauseSlowASaveButNeverStopIt) {
  // A flush that never ends, as flushes that follow each other would look.
  store::JournalFlushTurn flush;
  // The flush outlives this wait, so just the 10 ms limit can end it.
  auto waited = std::async(std::launch::async, [] { store::awaitDiskTurn(10ms); });
  EXPECT_EQ(waited.wait_for(60s), std::future_status::ready);
}
}  // namespace
