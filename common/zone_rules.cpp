#include "common/zone_rules.h"

#include "platform/platform.h"

namespace {
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kYear2000 = 946684800;

int minutesAt(std::int64_t unixSeconds) {
  return static_cast<int>(platform::localTime(unixSeconds).utcOffsetSeconds / 60);
}
}  // namespace

ZoneRules zoneRules(std::int64_t fromSeconds, std::int64_t toSeconds) {
  ZoneRules rules;
  rules.baseMinutes = minutesAt(fromSeconds);
  int current = rules.baseMinutes;
  for (std::int64_t t = fromSeconds; t < toSeconds; t += kDay) {
    std::int64_t next = std::min(t + kDay, toSeconds);
    int after = minutesAt(next);
    if (after == current) continue;
    // The first second of the new offset lies in (t, next].
    std::int64_t lo = t, hi = next;
    while (hi - lo > 1) {
      std::int64_t mid = lo + (hi - lo) / 2;
      (minutesAt(mid) == current ? lo : hi) = mid;
    }
    rules.changes.emplace_back(hi * 1000, after);
    current = after;
  }
  return rules;
}

ZoneRules shopZoneRules(std::int64_t nowSeconds) {
  return zoneRules(kYear2000, nowSeconds + 30 * 366 * kDay);
}

std::string zoneRulesJson(const ZoneRules& rules) {
  std::string out = "{\"base\":" + std::to_string(rules.baseMinutes) + ",\"changes\":[";
  for (std::size_t i = 0; i < rules.changes.size(); ++i) {
    if (i) out.push_back(',');
    out += "[" + std::to_string(rules.changes[i].first) + "," + std::to_string(rules.changes[i].second) + "]";
  }
  out += "]}";
  return out;
}
