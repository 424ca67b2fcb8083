#pragma once
// The shop PC's time zone as rules a browser can apply to any instant: the
// offset from UTC at the start of a span and every change of it within the
// span. The page carries them, so a phone set to another zone still counts
// days and months by the PC's clock, as the exports and the removal by day do.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ZoneRules {
  int baseMinutes = 0;  // minutes east of UTC at the start of the span
  // (Unix milliseconds, minutes east of UTC from that instant on), in time order
  std::vector<std::pair<std::int64_t, int>> changes;
};

// The system's local zone between the two instants (Unix seconds). Offsets are
// sampled once a week and each change is then found to the second, so two
// changes less than a week apart would be missed; no zone has them. A few
// thousand look-ups of the system's clock in all: a server starts at once
// even where each one is slow (under Wine, on an old PC).
ZoneRules zoneRules(std::int64_t fromSeconds, std::int64_t toSeconds);

// From 15 years before `nowSeconds` to 5 years after: the records a shop keeps
// and the life of one running server.
ZoneRules shopZoneRules(std::int64_t nowSeconds);

// {"base":-180,"changes":[[1710054000000,-120],...]}
std::string zoneRulesJson(const ZoneRules& rules);

// Days of instants by the rules, as the browsers count them. Instants come in
// runs, so the span of the last answer is kept.
class ZoneDays {
 public:
  explicit ZoneDays(ZoneRules rules) : rules_(std::move(rules)) {}
  // Minutes east of UTC at the instant (Unix milliseconds).
  int offsetAt(std::int64_t unixMillis);
  // "2025-03-05": the local day of the instant (Unix milliseconds).
  std::string dayOf(std::int64_t unixMillis);

 private:
  ZoneRules rules_;
  std::int64_t from_ = 0, to_ = -1;  // the span of the last answer: [from_, to_)
  int offset_ = 0;
};
