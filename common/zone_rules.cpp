/*
 * Reduces the system's local zone to a list of offset changes, then answers offsets and days from
 * that list alone. zoneRules walks the span in weekly steps and bisects a step whose two ends
 * differ; ZoneDays searches the result and zoneRulesJson prints it. The system is asked in
 * seconds, but changes are stored and looked up in milliseconds.
 */
#include "common/zone_rules.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "common/civil_date.h"
#include "platform/platform.h"

namespace {
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kStep = 7 * kDay;
constexpr std::int64_t kYear = 366 * kDay;

int minutesAt(std::int64_t unixSeconds) {
  return static_cast<int>(platform::localTime(unixSeconds).utcOffsetSeconds / 60);
}
}  // namespace

ZoneRules zoneRules(std::int64_t fromSeconds, std::int64_t toSeconds) {
  ZoneRules rules;
  rules.baseMinutes = minutesAt(fromSeconds);
  int current = rules.baseMinutes;
  for (std::int64_t t = fromSeconds; t < toSeconds; t += kStep) {
    std::int64_t next = std::min(t + kStep, toSeconds);
    int after = minutesAt(next);
    if (after == current) continue;
    // The first second of the new offset lies in (t, next].
    std::int64_t lo = t, hi = next;
    // lo stays on the old offset and hi off it, so once they are one second apart hi is where the
    // change begins. A full week takes about 20 halvings.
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
  return zoneRules(nowSeconds - 15 * kYear, nowSeconds + 5 * kYear);
}

std::string zoneRulesJson(const ZoneRules& rules) {
  std::string out = "{\"base\":" + std::to_string(rules.baseMinutes) + ",\"changes\":[";
  for (std::size_t i = 0; i < rules.changes.size(); ++i) {
    if (i) out.push_back(',');
    // Appended piece by piece: `"[" + std::string` trips a false -Wrestrict in GCC 12.
    out.push_back('[');
    out += std::to_string(rules.changes[i].first);
    out.push_back(',');
    out += std::to_string(rules.changes[i].second);
    out.push_back(']');
  }
  out += "]}";
  return out;
}

int ZoneDays::offsetAt(std::int64_t ms) {
  if (ms >= from_ && ms < to_) return offset_;
  const auto& changes = rules_.changes;
  // Finds the first change later than ms, so an instant exactly on a change already gets the new
  // offset.
  auto after = std::upper_bound(changes.begin(), changes.end(), ms,
                                [](std::int64_t t, const auto& c) { return t < c.first; });
  from_ = after == changes.begin() ? std::numeric_limits<std::int64_t>::min() : (after - 1)->first;
  to_ = after == changes.end() ? std::numeric_limits<std::int64_t>::max() : after->first;
  offset_ = after == changes.begin() ? rules_.baseMinutes : (after - 1)->second;
  return offset_;
}

std::string ZoneDays::dayOf(std::int64_t ms) {
  // Rounding down matters before 1970: 7200000 ms at -180 minutes is 7200 - 10800 = -3600 s, which
  // falls on day -1 (1969-12-31), not day 0.
  std::int64_t local = civil::floorDiv(ms, 1000) + offsetAt(ms) * std::int64_t{60};
  int year, month, day;
  civil::fromDays(civil::floorDiv(local, 86400), year, month, day);
  char buf[48];  // room for any int, so the compiler sees no truncation
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}
