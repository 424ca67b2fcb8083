/*
 * Checks that isoUtc turns milliseconds since 1970 into UTC text with three decimals, on a leap
 * day and at a year's end.
 */
#include "common/time_text.h"

#include <gtest/gtest.h>

namespace {
TEST(IsoUtc, WritesInstantsAsTheRecordsStoreThem) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {1741975509123, "2025-03-14T18:05:09.123Z"},
      {1709164800000, "2024-02-29T00:00:00.000Z"},
      {4102444799999, "2099-12-31T23:59:59.999Z"},
  };
  for (auto [ms, want] : cases) EXPECT_EQ(isoUtc(ms), want) << ms;
}
}  // namespace
