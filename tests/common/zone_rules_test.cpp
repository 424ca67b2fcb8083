#include "common/zone_rules.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace {
class ZoneRulesTest : public ::testing::Test {
 protected:
  void useZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  void SetUp() override {
    if (const char* tz = getenv("TZ")) saved_ = tz;
  }
  void TearDown() override {
    if (saved_) setenv("TZ", saved_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

constexpr std::int64_t k2025 = 1735689600;  // 2025-01-01T00:00:00Z

TEST_F(ZoneRulesTest, AFixedZoneHasNoChanges) {
  useZone("<-03>3");
  ZoneRules rules = zoneRules(k2025, k2025 + 400 * 86400);
  EXPECT_EQ(rules.baseMinutes, -180);
  EXPECT_TRUE(rules.changes.empty());
  EXPECT_EQ(zoneRulesJson(rules), R"({"base":-180,"changes":[]})");
}

TEST_F(ZoneRulesTest, SummerTimeChangesAreFoundToTheSecond) {
  // Central Europe: summer time from 01:00 UTC on the last Sunday of March
  // to 01:00 UTC on the last Sunday of October.
  useZone("CET-1CEST,M3.5.0,M10.5.0/3");
  ZoneRules rules = zoneRules(k2025, k2025 + 365 * 86400);
  EXPECT_EQ(rules.baseMinutes, 60);
  ASSERT_EQ(rules.changes.size(), 2u);
  EXPECT_EQ(rules.changes[0], std::make_pair(std::int64_t{1743296400000}, 120));  // 2025-03-30T01:00Z
  EXPECT_EQ(rules.changes[1], std::make_pair(std::int64_t{1761440400000}, 60));   // 2025-10-26T01:00Z
  EXPECT_EQ(zoneRulesJson(rules), R"({"base":60,"changes":[[1743296400000,120],[1761440400000,60]]})");
}

TEST_F(ZoneRulesTest, TheShopSpanCoversYearsBackAndAhead) {
  useZone("<-0330>3:30<-0230>,M3.2.0,M11.1.0");
  ZoneRules rules = shopZoneRules(k2025);
  EXPECT_EQ(rules.baseMinutes, -210);
  // Two changes a year, from 15 years back to 5 ahead.
  EXPECT_EQ(rules.changes.size(), 2u * 20);
  EXPECT_LT(rules.changes.front().first, (k2025 - 14 * 365 * 86400) * 1000);
  EXPECT_GT(rules.changes.back().first, (k2025 + 4 * 365 * 86400) * 1000);
}
}  // namespace

namespace {
// The days the rules give agree with the system's own clock, through summer
// time and offsets of part of an hour: the removal of a period and the
// browsers count the same days as the PC's exports.
TEST_F(ZoneRulesTest, DaysByTheRulesAgreeWithTheSystemClock) {
  for (const char* zone : {"<-03>3", "<+0545>-5:45", "CET-1CEST,M3.5.0,M10.5.0/3",
                           "<-0330>3:30<-0230>,M3.2.0,M11.1.0"}) {
    useZone(zone);
    ZoneDays days(shopZoneRules(k2025));
    for (std::int64_t t = k2025 - 200 * 86400; t < k2025 + 200 * 86400; t += 607) {
      time_t secs = static_cast<time_t>(t);
      struct tm tm;
      localtime_r(&secs, &tm);
      char want[16];
      strftime(want, sizeof want, "%Y-%m-%d", &tm);
      ASSERT_EQ(days.dayOf(t * 1000 + 999), want) << zone << " " << t;
    }
  }
}
}  // namespace
