// Instants of sales and the local dates and times the export cells show.
#include "export/local_stamp.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace {
using exports::parseRfc3339;

TEST(ParseRfc3339, ReadsInstantsWithFractionsAndOffsets) {
  // Every form of 18:05:09 UTC gives the same whole second: 15:05:09 at -03:00 adds three hours,
  // 23:35:09 at +05:30 takes off five and a half. Fractions are dropped, even .999999. The leap
  // second 23:59:60 counts as the next midnight, and half a second before 1970 gives -1, not 0.
  const std::pair<const char*, std::int64_t> cases[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"2025-03-14T18:05:09.123Z", 1741975509},
      {"2025-03-14T18:05:09Z", 1741975509},
      {"2025-03-14t18:05:09.1z", 1741975509},
      {"2025-03-14T15:05:09.999999-03:00", 1741975509},
      {"2025-03-14T23:35:09+05:30", 1741975509},
      {"2024-02-29T00:00:00.000Z", 1709164800},
      {"2016-12-31T23:59:60Z", 1483228800},
      {"1969-12-31T23:59:59.500Z", -1},
  };
  for (auto [text, want] : cases) EXPECT_EQ(parseRfc3339(text), std::optional(want)) << text;
}

TEST(ParseRfc3339, RefusesWhatIsNotAnInstant) {
  for (const char* text : {"", "ayer", "2025-03-14", "2025-03-14T18:05Z", "2025-03-14 18:05:09Z",
                           "2025-03-14T18:05:09", "2025-03-14T18:05:09.Z", "2025-02-29T10:00:00Z",
                           "2025-13-01T10:00:00Z", "2025-00-10T10:00:00Z", "2025-04-31T10:00:00Z",
                           "2025-03-14T24:00:00Z", "2025-03-14T18:60:00Z", "2025-03-14T18:05:61Z",
                           "2025-03-14T18:05:09+0300", "2025-03-14T18:05:09+24:00",
                           "2025-03-14T18:05:09Z ", "+2025-03-14T18:05:09Z", "2025-3-14T18:05:09Z"})
    EXPECT_EQ(parseRfc3339(text), std::nullopt) << text;
}

class LocalStampTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // getenv's pointer may go stale once setenv runs, so the text is copied first.
    if (const char* tz = getenv("TZ")) saved_ = tz;
    // POSIX zone text counts hours west of Greenwich as positive, hence 3 for a zone named -03.
    setenv("TZ", "<-03>3", 1);  // three hours behind UTC, no summer time
    tzset();
  }
  void TearDown() override {
    // An unset TZ and an empty one mean different things, so the optional keeps them apart and the
    // later tests get back exactly what was there.
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(LocalStampTest, TakesDayAndMonthFromThePcZone) {
  exports::LocalDates dates;
  // 02:30 UTC on the first of March is still February here.
  exports::LocalStamp s = dates.at(*parseRfc3339("2025-03-01T02:30:00.000Z"));
  EXPECT_EQ(s.month, "2025-02");
  EXPECT_EQ(s.day, "2025-02-28");
  EXPECT_EQ(s.cellDate, "28/02/2025");
  EXPECT_EQ(s.cellTime, "23:30");

  // Seconds are cut, not rounded: 12:07:59.999 less three hours shows 09:07, not 09:08.
  s = dates.at(*parseRfc3339("2025-03-05T12:07:59.999Z"));
  EXPECT_EQ(s.day, "2025-03-05");
  EXPECT_EQ(s.cellDate, "05/03/2025");
  EXPECT_EQ(s.cellTime, "09:07");
}

// Instants every ten minutes or so through 400 days around the turn of a year
// (a leap year among them) and through 1969, against the system's own
// conversion, in zones with summer time and with offsets of part of an hour.
TEST_F(LocalStampTest, AgreesWithTheSystemClock) {
  const std::pair<std::int64_t, std::int64_t> spans[] = {
      {1703980800 - 200 * 86400, 1703980800 + 200 * 86400},
      {-365 * 86400, 0},
  };
  for (const char* zone : {"<-03>3", "<+0545>-5:45", "CET-1CEST,M3.5.0,M10.5.0/3",
                           "<-0330>3:30<-0230>,M3.2.0,M11.1.0"}) {
    setenv("TZ", zone, 1);
    tzset();
    // Made after tzset, so nothing carries over from the previous zone. The same object serves
    // both spans and so must also cope with the jump back from 2024 to 1969.
    exports::LocalDates dates;
    for (auto [from, to] : spans) {
      // 607 seconds is ten minutes and seven seconds, so the samples drift through the minutes and
      // seconds of the hour instead of hitting the same ones.
      for (std::int64_t t = from; t < to; t += 607) {
        time_t secs = static_cast<time_t>(t);
        struct tm tm;
        localtime_r(&secs, &tm);
        char want[32];
        strftime(want, sizeof want, "%Y-%m-%d %d/%m/%Y %H:%M", &tm);
        const exports::LocalStamp& got = dates.at(t);
        // ASSERT stops at the first mismatch, where EXPECT could print tens of thousands. TearDown
        // still restores the zone.
        ASSERT_EQ(got.day + " " + got.cellDate + " " + got.cellTime, want) << zone << " " << t;
        ASSERT_EQ(got.month, got.day.substr(0, 7));
      }
    }
  }
}

TEST(RearrangedDate, MovesCharactersByPositionAlone) {
  // Characters 8-9, 5-6 and 0-3 are joined with slashes. Those at 4 and 7 and whatever follows the
  // tenth are dropped, and nothing checks for digits.
  const std::pair<const char*, const char*> cases[] = {
      {"2025-03-05", "05/03/2025"},
      {"2025-03-05 tarde", "05/03/2025"},
      {"abcdefghij", "ij/fg/abcd"},
  };
  for (auto [in, want] : cases) EXPECT_EQ(exports::rearrangedDate(in), want) << in;
}
}  // namespace
