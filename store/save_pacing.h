#pragma once
// When the snapshot is saved. The journal is what keeps every accepted
// operation; a snapshot only keeps the replay at start short and "datos.json"
// recent, and with years of history it costs a second of writing. So saves
// are paced by what they cost: one once the journal has grown by an eighth of
// the snapshot (between 1 and 16 MiB, so the replay at start stays well under
// a second), or once the store has been quiet for a minute, but then no sooner
// after the last save than fifty times what that save took. Times are Unix
// milliseconds; the owner holds the lock.
#include <algorithm>
#include <cstdint>
#include <utility>

namespace store {

class SavePacing {
 public:
  static constexpr std::uint64_t kMinJournalBytes = std::uint64_t{1} << 20;
  static constexpr std::uint64_t kMaxJournalBytes = std::uint64_t{16} << 20;
  static constexpr std::int64_t kQuietMillis = 60'000;
  static constexpr std::int64_t kCostFactor = 50;
  // After a failed save the journal limit waits this long before it asks again.
  static constexpr std::int64_t kRetryMillis = 60'000;

  // Journal lines written (or replayed at start) since the last snapshot.
  void journalled(std::uint64_t bytes, std::int64_t now) {
    journal_ += bytes;
    lastChange_ = now;
  }
  void snapshotSize(std::uint64_t bytes) { snapshotBytes_ = bytes; }

  std::uint64_t journalLimit() const {
    return std::clamp(snapshotBytes_ / 8, kMinJournalBytes, kMaxJournalBytes);
  }
  // The journal has grown past the limit: save now.
  bool journalFull(std::int64_t now) const { return journal_ >= journalLimit() && now >= retryAt_; }
  // When a store that changed and went quiet saves (may be in the past).
  std::int64_t quietSaveAt() const {
    return std::max(lastChange_ + kQuietMillis, lastSaveEnd_ + kCostFactor * lastSaveCost_);
  }

  // A save has taken its view of the store: the journal so far is in it.
  std::uint64_t saveStarted() { return std::exchange(journal_, 0); }
  void saveEnded(bool ok, std::uint64_t journalInView, std::uint64_t snapshotBytes, std::int64_t start,
                 std::int64_t end) {
    lastSaveEnd_ = end;
    lastSaveCost_ = std::max<std::int64_t>(0, end - start);
    if (ok) {
      snapshotBytes_ = snapshotBytes;
      return;
    }
    journal_ += journalInView;  // still to be covered by a snapshot
    retryAt_ = end + kRetryMillis;
    lastSaveCost_ = std::max(lastSaveCost_, kRetryMillis / kCostFactor);
  }

 private:
  std::uint64_t journal_ = 0;
  std::uint64_t snapshotBytes_ = 0;
  std::int64_t lastChange_ = 0;
  std::int64_t lastSaveEnd_ = 0;
  std::int64_t lastSaveCost_ = 0;
  std::int64_t retryAt_ = 0;
};

}  // namespace store
