#pragma once
// The ids of accepted operations, so that an operation a device sends again
// (its answer was lost, or it was sent from an outbox after an outage) is
// answered as the first time and never applied twice. Rebuilt at start from
// the journal lines, which carry the ids.
//
// An id is remembered for kOpIdKeepMillis after it was accepted, and at most
// kMaxOpIds of them at once (the oldest go first). Each takes about 120 bytes
// of heap with 22 to 32 characters, 175 with 64: a busy kiosk's eight days
// (a sale and a change-log entry each, 100,000 sales a year: ~4,400 ids)
// take 0.6 MB, and the bound holds the memory under 18 MB whatever the ids.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

namespace store {

// A week plus a day, so a shop closed for a week still finds its ids.
inline constexpr std::int64_t kOpIdKeepMillis = 8LL * 24 * 3600 * 1000;
inline constexpr std::size_t kMaxOpIds = 100'000;

// 8 to 64 characters of A-Z, a-z, 0-9, "_" and "-".
bool validOpId(std::string_view id);

class OpIds {
 public:
  explicit OpIds(std::int64_t keepMillis = kOpIdKeepMillis, std::size_t maxIds = kMaxOpIds)
      : keep_(keepMillis), max_(maxIds) {}
  OpIds(const OpIds&) = delete;
  OpIds& operator=(const OpIds&) = delete;

  bool contains(std::string_view id) const { return ids_.find(id) != ids_.end(); }
  // Remembers an id accepted at `at` (Unix ms) and forgets those older than
  // the keeping time before `at`, or beyond the bound. Times are taken as
  // never going back: an earlier one (a clock set back) counts as the latest.
  void remember(std::string_view id, std::int64_t at);
  std::size_t size() const { return ids_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Entry {
    std::int64_t at;
    const std::string* id;  // the set's own key: nodes never move
  };
  void forgetOldest();

  const std::int64_t keep_;
  const std::size_t max_;
  std::unordered_set<std::string, Hash, std::equal_to<>> ids_;
  std::deque<Entry> order_;  // by time of acceptance
  std::int64_t latest_ = INT64_MIN;
};

// The Unix ms of a journal stamp ("2025-03-05T14:07:09-03:00", also with
// milliseconds or "Z"); false when it has another form.
bool stampMillis(std::string_view stamp, std::int64_t& millis);

}  // namespace store
